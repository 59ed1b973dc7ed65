// The moving-average stocktake: its check through the kind (rows, stock, goods totals, cost
// rows, log), that cancelling gives the books back, the save's and the check's refusals by
// later business, and the cancel of everything posted after the last stocktake.
#include <gtest/gtest.h>

#include <optional>

#include "core/errors.h"
#include "core/stocktakeposting.h"
#include "inventory/stocktakes.h"
#include "transferfixture.h"

namespace stocktake_check_tests {

using namespace testing_support;
using namespace transfertest;
using Status = docs::ActionResult::Status;

// One line of a stocktake to be stored: the goods and the quantity found. The book quantity and
// cost are left out on purpose, because storeStocktake reads them from the stock row at the moment
// of storing.
struct Count {
  QString goods;
  double counted = 0;
};

// The helpers are static and keep nothing between calls: the number they return and the books in
// the database carry the state. A test therefore depends on the order of its receipts, sales and
// stocktakes, since storeStocktake copies whatever the stock row holds when it is called.
class StocktakeCheck : public TransferTest {
 protected:
  // The base set-up can skip the test or fail fatally, and either one leaves only the base
  // function. Without the test before costMethod this set-up would go on to write a setting into
  // books that may not be there. Method 0 is the moving average; tests that switch to 1, the
  // batches, put 0 back.
  void SetUp() override {
    TransferTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    costMethod(0);
  }
  // A saved, unchecked stocktake as the screen stores it: book quantities and cost from the
  // warehouse's stock row now, difference amounts from them.
  static QString storeStocktake(const std::vector<Count>& counts, const QString& warehouse = kMain,
                                const QString& date = QStringLiteral("2023-05-06"),
                                const QString& handler = QStringLiteral("100001")) {
    // The number is asked for by the day alone, so a date with a time, such as "2023-05-04 10:00",
    // is cut to its first ten characters here. The header below still stores the date in full.
    const QString number = documents::DraftLines::freeNumber(inventory::stocktakeKind(), date.left(10));
    for (const Count& c : counts) {
      // A goods without a stock row in the warehouse gives no row here, and then book, total and
      // cost all count as 0. Its difference amount is 0 as well, whatever was counted: 3 counted
      // against 0 at cost 0 gives 3 × 0.
      books::Rows s = books::select("select kc_sl,kc_zsl,kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?", {c.goods, warehouse});
      const double book = s.empty() ? 0 : s.num(0, 0), all = s.empty() ? 0 : s.num(0, 1), cost = s.empty() ? 0 : s.num(0, 2);
      // The difference is signed, counted less book: 7 counted against 10 at a cost of 2.5 stores
      // −7.5. A shortage is negative and a surplus positive, and the amount is stored unrounded.
      books::exec("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,a_name) values (?,?,?,?,?,?,?,?)",
                  {number, c.goods, c.counted, book, all, cost, (c.counted - book) * cost, kMe});
    }
    // The header starts with both quantity totals at 0, although its lines have quantities. A test
    // that later reads other totals from it therefore sees what the tested functions wrote. Status
    // 0 with an empty checker and check date is the unchecked state that a cancel has to bring
    // back.
    books::exec("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,ck_sn,u_sn,a_name) "
                "values (?,0,0,0,?,'月末','','',?,?,?)",
                {number, date, warehouse, handler, kMe});
    return number;
  }
  static docs::ActionResult check(const QString& number) { return docs::runCheck(inventory::stocktakeKind(), number); }
  // The books' tables as rows, for comparisons that name the rows that differ.
  // The operation log apart; without row ids where rows are written again.
  static QMap<QString, QString> tables(bool withoutIds = false) {
    // Each entry holds a table's name and its rows as one text, one row to a line with the fields
    // parted by bars. The log is taken out because a check writes a log line even when no stock
    // moves, so no comparison across a check could ever be equal with it.
    QMap<QString, QString> t = booksTables();
    t.remove(QStringLiteral("jxc_log"));
    if (withoutIds)
      for (QString& rows : t) {
        // Cuts the first field off every line, so "17|G1|7" becomes "G1|7". This relies on the row
        // id being the first column. The loop variable is a reference, so the map itself is
        // changed.
        QStringList lines = rows.split(QLatin1Char('\n'));
        for (QString& l : lines) l = l.section(QLatin1Char('|'), 1);
        rows = lines.join(QLatin1Char('\n'));
      }
    return t;
  }
  // Comparing the text of the differences with an empty string makes a failure print the
  // differences themselves. The check is not fatal, so the test goes on and can report further
  // damage to the books.
  static void expectSameTables(const QMap<QString, QString>& a, const QMap<QString, QString>& b) {
    EXPECT_EQ(tableDifferences(a, b), "");
  }
  // The violations are asked for a second time only when the expectation fails, because the
  // streamed message is not evaluated otherwise. A sound set of books costs one query run.
  static void expectSound() { EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString(); }
  // A checked sale of the goods out of the warehouse on the date.
  static QString sell(const QString& goods, double qty, const QString& date, const QString& warehouse = kMain) {
    DocHeader h;
    h.date = date;
    h.warehouse = warehouse;
    // The selling price of 12 plays no part in the stocktake figures expected below, which are
    // valued at cost.
    const QString n = storeSale(h, {{goods, qty, 12}});
    const docs::ActionResult r = checkSale(n);
    // This has to be EXPECT: the fatal ASSERT macros return without a value and so cannot stand in
    // a function that returns a string. After a refused sale the number still comes back and the
    // test continues, so look at this failure first.
    EXPECT_TRUE(r.posted()) << r.message.toStdString();
    return n;
  }
};

// Two differences of opposite sign in one document. G1 is 3 short at 2.5, which is −7.5; G2 is 1
// over at 4, which is +4. Each goods gets its own goods row, while the expense takes the net of
// both, −3.5.
TEST_P(StocktakeCheck, AShortageAndASurplusBookRowsStockAndOneExpense) {
  receive("G1", 10, 2.5);
  receive("G2", 5, 4);
  const QString n = storeStocktake({{"G1", 7}, {"G2", 6}});
  // Taken after the stocktake is stored and before its check, so the comparison after the cancel
  // measures exactly what check and cancel did between them.
  const auto beforeTables = tables();
  expectPosted(check(n));
  books::Rows rows = books::select("select g_sn,gl_flag,gl_sl,gl_zje,gl_dj,ghs_name,gl_sysl,gl_note,u_name,ck_name,id2 "
                                   "from jxc_goodslist where gl_djh=? order by id",
                                   {n});
  ASSERT_EQ(rows.size(), 2);
  const struct {
    const char* goods;
    double qty, amount, price;
  } expected[] = {{"G1", -3, -7.5, 2.5}, {"G2", 1, 4, 4}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].goods);
    EXPECT_EQ(rows.str(i, 0), expected[i].goods);
    EXPECT_EQ(rows.str(i, 1), "pd");
    EXPECT_DOUBLE_EQ(rows.num(i, 2), expected[i].qty);
    EXPECT_DOUBLE_EQ(rows.num(i, 3), expected[i].amount);
    EXPECT_DOUBLE_EQ(rows.num(i, 4), expected[i].price);
    EXPECT_EQ(rows.str(i, 5), "库存盘点");
    EXPECT_EQ(rows.str(i, 7), "月末");
    // Each goods row points back through id2 to the stocktake line it came from. The helper
    // returns the line's id as a double, so the integer is converted to match.
    EXPECT_EQ(static_cast<double>(rows.integer(i, 10)),
              num("select id from jxc_kcpdsp where gl_djh=? and g_sn=?", {n, QString::fromLatin1(expected[i].goods)}));
  }
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 7);
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kMain}), 6);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='G1'"), 7);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='G2'"), 6);
  books::Rows fee = books::select("select fy_je,fy_note,fy_lx,fy_sc,fy_flag,de_sn,fy_kmmc,fy_chk,u_sn,fy_rq from jxc_yyfy "
                                  "where gl_djh=?",
                                  {n});
  ASSERT_EQ(fee.size(), 1);
  // A single row for the whole document: −7.5 + 4 = −3.5. A net shortage is booked as a negative
  // amount.
  EXPECT_DOUBLE_EQ(fee.num(0, 0), -3.5);
  EXPECT_EQ(fee.str(0, 1), "商品盘点单" + n + "成本差额");
  EXPECT_EQ(fee.str(0, 2) + fee.str(0, 3) + fee.str(0, 4) + fee.str(0, 5) + fee.str(0, 6) + fee.str(0, 7),
            "费用费用1100001现金1");
  EXPECT_EQ(lastLog(), "库存盘点单通过" + n + "审核，共2个商品");
  EXPECT_EQ(text("select pd_status||'/'||pd_checker||'/'||pd_chkrq from jxc_kcpd where gl_djh=?", {n}),
            "1/测试员/2023-05-06");
  expectSound();

  ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
  expectSound();
  // Compared with the row ids, so the cancel has to change the stock rows in place. Deleting a row
  // and writing it again with the same figures would already show as a difference.
  expectSameTables(beforeTables, tables());
  EXPECT_EQ(text("select pd_status||'/'||pd_checker||'/'||pd_chkrq from jxc_kcpd where gl_djh=?", {n}), "0//");
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
}

