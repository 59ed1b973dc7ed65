// The purchase receipt screen's rules on SQLite (WAL), each with a floor measured in the same
// run so that the ratio, not the machine, is what a change moves:
// - the query over 100,000 checked receipts with 500,000 ledger rows: the first 100 rows of
//   the document view (floor: the first 100 headers by id), and the summary view of one year;
// - checking all of 1,000 and of 2,000 five-line receipts (floor: inserting their ledger rows
//   in one transaction);
// - a number switch that carries 500 draft lines of the operator (floor: one line insert);
// - the next receipt number with 1,000 and with 200,000 earlier receipt lines, on SQLite and
//   (on the durable server VERINTO_BENCH_PG names) PostgreSQL: the ratio of the two;
// - the next receipt number of a busy day of a new set, after 100 and after 10,000 lines of
//   that day, on both engines: the ratio of the two.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "benchdocs.h"
#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "documents/batchactions.h"
#include "documents/draftlines.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "purchasing/receiptqueries.h"

namespace {

using Clock = std::chrono::steady_clock;

// A fresh account set with five goods, signed in.
class Set : BenchAccountSet {
 public:
  Set() : BenchAccountSet(QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 5) {}
};

void BM_ReceiptQuery(benchmark::State& state) {
  Set set;
  // 100,000 checked receipts of five ledger rows each, spread over 900 days.
  insertBenchDocuments(
      {.prefix = QStringLiteral("CJ"),
       .count = 100000,
       .firstDay = QDate(2023, 1, 1),
       .days = 900,
       .headSql = QStringLiteral(
           "insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_hkje,j_status,a_name,j_checker,"
           "j_chkrq) values (?,'100001','100001','100001',?,250,250,0,0,1,'测试员','测试员',?)"),
       .lineSql = QStringLiteral(
           "insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_kdrq,ck_sn,ghs_sn,ghs_name,gl_sl,gl_je,gl_zje,gl_taxje,gl_dj) "
           "values ('cj',?,?,?,'100001','100001','默认供货商',10,50,50,0,5)")});
  std::vector<double> first, floor, year;
  for (auto _ : state) {
    purchasing::ReceiptQuery q;
    q.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2025, 6, 30));
    first.push_back(timedReadMs(state, purchasing::receiptQuery(q), 100, 100, "document view short"));
    floor.push_back(timedReadMs(state, {QStringLiteral("select * from jxc_jhd order by id limit 100"), {}}, 100));
    q.view = purchasing::QueryView::Summary;
    q.range = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    year.push_back(timedReadMs(state, purchasing::receiptQuery(q), 1000000, 5, "summary short"));
  }
  setFloorCounters(state, "first_rows_ms", first, floor, "first_rows_ratio");
  state.counters["summary_year_ms"] = medianOf(year);
}
BENCHMARK(BM_ReceiptQuery)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CheckAll(benchmark::State& state) {
  const int receipts = static_cast<int>(state.range(0));
  std::vector<double> walk, floor;
  for (auto _ : state) {
    state.PauseTiming();
    Set set;
    QStringList numbers;
    {
      Transaction tx(dm().ADOConn);
      for (int r = 0; r < receipts; ++r) {
        const QString n = QStringLiteral("CJ250630%1").arg(10001 + r);
        insertBenchReceipt(n, QStringLiteral("2025-06-30 09:00"), 5, 10);
        numbers << n;
      }
      tx.commit();
    }
    // The floor: the ledger rows of all the receipts inserted in one transaction.
    floor.push_back(ledgerRowsFloorMs(receipts * 5));
    state.ResumeTiming();
    auto t0 = Clock::now();
    const documents::BatchSummary s = documents::checkAll(docs::kind("CJ"), numbers);
    walk.push_back(elapsedMs(t0));
    if (s.done != receipts) state.SkipWithError("not every receipt was checked");
  }
  setFloorCounters(state, "walk_ms", walk, floor);
  state.counters["ms_per_receipt"] = medianOf(walk) / receipts;
}
BENCHMARK(BM_CheckAll)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_NumberSwitch500(benchmark::State& state) {
  Set set;
  std::vector<double> sw, floor;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString date = QDate(2025, 1, 1).addDays(round++).toString(platform::kDateFormat);
    documents::DraftLines draft(docs::kind("CJ"), QStringLiteral("测试员"), date);
    {
      Transaction tx(dm().ADOConn);
      for (int i = 0; i < 500; ++i)
        dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values (?,?,'测试员',1,5)"),
                     {draft.number(), benchGoods(i % 5)});
      dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values (?,?,'别人',1,5)"),
                   {draft.number(), benchGoods(0)});
      tx.commit();
    }
    const QString before = draft.number();
    auto t0 = Clock::now();
    {
      Transaction tx(dm().ADOConn);
      dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values ('FLOOR',?,'测试员',1,5)"),
                   {benchGoods(1)});
      tx.rollback();
    }
    floor.push_back(elapsedMs(t0));
    state.ResumeTiming();
    t0 = Clock::now();
    draft.store([](const QString& n) {
      dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values (?,?,'测试员',1,5)"),
                   {n, benchGoods(1)});
    });
    sw.push_back(elapsedMs(t0));
    if (draft.number() == before) state.SkipWithError("the number did not switch");
  }
  setFloorCounters(state, "switch_ms", sw, floor);
}
BENCHMARK(BM_NumberSwitch500)->Iterations(30)->Unit(benchmark::kMillisecond);

