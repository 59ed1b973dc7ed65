// The report books (reportbooks.h) over a year, on SQLite and on the durable PostgreSQL server
// VERINTO_BENCH_PG names, each against a floor measured in the same run: the purchase-sales-stock
// summary (for all warehouses in the cost mode, for one warehouse and for one class) against
// the grouped read of the rows it needs (per goods, every row up to the year's end, split at
// its start); the document query, the commission and the ledger-line reports against plain
// reads of what they list.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <chrono>

#include "benchmain.h"
#include "reportbooks.h"
#include "reports/commission.h"
#include "reports/documentquery.h"
#include "reports/ledgerlines.h"
#include "reports/stocksummary.h"

namespace {

enum class Scope { AllWarehouses, OneWarehouse, OneClass };

void summaryOfAYear(benchmark::State& state, bool postgres, Scope scope) {
  if (!benchEngineAvailable(state, postgres)) return;
  ReportBenchBooks::open(postgres);
  reports::SummarySearch s;
  s.range = ReportBenchBooks::year();
  s.atCost = true;
  if (scope == Scope::OneWarehouse) s.warehouse = QStringLiteral("100003");
  if (scope == Scope::OneClass) s.classCode = QStringLiteral("1015");
  const Statement summary = reports::purchaseSalesStockSummaryStatement(s);
  // The floor reads what the summary needs without any of its rules: per goods, the sums of
  // every ledger row up to the end of the year (of the warehouse, of the class), split at the
  // year's start into the opening and the year's movements.
  Statement floor{QStringLiteral("select g_sn,case when gl_kdrq<? then 0 else 1 end as inyear,sum(gl_sl),sum(gl_je) "
                                 "from jxc_goodslist where gl_kdrq<=?"),
                  {s.range.fromText(), s.range.toText()}};
  if (scope == Scope::OneWarehouse) {
    floor.sql += QStringLiteral(" and ck_sn=?");
    floor.params << s.warehouse;
  }
  if (scope == Scope::OneClass) {
    floor.sql += QStringLiteral(" and g_sn in (select g_sn from jxc_goods where gc_sn like ?)");
    floor.params << QString(s.classCode + QLatin1Char('%'));
  }
  floor.sql += QStringLiteral(" group by g_sn,inyear");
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

// The document query against the floor of reading the headers it lists, each header table
// filtered by the same dates, without joins.
enum class QueryScope { OneMonth, AllTimeWithKey };

void documentQuery(benchmark::State& state, bool postgres, QueryScope scope) {
  if (!benchEngineAvailable(state, postgres)) return;
  ReportBenchBooks::open(postgres);
  const documents::DateRange range = scope == QueryScope::OneMonth
                                         ? documents::DateRange{QDate(2023, 3, 1), QDate(2023, 3, 31)}
                                         : documents::DateRange{QDate(2000, 1, 1), QDate(9999, 12, 31)};
  const QString key = scope == QueryScope::OneMonth ? QString() : QStringLiteral("1000012");
  const Statement query = reports::documentQuery(range, key);
  QStringList parts;
  Statement floor;
  const std::pair<const char*, const char*> headers[] = {{"jxc_jhd", "j_jhrq"},   {"jxc_thd", "th_thrq"},
                                                         {"jxc_lsxsd", "ls_xsrq"}, {"jxc_xsthd", "th_xsrq"},
                                                         {"jxc_kcdbd", "db_dbrq"}, {"jxc_bsd", "bs_bsrq"},
                                                         {"jxc_byd", "by_byrq"},   {"jxc_bmlyd", "ly_rq"}};
  for (const auto& [table, date] : headers) {
    parts << QStringLiteral("select gl_djh,%2,a_name from %1 where %2>=? and %2<=?").arg(QLatin1String(table), QLatin1String(date));
    floor.params << range.fromText() << range.toText();
  }
  floor.sql = parts.join(QStringLiteral(" union all "));
  std::vector<double> runs, floors;
  int rows = 0;
  readAllMs(query);
  for (auto _ : state) {
    runs.push_back(readAllMs(query, &rows));
    floors.push_back(readAllMs(floor));
  }
  state.SetLabel(postgres ? "postgresql" : "sqlite");
  state.counters["documents"] = rows;
  setFloorCounters(state, "query_ms", runs, floors);
}

void BM_DocumentQueryOneMonth_Sqlite(benchmark::State& s) { documentQuery(s, false, QueryScope::OneMonth); }
void BM_DocumentQueryAllTimeWithKey_Sqlite(benchmark::State& s) { documentQuery(s, false, QueryScope::AllTimeWithKey); }
void BM_DocumentQueryOneMonth_Postgres(benchmark::State& s) { documentQuery(s, true, QueryScope::OneMonth); }
void BM_DocumentQueryAllTimeWithKey_Postgres(benchmark::State& s) { documentQuery(s, true, QueryScope::AllTimeWithKey); }

BENCHMARK(BM_DocumentQueryOneMonth_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentQueryAllTimeWithKey_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentQueryOneMonth_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DocumentQueryAllTimeWithKey_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The commission of a year, summary and detail, against the floor of reading the year's sale
// and return rows of the goods ledger and the customer ledger's rows.
void commission(benchmark::State& state, bool postgres, bool detail) {
  if (!benchEngineAvailable(state, postgres)) return;
  ReportBenchBooks::open(postgres);
  reports::CommissionSearch s;
  s.range = ReportBenchBooks::year();
  const Statement floor{QStringLiteral("select gl_djh,gl_kdrq,g_sn,gl_sl,gl_zje,gl_lr,u_name from jxc_goodslist "
                                       "where gl_kdrq>=? and gl_kdrq<=? union all select gl_djh,k_rq,k_ghskh,k_yfje,"
                                       "k_sfje,k_qcje,u_sn from jxc_ysyfk where k_rq>=? and k_rq<=?"),
                        {s.range.fromText(), s.range.toText(), s.range.fromText(), s.range.toText()}};
  std::vector<double> runs, floors;
  int rows = 0;
  auto run = [&] {
    if (detail) return readAllMs(reports::salespersonCommissionDetail(s), &rows);
    const auto start = std::chrono::steady_clock::now();
    rows = int(reports::salespersonCommission(s).size());
    return elapsedMs(start);
  };
  run();
  for (auto _ : state) {
    runs.push_back(run());
    floors.push_back(readAllMs(floor));
  }
  state.SetLabel(postgres ? "postgresql" : "sqlite");
  state.counters["rows"] = rows;
  setFloorCounters(state, detail ? "detail_ms" : "summary_ms", runs, floors);
}

void BM_CommissionSummaryOfAYear_Sqlite(benchmark::State& s) { commission(s, false, false); }
void BM_CommissionDetailOfAYear_Sqlite(benchmark::State& s) { commission(s, false, true); }
void BM_CommissionSummaryOfAYear_Postgres(benchmark::State& s) { commission(s, true, false); }
void BM_CommissionDetailOfAYear_Postgres(benchmark::State& s) { commission(s, true, true); }

BENCHMARK(BM_CommissionSummaryOfAYear_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommissionDetailOfAYear_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommissionSummaryOfAYear_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CommissionDetailOfAYear_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each ledger-line report over a year, no party chosen: the first 100 rows (what the grid
// shows at once) and every row, against the floor of reading the same ledger rows (the
// report's codes and dates, no joins, no order) in the same run.
void ledgerReport(benchmark::State& state, bool postgres, const char* className, int view) {
  if (!benchEngineAvailable(state, postgres)) return;
  ReportBenchBooks::open(postgres);
  const reports::LedgerReport& report = *reports::ledgerReport(QString::fromLatin1(className));
  reports::LedgerSearch s;
  s.range = ReportBenchBooks::year();
  const Statement st = reports::ledgerStatement(report, view, s);
  const Statement floor = reports::plainLedgerRead(report, s.range);
  std::vector<double> firsts, alls, floors;
  int rows = 0;
  readAllMs(st);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    readRows(st, 100);
    firsts.push_back(elapsedMs(start));
    alls.push_back(readAllMs(st, &rows));
    floors.push_back(readAllMs(floor));
  }
  state.SetLabel(postgres ? "postgresql" : "sqlite");
  state.counters["rows"] = rows;
  state.counters["first_rows_ms"] = medianOf(firsts);
  setFloorCounters(state, "all_rows_ms", alls, floors);
}

#define LEDGER_REPORT_BENCH(Name, className, view)                                                                \
  void BM_##Name##_Sqlite(benchmark::State& s) { ledgerReport(s, false, className, view); }                       \
  void BM_##Name##_Postgres(benchmark::State& s) { ledgerReport(s, true, className, view); }                      \
  BENCHMARK(BM_##Name##_Sqlite)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();                    \
  BENCHMARK(BM_##Name##_Postgres)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

LEDGER_REPORT_BENCH(DeliveryCostLinesOfAYear, "TF_Fhcb", 0)
LEDGER_REPORT_BENCH(DeliveryCostSummaryOfAYear, "TF_Fhcb", 1)
LEDGER_REPORT_BENCH(GrossProfitLinesOfAYear, "TF_Xsmltj", 0)
LEDGER_REPORT_BENCH(GrossProfitSummaryOfAYear, "TF_Xsmltj", 1)
LEDGER_REPORT_BENCH(DeliveryStatementOfAYear, "TF_Fhdzd", 0)
LEDGER_REPORT_BENCH(ReceivingStatementOfAYear, "TF_Shdzd", 0)
LEDGER_REPORT_BENCH(InboundOfAYear, "TF_Rktj", 0)
LEDGER_REPORT_BENCH(SupplierReturnsOfAYear, "TF_Rkthtj", 0)
LEDGER_REPORT_BENCH(OutboundOfAYear, "TF_Cktj", 0)
LEDGER_REPORT_BENCH(CustomerReturnsOfAYear, "TF_Cktktj", 0)

const bool booksReleased = benchmain::atEnd([] { ReportBenchBooks::release(); });

}  // namespace

VERINTO_BENCHMARK_MAIN()
