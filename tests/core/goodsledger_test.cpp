// The walk of the goods ledger: running quantity, value and average cost after each row.
#include <gtest/gtest.h>

#include <array>

#include "core/comm.h"
#include "db/datamodule.h"
#include "support/books.h"

using namespace testing_support;

namespace {

struct Row {
  QString flag;
  QString date;
  double sl;
  double je;
  double dj;
  double zcb = 0;
};

class GoodsLedger : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    if (IsSkipped()) return;
    addGoods("20000001", "螺丝", 4, 0);
    dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl,kc_zcb) values (0,0,0,'20000001','100001',0,0)");
  }

  QString insert(const Row& r, const QString& goods = "20000001") {
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_dj,gl_zcb,gl_sqsl,gl_sqje,"
                 "gl_kc,gl_kczje,gl_pjjj) values (?,'T',?,?,'100001',?,?,?,?,0,0,0,0,0)",
                 {r.flag, r.date, goods, r.sl, r.je, r.dj, r.zcb});
    return text("select max(id) from jxc_goodslist");
  }
  // Inserts and recomputes each row in turn, as the postings do.
  QStringList post(const std::vector<Row>& rows) {
    QStringList ids;
    for (const Row& r : rows) {
      ids << insert(r);
      recalcMovingAverage(ids.last(), "0");
    }
    return ids;
  }
  double col(const QString& id, const char* column) {
    return num(QStringLiteral("select %1 from jxc_goodslist where id=?").arg(column), {id.toLongLong()});
  }
  double stock(const char* column) {
    return num(QStringLiteral("select %1 from jxc_kcsp where g_sn='20000001' and ck_sn='100001'").arg(column));
  }
};

struct WalkCase {
  const char* name;
  int costMethod;
  std::vector<Row> rows;
  double sqsl, sqje, kc, kczje, pjjj;  // of the last row
};

}  // namespace

TEST_P(GoodsLedger, TableOfWalks) {
  const std::vector<WalkCase> cases = {
      {"first receipt, moving average", 0, {{"cj", "2023-05-01", 10, 50, 5}}, 0, 0, 10, 50, 5},
      {"first receipt, FIFO", 1, {{"cj", "2023-05-01", 10, 50, 5}}, 0, 0, 10, 50, 5},
      {"second receipt averages", 0,
       {{"cj", "2023-05-01", 10, 50, 5}, {"cj", "2023-05-02", 10, 60, 6}}, 10, 50, 20, 110, 5.5},
      {"sale keeps the average, moving average", 0,
       {{"cj", "2023-05-01", 10, 50, 5}, {"cj", "2023-05-02", 10, 60, 6}, {"xs", "2023-05-03", 14, 140, 10, 77}},
       20, 110, 6, 33, 5.5},
      {"sale takes its cost, FIFO", 1,
       {{"cj", "2023-05-01", 10, 50, 5}, {"cj", "2023-05-02", 10, 60, 6}, {"xs", "2023-05-03", 14, 140, 10, 74}},
       20, 110, 6, 36, 6},
      {"return of the whole stock leaves at the average, moving average", 0,
       {{"cj", "2023-05-01", 10, 50, 5}, {"ct", "2023-05-02", -10, -48, 4.8, -50}}, 10, 50, 0, 0, 5},
      {"receipt after selling below zero averages absolute values", 0,
       {{"xs", "2023-05-01", 3, 30, 10}, {"cj", "2023-05-02", 10, 40, 4}}, -3, 0, 7, 21.56, 3.08},
      {"sales return under FIFO adds its cost back", 1,
       {{"cj", "2023-05-01", 10, 50, 5}, {"xt", "2023-05-02", -2, -24, 12, -10}}, 10, 50, 12, 60, 5},
      {"unknown code moves nothing, moving average", 0,
       {{"cj", "2023-05-01", 10, 50, 5}, {"zz", "2023-05-02", 5, 20, 4}}, 10, 50, 10, 50, 5},
      {"unknown code adds its amount, FIFO", 1,
       {{"cj", "2023-05-01", 10, 50, 5}, {"zz", "2023-05-02", 5, 20, 4}}, 10, 50, 10, 70, 7},
      {"loss walks at the average", 0,
       {{"cj", "2023-05-01", 10, 50, 5}, {"bs", "2023-05-02", -4, -40, 10}}, 10, 50, 6, 30, 5},
      {"transfer out over positive stock leaves at the average", 0,
       {{"cj", "2023-05-01", 10, 50, 5}, {"db", "2023-05-02", -5, -30, 6}}, 10, 50, 5, 25, 5},
      {"sale dated before the receipt it drew on, FIFO: in less out, no sign turned", 1,
       {{"cj", "2023-05-05", 1, 100, 100}, {"xs", "2023-05-07", 2, 0, 0, 10}, {"cj", "2023-05-07 10:00", 10, 50, 5}},
       -1, 90, 9, 140, 15.55555556},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    dm().execSql("delete from jxc_goodslist");
    setSetting("cs_cs032", c.costMethod);
    const QStringList ids = post(c.rows);
    const QString last = ids.last();
    EXPECT_NEAR(col(last, "gl_sqsl"), c.sqsl, 1e-8);
    EXPECT_NEAR(col(last, "gl_sqje"), c.sqje, 1e-8);
    EXPECT_NEAR(col(last, "gl_kc"), c.kc, 1e-8);
    EXPECT_NEAR(col(last, "gl_kczje"), c.kczje, 1e-8);
    EXPECT_NEAR(col(last, "gl_pjjj"), c.pjjj, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), c.kczje, 1e-8);
  }
}

