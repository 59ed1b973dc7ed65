// The header change of a pending sale or sales return: what changes, what stays, the refusals,
// and the whole change or nothing.
#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/salesposting.h"
#include "returnfixture.h"
#include "documents/headerchange.h"
#include "sales/pendingheader.h"
#include "support/failures.h"

using testing_support::count;
using testing_support::num;
using testing_support::text;

namespace {

class SalesHeaderChange : public SalesReturnTest {
 protected:
  static std::optional<documents::StoredHeader> storedHeader(const QString& number) {
    return documents::readStoredHeader(*docs::kindOfNumber(number), number);
  }
  static documents::TradeEntry unchanged(const documents::StoredHeader& h) {
    return {.partnerSn = h.partnerSn,
            .warehouseSn = h.warehouseSn,
            .handlerSn = h.handlerSn,
            .date = h.dateTime.left(10),
            .settled = h.paid,
            .settlement = h.settlement,
            .account = h.account,
            .note = h.note,
            .invoiceNo = h.invoiceNo,
            .invoice = h.invoice};
  }
  static QString pendingSale() {
    testing_support::DocHeader h;
    const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), 2, 10}, {QStringLiteral("G2"), 1, 5}});
    dm().execSql(QStringLiteral("update jxc_lsxsd set ls_xsrq='2023-05-06 10:11' where gl_djh=?"), {n});
    return n;
  }
};
VERINTO_ENGINES(SalesHeaderChange);

// Only the customer: number and stored date text (time included) stay.  A new date: a number
// of that date, header and every line moved, the save time now.
TEST_P(SalesHeaderChange, CustomerKeepsNumberDateMovesLines) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 4);
  testing_support::addCustomer(QStringLiteral("100002"), QStringLiteral("客户二"));
  const QString n = pendingSale();
  const std::optional<documents::StoredHeader> h = storedHeader(n);
  ASSERT_TRUE(h);
  documents::TradeEntry c = unchanged(*h);
  c.partnerSn = QStringLiteral("100002");
  EXPECT_TRUE(sales::prepareSalesHeaderChange(n, c).refusal.isEmpty());
  EXPECT_EQ(sales::changeSalesHeader(n, c).number, n);
  EXPECT_EQ(headerText("kh_sn", n), QStringLiteral("100002"));
  EXPECT_EQ(headerText("ls_xsrq", n), QStringLiteral("2023-05-06 10:11"));

  c.date = QStringLiteral("2023-05-04");
  const QString moved = sales::changeSalesHeader(n, c).number;
  EXPECT_TRUE(moved.startsWith(QStringLiteral("XS230504")));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {moved}), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {n}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxsd where gl_djh=?"), {n}), 0);
  EXPECT_TRUE(headerText("ls_xsrq", moved).startsWith(QStringLiteral("2023-05-04 ")));
}

