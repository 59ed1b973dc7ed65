// Department issues on SQLite (WAL):
// - checking and cancelling a 50-line issue dated six months back under 100,000 later ledger
//   rows of its goods (each to stay within a second), against the floor of inserting its 50
//   ledger rows;
// - checking 1,000 five-line issues one after the other: the last hundred against the first
//   hundred, in the same run (to stay within 1.5 times).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"

namespace {

using Clock = std::chrono::steady_clock;

// A saved issue from the main warehouse to the built-in department of `lines` goods, 1 of each
// at 5.
void storeBenchIssue(const QString& number, int lines, const QString& date) {
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,a_name,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,"
                                "ly_flag,gl_djh2,idck,t_ph) values (?,?,'测试员',1,1,1,5,5,'个',1,'',0,'')"),
                 {number, benchGoods(i)});
  dm().execSql(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_flag,u_sn,ly_note,"
                              "ly_checker,ly_chkrq,a_name) values (?,'100001','100001',?,?,0,1,'100001','','','',"
                              "'测试员')"),
               {number, date, 5.0 * lines});
}

// `rows` receipt ledger rows of the goods after the issue's day, spread over the months to the
// end of June (their running columns as a walk leaves them is what the check re-walks).
void insertLaterLedgerRows(int goods, int rows) {
  Transaction tx(dm().ADOConn);
  for (int r = 0; r < rows; ++r) {
    const QString day = QDate(2025, 1, 10).addDays(r % 170).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:00");
    dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_dj,gl_sl,gl_zje,gl_je,"
                                "gl_sqsl,gl_sqje,gl_kc,gl_kczje,gl_pjjj,id2,idck,gl_djh2,gl_fdmc) values "
                                "('cj','CJ25011099999',?,?,'100001',5,1,5,5,0,0,0,0,5,0,0,'','')"),
                 {day, benchGoods(r % goods)});
  }
  dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl+?,kc_zsl=kc_zsl+? where ck_sn='100001'"),
               {rows / goods, rows / goods});
  tx.commit();
}

void BM_DeptIssueCheckAndCancelUnderLaterRows(benchmark::State& state) {
  const int lines = 50;
  StockBenchSet set(lines);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  insertLaterLedgerRows(lines, static_cast<int>(state.range(0)));
  const docs::DocumentKind& k = docs::kind("LY");
  std::vector<double> checks, cancels, floors;
  int n = 0;
  for (auto _ : state) {
    const QString number = QStringLiteral("LY250102%1").arg(10001 + n++);
    storeBenchIssue(number, lines, QStringLiteral("2025-01-02 09:00"));
    Clock::time_point t0 = Clock::now();
    if (!docs::runCheck(k, number).posted()) state.SkipWithError("not checked");
    checks.push_back(elapsedMs(t0));
    const docs::Prepared p = docs::prepareCancel(k, number);
    t0 = Clock::now();
    if (!docs::runCancel(k, number, {p.questions}).cancelled()) state.SkipWithError("not cancelled");
    cancels.push_back(elapsedMs(t0));
    floors.push_back(benchLedgerFloor(lines));
  }
  state.counters["check_ms"] = medianOf(checks);
  state.counters["cancel_ms"] = medianOf(cancels);
  state.counters["floor_ms"] = medianOf(floors);
}
BENCHMARK(BM_DeptIssueCheckAndCancelUnderLaterRows)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeptIssueCheckAllDrift(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  StockBenchSet set(5);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  const docs::DocumentKind& k = docs::kind("LY");
  double first = 0, last = 0;
  for (auto _ : state) {
    QStringList numbers;
    {
      Transaction tx(dm().ADOConn);
      for (int d = 0; d < documents; ++d) {
        numbers << QStringLiteral("LY250630%1").arg(10001 + d);
        storeBenchIssue(numbers.last(), 5, QStringLiteral("2025-06-30 09:00"));
      }
      tx.commit();
    }
    for (int d = 0; d < documents; ++d) {
      const Clock::time_point t0 = Clock::now();
      if (!docs::runCheck(k, numbers.at(d)).posted()) state.SkipWithError("not checked");
      const double ms = elapsedMs(t0);
      if (d < 100) first += ms;
      if (d >= documents - 100) last += ms;
    }
  }
  state.counters["first100_ms"] = first;
  state.counters["last100_ms"] = last;
  state.counters["last_to_first"] = first > 0 ? last / first : 0;
}
BENCHMARK(BM_DeptIssueCheckAllDrift)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