// Moving average: 10 at 5, then an outgoing row of 3 at 6 over that positive stock.  The
// codes whose average rule still takes outgoing rows (pd, kb) take the row's own 18 off: 32
// over 7 pieces, an average of 4.57 and a value of 7 × 4.57; a purchase return (ct), a
// transfer (db) and a production return (st) leave at the average, whatever their price;
// split and the bundle balance (cf, bh) leave the average of outgoing rows as it was.  At 20
// a piece the row's own 60 is more than the 50 the stock is worth: pd and kb then leave at
// the average too, rather than turning the -10 left into +10.01 (7 at 1.43).
TEST_P(GoodsLedger, OutgoingRowOverPositiveStockTakesItsOwnAmountOff) {
  struct Case {
    const char* flag;
    double average, value;
    double price = 6;
  };
  const std::vector<Case> cases = {{"ct", 5, 35},       {"st", 5, 35},       {"db", 5, 35},
                                   {"pd", 4.57, 31.99}, {"kb", 4.57, 31.99}, {"cf", 5, 35},
                                   {"bh", 5, 35},       {"st", 5, 35, 20},   {"db", 5, 35, 20},
                                   {"pd", 5, 35, 20},   {"kb", 5, 35, 20}};
  setSetting("cs_cs032", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1 at %2").arg(QLatin1String(c.flag)).arg(c.price).toStdString());
    dm().execSql("delete from jxc_goodslist");
    const QStringList ids =
        post({{"cj", "2023-05-01", 10, 50, 5}, {c.flag, "2023-05-02", -3, -3 * c.price, c.price}});
    EXPECT_NEAR(col(ids.last(), "gl_kc"), 7, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_pjjj"), c.average, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_kczje"), c.value, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), c.value, 1e-8);
  }
  // Two outgoing rows from nothing leave at the goods' average, whatever their own amounts:
  // -5 at 3.
  dm().execSql("delete from jxc_goodslist");
  dm().execSql("update jxc_goods set g_pjjj=3 where g_sn='20000001'");
  for (const char* flag : {"ct", "st"}) {
    SCOPED_TRACE(flag);
    dm().execSql("delete from jxc_goodslist");
    const QStringList ids = post({{flag, "2023-05-01", -3, -18, 6}, {flag, "2023-05-02", -2, -10, 5}});
    EXPECT_NEAR(col(ids.last(), "gl_kc"), -5, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_pjjj"), 3, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_kczje"), -15, 1e-8);
  }
}

