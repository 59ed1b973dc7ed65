// Purchase receipts and returns: what their check writes.
#include <gtest/gtest.h>

#include <map>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/comm.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/rounding.h"
#include "db/datamodule.h"
#include "spreadlines.h"
#include "support/books.h"

using namespace testing_support;
using Status = docs::ActionResult::Status;

namespace {

// Stores purchase documents, runs their check against a database, and reads back the rows written
// to stock, cash, supplier ledger, expenses and log. Each test starts from two goods, the costing
// setting at 0 and a frozen clock. Most tests end with expectBooksHold, which catches rows that
// look right singly but disagree with each other. Settings changed inside a test affect the checks
// that follow, so a test sets them before storing and checking its document.
class PurchasePosting : public BooksTest {
 protected:
  // The base class goes first because settings and goods need its open books. When it skips the
  // test, only its own function returns, hence the IsSkipped test before anything is written.
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    // Checks stamp the checking date from this clock, which is why a test can expect 2023-05-06
    // literally.
    platform::clock::fix(QDateTime(QDate(2023, 5, 6), QTime(9, 30)));
    // 0 costs stock by moving average, 1 by FIFO layers. A test that needs FIFO switches it after
    // this point.
    setSetting("cs_cs032", 0);
    addGoods("20000001", "螺丝", 4.5);
    addGoods("20000002", "螺母", 2);
  }
  // googletest calls this even when SetUp skipped, so the clock is released whether or not it was
  // frozen. Leaving it frozen would carry the date into later tests of the same process.
  void TearDown() override {
    platform::clock::release();
    BooksTest::TearDown();
  }
  // A fatal assertion in a helper ends the helper, not the calling test, so after a failed check
  // the test goes on and its later expectations fail too. The first message, with the refusal
  // text, is the one to read.
  void expectPosted(const docs::ActionResult& r) {
    ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString();
  }
  // Each broken rule comes back as one line of text and an empty list means the books agree.
  // Joining the list shows all the broken rules in one failure.
  void expectBooksHold() {
    const QStringList v = booksViolations();
    EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
  }
  // The column name is put into the statement's text because SQL can't bind an identifier; goods
  // and warehouse are bound as values. Goods 20000001 in warehouse 100001 is what a call without
  // them reads.
  double stock(const char* column, const QString& goods = "20000001", const QString& wh = "100001") {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn=? and ck_sn=?").arg(column), {goods, wh});
  }
};

TEST_P(PurchasePosting, ReceiptPaidInFullInModeZero) {
  DocHeader h;
  // 10 pieces at 5 come to 50, so the receipt is paid in full and the supplier's balance must stay
  // at 0.
  h.paid = 50;
  h.settlement = 0;
  const QString n = storePurchaseReceipt(h, {{"20000001", 10, 5}});
  expectPosted(checkPurchaseReceipt(n));
  EXPECT_EQ(text("select j_status from jxc_jhd where gl_djh=?", {n}), "1");
  EXPECT_EQ(text("select j_checker from jxc_jhd where gl_djh=?", {n}), "测试员");
  EXPECT_EQ(text("select j_chkrq from jxc_jhd where gl_djh=?", {n}), "2023-05-06");
  // Money paid out is negative in the cash book, while the supplier ledger below keeps the same 50
  // as positive payable and paid amounts.
  EXPECT_DOUBLE_EQ(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), -50);
  EXPECT_EQ(text("select xj_dlx from jxc_xjyh where gl_djh=?", {n}), "采购进货");
  EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), 50);
  EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), 50);
  EXPECT_EQ(text("select k_djtxt from jxc_ysyfk where gl_djh=?", {n}), "采购进货单");
  EXPECT_DOUBLE_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), 0);
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 10);
  EXPECT_DOUBLE_EQ(stock("kc_cbj"), 5);
  EXPECT_DOUBLE_EQ(num("select gl_kczje from jxc_goodslist where gl_djh=?", {n}), 50);
  EXPECT_EQ(text("select gl_flag from jxc_goodslist where gl_djh=?", {n}), "cj");
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000001'"), 10);
  EXPECT_DOUBLE_EQ(num("select g_pjjj from jxc_goods where g_sn='20000001'"), 5);
  EXPECT_DOUBLE_EQ(num("select g_cgpl from jxc_goods where g_sn='20000001'"), 1);
  EXPECT_DOUBLE_EQ(num("select u_cgpl from jxc_user where u_sn='100001'"), 1);
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"审核采购进货单%"}),
            "审核采购进货单" + n + "，共1种商品");
  expectBooksHold();
}

// The three receipts are posted to the same supplier in one set of books, so each balance is
// checked as the change since the receipt before it.
TEST_P(PurchasePosting, SettlementModesAndNothingPaid) {
  struct Case {
    int mode;
    double paid;
    double payableRow, balance;
  };
  // Payable 1000: mode 1 keeps the unpaid rest on the supplier's ledger.
  const std::vector<Case> cases = {{1, 600, 1000, 400}, {0, 600, 600, 0}, {1, 0, 1000, 1000}};
  double before = 0;
  for (const Case& c : cases) {
    DocHeader h;
    h.paid = c.paid;
    h.settlement = c.mode;
    const QString n = storePurchaseReceipt(h, {{"20000001", 100, 10}});
    expectPosted(checkPurchaseReceipt(n));
    EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), c.payableRow);
    EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), c.paid);
    EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh=?", {n}), 1);  // also when nothing was paid
    EXPECT_DOUBLE_EQ(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), -c.paid);
    // After the first case the balance stands at 400, after the second still at 400, after the
    // third at 1400; the differences are 400, 0 and 1000.
    const double after = num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'");
    EXPECT_DOUBLE_EQ(after - before, c.balance);
    before = after;
  }
  expectBooksHold();
}