// A line whose count equals the books has nothing to book, yet the document must still become
// checked, or it would stay on the pending list for good.
TEST_P(StocktakeCheck, EveryCountEqualChecksWithoutRows) {
  receive("G1", 10, 2.5);
  const QString n = storeStocktake({{"G1", 10}});
  const auto stockBefore = tables();
  expectPosted(check(n));
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
  // The tables compare equal although the check sets the header's status to 1, because the
  // comparison does not cover the stocktake's own header. That is why the status has an
  // expectation of its own below.
  expectSameTables(stockBefore, tables());
  // The log counts the lines with a difference, not the lines of the document: this stocktake has
  // one line and logs 0.
  EXPECT_EQ(lastLog(), "库存盘点单通过" + n + "审核，共0个商品");
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {n}), 1);
}

TEST_P(StocktakeCheck, ASaleBetweenEntryAndCheckIsCountedFromTheStockAtCheck) {
  receive("G1", 10, 2.5);
  const QString n = storeStocktake({{"G1", 7}});  // book 10 when counted
  // Leaves 8 in stock. The sale is dated on the stocktake's own day, which does not count as later
  // business, so the check is not refused.
  sell("G1", 2, "2023-05-06");
  expectPosted(check(n));
  // The line's book quantities are the stock row's at the check: the difference is 7 − 8.
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcpdsp where gl_djh=?", {n}), 8);
  // Recalculated at the check as (7 − 8) × 2.5 = −2.5, replacing the −7.5 stored at entry.
  EXPECT_DOUBLE_EQ(num("select pd_zje from jxc_kcpdsp where gl_djh=?", {n}), -2.5);
  EXPECT_DOUBLE_EQ(num("select gl_sl from jxc_goodslist where gl_djh=?", {n}), -1);
  // The stock ends on the counted 7. Booking the difference from entry, 7 − 10 = −3, on the
  // remaining 8 would have left 5.
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 7);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='G1'"), 7);
  EXPECT_DOUBLE_EQ(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), -2.5);
  expectSound();
  // Without row ids, because the cancel removes the rows of the first check and the second check
  // writes new ones under new ids. Only their contents can be equal.
  const auto checkedBooks = tables(true);
  ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
  // Back to 8 and not to 10: the cancel undoes the check alone, and the sale of 2 made before it
  // stands.
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 8);
  expectSound();
  // Checked again it gives the same books.
  expectPosted(check(n));
  expectSameTables(checkedBooks, tables(true));
}