// A sale of 112.60 saved at 108.60 received, its 4.00 on a balancing line (优惠商品): the line
// follows every change of the header.  Received in full, no line: revenue 112.60, profit 100;
// another difference, the line is that difference; the rest to the receivable (mode 1), no
// line and the customer owes the rest.  The lines add up to what is charged.
TEST_P(SalesHeaderChange, BalancingLineFollowsTheHeader) {
  testing_support::setSetting(QStringLiteral("cs_xsjgts"), 1);
  receive(QStringLiteral("G1"), 30, 6.30);
  struct Case {
    const char* name;
    double received;
    int settlement;
    double line;  // the balancing line afterwards (0: none)
    double revenue, profit, owed;
  };
  const Case cases[] = {
      {"received in full", 112.60, 0, 0, 112.60, 100, 0},
      {"another difference", 110.60, 0, -2.00, 110.60, 98, 0},
      {"the rest to the receivable", 108.60, 1, 0, 112.60, 100, 4.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::DocHeader h;
    h.paid = 108.60;
    h.settlement = 0;
    testing_support::DocLine line{QStringLiteral("G1"), 2, 56.30};
    line.cost = 6.30;
    const QString n = testing_support::storeSale(h, {line});
    settleSaleDiscount(n, 108.60, 112.60);
    ASSERT_NEAR(num(QStringLiteral("select ls_zje from jxc_lsxssp where g_sn='00000000' and gl_djh=?"), {n}), -4, 1e-8);
    documents::TradeEntry e = unchanged(*storedHeader(n));
    e.settled = c.received;
    e.settlement = c.settlement;
    EXPECT_EQ(sales::changeSalesHeader(n, e).number, n);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where g_sn='00000000' and gl_djh=?"), {n}),
              c.line == 0 ? 0 : 1);
    EXPECT_NEAR(num(QStringLiteral("select coalesce(sum(ls_zje),0) from jxc_lsxssp where g_sn='00000000' and gl_djh=?"),
                    {n}),
                c.line, 1e-8);
    const double owedBefore = num(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='100001'"));
    const docs::ActionResult r = docs::runCheck(sale(), n, {});
    ASSERT_TRUE(r.posted()) << r.message.toStdString();
    EXPECT_NEAR(num(QStringLiteral("select sum(gl_je) from jxc_goodslist where gl_djh=?"), {n}), c.revenue, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ls_lr from jxc_lsxsd where gl_djh=?"), {n}), c.profit, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select sum(xj_je) from jxc_xjyh where gl_djh=?"), {n}), c.received, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select kh_lwje from jxc_khxx where kh_sn='100001'")) - owedBefore, c.owed, 1e-8);
    if (c.settlement == 0) {
      EXPECT_NEAR(num(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=?"), {n}), c.received, 1e-8);
    }
  }
  expectBooksHold();
}

// A return stored at −100 shows 100 and stores −100 again; its lines follow a new date.
TEST_P(SalesHeaderChange, ReturnAmountsKeepTheirSign) {
  testing_support::DocHeader d;
  d.due = 100;
  d.paid = 100;
  const QString n = testing_support::storeSalesReturn(d, {{QStringLiteral("G1"), 10, 10}});
  ASSERT_DOUBLE_EQ(returnHeader("th_yfje", n), -100);
  const std::optional<documents::StoredHeader> h = storedHeader(n);
  ASSERT_TRUE(h);
  EXPECT_DOUBLE_EQ(h->payable, 100);
  EXPECT_DOUBLE_EQ(h->paid, 100);
  documents::TradeEntry c = unchanged(*h);
  c.settled = 60;
  c.date = QStringLiteral("2023-05-05");
  const QString moved = sales::changeSalesHeader(n, c).number;
  EXPECT_TRUE(moved.startsWith(QStringLiteral("XT230505")));
  EXPECT_DOUBLE_EQ(returnHeader("th_yfje", moved), -100);
  EXPECT_DOUBLE_EQ(returnHeader("th_sfje", moved), -60);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=?"), {moved}), 1);
}

// Refusals: no handler; a warehouse without a stock row of a sold goods; checked meanwhile.
// Each changes nothing.
TEST_P(SalesHeaderChange, Refusals) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 4);
  testing_support::addWarehouse(QStringLiteral("100002"), QStringLiteral("二号仓"));
  const QString n = pendingSale();
  const documents::TradeEntry base = unchanged(*storedHeader(n));
  struct Case {
    const char* what;
    std::function<void(documents::TradeEntry&)> change;
    QString refusal;
  };
  const std::vector<Case> cases = {
      {"handler", [](documents::TradeEntry& c) { c.handlerSn.clear(); }, QStringLiteral("请选择经办人！")},
      {"warehouse", [](documents::TradeEntry& c) { c.warehouseSn = QStringLiteral("100002"); },
       QStringLiteral("当前仓库中不存在商品：“G1”，不能更换仓库！")}};
  for (const Case& k : cases) {
    documents::TradeEntry c = base;
    c.date = QStringLiteral("2023-05-03");
    k.change(c);
    EXPECT_EQ(sales::prepareSalesHeaderChange(n, c).refusal, k.refusal) << k.what;
    EXPECT_THROW(sales::changeSalesHeader(n, c), CoreError) << k.what;
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {n}), 2) << k.what;
    EXPECT_EQ(headerText("ck_sn", n), QStringLiteral("100001")) << k.what;
  }
  // The return has no warehouse test.
  testing_support::DocHeader d;
  const QString r = testing_support::storeSalesReturn(d, {{QStringLiteral("G1"), 1, 10}});
  documents::TradeEntry rc = unchanged(*storedHeader(r));
  rc.warehouseSn = QStringLiteral("100002");
  EXPECT_TRUE(sales::prepareSalesHeaderChange(r, rc).refusal.isEmpty());
  ASSERT_TRUE(docs::runCheck(DeliveryTest::sale(), n, {}).posted());
  EXPECT_EQ(sales::prepareSalesHeaderChange(n, base).refusal, QStringLiteral("该单据已审核，不能修改！"));
}