// An expense row and its cash row are written when we are the payer and the amount isn't 0,
// separately for freight and for packing.
TEST_P(PurchasePosting, FreightAndPackingPaidByUs) {
  struct Case {
    const char* payer;
    double freight, packing;
    int expenses;
  };
  // The third case has both amounts but the other side pays, and the fourth has us paying nothing:
  // both must leave the expense table and the expense cash rows empty.
  const std::vector<Case> cases = {{"我方付运费", 30, 0, 1}, {"我方付运费", 30, 12, 2}, {"对方付运费", 30, 12, 0},
                                   {"我方付运费", 0, 0, 0}};
  for (const Case& c : cases) {
    DocHeader h;
    h.freightPayer = c.payer;
    h.freight = c.freight;
    h.packing = c.packing;
    h.paid = 10;
    const QString n = storePurchaseReceipt(h, {{"20000001", 1, 10}});
    expectPosted(checkPurchaseReceipt(n));
    EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), c.expenses) << c.payer;
    EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_dlx='费用付款' and gl_djh=?", {n}), c.expenses);
    // Without an expense there is no freight row to read. In the cases that get here freight is
    // above 0, so the row for 运费 exists even when packing is 0.
    if (c.expenses > 0) {
      EXPECT_DOUBLE_EQ(num("select fy_je from jxc_yyfy where fy_lx='运费' and gl_djh=?", {n}), -c.freight);
      EXPECT_EQ(text("select fy_note from jxc_yyfy where fy_lx='运费' and gl_djh=?", {n}), "采购单" + n + "产生的运费");
      // The receipt's own payment and its expenses share the document number: with 30 and 12 the
      // cash rows add up to -10 - 30 - 12 = -52.
      EXPECT_DOUBLE_EQ(num("select sum(xj_je) from jxc_xjyh where gl_djh=?", {n}), -10 - c.freight - c.packing);
    }
  }
  expectBooksHold();
}

// The invoice row sets the receipt's 1000 against the 800 invoiced and leaves 200 to be invoiced.
// The 300 paid plays no part in it.
TEST_P(PurchasePosting, InvoiceLedgerWhenInvoicesAreTracked) {
  setSetting("cs_kp", 1);
  DocHeader h;
  h.paid = 300;
  h.invoice = 800;
  h.invoiceNo = "FP001";
  const QString n = storePurchaseReceipt(h, {{"20000001", 100, 10}});
  expectPosted(checkPurchaseReceipt(n));
  EXPECT_DOUBLE_EQ(num("select fp_yfje from jxc_fpdjb where gl_djh=?", {n}), 1000);
  EXPECT_DOUBLE_EQ(num("select fp_kpje from jxc_fpdjb where gl_djh=?", {n}), 800);
  EXPECT_DOUBLE_EQ(num("select fp_ljje from jxc_fpdjb where gl_djh=?", {n}), 200);
  EXPECT_EQ(text("select fp_no from jxc_fpdjb where gl_djh=?", {n}), "FP001");
  // The second receipt carries the same invoice amount and number, so the setting alone decides
  // that no invoice row is written.
  setSetting("cs_kp", 0);
  const QString m = storePurchaseReceipt(h, {{"20000001", 1, 10}});
  expectPosted(checkPurchaseReceipt(m));
  EXPECT_EQ(count("select count(*) from jxc_fpdjb where gl_djh=?", {m}), 0);
  expectBooksHold();
}

// Two stock figures move separately: kc_zsl follows the document, kc_sl and the goods' own g_kc
// follow what has arrived. The second line is received as usual and shows that the held line
// doesn't keep back its neighbour.
TEST_P(PurchasePosting, LineNotYetReceivedMovesBookStockOnly) {
  DocLine l{"20000001", 10, 5};
  l.received = 0;
  const QString n = storePurchaseReceipt({}, {l, {"20000002", 3, 2}});
  expectPosted(checkPurchaseReceipt(n));
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 10);
  EXPECT_DOUBLE_EQ(stock("kc_sl"), 0);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='20000001'"), 0);
  EXPECT_DOUBLE_EQ(stock("kc_sl", "20000002"), 3);
}

// Two boxes of 12 at 120 become 24 pieces at 10. The line keeps the entered quantity 2 beside the
// 24, and stock and cost are kept in pieces.
TEST_P(PurchasePosting, EnteredUnitsArePricedPerBaseUnit) {
  DocLine box{"20000001", 2, 120};
  box.factor = 12;  // a box of 12
  box.taxRate = 13;
  const QString n = storePurchaseReceipt({}, {box});
  expectPosted(checkPurchaseReceipt(n));
  EXPECT_DOUBLE_EQ(num("select gl_dj from jxc_goodslist where gl_djh=?", {n}), 10);
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where gl_djh=?", {n}), 24);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_goodslist where gl_djh=?", {n}), 2);
  // The price with tax is the line's total with tax over the pieces: 2 × 120 × 1.13 = 271.2, and
  // 271.2 / 24 = 11.3. Stock cost below stays at 10, without the tax.
  EXPECT_NEAR(num("select gl_taxdj from jxc_goodslist where gl_djh=?", {n}), 271.2 / 24, 1e-8);
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 24);
  EXPECT_DOUBLE_EQ(stock("kc_cbj"), 10);
}

// The average on the goods spans warehouses: (10 × 5 + 30 × 7) / 40 = 6.5. The latest purchase
// price is simply that of the second receipt, 7.
TEST_P(PurchasePosting, AverageCostOverWarehouses) {
  DocHeader h1;
  const QString a = storePurchaseReceipt(h1, {{"20000001", 10, 5}});
  expectPosted(checkPurchaseReceipt(a));
  DocHeader h2;
  h2.warehouse = "100002";
  const QString b = storePurchaseReceipt(h2, {{"20000001", 30, 7}});
  expectPosted(checkPurchaseReceipt(b));
  EXPECT_DOUBLE_EQ(num("select g_pjjj from jxc_goods where g_sn='20000001'"), 6.5);
  EXPECT_DOUBLE_EQ(num("select g_scjj from jxc_goods where g_sn='20000001'"), 7);
  expectBooksHold();
}

