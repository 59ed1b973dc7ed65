/*
 * Copies purchase order lines into the receipt being entered. The shared import code in documents
 * finds the orders and runs the copy; this code gives it the purchase order's rules and, through
 * insertLines, the SQL that turns an order line into a receipt line. Whole orders, selected lines
 * and receiptOrderImport use the same pair, so they produce receipt lines in the same way.
 */
#include "purchasing/orderimport.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"

namespace purchasing {

namespace {

// The receipt line of order line `e` for the quantity taken: the amounts for that quantity,
// the base quantity scaled, the links back to the order.
QString insertLines(ImportQuantities quantities, const QString& where) {
  // With 10 ordered and 4 received, 6 are taken, or 10 for the original quantity. The brackets are
  // needed because q is multiplied below; a missing received quantity counts as 0.
  const QString q = quantities.original ? QStringLiteral("e.jh_sl") : QStringLiteral("(e.jh_sl-coalesce(e.jh_rksl,0))");
  const QString rk = books::settingOn(QStringLiteral("cs_sprk")) ? QStringLiteral("0") : q;
  const auto r8 = [](const QString& expr) { return books::sqlRound(expr, 8); };
  // The placeholders for gl_djh and a_name stand before the condition, so they must be bound ahead
  // of any parameters in where. At jh_dj 10, jh_taxdj 11.3, jh_dzl 1 and quantity 6 the line gets
  // 67.8 with tax, 60 without and 7.8 as tax. The base quantity is scaled: 120 for 10 ordered
  // gives 72 for 6. The factor 1.0 prevents integer division, and an ordered quantity of 0 takes q
  // itself, as there is nothing to divide by.
  return QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,dw_name,g_sptm,a_name,jh_dj,jh_sl,jh_zje,jh_je,jh_tax,jh_taxdj,"
                        "jh_dzl,jh_taxje,jh_rksl,jh_zsl,jh_bz,gl_djh2,id3,g_tmbz,jh_qxsl) select ?,e.g_sn,e.dw_name,e.g_sptm,?,"
                        "e.jh_dj,") +
         q + QLatin1Char(',') + r8(QStringLiteral("e.jh_taxdj*") + q + QStringLiteral("*e.jh_dzl")) + QLatin1Char(',') +
         r8(QStringLiteral("e.jh_dj*") + q + QStringLiteral("*e.jh_dzl")) + QStringLiteral(",e.jh_tax,e.jh_taxdj,e.jh_dzl,") +
         r8(QStringLiteral("(e.jh_taxdj-e.jh_dj)*") + q + QStringLiteral("*e.jh_dzl")) + QLatin1Char(',') + rk +
         QStringLiteral(",") +
         r8(QStringLiteral("case when e.jh_sl<>0 then e.jh_zsl*1.0/e.jh_sl*") + q + QStringLiteral(" else ") + q +
            QStringLiteral(" end")) +
         QStringLiteral(",e.jh_bz,e.gl_djh,e.id2,'',0 from jxc_cgsp e where ") + where;
}

const documents::OrderLineCopy kReceiptLineCopy{.insert = &insertLines};

}  // namespace

const documents::OrderImport& receiptOrderImport() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  static const documents::OrderImport import{.rules = &purchaseOrderRules(),
                                             .copy = [](const documents::DraftLines&) { return kReceiptLineCopy; }};
  return import;
}

Statement importableOrders(const OrderImportFilter& f) { return documents::importableOrders(purchaseOrderRules(), f); }

Statement importableLines(const OrderImportFilter& f) { return documents::importableOrderLines(purchaseOrderRules(), f); }

int importWholeOrder(documents::DraftLines& draft, const QString& orderNumber, ImportQuantities quantities) {
  return documents::importWholeOrder(draft, purchaseOrderRules(), kReceiptLineCopy, orderNumber, quantities);
}

int importSelectedLines(documents::DraftLines& draft, const QList<qlonglong>& orderLineIds, ImportQuantities quantities) {
  return documents::importSelectedLines(draft, purchaseOrderRules(), kReceiptLineCopy, orderLineIds, quantities);
}

std::optional<OrderHeaderForReceipt> orderHeaderForReceipt(const QString& orderNumber) {
  const std::optional<documents::OrderHeader> h = documents::orderHeader(purchaseOrderRules(), orderNumber);
  if (!h) return std::nullopt;
  return OrderHeaderForReceipt{.number = h->number, .supplierSn = h->partnerSn, .supplierName = h->partnerName,
                               .warehouseName = h->warehouseName, .handlerName = h->handlerName,
                               .account = h->account, .note = h->note, .settlement = h->settlement};
}

QString orderOfLine(qlonglong orderLineId) { return documents::orderOfLine(purchaseOrderRules(), orderLineId); }

}  // namespace purchasing