// Under FIFO a sale moved to another warehouse loses the batch its line named in the old one (a
// batch counts only in its own warehouse and goods): the change says which line and which
// batch, and the check picks the line's pieces again from the new warehouse's batches.  A line
// naming nothing keeps nothing to clear.
TEST_P(SalesHeaderChange, FifoWarehouseChangeClearsTheLinesBatchesElsewhere) {
  testing_support::setSetting(QStringLiteral("cs_cs032"), 1);
  testing_support::setSetting(QStringLiteral("cs_kc"), 0);
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 4);
  if (count(QStringLiteral("select count(*) from jxc_ckxx where ck_sn='100002'")) == 0)
    testing_support::addWarehouse(QStringLiteral("100002"), QStringLiteral("二号仓"));
  testing_support::DocHeader r;
  r.date = QStringLiteral("2023-05-02");
  r.warehouse = QStringLiteral("100002");
  const QString there = testing_support::storePurchaseReceipt(r, {{QStringLiteral("G1"), 5, 6}, {QStringLiteral("G2"), 5, 6}});
  ASSERT_TRUE(docs::runCheck(docs::kind("CJ"), there, {}).posted());
  const QString batch = text(QStringLiteral("select gl_djh from jxc_rklist where g_sn='G1' and ck_sn='100001'"));
  testing_support::DocHeader h;
  testing_support::DocLine named{QStringLiteral("G1"), 2, 10};
  named.layerDoc = batch;
  named.link = count(QStringLiteral("select id2 from jxc_rklist where gl_djh=? and g_sn='G1'"), {batch});
  const QString n = testing_support::storeSale(h, {named, {QStringLiteral("G2"), 1, 5}});
  documents::TradeEntry c = unchanged(*storedHeader(n));
  c.warehouseSn = QStringLiteral("100002");
  EXPECT_TRUE(sales::prepareSalesHeaderChange(n, c).refusal.isEmpty());
  const sales::SalesHeaderChanged changed = sales::changeSalesHeader(n, c);
  EXPECT_EQ(changed.number, n);
  // Goods and warehouse by name (G1 螺丝, 100002 配料仓库).
  const QString said = QStringLiteral("以下商品指定的入库批次不在仓库“配料仓库”中，已清除，审核时将重新按先进先出选取：\r\n\r\n"
                                      "第1行商品“螺丝”：单据【") +
                       batch + QStringLiteral("】的入库批次\r\n");
  EXPECT_EQ(changed.clearedBatches.toStdString(), said.toStdString());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=? and (coalesce(gl_djh3,'')<>'' or "
                                 "coalesce(idck,0)<>0)"),
                  {n}),
            0);
  ASSERT_TRUE(docs::runCheck(sale(), n, {}).posted());
  EXPECT_EQ(text(QStringLiteral("select gl_djh2 from jxc_cklist where gl_djh=? and g_sn='G1'"), {n}), there);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select gl_sysl from jxc_rklist where gl_djh=? and g_sn='G1'"), {batch}), 10);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select gl_sysl from jxc_rklist where gl_djh=? and g_sn='G1'"), {there}), 3);
  const QStringList v = testing_support::booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join(QLatin1Char('\n')).toStdString();
}

// A failure at any statement of the change leaves header and lines as they were.
TEST_P(SalesHeaderChange, InjectedFailureChangesNothing) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 4);
  testing_support::addCustomer(QStringLiteral("100002"), QStringLiteral("客户二"));
  const QString n = pendingSale();
  documents::TradeEntry c = unchanged(*storedHeader(n));
  c.partnerSn = QStringLiteral("100002");
  c.date = QStringLiteral("2023-05-02");
  c.settlement = 0;
  c.settled = 20;  // settled at 20 of 25: the difference is spread over the lines
  QString moved;
  const int statements = testing_support::statementsOf([&] { moved = sales::changeSalesHeader(n, c).number; });
  ASSERT_GT(statements, 3);
  // Back as it was, then every statement in turn fails.
  const QString again = pendingSale();
  const testing_support::FailingAction change{
      .action = [&] { sales::changeSalesHeader(again, c); },
      .watched =
          [&] {
            return testing_support::View{
                {"customer", headerText("kh_sn", again)},
                {"date", headerText("ls_xsrq", again)},
                {"lines", text(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {again})},
                {"amount", QString::number(num(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=?"), {again}))},
            };
          },
  };
  const testing_support::View start = change.watched();
  ASSERT_EQ(start.value("customer"), QStringLiteral("100001"));
  ASSERT_EQ(start.value("date"), QStringLiteral("2023-05-06 10:11"));
  ASSERT_EQ(start.value("lines"), "2");
  ASSERT_EQ(start.value("amount"), "25");
  ASSERT_NO_FATAL_FAILURE(testing_support::expectFailureAtStatements(change, statements));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select sum(ls_zje) from jxc_lsxssp where gl_djh=?"), {moved}), 20);
}

}  // namespace
