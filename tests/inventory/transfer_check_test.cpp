// Checking a stock transfer: the ledger rows, stock, costs and FIFO batches it writes, its
// atomicity, its shortage test, and that cancelling the check gives the books back.
#include <gtest/gtest.h>

#include <random>

#include "core/cancelframe.h"
#include "core/docactions.h"
#include "documents/batchactions.h"
#include "transferfixture.h"

using namespace testing_support;
using namespace transfertest;
using Status = docs::ActionResult::Status;

namespace {

class TransferCheck : public TransferTest {
 protected:
  // The tables whose rows differ, with both versions.
  static std::string tableDifferences(const QMap<QString, QString>& a, const QMap<QString, QString>& b) {
    std::string out;
    for (auto it = a.constBegin(); it != a.constEnd(); ++it)
      if (b.value(it.key()) != it.value())
        out += it.key().toStdString() + ":\n" + it.value().toStdString() + "\n--\n" + b.value(it.key()).toStdString();
    return out;
  }
  static void expectPosted(const docs::ActionResult& r) {
    ASSERT_EQ(r.status, Status::Posted) << r.message.toStdString();
  }
  // Cancels the check, answering every question "Yes".
  static docs::ActionResult cancelAccepting(const QString& number) {
    const docs::Prepared p = docs::prepareCancel(docs::kind("DB"), number);
    EXPECT_FALSE(p.refused()) << p.refusal.toStdString();
    return docs::runCancel(docs::kind("DB"), number, {p.questions});
  }
};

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

TEST_P(TransferCheck, FifoTakesTheChosenBatchFirstThenTheOldest) {
  costMethod(1);
  const QString oldest = receive("G1", 4, 6, kMain, "2023-05-01");
  const QString chosen = receive("G1", 5, 9, kMain, "2023-05-03");
  const qlonglong chosenKey = books::scalar("select id2 from jxc_rklist where gl_djh=?", {chosen}).toLongLong();
  const QString n = storeTransfer({{"G1", 8, 9, 1, chosen, chosenKey}, {"G2", 0, 4}});
  books::exec("delete from jxc_dbsp where gl_djh=? and g_sn='G2'", {n});
  expectPosted(checkTransfer(n));
  books::Rows taken = books::select("select gl_djh2,gl_sl from jxc_cklist where gl_djh=? order by id", {n});
  ASSERT_EQ(taken.size(), 2);
  EXPECT_EQ(taken.str(0, 0), chosen);
  EXPECT_DOUBLE_EQ(taken.num(0, 1), 5);
  EXPECT_EQ(taken.str(1, 0), oldest);
  EXPECT_DOUBLE_EQ(taken.num(1, 1), 3);
  const qlonglong line = books::scalar("select id from jxc_dbsp where gl_djh=?", {n}).toLongLong();
  books::Rows made = books::select("select ck_sn,gl_sl,gl_sysl,gl_dj,id2 from jxc_rklist where gl_djh=?", {n});
  ASSERT_EQ(made.size(), 1);
  EXPECT_EQ(made.str(0, 0), kSecond);
  EXPECT_DOUBLE_EQ(made.num(0, 1), 8);
  EXPECT_DOUBLE_EQ(made.num(0, 2), 8);
  EXPECT_DOUBLE_EQ(made.num(0, 3), 9);
  EXPECT_EQ(made.integer(0, 4), line);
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
    ASSERT_EQ(cancelAccepting(n).status, Status::Cancelled);
    QMap<QString, QString> after = booksTables();
    before.remove("jxc_log");  // the operation log keeps both lines
    after.remove("jxc_log");
    EXPECT_EQ(tableDifferences(before, after), "");
    EXPECT_EQ(count("select count(*) from jxc_kcjs where js_sl=100 and js_zje=1000"), 2);
    books::exec("delete from jxc_kcjs");
  }
}

TEST_P(TransferCheck, AFailureAtAnyStatementLeavesNothing) {
  for (int method : {0, 1}) {
    SCOPED_TRACE(method);
    costMethod(method);
    receive("G1", 10, 10);
    const QString n = storeTransfer({{"G1", 3, 10}, {"G2", 0, 4}});
    const QMap<QString, QString> before = booksTables();
    int statements = 0;
    {
      Transaction outer(books::conn());
      books::testhooks::resetStatementCount();
      expectPosted(checkTransfer(n));
      statements = books::testhooks::statementsRun();
      outer.rollback();
    }
    ASSERT_EQ(booksTables(), before);
    ASSERT_GT(statements, 5);
    for (int k = 1; k <= statements; ++k) {
      books::testhooks::failAtStatement(k);
      EXPECT_ANY_THROW(checkTransfer(n)) << "statement " << k;
      books::testhooks::failAtStatement(0);
      ASSERT_EQ(booksTables(), before) << "after a failure at statement " << k;
    }
    expectPosted(checkTransfer(n));
  }
}

