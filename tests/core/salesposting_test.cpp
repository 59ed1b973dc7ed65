// Sales and sales returns: what their check writes.
#include <gtest/gtest.h>

#include <cmath>

#include "core/bookssql.h"
#include "core/comm.h"
#include "core/lookups.h"
#include "core/purchaseposting.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "spreadlines.h"
#include "support/books.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

// Fixture for posting tests: moving average cost, negative stock allowed after a question, and two
// goods without stock. A test that needs FIFO sets cs_cs032 to 1 before its first receipt, so that
// the receipts are posted under that method too.
class SalesPosting : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    // Fixed so that dates written by a check can be compared with literals; the default receipt
    // date, 2023-05-01, lies before it.
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
    setSetting("cs_cs032", 0);
    // With 1 a shortage becomes a question that can be accepted; with 0 the check would refuse it
    // outright.
    setSetting("cs_kc", 1);
    addGoods("20000001", "螺丝", 4.5);
    addGoods("20000002", "螺母", 2);
  }
  void TearDown() override {
    // Ends the fixed time set in SetUp, so that it does not outlast the test.
    platform::clock::release();
    BooksTest::TearDown();
  }
  // A failed ASSERT leaves only this helper; the calling test runs on, and later failures may just
  // follow from the first.
  void expectPosted(const docs::ActionResult& r) { ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString(); }
  void expectBooksHold() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  // The column name goes into the SQL text, since a name cannot be bound as a parameter; pass
  // literals only. The warehouse is always 100001.
  double stock(const char* column, const QString& goods = "20000001") {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn='100001'").arg(column), {goods});
  }
  // Stores and checks a receipt in one go. FIFO tests pass different dates so that it is clear
  // which layer is the oldest.
  void receive(const QString& goods, double qty, double price, const QString& date = "2023-05-01") {
    DocHeader h;
    h.date = date;
    expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{goods, qty, price}})));
  }
};

// Every sale is 10 at 100. In mode 0 the due row takes what was received, so 600 received leaves
// nothing owed; in mode 1 it takes the full 1000, so 600 received leaves 400 on the customer's
// balance.
TEST_P(SalesPosting, ReceivableBySettlementMode) {
  receive("20000001", 100, 5);
  struct Case {
    int mode;
    double received, dueRow, balance;
  };
  const std::vector<Case> cases = {{0, 1000, 1000, 0}, {1, 600, 1000, 400}, {1, 0, 1000, 1000}, {0, 600, 600, 0}};
  // Assumes that the seeded customer owes nothing; from then on each case is measured by how far
  // it moves the balance.
  double before = 0;
  for (const Case& c : cases) {
    DocHeader h;
    h.paid = c.received;
    h.settlement = c.mode;
    const QString n = storeSale(h, {{"20000001", 10, 100}});
    expectPosted(checkSale(n));
    EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), c.dueRow);
    EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), c.received);
    EXPECT_EQ(text("select k_djtxt from jxc_ysyfk where gl_djh=?", {n}), "商品销售单");
    // A cash row is expected even where nothing was received, as in the third case, with amount 0.
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {n}), 1);
    EXPECT_DOUBLE_EQ(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), c.received);
    const double after = num("select kh_lwje from jxc_khxx where kh_sn='100001'");
    EXPECT_DOUBLE_EQ(after - before, c.balance);
    before = after;
  }
  expectBooksHold();
}