// Moving average, negative stock allowed: 10 at 5, then an outgoing row of 11 at 10 takes the
// running quantity across zero.  It leaves -1 at the average the stock had (worth -5, not the
// -60 of averaging its own 110 over what is left), and the next receipt of 10 at 5 gives 9 at
// 5 = 45.  A row that stops at zero or above keeps the average rule (the first table).
TEST_P(GoodsLedger, OutgoingRowAcrossZeroKeepsTheAverageItHad) {
  struct Case {
    const char* flag;
    double sl, je;  // the outgoing row as its code stores it
  };
  const std::vector<Case> cases = {{"ct", -11, -110}, {"st", -11, -110}, {"kb", -11, -110},
                                   {"db", -11, -110}, {"pd", -11, -110}, {"xs", 11, 110}};
  setSetting("cs_cs032", 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    dm().execSql("delete from jxc_goodslist");
    const QStringList ids = post({{"cj", "2023-05-01", 10, 50, 5}, {c.flag, "2023-05-02", c.sl, c.je, 10}});
    EXPECT_NEAR(col(ids.last(), "gl_kc"), -1, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_pjjj"), 5, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_kczje"), -5, 1e-8);
    const QStringList more = post({{"cj", "2023-05-03", 10, 50, 5}});
    EXPECT_NEAR(col(more.last(), "gl_sqje"), -5, 1e-8);
    EXPECT_NEAR(col(more.last(), "gl_kc"), 9, 1e-8);
    EXPECT_NEAR(col(more.last(), "gl_pjjj"), 5, 1e-8);
    EXPECT_NEAR(col(more.last(), "gl_kczje"), 45, 1e-8);
    EXPECT_NEAR(stock("kc_zcb"), 45, 1e-8);
  }
  // Below zero already, an outgoing row leaves at the average too: -1 at 5, then 2 more at 8
  // out gives -3 at 5, worth -15 (not the -21 at 7 of averaging its own amount).
  for (const char* flag : {"ct", "st", "kb", "db", "pd"}) {
    SCOPED_TRACE(flag);
    dm().execSql("delete from jxc_goodslist");
    const QStringList ids = post({{"cj", "2023-05-01", 10, 50, 5},
                                  {flag, "2023-05-02", -11, -110, 10},
                                  {flag, "2023-05-03", -2, -16, 8}});
    EXPECT_NEAR(col(ids.last(), "gl_kc"), -3, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_pjjj"), 5, 1e-8);
    EXPECT_NEAR(col(ids.last(), "gl_kczje"), -15, 1e-8);
  }
}

// Moving average: every outgoing code from a stock above zero (10 at 5), at zero (10 in and 10
// sold at 5) and below it (-1 at 5), going out by 3 (staying above zero), by 10 (to zero) or
// by 11 (across it), always at a price of 8 per piece.  What stays is worth its quantity at
// the average the stock had, except over positive stock where the codes whose average rule
// still takes outgoing rows (kb, pd) take their own amount off as before and, emptying the
// stock, price at their own price.  A purchase return, a transfer, a production return and a
// sale always leave at the average.  The next receipt of 10 at 5 then averages to 5 whatever
// went before.
TEST_P(GoodsLedger, OutgoingRowsLeaveAtTheAverageFromAnyStart) {
  setSetting("cs_cs032", 0);
  struct Start {
    const char* name;
    std::vector<Row> rows;
    double q;
  };
  const std::vector<Start> starts = {
      {"above zero", {{"cj", "2023-05-01", 10, 50, 5}}, 10},
      {"at zero", {{"cj", "2023-05-01", 10, 50, 5}, {"xs", "2023-05-01", 10, 100, 10, 50}}, 0},
      {"below zero", {{"cj", "2023-05-01", 10, 50, 5}, {"xs", "2023-05-01", 11, 110, 10, 55}}, -1},
  };
  for (const char* flag : {"ct", "st", "kb", "db", "pd", "xs"}) {
    const bool issue = QString::fromLatin1(flag) == QLatin1String("xs");
    const bool ownAmount = QString::fromLatin1(flag) == QLatin1String("kb") || QString::fromLatin1(flag) == QLatin1String("pd");
    for (const Start& start : starts) {
      for (double out : {3.0, 10.0, 11.0}) {
        SCOPED_TRACE(QString("%1 %2 out %3").arg(QLatin1String(flag), QLatin1String(start.name)).arg(out).toStdString());
        dm().execSql("delete from jxc_goodslist");
        post(start.rows);
        const double sl = issue ? out : -out, je = issue ? 8 * out : -8 * out;
        const QStringList ids = post({{flag, "2023-05-02", sl, je, 8, 5 * sl}});
        const double q = start.q - out;
        double average = 5, value = 5 * q;
        if (ownAmount && start.q > 0 && q > 0) {  // 50 - 24 over 7
          average = 3.71;
          value = 25.97;
        } else if (ownAmount && start.q > 0 && q == 0) {
          average = 8;
        }
        EXPECT_NEAR(col(ids.last(), "gl_sqsl"), start.q, 1e-8);
        EXPECT_NEAR(col(ids.last(), "gl_kc"), q, 1e-8);
        EXPECT_NEAR(col(ids.last(), "gl_pjjj"), average, 1e-8);
        EXPECT_NEAR(col(ids.last(), "gl_kczje"), value, 1e-8);
        EXPECT_NEAR(stock("kc_zcb"), value, 1e-8);
        const QStringList next = post({{"cj", "2023-05-03", 10, 50, 5}});
        EXPECT_NEAR(col(next.last(), "gl_kc"), q + 10, 1e-8);
        EXPECT_NEAR(col(next.last(), "gl_pjjj"), ownAmount && start.q > 0 && q > 0 ? 4.47 : 5, 1e-8);  // 75.97 over 17
      }
    }
  }
}

