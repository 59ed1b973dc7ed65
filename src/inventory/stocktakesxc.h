#pragma once
#include <QString>

#include "inventory/stocktakes.h"

// The stocktake under FIFO costing (库存盘点单, prefix PD, the same kind as the moving-average
// one) as its screen needs it, without widgets: one line per counted batch (jxc_rklist of the
// warehouse named by goods, document number gl_djh2 and id2 idck, with its receipt date
// pd_rkrq).  The check and its cancel are the kind's (postStocktake, unpostStocktake): the
// check closes each counted batch and makes the stocktake's own, the cancel reopens them.
//
// What is shared with the moving-average stocktake comes from stocktakes.h: the save's
// refusals and question, the totals of the operator's lines, the lists, the pending
// document's removal.  What differs is here: the batch lists, the staging, the line editor,
// the save (runStocktakeSave keeping the time "HH:mm", so the check's refusal by later business
// counts from the stocktake's minute) and the date change (the date only).
namespace inventory {

// ---- The batch picker (TF_KcpdXc_Add): staging rows in the operator's jxc_tempspxf ----
// Open batches (gl_sysl not 0, negative ones too) of active goods of the warehouse, of one
// class when given, by goods: id, g_sn, g_name, g_jm, dw_name, gg_name, g_sptm, hj_name,
// color_name, gl_sysl, gl_kdrq, gl_djh, id2, gl_dj.
Statement stocktakeBatchList(const QString& warehouse, const QString& classCode);
// The operator's staged batches, newest first: id, g_sn, g_name, dw_name, gg_name, ts_dj
// (book), ts_sl (count), ts_dzl (price), ts_zje, t_jhrq, gl_djh2, idck.
Statement stagedStocktakeBatches(const QString& operatorName);

// A batch as a line names it.
struct CountedBatch {
  QString goods, number;  // g_sn, gl_djh
  qlonglong link = 0;     // id2
};
// "该商品已加入，不能重复加入！" when the operator has staged the batch already, else "".
QString batchStagingRefusal(const CountedBatch& batch, const QString& operatorName);
// Stages the batch at once (double click with automatic picking): counted as booked at the
// batch's price.  Refused with the message above when the operator has staged a batch of the
// goods received on the same date; "" when staged.
QString stageStocktakeBatch(const CountedBatch& batch, const QString& warehouse, const QString& operatorName);
// The staged batches go onto the document through copyStagedStocktake(…, batches = true).

// ---- The line editor (TF_KcpdXc_Sele) ----
// What the editor edits: the mode, the batch and warehouse served, and the row (a line's or
// staging row's id; none for Stage).
struct BatchCountRequest {
  StocktakeEditMode mode = StocktakeEditMode::Entry;
  CountedBatch batch = {};
  QString warehouse = {};
  qlonglong rowId = 0;
};
// What the editor shows: the goods, the batch and the values it starts with.
struct BatchCountStart {
  bool found = false;  // the batch exists in the warehouse
  QString goodsName, spec, unit, colour, maker, note;  // g_name, gg_name, dw_name, color_name, g_sccs, g_bz
  double open = 0;                                      // "当前库存：": the batch's open quantity
  double book = 0;                                      // the book quantity the value is computed from
  double count = 0, price = 0;                          // "盘点数量：", "成本价："
  QString receiptDate, batchNumber;                     // "入库日期：", "入库单号："
  qlonglong link = 0;
};
BatchCountStart batchCountStart(const BatchCountRequest& request);
// Writes the count and price with the value of the difference from the row's book quantity
// (stocktakeDifferenceAmount); a pending line stays the document's, whoever changes it, and
// its header totals follow.  One transaction.  A negative count is refused by
// stocktakeCountRefusal before; a pending line is refused (nothing written) once its document
// was checked or deleted meanwhile.
documents::PendingChange applyBatchCount(const BatchCountRequest& request, double count, double price,
                                         const QString& operatorName);

// ---- Entry and pending documents ----
// "删除" on the entry tab: the operator's line and every other line of its goods he has under
// the number (all its batches); another operator's lines of the number stay.  One transaction.
void deleteEntryStocktakeGoods(documents::DraftLines& draft, qlonglong lineId);
// The change-date dialog's result: as changePendingStocktakeDate, storing the date only.
QString changePendingBatchStocktakeDate(const QString& number, const QString& proposedNumber, const QString& date,
                                        const QString& note);
// One line of a pending stocktake (its goods' other batches stay); totals follow, the last
// line takes the header with it.
documents::LineDeletion deletePendingStocktakeBatch(const QString& number, qlonglong lineId);

}  // namespace inventory