TEST_P(SalesPosting, StockProfitLedgerAndLog) {
  receive("20000001", 10, 5);
  DocLine l{"20000001", 4, 12};
  // The same 5 the goods were received at, so the profit below can be worked out by hand.
  l.cost = 5;
  const QString n = storeSale({}, {l, {"20000002", 1, 3}});
  // 20000002 has no stock row: short by its whole quantity, asked, and accepted.
  const docs::Prepared p = docs::prepareCheck(docs::kind("XS"), n);
  ASSERT_EQ(p.questions.size(), 1);
  // named by name and code
  EXPECT_NE(p.questions.first().indexOf("“" + goodsWithCodeInMessage("20000002") + "”：销售将会出现负库存"), -1);
  // Looks for the bare code as well, so the test does not rest on the helper that also builds
  // message texts.
  EXPECT_NE(p.questions.first().indexOf("（20000002）”"), -1);
  // The questions from prepareCheck are handed back with the acceptance; the shortage is posted on
  // that answer.
  expectPosted(docs::runCheck(docs::kind("XS"), n, {p.questions, true}));
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 6);
  EXPECT_DOUBLE_EQ(stock("kc_sl"), 6);
  EXPECT_DOUBLE_EQ(stock("kc_xssl"), 4);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000001'"), 6);
  // Goes up by 1 for a line of 4 pieces, so it does not count pieces. The user's u_xspl below also
  // rises by 1, although the sale has two lines.
  EXPECT_DOUBLE_EQ(num("select g_xspl from jxc_goods where g_sn='20000001'"), 1);
  EXPECT_DOUBLE_EQ(num("select g_pjjj from jxc_goods where g_sn='20000001'"), 5);  // a sale leaves the average
  EXPECT_DOUBLE_EQ(num("select u_xspl from jxc_user where u_sn='100001'"), 1);
  // 4 at 12 is 48, less 4 at 5 is 28; the second line has no cost set, so its whole 3 is profit,
  // 31 together.
  EXPECT_DOUBLE_EQ(num("select ls_lr from jxc_lsxsd where gl_djh=?", {n}), 48 - 20 + 3);
  EXPECT_DOUBLE_EQ(num("select gl_lr from jxc_goodslist where g_sn='20000001' and gl_djh=?", {n}), 28);
  // What is left after the sale: 6 pieces at 5.
  EXPECT_DOUBLE_EQ(num("select gl_kczje from jxc_goodslist where g_sn='20000001' and gl_djh=?", {n}), 30);
  EXPECT_EQ(text("select gl_flag from jxc_goodslist where g_sn='20000001' and gl_djh=?", {n}), "xs");
  EXPECT_EQ(count("select count(*) from jxc_lsxssp where id2=id and gl_djh=?", {n}), 2);
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"销售单%"}), "销售单" + n + "通过审核，共2种商品");
  // A goods without a stock row, its shortage accepted, gets one with negative quantities and
  // the line's cost.
  EXPECT_DOUBLE_EQ(stock("kc_zsl", "20000002"), -1);
  EXPECT_DOUBLE_EQ(stock("kc_xssl", "20000002"), 1);
  expectBooksHold();
}

// A line with received at 0 is sold but has not left the warehouse. kc_zsl falls from 10 to 6 at
// once, while kc_sl and the goods' g_kc stay at 10; for an issued line all three would be 6.
TEST_P(SalesPosting, LineNotYetIssuedMovesBookStockOnly) {
  receive("20000001", 10, 5);
  DocLine l{"20000001", 4, 12};
  l.received = 0;
  expectPosted(checkSale(storeSale({}, {l})));
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 6);
  EXPECT_DOUBLE_EQ(stock("kc_sl"), 10);
  EXPECT_DOUBLE_EQ(stock("kc_xssl"), 4);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000001'"), 10);
}

// One box of 5 pieces takes the whole older layer, 2 at 5, and 3 of the newer at 8: 10 + 24 = 34.
TEST_P(SalesPosting, FifoCostsEachLineFromTheOldestLayers) {
  setSetting("cs_cs032", 1);
  receive("20000001", 2, 5, "2023-05-01");
  receive("20000001", 10, 8, "2023-05-02");
  DocLine box{"20000001", 1, 60};
  box.factor = 5;
  const QString n = storeSale({}, {box});
  expectPosted(checkSale(n));
  const qlonglong line = num("select id from jxc_lsxssp where gl_djh=?", {n});
  // The check writes the line's own id, negated, into idck. A return passes this value as its link
  // to name the sale line.
  EXPECT_EQ(num("select idck from jxc_lsxssp where gl_djh=?", {n}), -line);
  EXPECT_DOUBLE_EQ(num("select ls_zcb from jxc_lsxssp where gl_djh=?", {n}), 34);
  EXPECT_DOUBLE_EQ(num("select ls_cbj from jxc_lsxssp where gl_djh=?", {n}), 34);  // per box
  // The document line keeps its cost per box, the ledger per piece: 34 / 5 = 6.8. Both totals stay
  // 34.
  EXPECT_DOUBLE_EQ(num("select gl_cbj from jxc_goodslist where gl_djh=?", {n}), 6.8);  // per piece
  EXPECT_DOUBLE_EQ(num("select gl_zcb from jxc_goodslist where gl_djh=?", {n}), 34);
  // One row for each layer the line drew from.
  EXPECT_EQ(count("select count(*) from jxc_cklist where id2=id and gl_djh=?", {n}), 2);
  // 10 + 80 received less 34 sold leaves 56 of stock value.
  EXPECT_DOUBLE_EQ(stock("kc_zcb"), 2 * 5 + 10 * 8 - 34);
  EXPECT_DOUBLE_EQ(num("select ls_lr from jxc_lsxsd where gl_djh=?", {n}), 26);
  expectBooksHold();
}

