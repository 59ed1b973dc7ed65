// Checking losses and overflows: the ledger rows, stock, costs, expense or income and FIFO
// batches they write, their shortage test, atomicity, and that cancelling gives the books back.
#include <gtest/gtest.h>

#include "core/docactions.h"
#include "documents/batchactions.h"
#include "lossfixture.h"

namespace loss_check_tests {

using namespace testing_support;
using namespace transfertest;
using namespace losstest;
using Status = docs::ActionResult::Status;

// Posts loss and overflow documents and reads back what they leave in the ledger, stock, batches,
// expenses and operation log. A test sets the cost method first, receives stock where a loss needs
// it, stores a document and then checks it; the assertions query the tables by the returned
// document number. Method 1 is the one used where batches are followed, through jxc_rklist for
// what came in and jxc_cklist for what was taken. Several tests end with booksViolations, which
// must be empty, and the cancel tests compare snapshots of the tables taken before and after.
class LossCheck : public LossTest {};

// Follows one line through every table it touches: 3 pieces at 2.5 make 7.5, and 10 received less
// 3 leave 7.
TEST_P(LossCheck, ALossOfThreeAtTwoAndAHalf) {
  costMethod(0);
  receive("G1", 10, 2.5);
  const QString n = storeLoss({{"G1", 3, 2.5}});
  expectPosted(checkLoss(n));
  books::Rows rows = books::select(
      "select gl_flag,gl_sl,gl_zje,gl_je,gl_dj,gl_sysl,ghs_name,gl_note,u_name,a_name,ck_sn,gl_checker,gl_chkrq "
      "from jxc_goodslist where gl_djh=? order by id",
      {n});
  // Fatal, because the checks below read row 0 by column position; the numbers follow the order of
  // the select list.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.str(0, 0), "bs");
  EXPECT_DOUBLE_EQ(rows.num(0, 1), -3);
  EXPECT_DOUBLE_EQ(rows.num(0, 2), -7.5);
  EXPECT_DOUBLE_EQ(rows.num(0, 3), -7.5);
  EXPECT_DOUBLE_EQ(rows.num(0, 4), 2.5);
  // gl_sysl holds the line's 3 as a positive number, although the quantity of the same row is -3.
  EXPECT_DOUBLE_EQ(rows.num(0, 5), 3);
  EXPECT_EQ(rows.str(0, 6), "商品报损");
  EXPECT_EQ(rows.str(0, 7), "损坏");
  EXPECT_EQ(rows.str(0, 9), kMe);
  EXPECT_EQ(rows.str(0, 10), kMain);
  EXPECT_EQ(rows.str(0, 11), kMe);
  EXPECT_EQ(rows.str(0, 12), "2023-05-06");
  // The quantity is kept per warehouse in jxc_kcsp and in total in jxc_goods, and both must have
  // fallen to 7.
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 7);
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 7);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='G1'"), 7);
  books::Rows fee = books::select("select fy_je,fy_note,fy_lx,fy_sc,fy_flag,de_sn,fy_kmmc,fy_chk,u_sn,fy_rq "
                                  "from jxc_yyfy where gl_djh=?",
                                  {n});
  ASSERT_EQ(fee.size(), 1);
  // A loss is booked with the sign of its ledger amount, so the expense is -7.5; the overflow test
  // below expects a positive income.
  EXPECT_DOUBLE_EQ(fee.num(0, 0), -7.5);
  EXPECT_EQ(fee.str(0, 1), "报损单" + n + "成本差额");
  EXPECT_EQ(fee.str(0, 2), "费用");
  EXPECT_EQ(fee.str(0, 3), "费用");
  EXPECT_EQ(fee.str(0, 4), "1");
  EXPECT_EQ(fee.str(0, 5), "100001");
  EXPECT_EQ(fee.str(0, 6), "现金");
  EXPECT_EQ(fee.str(0, 8), "100001");
  EXPECT_EQ(fee.str(0, 9), "2023-05-06 09:30");
  EXPECT_EQ(lastLog(), "增加已审核商品报损单" + n + "，共1种商品");
  // Joining the three header fields into one text checks status, checker and date with a single
  // comparison.
  EXPECT_EQ(text("select bs_status||'/'||bs_checker||'/'||bs_chkrq from jxc_bsd where gl_djh=?", {n}),
            "1/测试员/2023-05-06");
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// The row is made at the overflow's price; an overflow takes no part in the average, so the
// walk leaves the stock at the goods' average (4): 2 worth 8.00, the row's average 4.
TEST_P(LossCheck, AnOverflowMakesTheMissingStockRowAtItsPrice) {
  costMethod(0);
  const QString n = storeOverflow({{"G2", 2, 4.5}}, kSecond);
  expectPosted(checkOverflow(n));
  EXPECT_DOUBLE_EQ(averageCost("G2", kSecond), 4);
  EXPECT_DOUBLE_EQ(num("select kc_zcb from jxc_kcsp where g_sn='G2' and ck_sn=?", {kSecond}), 8);
  EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kSecond}), 2);
  EXPECT_DOUBLE_EQ(num("select kc_xssl from jxc_kcsp where g_sn='G2' and ck_sn=?", {kSecond}), 0);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='G2'"), 2);
  books::Rows row = books::select("select gl_sl,gl_zje,ghs_name,idck from jxc_goodslist where gl_djh=?", {n});
  ASSERT_EQ(row.size(), 1);
  EXPECT_DOUBLE_EQ(row.num(0, 0), 2);
  // The ledger row and the income keep the document's own amount, 2 x 4.5 = 9, while the stock row
  // above is valued at the average, 2 x 4 = 8.
  EXPECT_DOUBLE_EQ(row.num(0, 1), 9);
  EXPECT_EQ(row.str(0, 2), "商品报溢");
  // idck leads from the ledger row back to the document line it was written for.
  EXPECT_EQ(row.integer(0, 3), books::scalar("select id from jxc_bysp where gl_djh=?", {n}).toLongLong());
  EXPECT_EQ(text("select fy_lx||'/'||fy_sc||'/'||fy_flag||'/'||fy_note from jxc_yyfy where gl_djh=?", {n}),
            "收入/收入/2/报溢单" + n + "成本差额");
  EXPECT_DOUBLE_EQ(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), 9);
  EXPECT_EQ(lastLog(), "增加已审核商品报溢单" + n + "，共1种商品");
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// One line has price 0 and the other quantity 0, so both amounts come to 0. Each still gets its
// ledger row; what is left out is the entry in jxc_yyfy. The quantity of 0 also lets G2 pass as a
// loss without any stock received.
TEST_P(LossCheck, AllZeroAmountsWriteNoExpenseOrIncome) {
  costMethod(0);
  receive("G1", 10, 2);
  for (bool loss : {true, false}) {
    SCOPED_TRACE(loss);
    const QString n = storeLossDoc(loss, {{"G1", 1, 0}, {"G2", 0, 3}});
    expectPosted(checkStockDoc(n));
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 2);
    EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {n}), 0);
  }
}

