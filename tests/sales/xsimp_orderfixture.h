/*
 * Writes orders straight into jxc_xsd and jxc_xssp, bypassing the order screen, and reads back
 * single values to compare. The order helpers are static and find lines by order number and goods;
 * the delivery helpers read jxc_lsxssp under the number of draft_, so they need the fixture's
 * draft.
 */
#pragma once
// Sales orders written as rows, for the order import into a delivery: a checked (or void,
// or unchecked) order of customer 100001 in the main warehouse, its lines keyed by id2 = id
// as the order's check keys them.
#include "deliveryfixture.h"

struct XsimpOrderLine {
  QString goods = QStringLiteral("G1");
  double qty = 10;
  // Stored as ls_cksl; 10 ordered with 4 delivered leaves 6 to import.
  double delivered = 0;
  double price = 10;
  // Does not follow price: a test that sets price to 4 sets this to 4 too, or the line would carry
  // tax.
  double taxPrice = 10;
  double discount = 1;
};

class XsimpOrderTest : public DeliveryTest {
 protected:
  // The defaults give a checked order that is not void. Prices must not be 0, because the tax rate
  // divides by price.
  static void writeOrder(const QString& number, const std::vector<XsimpOrderLine>& lines, int status = 1, int isVoid = 0,
                         const QString& date = QStringLiteral("2023-05-02 09:00")) {
    dm().execSql(QStringLiteral("insert into jxc_xsd (gl_djh,kh_sn,ck_sn,ls_xsrq,ls_yfje,ls_sfje,u_sn,ls_note,a_name,"
                                "ls_status,ls_qk,ls_jsfs,ls_kmmc,gl_djh2) values (?,'100001','100001',?,0,0,'100001',?,?,?,?,1,"
                                "'现金','')"),
                 {number, date, QString(QStringLiteral("订单备注") + number), kMe, status, isVoid});
    for (const XsimpOrderLine& l : lines) {
      // Price 10, tax price 11.3, quantity 10 and discount 0.9 give 90 net, 101.7 with tax, 11.7
      // tax and a rate of 13.
      const double je = l.price * l.qty * l.discount;
      const double zje = l.taxPrice * l.qty * l.discount;
      dm().execSql(QStringLiteral("insert into jxc_xssp (gl_djh,g_sn,ls_dj,ls_sl,ls_cksl,ls_qxsl,ls_taxdj,ls_tax,ls_dzl,ls_je,"
                                  "ls_zje,ls_taxje,ls_zhje,ls_cbj,ls_zcb,ls_cbj2,ls_lsj,dw_name,g_sptm,g_zhxs,ls_bz,a_name,"
                                  "t_zp,g_tmbz) values (?,?,?,?,?,0,?,?,?,?,?,?,?,0,0,0,0,'个','',1,'行备注',?,'','')"),
                   {number, l.goods, l.price, l.qty, l.delivered, l.taxPrice, (l.taxPrice / l.price - 1) * 100, l.discount,
                    je, zje, zje - je, zje, kMe});
    }
    // The insert does not supply id, so it can be copied only once the rows exist.
    dm().execSql(QStringLiteral("update jxc_xssp set id2=id where gl_djh=?"), {number});
  }
  static qlonglong orderLineId(const QString& number, const QString& goods) {
    return testing_support::count(QStringLiteral("select id from jxc_xssp where gl_djh=? and g_sn=?"), {number, goods});
  }
  // The column name is spliced into the SQL because placeholders bind values only. Each goods
  // should occur once per order, or the row read is not determined.
  static double orderLine(const char* column, const QString& number, const QString& goods) {
    return testing_support::num(
        QStringLiteral("select %1 from jxc_xssp where gl_djh=? and g_sn=?").arg(QLatin1String(column)), {number, goods});
  }
  double deliveryLine(const char* column, const QString& goods) const {
    return testing_support::num(
        QStringLiteral("select %1 from jxc_lsxssp where gl_djh=? and g_sn=?").arg(QLatin1String(column)),
        {draft_->number(), goods});
  }
  // Counts the lines of every operator under the draft's number.
  int deliveryLines() const {
    return testing_support::count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {draft_->number()});
  }
};