TEST_P(StocktakeCheck, AGoodsWithoutAStockRowGetsOneAndLosesItWithTheCancel) {
  receive("G1", 10, 2.5);
  // Taken before the stocktake is even stored. The equality at the end still holds because the
  // stocktake's own header and lines are not among the compared tables.
  const auto before = tables();
  const QString n = storeStocktake({{"G2", 3}});
  expectPosted(check(n));
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kMain}), 3);
  EXPECT_DOUBLE_EQ(num("select kc_zsl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kMain}), 3);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='G2'"), 3);
  expectSound();
  ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
  // The check had to create the stock row, so the cancel has to delete it. A row left behind with
  // quantity 0 would show up here.
  expectSameTables(before, tables());
  expectSound();
}

TEST_P(StocktakeCheck, ASecondCheckChangesNothing) {
  receive("G1", 10, 2.5);
  const QString n = storeStocktake({{"G1", 9}});
  expectPosted(check(n));
  const auto once = tables();
  // The repeat gets a status of its own, distinct from Refused, so a caller can tell a document
  // that is already done from one that may not be checked.
  EXPECT_EQ(check(n).status, Status::AlreadyChecked);
  expectSameTables(once, tables());
}

TEST_P(StocktakeCheck, RefusedWithoutHandlerUnderFifoAndWithMissingGoods) {
  receive("G1", 10, 2.5);
  // Each case stores its stocktake through a function that the loop calls, not while the table is
  // built. The switch of the cost method in the second case therefore cannot reach the first.
  const struct {
    const char* name;
    std::function<QString()> make;
    const char* message;
  } cases[] = {
      {"handler gone", [] { return storeStocktake({{"G1", 9}}, kMain, "2023-05-06", "999999"); }, "经办人或仓库不存在"},
      // Under FIFO every line must name an open batch of the warehouse; these name none.
      {"fifo lines without a batch",
       [] {
         costMethod(1);
         return storeStocktake({{"G1", 9}});
       },
       "】已经不存在，不能审核！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString n = c.make();
    const auto stored = tables();
    const docs::ActionResult r = check(n);
    EXPECT_EQ(r.status, Status::Refused);
    // Only a part of the message is compared. The text of the second case begins with a closing
    // bracket, because what stands before it names the particular line.
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
    expectSameTables(stored, tables());
    costMethod(0);
  }
}

// A stocktake dated without a time stands for its whole day: a sale at 18:00 on 2023-05-06 passes,
// and the first sale of 2023-05-07 refuses. Only business in the stocktake's own warehouse counts,
// which is why the second warehouse gets stock to sell from.
TEST_P(StocktakeCheck, CheckRefusalAtTheDayBoundary) {
  receive("G1", 10, 2.5);
  receive("G1", 10, 2.5, kSecond);
  const QString n = storeStocktake({{"G1", 9}});
  sell("G1", 1, "2023-05-06 18:00");  // the document's own day
  sell("G1", 1, "2023-05-07", kSecond);  // another warehouse
  EXPECT_EQ(stocktakeCheckRefusal(n), "");
  // Same goods and same day as the sale before it, but out of the counted warehouse. That alone
  // turns the empty answer into a refusal, which names this sale's number.
  const QString next = sell("G1", 1, "2023-05-07");
  EXPECT_EQ(stocktakeCheckRefusal(n),
            "在【2023-05-06】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【" + next + "】，\r\n\r\n不能盘点，该盘点单 " + n +
                " 已作废！");
}

// Re-dated on the pending tab, the stocktake carries the time of the change: business of its
// goods later that same day refuses the check (asked before and tested again inside it), and
// the stocktake stays pending; business before that minute does not.
TEST_P(StocktakeCheck, AReDatedStocktakeIsRefusedByLaterBusinessOfItsDay) {
  // The receipt is given an early date so that it lies before the new date of the stocktake. The
  // 16:00 sale is then the only movement after 2023-05-04 10:00.
  receive("G1", 10, 2.5, kMain, "2023-05-01");
  const QString n = storeStocktake({{"G1", 9}});
  const QString moved = inventory::changePendingStocktakeDate(n, n, "2023-05-04", "");
  // The sales below at 09:30 and 16:00 are chosen to lie on either side of this 10:00, so the test
  // stops here if the stored time is a different one.
  ASSERT_EQ(text("select pd_rq from jxc_kcpd where gl_djh=?", {moved}), "2023-05-04 10:00");
  sell("G1", 1, "2023-05-04 09:30");
  EXPECT_EQ(docs::prepareCheck(inventory::stocktakeKind(), moved).refusal, "");
  const QString later = sell("G1", 1, "2023-05-04 16:00");
  const QString refusal = "在【2023-05-04 10:00】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【" + later +
                          "】，\r\n\r\n不能盘点，该盘点单 " + moved + " 已作废！";
  EXPECT_EQ(docs::prepareCheck(inventory::stocktakeKind(), moved).refusal, refusal);
  const auto stored = tables();
  // With prepared set, the caller says it has already asked. The later sale must still be found
  // inside the check and give the same message word for word.
  const docs::ActionResult r = docs::runCheck(inventory::stocktakeKind(), moved, {.accepted = {}, .prepared = true});
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_EQ(r.message, refusal);
  expectSameTables(stored, tables());
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {moved}), 0);
}