// With cs_xsjgts at 1 the settled difference becomes a line of its own under goods 00000000, and
// the sold lines keep their prices. The other spreading tests set it to 0.
TEST_P(SalesPosting, BalancingLineProfitIsItsAmount) {
  setSetting("cs_xsjgts", 1);
  receive("20000001", 10, 5);
  const QString n = storeSale({}, {{"20000001", 2, 50}});
  // Takes the settled amount, then the total it replaces: 95 for 100 gives a balancing line of -5.
  settleSaleDiscount(n, 95, 100);
  EXPECT_EQ(text("select ghs_sn from jxc_lsxssp where g_sn='00000000' and gl_djh=?", {n}), defaultSupplierSn());
  // Read before the check, because the balancing line must leave this stock as it was.
  const double balancingStock = num("select sum(kc_zsl) from jxc_kcsp where g_sn='00000000'");
  expectPosted(checkSale(n));
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where g_sn='00000000' and gl_djh=?", {n}), 0);
  // The line has quantity 0 and no cost, so its amount is its profit in full.
  EXPECT_DOUBLE_EQ(num("select gl_lr from jxc_goodslist where g_sn='00000000' and gl_djh=?", {n}), -5);
  EXPECT_DOUBLE_EQ(num("select sum(kc_zsl) from jxc_kcsp where g_sn='00000000'"), balancingStock);
  // One goods is logged although two lines are stored: the balancing line is not counted.
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"销售单%"}), "销售单" + n + "通过审核，共1种商品");
  expectBooksHold();
}

TEST_P(SalesPosting, InvoiceCheckDateIsTheSaleDateWithoutTime) {
  setSetting("cs_kp", 1);
  receive("20000001", 10, 5);
  DocHeader h;
  // The time of day is there on purpose: fp_rq keeps it and fp_chkrq must drop it.
  h.date = "2023-05-06 14:30";
  h.invoice = 40;
  const QString n = storeSale(h, {{"20000001", 2, 50}});
  expectPosted(checkSale(n));
  EXPECT_EQ(text("select fp_chkrq from jxc_fpdjb where gl_djh=?", {n}), "2023-05-06");
  EXPECT_EQ(text("select fp_rq from jxc_fpdjb where gl_djh=?", {n}), "2023-05-06 14:30");
  // The sale comes to 100 and 40 is invoiced, which leaves 60.
  EXPECT_DOUBLE_EQ(num("select fp_ljje from jxc_fpdjb where gl_djh=?", {n}), 60);
  expectBooksHold();
}

TEST_P(SalesPosting, SalesOrderProgress) {
  receive("20000001", 10, 5);
  // Switches on the booking of sales against their order rows.
  setSetting("cs_cs008", 1);
  dm().execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_dhbz) values ('XD1','20000001',5,0,0)");
  // Gives the hand-made row its own id as id2, which the plain insert leaves out.
  dm().execSql("update jxc_xssp set id2=id");
  DocLine l{"20000001", 5, 12};
  // No where clause here or in the checks below: the test relies on this being the only order row.
  l.orderLine = num("select id from jxc_xssp");
  expectPosted(checkSale(storeSale({}, {l})));
  EXPECT_DOUBLE_EQ(num("select ls_cksl from jxc_xssp"), 5);
  // 5 delivered of 5 ordered closes the row.
  EXPECT_DOUBLE_EQ(num("select ls_dhbz from jxc_xssp"), 1);
  EXPECT_EQ(text("select t_jhrq from jxc_xssp"), "2023-05-06");
}