// A line takes its chosen batch up to what it holds and the rest oldest first (7 of a batch of 5:
// its 5 and 2 of the oldest); a line without one takes the oldest.
TEST_P(LossCheck, FifoLossTakesTheChosenBatchFirst) {
  costMethod(1);
  const QString oldest = receive("G1", 4, 6, kMain, "2023-05-01");
  // The chosen batch is the newer one on purpose: taking strictly by age would give 4 from the
  // oldest and 3 from this one, not 2 and 5.
  const QString chosen = receive("G1", 5, 9, kMain, "2023-05-03");
  // A line names its batch by document number and by the batch's id2 together, so the key has to
  // be read after the receipt has been posted.
  const qlonglong chosenKey = books::scalar("select id2 from jxc_rklist where gl_djh=?", {chosen}).toLongLong();
  const QString beyond = storeLoss({{"G1", 7, 9, chosen, chosenKey}});
  expectPosted(checkLoss(beyond));
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?", {beyond, chosen}), 5);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?", {beyond, oldest}), 2);
  // Preparing the cancel yields the questions it raises, and handing them back as accepted lets it
  // run without anyone to answer.
  const docs::Prepared undo = docs::prepareCancel(docs::kind("BS"), beyond);
  ASSERT_TRUE(docs::runCancel(docs::kind("BS"), beyond, {.accepted = undo.questions}).cancelled());
  // Cancelling returns the pieces to their batches but keeps the document stored, so its lines and
  // header are deleted before the next loss is written.
  books::exec("delete from jxc_bssp where gl_djh=?", {beyond});
  books::exec("delete from jxc_bsd where gl_djh=?", {beyond});
  // The batches hold 4 and 5 again. The first line empties the chosen batch, and the next two take
  // 2 and 1 from the oldest, leaving 4 - 3 = 1 piece, which is the remainder expected below.
  const QString n = storeLoss({{"G1", 5, 9, chosen, chosenKey}, {"G1", 2, 9}, {"G1", 1, 6}});
  expectPosted(checkLoss(n));
  books::Rows taken = books::select("select gl_djh2,gl_sl,gl_flag from jxc_cklist where gl_djh=? order by id", {n});
  ASSERT_EQ(taken.size(), 3);
  EXPECT_EQ(taken.str(0, 0), chosen);
  EXPECT_DOUBLE_EQ(taken.num(0, 1), 5);
  EXPECT_EQ(taken.str(0, 2), "bs");
  EXPECT_EQ(taken.str(1, 0), oldest);
  EXPECT_DOUBLE_EQ(taken.num(1, 1), 2);
  EXPECT_EQ(taken.str(2, 0), oldest);
  EXPECT_DOUBLE_EQ(taken.num(2, 1), 1);
  // The ledger keeps the chosen batch; the lines without one name themselves.
  EXPECT_EQ(text("select gl_djh2 from jxc_goodslist where gl_djh=? order by id limit 1", {n}), chosen);
  // For a line without a batch, gl_djh2 stays empty and idck is the line's own id. Two of the
  // three lines are like that.
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh=? and coalesce(gl_djh2,'')='' and idck=id", {n}), 2);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn='G1' and ck_sn=?", {kMain}), 1);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// A loss entered at price 0 still posts what its pieces cost: the 2 pieces of a 2 @1 batch
// leave the book, the ledger and the batches at 0 pieces worth 0.00, whether the line names
// the batch or not.
TEST_P(LossCheck, AFifoLossAtPriceZeroPostsWhatItsPiecesCost) {
  costMethod(1);
  for (const bool named : {false, true}) {
    SCOPED_TRACE(named ? "named batch" : "no batch named");
    // Each pass uses its own goods, because both run on the same books and the sums over batches
    // and stock would otherwise mix.
    const QString goods = named ? QStringLiteral("G1") : QStringLiteral("G2");
    const QString batch = receive(goods, 2, 1, kMain, "2023-05-01");
    const qlonglong key = books::scalar("select id2 from jxc_rklist where gl_djh=?", {batch}).toLongLong();
    const QString n = storeLoss({named ? losstest::LLine{goods, 2, 0, batch, key} : losstest::LLine{goods, 2, 0}});
    expectPosted(checkLoss(n));
    // The entered price of 0 would give an amount of 0; the batch cost gives 2 x 1 = 2, booked as
    // -2 here and in the expense.
    EXPECT_DOUBLE_EQ(num("select gl_zje from jxc_goodslist where gl_djh=?", {n}), -2);
    EXPECT_DOUBLE_EQ(num("select gl_kczje from jxc_goodslist where gl_djh=?", {n}), 0);
    EXPECT_DOUBLE_EQ(num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain}), 0);
    EXPECT_DOUBLE_EQ(num("select kc_zcb from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain}), 0);
    EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn=?", {goods}), 0);
    EXPECT_DOUBLE_EQ(num("select fy_je from jxc_yyfy where gl_djh=?", {n}), -2);
    EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
  }
}