// Two operators save stocktakes of one warehouse at the same moment: both pass the screen's
// tests, and the save that comes second is refused inside its transaction (its lines stay
// under its number, no header is written).  Likewise when a counted goods moved after the
// day meanwhile.
TEST_P(StocktakeCheck, TheSavesRefusalsHoldInsideTheirTransaction) {
  receive("G1", 10, 2.5);
  receive("G2", 5, 4);
  setSetting("cs_shdj", 0);
  const inventory::StocktakeEntry entry{kMain, "主仓库", "100001", "张三", ""};
  // The two cost methods draw the line differently. Under the moving average the case uses a
  // stocktake of a later day, 05-07 against 05-06; under batches one of the same day is already
  // enough to refuse.
  const struct {
    const char* name;
    int costMethod;
    const char* firstDate;  // the other operator's stocktake, saved first
    const char* secondDate;
    bool laterSale;  // instead: a sale of the counted goods after the second's day
    const char* refusal;
  } cases[] = {
      {"moving average, a later stocktake", 0, "2023-05-07", "2023-05-06", false,
       "在【2023-05-06】日期之后已有盘点单，不能再次盘点！"},
      {"batches, the same day", 1, "2023-05-06", "2023-05-06", false, "在【2023-05-06】日期之后已有盘点单，不能再次盘点！"},
      {"moving average, a later sale", 0, "", "2023-05-06", true, "在【2023-05-06】日期之后盘点的商品已发生业务，不能盘点！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    costMethod(c.costMethod);
    const bool batches = c.costMethod == 1;
    documents::DraftLines second(inventory::stocktakeKind(), "别人", c.secondDate);
    // The second operator counts G2 and the first one G1. With no goods in common, the refusal can
    // only come from the warehouse and the date.
    inventory::scanStocktakeBarcode(second, "G2", kMain);
    std::optional<documents::DraftLines> first;
    if (*c.firstDate) {
      first.emplace(inventory::stocktakeKind(), kMe, c.firstDate);
      inventory::scanStocktakeBarcode(*first, "G1", kMain);
    }
    // Both screens prepared: nothing refuses yet.
    const docs::Prepared p = inventory::prepareStocktakeSave(second, entry);
    ASSERT_EQ(p.refusal, "");
    if (first) {
      ASSERT_EQ(inventory::prepareStocktakeSave(*first, entry).refusal, "");
      EXPECT_EQ(inventory::runStocktakeSave(*first, entry, {}, batches).status, documents::SaveResult::Status::Saved);
    }
    if (c.laterSale) sell("G2", 1, "2023-05-07");
    const auto stored = tables();
    // Inside the transaction a refusal arrives as an exception and not as a status in the result,
    // unlike the refusal text from the preparation. Reaching the line after the call therefore
    // means that the save went through.
    try {
      inventory::runStocktakeSave(second, entry, p.questions, batches);
      ADD_FAILURE() << "saved";
    } catch (const CoreError& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
    }
    expectSameTables(stored, tables());
    EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=? and a_name='别人'", {second.number()}), 1);
    EXPECT_EQ(count("select count(*) from jxc_kcpd where a_name='别人'"), 0);
    // Clears the first operator's stocktake, which would otherwise refuse the next case during its
    // preparation. The sale is not undone, so the case with the sale has to stay last.
    books::exec("delete from jxc_kcpd");
    books::exec("delete from jxc_kcpdsp");
  }
  costMethod(0);
}

// The import rounds the difference amount to the total decimals whether totals have their own
// decimals or not; the line editor keeps it unrounded without them.
TEST_P(StocktakeCheck, TheImportRoundsTheDifferenceAmountAlways) {
  receive("G1", 1, 0.3333);
  // The cost is set directly, so the expected amounts do not depend on how a receipt rounds it.
  // Counting 3 against a book of 1 gives 2 × 0.3333 = 0.6666, which is 0.67 with two decimals.
  books::exec("update jxc_kcsp set kc_cbj=0.3333 where g_sn='G1' and ck_sn=?", {kMain});
  setSetting("cs_jews", 2);
  for (const int own : {0, 1}) {
    SCOPED_TRACE(own);
    setSetting("cs_zjews", own);
    documents::DraftLines draft(inventory::stocktakeKind(), kMe, "2023-05-06");
    ASSERT_EQ(inventory::stageStocktakeSheet({{"3", "G1"}}, kMain, draft.number(), kMe).failures, 0);
    ASSERT_EQ(inventory::importStagedStocktake(draft), 1);
    const qlonglong line = num("select id from jxc_kcpdsp where gl_djh=? and g_sn='G1'", {draft.number()});
    EXPECT_NEAR(num("select pd_zje from jxc_kcpdsp where id=?", {line}), 0.67, 1e-8);
    // Enters the same count of 3 again through the line editor's function. Quantity, book and cost
    // are unchanged, so a different amount can come only from the rounding rule: 0.67 with
    // decimals of their own, 0.6666 without.
    inventory::applyStocktakeCount({inventory::StocktakeEditMode::Entry, "G1", kMain, line}, 3, kMe);
    EXPECT_NEAR(num("select pd_zje from jxc_kcpdsp where id=?", {line}), own ? 0.67 : 0.6666, 1e-8);
    books::exec("delete from jxc_kcpdsp");
  }
}

// A count that is no sensible number writes nothing off; a count of 0 writes the books off.
TEST_P(StocktakeCheck, ASheetCountingNanOrHugeImportsNeitherAndZeroStillImports) {
  addGoods("G3", "垫片");
  addGoods("G4", "弹簧");
  receive("G1", 10, 2.5);
  receive("G2", 5, 4);
  receive("G3", 2, 1);
  receive("G4", 4, 3);
  documents::DraftLines draft(inventory::stocktakeKind(), kMe, "2023-05-06");
  // Status 0 marks a row that can be imported and 2 one that is refused. 1e308 is still a finite
  // double, so a test for infinity alone would let it through; it takes a limit on the size to
  // stop it, and 1e20 as well.
  const struct {
    const char* qty;
    const char* goods;
    const char* status;
    const char* note;
  } cases[] = {
      {"nan", "G1", "2", "数量必须是数字"},
      {"1e308", "G2", "2", "数值超出范围"},
      {"1e20", "G3", "2", "数值超出范围"},
      {"#N/A", "G3", "2", "单元格为错误值#N/A"},
      {"0", "G4", "0", "可顺利导入"},
  };
  std::vector<inventory::StocktakeSheetRow> rows;
  for (const auto& c : cases) rows.push_back({c.qty, c.goods});
  EXPECT_EQ(inventory::stageStocktakeSheet(rows, kMain, draft.number(), kMe).failures, 4);
  // Ordered by id, the staged rows come back in the order of the sheet, so row i belongs to case
  // i. G3 stands there twice, and both rows are judged by their quantity.
  const books::Rows staged = books::select("select ghs_sn,ts_note from jxc_tempspxf where a_name=? order by id", {kMe});
  ASSERT_EQ(staged.size(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(staged.str(i, 0), cases[i].status);
    EXPECT_EQ(staged.str(i, 1), QString::fromUtf8(cases[i].note));
  }
  ASSERT_EQ(inventory::importStagedStocktake(draft), 1);
  // With this setting the save also checks the stocktake, so the imported zero reaches the stock
  // in the same call and the result is Checked, not Saved.
  setSetting("cs_shdj", 1);
  const inventory::StocktakeEntry entry{kMain, "主仓库", "100001", "张三", "盘点"};
  const docs::Prepared p = inventory::prepareStocktakeSave(draft, entry);
  ASSERT_EQ(p.refusal, "");
  const documents::SaveResult r = inventory::runStocktakeSave(draft, entry, p.questions);
  ASSERT_EQ(r.status, documents::SaveResult::Status::Checked) << r.message.toStdString();
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G4' and ck_sn=?", {kMain}), 0);
  // The cost total has to reach 0 together with the quantity: 4 at 3 are written off in full, and
  // no value stays behind on an empty stock row.
  EXPECT_DOUBLE_EQ(num("select kc_zcb from jxc_kcsp where g_sn='G4' and ck_sn=?", {kMain}), 0);
  // The goods of the refused rows keep the quantity they were received with. A bad cell taken as 0
  // would have emptied their stock.
  for (const auto& [goods, qty] : {std::pair{"G1", 10.0}, std::pair{"G2", 5.0}, std::pair{"G3", 2.0}})
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain}), qty) << goods;
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {r.number}), 1);
  expectSound();
}