// The lines come to 645 and are settled at 600. The gift keeps its 5, so the two other lines must
// come down from 640 to 595 between them.
TEST_P(SalesPosting, SpreadingSkipsGiftsAndEndsAtTheReceivedAmount) {
  setSetting("cs_xsjgts", 0);
  DocLine gift{"20000002", 1, 5};
  gift.gift = "赠品";
  const QString n = storeSale({}, {{"20000001", 10, 60}, {"20000001", 4, 10}, gift});  // 600, 40, 5
  settleSaleDiscount(n, 600, 645);
  EXPECT_NEAR(num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {n}), 600, 1e-8);
  EXPECT_NEAR(num("select ls_zje from jxc_lsxssp where t_zp<>'' and gl_djh=?", {n}), 5, 1e-8);
  // The header follows the lines: payable and received both end at the settled amount.
  EXPECT_NEAR(num("select ls_yfje from jxc_lsxsd where gl_djh=?", {n}), 600, 1e-8);
  EXPECT_NEAR(num("select ls_sfje from jxc_lsxsd where gl_djh=?", {n}), 600, 1e-8);
  // The shown price is rounded, so total divided by quantity agrees with it only to half a cent.
  EXPECT_NEAR(num("select ls_taxdj from jxc_lsxssp where g_sn='20000001' and ls_sl=10 and gl_djh=?", {n}),
              num("select ls_zje from jxc_lsxssp where g_sn='20000001' and ls_sl=10 and gl_djh=?", {n}) / 10, 0.005);
  // Shares that round to 0 still end.
  const QString m = storeSale({}, std::vector<DocLine>(20, DocLine{"20000001", 1, 1}));
  // 0.01 over twenty lines is 0.0005 a line, which rounds to 0 at two decimals; the cent must
  // still land somewhere for the sum to be 19.99.
  settleSaleDiscount(m, 19.99, 20);
  EXPECT_NEAR(num("select sum(ls_zje) from jxc_lsxssp where gl_djh=?", {m}), 19.99, 1e-8);
}

