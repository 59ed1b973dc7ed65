// Checking a stock transfer: the ledger rows, stock, costs and FIFO batches it writes, its
// atomicity, its shortage test, and that cancelling the check gives the books back.
#include <gtest/gtest.h>

#include "core/cancelframe.h"
#include "core/docactions.h"
#include "documents/batchactions.h"
#include "transferfixture.h"

using namespace testing_support;
using namespace transfertest;
using Status = docs::ActionResult::Status;

namespace {

class TransferCheck : public TransferTest {};

TEST_P(TransferCheck, ThreeLinesWriteSixRowsArrivingFirst) {
  costMethod(0);
  receive("G1", 10, 10);
  receive("G2", 10, 4);
  addGoods("G3", "垫片", 2, 2);
  receive("G3", 10, 2);
  const QString n = storeTransfer({{"G1", 2, 10}, {"G2", 3, 4}, {"G3", 1, 2}});
  expectPosted(checkTransfer(n));
  books::Rows rows = books::select(
      "select gl_sl,ck_sn,ghs_name,gl_flag,idck,u_name,gl_note from jxc_goodslist where gl_djh=? order by id", {n});
  ASSERT_EQ(rows.size(), 6);
  const double qty[] = {2, 3, 1, -2, -3, -1};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(rows.num(i, 0), qty[i]);
    EXPECT_EQ(rows.str(i, 1), i < 3 ? kSecond : kMain);
    EXPECT_EQ(rows.str(i, 2), i < 3 ? "调拨入库" : "调拨出库");
    EXPECT_EQ(rows.str(i, 3), "db");
    EXPECT_EQ(rows.str(i, 6), "补货");
  }
  EXPECT_EQ(lastLog(), "增加已审核库存调拨单" + n + "，共3种商品");
  EXPECT_EQ(text("select db_status||'/'||db_checker||'/'||db_chkrq from jxc_kcdbd where gl_djh=?", {n}),
            "1/测试员/2023-05-06");
  EXPECT_DOUBLE_EQ(stock("G2", kMain), 7);
  EXPECT_DOUBLE_EQ(stock("G2", kSecond), 3);
  EXPECT_DOUBLE_EQ(num("select g_kc from jxc_goods where g_sn='G2'"), 10);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

TEST_P(TransferCheck, BoxesConvertToBaseUnits) {
  costMethod(0);
  receive("G1", 30, 5);
  const QString n = storeTransfer({{"G1", 2, 60, 12, {}, 0, "箱"}});
  expectPosted(checkTransfer(n));
  books::Rows rows = books::select("select gl_sl,gl_dj,gl_zje,gl_sysl,gl_je from jxc_goodslist where gl_djh=? order by id", {n});
  ASSERT_EQ(rows.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const double sign = i == 0 ? 1 : -1;
    EXPECT_DOUBLE_EQ(rows.num(i, 0), 24 * sign);
    EXPECT_DOUBLE_EQ(rows.num(i, 1), 5);
    EXPECT_DOUBLE_EQ(rows.num(i, 2), 120 * sign);
    EXPECT_DOUBLE_EQ(rows.num(i, 3), 2);
    EXPECT_DOUBLE_EQ(rows.num(i, 4), 120 * sign);
  }
  // The receiving warehouse had no stock row: it is made with the price per base unit.
  EXPECT_DOUBLE_EQ(averageCost("G1", kSecond), 5);
  EXPECT_DOUBLE_EQ(num("select kc_xssl from jxc_kcsp where g_sn='G1' and ck_sn=?", {kSecond}), 0);
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 24);
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 6);
}

TEST_P(TransferCheck, MovingAverageAveragesIntoTheReceivingWarehouse) {
  costMethod(0);
  receive("G1", 10, 10);
  receive("G1", 10, 20, kSecond);
  const QString n = storeTransfer({{"G1", 10, 10}}, kMain, kSecond);
  expectPosted(checkTransfer(n));
  EXPECT_DOUBLE_EQ(averageCost("G1", kSecond), 15);
  EXPECT_DOUBLE_EQ(averageCost("G1", kMain), 10);
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 0);
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 20);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

