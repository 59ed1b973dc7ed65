// Department issues on SQLite (WAL):
// - checking and cancelling a 50-line issue dated six months back under 100,000 later ledger
//   rows of its goods (each to stay within a second), against the floor of inserting its 50
//   ledger rows;
// - checking 1,000 five-line issues one after the other: the last hundred against the first
//   hundred, in the same run (to stay within 1.5 times), by the clock and in CPU time.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"

namespace {

using Clock = std::chrono::steady_clock;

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
  double first = 0, last = 0, firstCpu = 0, lastCpu = 0;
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
      const double c0 = benchThreadCpuMs();
      if (!docs::runCheck(k, numbers.at(d)).posted()) state.SkipWithError("not checked");
      const double ms = elapsedMs(t0), cpu = benchThreadCpuMs() - c0;
      if (d < 100) {
        first += ms;
        firstCpu += cpu;
      }
      if (d >= documents - 100) {
        last += ms;
        lastCpu += cpu;
      }
    }
  }
  state.counters["first100_ms"] = first;
  state.counters["last100_ms"] = last;
  state.counters["last_to_first"] = first > 0 ? last / first : 0;
  // The same in the thread's CPU time: the clock also counts the waits for the disk at each
  // commit, which other work on the machine lengthens.
  state.counters["first100_cpu_ms"] = firstCpu;
  state.counters["last100_cpu_ms"] = lastCpu;
  state.counters["cpu_last_to_first"] = firstCpu > 0 ? lastCpu / firstCpu : 0;
}
BENCHMARK(BM_DeptIssueCheckAllDrift)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
