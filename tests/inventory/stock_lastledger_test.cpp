// The last ledger row of each goods and warehouse at a moment: ties, cut-offs and a
// randomized comparison with a plain walk, on both engines.
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <map>

#include "core/lastledger.h"
#include "db/datamodule.h"
#include "support/books.h"

namespace stock_lastledger_tests {

using namespace testing_support;

class LastLedger : public BooksTest {};

// The balance kc also goes in as the quantity, at a fixed average of 2, so a row of 7 carries the
// value 14. The returned id is the table's largest, which is the new row's as long as ids rise and
// nothing else writes in between.
qlonglong lastLedgerInsert(const QString& goods, const QString& wh, const QString& date, double kc) {
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ck_name,gl_sl,gl_kc,gl_pjjj,gl_kczje) "
               "values ('cj','CJ1',?,?,?,'仓',?,?,2,?)",
               {date, goods, wh, kc, kc, kc * 2});
  return num("select max(id) from jxc_goodslist");
}

TEST_P(LastLedger, TiesCutoffsAndTheLastMinuteOfTheDay) {
  const qlonglong first = lastLedgerInsert("G1", "W1", "2024-03-01 10:00", 5);
  const qlonglong tieLow = lastLedgerInsert("G1", "W1", "2024-03-02 09:00", 6);
  // Goods, warehouse and date equal tieLow's, so only the id can decide; the larger one must win.
  const qlonglong tieHigh = lastLedgerInsert("G1", "W1", "2024-03-02 09:00", 7);
  // Written later but dated earlier: the date decides, not the id.
  const qlonglong olderDate = lastLedgerInsert("G1", "W1", "2024-03-01 11:00", 8);
  // Dated in the day's last minute, so a cut-off at 23:59:59 must still take it in.
  const qlonglong lateMinute = lastLedgerInsert("G2", "W1", "2024-03-02 23:59", 9);
  const qlonglong otherWh = lastLedgerInsert("G1", "W2", "2024-03-05", 10);

  struct Case {
    const char* moment;
    const char* warehouse;
    std::map<QString, qlonglong> expected;  // "goods/warehouse" -> id
  };
  // W2's only row is dated 5 March, so just the two cut-offs at the end of the month can tell the
  // warehouse filters apart: W1 drops that row and -1 keeps it. The first cut-off lies before
  // every row and expects an empty map.
  const Case cases[] = {
      {"2024-02-28 23:59:59", "", {}},
      {"2024-03-01 10:30", "", {{"G1/W1", first}}},
      {"2024-03-01 23:59:59", "", {{"G1/W1", olderDate}}},
      {"2024-03-02 23:59:59", "", {{"G1/W1", tieHigh}, {"G2/W1", lateMinute}}},
      {"2024-03-31 23:59:59", "W1", {{"G1/W1", tieHigh}, {"G2/W1", lateMinute}}},
      {"2024-03-31 23:59:59", "-1", {{"G1/W1", tieHigh}, {"G1/W2", otherWh}, {"G2/W1", lateMinute}}},
  };
  for (const Case& c : cases) {
    std::map<QString, qlonglong> got;
    for (const testing_support::LastLedgerRow& r : testing_support::lastLedgerRows(c.moment, {.warehouse = c.warehouse}))
      got[r.goods + "/" + r.warehouse] = r.id;
    EXPECT_EQ(got, c.expected) << c.moment << " " << c.warehouse;
  }
  EXPECT_EQ(books::endOfDay("2024-03-02"), QString("2024-03-02 23:59:59"));
  // With the goods given too, G2's row of the same day falls away and one row is left.
  const auto g1 = testing_support::lastLedgerRows(books::endOfDay("2024-03-02"), {.warehouse = "W1", .goods = "G1"});
  ASSERT_EQ(g1.size(), 1u);
  EXPECT_EQ(g1[0].id, tieHigh);
  EXPECT_NEAR(g1[0].qty, 7, 1e-8);
  EXPECT_NEAR(g1[0].value, 14, 1e-8);
  EXPECT_NEAR(g1[0].average, 2, 1e-8);
  (void)tieLow;
}

TEST_P(LastLedger, EqualsAPlainWalkOnRandomBooks) {
  // The fixed seed gives the same rows on each run, so a failure can be repeated.
  QRandomGenerator rng(37);
  const QStringList days{"2024-01-01", "2024-01-01 08:00", "2024-01-02", "2024-01-02 23:59", "2024-01-03 12:00",
                         "2024-01-04"};
  // Twelve goods, three warehouses and six dates make 216 combinations; 300 rows must therefore
  // repeat some of them, which guarantees ties that only the id settles.
  for (int i = 0; i < 300; ++i)
    lastLedgerInsert(QString("G%1").arg(rng.bounded(12)), QString("W%1").arg(rng.bounded(3)),
                     days[rng.bounded(days.size())], rng.bounded(100));
  // The last moment has no time of day, so it leaves out the rows dated 12:00 on the 3rd.
  for (const QString& moment : {QString("2024-01-01 23:59:59"), QString("2024-01-02 23:59:59"), QString("2024-01-03")}) {
    // The plain walk: every row up to the moment in (date, id) order; the last one wins.
    std::map<QString, qlonglong> walk;
    Query q(&dm().ADOConn);
    q.setSql("select g_sn,ck_sn,id from jxc_goodslist where gl_kdrq<=? order by gl_kdrq,id", {moment});
    q.open();
    while (q.next()) walk[q.str("g_sn") + "/" + q.str("ck_sn")] = q.value("id").toLongLong();
    std::map<QString, qlonglong> got;
    for (const testing_support::LastLedgerRow& r : testing_support::lastLedgerRows(moment)) got[r.goods + "/" + r.warehouse] = r.id;
    // Comparing whole maps catches a missing or surplus pair as well as a wrong id.
    EXPECT_EQ(got, walk) << moment.toStdString();
  }
}

VERINTO_ENGINES(LastLedger);

}  // namespace stock_lastledger_tests
