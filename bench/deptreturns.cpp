// Department returns on SQLite (WAL):
// - "待退回单据查询" over 50,000 checked issue lines (to stay within 0.5 s, and within 5 times a
//   plain read of those lines in the same run);
// - checking and cancelling a 50-line return of an issue six months back under 100,000 later
//   ledger rows of its goods (each to stay within a second).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "production/deptreturns.h"

namespace {

using Clock = std::chrono::steady_clock;

// `issues` checked issues of five lines each, as their check leaves them (the lines their own key).
void insertCheckedIssues(int issues) {
  // One transaction holds all the inserts and the update after them, so filling 50,000 lines does
  // not cost a commit per statement.
  Transaction tx(dm().ADOConn);
  for (int d = 0; d < issues; ++d) {
    // The running number has seven digits, so the first issue is LY25011000000 and the numbers
    // stay the same length as d grows.
    const QString number = QStringLiteral("LY2501%1").arg(1000000 + d);
    // The five lines use goods 0 to 4. Their quantity is 4, and ly_hhsl is 4 on every third issue
    // and 1 on the others, so a third of the issues have ly_hhsl equal to their quantity and the
    // rest leave 3 of 4.
    for (int i = 0; i < 5; ++i)
      dm().execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,a_name,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,"
                                  "ly_flag,gl_djh2,idck,t_ph,ly_hhsl,ly_qxsl) values (?,?,'测试员',4,1,4,5,20,'个',1,'',0,"
                                  "'',?,0)"),
                   {number, benchGoods(i), d % 3 == 0 ? 4 : 1});
    // The header total of 100 is its five lines at 20. The dates run from 2025-01-02 over 150
    // days, to 2025-05-31 when d % 150 is 149, and then start again.
    dm().execSql(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_flag,u_sn,ly_note,"
                                "ly_checker,ly_chkrq,a_name) values (?,'100001','100001',?,100,1,1,'100001','','测试员',"
                                "'2025-01-02','测试员')"),
                 {number, QString(QDate(2025, 1, 2).addDays(d % 150).toString(QStringLiteral("yyyy-MM-dd")) +
                                  QStringLiteral(" 09:00"))});
  }
  // The row ids exist once the lines are inserted, so id2 is set afterwards in one statement. A
  // return line stores the id of its issue line in the same column.
  dm().execSql(QStringLiteral("update jxc_bmlysp set id2=id where ly_flag=1"));
  tx.commit();
}

// The argument counts lines, not issues: 50,000 lines are 10,000 issues of five. The query and the
// plain read alternate within a round, so both meet the same state of the machine.
void BM_OutstandingIssuesOver50kLines(benchmark::State& state) {
  StockBenchSet set(5);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  insertCheckedIssues(static_cast<int>(state.range(0)) / 5);
  // The range encloses all the dates that insertCheckedIssues writes, so the date condition drops
  // none of its issues.
  const production::ReturnQuery q{QDate(2000, 1, 1), QDate(2025, 12, 31)};
  std::vector<double> queries, scans;
  int listed = 0;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    // Building the statement lies inside the timed span, together with running it and fetching its
    // rows.
    const Statement st = production::outstandingIssues(q);
    listed = books::select(st.sql, st.params).size();
    queries.push_back(elapsedMs(t0));
    t0 = Clock::now();
    // The floor reads four columns of the issue lines from the one table, with no other condition
    // than the flag.
    benchmark::DoNotOptimize(books::select(QStringLiteral("select gl_djh,ly_sl,ly_hhsl,ly_qxsl from jxc_bmlysp where "
                                                          "ly_flag=1"))
                                 .size());
    scans.push_back(elapsedMs(t0));
  }
  state.counters["query_ms"] = medianOf(queries);
  state.counters["scan_ms"] = medianOf(scans);
  state.counters["query_to_scan"] = medianOf(scans) > 0 ? medianOf(queries) / medianOf(scans) : 0;
  state.counters["issues_listed"] = listed;
}
BENCHMARK(BM_OutstandingIssuesOver50kLines)->Arg(50000)->Iterations(5)->Unit(benchmark::kMillisecond);

// A round stores a new unchecked return, times its check, and then times its cancelling. Storing
// the return and preparing the cancel stay off both clocks.
void BM_DeptReturnCheckAndCancelUnderLaterRows(benchmark::State& state) {
  const int lines = 50;
  StockBenchSet set(lines);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  // The issue the returns give back to, checked before the later rows exist.
  const QString issue = QStringLiteral("LY25010210001");
  storeBenchIssue(issue, lines, QStringLiteral("2025-01-02 09:00"));
  // Each line is raised to 100 units worth 500, a price of 5, before the check works on it. The
  // five rounds return one unit per line each, so they cannot use up the issued quantity.
  dm().execSql(QStringLiteral("update jxc_bmlysp set ly_sl=100,ly_zsl=100,ly_zje=500 where gl_djh=?"), {issue});
  if (!docs::runCheck(docs::kind("LY"), issue).posted()) state.SkipWithError("issue not checked");
  insertLaterLedgerRows(lines, static_cast<int>(state.range(0)));
  const docs::DocumentKind& k = docs::kind("LT");
  std::vector<double> checks, cancels;
  int n = 0;
  for (auto _ : state) {
    // The counter gives a round its own number: LT25010310001, then LT25010310002.
    const QString number = QStringLiteral("LT250103%1").arg(10001 + n++);
    {
      Transaction tx(dm().ADOConn);
      // The return lines are copied from the issue's lines: one unit at the issue's price, ly_flag
      // -1, with gl_djh2 and id2 naming the issue and the exact line they give back to. The first
      // parameter is the new number, the second the issue.
      dm().execSql(QStringLiteral("insert into jxc_bmlysp (gl_djh,g_sn,ly_sl,g_zhxs,ly_zsl,ly_dj,ly_zje,dw_name,a_name,"
                                  "ly_flag,gl_djh2,id2,idck,ly_hhsl,ly_qxsl,t_ph) select ?,g_sn,1,1,1,ly_dj,ly_dj,"
                                  "dw_name,'测试员',-1,gl_djh,id,idck,0,0,'' from jxc_bmlysp where gl_djh=? order by id"),
                   {number, issue});
      // The header starts with status 0 and no checker, which leaves the checking to runCheck. Its
      // total is negative: 50 lines of one unit at 5 make -250.
      dm().execSql(QStringLiteral("insert into jxc_bmlyd (gl_djh,ck_sn,de_sn,ly_rq,ly_zje,ly_status,ly_flag,u_sn,"
                                  "ly_note,ly_checker,ly_chkrq,a_name) values (?,'100001','100001','2025-01-03 09:00',"
                                  "?,0,-1,'100001','','','','测试员')"),
                   {number, -5.0 * lines});
      tx.commit();
    }
    Clock::time_point t0 = Clock::now();
    if (!docs::runCheck(k, number).posted()) state.SkipWithError("not checked");
    checks.push_back(elapsedMs(t0));
    // The questions found here are handed back to runCancel as the confirmed ones. The clock is
    // restarted after this call, so cancel_ms covers runCancel alone.
    const docs::Prepared p = docs::prepareCancel(k, number);
    t0 = Clock::now();
    if (!docs::runCancel(k, number, {p.questions}).cancelled()) state.SkipWithError("not cancelled");
    cancels.push_back(elapsedMs(t0));
  }
  state.counters["check_ms"] = medianOf(checks);
  state.counters["cancel_ms"] = medianOf(cancels);
}
BENCHMARK(BM_DeptReturnCheckAndCancelUnderLaterRows)->Arg(100000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