TEST_P(PurchasePosting, PurchaseOrderProgressOnlyWhenOrdersAreInUse) {
  dm().execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl,id2) values ('CD1','20000001',10,0,0,0)");
  const qlonglong orderLine = text("select max(id) from jxc_cgsp").toLongLong();
  // The row's id exists only after the insert, so id2 is filled in a second statement. With both
  // equal, the number put in orderLine names the row by either column.
  dm().execSql("update jxc_cgsp set id2=id");
  DocLine l{"20000001", 4, 5};
  l.orderLine = orderLine;
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {l})));
  // The receipt names its order line, yet the order stays at 0 because the setting is still off.
  // Receipts posted before the switch aren't counted later: the next 4 give 4, not 8.
  EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_cgsp"), 0);
  setSetting("cs_cs007", 1);
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {l})));
  EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_cgsp"), 4);
  EXPECT_DOUBLE_EQ(num("select jh_qxsl from jxc_cgsp"), 0);
  // 4 already received plus 6 reach the 10 ordered, which turns jh_qxsl from 0 to 1. At 4 of 10 it
  // had to stay 0.
  l.qty = 6;
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {l})));
  EXPECT_DOUBLE_EQ(num("select jh_rksl from jxc_cgsp"), 10);
  EXPECT_DOUBLE_EQ(num("select jh_qxsl from jxc_cgsp"), 1);
}

// The receipt ends up with three lines, the two goods and the balancing line, but only the goods
// may open a FIFO layer.
TEST_P(PurchasePosting, FifoLayerPerLineButNoneForTheBalancingLine) {
  setSetting("cs_cs032", 1);
  setSetting("cs_xsjgts", 1);
  DocLine box{"20000001", 2, 120};
  box.factor = 12;
  const QString n = storePurchaseReceipt({}, {box, {"20000002", 5, 2}});
  // The lines come to 2 × 120 + 5 × 2 = 250. Settling at 240 with this setting puts the -10 on a
  // balancing line instead of changing prices.
  settleReceiptDiscount(n, 240, 250);
  expectPosted(checkPurchaseReceipt(n));
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {n}), 2);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_rklist where gl_djh=? and g_sn='20000001'", {n}), 24);
  // A layer points back to the receipt line it came from, which is how a later return can name it.
  // Its quantity above is in pieces: 2 × 12 = 24.
  EXPECT_EQ(num("select id2 from jxc_rklist where gl_djh=? and g_sn='20000001'", {n}),
            num("select id from jxc_jhsp where gl_djh=? and g_sn='20000001'", {n}));
  EXPECT_EQ(text("select gl_kdrq from jxc_rklist where gl_djh=? and g_sn='20000001'", {n}), "2023-05-06");
  expectBooksHold();
}

// Freight and packing paid with a receipt or a sale: the cash row and the expense row are one
// figure, the amount in the total decimals (money in 4 decimals, totals in 2), half away from
// zero; an amount that rounds to 0 writes neither.
TEST_P(PurchasePosting, FreightPaidWithTheDocumentIsOneFigure) {
  setSetting("cs_xsws", 4);
  setSetting("cs_jews", 2);
  setSetting("cs_zjews", 1);
  setSetting("cs_kc", 1);
  struct Case {
    double freight, packing;
    double expectedFreight, expectedPacking;  // 0: no row
  };
  // 10.005 and 2.345 are halves and go up. 0.004 disappears while 0.005 becomes 0.01, so one
  // document may have a packing row and no freight row. 12.3449 must be rounded once: going
  // through 12.345 would give 12.35.
  const std::vector<Case> cases = {{10.005, 2.345, 10.01, 2.35}, {0.004, 0.005, 0, 0.01}, {12.3449, 0, 12.34, 0}};
  // Receipts run first, and the three pieces they bring in are what the three sales then take out.
  for (const bool sale : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.freight) + (sale ? " (sale)" : " (receipt)"));
      DocHeader h;
      h.freightPayer = QStringLiteral("我方付运费");
      h.freight = c.freight;
      h.packing = c.packing;
      const QString n = sale ? storeSale(h, {{"20000001", 1, 10}}) : storePurchaseReceipt(h, {{"20000001", 1, 10}});
      expectPosted(sale ? checkSale(n, true) : checkPurchaseReceipt(n));
      for (const auto& [kind, expected] : {std::pair{QStringLiteral("运费"), c.expectedFreight},
                                           std::pair{QStringLiteral("包装费"), c.expectedPacking}}) {
        // Freight and packing cash rows share their type and document number, so only the note
        // tells them apart.
        const QString note = (sale ? QStringLiteral("销售单") : QStringLiteral("采购单")) + n +
                             (kind == QStringLiteral("运费") ? QStringLiteral("产生的运费") : QStringLiteral("产生的包装费"));
        EXPECT_EQ(count("select count(*) from jxc_yyfy where fy_lx=? and gl_djh=?", {kind, n}), expected == 0 ? 0 : 1)
            << kind.toStdString();
        EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_dlx='费用付款' and xj_note=? and gl_djh=?", {note, n}),
                  expected == 0 ? 0 : 1)
            << kind.toStdString();
        // An amount that rounds to 0 has no rows, so there is no figure to compare.
        if (expected == 0) continue;
        EXPECT_NEAR(num("select fy_je from jxc_yyfy where fy_lx=? and gl_djh=?", {kind, n}), -expected, 1e-9);
        EXPECT_NEAR(num("select xj_je from jxc_xjyh where xj_dlx='费用付款' and xj_note=? and gl_djh=?", {note, n}),
                    -expected, 1e-9);
      }
    }
  }
  expectBooksHold();
}

