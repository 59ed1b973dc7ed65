// The cash and bank journal at size: the check of a payment dated before 30,000 checked
// rows of its account (every later running balance rewritten), against the core's plain
// recompute of the same rows in the same run; and the first rows of the checked detail of a
// year with 30,000 rows, against a plain read of the table's first rows.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "accounts/cashjournal.h"
#include "benchdocs.h"
#include "benchmain.h"
#include "core/balances.h"
#include "core/bookssql.h"

namespace {

constexpr int kCashRows = 30000;
constexpr int kFirstRows = 100;

// `rows` checked rows of the cash account over 2023, with their running balances.
void fillCashJournal(int rows) {
  Transaction tx(dm().ADOConn);
  for (int i = 0; i < rows; ++i) {
    const QString date = QDate(2023, 1, 2).addDays(i % 360).toString(QStringLiteral("yyyy-MM-dd")) +
                         QStringLiteral(" %1:%2").arg(8 + i % 10, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0'));
    dm().execSql(QStringLiteral("insert into jxc_xjyh (gl_djh,xj_rq,xj_chk,xj_dlx,u_name,xj_je,xj_ljje,xj_kmmc,xj_note,"
                                "a_name,ghs_sn,ghs_name,ck_name) values (?,?,'1','现金银行收款','张三',?,0,'现金','','测试员','','','')"),
                 {QStringLiteral("H%1").arg(i), date, 10.0 + i % 97});
  }
  tx.commit();
  recalcAccountBalance(QStringLiteral("现金"), QStringLiteral("2000-01-01"));
}

void BM_CashCheckBeforeHistory(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2023, 12, 31), QTime(9, 0)), 0);
  fillCashJournal(kCashRows);
  std::vector<double> checks, floors;
  for (auto _ : state) {
    const accounts::CashSaveResult saved = accounts::saveCashEntry(
        accounts::cashEntrySide(accounts::CashEntryKind::Payment),
        {.account = QStringLiteral("现金"), .amount = 5, .handler = QStringLiteral("张三"), .date = QStringLiteral("2023-01-01")});
    auto start = std::chrono::steady_clock::now();
    accounts::checkCashNumber(saved.number);
    checks.push_back(elapsedMs(start));
    start = std::chrono::steady_clock::now();
    {
      // The core's recompute of the same rows, every balance changed by one earlier row,
      // under the same statement scope as the check.
      books::StatementScope scope;
      Transaction tx(dm().ADOConn);
      dm().execSql(QStringLiteral("update jxc_xjyh set xj_je=xj_je+1 where gl_djh='H0'"));
      recalcAccountBalance(QStringLiteral("现金"), QStringLiteral("2000-01-01"));
      tx.commit();
    }
    floors.push_back(elapsedMs(start));
  }
  const double checkMs = medianOf(checks), floorMs = medianOf(floors);
  state.counters["check_ms"] = checkMs;
  state.counters["recompute_floor_ms"] = floorMs;
  state.counters["ratio_to_floor"] = floorMs > 0 ? checkMs / floorMs : 0;
  state.counters["balances_per_s"] = checkMs > 0 ? kCashRows / (checkMs / 1000.0) : 0;
}
BENCHMARK(BM_CashCheckBeforeHistory)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CashDetailFirstRows(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2023, 12, 31), QTime(9, 0)), 0);
  fillCashJournal(kCashRows);
  const Statement detail = accounts::cashCheckedDetail(
      {.start = QStringLiteral("2023-01-01"), .end = QStringLiteral("2023-12-31"), .account = QString()});
  const Statement scan{QStringLiteral("select * from jxc_xjyh"), {}};
  std::vector<double> shown, plain;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    readRows(detail, kFirstRows);
    shown.push_back(elapsedMs(start));
    start = std::chrono::steady_clock::now();
    readRows(scan, kFirstRows);
    plain.push_back(elapsedMs(start));
  }
  const double shownMs = medianOf(shown), plainMs = medianOf(plain);
  state.counters["first_rows_ms"] = shownMs;
  state.counters["plain_first_rows_ms"] = plainMs;
  state.counters["ratio_to_plain"] = plainMs > 0 ? shownMs / plainMs : 0;
}
BENCHMARK(BM_CashDetailFirstRows)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