// After a spread every line's amount before tax is its own total without its tax, in the
// total decimals, whatever its discount rate, and its tax the rest; the sale's profit is
// that amount less its cost, under either cost method.
TEST_P(SalesPosting, SpreadLinesKeepTheirAmountAndTaxTrue) {
  // A line as sold, with discount as the factor on its price (0.9 is 10 % off), followed by the
  // amount before tax and the tax it must show once the difference is spread.
  struct Line {
    QString goods;
    double qty, price, rate, discount;
    double amount, tax;  // expected after the spread
    QString gift = {};
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    double received;
    double price;  // the first line's shown price after the spread
  };
  // In the last case the lines total 35.03, 8.48, 49.95 and a gift of 5, or 98.46. Settling at 93
  // takes off 5.46, which is 1.82 from each line but the gift: 33.21, 6.66, 48.13. In the second,
  // 33.34 agrees with a taxed price rounded first, 113 / 3 = 37.67 and 37.67 / 1.13 = 33.336;
  // dividing the amount, 100 / 3, would give 33.33.
  const std::vector<Case> cases = {
      {"1 at 100 less 10 % settled to 85", {{"20000001", 1, 100, 0, 0.9, 85, 0}}, 85, 94.44},
      {"a line at 13 % settled to 113.00", {{"20000001", 3, 37, 13, 1, 100, 13}}, 113, 33.34},
      {"several lines and a gift",
       {{"20000001", 10, 3.1, 13, 1, 29.39, 3.82},
        {"20000002", 4, 2.5, 6, 0.8, 6.28, 0.38},
        {"20000001", 5, 9.99, 0, 1, 48.13, 0},
        {"20000002", 1, 5, 0, 1, 5, 0, "赠品"}},
       93,
       2.94},
  };
  for (const int costing : {0, 1}) {
    if (costing == 1) {  // each cost method on books of its own
      TearDown();
      SetUp();
    }
    setSetting("cs_xsjgts", 0);
    // Must come after the rebuild above, because SetUp puts cs_cs032 back to 0.
    setSetting("cs_cs032", costing);
    // One receipt per goods, large enough for all cases together. With a single layer FIFO and
    // moving average give the same unit cost, so one set of expected figures serves both.
    receive("20000001", 100, 5);
    receive("20000002", 100, 2);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (costing == 1 ? " (FIFO)" : " (moving average)"));
      std::vector<DocLine> lines;
      double amounts = 0;
      for (const Line& l : c.lines) {
        DocLine d{l.goods, l.qty, l.price};
        d.taxRate = l.rate;
        d.cost = l.goods == "20000001" ? 5 : 2;
        d.gift = l.gift;
        lines.push_back(d);
        // Sums amounts before tax, since the profit checked below leaves the tax out.
        amounts += l.amount;
      }
      const QString n = storeSale({}, lines);
      // The lines sold below their price, as the sales screen stores them.
      const books::Rows ids = books::select(QStringLiteral("select id from jxc_lsxssp where gl_djh=? order by id"), {n});
      // Pairs stored rows with the case's lines by position, which holds as long as the lines are
      // stored in the order given.
      for (int i = 0; i < ids.size(); ++i) {
        const Line& l = c.lines[static_cast<size_t>(i)];
        auto cents = [](double x) { return std::round(x * 100) / 100; };
        // The discount comes off first and the tax is taken on the rounded amount: 4 at 2.5 with
        // 0.8 is 8.00, and 6 % of it 0.48.
        const double amount = cents(l.qty * l.price * l.discount), tax = cents(amount * l.rate / 100);
        dm().execSql("update jxc_lsxssp set ls_dzl=?,ls_je=?,ls_taxje=?,ls_zje=? where id=?",
                     {l.discount, amount, tax, amount + tax, ids.integer(i, 0)});
      }
      // The lines were rewritten behind the header's back; its total has to be summed again
      // because it is the starting total passed to the settlement.
      dm().execSql("update jxc_lsxsd set ls_yfje=(select sum(ls_zje) from jxc_lsxssp where gl_djh=?) where gl_djh=?",
                   {n, n});
      settleSaleDiscount(n, c.received, num("select ls_yfje from jxc_lsxsd where gl_djh=?", {n}));
      std::vector<std::pair<double, double>> expected;
      for (const Line& l : c.lines) expected.emplace_back(l.amount, l.tax);
      spread_lines::expectSpreadLines(QStringLiteral("jxc_lsxssp"), QStringLiteral("ls_"), n, expected, c.price,
                                      c.received);

      expectPosted(checkSale(n));
      double cost = 0;
      for (const Line& l : c.lines) cost += l.qty * (l.goods == "20000001" ? 5 : 2);
      EXPECT_NEAR(num("select sum(ls_zcb) from jxc_lsxssp where gl_djh=?", {n}), cost, 1e-8);
      // Last case: 29.39 + 6.28 + 48.13 + 5 = 88.80, less a cost of 50 + 8 + 25 + 2 = 85, leaves
      // 3.80. The gift's cost counts like that of the other lines.
      EXPECT_NEAR(num("select ls_lr from jxc_lsxsd where gl_djh=?", {n}), amounts - cost, 1e-8);
      EXPECT_NEAR(num("select sum(gl_lr) from jxc_goodslist where gl_djh=?", {n}), amounts - cost, 1e-8);
      EXPECT_NEAR(num("select sum(gl_je) from jxc_goodslist where gl_djh=?", {n}), amounts, 1e-8);
      // Each line's profit is stored to the 8 decimals of every value, not as a difference of
      // two doubles (85 less 94.49 is -9.489999999999995).
      const books::Rows profits = books::select("select gl_lr from jxc_goodslist where gl_djh=? order by id", {n});
      // Compared exactly, not with a tolerance: a leftover of binary subtraction would pass
      // EXPECT_NEAR unnoticed.
      for (int i = 0; i < profits.size(); ++i) EXPECT_EQ(profits.num(i, 0), round8(profits.num(i, 0))) << i;
    }
    expectBooksHold();
  }
}