TEST_P(PurchasePosting, BalancingLineSettlesADiscount) {
  setSetting("cs_xsjgts", 1);
  const QString n = storePurchaseReceipt({}, {{"20000001", 100, 10}});
  // The arguments are the amount to pay and the amount due; their difference, 950 - 1000 = -50,
  // lands on the line for goods 00000000.
  settleReceiptDiscount(n, 950, 1000);
  EXPECT_DOUBLE_EQ(num("select jh_zje from jxc_jhsp where g_sn='00000000' and gl_djh=?", {n}), -50);
  // The amount due is again the goods' own 1000, not the 950 of the first settlement, so the line
  // is replaced by -60 rather than added to.
  settleReceiptDiscount(n, 940, 1000);  // settled again: the line is updated, not repeated
  EXPECT_EQ(count("select count(*) from jxc_jhsp where g_sn='00000000' and gl_djh=?", {n}), 1);
  EXPECT_DOUBLE_EQ(num("select jh_je from jxc_jhsp where g_sn='00000000' and gl_djh=?", {n}), -60);
  // Read before the check and compared after it, so the test doesn't depend on what the balancing
  // goods' stock rows held to begin with.
  const double balancingStock = num("select sum(kc_zsl) from jxc_kcsp where g_sn='00000000'");
  expectPosted(checkPurchaseReceipt(n));
  // The balancing line reaches the goods ledger as money without pieces: quantity 0, amount -60,
  // stock value 0. The log likewise counts one goods, not two.
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where g_sn='00000000' and gl_djh=?", {n}), 0);
  EXPECT_DOUBLE_EQ(num("select gl_je from jxc_goodslist where g_sn='00000000' and gl_djh=?", {n}), -60);
  EXPECT_DOUBLE_EQ(num("select sum(kc_zsl) from jxc_kcsp where g_sn='00000000'"), balancingStock);
  EXPECT_DOUBLE_EQ(num("select gl_kczje from jxc_goodslist where g_sn='00000000' and gl_djh=?", {n}), 0);
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"审核采购进货单%"}),
            "审核采购进货单" + n + "，共1种商品");
}

