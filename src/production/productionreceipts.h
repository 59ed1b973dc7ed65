#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/docactions.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/openlots.h"
#include "documents/pendingdocs.h"
#include "documents/tradeentry.h"
#include "production/deptissues.h"

// The production receipt (生产入库单, prefix SC) as its screen needs it, without widgets: the
// lines (picked, edited, scanned), saving the receipt being entered, the pending documents
// and the print variables.  Its picker and line editor also serve the production return
// (生产退库单, prefix ST), whose lines name the receipt batch they give back.  The check and
// its cancel go through the kind's description (docs::runCheck, docs::prepareCancel/runCancel;
// posting in core/productionposting.h).
//
// A screen saves in two steps:
//   docs::Prepared p = prepareReceiptSave(draft, entry);
//   for (q : p.questions) if (!ask(q)) return;   // the confirmation by cs_shdj
//   if (p.refused()) { show(p.refusal); return; }
//   SaveResult r = runReceiptSave(draft, entry, p.questions);
//   if (!r.message.isEmpty()) show(r.message);  // a check that refused: the receipt is pending
namespace production {

const docs::DocumentKind& receiptKind();
const docs::DocumentKind& productionReturnKind();

// The entry tab of a production document holds what a department issue's holds: warehouse,
// department, handler and note.
using ProductionEntry = IssueEntry;

// The refusals in order ("单据中没有业务发生，不能保存！", "请选择经办人！", "请选择仓库！",
// "请选择生产部门！"), then the confirmation by the check-on-save setting; a return checked on
// saving with negative stock allowed asks its shortage after it.  The draft's kind tells a
// receipt from a return.
docs::Prepared prepareReceiptSave(const documents::DraftLines& draft, const ProductionEntry& entry);
// In one transaction: the number re-check (a number another operator holds moves all this
// operator's lines), the header (both totals the sum of the document's own lines, negative for
// a return), and, when
// saving means checking, the approval precheck and the check (a check that refuses leaves the
// receipt saved and pending, with the reason).  Without the check the log gets
// "增加未审核生产入库单…，共N种商品".
documents::SaveResult runReceiptSave(documents::DraftLines& draft, const ProductionEntry& entry,
                                      const QStringList& accepted);

// ---- Whom the picker and the line editor serve ----
// A production receipt or return, the document being entered (through its draft) or a pending
// one (by number); the warehouse is the entry's, or the pending document's.
struct ProductionTarget {
  bool isReturn = false;
  documents::DraftLines* draft = nullptr;  // the entry tab
  QString pendingNumber = {};              // the pending tab
  QString warehouse = {};