// With totals in decimals of their own (2) and prices in 4, the difference is shared in the
// total decimals: each line's total and amount keep 2 decimals and the lines add up to what
// was settled, on a sale as on a purchase receipt (100.00 settled at 99.99 over three lines:
// 33.33 each, never 33.3267 + 33.3267 + 33.3366, which print as 100.00).
TEST_P(SalesPosting, SpreadSharesInTheTotalDecimals) {
  setSetting("cs_xsjgts", 0);
  setSetting("cs_xsws", 4);
  setSetting("cs_jews", 2);
  setSetting("cs_zjews", 1);
  struct Case {
    const char* name;
    std::vector<double> totals;
    double tax;
    double settled;
    std::vector<double> expected;
  };
  // The difference is taken off in rounded parts, the last line getting the rest: 10 becomes 3.33,
  // 3.33 and 3.34, so 30 stays on each line. The taxed lines go from 60.03 to 50.01, which is 3.34
  // less each.
  const std::vector<Case> cases = {
      {"100.00 at 99.99", {33.33, 33.33, 33.34}, 0, 99.99, {33.33, 33.33, 33.33}},
      {"100.00 at 90", {33.33, 33.33, 33.34}, 0, 90, {30, 30, 30}},
      {"taxed lines at 50.01", {20.01, 20.01, 20.01}, 13, 50.01, {16.67, 16.67, 16.67}},
  };
  for (const bool sale : {true, false}) {
    // The sale and receipt tables use the same column endings, so one SQL text with a table name
    // and a prefix serves both.
    const QString table = sale ? "jxc_lsxssp" : "jxc_jhsp", x = sale ? "ls_" : "jh_";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sale ? " (sale)" : " (receipt)"));
      std::vector<DocLine> lines;
      double payable = 0;
      for (const double t : c.totals) {
        DocLine l{"20000001", 1, t};
        l.taxRate = c.tax;
        lines.push_back(l);
        payable += t;
      }
      const QString n = sale ? storeSale({}, lines) : storePurchaseReceipt({}, lines);
      // Makes the given price the line's total with tax and splits it: 20.01 at 13 % is 17.71 and
      // 2.30. The tax is the remainder, so the two always add up to the total.
      dm().execSql(QStringLiteral("update %1 set %2zje=%2dj,%2je=round(%2dj/(1+%2tax/100.0),2),"
                                  "%2taxje=%2dj-round(%2dj/(1+%2tax/100.0),2) where gl_djh=?").arg(table, x),
                   {n});
      if (sale)
        settleSaleDiscount(n, c.settled, round8(payable));
      else
        settleReceiptDiscount(n, c.settled, round8(payable));
      const books::Rows r = books::select(
          QStringLiteral("select %1zje,%1je,%1taxje from %2 where gl_djh=? order by id").arg(x, table), {n});
      ASSERT_EQ(r.size(), int(c.expected.size()));
      double sum = 0;
      for (int i = 0; i < r.size(); ++i) {
        EXPECT_NEAR(r.num(i, 0), c.expected[size_t(i)], 1e-8) << "line " << i;
        EXPECT_NEAR(r.num(i, 0), roundTo(r.num(i, 0), 2), 1e-9) << "line " << i << " total";
        EXPECT_NEAR(r.num(i, 1), roundTo(r.num(i, 1), 2), 1e-9) << "line " << i << " amount";
        // Amount and tax must make up the total again after the spread, not merely be rounded each
        // on its own.
        EXPECT_NEAR(r.num(i, 1) + r.num(i, 2), r.num(i, 0), 1e-8) << "line " << i;
        sum += r.num(i, 0);
      }
      EXPECT_NEAR(sum, c.settled, 1e-8);
    }
  }
}

// Both figures are divisors when a price is worked out. The settlement reports the zero rate by
// throwing CoreError, the check reports the zero factor by a Refused result, and in both cases the
// books must stay as they were.
TEST_P(SalesPosting, ZeroDiscountRateOrConversionFactorIsRefused) {
  setSetting("cs_xsjgts", 0);
  const QString n = storeSale({}, {{"20000001", 2, 50}});
  dm().execSql("update jxc_lsxssp set ls_dzl=0 where gl_djh=?", {n});
  const QString before = booksSnapshot();
  try {
    settleSaleDiscount(n, 90, 100);
    // Reached only if the settlement did not throw.
    FAIL() << "a line with discount rate 0 cannot be priced";
  } catch (const CoreError& e) {
    EXPECT_EQ(e.message(), "商品“螺丝”的折扣率为0，无法计算单价，不能结算！");
  }
  EXPECT_EQ(booksSnapshot(), before);

  DocLine l{"20000001", 2, 50};
  l.factor = 0;
  const QString m = storeSale({}, {l});
  // A new snapshot is needed, since storing the second sale has changed the books since the first.
  const QString before2 = booksSnapshot();
  const docs::ActionResult r = checkSale(m);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "商品“螺丝”的单位换算系数为0，无法换算基本单位单价，不能审核！");
  EXPECT_EQ(booksSnapshot(), before2);
}