TEST_P(StocktakeCheck, SaveRefusalsAndTheCheckOnSave) {
  receive("G1", 10, 2.5);
  receive("G1", 10, 2.5, kSecond);
  const inventory::StocktakeEntry entry{kMain, "主仓库", "100001", "张三", " 盘点 "};
  documents::DraftLines draft(inventory::stocktakeKind(), kMe, "2023-05-06");
  EXPECT_EQ(inventory::prepareStocktakeSave(draft, entry).refusal, "单据中没有业务发生，不能保存！");
  // What follows the full-width comma is dropped before the search, and the code that was actually
  // looked up is returned for the caller to use.
  const inventory::StocktakeScan scan = inventory::scanStocktakeBarcode(draft, "G1，扫描", kMain);
  ASSERT_EQ(scan.status, inventory::StocktakeScan::Status::Added);
  EXPECT_EQ(scan.code, "G1");
  EXPECT_EQ(inventory::scanStocktakeBarcode(draft, "G1", kMain).message, "该商品已经存在，不能重复盘点！");
  EXPECT_EQ(inventory::scanStocktakeBarcode(draft, "NOPE", kMain).message, "没有找到与该条码匹配的商品，请检查！");
  // The count starts at the books and the difference at 0.
  EXPECT_DOUBLE_EQ(num("select pd_sl from jxc_kcpdsp where id=?", {scan.lineId}), 10);
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcpdsp where id=?", {scan.lineId}), 10);
  EXPECT_DOUBLE_EQ(num("select pd_zje from jxc_kcpdsp where id=?", {scan.lineId}), 0);
  // A count of 8 against the book of 10 at 2.5 makes the amount −5. The sale below then lowers the
  // book to 9, so the check finds a difference of −1, and the stock still ends at 8.
  inventory::applyStocktakeCount({inventory::StocktakeEditMode::Entry, "G1", kMain, scan.lineId}, 8, kMe);
  EXPECT_DOUBLE_EQ(num("select pd_zje from jxc_kcpdsp where id=?", {scan.lineId}), -5);

  sell("G1", 1, "2023-05-06 18:00");     // same day: passes
  sell("G1", 1, "2023-05-07", kSecond);  // another warehouse: passes
  setSetting("cs_shdj", 1);
  docs::Prepared p = inventory::prepareStocktakeSave(draft, entry);
  ASSERT_EQ(p.refusal, "");
  ASSERT_EQ(p.questions.size(), 1);
  EXPECT_TRUE(p.questions.first().startsWith("单据保存后将直接审核，是否确认保存？"));
  // The next day's business in the warehouse refuses the save.
  {
    // The sale happens inside a transaction that is rolled back, so it is visible to the
    // preparation here and gone afterwards. Without the rollback it would also refuse the real
    // save below.
    Transaction tx(books::conn());
    sell("G1", 1, "2023-05-07");
    EXPECT_EQ(inventory::prepareStocktakeSave(draft, entry).refusal, "在【2023-05-06】日期之后盘点的商品已发生业务，不能盘点！");
    tx.rollback();
  }
  const documents::SaveResult r = inventory::runStocktakeSave(draft, entry, p.questions);
  EXPECT_EQ(r.status, documents::SaveResult::Status::Checked) << r.message.toStdString();
  // The note was entered with a blank on either side and is stored without them.
  EXPECT_EQ(text("select pd_rq||'/'||pd_note from jxc_kcpd where gl_djh=?", {r.number}).toStdString(),
            "2023-05-06/盘点");
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {r.number}), 1);
  EXPECT_DOUBLE_EQ(num("select pd_sl from jxc_kcpd where gl_djh=?", {r.number}), 8);
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 8);
  expectSound();

  // An earlier date than that stocktake is refused in its warehouse only.
  documents::DraftLines earlier(inventory::stocktakeKind(), kMe, "2023-05-05");
  // The draft is dated one day before the stocktake just checked. The same draft is asked about
  // twice and only the warehouse of the entry changes, which shows that the stocktakes of one
  // warehouse do not hold up another.
  inventory::scanStocktakeBarcode(earlier, "G2", kMain);
  EXPECT_EQ(inventory::prepareStocktakeSave(earlier, entry).refusal, "在【2023-05-05】日期之后已有盘点单，不能再次盘点！");
  inventory::StocktakeEntry second = entry;
  second.warehouse = kSecond;
  EXPECT_EQ(inventory::prepareStocktakeSave(earlier, second).refusal, "");
  // Unchecked saves log the kind's line with the operator's line count.
  setSetting("cs_shdj", 0);
  const documents::SaveResult u = inventory::runStocktakeSave(earlier, second, {});
  EXPECT_EQ(u.status, documents::SaveResult::Status::Saved);
  EXPECT_EQ(lastLog(), "增加库存盘点单" + u.number + "，共1种商品");
}

