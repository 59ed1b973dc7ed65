// The detail ledger and the stock repair tools on SQLite (WAL, synchronous FULL):
// - the ledger's movement view over a year of 500,000 ledger rows: time to the first row
//   and to the last, against the floor of reading the same rows plainly by id;
// - the ledger recompute of 2,000 goods and warehouses with 300,000 rows, against the
//   core's re-walk of the same rows (rows/second);
// - the outbound cost sync of 100,000 outbound rows.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/goodsledger.h"
#include "inventory/ledger.h"
#include "inventory/stockrepair.h"

namespace {

// `pairs` goods-warehouse pairs (goods i in warehouse 100001 and 100002 alternately) with
// `perPair` rows each over 2023, in one statement: receipts of 5 at 5 and, every
// `outEvery`-th row, sales of 2 at cost 5 (or department issues).
void fillLedger(int goods, int pairs, int perPair, int outEvery) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral(
                   "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_dj,gl_sl,gl_je,gl_zje,"
                   "gl_cbj,gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name) "
                   "with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                   "select case when i%?=?-1 then (case when i%3=0 then 'ly' else 'xs' end) else 'cj' end,"
                   "'CJ'||(100000+i/50),date('2023-01-01','+'||((i%?)*365/?)||' days'),"
                   "'2'||substr('0000000'||((i/?)%?),-7),'商品','10000'||(1+(i/?)%2),'仓库',5,"
                   "case when i%?=?-1 then 2 else 5 end,25,25,5,10,0,0,0,0,0,'测试员','供货商' from n"),
               {pairs * perPair - 1, outEvery, outEvery, perPair, perPair, perPair, goods, perPair * goods, outEvery, outEvery});
  dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) "
                              "select g_sn,ck_sn,sum(gl_sl),sum(gl_sl),5,0,0 from jxc_goodslist group by g_sn,ck_sn"));
  tx.commit();
}

class LedgerBooks {
 public:
  LedgerBooks(int goods, int pairs, int perPair, int outEvery) {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2024, 1, 5), QTime(9, 0)), goods);
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0"));
    loadSystemSettings();
    fillLedger(goods, pairs, perPair, outEvery);
  }
  ~LedgerBooks() { closeBenchAccountSet(); }

 private:
  QTemporaryDir dir_;
};

// Reads the statement: ms to the first row, ms to the last and the thread's CPU ms for all of
// it, rows (every column of every row read).
struct ReadTimes {
  double firstMs = 0, allMs = 0, cpuMs = 0;
  int rows = 0;
};
ReadTimes readLedger(const Statement& st) {
  ReadTimes t;
  const double cpu0 = benchThreadCpuMs();
  const auto start = std::chrono::steady_clock::now();
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  while (q.next()) {
    if (t.rows++ == 0) t.firstMs = elapsedMs(start);
    for (int c = 0, n = q.fieldCount(); c < n; ++c) benchmark::DoNotOptimize(q.value(c));
  }
  t.allMs = elapsedMs(start);
  t.cpuMs = benchThreadCpuMs() - cpu0;
  return t;
}

void BM_LedgerMovementViewOfAYear(benchmark::State& state) {
  LedgerBooks books(1000, 2000, 250, 4);
  inventory::LedgerSearch search;
  search.range = {QDate(2023, 1, 1), QDate(2023, 12, 31)};
  const Statement view = inventory::ledgerStatement(search);
  const Statement floor{QStringLiteral("select * from jxc_goodslist where gl_kdrq>=? and gl_kdrq<=? order by id"),
                        {search.range.fromText(), search.range.toText()}};
  std::vector<double> first, all, floors, allCpu, floorCpu;
  int rows = 0;
  for (auto _ : state) {
    const ReadTimes t = readLedger(view);
    first.push_back(t.firstMs);
    all.push_back(t.allMs);
    allCpu.push_back(t.cpuMs);
    rows = t.rows;
    const ReadTimes f = readLedger(floor);
    floors.push_back(f.allMs);
    floorCpu.push_back(f.cpuMs);
  }
  state.counters["rows"] = rows;
  state.counters["first_rows_ms"] = medianOf(first);
  state.counters["whole_list_ms"] = medianOf(all);
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(all) / medianOf(floors) : 0;
  // The same in the thread's CPU time, which other work on the machine disturbs less.
  state.counters["cpu_ratio_to_floor"] = medianOf(floorCpu) > 0 ? medianOf(allCpu) / medianOf(floorCpu) : 0;
}
BENCHMARK(BM_LedgerMovementViewOfAYear)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LedgerRecomputeOfTwoThousandPairs(benchmark::State& state) {
  LedgerBooks books(1000, 2000, 150, 4);
  std::vector<double> runs, floors;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const inventory::LedgerRecomputeResult r = inventory::recomputeLedger({.startDate = "2023-01-01", .warehouse = "-1"});
    runs.push_back(elapsedMs(start));
    state.counters["pairs"] = r.pairsWalked;
    // The floor: the core's walk of the same pairs, one transaction.
    start = std::chrono::steady_clock::now();
    {
      Transaction tx(dm().ADOConn);
      books::StatementScope scope;
      Query q(&dm().ADOConn);
      q.setSql(QStringLiteral("select g_sn,ck_sn from jxc_kcsp"));
      q.open();
      std::vector<std::pair<QString, QString>> pairs;
      while (q.next()) pairs.emplace_back(q.str(0), q.str(1));
      for (const auto& [g, w] : pairs) books::recalcMovingAverageFrom(g, w, QStringLiteral("2023-01-01"), QStringLiteral("cj"));
      tx.commit();
    }
    floors.push_back(elapsedMs(start));
  }
  state.counters["rows"] = 300000;
  state.counters["recompute_ms"] = medianOf(runs);
  state.counters["walk_floor_ms"] = medianOf(floors);
  state.counters["rows_per_s"] = medianOf(runs) > 0 ? 300000 / (medianOf(runs) / 1000) : 0;
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(runs) / medianOf(floors) : 0;
}
BENCHMARK(BM_LedgerRecomputeOfTwoThousandPairs)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OutboundCostSyncOfHundredThousandRows(benchmark::State& state) {
  // 1,000 pairs of 200 rows, every second one outbound: 100,000 rows to reprice.
  LedgerBooks books(500, 1000, 200, 2);
  inventory::recomputeLedger({.startDate = "2023-01-01", .warehouse = "-1"});  // running averages in place
  std::vector<double> runs;
  int repriced = 0;
  for (auto _ : state) {
    dm().execSql(QStringLiteral("update jxc_goodslist set gl_cbj=4,gl_dj=4 where gl_flag<>'cj'"));
    const auto start = std::chrono::steady_clock::now();
    repriced = inventory::syncOutboundCost({.startDate = "2023-01-01", .warehouse = "-1", .documents = true}).rowsRepriced;
    runs.push_back(elapsedMs(start));
  }
  state.counters["rows_repriced"] = repriced;
  state.counters["sync_ms"] = medianOf(runs);
}
BENCHMARK(BM_OutboundCostSyncOfHundredThousandRows)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VERINTO_BENCHMARK_MAIN();
