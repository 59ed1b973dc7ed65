/*
 * Adds a purchase order draft to the receipt fixture, along with helpers that fill it, save it and
 * read its lines back from jxc_cgsp. SetUp creates the draft, addOrderLine writes lines under its
 * number, and checkedOrder swaps in a new draft, fills it and saves it.
 */
#pragma once
// A purchase order being entered by "测试员" on a ready account set (both engines).
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "purchasing/orders.h"
#include "receiptfixture.h"

class OrderTest : public ReceiptTest {
 protected:
  void SetUp() override {
    ReceiptTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    order_ = freshOrder();
  }
  void TearDown() override {
    // The draft goes first, while everything the base fixture set up still exists.
    order_.reset();
    ReceiptTest::TearDown();
  }
  static std::unique_ptr<documents::DraftLines> freshOrder() {
    return std::make_unique<documents::DraftLines>(purchasing::orderKind(), QStringLiteral("测试员"),
                                                   QStringLiteral("2023-05-06"));
  }
  // An order line as the line writers store it (received = ordered while it is entered).
  static void orderLine(const QString& number, const QString& op, const QString& goods, double qty, double price,
                        double baseQty = -1) {
    // A negative baseQty means "same as qty", while 0 is stored as given. With qty 10 and price 10
    // the three quantities are 10 and both amounts 100.
    dm().execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl,jh_rksl,jh_dj,jh_taxdj,jh_tax,jh_dzl,"
                                "jh_je,jh_zje,jh_taxje,jh_qxsl,dw_name,jh_bz) values (?,?,?,?,?,?,?,?,0,1,?,?,0,0,'个','备注')"),
                 {number, goods, op, qty, baseQty < 0 ? qty : baseQty, qty, price, price, qty * price, qty * price});
  }
  void addOrderLine(const QString& goods = QStringLiteral("G1"), double qty = 10, double price = 10, double baseQty = -1) {
    order_->store([&](const QString& n) { orderLine(n, QStringLiteral("测试员"), goods, qty, price, baseQty); });
  }
  // A checked order of the lines (goods, quantity) at price 10; its number.
  QString checkedOrder(const std::vector<std::pair<QString, double>>& lines = {{QStringLiteral("G1"), 10}}) {
    // Starts from a new draft, so lines added to the previous one are not part of this order. The
    // setting must be in place before the save that reads it, and order_ afterwards still holds
    // the saved draft.
    order_ = freshOrder();
    for (const auto& [goods, qty] : lines) addOrderLine(goods, qty);
    setCheckOnSave("1");
    return purchasing::runOrderSave(*order_, entry(100, 100)).number;
  }
  static qlonglong lineIdOf(const QString& order, const QString& goods = QStringLiteral("G1")) {
    // If the goods occur on several lines, the lowest id, the first one entered, is returned.
    return testing_support::text(QStringLiteral("select id from jxc_cgsp where gl_djh=? and g_sn=? order by id"), {order, goods})
        .toLongLong();
  }
  static double received(const QString& order, const QString& goods = QStringLiteral("G1")) {
    // Has no ordering, so use it for goods that occur once in the order.
    return testing_support::num(QStringLiteral("select jh_rksl from jxc_cgsp where gl_djh=? and g_sn=?"), {order, goods});
  }
  static QStringList column(const Statement& st, const QString& name) {
    // Runs the statement and keeps its row order; no rows give an empty list.
    const books::Rows r = books::select(st.sql, st.params);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << r.str(i, name);
    return out;
  }
  std::unique_ptr<documents::DraftLines> order_;
};
