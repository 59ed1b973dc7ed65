// Several operators at once: worker processes (this program started again with --worker)
// each save and check documents on the same five goods, the same cash account and the same
// handler, alternating receipts and sales.  4 processes x 200 checks against 1 process x
// 800, in the same run, on SQLite and (on the durable server VERINTO_BENCH_PG names) PostgreSQL:
// checks per second over the whole run, median, p95, p99 and max latency of one check (and
// max over p95), statements sent per check (the connection's counter), errors (any failure
// that is not a refusal; the target is none).
// The same four operators on a set that already holds kSettledHistory checked documents of the
// same goods, dated before theirs, with the planner's statistics caught up (PRAGMA optimize on
// SQLite, ANALYZE on PostgreSQL, as a server's autovacuum would have done): what a set in use
// does, where the fresh set above also pays for PostgreSQL learning the sizes of tables that
// grow from nothing while the operators work.
// Back-dated history, one operator: receipts and sales of 1-4 lines dated at random inside
// the year of the books, so that every check lands before many later rows of the goods,
// cash and partner ledgers; the median check and the statements per check over documents
// 151-200 against 751-800.  Beside each of those checks, the floor: the later rows of its
// goods and of the cash account rewritten by a bare UPDATE each and committed, the least any
// posting that keeps a running balance on every row must do, and the rows it rewrote; the
// median check over 751-800 against the median floor there (ratio_to_floor_800).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchdocs.h"
#include "core/comm.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace {

constexpr int kGoods = 5;
constexpr int kTotalChecks = 800;

// ---- The worker ------------------------------------------------------------------------

// One timed check: stores a receipt (or a sale) of `lines` goods dated `date` and checks it;
// the check's milliseconds and the statements it sent.
struct TimedCheck {
  double ms = 0;
  double statements = 0;
};

TimedCheck storeAndCheck(bool receipt, const QString& date, int lines) {
  QString n;
  {
    Transaction tx(dm().ADOConn);
    n = nextDocNumberForDate(receipt ? QStringLiteral("jxc_jhsp") : QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"),
                             receipt ? QStringLiteral("CJ") : QStringLiteral("XS"), date);
    if (receipt)
      insertBenchReceipt(n, date, lines, 2);
    else
      insertBenchSale(n, date, lines);
    tx.commit();
  }
  QElapsedTimer t;
  t.start();
  const qint64 sent = dm().ADOConn.statementsSent();
  const docs::ActionResult r = receipt ? checkPurchaseReceipt(n) : checkSale(n, true);
  const TimedCheck c{t.nsecsElapsed() / 1e6, double(dm().ADOConn.statementsSent() - sent)};
  if (!r.posted()) std::fprintf(stderr, "refused %s: %s\n", qPrintable(n), qPrintable(r.message));
  return c;
}

// Saves and checks `checks` documents as operator `name`; prints each check's latency in
// milliseconds and the failures.  Returns the number of failures.
int runWorker(const QString& target, const QString& name, int checks) {
  dm().ADOConn.open(target);
  resetLoginState();
  loginState().operatorName = name;
  loginState().operatorSn = QStringLiteral("100001");
  loginState().roleSn = QStringLiteral("100001");
  loadSystemSettings();
  const QString date = QStringLiteral("2023-05-06");
  int errors = 0;
  QString latencies, statements;
  for (int i = 0; i < checks; ++i) {
    const bool receipt = i % 2 == 0;
    try {
      const TimedCheck c = storeAndCheck(receipt, date, kGoods);
      latencies += QString::number(c.ms, 'f', 3) + QLatin1Char(' ');
      statements += QString::number(c.statements) + QLatin1Char(' ');
    } catch (const SqlError& e) {
      ++errors;
      std::fprintf(stderr, "error %s: %s\n", qPrintable(e.code()), qPrintable(e.message()));
    }
  }
  std::printf("LATENCIES %s\nSTATEMENTS %s\nERRORS %d\n", qPrintable(latencies), qPrintable(statements), errors);
  dm().ADOConn.close();
  return errors;
}