TEST_P(StocktakeCheck, PendingLineChangesRewriteTheHeaderTotals) {
  receive("G1", 10, 2.5);
  receive("G2", 4, 4);
  const QString n = storeStocktake({{"G1", 9}, {"G2", 4}});
  const qlonglong g1 = num("select id from jxc_kcpdsp where gl_djh=? and g_sn='G1'", {n});
  // Changing G1 from 9 to 6 makes the counted total 6 + 4 = 10, while the book total stays at 10 +
  // 4 = 14. The helper stored both totals as 0, so both must have been summed from the lines
  // again.
  inventory::applyStocktakeCount({inventory::StocktakeEditMode::Pending, "G1", kMain, g1}, 6, "别人");
  EXPECT_DOUBLE_EQ(num("select pd_sl from jxc_kcpd where gl_djh=?", {n}), 10);
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcpd where gl_djh=?", {n}), 14);
  EXPECT_EQ(text("select a_name from jxc_kcpdsp where id=?", {g1}), kMe) << "the line stays the document's";
  inventory::deletePendingStocktakeLine(n, g1);
  EXPECT_DOUBLE_EQ(num("select pd_sl from jxc_kcpd where gl_djh=?", {n}), 4);
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcpd where gl_djh=?", {n}), 4);
  // A stocktake cannot stay without lines: removing the last one takes the header with it, and the
  // result says so to the caller.
  const documents::LineDeletion last =
      inventory::deletePendingStocktakeLine(n, num("select id from jxc_kcpdsp where gl_djh=?", {n}));
  EXPECT_TRUE(last.headerDeleted);
  EXPECT_EQ(count("select count(*) from jxc_kcpd where gl_djh=?", {n}), 0);
}