// With the setting at 0 the difference goes into the goods lines themselves. Whatever the
// rounding, their totals and both header amounts must end at the paid amount, and no line may fall
// below 0.
TEST_P(PurchasePosting, SpreadingSettlementEndsWithTheLinesTotallingThePaidAmount) {
  setSetting("cs_xsjgts", 0);
  struct Case {
    const char* name;
    std::vector<double> totals;
    double paid;
    std::vector<double> expected;  // empty: only the sum is checked
  };
  const std::vector<Case> cases = {
      {"two lines share equally", {600, 400}, 950, {575, 375}},
      {"a line too small for its share is skipped", {600, 20}, 560, {}},
      {"shares that round to 0", std::vector<double>(10, 1), 9.97, {}},
      {"many lines, small difference", std::vector<double>(60, 3.33), 199.77, {}},
      {"paid above the payable", {600, 400}, 1000.5, {}},
      {"nothing left to take from most lines", {0.01, 0.01, 500}, 0.5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DocLine> lines;
    double payable = 0;
    for (double t : c.totals) {
      // Quantity 1 and no tax rate make the price the line's total, so the case's figures are the
      // totals themselves.
      lines.push_back({"20000001", 1, t});
      payable += t;
    }
    const QString n = storePurchaseReceipt({}, lines);
    settleReceiptDiscount(n, c.paid, payable);
    EXPECT_NEAR(num("select sum(jh_zje) from jxc_jhsp where gl_djh=?", {n}), c.paid, 1e-8);
    EXPECT_NEAR(num("select j_yfje from jxc_jhd where gl_djh=?", {n}), c.paid, 1e-8);
    EXPECT_NEAR(num("select j_sfje from jxc_jhd where gl_djh=?", {n}), c.paid, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_jhsp where jh_zje<0 and gl_djh=?", {n}), 0);
    // Lines are matched to the expected values by their order of entry, one row per offset. Cases
    // with an empty list skip this loop.
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(num("select jh_zje from jxc_jhsp where gl_djh=? order by id limit 1 offset " + QString::number(i), {n}),
                  c.expected[i], 1e-8);
  }
}

TEST_P(PurchasePosting, SpreadLinesGetNewPrices) {
  setSetting("cs_xsjgts", 0);
  DocLine l{"20000001", 10, 60};
  l.taxRate = 20;
  const QString n = storePurchaseReceipt({}, {l, {"20000002", 4, 100}});  // 720 and 400
  // 1120 settled at 1100 takes 10 from each line. The first goes from 720 to 710: 71 a piece with
  // tax, and 71 / 1.2 = 59.17 without.
  settleReceiptDiscount(n, 1100, 1120);
  EXPECT_NEAR(num("select jh_zje from jxc_jhsp where g_sn='20000001' and gl_djh=?", {n}), 710, 1e-8);
  EXPECT_NEAR(num("select jh_taxdj from jxc_jhsp where g_sn='20000001' and gl_djh=?", {n}), 71, 1e-8);
  EXPECT_NEAR(num("select jh_dj from jxc_jhsp where g_sn='20000001' and gl_djh=?", {n}), 59.17, 1e-8);
  // The amount is the line's own total less its tax, not the rounded price times the quantity.
  EXPECT_NEAR(num("select jh_je from jxc_jhsp where g_sn='20000001' and gl_djh=?", {n}), 591.67, 1e-8);
  EXPECT_NEAR(num("select jh_taxje from jxc_jhsp where g_sn='20000001' and gl_djh=?", {n}), 118.33, 1e-8);
}

// After a spread every line's amount before tax is its own total without its tax, in the
// total decimals, and its tax the rest: a line at 0 % has no tax.  The goods come in at that
// amount: their batches are worth it under FIFO, their average is reckoned from it under
// moving average.  Each case receives goods of its own into an empty stock.
TEST_P(PurchasePosting, SpreadLinesKeepTheirAmountAndTaxTrue) {
  struct Line {
    int goods;  // which of the case's own goods
    double qty, price, rate;
    double amount, tax;  // expected after the spread
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    double paid;
    double price;  // the first line's shown price after the spread
  };
  // The shown price is rounded twice, first with tax and then without: 113 / 3 = 37.67, and 37.67
  // / 1.13 = 33.34, though 100 / 3 is 33.33. In the last case 5.58 comes off three lines, 1.86
  // each, so the first goes from 35.03 to 33.17, that is 29.35 and 3.82 tax.
  const std::vector<Case> cases = {
      {"1,000 pieces settled to 999.50", {{0, 1000, 1, 0, 999.5, 0}}, 999.5, 1},
      {"10.00 over 3 pieces", {{0, 3, 3.4, 0, 10, 0}}, 10, 3.33},
      {"a line at 13 % settled to 113.00", {{0, 3, 37, 13, 100, 13}}, 113, 33.34},
      {"several lines", {{0, 10, 3.1, 13, 29.35, 3.82}, {1, 4, 2.5, 6, 8.25, 0.49}, {2, 5, 9.99, 0, 48.09, 0}}, 90, 2.94},
  };
  for (const int costing : {0, 1}) {
    if (costing == 1) {  // each cost method on books of its own
      // Calling the fixture's own functions gives the second round empty books. SetUp puts costing
      // back to 0, so both settings have to be written after it.
      TearDown();
      SetUp();
    }
    setSetting("cs_xsjgts", 0);
    setSetting("cs_cs032", costing);
    for (size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      SCOPED_TRACE(std::string(c.name) + (costing == 1 ? " (FIFO)" : " (moving average)"));
      // The number is built from the case and the slot, so case 1, slot 2 is 30000102. The cases
      // share one set of books, and separate goods keep the stock of one out of the average of
      // another.
      auto goodsOf = [k](int slot) { return QStringLiteral("3000%1%2").arg(k, 2, 10, QChar('0')).arg(slot, 2, 10, QChar('0')); };
      std::vector<DocLine> lines;
      std::map<QString, std::pair<double, double>> received;  // goods -> quantity, amount
      for (const Line& l : c.lines) {
        // Goods are created at their first line only. This test has to come before the additions
        // to the map below, since those create the entry it looks for.
        if (!received.count(goodsOf(l.goods))) addGoods(goodsOf(l.goods), goodsOf(l.goods), l.price);
        DocLine d{goodsOf(l.goods), l.qty, l.price};
        d.taxRate = l.rate;
        lines.push_back(d);
        received[goodsOf(l.goods)].first += l.qty;
        received[goodsOf(l.goods)].second += l.amount;
      }
      const QString n = storePurchaseReceipt({}, lines);
      // The amount due is read from the stored header, which already includes each line's tax and
      // rounding.
      settleReceiptDiscount(n, c.paid, num("select j_yfje from jxc_jhd where gl_djh=?", {n}));
      std::vector<std::pair<double, double>> expected;
      for (const Line& l : c.lines) expected.emplace_back(l.amount, l.tax);
      spread_lines::expectSpreadLines(QStringLiteral("jxc_jhsp"), QStringLiteral("jh_"), n, expected, c.price, c.paid);

      expectPosted(checkPurchaseReceipt(n));
      for (const auto& [goods, in] : received) {
        SCOPED_TRACE(goods.toStdString());
        // What reaches the goods ledger is the amount without tax after the spread, summed per
        // goods in case several lines share one.
        EXPECT_NEAR(num("select sum(gl_je) from jxc_goodslist where gl_djh=? and g_sn=?", {n, goods}), in.second, 1e-8);
        if (costing == 1) {
          EXPECT_NEAR(num("select sum(gl_zje) from jxc_rklist where gl_djh=? and g_sn=?", {n, goods}), in.second, 1e-8);
          EXPECT_NEAR(stock("kc_zcb", goods), in.second, 1e-8);
        } else {
          // Under moving average the unit cost is rounded, so it is compared with amount /
          // quantity in the money decimals; 10 over 3 pieces has no exact unit cost. Under FIFO
          // the whole amount is compared instead.
          EXPECT_NEAR(stock("kc_cbj", goods), roundTo(in.second / in.first, books::moneyDecimals()), 1e-8);
        }
      }
    }
    expectBooksHold();
  }
}

// Totals of eight decimals (totals not kept to their own decimals) spread until a line holds
// less than a cent: that line's amount is its whole total, never more, so no tax falls below 0.
TEST_P(PurchasePosting, ASpreadLineOfLessThanACentKeepsNoNegativeTax) {
  setSetting("cs_xsjgts", 0);
  addGoods("30000901", "甲", 1);
  addGoods("30000902", "乙", 1);
  addGoods("30000903", "丙", 1);
  DocLine a{"30000901", 3, 1}, b{"30000902", 10, 1}, c{"30000903", 4, 1};
  a.taxRate = 13;
  b.taxRate = 13;
  const QString n = storePurchaseReceipt({}, {a, b, c});
  // These replace the totals the receipt was stored with. About 29.13 has to come off a sum of
  // 485.47, roughly 9.71 a line, while the third line holds only 2.25.
  const double totals[] = {10.64944285, 472.566, 2.25142856};
  const books::Rows ids = books::select("select id,jh_tax from jxc_jhsp where gl_djh=? order by id", {n});
  // Fatal, because the loop below indexes three rows.
  ASSERT_EQ(ids.size(), 3);
  double payable = 0;
  for (int i = 0; i < 3; ++i) {
    // Amount and tax are derived from the new total so that every line is consistent before the
    // spread: the tax is what remains after the amount, not a separate product.
    const double je = round8(totals[i] / (1 + ids.num(i, 1) / 100));
    books::exec("update jxc_jhsp set jh_zje=?,jh_je=?,jh_taxje=? where id=?",
                {totals[i], je, round8(totals[i] - je), ids.integer(i, 0)});
    payable += totals[i];
  }
  // The header has to follow the changed lines, as the settlement works from the difference
  // between amount due and amount paid.
  books::exec("update jxc_jhd set j_yfje=? where gl_djh=?", {round8(payable), n});
  settleReceiptDiscount(n, 456.34, round8(payable));
  const books::Rows r = books::select("select jh_zje,jh_je,jh_taxje from jxc_jhsp where gl_djh=? order by id", {n});
  double sum = 0;
  for (int i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    // The tolerances allow for binary fractions only; a tax of minus one cent would still fail.
    EXPECT_GE(r.num(i, 2), -1e-9);
    EXPECT_LE(r.num(i, 1), r.num(i, 0) + 1e-9);
    EXPECT_NEAR(r.num(i, 1) + r.num(i, 2), r.num(i, 0), 1e-8);
    sum += r.num(i, 0);
  }
  EXPECT_NEAR(sum, 456.34, 1e-8);
}

// The base unit price is a division by the pieces, so a factor or quantity of 0 has no result. The
// good line stands first, which shows that lines already passed leave nothing behind when a later
// one is refused.
TEST_P(PurchasePosting, LinesThatCannotBePricedAreRefusedAndNothingIsWritten) {
  struct Case {
    double qty, factor;
  };
  for (const Case& c : std::vector<Case>{{5, 0}, {0, 1}}) {
    DocLine bad{"20000001", c.qty, 10};
    bad.factor = c.factor;
    DocLine ok{"20000002", 1, 1};
    const QString n = storePurchaseReceipt({}, {ok, bad});
    // A stored quantity of 0 would make the pieces 0 as well. Setting the pieces to 5 leaves the
    // entered quantity as the only 0, so each is tested by itself.
    if (c.qty == 0) dm().execSql("update jxc_jhsp set jh_zsl=5 where g_sn='20000001' and gl_djh=?", {n});
    // Taken after the document is stored and altered, so any difference afterwards can only come
    // from the check.
    const QString before = booksSnapshot();
    const docs::ActionResult r = checkPurchaseReceipt(n);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message, "商品“螺丝”的数量或基本单位数量为0，无法换算基本单位单价，不能审核！");
    EXPECT_EQ(booksSnapshot(), before);
  }
}

// A refusal must come before the document changes state: the receipt with the unknown supplier is
// still at status 0 afterwards.
TEST_P(PurchasePosting, MissingGoodsOrSupplierIsRefused) {
  const QString n = storePurchaseReceipt({}, {{"29999999", 1, 1}});
  docs::ActionResult r = checkPurchaseReceipt(n);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "单据中的商品“29999999”不存在，不能审核！");
  DocHeader h;
  h.partner = "999999";
  const QString m = storePurchaseReceipt(h, {{"20000001", 1, 1}});
  r = checkPurchaseReceipt(m);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, "单据" + m + "的经手人、供货商或仓库不存在，不能审核！");
  EXPECT_EQ(text("select j_status from jxc_jhd where gl_djh=?", {m}), "0");
}