// ---- The run ---------------------------------------------------------------------------

// A fresh account set with the goods in stock, on SQLite in a temporary folder or in a new
// schema of the PostgreSQL server.
class SharedBooks {
 public:
  // `history` checked documents (receipts and sales in turn, dated before the operators')
  // come before the operators start.
  explicit SharedBooks(bool postgres, int history = 0) : postgres_(postgres) {
    platform::paths::setRoot(dir_.path());
    if (postgres) {
      schema_ = QStringLiteral("bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter_);
      target_ = benchPostgresLocator(schema_);
    } else {
      target_ = dir_.path() + QStringLiteral("/books.sqlite");
    }
    dm().ADOConn.open(target_, /*createIfMissing=*/true);
    DBO::createAllTables();
    resetLoginState();
    loginState().operatorName = QStringLiteral("开账");
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0,cs_kc=1"));
    loadSystemSettings();
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < kGoods; ++i)
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_kc,g_cgpl,g_xspl,dw_name,"
                                  "gg_name,color_name,g_zhxs) values (?,?,?,5,0,0,0,0,'个','','',1)"),
                   {benchGoods(i), QStringLiteral("商品%1").arg(i), benchGoods(i)});
    insertBenchReceipt(QStringLiteral("CJ23050100001"), QStringLiteral("2023-05-01"), kGoods, 100000);
    tx.commit();
    if (!checkPurchaseReceipt(QStringLiteral("CJ23050100001")).posted()) throw SqlError(QStringLiteral("opening stock"));
    for (int i = 0; i < history; ++i) storeAndCheck(i % 2 == 0, QStringLiteral("2023-05-03"), kGoods);
    if (history > 0 && postgres) {
      for (const QString& table : dm().ADOConn.tables()) dm().ADOConn.exec(QStringLiteral("analyze ") + sqlIdentifier(table));
    } else if (history > 0) {
      dm().ADOConn.refreshPlannerStatistics();
    }
  }
  ~SharedBooks() {
    if (postgres_) {
      dm().ADOConn.exec(QStringLiteral("set search_path to public"));
      dm().ADOConn.exec(QStringLiteral("drop schema ") + sqlIdentifier(schema_) + QStringLiteral(" cascade"));
    }
    dm().ADOConn.close();
    platform::paths::setRoot(QString());
  }
  const QString& target() const { return target_; }

 private:
  static inline int counter_ = 0;
  bool postgres_;
  QTemporaryDir dir_;
  QString schema_;
  QString target_;
};

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}

void concurrentChecks(benchmark::State& state, bool postgres, int history = 0) {
  if (!benchEngineAvailable(state, postgres)) return;
  const int processes = static_cast<int>(state.range(0));
  const int perProcess = kTotalChecks / processes;
  for (auto _ : state) {
    state.PauseTiming();
    SharedBooks books(postgres, history);
    state.ResumeTiming();
    QElapsedTimer wall;
    wall.start();
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < processes; ++w) {
      auto p = std::make_unique<QProcess>();
      p->setProcessChannelMode(QProcess::SeparateChannels);
      p->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--worker"), books.target(), QStringLiteral("操作员%1").arg(w + 1), QString::number(perProcess)});
      workers.push_back(std::move(p));
    }
    std::vector<double> latencies, statements;
    int errors = 0;
    for (auto& p : workers) {
      p->waitForFinished(-1);
      for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("LATENCIES ")))
          for (const QString& ms : line.mid(10).split(QLatin1Char(' '), Qt::SkipEmptyParts)) latencies.push_back(ms.toDouble());
        if (line.startsWith(QStringLiteral("STATEMENTS ")))
          for (const QString& n : line.mid(11).split(QLatin1Char(' '), Qt::SkipEmptyParts)) statements.push_back(n.toDouble());
        if (line.startsWith(QStringLiteral("ERRORS "))) errors += line.mid(7).toInt();
      }
      const QByteArray err = p->readAllStandardError();
      if (!err.isEmpty()) std::fprintf(stderr, "%s", err.constData());
    }
    const double seconds = wall.nsecsElapsed() / 1e9;
    state.counters["checks"] = double(latencies.size());
    state.counters["checks_per_second"] = seconds > 0 ? latencies.size() / seconds : 0;
    state.counters["p95_ms"] = percentile(latencies, 0.95);
    state.counters["p99_ms"] = percentile(latencies, 0.99);
    state.counters["max_ms"] = percentile(latencies, 1.0);
    // How much longer the unluckiest check waited than nearly all others: writers of one
    // SQLite file take turns, so none waits behind the others again and again.
    state.counters["max_to_p95"] = percentile(latencies, 0.95) > 0 ? percentile(latencies, 1.0) / percentile(latencies, 0.95) : 0;
    state.counters["median_ms"] = percentile(latencies, 0.5);
    state.counters["statements_per_check"] = percentile(statements, 0.5);
    state.counters["errors"] = errors;
    state.counters["total_s"] = seconds;
  }
}

