#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/docactions.h"
#include "documents/draftlines.h"
#include "documents/openlots.h"
#include "documents/pendingguard.h"

// The department issue's line editor and the picker's quick adds, without widgets: whom they
// serve (the issue being entered or a pending one), where the edited values come from and go
// to, the stock and batch tests before a line is written, and the answer the operator gave to
// the first shortage of a quick add.
namespace production {

// The issue a picker or line editor serves: the one being entered (through its draft) or a
// pending one (by number).  The warehouse and date cost the lines: the entry's warehouse and
// document date, or the pending issue's.
struct IssueTarget {
  documents::DraftLines* draft = nullptr;
  QString pendingNumber = {};
  QString warehouse = {};
  QString date = {};  // yyyy-MM-dd

  bool pending() const { return draft == nullptr; }
};
// A pending issue as a target: its warehouse and date from its header.
IssueTarget pendingIssueTarget(const QString& number);

// Where the editor's values come from and go to: a goods about to be staged, a staged row of
// the operator, a line of the issue being entered, a line of a pending issue.
enum class IssueLineSource { NewStaged, StagedRow, EntryLine, PendingLine };

// What the line editor shows and writes.
struct IssueLineValues {
  QString goods, name, spec, baseUnit, colour, maker, goodsNote;
  double stock = 0;  // kc_sl in the target's warehouse
  QString unit;      // the line's unit (the base unit's name for the base unit)
  double qty = 1;
  double price = 0;  // per line unit
  QString remark;
  documents::OpenLot lot = {};  // FIFO: the batch the line draws on; remaining = what it still holds
};

// The values of the source (`id` the staging row or the line; unused for a new staged goods):
// a new goods at quantity 1 in its base unit at the cost of the target's date, under FIFO on
// the oldest open batch; a row or line as written, under FIFO with what is left of its batch
// (the oldest open batch when its own is gone).  nullopt when the row, line or goods is gone.
std::optional<IssueLineValues> issueLineValues(const IssueTarget& target, IssueLineSource source, const QString& goods,
                                               qlonglong id);
// The editor's batch list: the 20 oldest open batches of the goods in the warehouse.
QList<documents::OpenLot> issueLots(const QString& goods, const QString& warehouse);
// The cost of one `unit` of the goods on the target's date (the base cost times the unit's
// factor when auxiliary units are on).
double issueUnitCost(const IssueTarget& target, const QString& goods, const QString& unit);
// The factor of a line unit to the goods' base unit (1 with auxiliary units off).
double issueUnitFactor(const QString& goods, const QString& unit);

// Before writing the editor's values: a quantity not above 0 is refused; then the quantity in
// base units against the warehouse's stock (under FIFO too: a named batch short of the line
// is topped up from the warehouse's other batches), a question when negative stock is
// allowed, else a refusal.
docs::Prepared prepareIssueLineWrite(const IssueLineValues& values);
// Writes the values: a new staging row, a staged row, the entry line, or a pending issue's
// line (which stays the issue's, whoever changes it; the issue's total follows).  The price is rounded to
// the money decimals.  Not written when the row or line is gone; a pending issue's line is
// refused when the issue was checked or deleted meanwhile.
documents::PendingChange writeIssueLineValues(IssueLineSource source, qlonglong id, const IssueLineValues& values,
                                              const QString& operatorName);

// ---- Quick adds of the picker (several goods at once, each of the picker's quantity) ----
// The operator's answer to the first shortage of an add: none yet, declined (or refused: the
// other short goods are skipped without a word), accepted (the others go in without asking).
enum class ShortageMemory { None, Declined, Accepted };
struct QuickAddStep {
  enum class Kind { Stage, Skip, Refuse, Ask };
  Kind kind = Kind::Stage;
  QString message;  // Refuse, Ask
};
// What a quick add of `qty` does with a goods of `stock` in the warehouse, given the memory so
// far: the stock (moving average) or one batch (FIFO) must cover the quantity staged.
QuickAddStep quickAddStep(const QString& goods, double stock, double qty, const QString& warehouse,
                          ShortageMemory memory);
// The memory after the step (`yes` the answer to an Ask).
ShortageMemory afterQuickAdd(const QuickAddStep& step, bool yes, ShortageMemory memory);
// Whether the step, so answered, stages the goods.
bool quickAddStages(const QuickAddStep& step, bool yes);

}  // namespace production