TEST_P(StocktakeCheck, PickedGoodsJoinAPendingStocktakeOncePerGoods) {
  receive("G1", 10, 2.5);
  receive("G2", 4, 4);
  const QString n = storeStocktake({{"G1", 9}});
  EXPECT_EQ(inventory::stocktakeStagingRefusal("G1", n, kMe), "该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！");
  // A single goods that is already on the document is refused, but in a batch it is passed over
  // with a message while the others are staged. Here G1 is skipped and G2 goes in.
  const inventory::StocktakeStaging s = inventory::stageStocktakeGoods({"G1", "G2"}, kMain, n, kMe);
  EXPECT_EQ(s.staged, 1);
  EXPECT_FALSE(s.message.isEmpty());
  // No draft is passed, since the goods go to a stocktake that is already saved and is named by
  // its number. G2 joins with its book quantity of 4 as the count, so the totals become 9 + 4 = 13
  // counted and 10 + 4 = 14 in the books.
  EXPECT_EQ(inventory::copyStagedStocktake(nullptr, n, kMe).copied, 1);
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {n}), 2);
  EXPECT_DOUBLE_EQ(num("select pd_sl from jxc_kcpd where gl_djh=?", {n}), 13);
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcpd where gl_djh=?", {n}), 14);
  EXPECT_EQ(count("select count(*) from jxc_tempspxf"), 0);
}