// One operator checks `kHistoryDocs` documents dated at random after the opening stock.
constexpr int kHistoryDocs = 800;

// The floor of a back-dated check of `lines` goods dated `date`: the running columns of the
// goods ledger's later rows of those goods and of the cash journal's later rows rewritten, one
// statement each, and committed.  They are rewritten with their signs turned (SQLite leaves a
// row it would write unchanged as it is) and turned back afterwards, untimed: the books stay
// as they were.  The milliseconds of the first two statements and their commit, and the rows
// they wrote.
struct RewriteFloor {
  double ms = 0;
  double rows = 0;
};

RewriteFloor rewriteFloor(const QString& date, int lines) {
  QStringList marks;
  QVariantList params;
  for (int i = 0; i < lines; ++i) {
    marks << QStringLiteral("?");
    params << benchGoods(i);
  }
  params << date;
  const QString goodsSql = QStringLiteral(
                               "update jxc_goodslist set gl_sqsl=-gl_sqsl,gl_sqje=-gl_sqje,gl_pjjj=-gl_pjjj,gl_kc=-gl_kc,"
                               "gl_kczje=-gl_kczje where g_sn in (") +
                           marks.join(QLatin1Char(',')) + QStringLiteral(") and ck_sn='100001' and gl_kdrq>?");
  const QString cashSql = QStringLiteral("update jxc_xjyh set xj_ljje=-xj_ljje where xj_chk='1' and xj_kmmc='现金' and xj_rq>?");
  RewriteFloor f;
  for (int pass = 0; pass < 2; ++pass) {
    QElapsedTimer t;
    t.start();
    Transaction tx(dm().ADOConn);
    Query goodsRows(&dm().ADOConn), cashRows(&dm().ADOConn);
    goodsRows.setSql(goodsSql, params);
    cashRows.setSql(cashSql, {date});
    goodsRows.exec();
    cashRows.exec();
    tx.commit();
    if (pass == 0) f = RewriteFloor{t.nsecsElapsed() / 1e6, double(goodsRows.rowsAffected() + cashRows.rowsAffected())};
  }
  return f;
}

