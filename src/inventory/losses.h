#pragma once
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"

// Losses (商品报损单, BS) and overflows (商品报溢单, BY) as their one screen needs them, without
// widgets: saving the document being entered, the pending documents of both kinds (delete,
// delete a line, change the date), the lists of the three tabs and the print variables.
// Checking and cancelling go through the kinds' descriptions (checkLoss / checkOverflow,
// docs::runCheck, docs::prepareCancel/runCancel), chosen by the number's prefix.
//
// A screen saves in two steps, the check (when saving means checking) after the save:
//   docs::Prepared p = prepareLossSave(draft, entry);
//   if (p.refused()) { show(p.refusal); return; }
//   for (q : p.questions) if (!ask(q)) return;   // the confirmation
//   SaveResult r = runLossSave(draft, entry);
//   if (!r.message.isEmpty()) show(r.message);  // a check that refused: the document is pending
//   if (r.status == CheckAsks) docs::checkAsking(kind, r.number);  // the shortage question
namespace inventory {

// The kind of a loss (true) or an overflow; the kind of a number by its prefix.
const docs::DocumentKind& lossKind(bool loss);
const docs::DocumentKind& lossKindOf(const QString& number);

// What the entry tab shows.
struct LossEntry {
  bool loss = true;                // comDjlx: 商品报损 or 商品报溢
  QString warehouse, warehouseText;  // comCk: key and text
  QString handler, handlerText;      // comUser
  QString note;                      // tnote
};

// The refusals in order ("请选择商品！", "请选择经办人！", "请选择仓库！"), then the confirmation
// by the check-on-save setting.  A loss's shortage is the check's, after the save.
docs::Prepared prepareLossSave(const documents::DraftLines& draft, const LossEntry& entry);
// In one transaction: the number re-check, the header, and, when saving means checking, the
// approval precheck and the check (documents::checkUnlessItAsks): a shortage refused, or any
// refusal, leaves the document saved and pending with the reason; a shortage negative stock
// allows leaves it pending with CheckAsks, for the screen to check it asking ("否" keeps it
// pending).  Without the check the log gets "增加未审核商品报损单…，共N种商品" (报溢 for an
// overflow).  The draft follows the number.
documents::SaveResult runLossSave(documents::DraftLines& draft, const LossEntry& entry);

// ---- Lines ----
// A loss or overflow line as the editor and the picker write it.
struct LossLine {
  QString goods;
  double qty = 1;
  double price = 0;
  QString note = {};
  QString lotNumber = {};  // loss lines under FIFO: the chosen batch's document ("" none)
  qlonglong lotKey = 0;
  // price × quantity rounded to the total decimals (roundTo)
  double amount() const;
};
// A new line's proposal: the warehouse's average cost (kc_cbj) under moving average, the
// goods' reference purchase price (g_jj) under FIFO; a FIFO loss takes the oldest open batch
// of the warehouse (its document, line and price) when there is one.
LossLine proposeLossLine(bool loss, const QString& goods, const QString& warehouse);
// The picker's quick add: the proposal, except that a FIFO loss needs a batch with at least
// one unit left; without one the refusal "该商品批次可用数量小于报损数量，不能报损！".
LossLine quickLossLine(bool loss, const QString& goods, const QString& warehouse, QString* refusal);
// The open batches of the goods in the warehouse a loss line may name, oldest first (20).
Statement lossBatches(const QString& goods, const QString& warehouse);
// "数量不能为0或负数，重新输入！" for a quantity of 0 or below, else "".
QString lossLineRefusal(const LossLine& line);
// Appends the line to the document being entered; answers its id.
qlonglong addLossLine(documents::DraftLines& draft, bool loss, const LossLine& line);
// Rewrites a line of the document being entered, or (pending) of a pending document, whose
// line it stays whoever changes it.  Overflow lines keep no batch.  A pending document's line is
// refused (nothing written) once the document was checked or deleted meanwhile.
documents::PendingChange rewriteLossLine(const QString& number, qlonglong lineId, const LossLine& line, bool pending);

// ---- The picker's staging rows (the operator's rows of jxc_tempspxf) ----
// Stages a line; answers the row's id.
qlonglong stageLossLine(const LossLine& line);
// The operator's staged lines in the order they were staged (ids in `ids` when given).
std::vector<LossLine> stagedLossLines(std::vector<qlonglong>* ids = nullptr);
void deleteStagedLossLine(qlonglong id);
// Rewrites a staged row (the picker's "修改(F9)").
void restageLossLine(qlonglong id, const LossLine& line);
// The operator's staged rows with the goods' name, unit, specification and colour, in the
// order they were staged.
Statement stagedLossRows();
// The picker's goods: those in use with a stock row in the warehouse (kc_sl), the balancing
// goods left out, of one class when given, by code.
Statement lossGoodsList(const QString& warehouse, const QString& classCode);
// Copies the operator's staged lines into the document being entered (draft) or a pending
// document (pendingNumber, under its own operator: pendingLinesOwner) in one statement,
// amounts rounded to totalDecimals, and empties the staging; one transaction.  Overflow lines
// keep no batch.  The pending copy is refused (nothing copied, the staging kept) when the
// document was checked or deleted meanwhile.
documents::PendingCopy copyStagedLossLines(bool loss, documents::DraftLines* draft, const QString& pendingNumber);

// ---- Lists ----
// The operator's lines of the document being entered, and the lines of a saved document
// (columns sl, dj, zje, dnote whatever the kind).
Statement entryLossLines(bool loss, const QString& number, const QString& operatorName);
Statement lossLinesOf(const QString& number);
// The pending documents of both kinds matching the typed key (number or remark), by number;
// djlx is "商品报损" or "商品报溢".
Statement pendingLosses(const QString& key);

// The query tab: the kind, the range, the typed key and the advanced search's filters ("" none).
struct LossQuery {
  bool loss = true;
  QDate from, to;
  QString key, warehouse, handler;
};
Statement checkedLosses(const LossQuery& q);   // 单据表, newest number first
// 汇总表: sl per goods; the loss summary leaves out the stocktake's losses ("盘点库存报损").
Statement lossSummary(const LossQuery& q);
Statement lossesOfGoods(const QString& goods, const LossQuery& q);  // the summary's lower list
Statement lossDetails(const LossQuery& q);                          // 明细表

// ---- Pending documents ----
// Deletes an unchecked document with its lines and logs it; refused (nothing done) when it was
// checked or deleted meanwhile.
documents::PendingChange deletePendingLoss(const QString& number);
// Deletes a line of a pending document; the last line takes the header with it.
documents::LineDeletion deletePendingLossLine(const QString& number, qlonglong lineId);
// The change-date dialog's result applied in one transaction: header (number, date with the
// current time, remark) and lines.  A proposed number another document holds is replaced by
// a free one of the date.  Answers the number the document has now; "" when it is no longer
// pending.  The document being entered keeps its number and lines.
QString changePendingLossDate(const QString& number, const QString& proposedNumber, const QString& date,
                              const QString& note);

// ---- Printing ----
// "bsby", or "bsby2" for an operator who may not see cost prices.
QString lossTemplate();
// The variables of the document being entered.
QHash<QString, QString> entryLossPrintVariables(const QString& date, const LossEntry& entry);
// The query tab's list prints: bTitle by kind and view ("单据表", "汇总表", "明细表").
QHash<QString, QString> lossListPrintVariables(const LossQuery& q, const QString& view);

}  // namespace inventory
