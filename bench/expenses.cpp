// The expense and income register at size: the checked detail and the checked summary of a
// year with 20,000 expense rows, read completely, against a plain read of every row of the
// table in the same run.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "accounts/expenses.h"
#include "benchdocs.h"
#include "benchmain.h"

namespace {

// This is both the number of rows inserted and the base of the read limit, so the two cannot drift
// apart.
constexpr int kExpenseRows = 20000;

// `rows` checked expense and income rows over 2023, over the seeded types and departments.
void fillExpenseRows(int rows) {
  // The income type must stay last: a row takes its type from i % 5, and the income test below is
  // true for remainder 4.
  const QStringList types = {QStringLiteral("费用"), QStringLiteral("运费"), QStringLiteral("包装费"),
                             QStringLiteral("应付工资"), QStringLiteral("收入")};
  // Departments cycle by 3 and types by 5, so all 15 combinations occur.
  const QStringList depts = {QStringLiteral("100001"), QStringLiteral("100002"), QStringLiteral("100003")};
  Transaction tx(dm().ADOConn);
  for (int i = 0; i < rows; ++i) {
    // Days run from 2023-01-02 to 2023-12-27, hours from 08 to 17. Row 13 gets "2023-01-15 11:13".
    // The padding to two digits keeps the text in time order.
    const QString date = QDate(2023, 1, 2).addDays(i % 360).toString(QStringLiteral("yyyy-MM-dd")) +
                         QStringLiteral(" %1:%2").arg(8 + i % 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
    // One row in five is income. The sign of the amount follows it: row 4 is SR000000004 with 14,
    // row 5 is FY000000005 with -15.
    const bool income = i % 5 == 4;
    dm().execSql(QStringLiteral("insert into jxc_yyfy (gl_djh,fy_rq,fy_lx,fy_je,fy_flag,u_sn,de_sn,fy_kmmc,fy_chk,"
                                "fy_note,a_name,fy_sc) values (?,?,?,?,?,'100001',?,'现金','1','备注','测试员',?)"),
                 {QStringLiteral("%1%2").arg(income ? "SR" : "FY").arg(i, 9, 10, QLatin1Char('0')), date, types[i % 5],
                  income ? 10.0 + i % 97 : -(10.0 + i % 97), income ? QStringLiteral("2") : QStringLiteral("1"),
                  depts[i % 3], income ? QStringLiteral("收入") : QStringLiteral("费用")});
  }
  tx.commit();
}

void BM_ExpenseCheckedLists(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2023, 12, 31), QTime(9, 0)), 0);
  fillExpenseRows(kExpenseRows);
  // The filter spans the whole year, so no inserted row falls outside it.
  const accounts::ExpenseListFilter year{.start = QStringLiteral("2023-01-01"), .end = QStringLiteral("2023-12-31")};
  // The statements are built once, ahead of the loop, so the timings below cover reading and not
  // composing the SQL.
  const Statement detail = accounts::expenseCheckedDetail(year);
  const Statement summary = accounts::expenseCheckedSummary(year);
  const Statement scan{QStringLiteral("select * from jxc_yyfy"), {}};
  std::vector<double> details, summaries, plain;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    // The limit is one above the number of rows inserted, so it does not cut the result short.
    benchmark::DoNotOptimize(readRows(detail, kExpenseRows + 1));
    details.push_back(elapsedMs(start));
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(readRows(summary, kExpenseRows + 1));
    summaries.push_back(elapsedMs(start));
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(readRows(scan, kExpenseRows + 1));
    plain.push_back(elapsedMs(start));
  }
  const double detailMs = medianOf(details), summaryMs = medianOf(summaries), plainMs = medianOf(plain);
  state.counters["detail_ms"] = detailMs;
  state.counters["summary_ms"] = summaryMs;
  state.counters["plain_scan_ms"] = plainMs;
  // The ratios divide by the plain scan of the same run and are 0 if that scan measured no time.
  state.counters["detail_ratio"] = plainMs > 0 ? detailMs / plainMs : 0;
  state.counters["summary_ratio"] = plainMs > 0 ? summaryMs / plainMs : 0;
}
BENCHMARK(BM_ExpenseCheckedLists)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
