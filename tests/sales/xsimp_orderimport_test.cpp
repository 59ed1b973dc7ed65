// Sales orders into the delivery being entered: what the lists offer, the quantities taken,
// the cost step, the header handed back, and the order advanced by the delivery's check.
#include <gtest/gtest.h>

#include "core/lookups.h"
#include "sales/orderimport.h"
#include "xsimp_orderfixture.h"

using testing_support::count;
using testing_support::num;
using testing_support::setSetting;

namespace {

class SalesOrderImport : public XsimpOrderTest {
 protected:
  static sales::SalesOrderImportFilter may(bool completed = false, const QString& key = {}) {
    return {.range = {QDate(2023, 5, 1), QDate(2023, 5, 6)}, .key = key, .showCompleted = completed};
  }
  static QStringList numbers(const Statement& st, const char* column = "gl_djh") {
    QStringList out;
    const books::Rows r = books::select(st.sql, st.params);
    for (int i = 0; i < r.size(); ++i) out << r.str(i, QLatin1String(column));
    return out;
  }
};
VERINTO_ENGINES(SalesOrderImport);

// Open, completed, void and unchecked orders in both views, with and without the completed.
TEST_P(SalesOrderImport, VoidOrdersAreNeverOffered) {
  writeOrder(QStringLiteral("XD202305020001"), {{.qty = 10, .delivered = 4}});
  writeOrder(QStringLiteral("XD202305020002"), {{.qty = 5, .delivered = 5}});
  writeOrder(QStringLiteral("XD202305020003"), {{.qty = 5}}, 1, 1);   // void
  writeOrder(QStringLiteral("XD202305020004"), {{.qty = 5}}, 0, 0);   // not checked
  struct Case {
    bool completed;
    QStringList orders;
    QStringList lineOrders;
  } cases[] = {
      {false, {"XD202305020001"}, {"XD202305020001"}},
      {true, {"XD202305020002", "XD202305020001"}, {"XD202305020002", "XD202305020001"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.completed);
    EXPECT_EQ(numbers(sales::importableSalesOrders(may(c.completed))), c.orders);
    EXPECT_EQ(numbers(sales::importableSalesOrderLines(may(c.completed))), c.lineOrders);
  }
  // The key finds by number and customer.
  EXPECT_EQ(numbers(sales::importableSalesOrders(may(true, QStringLiteral("20001")))), QStringList{"XD202305020001"});
  const QString customer = testing_support::text(QStringLiteral("select kh_name from jxc_khxx where kh_sn='100001'"));
  EXPECT_EQ(numbers(sales::importableSalesOrders(may(false, customer))).size(), 1);
  // A void order's lines are never copied, whatever the caller passes.
  EXPECT_EQ(sales::importSelectedSalesOrderLines(*draft_, {orderLineId(QStringLiteral("XD202305020003"), QStringLiteral("G1"))},
                                                 {.original = true}),
            0);
  // The order's lines show what is left.
  const books::Rows lines = books::select(sales::salesOrderImportLines(QStringLiteral("XD202305020001")).sql,
                                          sales::salesOrderImportLines(QStringLiteral("XD202305020001")).params);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_NEAR(lines.num(0, QStringLiteral("dsl")), 6, 1e-8);
}

// Remaining vs original quantities: the amounts follow the quantity, the tax price is kept,
// the lines link back to the order.
TEST_P(SalesOrderImport, RemainingOrOriginalQuantities) {
  const QString order = QStringLiteral("XD202305020001");
  writeOrder(order, {{.goods = "G1", .qty = 10, .delivered = 4, .price = 10, .taxPrice = 11.3, .discount = 0.9},
                     {.goods = "G2", .qty = 3, .delivered = 3, .price = 4, .taxPrice = 4}});
  struct Case {
    bool original;
    int lines;
    double g1;
  } cases[] = {{false, 1, 6}, {true, 2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.original);
    EXPECT_EQ(sales::importWholeSalesOrder(*draft_, order, {.original = c.original}), c.lines);
    EXPECT_EQ(deliveryLines(), c.lines);
    EXPECT_NEAR(deliveryLine("ls_sl", "G1"), c.g1, 1e-8);
    EXPECT_NEAR(deliveryLine("ls_cksl", "G1"), c.g1, 1e-8);
    EXPECT_NEAR(deliveryLine("ls_zsl", "G1"), c.g1, 1e-8);
    EXPECT_NEAR(deliveryLine("ls_taxdj", "G1"), 11.3, 1e-8);
    EXPECT_NEAR(deliveryLine("ls_zje", "G1"), 11.3 * c.g1 * 0.9, 1e-8);
    EXPECT_NEAR(deliveryLine("ls_je", "G1"), 10 * c.g1 * 0.9, 1e-8);
    EXPECT_NEAR(deliveryLine("ls_taxje", "G1"), 1.3 * c.g1 * 0.9, 1e-8);
    EXPECT_NEAR(deliveryLine("id3", "G1"), orderLineId(order, QStringLiteral("G1")), 1e-8);
    EXPECT_EQ(testing_support::text(QStringLiteral("select gl_djh2 from jxc_lsxssp where gl_djh=? and g_sn='G1'"),
                                    {draft_->number()}),
              order);
  }
  // With stock-out documents kept separately the lines wait for one.
  setSetting(QStringLiteral("cs_spck"), 1);
  sales::importWholeSalesOrder(*draft_, order, {});
  EXPECT_NEAR(deliveryLine("ls_cksl", "G1"), 0, 1e-8);
}

// The whole order replaces only the operator's own lines of the delivery; selected lines add.
TEST_P(SalesOrderImport, WholeOrderReplacesOnlyTheOperatorsLines) {
  const QString order = QStringLiteral("XD202305020001");
  writeOrder(order, {{.goods = "G1", .qty = 2}});
  addLine(QStringLiteral("G2"), 1);
  EXPECT_EQ(documents::wholeOrderQuestion(*draft_), QStringLiteral("当前单据已有商品，整单导入将替换这些商品，确认吗？"));
  // Another operator's line under the same number would have moved the draft: give him a
  // line on a number of his own instead and check it survives.
  saleLine(QStringLiteral("XS202305069999"), QStringLiteral("别人"), QStringLiteral("G2"));
  sales::importWholeSalesOrder(*draft_, order, {});
  EXPECT_EQ(deliveryLines(), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where a_name='别人'")), 1);
  sales::importSelectedSalesOrderLines(*draft_, {orderLineId(order, QStringLiteral("G1"))}, {.original = true});
  EXPECT_EQ(deliveryLines(), 2);
  documents::DraftLines empty(sale(), kMe, QStringLiteral("2023-05-07"));
  EXPECT_TRUE(documents::wholeOrderQuestion(empty).isEmpty());
}

// The cost step: under FIFO the oldest batch with something left (every line of the goods,
// also one entered by hand); under moving average the cost price of the delivery's date.
TEST_P(SalesOrderImport, CostStepByCostMethod) {
  const QString order = QStringLiteral("XD202305020001");
  writeOrder(order, {{.goods = "G1", .qty = 3}});
  for (const int fifo : {1, 0}) {
    SCOPED_TRACE(fifo);
    setSetting(QStringLiteral("cs_cs032"), fifo);
    dm().execSql(QStringLiteral("delete from jxc_lsxssp"));
    if (fifo) {
      receive(QStringLiteral("G1"), 5, 7);
      receive(QStringLiteral("G1"), 5, 9);
    }
    addLine(QStringLiteral("G1"), 1, 20);
    sales::importSelectedSalesOrderLines(*draft_, {orderLineId(order, QStringLiteral("G1"))}, {});
    const double cost = fifo ? 7 : costPriceAtDate(QStringLiteral("G1"), QStringLiteral("100001"), draft_->date());
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and g_sn='G1' and "
                                   "abs(ls_cbj-?)<0.00000001 and abs(ls_cbj2-?)<0.00000001 and "
                                   "abs(ls_zcb-ls_sl*?)<0.00000001"),
                    {draft_->number(), cost, cost, cost}),
              2);
    const QString lot = testing_support::text(
        QStringLiteral("select min(gl_djh3) from jxc_lsxssp where gl_djh=? and g_sn='G1'"), {draft_->number()});
    EXPECT_EQ(lot.isEmpty(), !fifo);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and idck<>0"), {draft_->number()}),
              fifo ? 2 : 0);
  }
}