TEST_P(GoodsLedger, BackDatedRowIsWalkedInItsPlace) {
  setSetting("cs_cs032", 0);
  const QStringList ids = post({{"cj", "2023-05-01", 10, 50, 5}, {"cj", "2023-05-10", 10, 70, 7}});
  const QString early = insert({"cj", "2023-05-05", 10, 60, 6});
  recalcMovingAverage(early, "0");
  EXPECT_NEAR(col(early, "gl_sqsl"), 10, 1e-8);
  EXPECT_NEAR(col(early, "gl_pjjj"), 5.5, 1e-8);
  EXPECT_NEAR(col(ids[1], "gl_sqsl"), 20, 1e-8);
  EXPECT_NEAR(col(ids[1], "gl_sqje"), 110, 1e-8);
  EXPECT_NEAR(col(ids[1], "gl_kc"), 30, 1e-8);
  EXPECT_NEAR(col(ids[1], "gl_kczje"), 180, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 180, 1e-8);
  EXPECT_NEAR(stock("kc_cbj"), 6, 1e-8);
}

TEST_P(GoodsLedger, SameDateRowsGoInIdOrderAndAnEarlierTimeIsNotWalked) {
  setSetting("cs_cs032", 0);
  const QStringList ids = post({{"cj", "2023-05-01", 10, 50, 5}, {"cj", "2023-05-01", 10, 70, 7}});
  EXPECT_NEAR(col(ids[1], "gl_sqsl"), 10, 1e-8);
  // A row with a time sorts after the plain date of the same day.
  const QString timed = insert({"cj", "2023-05-01 14:30", 10, 90, 9});
  recalcMovingAverage(timed, "0");
  EXPECT_NEAR(col(timed, "gl_sqsl"), 20, 1e-8);
  EXPECT_NEAR(col(timed, "gl_kc"), 30, 1e-8);
}

TEST_P(GoodsLedger, ExclusionLeavesTheRowOut) {
  setSetting("cs_cs032", 0);
  const QStringList ids = post({{"cj", "2023-05-01", 10, 50, 5}, {"cj", "2023-05-02", 4, 24, 6}, {"cj", "2023-05-03", 6, 36, 6}});
  const double before = col(ids[1], "gl_kc");
  recalcMovingAverage(ids[1], "1");
  EXPECT_NEAR(col(ids[1], "gl_kc"), before, 1e-8);  // keeps its old values
  EXPECT_NEAR(col(ids[2], "gl_sqsl"), 10, 1e-8);    // the next row no longer counts it
  EXPECT_NEAR(col(ids[2], "gl_kc"), 16, 1e-8);
}

// The setting cs_cs009 no longer freezes the stock row's average under moving average: it
// follows the walk like its value (a frozen average left the next document leaving at it).
TEST_P(GoodsLedger, SettingCs009NoLongerFreezesTheAverageOfTheStockRow) {
  setSetting("cs_cs032", 0);
  setSetting("cs_cs009", 1);
  dm().execSql("update jxc_kcsp set kc_cbj=9 where g_sn='20000001'");
  post({{"cj", "2023-05-01", 10, 50, 5}});
  EXPECT_NEAR(stock("kc_cbj"), 5, 1e-8);
  EXPECT_NEAR(stock("kc_zcb"), 50, 1e-8);
  setSetting("cs_cs032", 1);
  post({{"cj", "2023-05-02", 10, 70, 7}});
  EXPECT_NEAR(stock("kc_cbj"), 6, 1e-8);  // FIFO always refreshes it
}