// ---------------------------------------------------------------------------
TEST_P(PurchasePosting, ReturnRefundsTheSupplierAndLowersStock) {
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 10, 100}})));
  // The receipt has already moved this balance, so it is noted here. A return of 5 × 100 refunded
  // in full with 500 must leave it where it was.
  const double balanceBefore = num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'");
  DocHeader h;
  h.date = "2023-05-08 15:20";
  h.paid = 500;
  const QString n = storePurchaseReturn(h, {{"20000001", 5, 100}});
  expectPosted(checkPurchaseReturn(n));
  EXPECT_DOUBLE_EQ(num("select xj_je from jxc_xjyh where gl_djh=?", {n}), 500);
  // Dated with the return's time like every other document's rows.
  EXPECT_EQ(text("select xj_rq from jxc_xjyh where gl_djh=?", {n}), "2023-05-08 15:20");
  // Signs are the reverse of a receipt's: cash comes in as +500, and the supplier ledger takes
  // -500 for both payable and paid.
  EXPECT_DOUBLE_EQ(num("select k_sfje from jxc_ysyfk where gl_djh=?", {n}), -500);
  EXPECT_DOUBLE_EQ(num("select k_yfje from jxc_ysyfk where gl_djh=?", {n}), -500);
  EXPECT_EQ(text("select k_rq from jxc_ysyfk where gl_djh=?", {n}), "2023-05-08 15:20");
  EXPECT_DOUBLE_EQ(num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), balanceBefore);
  EXPECT_EQ(text("select gl_kdrq from jxc_goodslist where gl_djh=?", {n}), "2023-05-08 15:20");
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where gl_djh=?", {n}), -5);
  EXPECT_DOUBLE_EQ(num("select gl_je from jxc_goodslist where gl_djh=?", {n}), -500);
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 5);
  EXPECT_DOUBLE_EQ(stock("kc_sl"), 5);
  // The goods' purchase counter goes back from 1 to 0 with the return, while the supplier's or
  // user's counter below goes up to 2.
  EXPECT_DOUBLE_EQ(num("select g_cgpl from jxc_goods where g_sn='20000001'"), 0);
  EXPECT_DOUBLE_EQ(num("select u_cgpl from jxc_user where u_sn='100001'"), 2);
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"增加采购退货单%"}),
            "增加采购退货单" + n + "，共1种商品");
  expectBooksHold();
}

// Under moving average the whole stock returned at 4.8 leaves at its average of 5: the stock
// row and the goods keep 5 as average, the 2 the supplier takes less is the return's expense.
TEST_P(PurchasePosting, ReturningTheWholeStockLeavesAtTheAverage) {
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 10, 5}})));
  const QString n = storePurchaseReturn({}, {{"20000001", 10, 4.8}});
  expectPosted(checkPurchaseReturn(n));
  EXPECT_DOUBLE_EQ(stock("kc_zsl"), 0);
  // With 0 pieces left an average can't be worked out from value and quantity, so the row has to
  // keep the last one.
  EXPECT_DOUBLE_EQ(stock("kc_cbj"), 5);
  EXPECT_DOUBLE_EQ(stock("kc_zcb"), 0);
  EXPECT_DOUBLE_EQ(num("select g_pjjj from jxc_goods where g_sn='20000001'"), 5);
  EXPECT_DOUBLE_EQ(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), -2);
  EXPECT_EQ(text("select fy_lx from jxc_yyfy where gl_djh=?", {n}), "费用");
  expectBooksHold();
}

