// The sales return screen's rules on SQLite (WAL), each with a floor measured in the same run:
// - a year of 10,000 checked returns (50,000 ledger rows): the first 100 rows of the query's
//   document and line views and the goods summary of the year (floor: the first 100 headers
//   by id);
// - the whole return of a checked 300-line sale: its lines copied into the return being
//   entered and read back as the entry grid shows them (floor: inserting 300 lines in one
//   transaction).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "sales/returns.h"

namespace {

using Clock = std::chrono::steady_clock;

class SalesReturnSet : BenchAccountSet {
 public:
  explicit SalesReturnSet(int goods) : BenchAccountSet(QDateTime(QDate(2024, 12, 31), QTime(9, 0)), goods) {}
};

void BM_SalesReturnQueryViews(benchmark::State& state) {
  SalesReturnSet set(5);
  // 10,000 checked returns of five "xt" ledger rows each over the year 2024.
  insertBenchDocuments(
      {.prefix = QStringLiteral("XT"),
       .count = 10000,
       .firstDay = QDate(2024, 1, 1),
       .headSql = QStringLiteral(
           "insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,th_hkje,th_status,th_jsfs,a_name,"
           "th_checker,th_chkrq) values (?,'100001','100001','100001',?,-40,-40,0,1,1,'测试员','测试员',?)"),
       .lineSql = QStringLiteral(
           "insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_kdrq,ck_sn,ghs_sn,ghs_name,gl_sl,gl_je,gl_zje,gl_taxje,gl_dj,"
           "gl_dzl) values ('xt',?,?,?,'100001','100001','默认客户',-1,-8,-8,0,8,1)")});
  std::vector<double> documentsMs, detailMs, summaryMs, floor;
  const documents::DateRange year{QDate(2024, 1, 1), QDate(2024, 12, 31)};
  for (auto _ : state) {
    documentsMs.push_back(timedReadMs(state, sales::returnQuery({sales::DeliveryView::Documents, year, {}}), 100, 100,
                                      "document view short"));
    detailMs.push_back(timedReadMs(state, sales::returnQuery({sales::DeliveryView::Detail, year, {}}), 100, 100,
                                   "detail view short"));
    summaryMs.push_back(timedReadMs(state, sales::returnQuery({sales::DeliveryView::Summary, year, {}}), 1000000, 5,
                                    "summary short"));
    floor.push_back(timedReadMs(state, {QStringLiteral("select * from jxc_xsthd order by id limit 100"), {}}, 100));
  }
  const double f = medianOf(floor);
  state.counters["documents_ms"] = medianOf(documentsMs);
  state.counters["detail_ms"] = medianOf(detailMs);
  state.counters["summary_year_ms"] = medianOf(summaryMs);
  state.counters["floor_ms"] = f;
  state.counters["documents_ratio"] = f > 0 ? medianOf(documentsMs) / f : 0;
  state.counters["detail_ratio"] = f > 0 ? medianOf(detailMs) / f : 0;
}
BENCHMARK(BM_SalesReturnQueryViews)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WholeReturnOf300Lines(benchmark::State& state) {
  const int lines = 300;
  SalesReturnSet set(lines);
  {
    Transaction tx(dm().ADOConn);
    insertBenchSale(QStringLiteral("XS24123110001"), QStringLiteral("2024-12-31 09:00"), lines);
    dm().execSql(QStringLiteral("update jxc_lsxsd set ls_status=1 where gl_djh='XS24123110001'"));
    tx.commit();
  }
  const docs::DocTarget sale{&docs::kind("XT"), QStringLiteral("XS24123110001")};
  std::vector<double> takeOver, floor;
  for (auto _ : state) {
    documents::DraftLines draft(docs::kind("XT"), loginState().operatorName, QStringLiteral("2024-12-31"));
    const auto t0 = Clock::now();
    const sales::WholeReturnSource w = sales::receiveWholeReturn(draft, sale);
    const int shown = readRows(sales::entryReturnLines(draft.number(), draft.operatorName()), lines);
    takeOver.push_back(elapsedMs(t0));
    if (!w.found || shown != lines) state.SkipWithError("the sale was not taken over in full");
    state.PauseTiming();
    draft.discard();
    floor.push_back(rolledBackInsertsMs(
        QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,th_sl,a_name) values ('FLOOR',?,1,'x')"), lines));
    state.ResumeTiming();
  }
  setFloorCounters(state, "take_over_ms", takeOver, floor);
}
BENCHMARK(BM_WholeReturnOf300Lines)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