TEST_P(GoodsLedger, BalancingGoodsAndMissingRowsAreNeverWalked) {
  dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl,kc_zcb) values (0,0,0,'00000000','100001',0,0)");
  const QString b = insert({"cj", "2023-05-01", 0, -50, 0}, "00000000");
  recalcMovingAverage(b, "0");
  EXPECT_DOUBLE_EQ(col(b, "gl_kczje"), 0);
  EXPECT_DOUBLE_EQ(num("select kc_zcb from jxc_kcsp where g_sn='00000000'"), 0);
  recalcMovingAverage("999999", "0");
  recalcMovingAverage("", "0");
  EXPECT_DOUBLE_EQ(stock("kc_zcb"), 0);
}

TEST_P(GoodsLedger, FirstRowStartsFromTheGoodsAverage) {
  setSetting("cs_cs032", 0);
  dm().execSql("update jxc_goods set g_pjjj=3 where g_sn='20000001'");
  // A sale before any receipt is valued at the goods' average.
  const QStringList ids = post({{"xs", "2023-05-01", 2, 20, 10}});
  EXPECT_NEAR(col(ids[0], "gl_pjjj"), 3, 1e-8);
  EXPECT_NEAR(col(ids[0], "gl_kczje"), -6, 1e-8);
}

// A posting's walks start at its own rows in the middle of a day of several rows (an earlier
// time of the day entered later, rows after it at the same time, a later day): every walk,
// several at once or one alone, rewrites from its start row on what a walk of the whole
// ledger writes, reads its opening from the row before, and leaves the rows before it alone.
TEST_P(GoodsLedger, WalksFromARowAmongSameDayRowsMatchTheWholeWalk) {
  setSetting("cs_cs032", 0);
  addGoods("20000002", "垫圈", 4, 0);
  dm().execSql("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl,kc_zcb) values (0,0,0,'20000002','100001',0,0)");
  const QString day = "2023-05-02 09:00";
  QStringList ids;
  for (const auto& [row, goods] : std::vector<std::pair<Row, QString>>{
           {{"cj", "2023-05-01", 10, 50, 5}, "20000001"},  {{"cj", day, 10, 70, 7}, "20000001"},
           {{"cj", day, 5, 20, 4}, "20000002"},            {{"xs", day, 4, 40, 10}, "20000001"},
           {{"cj", day, 5, 30, 6}, "20000002"},            {{"cj", day, 6, 54, 9}, "20000001"},
           {{"cj", "2023-05-03", 2, 12, 6}, "20000001"},   {{"xs", "2023-05-04", 3, 30, 10}, "20000002"},
           {{"cj", "2023-05-02 08:00", 4, 32, 8}, "20000001"}}) {
    ids << insert(row, goods);
    recalcMovingAverage(ids.last(), "0");
  }
  auto ledger = [] {
    QStringList out;
    books::Rows r = books::select("select id,gl_sqsl,gl_sqje,gl_pjjj,gl_kc,gl_kczje from jxc_goodslist order by id");
    for (int i = 0; i < r.size(); ++i)
      out << QString("%1: %2 %3 %4 %5 %6")
                 .arg(r.integer(i, 0))
                 .arg(r.num(i, 1), 0, 'f', 6)
                 .arg(r.num(i, 2), 0, 'f', 6)
                 .arg(r.num(i, 3), 0, 'f', 6)
                 .arg(r.num(i, 4), 0, 'f', 6)
                 .arg(r.num(i, 5), 0, 'f', 6);
    return out;
  };
  const QStringList whole = ledger();
  // The running quantity before the sale of 20000001: the 08:00 row counts, being earlier.
  EXPECT_NEAR(col(ids[3], "gl_sqsl"), 24, 1e-8);
  EXPECT_NEAR(col(ids[6], "gl_kc"), 28, 1e-8);
  // The rows from each start on spoilt, and the opening columns of the rows before it that a
  // walk must not rewrite.
  const qlonglong start1 = ids[3].toLongLong(), start2 = ids[4].toLongLong();
  auto spoil = [&] {
    dm().execSql("update jxc_goodslist set gl_sqsl=-1,gl_sqje=-1,gl_pjjj=-1,gl_kc=-1,gl_kczje=-1 where "
                 "gl_kdrq>? or (gl_kdrq=? and id>=?) and g_sn='20000001' or (gl_kdrq=? and id>=?) and g_sn='20000002'",
                 {day, day, start1, day, start2});
    dm().execSql("update jxc_goodslist set gl_sqsl=-2,gl_sqje=-2 where id in (?,?,?)",
                 {ids[1].toLongLong(), ids[2].toLongLong(), ids[8].toLongLong()});
  };
  auto unspoilt = [&](QStringList rows) {
    for (int i : {1, 2, 8}) rows[i] = whole[i];
    return rows;
  };
  spoil();
  books::WalkWrites writes;
  const std::vector<books::WalkEnd> ends =
      books::walkLedgers({{"20000001", "100001", day, "cj", start1}, {"20000002", "100001", day, "cj", start2}}, writes);
  writes.write();
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0].state.q, 28, 1e-8);
  EXPECT_NEAR(ends[1].state.q, 7, 1e-8);
  EXPECT_NEAR(col(ids[1], "gl_sqsl"), -2, 1e-8);
  EXPECT_NEAR(col(ids[2], "gl_sqsl"), -2, 1e-8);
  EXPECT_NEAR(col(ids[8], "gl_sqsl"), -2, 1e-8);
  EXPECT_EQ(unspoilt(ledger()), whole);
  spoil();
  books::recalcMovingAverageFrom("20000001", "100001", day, "cj", 0, start1);
  books::recalcMovingAverageFrom("20000002", "100001", day, "cj", 0, start2);
  EXPECT_NEAR(col(ids[8], "gl_sqsl"), -2, 1e-8);
  EXPECT_EQ(unspoilt(ledger()), whole);
}

