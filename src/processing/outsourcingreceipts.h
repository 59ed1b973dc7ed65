#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/database.h"
#include "documents/tradeentry.h"

// The outsourcing receipt (外发收货单, prefix WS) as its line picker and line dialog need it,
// without widgets.  A receipt has no header table: its lines are rows of jxc_wfshd under the
// receipt's number, each naming the outsourcing order row it receives (gl_djh2, g_sn, id2).
// Lines are staged per operator in jxc_tempspxf (t_ph the order number, id3 the order row's
// id2), copied under the receipt's number by the picker's OK (picked: no warehouse, no
// status), then saved and checked by the receipt's screen (docs::runCheck with the kind "WS").
//
// The line dialog, as a screen runs it:
//   std::optional<ReceiptLineStart> s = receiptLineStart(target);       // nullopt: row gone
//   ... the operator types; proposedPaid() follows quantity and price ...
//   if (auto r = receiptQtyRefusal(values.qty)) { show(*r); return; }
//   for (q : overReceiptQuestions(s->row, values.qty)) if (!ask(q)) return;
//   LineWrite w = writeReceiptLine(target, values, operatorName);      // one transaction
//   if (!w.refusal.isEmpty()) show(w.refusal);
namespace processing {

// ---- The picker's candidates ----
// The open product rows of the processor's checked outsourcing orders: rows of orders whose
// check was cancelled (or never run) are not offered, their materials not being issued; a
// row's open quantity is wf_sl − wf_shsl − wf_thsl and must be above 0; a row whose product
// and order the operator has staged, or which is already a line of the receipt `number`, is
// left out (one line per product and order on a receipt).  With a goods class `goodsClass`
// only its goods.  Columns: id, gl_djh, g_sn, id2, wf_sl, wf_shsl, wf_thsl, dssl (the open
// quantity), wf_dj, g_name, g_jm, gg_name, dw_name, color_name, g_kc, ghs_name; newest order
// row first.
Statement openOrderRows(const QString& processor, const QString& number, const QString& operatorName,
                        const QString& goodsClass = {});
// The operator's staged lines with their goods' names, newest first.
Statement stagedReceiptLines(const QString& operatorName);
// Removes one of the operator's staged lines, and nothing else he has staged.
void removeStagedReceiptLine(qlonglong id, const QString& operatorName);

// ---- The receipt screen's lists ----
// The entry grid: the operator's lines of the number with their goods and their order row's
// wf_sl and wf_dj, in entry order.
Statement entryReceiptLines(const QString& number, const QString& operatorName);
// The pending page: every saved, unchecked line (ws_status 0, origin ws_shbz 0) with its
// order row, processor, warehouse, handler and goods, whose goods name, initials, code or
// specification contains the key; bound to the operator's warehouses by cs_cgyh; by number.
// A line whose order row, goods, processor, warehouse or handler is gone is not listed.
Statement pendingReceiptLines(const QString& key);
// The material lines of an order's product (the pending page's lower grid), in entry order.
Statement orderMaterialLines(const QString& order, const QString& goods);
// "删除商品(&X)": in one transaction the rows of the pending receipt's product, with the log
// line "删除外发收货单商品信息：number,product"; refused (nothing done) once the receipt was
// checked or deleted meanwhile (pendingRefusal), or when no such row exists (kLineGone).
documents::PendingChange deletePendingReceiptProduct(const QString& number, const QString& goods);

// ---- The line dialog (TF_Wfsh_Sele) ----
enum class LineEditMode {
  StageAdd,     // a new staged line of the picker ("cpjg_add")
  StageModify,  // a staged line of the picker ("cpjg_modi")
  Modify,       // a line of the receipt being entered ("cpjg")
  PendingLine,  // a line of a saved, unchecked receipt ("cpjg_modi2")
};
struct ReceiptLineTarget {
  LineEditMode mode = LineEditMode::StageAdd;
  QString order = {};      // the outsourcing order number (formMode)
  QString goods = {};      // the product (handoverText)
  qlonglong orderRow = 0;  // the order row's id2 (handoverText2)
  qlonglong id = 0;   // the staged line or the receipt line (not for StageAdd)
  QString number = {};     // the receipt (Modify, PendingLine)
};
// The order row the line receives.
struct OrderRowFacts {
  double ordered = 0;   // wf_sl (外发数量)
  double received = 0;  // wf_shsl (已收数量)
  double returned = 0;  // wf_thsl: materials returned for this quantity
  double price = 0;     // wf_dj (加工单价)
  double open() const;  // 待收数量: ordered − received − returned
};
struct ReceiptLineValues {
  double qty = 0;
  double price = 0;
  double paid = 0;    // 实付金额
  QString remark = {};     // 备注 (at most 64 characters)
};
struct ReceiptLineStart {
  OrderRowFacts row = {};
  ReceiptLineValues values = {};
};
// The order row and the values the dialog opens with: a new line proposes the open quantity
// at the order row's price, paid in full; the other modes read their line.  nullopt when the
// order row (or the line) is gone.
std::optional<ReceiptLineStart> receiptLineStart(const ReceiptLineTarget& target);
// "数量必须大于0，重新输入！" for a quantity not above 0.
std::optional<QString> receiptQtyRefusal(double qty);
// The over-receipt question when the quantity exceeds the order row's open quantity (what is
// received and what was returned both count).
QStringList overReceiptQuestions(const OrderRowFacts& row, double qty);

struct LineWrite {
  bool written = false;
  QString refusal = {};  // the pending receipt was checked meanwhile, or the line is gone
};
// In one transaction: StageAdd appends a staged line of the operator; StageModify changes
// the operator's staged line; Modify changes the entered line (payable and paid recomputed);
// PendingLine changes the pending line and puts the operator's name on it, re-testing inside
// the transaction that the receipt is still unchecked ("该单据已审核，不能修改！").
LineWrite writeReceiptLine(const ReceiptLineTarget& target, const ReceiptLineValues& values,
                           const QString& operatorName);

// ---- The save of the receipt being entered ----
// What the entry tab holds besides the lines.
struct ReceiptEntry {
  QString date = {};                                // dateCg "yyyy-MM-dd"
  QString warehouse = {}, warehouseText = {};       // comCk
  QString handler = {}, handlerText = {};           // comUser
  QString account = {};                             // comYhzh: the paying account's name
  QString note = {};                                // tnote
};
struct ReceiptSavePrepared {
  QString refusal = {};   // "单据中没有收货信息，不能保存！", "请选择仓库！", "请选择经办人！"
  QString question = {};  // the confirmation: checked at once (cs_shdj) or left pending
};
// The refusal of a save of the operator's picked lines under `number`, else its question.
ReceiptSavePrepared prepareReceiptSave(const QString& number, const ReceiptEntry& entry);
// In one transaction: every row of the number not yet checked takes the header fields (date
// with the clock's time, warehouse, handler, paying account, the cleaned note) with scrap 0,
// origin 0 and status 0; the operator's picked lines left under other numbers go (never
// another operator's); then, when saving means checking, the approval precheck and the check
// (a refusal leaves the receipt saved and pending with the reason), otherwise the log line
// "增加未审核外发收货单…".
documents::SaveResult runReceiptSave(const QString& number, const ReceiptEntry& entry);

// ---- The picker's OK and the save's clean-up ----
// In one transaction: the receipt number `number`, or when another operator's rows hold it the
// next free number of the receipt's date (`date`, "yyyy-MM-dd"), takes the signed-in
// operator's staged lines in entry order as picked lines (payable quantity × price, paid the
// staged amount); his staging is emptied.  Answers the number the lines went to.
QString copyStagedReceiptLines(const QString& number, const QString& date);
// The picked lines of the operator that never got saved (no warehouse), under any number;
// another operator's picked lines are his own and stay.  Answers the rows deleted.
int dropUnsavedPickedLines(const QString& operatorName);

// ---- Printing ----
// The variables of the receipt being entered (setPrinPara "1"): the company's, gldjh, uName,
// jhDate, ckName, Note and the processor's (ghsName, ghsLxr, ghsTele, ghsAddress of its row).
QHash<QString, QString> entryReceiptPrintVariables(const QString& number, const QString& processorSn,
                                                   const ReceiptEntry& entry);

}  // namespace processing
