// FIFO checks against the goods' spent batches, on SQLite (WAL) and on the durable PostgreSQL
// server VERINTO_BENCH_PG names: checking a 50-line sale of goods that have 2,000 spent batches
// each (100,000 in all) against the same check of goods that have 2 each (100 in all), in one
// set, the two taking turns so that a change of the machine's load does not pass for a
// difference (to stay within 1.2 times); each against the floor of inserting its 50 ledger rows,
// measured after it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/doccheck.h"

namespace {

constexpr int kLines = 50;

// `perGoods` spent batches (received 10 at 5 in 2024, nothing left) of each of the `kLines`
// goods from benchGoods(firstGoods) on, in the main warehouse.
void insertSpentBatches(int firstGoods, int perGoods) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("with recursive n(i) as (select 1 union all select i+1 from n where i<?) "
                              "insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,"
                              "gl_dqkc,id2) select 'cj','CJ24010110001','2024-01-01 08:00',g.g_sn,5,10,50,'100001',0,0,"
                              "n.i from n,jxc_goods g where g.g_sn>=? and g.g_sn<=?"),
               {perGoods, benchGoods(firstGoods), benchGoods(firstGoods + kLines - 1)});
  tx.commit();
}

// A saved sale of one of each of the `kLines` goods from benchGoods(firstGoods) on, checked:
// the check's milliseconds, and the floor's after it.
void checkOneSale(benchmark::State& state, const QString& number, int firstGoods, std::vector<double>& checks,
                  std::vector<double>& floors) {
  {
    Transaction tx(dm().ADOConn);
    insertBenchSale(number, QStringLiteral("2025-06-30 09:00"), kLines, firstGoods);
    tx.commit();
  }
  const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  const docs::ActionResult r = checkSale(number);
  checks.push_back(elapsedMs(t0));
  if (!r.posted()) state.SkipWithError(("not checked: " + r.message.toStdString()).c_str());
  floors.push_back(benchLedgerFloor(kLines));
}

// Goods 0-49 have 100 spent batches in all, goods 50-99 100,000; a sale of the first fifty and
// one of the others per iteration, in turns.
void benchSaleOverSpentBatches(benchmark::State& state, bool postgres) {
  if (!benchEngineAvailable(state, postgres)) return;
  StockBenchSet set(2 * kLines, postgres);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=1"));
  loadSystemSettings();
  insertSpentBatches(0, 2);
  insertSpentBatches(kLines, 2000);
  // As the server's own statistics run would after so many rows.
  if (postgres) dm().execSql(QStringLiteral("analyze jxc_rklist"));
  std::vector<double> few, many, fewFloors, manyFloors;
  int n = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool manyFirst = (n + k) % 2 == 0;
      const QString number = QStringLiteral("XS250630%1").arg(10001 + 2 * n + k);
      if (manyFirst == (k == 0))
        checkOneSale(state, number, kLines, many, manyFloors);
      else
        checkOneSale(state, number, 0, few, fewFloors);
    }
    ++n;
  }
  state.SetLabel(postgres ? "PostgreSQL" : "SQLite");
  state.counters["few_ms"] = medianOf(few);
  state.counters["many_ms"] = medianOf(many);
  state.counters["ratio_many_to_few"] = medianOf(few) > 0 ? medianOf(many) / medianOf(few) : 0;
  state.counters["few_ratio_to_floor"] = medianOf(fewFloors) > 0 ? medianOf(few) / medianOf(fewFloors) : 0;
  state.counters["many_ratio_to_floor"] = medianOf(manyFloors) > 0 ? medianOf(many) / medianOf(manyFloors) : 0;
}

void BM_FifoSaleCheckOver100kSpentBatches(benchmark::State& state) { benchSaleOverSpentBatches(state, false); }
BENCHMARK(BM_FifoSaleCheckOver100kSpentBatches)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_FifoSaleCheckOver100kSpentBatchesPostgres(benchmark::State& state) {
  benchSaleOverSpentBatches(state, true);
}
BENCHMARK(BM_FifoSaleCheckOver100kSpentBatchesPostgres)->Iterations(21)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
