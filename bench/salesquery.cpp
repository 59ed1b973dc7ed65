// The sales document query on SQLite (WAL) over a year of 30,000 checked sales and 5,000
// checked returns (300,000 goods-ledger rows), "所有时间", with a floor measured in the same
// run (the first rows of one header table by id):
// - the document list's first rows (the grid's first chunk) and its footer over every
//   listed document;
// - the goods summary of the year (all of it) and the line list's first rows;
// - the daily chart of the year (all of it), and the chart of one goods.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "platform/ui/grid/gridmodel.h"
#include "sales/salesquery.h"

namespace {

// Sales and returns together make 35,000 documents, so a document gets 8 or 9 of the ledger rows.
// The benchmark's row checks are built from these constants.
constexpr int kSales = 30000;
constexpr int kReturns = 5000;
constexpr int kLedgerRows = 300000;
constexpr int kGoods = 500;

class SalesQuerySet : BenchAccountSet {
 public:
  // The base class is constructed first, so the account set and its goods exist before the rows
  // that refer to them go in.
  SalesQuerySet() : BenchAccountSet(QDateTime(QDate(2024, 12, 31), QTime(9, 0)), kGoods) { fill(); }

 private:
  // Sales and returns spread over 2024; the ledger rows shared among them (returns negative).
  static void fill() {
    books::StatementScope scope;
    // All the inserts share this one transaction and are kept only by the commit after the loop.
    Transaction tx(dm().ADOConn);
    books::RepeatedStatement sale(QStringLiteral(
        "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_hkje,ls_status,ls_th,"
        "a_name,ls_checker,ls_chkrq,ls_lr,ls_fdmc,ls_note) values (?,'100001','100001','100001',?,400,300,0,0,1,0,"
        "'测试员','测试员',?,90,'','')"));
    // Takes number, time and day in the same order as the sale header, which lets one block of
    // binds serve both statements.
    books::RepeatedStatement ret(QStringLiteral(
        "insert into jxc_xsthd (gl_djh,kh_sn,ck_sn,u_sn,th_xsrq,th_yfje,th_sfje,th_hkje,th_status,a_name,th_checker,"
        "th_chkrq,th_note) values (?,'100001','100001','100001',?,-80,-80,0,1,'测试员','测试员',?,'')"));
    books::RepeatedStatement row(QStringLiteral(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ghs_sn,gl_sl,gl_je,gl_zje,gl_taxje,gl_dj,gl_dzl,"
        "gl_lr,gl_chkrq,a_name,gl_note,gl_fdmc) values (?,?,?,?,'100001','100001',?,?,?,0,8,1,?,?,'测试员','','')"));
    const int documents = kSales + kReturns;
    for (int d = 0; d < documents; ++d) {
      const bool isSale = d < kSales;
      // 2024 is a leap year: offsets 0 to 365 run from January 1 to December 31, and every day
      // gets documents of both kinds.
      const QString day = QDate(2024, 1, 1).addDays(d % 366).toString(platform::kDateFormat);
      const QString number = (isSale ? QStringLiteral("XS") : QStringLiteral("XT")) +
                             QStringLiteral("%1").arg(d, 11, 10, QLatin1Char('0'));
      books::RepeatedStatement& head = isSale ? sale : ret;
      head.bind(0, number);
      head.bind(1, QString(day + QStringLiteral(" 10:00")));
      head.bind(2, day);
      head.exec();
      // Rows spread evenly: 300,000 over 35,000 documents.
      const int first = int(qint64(d) * kLedgerRows / documents);
      // One document's end is the next one's start, so no ledger row is lost or doubled: document
      // 0 takes rows 0 to 7, document 1 rows 8 to 16. The product needs 64 bits, since 35,000 *
      // 300,000 is 10.5 billion.
      const int last = int(qint64(d + 1) * kLedgerRows / documents);
      const double sign = isSale ? 1 : -1;
      for (int r = first; r < last; ++r) {
        row.bind(0, isSale ? QStringLiteral("xs") : QStringLiteral("xt"));
        row.bind(1, number);
        row.bind(2, QString(day + QStringLiteral(" 10:00")));
        // Cycling through the goods gives each of the 500 exactly 600 ledger rows.
        row.bind(3, benchGoods(r % kGoods));
        row.bind(4, sign);
        row.bind(5, sign * 8);
        row.bind(6, sign * 8);
        row.bind(7, sign * 3);
        row.bind(8, day);
        row.exec();
      }
    }
    tx.commit();
  }
};

// The end date is the last day filled, the same day the set is opened with.
sales::SalesDocQuery yearQuery(sales::SalesQueryView view) {
  sales::SalesDocQuery q;
  q.view = view;
  q.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2024, 12, 31));
  return q;
}

