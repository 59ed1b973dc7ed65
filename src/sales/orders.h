#pragma once
#include <optional>

#include "documents/orderrules.h"
#include "documents/pendingguard.h"
#include "sales/deliveries.h"
#include "sales/lineproposal.h"
#include "sales/salescan.h"

// The sales order (销售订单, prefix XD): saving the order being entered, its check, the cancel
// of the check, void and un-void, deleting a pending order, the header change, the barcode
// entry of its lines, the customer's quotations and printing.  An order moves no stock,
// cost, ledger or money: its check marks the header checked and makes its lines ready to be
// delivered (ls_cksl 0, id2 = id); the deliveries' posting advances each line's delivered
// quantity (ls_cksl), completion mark (ls_dhbz) and last delivery date (t_jhrq).
namespace sales {

const docs::DocumentKind& salesOrderKind();
// The order's check, cancel and void rules (documents/orderrules.h) for sales orders.
const documents::OrderRules& salesOrderRules();

// The delivery's four refusals, else the confirmation by cs_shdj.
using SalesOrderSavePrepared = documents::SavePrepared;
SalesOrderSavePrepared prepareSalesOrderSave(const documents::DraftLines& draft, const documents::TradeEntry& entry);

using SalesOrderSaveResult = documents::OrderSaveResult;
// In one transaction: the number re-check (another operator's lines or a saved header under
// it: all of this operator's lines move to a free number of the date), the header (receivable
// = received when settled at the amount received with the spread rule, cs_xsjgts "0"), and
// the check when saving means checking; else the log line "增加未审核销售订单…，共N种商品".
// The draft follows the number afterwards.
SalesOrderSaveResult runSalesOrderSave(documents::DraftLines& draft, const documents::TradeEntry& entry);

// The check (checkDj), one transaction: the number's header (a checked one first) becomes
// checked by the operator today, every other unchecked header of the number is deleted (its
// lines join the checked order) and every line of the number is made ready to be delivered
// (ls_cksl 0, id2 = id, ls_dhbz 0, ls_qxsl 0).  Posted when checked now; AlreadyChecked: only
// the unchecked namesakes were deleted, the lines are left alone; NoLines: the header was
// deleted meanwhile, nothing written, `message` says so.
docs::ActionResult checkSalesOrder(const QString& number);
// The rest of the order's life is documents' (orderrules.h) over salesOrderRules(): "审核全部"
// (checkOrders), the cancel of a check (orderCancelRefusal, cancelOrderCheck: refused with
// kSalesOrderDelivered while a delivery line, saved or still being entered, is linked to one
// of the order's lines, or a line has delivered anything; the void flag is kept), void and
// un-void (isOrderVoid, orderVoidQuestion, setOrderVoid: the flag ls_qk, no quantity changes).
inline const QString kSalesOrderDelivered = QStringLiteral("该订单已有销售记录，不能取消审核！");

// Deletes a pending order with its lines and logs it ("删除商品销售单：" + number); false when
// no unchecked header of the number exists.
documents::PendingChange deletePendingSalesOrder(const QString& number);
// One line of a pending order: the totals follow, or the order goes with its last line.
documents::LineDeletion deletePendingSalesOrderLine(const QString& number, qlonglong lineId);

// The stored header of a pending order as the header-change dialog shows it.
struct SalesOrderHeader {
  QString number, dateTime;
  QString warehouseSn, warehouseName, customerSn, customerName, handlerSn, handlerName;
  QString note, account, sourceNumber;
  int settlement = 0;
  double receivable = 0, received = 0;
};
std::optional<SalesOrderHeader> readPendingSalesOrder(const QString& number);
// The header of an order by number, a checked row before an unchecked namesake (the
// delivery's order import copies it).
std::optional<SalesOrderHeader> salesOrderHeader(const QString& orderNumber);

// The refusal of moving a pending order to `warehouseSn`: a goods of the order (the balancing
// goods aside) without a stock row there.
QString warehouseChangeRefusal(const QString& number, const QString& warehouseSn);
// The header change of a pending order, in one transaction: refused (CoreError, nothing
// changed) without a handler, when checked meanwhile, or by warehouseChangeRefusal; a new date
// moves header and every line of the number to a free number of that date (the time of day
// is now's); else the stored date and time stay.  The received amount is stored as typed.
// Returns the number afterwards.
QString changeSalesOrderHeader(const QString& number, const documents::TradeEntry& entry);

// A scanned barcode on the order being entered: one unit of the goods that carries it in the
// warehouse, priced for the customer in the barcode's unit, costed at the date's cost price,
// with no stock question (an order moves no stock).
SaleScanResult scanOrderBarcode(documents::DraftLines& draft, const ProposalContext& context, const QString& scanned,
                                const SaleScanOptions& options);

// The date a new line of the order `number` is priced and costed on: the entry's own date, or
// the saved date of a pending order.
QString orderLineDate(const QString& number, const QString& entryDate);

// The order goods picker's staged rows (sales::stageSalePicks with `order` set) copied into the
// order being entered (one INSERT … SELECT, oldest first, under the draft's number, the
// delivered quantity equal to the quantity until the check), or into the pending order
// `number`, whose totals follow; rows without goods are dropped and the staging emptied, in
// one transaction.  Lines copied.
int copyOrderStaging(documents::DraftLines& draft);
documents::PendingCopy copyOrderStagingPending(const QString& number, const QString& operatorName);

// The customer's last ten quotations of the goods, newest first, with who quoted.
struct CustomerQuote {
  QString date;
  double quoted = 0;
  double presetPurchase = 0;
  double presetSale = 0;
  QString quotedBy;
  QString note;
};
QList<CustomerQuote> customerQuotes(const QString& goodsSn, const QString& customerSn);

// The order line editor's tests on OK: the delivery editor's chain without any stock test,
// prices compared at 2 decimals whatever the money decimals.
struct OrderLineCheck {
  double price = 0;
  double discount = 1;
  double qty = 0;
  double factor = 1;
  double purchasePrice = 0;  // g_jj per base unit
  double cost = 0;           // cost per base unit
};
struct OrderLineVerdict {
  QString refusal;
  QStringList questions;
};
OrderLineVerdict checkOrderLine(const OrderLineCheck& line);

// Printing: "xsd" with the right to see sale prices, else "xsd2"; mode 1 the order being
// entered with the entry's values, mode 2 a stored order.
QString salesOrderTemplate();
bool prepareSalesOrderEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry);
bool prepareSalesOrderStoredPrint(platform::report::Report& report, const QString& number);

}  // namespace sales
