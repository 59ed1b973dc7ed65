#pragma once
#include "documents/orderrules.h"
#include "purchasing/receipts.h"

// The purchase order (采购订单, prefix CD): saving the order being entered, its check, the
// cancel of the check, void and un-void, deleting a pending order or one of its lines, the
// header change, and printing.  An order moves no stock, cost, ledger or money: its check
// marks the header checked and makes its lines ready to be received; the receipts' posting
// advances each line's received quantity (jh_rksl) and closes it (jh_qxsl).
namespace purchasing {

const docs::DocumentKind& orderKind();
// The order's check, cancel and void rules (documents/orderrules.h) for purchase orders.
const documents::OrderRules& purchaseOrderRules();

// The four refusals of the receipt's save, then the order's question (by checkOnSave()).
SavePrepared prepareOrderSave(const documents::DraftLines& draft, const documents::TradeEntry& entry);

using OrderSaveResult = documents::OrderSaveResult;
// In one transaction: the number re-check (another operator's lines or a saved header under
// it: all of this operator's lines move to a free number of the date), the header (payable
// = paid when settled at the amount paid with the spread rule, cs_xsjgts "0"), and the check
// when saving means checking; else the log line "增加未审核采购订单…，共N种商品".  The draft
// follows the number afterwards.
OrderSaveResult runOrderSave(documents::DraftLines& draft, const documents::TradeEntry& entry);

// The check (checkDj), one transaction: the number's header (a checked one first) becomes
// checked by the operator today, every other unchecked header of the number is deleted (its
// lines join the checked order) and every line of the number is made ready to be received
// (jh_rksl 0, jh_qxsl 0, id2 = id).  An order checked before: only its unchecked namesakes
// are deleted, the lines are left alone.  No header any more: nothing is written.
struct OrderCheck {
  enum class Status { Checked, AlreadyChecked, Vanished };
  Status status = Status::Vanished;
  QString message;  // Vanished: "单据…已被删除，不能审核！"
};
OrderCheck checkOrder(const QString& number);
// The rest of the order's life is documents' (orderrules.h) over purchaseOrderRules():
// "审核全部" (checkOrders), the cancel of a check (orderCancelRefusal, cancelOrderCheck: refused
// with kOrderReceived while a receipt line, saved or still being entered, is linked to one of
// the order's lines, or a line has received anything), void and un-void (isOrderVoid,
// orderVoidQuestion, setOrderVoid: the flag j_qk, no quantity changes).
inline const QString kOrderReceived = QStringLiteral("该订单已有进货记录，不能取消审核！");

// A pending order and its lines are deleted as a receipt's (deletePendingReceipt logs
// "删除采购订单：" + number; deletePendingLine takes the order with its last line, without
// a log line).

// The header change of a pending order (refusals as the receipt's: no handler, checked
// meanwhile).  A new date moves header and every line of the number to a free number of
// that date.  Returns the number afterwards.
QString changeOrderHeader(const QString& number, const documents::TradeEntry& entry);

// Printing: the template by the right to see prices ("cgd" or "cgd2"); mode 1 the order
// being entered with the entry's values, mode 2 a stored order.
QString orderTemplate();
bool prepareOrderEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry);
bool prepareOrderStoredPrint(platform::report::Report& report, const QString& number);

}  // namespace purchasing
