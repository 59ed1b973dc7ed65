/*
 * Carries a sales order through entry, saving, checking, later changes and printing. Most steps
 * hand the sales order's rules or document kind to the shared order code, which does the work.
 * What is done here is particular to sales: adding a line from a scanned barcode, copying staged
 * rows into order lines, reading the header, and testing a line with the delivery's checks. Writes
 * to an order being entered go through its draft, which supplies the document number.
 */
#include "sales/orders.h"

#include <cmath>

#include "core/balances.h"
#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/corehelpers.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/oplog.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/batchactions.h"
#include "documents/linemath.h"
#include "documents/orderrules.h"
#include "documents/pendingdocs.h"
#include "documents/stagingarea.h"
#include "sales/deliveryprint.h"
#include "sales/lineconfirm.h"
#include "sales/salestax.h"

namespace sales {

using books::exec;
using books::scalar;

const docs::DocumentKind& salesOrderKind() { return docs::kind("XD"); }

// The entry's refusal is worked out first and passed on, so the shared preparation receives its
// result along with the rules.
SalesOrderSavePrepared prepareSalesOrderSave(const documents::DraftLines& draft, const documents::TradeEntry& entry) {
  return documents::prepareOrderSave(salesOrderRules(), documents::tradeEntryRefusal(salesOrderKind(), draft, entry));
}

const documents::OrderRules& salesOrderRules() {
  // Built once and shared by every caller. The column and table names are handed to the shared
  // order code as plain text, so renaming a database column means changing it here too.
  static const documents::OrderRules rules{.kind = &salesOrderKind(),
                                           .progress = "ls_cksl",
                                           .voidColumn = "ls_qk",
                                           .lineReset = "ls_cksl=0,ls_dhbz=0,ls_qxsl=0",
                                           .filledLines = "jxc_lsxssp",
                                           .progressRefusal = "该订单已有销售记录，不能取消审核！",
                                           .voidQuestion = "单据作废后不能继续导入到商品销售单，确认吗？",
                                           .zeroColumns = "ls_th,ls_dhbz,ls_yhje,ls_hkje"};
  return rules;
}

SalesOrderSaveResult runSalesOrderSave(documents::DraftLines& draft, const documents::TradeEntry& e) {
  documents::OrderHeaderValues h = documents::savedOrderHeader(e, draft.date());
  h.note = h.note.left(200);  // a sales order keeps 200 characters of its note
  return documents::runOrderSave(salesOrderRules(), draft, h);
}

docs::ActionResult checkSalesOrder(const QString& number) { return documents::checkOrder(salesOrderRules(), number); }

documents::PendingChange deletePendingSalesOrder(const QString& number) { return documents::deletePendingDocument(salesOrderKind(), number); }

documents::LineDeletion deletePendingSalesOrderLine(const QString& number, qlonglong lineId) {
  return documents::deletePendingLine(salesOrderKind(), number, lineId);
}

namespace {

// The header of an order by number; a pending read takes the unchecked row only, otherwise a
// checked row comes before an unchecked namesake.
std::optional<SalesOrderHeader> readSalesOrderRow(const QString& number, bool pendingOnly) {
  books::StatementScope scope;
  // The left joins keep an order readable when its customer, warehouse or handler row is missing.
  // The header below is filled by position, so the select list and the field indexes must change
  // together.
  const books::Rows r = books::select(
      QStringLiteral("select a.gl_djh,a.ls_xsrq,a.ck_sn,c.ck_name,a.kh_sn,b.kh_name,a.u_sn,d.u_name,a.ls_note,"
                     "a.ls_kmmc,a.gl_djh2,a.ls_jsfs,a.ls_yfje,a.ls_sfje from jxc_xsd a "
                     "left join jxc_khxx b on a.kh_sn=b.kh_sn left join jxc_ckxx c on a.ck_sn=c.ck_sn "
                     "left join jxc_user d on a.u_sn=d.u_sn where a.gl_djh=?") +
          (pendingOnly ? QStringLiteral(" and a.ls_status=0 order by a.id") : QStringLiteral(" order by a.ls_status desc,a.id")) +
          QStringLiteral(" limit 1"),
      {number});
  if (r.empty()) return std::nullopt;
  return SalesOrderHeader{.number = r.str(0, 0),
                          .dateTime = r.str(0, 1),
                          .warehouseSn = r.str(0, 2),
                          .warehouseName = r.str(0, 3),
                          .customerSn = r.str(0, 4),
                          .customerName = r.str(0, 5),
                          .handlerSn = r.str(0, 6),
                          .handlerName = r.str(0, 7),
                          .note = r.str(0, 8),
                          .account = r.str(0, 9),
                          .sourceNumber = r.str(0, 10),
                          .settlement = static_cast<int>(r.integer(0, 11)),
                          .receivable = r.num(0, 12),
                          .received = r.num(0, 13)};
}

}  // namespace

std::optional<SalesOrderHeader> readPendingSalesOrder(const QString& number) {
  return readSalesOrderRow(number, true);
}

std::optional<SalesOrderHeader> salesOrderHeader(const QString& orderNumber) {
  return readSalesOrderRow(orderNumber, false);
}

QString warehouseChangeRefusal(const QString& number, const QString& warehouseSn) {
  // Looks for the first line, by id, whose goods has no row in jxc_kcsp for the new warehouse. The
  // balancing goods is exempt, so a line of it does not block the change. An empty answer means
  // there is nothing to refuse.
  const QString goods = scalar(
      QStringLiteral("select g_sn from jxc_xssp where g_sn<>? and gl_djh=? and g_sn not in "
                     "(select g_sn from jxc_kcsp where ck_sn=?) order by id limit 1"),
      {books::kBalancingGoods, number, warehouseSn});
  if (goods.isEmpty()) return {};
  return QStringLiteral("当前仓库中不存在商品：“") + goods + QStringLiteral("”，不能更换仓库！");
}

QString changeSalesOrderHeader(const QString& number, const documents::TradeEntry& e) {
  // The warehouse test is passed as a callback and runs only if and when the shared change calls
  // it; it captures by reference, so it is good only during this call.
  return documents::changeOrderHeader(
      salesOrderRules(), number, documents::orderHeaderOf(e, e.due, round8(e.settled)), e.date.left(10),
      [&] { return warehouseChangeRefusal(number, e.warehouseSn); }, documents::savedAt);
}

// Turns one scan into one order line of quantity 1. The code is trimmed, resolved to a goods,
// tested for a repeat, matched to a unit, priced and only then stored, so each early return leaves
// the draft without a new line.
SaleScanResult scanOrderBarcode(documents::DraftLines& draft, const ProposalContext& context, const QString& scanned,
                                const SaleScanOptions& options) {
  SaleScanResult r;
  QString barcode = scanned.trimmed();
  // What follows a full-width comma is not part of the code.
  if (const int cut = barcode.indexOf(QStringLiteral("，")); cut >= 0) barcode = barcode.left(cut).trimmed();
  if (barcode.isEmpty()) return r;
  const QString goods = goodsOfBarcode(barcode, context.warehouseSn);
  if (goods.isEmpty()) return scanStopped(r, SaleScanResult::Status::NotFound, kScanNotFound);
  r.goodsSn = goods;
  if (scanRepeats(options, QStringLiteral("jxc_xssp"), goods, draft.number()))
    return scanStopped(r, SaleScanResult::Status::AlreadyAdded, kScanRepeated, false);
  // A unit's barcode takes that unit, its factor and its price.
  const QString unit =
      books::settingOn(QStringLiteral("cs_fzdw"))
          ? scalar(QStringLiteral("select dw_name from jxc_goodsdw where g_sn=? and g_sptm=? order by id limit 1"),
                   {goods, barcode})
          : QString();
  const std::optional<LineProposal> p = proposeSaleLine(context, goods, unit);
  // The goods disappeared between the two lookups or has no row in jxc_goods; the result then
  // carries the goods number but no added line.
  if (!p) return r;
  // The proposal's own cost is not used, because under FIFO it may be a batch's price. The order
  // line names no batch and takes the cost price of the date instead.
  const double baseCost = costPriceAtDate(goods, context.warehouseSn, context.date);
  const int m = books::moneyDecimals();
  const SalesTax tax = defaultSalesTax();
  // The stored unit price and the tax figures start from this rounded price, but ls_je rounds the
  // unrounded proposal price. At 2 decimals a price of 3.456 is stored as 3.46, while ls_je is
  // still worked out from 3.456.
  const double price = roundTo(p->price, m);
  const QString op = draft.operatorName();
  // The number is known only inside the callback, so the insert and the note of the added line
  // both happen there.
  draft.store([&](const QString& number) {
    // Quantity and discount are the literal 1, so the unit price also serves as the line's amount
    // before rounding, and the factor is bound twice: as the base quantity and as the factor
    // itself. With a base cost of 2.5 and a factor of 12, ls_cbj is 30 and ls_cbj2 stays 2.5.
    exec(QStringLiteral("insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,ls_taxdj,"
                        "ls_taxje,ls_zje,ls_lsj,ls_cksl,ls_zsl,g_zhxs,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,ls_qxsl,ls_dhbz) "
                        "values (?,?,?,?,1,1,?,'',?,?,?,?,?,?,1,?,?,?,?,?,?,?,0,0)"),
         {number, goods, op, price, price, books::roundLineTotal(p->price), tax.percent(), tax.priceWithTax(price),
          books::roundLineTotal(tax.on(price)), books::roundLineTotal(tax.withTax(price)), round8(p->retailPrice), round8(p->factor),
          round8(p->factor), p->unit, barcode, round8(baseCost * p->factor), books::roundLineTotal(baseCost * p->factor),
          round8(baseCost)});
    scanAdded(r, QStringLiteral("jxc_xssp"), number, op);
  });
  r.openEditor = options.openEditorAfterScan;
  return r;
}

QString orderLineDate(const QString& number, const QString& entryDate) {
  if (!entryDate.isEmpty()) return entryDate;
  // Only the first 10 characters are kept, which is the "yyyy-MM-dd" part of a stored date and
  // time.
  return scalar(QStringLiteral("select ls_xsrq from jxc_xsd where gl_djh=? order by id limit 1"), {number}).left(10);
}

namespace {

// The operator's staged rows as lines of the order `number`.
const QString kOrderFromStaging = QStringLiteral(
    "insert into jxc_xssp (gl_djh,ls_dj,ls_sl,ls_zje,g_sn,a_name,ls_dzl,ls_zhje,t_zp,ls_je,ls_tax,ls_taxdj,ls_taxje,"
    "ls_lsj,ls_cksl,ls_zsl,dw_name,g_sptm,ls_cbj,ls_zcb,ls_cbj2,g_zhxs,ls_bz,ls_qxsl,ls_dhbz) select ?,ts_dj,ts_sl,"
    "ts_zje,g_sn,a_name,ts_dzl,ts_zje,coalesce(t_zp,''),ts_je,ts_tax,ts_taxdj,ts_taxje,ts_lsj,ts_sl,ts_zsl,dw_name,"
    "g_sptm,ts_cbj,ts_zcb,ts_cbj2,coalesce(ts_zhdj,1),ts_note,0,0 from jxc_tempspxf2 where a_name=? order by id");

}  // namespace

int copyOrderStaging(documents::DraftLines& draft) { return documents::copyStagedSelect(draft, kOrderFromStaging); }

// Uses the same insert as the draft copy, but for an order already saved as pending, so number and
// operator are given by the caller and not by a draft.
documents::PendingCopy copyOrderStagingPending(const QString& number, const QString& operatorName) {
  return documents::copyStagedSelectPending(salesOrderKind(), number, operatorName, kOrderFromStaging);
}

QList<CustomerQuote> customerQuotes(const QString& goodsSn, const QString& customerSn) {
  // Gives the ten latest quotes, newest first by id. The user is a left join, so a quote stays in
  // the list with a blank name when its user row is gone.
  const books::Rows r = books::select(
      QStringLiteral("select b.kb_bjrq,b.kb_bj,a.g_jj,a.g_sj,c.u_name,b.kb_note from jxc_khbj b "
                     "join jxc_goods a on a.g_sn=b.g_sn left join jxc_user c on c.u_sn=b.u_sn "
                     "where b.g_sn=? and b.kh_sn=? order by b.id desc limit 10"),
      {goodsSn, customerSn});
  QList<CustomerQuote> rows;
  for (int i = 0; i < r.size(); ++i)
    rows.append({r.str(i, 0), r.num(i, 1), r.num(i, 2), r.num(i, 3), r.str(i, 4), r.str(i, 5)});
  return rows;
}

// Borrows the delivery's test so that both editors refuse and ask alike on discount, quantity and
// prices.
OrderLineVerdict checkOrderLine(const OrderLineCheck& l) {
  // The delivery's chain with nothing to take from stock and prices at 2 decimals.
  const SaleLineVerdict v = checkSaleLine({.price = l.price,
                                           .discount = l.discount,
                                           .qty = l.qty,
                                           .factor = l.factor,
                                           .available = std::abs(l.qty * l.factor) + 1,
                                           .fifo = false,
                                           .negativeStock = true,
                                           .purchasePrice = l.purchasePrice,
                                           .cost = l.cost,
                                           .moneyDecimals = 2});
  // The shortage flag is dropped because it cannot be set with that stock figure.
  return {v.refusal, v.questions};
}

QString salesOrderTemplate() { return documents::orderTemplate(salesOrderRules(), loginState().canSeeSalePrice); }

bool prepareSalesOrderEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry) {
  QHash<QString, QString> vars = entryPrintVariables(number, entry);
  // The customer's balance as it stands: an order owes nothing yet.
  const QString balance = vars.value(QStringLiteral("khqk"));
  // Replaces the entry's ljqkje with khqk, so both print the same balance. It has to happen before
  // the variables are handed to the report below; if khqk is absent, ljqkje becomes empty.
  vars.insert(QStringLiteral("ljqkje"), balance);
  vars.remove(QStringLiteral("yf2"));
  return documents::prepareOrderEntryPrint(salesOrderRules(), report, loginState().canSeeSalePrice, number, vars);
}

// Prints from the stored order alone, so the balance adjustments made for an entry print are not
// applied here.
bool prepareSalesOrderStoredPrint(platform::report::Report& report, const QString& number) {
  return documents::prepareOrderStoredPrint(salesOrderRules(), report, loginState().canSeeSalePrice, number);
}

}  // namespace sales