TEST_P(LossCheck, FifoOverflowMakesOneFullBatchPerLine) {
  costMethod(1);
  // G1 appears twice with different prices, so merging lines by goods would show up as two batches
  // where three are expected.
  const QString n = storeOverflow({{"G1", 3, 7}, {"G2", 2, 4}, {"G1", 1, 8}}, kMain, "2023-05-04 08:15");
  expectPosted(checkOverflow(n));
  books::Rows made = books::select(
      "select g_sn,gl_sl,gl_sysl,gl_dj,gl_zje,gl_kdrq,id2,gl_flag from jxc_rklist where gl_djh=? order by id", {n});
  // Both reads are sorted by id, so batch i is compared with line i; this relies on the batches
  // being written in line order.
  books::Rows lines = books::select("select id,g_sn,by_sl,by_dj from jxc_bysp where gl_djh=? order by id", {n});
  ASSERT_EQ(made.size(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made.str(i, 0), lines.str(i, 1));
    EXPECT_DOUBLE_EQ(made.num(i, 1), lines.num(i, 2));
    EXPECT_DOUBLE_EQ(made.num(i, 2), lines.num(i, 2));
    EXPECT_DOUBLE_EQ(made.num(i, 3), lines.num(i, 3));
    // The amounts are 3 x 7 = 21, 2 x 4 = 8 and 1 x 8 = 8.
    EXPECT_DOUBLE_EQ(made.num(i, 4), lines.num(i, 2) * lines.num(i, 3));
    // The batch keeps the day of the document and drops its time of 08:15.
    EXPECT_EQ(made.str(i, 5), "2023-05-04");
    // The new batch takes the line's id as its key id2, the value by which a later line can name
    // it.
    EXPECT_EQ(made.integer(i, 6), lines.integer(i, 0));
    EXPECT_EQ(made.str(i, 7), "by");
  }
  EXPECT_EQ(count("select count(*) from jxc_bysp where gl_djh=? and idck=id", {n}), 3);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// Goes through both cost methods with a loss and an overflow each. The receipts of earlier passes
// stay in the books, so every pass takes its own snapshot.
TEST_P(LossCheck, CheckThenCancelLeavesTheBooksAsTheyWere) {
  for (int method : {0, 1}) {
    for (bool loss : {true, false}) {
      SCOPED_TRACE(testing::Message() << method << loss);
      costMethod(method);
      receive("G1", 10, 10);
      receive("G2", 5, 4);
      const QString n = storeLossDoc(loss, {{"G1", 3, 10}, {"G2", 2, 4}, {"G1", 1, 10}});
      // A settled month's stock summary moves with the check and back with the cancel.
      books::exec("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,100,1000)", {kMain});
      // Taken after the document and the settlement row are stored, so that nothing but the check
      // and the cancel lies between the two snapshots.
      QMap<QString, QString> before = booksTables();
      const QString header = text(QString("select ") + (loss ? "bs_status||bs_checker||bs_chkrq from jxc_bsd"
                                                              : "by_status||by_checker||by_chkrq from jxc_byd") +
                                  " where gl_djh=?",
                                  {n});
      expectPosted(checkStockDoc(n));
      // Without this, a check that wrote nothing would pass the comparison after the cancel as
      // well.
      EXPECT_NE(booksTables(), before);
      // The lines add up to 3 + 2 + 1 = 6 pieces, so the settled 100 becomes 94 for a loss and 106
      // for an overflow.
      EXPECT_DOUBLE_EQ(num("select js_sl from jxc_kcjs"), loss ? 94 : 106);
      ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
      QMap<QString, QString> after = booksTables();
      before.remove("jxc_log");  // the operation log keeps both lines
      after.remove("jxc_log");
      EXPECT_EQ(tableDifferences(before, after), "");
      EXPECT_EQ(text(QString("select ") + (loss ? "bs_status||bs_checker||bs_chkrq from jxc_bsd"
                                                : "by_status||by_checker||by_chkrq from jxc_byd") +
                         " where gl_djh=?",
                     {n}),
                header);
      EXPECT_EQ(count("select count(*) from jxc_kcjs where js_sl=100 and js_zje=1000"), 1);
      // The settlement queries have no filter on month or warehouse, so the row must go before the
      // next pass inserts its own.
      books::exec("delete from jxc_kcjs");
    }
  }
}

// The shortage is found at both stages: preparing already names the goods, and the check itself
// refuses. Unlike an overflow, a refused loss must not leave a new stock row behind.
TEST_P(LossCheck, ALossOfGoodsNeverStockedInTheWarehouseIsShort) {
  costMethod(0);
  const QString n = storeLoss({{"G2", 1, 4}}, kSecond);
  EXPECT_TRUE(docs::prepareCheck(docs::kind("BS"), n).refusal.contains("G2"));
  EXPECT_EQ(checkLoss(n).status, Status::Refused);
  EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='G2' and ck_sn=?", {kSecond}), 0);
}

TEST_P(LossCheck, CancellingAConsumedOverflowIsRefused) {
  costMethod(1);
  const QString over = storeOverflow({{"G2", 5, 4}});
  expectPosted(checkOverflow(over));
  // This takes 3 of the overflow's 5 pieces, so its batch is no longer whole and cannot be
  // withdrawn.
  const QString loss = storeLoss({{"G2", 3, 4}});
  expectPosted(checkLoss(loss));
  const QString before = stockBooks();
  const docs::ActionResult r = cancelChecked(over);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_FALSE(r.message.isEmpty());
  // The refusal must leave the stock books exactly as they were, with no half-finished cancel.
  EXPECT_EQ(stockBooks(), before);
  // Once the loss is cancelled, the overflow's batch is whole again and can go.
  ASSERT_EQ(cancelChecked(loss).status, Status::Cancelled);
  ASSERT_EQ(cancelChecked(over).status, Status::Cancelled);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {over}), 0);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

VERINTO_ENGINES(LossCheck);

}  // namespace loss_check_tests