TEST_P(StocktakeCheck, PendingDateChangeAndDelete) {
  receive("G1", 10, 2.5);
  const QString n = storeStocktake({{"G1", 9}});
  // Another operator's lines hold the proposed number: the stocktake takes a free one.
  const QString held = documents::DraftLines::freeNumber(inventory::stocktakeKind(), "2023-05-04");
  books::exec("insert into jxc_kcpdsp (gl_djh,g_sn,pd_sl,kc_sl,a_name) values (?,'G2',1,1,'别人')", {held});
  const QString moved = inventory::changePendingStocktakeDate(n, held, "2023-05-04", " 改期 ");
  ASSERT_FALSE(moved.isEmpty());
  EXPECT_NE(moved, held);
  EXPECT_EQ(text("select pd_rq from jxc_kcpd where gl_djh=?", {moved}).toStdString(), "2023-05-04 10:00");
  EXPECT_EQ(text("select pd_note from jxc_kcpd where gl_djh=?", {moved}).toStdString(), "改期");
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {moved}), 1);
  // Listed by a range ending on that day.
  const Statement pending = inventory::pendingStocktakes(moved.right(5));
  // The list's statement runs as a subquery with its own parameters. The alias is needed because
  // some database engines reject a derived table without a name.
  EXPECT_EQ(count(QString("select count(*) from (") + pending.sql + ") x", pending.params), 1);
  EXPECT_TRUE(inventory::deletePendingStocktake(moved));
  EXPECT_EQ(lastLog(), "删除库存盘点单：" + moved);
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp where gl_djh=?", {moved}), 0);
}

TEST_P(StocktakeCheck, BulkCancelWalksNewestFirstAndKeepsOtherPrefixes) {
  receive("G1", 10, 2.5);
  const QString pd = storeStocktake({{"G1", 9}}, kMain, "2023-05-02");
  expectPosted(check(pd));
  // Receipt of 5, then sale of 2 from the same warehouse: this pair makes the order matter.
  // Cancelling the receipt first would take 5 from a stock of 3; cancelling the sale first brings
  // the stock back to 5.
  const QString receipt = receive("G2", 5, 4, kSecond, "2023-05-03");
  const QString sale = sell("G2", 2, "2023-05-04", kSecond);
  const QString transfer = storeTransfer({{"G1", 2, 2.5}}, kMain, kSecond, "2023-05-05 09:00");
  expectPosted(checkTransfer(transfer));
  // An issue's row (another prefix): counted, left as it is.
  books::exec("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_dj,gl_zje) values "
              "('ly','LY2305060001','2023-05-06','G1',?,0,0,0)",
              {kMain});
  const inventory::LastStocktake last = inventory::lastCheckedStocktake();
  EXPECT_EQ(last.number, pd);
  EXPECT_TRUE(inventory::cancelAfterLastStocktakeQuestion(last).contains("单号：" + pd + "，开单日期：2023-05-02"));

  // A refusal on the way (the receipt's stock went out again before the stocktake's date can
  // no longer be given back) leaves everything checked.
  const auto ready = tables();
  {
    // The receiving warehouse loses the receipt's goods meanwhile: cancelling it would leave
    // negative stock, which its cancel asks about.
    books::exec("update jxc_kcsp set kc_sl=kc_sl-3,kc_zsl=kc_zsl-3 where g_sn='G2' and ck_sn=?", {kSecond});
    // With the stock lowered from 3 to 0, cancelling the sale gives 2 and cancelling the receipt
    // would give −3. By then the newer transfer and the sale have had their turn, so a count of 0
    // and unchanged tables mean that their cancels were taken back too.
    const inventory::BulkCancel refused = inventory::cancelAfterLastStocktake(last);
    EXPECT_TRUE(refused.refusal.contains(receipt)) << refused.refusal.toStdString();
    EXPECT_EQ(refused.cancelled, 0);
    books::exec("update jxc_kcsp set kc_sl=kc_sl+3,kc_zsl=kc_zsl+3 where g_sn='G2' and ck_sn=?", {kSecond});
    expectSameTables(ready, tables());
  }

  const inventory::BulkCancel done = inventory::cancelAfterLastStocktake(last);
  EXPECT_EQ(done.refusal, "");
  // Four documents are dated after the stocktake, but the issue with the LY prefix is only
  // counted, which leaves 3 cancelled. The stocktake itself is the boundary and stays checked.
  EXPECT_EQ(done.total, 4);
  EXPECT_EQ(done.cancelled, 3);
  EXPECT_EQ(done.summary(), "取消审核完成，共4个单据，\r\n\r\n取消审核 3 个单据。");
  for (const QString& n : {receipt, sale, transfer}) EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 0) << n.toStdString();
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh='LY2305060001'"), 1);
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {pd}), 1);
  // The issue's row was written by hand with no document behind it, so it is removed before the
  // books are tested.
  books::exec("delete from jxc_goodslist where gl_djh='LY2305060001'");
  expectSound();
}

// Supplies the parameters that the TEST_P bodies above are run with. Without an instantiation none
// of them would run.
VERINTO_ENGINES(StocktakeCheck);

}  // namespace stocktake_check_tests