void BM_SalesQueryViews(benchmark::State& state) {
  // Built before the loop, so filling the books stays out of the measured times.
  SalesQuerySet set;
  std::vector<double> first, footer, summary, lines, chart, goodsChart, floor;
  const int chunk = platform::grid::GridModel::kFirstChunk;
  for (auto _ : state) {
    first.push_back(timedReadMs(state, sales::salesDocRows(yearQuery(sales::SalesQueryView::Documents)), chunk, chunk,
                                "document list short"));
    // The clock also covers building the totals query, which is done twice, once for its SQL and
    // once for its parameters.
    const auto t0 = std::chrono::steady_clock::now();
    const books::Rows totals = books::select(sales::salesDocTotals(yearQuery(sales::SalesQueryView::Documents)).sql,
                                             sales::salesDocTotals(yearQuery(sales::SalesQueryView::Documents)).params);
    // A wrong count marks the run as failed, but the rest of this round still runs.
    if (totals.integer(0, QStringLiteral("n")) != kSales + kReturns) state.SkipWithError("footer incomplete");
    footer.push_back(elapsedMs(t0));
    summary.push_back(timedReadMs(state, sales::salesDocRows(yearQuery(sales::SalesQueryView::Summary)), kGoods + 1,
                                  kGoods, "summary short"));
    lines.push_back(timedReadMs(state, sales::salesDocRows(yearQuery(sales::SalesQueryView::Lines)), chunk, chunk,
                                "line list short"));
    // 366 is one row for each day of the leap year.
    chart.push_back(
        timedReadMs(state, sales::salesDocRows(yearQuery(sales::SalesQueryView::Chart)), 400, 366, "chart short"));
    // Passes no minimum row count, unlike the chart of the whole year: the 600 rows of this goods
    // lie 58 or 59 documents apart.
    goodsChart.push_back(timedReadMs(
        state, sales::goodsChartRows(benchGoods(7), yearQuery(sales::SalesQueryView::Chart).range), 400));
    floor.push_back(timedReadMs(state, {QStringLiteral("select * from jxc_lsxsd order by id limit 256"), {}}, 256));
  }
  const double f = medianOf(floor);
  state.counters["list_first_rows_ms"] = medianOf(first);
  state.counters["list_footer_ms"] = medianOf(footer);
  state.counters["summary_ms"] = medianOf(summary);
  state.counters["line_list_first_rows_ms"] = medianOf(lines);
  state.counters["chart_ms"] = medianOf(chart);
  state.counters["goods_chart_ms"] = medianOf(goodsChart);
  state.counters["floor_ms"] = f;
  // A floor median of zero gives a ratio of 0 instead of a division by zero.
  state.counters["list_first_rows_ratio"] = f > 0 ? medianOf(first) / f : 0;
  state.counters["chart_ratio"] = f > 0 ? medianOf(chart) / f : 0;
}
// With a fixed iteration count the library need not call the function again to find one, which
// would fill the books anew each time.
BENCHMARK(BM_SalesQueryViews)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