// A line takes its chosen batch up to what it holds and the rest oldest first (a line of 8
// choosing a batch of 5: its 5 and 3 of the oldest), a line choosing none the oldest.
TEST_P(TransferCheck, FifoTakesTheChosenBatchFirstThenTheOldest) {
  costMethod(1);
  const QString oldest = receive("G1", 4, 6, kMain, "2023-05-01");
  const QString chosen = receive("G1", 5, 9, kMain, "2023-05-03");
  const qlonglong chosenKey = books::scalar("select id2 from jxc_rklist where gl_djh=?", {chosen}).toLongLong();
  const QString beyond = storeTransfer({{"G1", 8, 9, 1, chosen, chosenKey}});
  expectPosted(checkTransfer(beyond));
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?", {beyond, chosen}), 5);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and gl_djh2=?", {beyond, oldest}), 3);
  const docs::Prepared undo = docs::prepareCancel(docs::kind("DB"), beyond);
  ASSERT_TRUE(docs::runCancel(docs::kind("DB"), beyond, {.accepted = undo.questions}).cancelled());
  books::exec("delete from jxc_dbsp where gl_djh=?", {beyond});
  books::exec("delete from jxc_kcdbd where gl_djh=?", {beyond});
  const QString n = storeTransfer({{"G1", 5, 9, 1, chosen, chosenKey}, {"G1", 3, 9}, {"G2", 0, 4}});
  books::exec("delete from jxc_dbsp where gl_djh=? and g_sn='G2'", {n});
  expectPosted(checkTransfer(n));
  books::Rows taken = books::select("select gl_djh2,gl_sl from jxc_cklist where gl_djh=? order by id", {n});
  ASSERT_EQ(taken.size(), 2);
  EXPECT_EQ(taken.str(0, 0), chosen);
  EXPECT_DOUBLE_EQ(taken.num(0, 1), 5);
  EXPECT_EQ(taken.str(1, 0), oldest);
  EXPECT_DOUBLE_EQ(taken.num(1, 1), 3);
  const qlonglong line = books::scalar("select min(id) from jxc_dbsp where gl_djh=?", {n}).toLongLong();
  books::Rows made = books::select("select ck_sn,gl_sl,gl_sysl,gl_dj,id2 from jxc_rklist where gl_djh=? order by id", {n});
  ASSERT_EQ(made.size(), 2);
  EXPECT_EQ(made.str(0, 0), kSecond);
  EXPECT_DOUBLE_EQ(made.num(0, 1) + made.num(1, 1), 8);
  EXPECT_DOUBLE_EQ(made.num(0, 2) + made.num(1, 2), 8);
  // The batches they make hold what their pieces were worth, 5 × 9 + 3 × 6 = 63, not the
  // lines' 72.
  EXPECT_DOUBLE_EQ(made.num(0, 3), 9);
  EXPECT_DOUBLE_EQ(made.num(1, 3), 6);
  EXPECT_EQ(made.integer(0, 4), line);
  EXPECT_NEAR(books::scalarNum("select sum(gl_je) from jxc_goodslist where gl_djh=? and gl_sl<0", {n}), -63, 1e-8);
  EXPECT_NEAR(books::scalarNum("select sum(gl_je) from jxc_goodslist where gl_djh=? and gl_sl>0", {n}), 63, 1e-8);
  EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
}

TEST_P(TransferCheck, ALineWithoutABatchNamesItself) {
  costMethod(1);
  receive("G1", 10, 6);
  const QString n = storeTransfer({{"G1", 4, 6}});
  expectPosted(checkTransfer(n));
  EXPECT_EQ(num("select count(*) from jxc_dbsp where gl_djh=? and idck=id", {n}), 1);
  EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn='G1' and ck_sn=?", {kMain}), 6);
}