TEST_P(TransferCheck, AVanishedHeaderPostsNothingAndSaysSo) {
  costMethod(0);
  receive("G1", 10, 10);
  const QString n = storeTransfer({{"G1", 3, 10}});
  books::exec("delete from jxc_kcdbd where gl_djh=?", {n});
  const QString before = booksSnapshot();
  const docs::ActionResult r = checkTransfer(n);
  EXPECT_EQ(r.status, Status::Refused);
  EXPECT_FALSE(r.message.isEmpty());
  EXPECT_EQ(booksSnapshot(), before);
  // Checking a checked transfer again changes nothing.
  const QString m = storeTransfer({{"G1", 1, 10}});
  expectPosted(checkTransfer(m));
  const QString checked = booksSnapshot();
  EXPECT_EQ(checkTransfer(m).status, Status::AlreadyChecked);
  EXPECT_EQ(booksSnapshot(), checked);
}

struct TransferShortageCase {
  int method;
  bool negativeAllowed;
  bool accepted;
  Status expected;
};

TEST_P(TransferCheck, ShortageByCostMethodAndSetting) {
  const TransferShortageCase cases[] = {
      {0, false, false, Status::Refused}, {0, true, false, Status::Refused}, {0, true, true, Status::Posted},
      {1, false, false, Status::Refused}, {1, false, true, Status::Refused}, {1, true, true, Status::Posted},
  };
  for (const TransferShortageCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.method << c.negativeAllowed << c.accepted);
    costMethod(c.method);
    setSetting("cs_kc", c.negativeAllowed ? 1 : 0);
    books::exec("delete from jxc_kcsp where g_sn='G2'");
    books::exec("delete from jxc_rklist where g_sn='G2'");
    receive("G2", 2, 4);
    const QString n = storeTransfer({{"G2", 5, 4}});
    const QString before = booksSnapshot();
    const docs::Prepared p = docs::prepareCheck(docs::kind("DB"), n);
    EXPECT_EQ(p.refused(), !c.negativeAllowed);
    EXPECT_TRUE(QString(p.refusal + p.questions.join("")).contains("G2"));
    const docs::ActionResult r = checkTransfer(n, c.accepted);
    EXPECT_EQ(r.status, c.expected) << r.message.toStdString();
    if (c.expected != Status::Posted) {
      EXPECT_EQ(booksSnapshot(), before);
      continue;
    }
    EXPECT_DOUBLE_EQ(stock("G2", kMain), -3);
    if (c.method == 1) {
      // The quantity no batch covers is recorded as a shortfall, never dropped.
      EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=?", {n}), 5);
      EXPECT_DOUBLE_EQ(num("select sum(gl_sl) from jxc_cklist where gl_djh=? and coalesce(gl_djh2,'')=''", {n}), 3);
    }
    ASSERT_EQ(cancelAccepting(n).status, Status::Cancelled);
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

TEST_P(TransferCheck, CheckAllGoesOnAfterARefusal) {
  costMethod(0);
  receive("G1", 10, 10);
  receive("G2", 1, 4);
  const QString a = storeTransfer({{"G1", 2, 10}});
  const QString b = storeTransfer({{"G2", 5, 4}});
  const QString c = storeTransfer({{"G1", 3, 10}});
  const documents::BatchSummary s = documents::checkAll(docs::kind("DB"), {a, b, c});
  EXPECT_EQ(s.done, 2);
  ASSERT_EQ(s.refusals.size(), 1u);
  EXPECT_EQ(s.refusals[0].number, b);
  EXPECT_TRUE(s.refusals[0].result.message.contains("G2"));
  EXPECT_EQ(count("select count(*) from jxc_kcdbd where db_status=1"), 2);
  EXPECT_DOUBLE_EQ(stock("G1", kSecond), 5);
}

// Random transfers between three warehouses among receipts and sales keep the books whole.
class TransferRandomBooks : public TransferCheck {
 protected:
  void play(int method) {
    costMethod(method);
    setSetting("cs_kc", 0);
    if (count("select count(*) from jxc_ckxx where ck_sn='100003'") == 0) addWarehouse("100003", "三仓库");
    const QStringList warehouses{kMain, kSecond, "100003"};
    const QStringList goods{"G1", "G2"};
    std::mt19937 rng(20230506 + method);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int transfers = 0;
    for (int i = 0; i < 40; ++i) {
      const QString g = goods[pick(2)];
      const QString w = warehouses[pick(3)];
      const QString day = QDate(2023, 5, 1).addDays(pick(6)).toString("yyyy-MM-dd");
      switch (pick(3)) {
        case 0:
          receive(g, 1 + pick(9), 1 + pick(20), w, day);
          break;
        case 1: {
          DocHeader h;
          h.date = day;
          h.warehouse = w;
          const QString n = storeSale(h, {{g, double(1 + pick(3)), 30}});
          checkSale(n, false);
          break;
        }
        default: {
          QString to = warehouses[pick(3)];
          if (to == w) to = warehouses[(warehouses.indexOf(w) + 1) % 3];
          const QString n = storeTransfer({{g, double(1 + pick(4)), double(1 + pick(15))}}, w, to, day + " 11:00");
          if (checkTransfer(n, false).posted()) ++transfers;
        }
      }
    }
    EXPECT_GT(transfers, 3);
    EXPECT_TRUE(booksViolations().isEmpty()) << booksViolations().join("\n").toStdString();
  }
};

TEST_P(TransferRandomBooks, MovingAverage) { play(0); }
TEST_P(TransferRandomBooks, Fifo) { play(1); }

VERINTO_ENGINES(TransferRandomBooks);
VERINTO_ENGINES(TransferCheck);

}  // namespace
