// Losses and overflows on SQLite (WAL), each with a floor measured in the same run:
// - checking a 50-line loss and a 50-line overflow (floor: inserting 50 ledger rows in one
//   transaction);
// - checking all of 1,000 five-line losses (floor: inserting their ledger rows);
// - the query tab's three views over a year of 20,000 checked documents, first rows
//   (floor: reading the first rows of the bare header table).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/lossposting.h"
#include "documents/batchactions.h"
#include "inventory/losses.h"

namespace {

using Clock = std::chrono::steady_clock;

// A fresh set with `goods` goods received into the main warehouse (1,000,000 of each).
class LossBenchSet {
 public:
  explicit LossBenchSet(int goods) {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), goods);
    {
      Transaction tx(dm().ADOConn);
      insertBenchReceipt(QStringLiteral("CJ25010110001"), QStringLiteral("2025-01-01 08:00"), goods, 1000000);
      tx.commit();
    }
    ok_ = checkPurchaseReceipt(QStringLiteral("CJ25010110001")).posted();
  }
  ~LossBenchSet() { closeBenchAccountSet(); }
  bool ok() const { return ok_; }

  // A saved, unchecked loss (BS…) or overflow (BY…) of `lines` goods, 1 of each at 5.
  static void store(const QString& number, int lines, const QString& date = QStringLiteral("2025-06-30 09:00"),
                    int status = 0) {
    const bool loss = number.startsWith(QLatin1String("BS"));
    const QString x = loss ? QStringLiteral("bs") : QStringLiteral("by");
    const docs::DocumentKind& k = inventory::lossKind(loss);
    for (int i = 0; i < lines; ++i)
      dm().execSql(QStringLiteral("insert into ") + k.lines() + QStringLiteral(" (gl_djh,g_sn,a_name,") + x +
                       QStringLiteral("_sl,") + x + QStringLiteral("_dj,") + x + QStringLiteral("_zje,") + x +
                       QStringLiteral("_note,gl_djh2,idck) values (?,?,'测试员',1,5,5,'','',0)"),
                   {number, benchGoods(i)});
    dm().execSql(QStringLiteral("insert into ") + k.header() + QStringLiteral(" (gl_djh,ck_sn,") + k.date() +
                     QStringLiteral(",") + k.status() + QStringLiteral(",") + k.checker() + QStringLiteral(",") +
                     k.checkDate() + QStringLiteral(",u_sn,") + x +
                     QStringLiteral("_note,a_name) values (?,'100001',?,?,'','','100001','','测试员')"),
                 {number, date, status});
  }

 private:
  QTemporaryDir dir_;
  bool ok_ = true;
};

void BM_LossOrOverflowCheck50Lines(benchmark::State& state) {
  const bool loss = state.range(0) == 0;
  LossBenchSet set(50);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  std::vector<double> checks, floors;
  int n = 0;
  for (auto _ : state) {
    const QString number = (loss ? QStringLiteral("BS250630%1") : QStringLiteral("BY250630%1")).arg(10001 + n++);
    LossBenchSet::store(number, 50);
    const Clock::time_point t0 = Clock::now();
    if (!(loss ? checkLoss(number) : checkOverflow(number)).posted()) state.SkipWithError("not checked");
    checks.push_back(elapsedMs(t0));
    floors.push_back(benchLedgerFloor(50));
  }
  state.SetLabel(loss ? "loss" : "overflow");
  state.counters["check_ms"] = medianOf(checks);
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(checks) / medianOf(floors) : 0;
}
BENCHMARK(BM_LossOrOverflowCheck50Lines)->Arg(0)->Arg(1)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_LossCheckAll(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  LossBenchSet set(5);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  std::vector<double> walk, floors;
  for (auto _ : state) {
    QStringList numbers;
    {
      Transaction tx(dm().ADOConn);
      for (int d = 0; d < documents; ++d) {
        numbers << QStringLiteral("BS250630%1").arg(10001 + d);
        LossBenchSet::store(numbers.last(), 5);
      }
      tx.commit();
    }
    const Clock::time_point t0 = Clock::now();
    const documents::BatchSummary s = documents::checkAll(docs::kind("BS"), numbers);
    walk.push_back(elapsedMs(t0));
    if (s.done != documents) state.SkipWithError("not every loss was checked");
    floors.push_back(benchLedgerFloor(documents * 5));
  }
  state.counters["check_all_ms"] = medianOf(walk);
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(walk) / medianOf(floors) : 0;
}
BENCHMARK(BM_LossCheckAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LossQueryViews(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  LossBenchSet set(20);
  {
    // A year of checked losses (as the check leaves the header), 3 lines each.
    Transaction tx(dm().ADOConn);
    for (int d = 0; d < documents; ++d) {
      const QDate day = QDate(2025, 1, 1).addDays(d % 365);
      LossBenchSet::store(QStringLiteral("BS%1%2").arg(day.toString(QStringLiteral("yyMMdd"))).arg(10001 + d / 365),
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

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  dm().closeAll();
  return 0;
}