// The header of selected lines of two orders is the first line's order's.
TEST_P(SalesOrderImport, SelectedLinesOfTwoOrdersTakeTheFirstOrdersHeader) {
  writeOrder(QStringLiteral("XD202305020001"), {{.goods = "G1"}});
  writeOrder(QStringLiteral("XD202305020002"), {{.goods = "G2"}});
  const qlonglong second = orderLineId(QStringLiteral("XD202305020002"), QStringLiteral("G2"));
  const qlonglong first = orderLineId(QStringLiteral("XD202305020001"), QStringLiteral("G1"));
  EXPECT_EQ(sales::importSelectedSalesOrderLines(*draft_, {second, first}, {}), 2);
  const auto header = sales::salesOrderHeader(sales::salesOrderOfLine(second));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->number, QStringLiteral("XD202305020002"));
  EXPECT_EQ(header->note, QStringLiteral("订单备注XD202305020002"));
  EXPECT_EQ(header->customerSn, QStringLiteral("100001"));
  EXPECT_EQ(header->warehouseName, QStringLiteral("主仓库"));
  EXPECT_EQ(header->handlerName, QStringLiteral("默认员工"));
  EXPECT_EQ(header->account, QStringLiteral("现金"));
  EXPECT_EQ(header->settlement, 1);
}

// The delivery's check advances the order; a fully delivered order leaves the default view,
// and importing it again without the original quantities adds nothing.
TEST_P(SalesOrderImport, CheckedDeliveryAdvancesTheOrder) {
  setSetting(QStringLiteral("cs_cs008"), 1);
  const QString order = QStringLiteral("XD202305020001");
  writeOrder(order, {{.goods = "G1", .qty = 4}});
  ASSERT_EQ(sales::importWholeSalesOrder(*draft_, order, {}), 1);
  const documents::SaveResult saved = save(entry(40, 0));
  ASSERT_FALSE(saved.number.isEmpty());
  const docs::ActionResult r = checkSale(saved.number, true);
  ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
  EXPECT_NEAR(orderLine("ls_cksl", order, QStringLiteral("G1")), 4, 1e-8);
  EXPECT_NEAR(orderLine("ls_dhbz", order, QStringLiteral("G1")), 1, 1e-8);
  EXPECT_TRUE(numbers(sales::importableSalesOrders(may())).isEmpty());
  documents::DraftLines next(sale(), kMe, QStringLiteral("2023-05-06"));
  EXPECT_EQ(sales::importWholeSalesOrder(next, order, {}), 0);
  expectBooksHold();
}

}  // namespace