void backdatedHistory(benchmark::State& state, bool postgres) {
  if (!benchEngineAvailable(state, postgres)) return;
  for (auto _ : state) {
    SharedBooks books(postgres);
    resetLoginState();
    loginState().operatorName = QStringLiteral("操作员1");
    loginState().operatorSn = QStringLiteral("100001");
    loginState().roleSn = QStringLiteral("100001");
    loadSystemSettings();
    unsigned seed = 53;
    auto next = [&seed](unsigned n) {
      seed = seed * 1103515245u + 12345u;
      return (seed >> 16) % n;
    };
    std::vector<double> ms, statements, floorMs200, floorMs800, floorRows200, floorRows800;
    int errors = 0;
    for (int i = 0; i < kHistoryDocs; ++i) {
      const bool receipt = next(2) == 0;
      const int lines = 1 + int(next(4));
      const QString date = QDate(2023, 5, 2).addDays(int(next(240))).toString(QStringLiteral("yyyy-MM-dd"));
      try {
        const TimedCheck c = storeAndCheck(receipt, date, lines);
        ms.push_back(c.ms);
        statements.push_back(c.statements);
        if ((i >= 150 && i < 200) || i >= 750) {
          const RewriteFloor f = rewriteFloor(date, lines);
          (i < 200 ? floorMs200 : floorMs800).push_back(f.ms);
          (i < 200 ? floorRows200 : floorRows800).push_back(f.rows);
        }
      } catch (const SqlError& e) {
        ++errors;
        ms.push_back(0);
        statements.push_back(0);
        std::fprintf(stderr, "error %s: %s\n", qPrintable(e.code()), qPrintable(e.message()));
      }
    }
    auto window = [](const std::vector<double>& v, int from, int to) {
      return std::vector<double>(v.begin() + from, v.begin() + to);
    };
    const double m200 = percentile(window(ms, 150, 200), 0.5), m800 = percentile(window(ms, 750, 800), 0.5);
    state.counters["median_ms_200"] = m200;
    state.counters["median_ms_800"] = m800;
    state.counters["ratio_800_200"] = m200 > 0 ? m800 / m200 : 0;
    // The same growth in the bare rewrite of the later rows alone.
    const double f200 = percentile(floorMs200, 0.5), f800 = percentile(floorMs800, 0.5);
    state.counters["floor_ms_200"] = f200;
    state.counters["floor_ms_800"] = f800;
    state.counters["floor_rows_200"] = percentile(floorRows200, 0.5);
    state.counters["floor_rows_800"] = percentile(floorRows800, 0.5);
    state.counters["ratio_to_floor_800"] = f800 > 0 ? m800 / f800 : 0;
    state.counters["floor_growth_ms"] = f800 - f200;
    state.counters["check_growth_ms"] = m800 - m200;
    // The ratio of a check that grew by the bare rewrite only.
    state.counters["floor_bound_ratio"] = m200 > 0 ? (m200 + f800 - f200) / m200 : 0;
    state.counters["statements_200"] = percentile(window(statements, 150, 200), 0.5);
    state.counters["statements_800"] = percentile(window(statements, 750, 800), 0.5);
    state.counters["errors"] = errors;
  }
}

void BM_BackdatedHistorySQLite(benchmark::State& state) { backdatedHistory(state, false); }
void BM_BackdatedHistoryPostgres(benchmark::State& state) { backdatedHistory(state, true); }
BENCHMARK(BM_BackdatedHistorySQLite)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_BackdatedHistoryPostgres)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

void BM_ConcurrentChecksSQLite(benchmark::State& state) { concurrentChecks(state, false); }
void BM_ConcurrentChecksPostgres(benchmark::State& state) { concurrentChecks(state, true); }
BENCHMARK(BM_ConcurrentChecksSQLite)->ArgName("processes")->Arg(1)->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ConcurrentChecksPostgres)->ArgName("processes")->Arg(1)->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

constexpr int kSettledHistory = 3000;
void BM_ConcurrentChecksAfterHistorySQLite(benchmark::State& state) { concurrentChecks(state, false, kSettledHistory); }
void BM_ConcurrentChecksAfterHistoryPostgres(benchmark::State& state) { concurrentChecks(state, true, kSettledHistory); }
BENCHMARK(BM_ConcurrentChecksAfterHistorySQLite)->ArgName("processes")->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ConcurrentChecksAfterHistoryPostgres)->ArgName("processes")->Arg(4)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A worker process: `program --worker <account set> <operator> <checks>`.
const bool workerRegistered = benchmain::worker("--worker", [](int argc, char** argv) {
  if (argc != 5) return 2;
  const int errors = runWorker(QString::fromUtf8(argv[2]), QString::fromUtf8(argv[3]), QByteArray(argv[4]).toInt());
  return errors == 0 ? 0 : 1;
});

}  // namespace

VERINTO_BENCHMARK_MAIN()