// The rewritten rows store the same running columns whether they go one by one (a few rows)
// or all in one statement (a back-dated walk's many): values halfway between two eighth
// decimals round away from zero either way.
TEST_P(GoodsLedger, RewrittenRowsStoreTheSameValuesOneByOneOrTogether) {
  const std::vector<std::array<double, 5>> values{
      {0.001953125, -0.001953125, 1.998046875, 12345.5, 0},
      {123456789.12345678, -98765432.1, 1e12 + 0.5, 0.00000001, -0.00000001},
      {33554431.99999999, 4503599627370.5, -2.5, 7, -1234.00390625}};
  const int n = static_cast<int>(values.size());
  QStringList ids;
  for (int i = 0; i < 3 * n; ++i) ids << insert({"cj", "2023-05-01", 1, 1, 1});
  const auto stored = [&](int from) {
    QStringList out;
    for (int i = 0; i < n; ++i)
      for (const char* column : {"gl_sqsl", "gl_sqje", "gl_pjjj", "gl_kc", "gl_kczje"})
        out << QString::number(col(ids[from + i], column), 'f', 8);
    return out;
  };
  // One by one: a few rows at a time.
  books::WalkWrites few;
  for (int i = 0; i < n; ++i) few.add(ids[i].toLongLong(), values[static_cast<size_t>(i)]);
  few.write();
  // Together: more rows than that, the same values twice over.
  books::WalkWrites many;
  for (int i = n; i < 3 * n; ++i) many.add(ids[i].toLongLong(), values[static_cast<size_t>(i % n)]);
  many.write();
  const QStringList oneByOne = stored(0);
  EXPECT_EQ(stored(n), oneByOne);
  EXPECT_EQ(stored(2 * n), oneByOne);
  EXPECT_EQ(oneByOne[0], QStringLiteral("0.00195313"));
  EXPECT_EQ(oneByOne[1], QStringLiteral("-0.00195313"));
  EXPECT_EQ(oneByOne[2], QStringLiteral("1.99804688"));
  EXPECT_EQ(oneByOne[14], QStringLiteral("-1234.00390625"));
}

VERINTO_ENGINES(GoodsLedger);