// ---------------------------------------------------------------------------
TEST_P(SalesPosting, ReturnRefundsTheCustomerAndRaisesStock) {
  receive("20000001", 10, 5);
  DocLine l{"20000001", 4, 100};
  l.cost = 5;
  expectPosted(checkSale(storeSale({}, {l})));
  const double balanceBefore = num("select kh_lwje from jxc_khxx where kh_sn='100001'");
  DocHeader h;
  // Refunds the whole 2 at 100, so the customer's balance must not move.
  h.paid = 200;
  DocLine back{"20000001", 2, 100};
  back.cost = 5;
  const QString n = storeSalesReturn(h, {back});
  expectPosted(checkSalesReturn(n));
  // Cash, received and due are booked with a minus sign, in the same columns a sale uses.
  EXPECT_DOUBLE_EQ(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), -200);
  EXPECT_EQ(text("select xj_dlx from jxc_xjyh where gl_djh=?", {n}), "顾客退货");
  EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), -200);
  EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), -200);
  EXPECT_DOUBLE_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), balanceBefore);
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 8);
  EXPECT_DOUBLE_EQ(stock("kc_sl"), 8);
  // 4 sold less 2 returned.
  EXPECT_DOUBLE_EQ(stock("kc_xssl"), 2);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000001'"), 8);
  // The sale made it 1 and the return adds another, although the quantity sold goes down.
  EXPECT_DOUBLE_EQ(num("select g_xspl from jxc_goods where g_sn='20000001'"), 2);
  EXPECT_DOUBLE_EQ(num("select u_xspl from jxc_user where u_sn='100001'"), 2);
  // The cost that comes back, 2 at 5, less the 200 given up.
  EXPECT_DOUBLE_EQ(num("select th_lr from jxc_xsthd where gl_djh=?", {n}), 10 - 200);
  EXPECT_DOUBLE_EQ(num("select gl_lr from jxc_goodslist where gl_djh=?", {n}), -190);
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where gl_djh=?", {n}), -2);
  // gl_sysl is positive for a return while gl_sl is negative.
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_goodslist where gl_djh=?", {n}), 2);
  EXPECT_DOUBLE_EQ(num("select gl_zcb from jxc_goodslist where gl_djh=?", {n}), -10);
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"审核销售退货单%"}),
            "审核销售退货单" + n + "，共1种商品");
  expectBooksHold();
}

TEST_P(SalesPosting, ReturnWithNothingRefundedLowersTheReceivable) {
  receive("20000001", 10, 5);
  DocHeader sale;
  sale.settlement = 1;
  // Sold on settlement mode 1, so that there is a receivable for the return to lower.
  expectPosted(checkSale(storeSale(sale, {{"20000001", 4, 100}})));
  const double balanceBefore = num("select kh_lwje from jxc_khxx where kh_sn='100001'");
  // With no money paid out, the whole 100 comes off what the customer owes.
  expectPosted(checkSalesReturn(storeSalesReturn({}, {{"20000001", 1, 100}})));
  EXPECT_DOUBLE_EQ(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), balanceBefore - 100);
  expectBooksHold();
}

TEST_P(SalesPosting, ReturnWithoutStockRowCreatesOne) {
  expectPosted(checkSalesReturn(storeSalesReturn({}, {{"20000002", 3, 10}})));
  EXPECT_DOUBLE_EQ(stock("kc_zsl", "20000002"), 3);
  EXPECT_DOUBLE_EQ(stock("kc_sl", "20000002"), 3);
  // Sold quantity is kept net of returns, so with no sale before it goes below zero.
  EXPECT_DOUBLE_EQ(stock("kc_xssl", "20000002"), -3);
  expectBooksHold();
}