// A ledger row of the kind already under the number (left behind by an interrupted repair,
// say) is posted with the rows the check writes, as every row of the number always was: the
// check reads them back rather than post only those it wrote.
TEST_P(TransferCheck, ARowAlreadyUnderTheNumberIsPostedWithTheCheck) {
  costMethod(0);
  receive("G1", 10, 10);
  const QString n = storeTransfer({{"G1", 2, 10}});
  books::exec("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ck_name,gl_dj,gl_sl,gl_zje,gl_je) values "
              "('db',?,'2023-05-06 09:30','G1',?,'分仓库',10,1,10,10)",
              {n, kSecond});
  expectPosted(checkTransfer(n));
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {n}), 3);
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 3);
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 8);
}

TEST_P(TransferCheck, CancellingGivesTheBooksBack) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    costMethod(method);
    // (A stock row the check makes stays, empty, after the cancel: both warehouses have one.)
    receive("G1", 10, 10);
    receive("G1", 2, 12, kSecond);
    receive("G2", 5, 4);
    receive("G2", 5, 6, kSecond);
    const QString n = storeTransfer({{"G1", 3, 10}, {"G2", 2, 4}, {"G1", 1, 10}});
    // A settled month's stock summary moves with the check and back with the cancel.
    for (const QString& w : {kMain, kSecond})
      books::exec("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,100,1000)", {w});
    QMap<QString, QString> before = booksTables();
    expectPosted(checkTransfer(n));
    EXPECT_NE(booksTables(), before);
    EXPECT_DOUBLE_EQ(num("select js_sl from jxc_kcjs where ck_sn=? order by id desc limit 1", {kSecond}), 106);
    ASSERT_EQ(cancelChecked(n).status, Status::Cancelled);
    QMap<QString, QString> after = booksTables();
    before.remove("jxc_log");  // the operation log keeps both lines
    after.remove("jxc_log");
    EXPECT_EQ(tableDifferences(before, after), "");
    EXPECT_EQ(count("select count(*) from jxc_kcjs where js_sl=100 and js_zje=1000"), 2);
    books::exec("delete from jxc_kcjs");
  }
}

TEST_P(TransferCheck, GoodsTheSendingWarehouseNeverHadAreShort) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    costMethod(method);
    receive("G1", 5, 10, kSecond);
    const QString n = storeTransfer({{"G1", 1, 10}});
    const QString before = booksSnapshot();
    const docs::ActionResult r = checkTransfer(n);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_TRUE(r.message.contains("G1")) << r.message.toStdString();
    EXPECT_EQ(booksSnapshot(), before);
    EXPECT_EQ(count("select count(*) from jxc_kcsp where g_sn='G1' and ck_sn=?", {kMain}), 0);
  }
}

// A line whose quantity cannot be brought to the base unit is refused after the header's own
// refusal, and nothing is written.
TEST_P(TransferCheck, ALineWithoutABaseQuantityIsRefusedAfterTheHeader) {
  costMethod(0);
  receive("G1", 10, 10);
  struct Case {
    std::vector<const char*> changes;
    QString message;  // %1: the transfer's number
  };
  const QString unconvertible = QStringLiteral("商品“螺丝”的数量或基本单位数量为0，无法换算基本单位单价，不能审核！");
  for (const Case& c :
       {Case{{"update jxc_dbsp set db_zsl=0 where gl_djh=?"}, unconvertible},
        Case{{"update jxc_dbsp set db_zsl=0 where gl_djh=?", "update jxc_kcdbd set ck_in='999999' where gl_djh=?"},
             "单据%1的经办人或仓库不存在，不能审核！"}}) {
    SCOPED_TRACE(c.message.toStdString());
    const QString n = storeTransfer({{"G1", 2, 10}});
    for (const char* change : c.changes) dm().execSql(QString::fromUtf8(change), {n});
    const QString before = booksSnapshot();
    const docs::ActionResult r = checkTransfer(n);
    EXPECT_EQ(r.status, Status::Refused);
    EXPECT_EQ(r.message.toStdString(),
              (c.message.contains(QStringLiteral("%1")) ? c.message.arg(n) : c.message).toStdString());
    EXPECT_EQ(booksSnapshot(), before);
  }
}

VERINTO_ENGINES(TransferCheck);

}  // namespace