// Moving average: 10 at 5, then a return at another price.  The return leaves at the
// average (its cost columns: 5 a piece), keeps its price in its price columns, and the
// difference to its amount is its income (returned dearer) or expense; what stays is worth its
// quantity at 5.  The cancel takes the income or expense away with the rest.
TEST_P(PurchasePosting, ReturnLeavesAtTheAverageAndBooksItsPriceDifference) {
  struct Case {
    double qty, price;
    double stays, value;
    const char* side;
    double difference;
  };
  // For 5 at 12 the amount is 60 and the cost 25, so 35 is income. For 4 at 4 it is 16 against 20,
  // an expense of -4. At 5, the average itself, there is no difference and no row.
  const std::vector<Case> cases = {
      {3, 6, 7, 35, "收入", 3}, {5, 12, 5, 25, "收入", 35}, {4, 4, 6, 30, "费用", -4}, {2, 5, 8, 40, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 at %2").arg(c.qty).arg(c.price).toStdString());
    const QString receipt = storePurchaseReceipt({}, {{"20000001", 10, 5}});
    expectPosted(checkPurchaseReceipt(receipt));
    const QString n = storePurchaseReturn({}, {{"20000001", c.qty, c.price}});
    expectPosted(checkPurchaseReturn(n));
    EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {n}), 5, 1e-8);
    EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=?", {n}), -5 * c.qty, 1e-8);
    EXPECT_NEAR(num("select gl_dj from jxc_goodslist where gl_djh=?", {n}), c.price, 1e-8);
    EXPECT_NEAR(num("select gl_je from jxc_goodslist where gl_djh=?", {n}), -c.price * c.qty, 1e-8);
    EXPECT_NEAR(num("select gl_pjjj from jxc_goodslist where gl_djh=?", {n}), 5, 1e-8);
    EXPECT_NEAR(stock("kc_zsl"), c.stays, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), c.value, 1e-8);
    EXPECT_NEAR(stock("kc_cbj"), 5, 1e-8);
    if (c.side) {
      EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 1);
      EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), c.difference, 1e-8);
      EXPECT_EQ(text("select fy_lx from jxc_yyfy where gl_djh=?", {n}), c.side);
      EXPECT_EQ(text("select fy_note from jxc_yyfy where gl_djh=?", {n}), "采购退货单" + n + "成本差额");
    } else {
      EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
    }
    expectBooksHold();
    // Cancelling the return brings back 10 pieces worth 50. The receipt is cancelled last, so the
    // next case again starts from an empty stock with an average of 5.
    ASSERT_TRUE(docs::runCancel(docs::kind("CT"), n, docs::Answers{{}, /*batch=*/true}).cancelled());
    EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
    EXPECT_NEAR(stock("kc_zsl"), 10, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), 50, 1e-8);
    expectBooksHold();
    ASSERT_TRUE(docs::runCancel(docs::kind("CJ"), receipt, docs::Answers{{}, /*batch=*/true}).cancelled());
  }
}

// Moving average with negative stock allowed: 10 at 5 and 11 sold leave -1 worth -5.  A
// return of 1 at 1,000 leaves at that average (-2 worth -10, income 995), and a receipt of 10
// at 5 then gives 8 pieces worth 40, not the 703.36 of averaging the return's own amount.
TEST_P(PurchasePosting, ReturnBelowZeroLeavesAtTheAverage) {
  setSetting("cs_kc", 1);
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 10, 5}})));
  expectPosted(checkSale(storeSale({}, {{"20000001", 11, 10}}), true));
  EXPECT_NEAR(stock("kc_zcb"), -5, 1e-8);
  const QString n = storePurchaseReturn({}, {{"20000001", 1, 1000}});
  expectPosted(checkPurchaseReturn(n, true));
  EXPECT_NEAR(stock("kc_zsl"), -2, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), -10, 1e-8);
  EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=?", {n}), -5, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 995, 1e-8);
  // -2 and 10 make 8 pieces, -10 and 50 make 40, so the average is still 5.
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 10, 5}})));
  EXPECT_NEAR(stock("kc_zsl"), 8, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 40, 1e-8);
  EXPECT_NEAR(stock("kc_cbj"), 5, 1e-8);
  expectBooksHold();
}

// Moving average: a receipt dated before a checked return re-walks the return's row at the new
// average of its place (10 at 5, 10 at 8 dated before the return: 6.5), so what stays after
// it is worth its quantity at 6.5; the return's cost columns and its income keep what its
// check wrote (3 pieces at 5, income 3), as a sale keeps its cost.  Cancelling and checking
// the return again reckons them at its place now: cost 19.5, expense 1.5.
TEST_P(PurchasePosting, BackDatedReceiptReWalksAReturnButKeepsItsCost) {
  // The documents are dated 1, 4 and 2 May in the order they are checked, so the last receipt
  // falls before a return that is already posted.
  DocHeader first;
  first.date = "2023-05-01";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(first, {{"20000001", 10, 5}})));
  DocHeader returned;
  returned.date = "2023-05-04";
  const QString n = storePurchaseReturn(returned, {{"20000001", 3, 6}});
  expectPosted(checkPurchaseReturn(n));
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 3, 1e-8);
  DocHeader earlier;
  earlier.date = "2023-05-02";
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt(earlier, {{"20000001", 10, 8}})));
  // The return's row now starts from 20 pieces worth 50 + 80 = 130. At 6.5 its 3 pieces take 19.5
  // and leave 110.5.
  EXPECT_NEAR(num("select gl_sqsl from jxc_goodslist where gl_djh=?", {n}), 20, 1e-8);
  EXPECT_NEAR(num("select gl_sqje from jxc_goodslist where gl_djh=?", {n}), 130, 1e-8);
  EXPECT_NEAR(num("select gl_pjjj from jxc_goodslist where gl_djh=?", {n}), 6.5, 1e-8);
  EXPECT_NEAR(num("select gl_kczje from jxc_goodslist where gl_djh=?", {n}), 110.5, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 110.5, 1e-8);
  EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {n}), 5, 1e-8);
  EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=?", {n}), -15, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 3, 1e-8);
  expectBooksHold();
  ASSERT_TRUE(docs::runCancel(docs::kind("CT"), n, docs::Answers{{}, /*batch=*/true}).cancelled());
  expectPosted(checkPurchaseReturn(n));
  EXPECT_NEAR(num("select gl_cbj from jxc_goodslist where gl_djh=?", {n}), 6.5, 1e-8);
  EXPECT_NEAR(num("select gl_zcb from jxc_goodslist where gl_djh=?", {n}), -19.5, 1e-8);
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), -1.5, 1e-8);
  EXPECT_EQ(text("select fy_lx from jxc_yyfy where gl_djh=?", {n}), "费用");
  // The stock value doesn't move, because the re-walk had already taken the 3 pieces out at 6.5.
  // Only the return's own cost and difference were still at 5.
  EXPECT_NEAR(stock("kc_zcb"), 110.5, 1e-8);
  expectBooksHold();
}

