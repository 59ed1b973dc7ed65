#pragma once
#include <QString>
#include <QStringList>
#include <optional>

#include "core/docactions.h"
#include "documents/headerchange.h"

// The date change of a pending production document (department issue LY, department return
// LT, production receipt SC, production return ST, processing order JG) without widgets: its
// stored header, the guards before the change, and the change itself in one transaction.
//
// A dialog saves in two steps:
//   docs::Prepared p = prepareRedate(number, change);
//   if (p.refused()) { show(p.refusal); return; }        // the dialog stays open
//   for (q : p.questions) if (!ask(q)) return;            // the shortage with negative stock allowed
//   QString moved = redateProductionDocument(number, change, p.questions);
namespace production {

// The prefixes whose pending documents the dialog changes.
bool redatable(const QString& number);

// The header as the dialog opens it (its note from the prefix's own note column); nullopt
// when the number has no header.
std::optional<documents::StoredHeader> redateHeader(const QString& number);

struct RedateChange {
  QString number = {};  // the number the dialog shows for the chosen date
  QString date = {};    // "yyyy-MM-dd"
  QString warehouse = {}, department = {}, handler = {};  // keys; "" when a combo has no choice
  QString note = {};
};

// In this order: a document checked meanwhile ("该单据已审核，不能修改！"), a combo without a
// choice, and for goods that leave a warehouse (LY, ST) the chosen warehouse's guard: a goods
// of the lines it holds no stock row of ("当前仓库中不存在商品：“…”，不能更换仓库！"), then the
// shortage (of the stock rows, of the batches under FIFO): a refusal with negative stock off,
// a question with it on.
docs::Prepared prepareRedate(const QString& number, const RedateChange& change);

// In one transaction, with the guards repeated (a shortage passes only among `accepted`):
// the header's number, warehouse, department, handler, note and date (LY, LT, SC, ST: the
// stored date and time while the date is unchanged, else the new date with the current time;
// JG the date alone), and every line table of the prefix moved to the number.  The number is
// the stored one while the date is unchanged; otherwise the one shown, or a free number of
// the date when another document took it meanwhile.  Under FIFO an LY or ST moved to another
// warehouse forgets the batches its lines named (the check takes that warehouse's own).
// Answers the document's number afterwards.  Throws CoreError (rolled back) on a refusal.
QString redateProductionDocument(const QString& number, const RedateChange& change, const QStringList& accepted);

}  // namespace production
