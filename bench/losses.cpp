// Losses and overflows on SQLite (WAL), each with a floor measured in the same run:
// - checking a 50-line loss and a 50-line overflow (floor: inserting 50 ledger rows in one
//   transaction);
// - checking all of 1,000 five-line losses (floor: inserting their ledger rows);
// - the query tab's three views over a year of 20,000 checked documents, first rows
//   (floor: reading the first rows of the bare header table).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/lossposting.h"
#include "documents/batchactions.h"
#include "inventory/losses.h"

namespace {

using Clock = std::chrono::steady_clock;

StockBenchKind lossBench(bool loss) {
  return {.prefix = loss ? "BS" : "BY",
          .store = [](const QString& number, int lines) { storeBenchLoss(number, lines); },
          .check = [loss](const QString& n) { return loss ? checkLoss(n) : checkOverflow(n); }};
}

void BM_LossOrOverflowCheck50Lines(benchmark::State& state) { benchStockCheckOne(state, lossBench(state.range(0) == 0), 50); }
BENCHMARK(BM_LossOrOverflowCheck50Lines)->Arg(0)->Arg(1)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_LossCheckAll(benchmark::State& state) {
  benchStockCheckAll(state, lossBench(true), static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LossCheckAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LossQueryViews(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  StockBenchSet set(20);
  {
    // A year of checked losses (as the check leaves the header), 3 lines each.
    Transaction tx(dm().ADOConn);
    for (int d = 0; d < documents; ++d) {
      const QDate day = QDate(2025, 1, 1).addDays(d % 365);
      storeBenchLoss(QStringLiteral("BS%1%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(10001 + d / 365),
                          3, day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 09:00"), 1);
    }
    tx.commit();
  }
  const inventory::LossQuery q{true, QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {}, {}};
  std::vector<double> views[3], floors;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    readRows({QStringLiteral("select * from jxc_bsd order by gl_djh desc"), {}}, 100);
    floors.push_back(elapsedMs(t0));
    const Statement st[3] = {inventory::checkedLosses(q), inventory::lossSummary(q), inventory::lossDetails(q)};
    for (int v = 0; v < 3; ++v) {
      t0 = Clock::now();
      if (readRows(st[v], 100) == 0) state.SkipWithError("no rows");
      views[v].push_back(elapsedMs(t0));
    }
  }
  state.counters["documents_ms"] = medianOf(views[0]);
  state.counters["summary_ms"] = medianOf(views[1]);
  state.counters["detail_ms"] = medianOf(views[2]);
  state.counters["floor_ms"] = medianOf(floors);
}
BENCHMARK(BM_LossQueryViews)->Arg(20000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
