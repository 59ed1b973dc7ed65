// The purchase-sales-stock summary over a year of the report books (reportbooks.h), on
// SQLite and (when VERINTO_TEST_PG names a server) PostgreSQL: the whole summary read, for
// all warehouses in the cost mode, for one warehouse and for one class, against the floor
// measured in the same run: summing the quantity and value of the year's ledger rows.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#include "reportbooks.h"
#include "reports/stocksummary.h"

namespace {

enum class Scope { AllWarehouses, OneWarehouse, OneClass };

void summaryOfAYear(benchmark::State& state, bool postgres, Scope scope) {
  ReportBenchBooks* books = ReportBenchBooks::open(postgres);
  if (!books) {
    state.SkipWithError("VERINTO_TEST_PG is not set");
    for (auto _ : state) {
    }
    return;
  }
  reports::SummarySearch s;
  s.range = ReportBenchBooks::year();
  s.atCost = true;
  if (scope == Scope::OneWarehouse) s.warehouse = QStringLiteral("100003");
  if (scope == Scope::OneClass) s.classCode = QStringLiteral("1015");
  const Statement summary = reports::purchaseSalesStockSummaryStatement(s);
  const Statement floor{QStringLiteral("select sum(gl_sl),sum(gl_je) from jxc_goodslist where gl_kdrq between ? and ?"),
                        {s.range.fromText(), s.range.toText()}};
  std::vector<double> runs, floors;
  int rows = 0;
  readAllMs(summary);  // the first read warms the page cache for both
  for (auto _ : state) {
    runs.push_back(readAllMs(summary, &rows));
    floors.push_back(readAllMs(floor));
  }
  state.SetLabel(postgres ? "postgresql" : "sqlite");
  state.counters["goods_rows"] = rows;
  setFloorCounters(state, "summary_ms", runs, floors);
}

void BM_SummaryOfAYearAllWarehousesAtCost_Sqlite(benchmark::State& s) { summaryOfAYear(s, false, Scope::AllWarehouses); }
void BM_SummaryOfAYearOneWarehouse_Sqlite(benchmark::State& s) { summaryOfAYear(s, false, Scope::OneWarehouse); }
void BM_SummaryOfAYearOneClass_Sqlite(benchmark::State& s) { summaryOfAYear(s, false, Scope::OneClass); }
void BM_SummaryOfAYearAllWarehousesAtCost_Postgres(benchmark::State& s) { summaryOfAYear(s, true, Scope::AllWarehouses); }
void BM_SummaryOfAYearOneWarehouse_Postgres(benchmark::State& s) { summaryOfAYear(s, true, Scope::OneWarehouse); }
void BM_SummaryOfAYearOneClass_Postgres(benchmark::State& s) { summaryOfAYear(s, true, Scope::OneClass); }

BENCHMARK(BM_SummaryOfAYearAllWarehousesAtCost_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SummaryOfAYearOneWarehouse_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SummaryOfAYearOneClass_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SummaryOfAYearAllWarehousesAtCost_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SummaryOfAYearOneWarehouse_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SummaryOfAYearOneClass_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  ReportBenchBooks::release();
  dm().closeAll();
  return 0;
}