  bool pending() const { return draft == nullptr; }
  const docs::DocumentKind& kind() const { return isReturn ? productionReturnKind() : receiptKind(); }
};

// A goods' default unit cost: its average cost under moving average, its reference purchase
// price under FIFO, rounded to the money decimals.
double defaultProductionCost(const QString& goods);
// A line's total cost: quantity × unit cost, to the total decimals when they are their own.
double productionLineTotal(double qty, double price);

// ---- The goods picker (TF_Scrk_Add) ----
// The goods a receipt may take (every goods in use but the balancing goods, most often
// purchased first, with the total stock and reference price), or a return may give back (the
// goods checked receipts brought into the warehouse, with that warehouse's stock row); of a
// class when `classCode` is given.
Statement productionGoodsList(const ProductionTarget& target, const QString& classCode);
Statement stagedProductionRows(const QString& operatorName);
// Stages each goods with quantity 1 at its default cost; for a return under FIFO at the
// cost of the oldest receipt batch with at least 1 open, which the row names.  Refused as a
// whole (nothing staged) with more than 300 goods.  For such a return a goods without a batch
// of 1 is left out and the others are staged: the message "该商品批次可用数量小于退回数量，
// 不能退回！", followed, when several goods were picked, by the code and name of each left out.
std::optional<QString> stageProductionGoods(const ProductionTarget& target, const QStringList& goods,
                                            const QString& operatorName);
// Copies the staged rows into the target document ("确定(F5)"); a pending document's totals
// follow.  How many lines were copied; a pending document checked or deleted meanwhile is
// refused (nothing copied, the staging kept).
documents::PendingCopy copyStagedIntoProduction(const ProductionTarget& target, const QString& operatorName);

// ---- The line editor (TF_Scrk_Sele) ----
struct ProductionLineFields {
  QString goods = {}, name = {}, unit = {}, colour = {}, spec = {}, maker = {}, goodsNote = {};
  double stock = 0;  // in the target's warehouse
  double price = 0, qty = 1;
  QString remark = {};
  documents::OpenLot lot = {};  // a return's receipt batch (number and key; remaining as open now)
};
enum class LineSource { EntryLine, PendingLine, NewStaged, StagedRow };
// What the editor shows: the goods' fields and, by source, the line's or staging row's values
// (a new staging row: quantity 1 at the default cost, a return under FIFO on the first open
// batch); nullopt when the line or row is gone.
std::optional<ProductionLineFields> productionLineFields(const ProductionTarget& target, LineSource source,
                                                         const QString& goods, qlonglong id);
// The editor's receipt batches: the 20 oldest "sc" batches of the goods in the warehouse with
// anything open (a 0.5 batch too).
QList<documents::OpenLot> productionLots(const QString& goods, const QString& warehouse);
// "数量不能为0或负数，重新输入！" for a quantity not above 0.
std::optional<QString> productionQtyRefusal(double qty);
// Writes the editor's values: a line (a pending document's line stays the document's, whoever
// changes it, and its document's totals follow), a staging row, or a new staging row.  Not
// written when the line or row is gone; a pending line is refused when its document was
// checked or deleted meanwhile.
documents::PendingChange writeProductionLine(const ProductionTarget& target, LineSource source, const QString& goods,
                                             qlonglong id, const ProductionLineFields& values,
                                             const QString& operatorName);

// ---- Barcode entry ----
struct ReceiptScanOptions {
  bool refuseRepeatedGoods = false;  // "同一条码不能重复添加商品(&Y)"
};
struct ReceiptScan {
  enum class Status { Empty, NotFound, AlreadyAdded, Added };
  Status status = Status::Empty;
  QString message;
  QString goods;
  qlonglong lineId = 0;
};
// One scan into the receipt being entered: the text before "，", the goods by its own barcode,
// one unit at its default cost.
ReceiptScan scanReceiptBarcode(documents::DraftLines& draft, const QString& scanned, const ReceiptScanOptions& options);

// ---- Excel import (模板文件/采购进货单模板.xlsx: code, name, unit cost, quantity, batch) ----
// The workbook's rows are staged by documents::stageExcelLines; this copies those with status 0
// or 1 into the receipt being entered, in sheet order, the batch number as the line's remark
// (sc_bz), and empties the staging rows.  How many lines were added.
int importStagedReceiptLines(documents::DraftLines& draft);

// ---- Lists ----
Statement entryReceiptLines(const QString& number, const QString& operatorName);
Statement receiptLinesOf(const QString& number);
// Pending receipts (returns) whose number, warehouse name or code, or note contains the key,
// by number; those whose warehouse, handler or department row is gone are listed too.
Statement pendingReceipts(const QString& key);
Statement pendingProductionReturns(const QString& key);
// The checked documents' views: production/productionqueries.h.

// ---- Pending documents ----
documents::PendingChange deletePendingReceipt(const QString& number);
documents::PendingChange deletePendingProductionReturn(const QString& number);
documents::LineDeletion deletePendingReceiptLine(const QString& number, qlonglong lineId);
documents::LineDeletion deletePendingProductionReturnLine(const QString& number, qlonglong lineId);

// ---- Printing ----
QString receiptTemplate();  // "scrkd", or "scrkd2" without cost prices
QString productionReturnTemplate();   // "sctkd", or "sctkd2"

}  // namespace production
