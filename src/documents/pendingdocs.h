#pragma once
#include <QString>
#include <functional>

#include "core/documentkinds.h"
#include "documents/pendingguard.h"

// Deleting one line of a saved pending (unchecked) document of any kind.
namespace documents {

// The confirmation before a document is saved: checked at once (`checks`), where its check
// can be cancelled (`query`, the query screen); else where it waits unchecked (`waits`, the
// document and its panel with the line break the message has always had).
QString saveQuestion(bool checks, const QString& query, const QString& waits);
// The header fields of a stock document kept for a department (issues, returns, production
// receipts, processing orders): the codes chosen and the texts the fields show.
struct DepartmentEntry {
  QString warehouse = {}, warehouseText = {};    // comCk
  QString department = {}, departmentText = {};  // tBmmc
  QString handler = {}, handlerText = {};        // comUser
  QString note = {};                             // tnote
};
// Its save's refusals in order: no line, no handler, no warehouse, no department (the
// screen's own `departmentRefusal`); "" when none.
QString departmentEntryRefusal(int lines, const DepartmentEntry& e, const QString& departmentRefusal);
// Whether a saved document of the kind is checked at once, by its setting; unlike the other
// switches an empty value means on (a set that never stored it checks at save, as it always did).
bool checksOnSave(const docs::DocumentKind& kind);

// A save's refusal from its entry fields ("" when none), and whether the settings were read
// again first because another operator changed them.
struct EntryRefusal {
  QString refusal = {};
  bool settingsReread = false;
};

// What a screen asks before a save: the first refusal ("" when none), else the confirmation.
struct SavePrepared {
  QString refusal;
  QString question;
  bool settingsReread = false;  // the settings were read again (another operator changed them)
};

// The operator a pending document's lines are filed under: its unchecked header's, else
// `fallback`.  A line another operator adds to or changes in a pending document stays under
// this name, so that a check takes it as the document's and never as his stray draft.
QString pendingLinesOwner(const docs::DocumentKind& kind, const QString& number, const QString& fallback);

struct LineDeletion {
  bool lineDeleted = false;
  bool headerDeleted = false;
  // The document was checked or deleted meanwhile: nothing deleted (pendingRefusal).
  QString refusal = {};
  bool refused() const { return !refusal.isEmpty(); }
};

// In one transaction: deletes the line of the pending document; with lines left the header
// totals are rewritten from them (rewritePendingTotals), without any the header goes too and
// `headerGone` runs (the kind's log line).  Refused (pendingRefusal) when the document is no
// longer pending; nothing happens when the line is not one of its lines.  A product line of a
// kind with a material table takes, before it goes, only its share of its product's material
// lines (removeLineMaterials): those of the line's operator, or everyone's where the rows
// carry the header.  The product's other lines keep what serves them: with a copy of the
// materials per line each keeps its own copy; a product on no other line loses them all.
LineDeletion deletePendingLine(const docs::DocumentKind& kind, const QString& number, qlonglong lineId,
                               const std::function<void()>& headerGone = {});

// In one transaction: deletes the pending header of the number and, while no checked namesake
// holds the number, every line under it (whoever entered them); logs the kind's deletion and
// runs `also` (a return clears the whole-return mark of its source).  Refused
// (pendingRefusal, nothing done) when the document was checked or deleted meanwhile
// (pendingRefusal).  A kind whose rows carry the header loses every row of the number and
// their material lines.
//
// deletePendingLine of such a kind deletes the product row and its share of every operator's
// material lines of that product.
PendingChange deletePendingDocument(const docs::DocumentKind& kind, const QString& number,
                                    const std::function<void()>& also = {});

// Re-dating a pending document whose rows carry the header (TF_ModiDate's answer): in one
// transaction every row of `number` takes `proposed` (or, when another operator's rows hold
// that number, a free number of the date), the date "yyyy-MM-dd" and, where the kind keeps a
// note, `note` (trimmed, cleaned, at most 200 characters); its material lines take the number
// too.  Answers the number the document now has; refused (CoreError, nothing changed) with
// kAlreadyChecked when it was checked or deleted meanwhile (pendingRefusal).
QString redatePendingRows(const docs::DocumentKind& kind, const QString& number, const QString& proposed,
                          const QString& date, const QString& note);

}  // namespace documents