// The next receipt number of the newest day and of the oldest, with 1,000 and with 200,000
// earlier receipt lines (40 a day, one per number): number_ms_1000 and number_ms_200000 (the
// medians over both days), and their ratio.  A save takes its number while the writer lock is
// held, so its cost must not grow with the books.
void BM_NextNumberHistory(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  if (!benchEngineAvailable(state, postgres)) return;
  StockBenchSet set(5, postgres);
  const QDate newest(2025, 6, 29);
  const int histories[2] = {1000, 200000};
  std::vector<double> ms[2];
  int stored = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      {
        // Newest day first, going back: the 1,000 lines are the newest 25 days of the 200,000.
        Transaction tx(dm().ADOConn);
        constexpr int kBatch = 500;
        while (stored < histories[k]) {
          QString sql = QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values ");
          QVariantList params;
          for (int i = 0; i < kBatch && stored < histories[k]; ++i, ++stored) {
            const QDate day = newest.addDays(-(stored / 40));
            sql += (i == 0 ? QString() : QStringLiteral(",")) + QStringLiteral("(?,?,'测试员',1,5)");
            params << QString(QStringLiteral("CJ") + day.toString(QStringLiteral("yyMMdd")) +
                              QString::number(10001 + stored % 40))
                   << benchGoods(stored % 5);
          }
          dm().execSql(sql, params);
        }
        tx.commit();
      }
      if (postgres) dm().execSql(QStringLiteral("analyze jxc_jhsp"));
      const QDate oldest = newest.addDays(-((stored - 1) / 40));
      for (int i = 0; i < 40; ++i) {
        const QDate day = i % 2 == 0 ? newest : oldest;
        const auto t0 = Clock::now();
        const QString n = nextDocNumberForDate(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"),
                                               QStringLiteral("CJ"), day.toString(platform::kDateFormat));
        ms[k].push_back(elapsedMs(t0));
        if (!n.endsWith(QStringLiteral("10041"))) state.SkipWithError("unexpected number");
      }
    }
  }
  state.counters["number_ms_1000"] = medianOf(ms[0]);
  state.counters["number_ms_200000"] = medianOf(ms[1]);
  state.counters["ratio"] = medianOf(ms[0]) > 0 ? medianOf(ms[1]) / medianOf(ms[0]) : 0;
}
BENCHMARK(BM_NextNumberHistory)->ArgName("postgres")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A new set's busy first day: numbers taken inside the save's transaction, as a save takes
// them, first with the day's lines table empty (the server keeps the plan it makes then),
// then after 100 and after 10,000 lines of that day: number_ms_100, number_ms_10000 and their
// ratio.  The number is the last entry of the day's stretch of the index, however long.
void BM_NextNumberBusyDay(benchmark::State& state) {
  const bool postgres = state.range(0) == 1;
  if (!benchEngineAvailable(state, postgres)) return;
  StockBenchSet set(5, postgres);
  const QString day = QStringLiteral("2025-06-30");
  const auto numberMs = [&](std::vector<double>& ms, int times) {
    for (int i = 0; i < times; ++i) {
      Transaction tx(dm().ADOConn);
      const auto t0 = Clock::now();
      nextDocNumberForDate(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ"), day);
      ms.push_back(elapsedMs(t0));
      tx.commit();
    }
  };
  std::vector<double> empty, few, many;
  int stored = 0;
  const auto storeUpTo = [&](int lines) {
    Transaction tx(dm().ADOConn);
    while (stored < lines) {
      QString sql = QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values ");
      QVariantList params;
      for (int i = 0; i < 500 && stored < lines; ++i, ++stored) {
        sql += (i == 0 ? QString() : QStringLiteral(",")) + QStringLiteral("(?,?,'测试员',1,5)");
        params << QStringLiteral("CJ250630%1").arg(10001 + stored / 5) << benchGoods(stored % 5);
      }
      dm().execSql(sql, params);
    }
    tx.commit();
  };
  for (auto _ : state) {
    numberMs(empty, 10);
    storeUpTo(100);
    numberMs(few, 40);
    storeUpTo(10000);
    numberMs(many, 40);
  }
  state.counters["number_ms_100"] = medianOf(few);
  state.counters["number_ms_10000"] = medianOf(many);
  state.counters["ratio"] = medianOf(few) > 0 ? medianOf(many) / medianOf(few) : 0;
}
BENCHMARK(BM_NextNumberBusyDay)->ArgName("postgres")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