// Two lines of one goods in one return leave one after the other at the average.
TEST_P(PurchasePosting, ReturnLinesOfOneGoodsLeaveAtTheAverageInTurn) {
  // 20 pieces worth 110 average 5.5. The 7 returned cost 38.5 and 13 stay, worth 71.5.
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 10, 5}, {"20000001", 10, 6}})));
  const QString n = storePurchaseReturn({}, {{"20000001", 4, 7}, {"20000001", 3, 1}});
  expectPosted(checkPurchaseReturn(n));
  EXPECT_NEAR(num("select sum(gl_zcb) from jxc_goodslist where gl_djh=?", {n}), -38.5, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 71.5, 1e-8);
  EXPECT_NEAR(stock("kc_cbj"), 5.5, 1e-8);
  // Both lines' differences go into one row: 4 × 7 + 3 × 1 = 31 against 38.5, an expense of 7.5.
  EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 31 - 38.5, 1e-8);
  expectBooksHold();
}

TEST_P(PurchasePosting, ReturnUnderFifoTakesTheNamedReceiptFirst) {
  setSetting("cs_cs032", 1);
  DocHeader early;
  early.date = "2023-05-01";
  const QString a = storePurchaseReceipt(early, {{"20000001", 10, 5}});
  expectPosted(checkPurchaseReceipt(a));
  const QString b = storePurchaseReceipt({}, {{"20000001", 10, 7}});
  expectPosted(checkPurchaseReceipt(b));
  DocLine named{"20000001", 4, 7};
  // Plain FIFO would take the older receipt first. Naming the newer document and its line sends
  // these 4 pieces there: 10 - 4 = 6. The unnamed 3 come from the older one: 10 - 3 = 7.
  named.layerDoc = b;
  named.link = num("select id from jxc_jhsp where gl_djh=?", {b});
  const QString r = storePurchaseReturn({}, {named, {"20000001", 3, 5}});
  expectPosted(checkPurchaseReturn(r));
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_rklist where gl_djh=?", {b}), 6);
  EXPECT_DOUBLE_EQ(num("select gl_sysl from jxc_rklist where gl_djh=?", {a}), 7);
  // The line that named no layer took its own id as link.
  EXPECT_EQ(count("select count(*) from jxc_thsp where idck=id and gl_djh=?", {r}), 1);
  EXPECT_EQ(count("select count(*) from jxc_cklist where gl_djh=?", {r}), 2);
  expectBooksHold();
}

TEST_P(PurchasePosting, ReturnUnderFifoRefusesAShortageOfLayers) {
  setSetting("cs_cs032", 1);
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 2, 5}})));
  const QString r = storePurchaseReturn({}, {{"20000001", 3, 5}});
  // The shortage can be asked for before checking, and both ways must give the same text. Only 2
  // pieces are in layers for the 3 returned.
  EXPECT_EQ(documentShortage("CT", r), "该单据中至少一种商品库存批次不足，\r\n\r\n“螺丝（20000001）”：不能退货！");
  const QString before = booksSnapshot();
  const docs::ActionResult res = checkPurchaseReturn(r, true);
  EXPECT_EQ(res.status, Status::Refused);
  EXPECT_EQ(res.message, "该单据中至少一种商品库存批次不足，\r\n\r\n“螺丝（20000001）”：不能退货！");
  EXPECT_EQ(booksSnapshot(), before);
}

TEST_P(PurchasePosting, BalancingLineOfAReturnIsNotCountedAsGoods) {
  expectPosted(checkPurchaseReceipt(storePurchaseReceipt({}, {{"20000001", 10, 5}})));
  // The second line has neither pieces nor money. It must not count in the log, move stock or
  // change the purchase counter of goods 00000000.
  const QString r = storePurchaseReturn({}, {{"20000001", 2, 5}, {"00000000", 0, 0}});
  const double balancingStock = num("select sum(kc_zsl) from jxc_kcsp where g_sn='00000000'");
  expectPosted(checkPurchaseReturn(r));
  EXPECT_EQ(text("select log_note from jxc_log where log_note like ?", {"增加采购退货单%"}),
            "增加采购退货单" + r + "，共1种商品");
  EXPECT_DOUBLE_EQ(num("select sum(kc_zsl) from jxc_kcsp where g_sn='00000000'"), balancingStock);
  EXPECT_DOUBLE_EQ(num("select g_cgpl from jxc_goods where g_sn='00000000'"), 0);
  expectBooksHold();
}

// TEST_P bodies run only when their suite is instantiated with parameters, which this line does
// for every test above.
VERINTO_ENGINES(PurchasePosting);

}  // namespace