// The sale takes 2 at 5 and 2 at 8, worth 26. The return must restore both pieces and that exact
// value, cancelling the return must take them away again, and cancelling the sale must then refill
// the layers.
TEST_P(SalesPosting, ReturnOfASaleLineGivesBackEveryPieceItTook) {
  setSetting("cs_cs032", 1);
  receive("20000001", 2, 5, "2023-05-01");
  receive("20000001", 10, 8, "2023-05-02");
  const QString sale = storeSale({}, {{"20000001", 4, 20}});
  expectPosted(checkSale(sale));
  ASSERT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {sale}), 2);
  // Two routes tie a return line to the sale line: its link, or (the query's whole return)
  // the sale line's id2 alone.
  for (const bool byId2 : {false, true}) {
    SCOPED_TRACE(byId2 ? "by id2" : "by link");
    DocLine back{"20000001", 4, 20};
    back.layerDoc = sale;
    // The link stays unset on the other route, so that id2 is the one tie to the sale line.
    if (!byId2) back.link = num("select idck from jxc_lsxssp where gl_djh=?", {sale});
    const QString n = storeSalesReturn({}, {back});
    if (byId2)
      dm().execSql("update jxc_xsthsp set id2=(select id2 from jxc_lsxssp where gl_djh=?) where gl_djh=?", {sale, n});
    expectPosted(checkSalesReturn(n));
    // Both pieces come back whole: 2 at 8 and 2 at 5.
    EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_cklist where gl_djh=?", {sale}), 0);
    EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {n}), 2);
    EXPECT_NEAR(num("select th_zcb from jxc_xsthsp where gl_djh=?", {n}), 26, 1e-8);
    EXPECT_NEAR(num("select gl_zje from jxc_rklist where gl_djh=?", {n}), 26, 1e-8);
    expectBooksHold();
    const docs::Prepared p = docs::prepareCancel(docs::kind("XT"), n, true);
    ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
    ASSERT_TRUE(docs::runCancel(docs::kind("XT"), n, {p.questions, true}).cancelled());
    // The cancelled return leaves the sale holding its 4 pieces again, which the next round needs
    // to start from.
    EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_cklist where gl_djh=?", {sale}), 4);
    expectBooksHold();
    // Cancelling undoes the posting but the document stays stored; it is deleted so that it cannot
    // count against the sale in the next round or at the sale's own cancel.
    dm().execSql("delete from jxc_xsthsp where gl_djh=?", {n});
    dm().execSql("delete from jxc_xsthd where gl_djh=?", {n});
  }
  const docs::Prepared p = docs::prepareCancel(docs::kind("XS"), sale, true);
  ASSERT_FALSE(p.refused()) << p.refusal.toStdString();
  ASSERT_TRUE(docs::runCancel(docs::kind("XS"), sale, {p.questions, true}).cancelled());
  // 2 + 10 as received, which also shows that no layer made by a return is left over.
  EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn='20000001'"), 12);
  expectBooksHold();
}

TEST_P(SalesPosting, ReturnUnderFifoGivesBackToTheSaleAndMakesALayer) {
  setSetting("cs_cs032", 1);
  receive("20000001", 2, 5, "2023-05-01");
  receive("20000001", 10, 8, "2023-05-02");
  const QString sale = storeSale({}, {{"20000001", 4, 20}});
  expectPosted(checkSale(sale));
  // The sale took 2 at 5 and 2 at 8; the return names the sale's line, whose newer piece
  // takes the unit back.
  const qlonglong piece = num("select id2 from jxc_cklist where gl_djh=? and gl_cbj=8", {sale});
  DocLine named{"20000001", 1, 20};
  named.layerDoc = sale;
  named.link = num("select idck from jxc_lsxssp where gl_djh=?", {sale});
  DocLine unnamed{"20000001", 1, 20};
  unnamed.layerDoc = sale;
  // Three kinds of line in one return: one naming its sale line, one naming the sale document
  // without a link, and one of quantity 0.
  const QString n = storeSalesReturn({}, {named, unnamed, {"20000001", 0, 0}});
  // What a line naming no sale comes back at: the goods' cost at the return's date.
  const double dateCost = costPriceAtDate("20000001", "100001", "2023-05-06");
  // These two make the later comparison meaningful: if the cost at the date were 0 or the
  // reference price 4.5, a line valued wrongly would match it too.
  ASSERT_GT(dateCost, 0);
  ASSERT_NE(dateCost, 4.5);
  expectPosted(checkSalesReturn(n));
  // The piece held 2 and gives back 1.
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_cklist where gl_djh=? and id2=?", {sale, piece}), 1);
  EXPECT_DOUBLE_EQ(num("select th_zcb from jxc_xsthsp where gl_djh=? order by id limit 1", {n}), 8);
  // A line that named no piece is valued at the goods' cost at the date (not at the reference
  // purchase price, nor at 0), even when the link it gets (its own id) happens to equal the
  // id2 of a piece of the sale.
  EXPECT_NEAR(num("select th_zcb from jxc_xsthsp where gl_djh=? order by id limit 1 offset 1", {n}), dateCost, 1e-8);
  // Three lines but two layers: the line of quantity 0 makes none.
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), 2);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=? and id2 in (select id from jxc_xsthsp where "
                  "gl_djh=?)",
                  {n, n}),
            2);
  // 8 for the named line plus the cost at the date for the other, less 2 at 20 given up.
  EXPECT_NEAR(num("select th_lr from jxc_xsthd where gl_djh=?", {n}), 8 + dateCost - 40, 1e-8);
  expectBooksHold();
}

VERINTO_ENGINES(SalesPosting);

}  // namespace
