// The engine of the books on SQLite (WAL, synchronous FULL):
// - checking a 50-line purchase receipt and a 50-line sale: median time, and its ratio to
//   the floor of inserting 50 ledger rows in one transaction, measured in the same run;
// - the same two checks under FIFO against the moving average, the two sets taking turns;
// - the same receipt check with 1,000 and with 200,000 earlier ledger rows of its goods;
// - recalcMovingAverage from the first row of a goods with 100,000 ledger rows: rows/second;
// - a FIFO receipt check with 2,000 and with 90,000 consumption rows of other goods, and the
//   cancel of a checked receipt with 1,000 and with 120,000 partner rows of other partners:
//   the ratio of the two (the check and the cancel must not read the unrelated rows).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/comm.h"
#include "core/docactions.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/clock.h"
#include "platform/paths.h"

namespace {

constexpr int kLines = 50;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString goodsCode(int i) { return benchGoods(i); }

// A fresh account set in a temporary folder with 50 goods, signed in.
class Books {
 public:
  explicit Books(int costMethod) {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2023, 5, 6), QTime(9, 0)), kLines);
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=?,cs_kc=1"), {costMethod});
    loadSystemSettings();
  }
  ~Books() { closeBenchAccountSet(); }

  // Lets another account set have the connection for a while, and takes it back.
  void detach() { dm().ADOConn.close(); }
  void attach() {
    platform::paths::setRoot(dir_.path());
    dm().ADOConn.openSqliteFile(dir_.path() + QStringLiteral("/books.sqlite"));
    loadSystemSettings();
  }

  // Each document of the run is dated one day after the one before.
  QString nextDate() { return QDate(2023, 1, 1).addDays(day_++).toString(platform::kDateFormat); }

  QString storeReceipt(double qty = 10) {
    const QString date = nextDate();
    const QString n = nextDocNumberForDate(QStringLiteral("jxc_jhsp"), QStringLiteral("gl_djh"), QStringLiteral("CJ"), date);
    Transaction tx(dm().ADOConn);
    insertBenchReceipt(n, date, kLines, qty);
    tx.commit();
    return n;
  }

  QString storeSale() {
    const QString date = nextDate();
    const QString n = nextDocNumberForDate(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"), date);
    Transaction tx(dm().ADOConn);
    insertBenchSale(n, date, kLines);
    tx.commit();
    return n;
  }

  // Earlier ledger rows of the 50 goods, dated before the documents of the benchmark.
  void addHistory(int rows) {
    Transaction tx(dm().ADOConn);
    for (int r = 0; r < rows; ++r) {
      const int g = r % kLines;
      const int k = r / kLines;
      dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_dj,gl_zcb,"
                                  "gl_sqsl,gl_sqje,gl_kc,gl_kczje,gl_pjjj) values ('cj',?,?,?,'100001',1,5,5,0,?,?,?,?,5)"),
                   {QStringLiteral("H%1").arg(k), QDate(2020, 1, 1).addDays(k % 1000).toString(platform::kDateFormat),
                    goodsCode(g), double(k), 5.0 * k, double(k + 1), 5.0 * (k + 1)});
    }
    tx.commit();
  }

  // Consumption rows of other goods (FIFO pieces, each naming a batch), in one statement.
  void addPieces(int rows) {
    dm().execSql(QStringLiteral("insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,"
                                "rkid,ckid,id2) select 'xs','XS'||(300000+i),'2020-06-01','3'||(1000000+i%500),1,5,5,1,"
                                "'CJ'||(200000+i/4),'100001',i+1,i+1,i+1 from (with recursive m(i) as (select 0 union all "
                                "select i+1 from m where i<?) select i from m) as n"),
                 {rows - 1});
  }

  // Batches of other goods (FIFO layers, half of them spent), in one statement.
  void addBatches(int rows) {
    dm().execSql(QStringLiteral("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,ck_sn,id2) "
                                "select 'cj','CJ'||(200000+i/4),'2020-06-01','3'||(1000000+i%500),5,4,20,(i%2)*4,"
                                "'100001',i+1 from (with recursive m(i) as (select 0 union all select i+1 from m where "
                                "i<?) select i from m) as n"),
                 {rows - 1});
  }

  // Receivable and payable rows of other partners, in one statement.
  void addPartnerRows(int rows) {
    dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_yfje,k_sfje,k_qcje,k_ljje) "
                                "select 'YF'||(100000+i),'2020-06-01','9'||(10000+i%500),case when i%2=0 then 'kh' else "
                                "'ghs' end,'YS',10,0,0,(i/500+1)*10 from (with recursive m(i) as (select 0 union all "
                                "select i+1 from m where i<?) select i from m) as n"),
                 {rows - 1});
  }

  // The floor: 50 ledger rows inserted in one transaction.
  double insertFloorMs() {
    const auto t0 = Clock::now();
    {
      Transaction tx(dm().ADOConn);
      for (int i = 0; i < kLines; ++i)
        dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_dj) "
                                    "values ('zz','FLOOR','2019-01-01',?,'100009',1,5,5)"),
                     {goodsCode(i)});
      tx.commit();
    }
    const double ms = msSince(t0);
    dm().execSql(QStringLiteral("delete from jxc_goodslist where gl_djh='FLOOR'"));
    return ms;
  }

 private:
  QTemporaryDir dir_;
  int day_ = 0;
};

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

void reportCheck(benchmark::State& state, std::vector<double> checks, std::vector<double> floors,
                 std::vector<double> cpu) {
  const double m = median(checks), f = median(floors);
  state.counters["median_ms"] = m;
  state.counters["cpu_ms"] = median(cpu);
  state.counters["floor_ms"] = f;
  state.counters["ratio_to_floor"] = f > 0 ? m / f : 0;
}

void checkReceipt(benchmark::State& state, int costMethod, int history) {
  Books books(costMethod);
  if (history > 0) books.addHistory(history);
  std::vector<double> checks, floors, cpu;
  for (auto _ : state) {
    state.PauseTiming();
    const QString n = books.storeReceipt();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const double c0 = threadCpuMs();
    const docs::ActionResult r = checkPurchaseReceipt(n);
    cpu.push_back(threadCpuMs() - c0);
    checks.push_back(msSince(t0));
    if (!r.posted()) state.SkipWithError(r.message.toStdString().c_str());
    state.PauseTiming();
    floors.push_back(books.insertFloorMs());
    state.ResumeTiming();
  }
  reportCheck(state, checks, floors, cpu);
  state.counters["history_rows"] = history;
}

void BM_CheckReceipt50(benchmark::State& state) { checkReceipt(state, static_cast<int>(state.range(0)), 0); }
BENCHMARK(BM_CheckReceipt50)->ArgName("fifo")->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_CheckSale50(benchmark::State& state) {
  Books books(static_cast<int>(state.range(0)));
  if (!checkPurchaseReceipt(books.storeReceipt(100000)).posted()) state.SkipWithError("stock receipt failed");
  std::vector<double> checks, floors, cpu;
  for (auto _ : state) {
    state.PauseTiming();
    const QString n = books.storeSale();
    state.ResumeTiming();
    const auto t0 = Clock::now();
    const double c0 = threadCpuMs();
    const docs::ActionResult r = checkSale(n);
    cpu.push_back(threadCpuMs() - c0);
    checks.push_back(msSince(t0));
    if (!r.posted()) state.SkipWithError(r.message.toStdString().c_str());
    state.PauseTiming();
    floors.push_back(books.insertFloorMs());
    state.ResumeTiming();
  }
  reportCheck(state, checks, floors, cpu);
}
BENCHMARK(BM_CheckSale50)->ArgName("fifo")->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond);

// The receipt check with 1,000 and with 200,000 earlier ledger rows of the same goods.  The
// two account sets take turns in blocks, so that a change of the machine's load between
// them does not pass for a difference; both wall time and the thread's CPU time are kept.
void BM_CheckReceiptHistory(benchmark::State& state) {
  const int method = static_cast<int>(state.range(0));
  const int histories[2] = {1000, 200000};
  std::vector<double> wall[2], cpu[2], floor[2];
  for (auto _ : state) {
    std::unique_ptr<Books> sets[2];
    for (int k = 0; k < 2; ++k) {
      sets[k] = std::make_unique<Books>(method);
      sets[k]->addHistory(histories[k]);
      sets[k]->detach();
    }
    for (int block = 0; block < 6; ++block) {
      for (int k = 0; k < 2; ++k) {
        sets[k]->attach();
        checkPurchaseReceipt(sets[k]->storeReceipt());  // warms the connection up
        for (int i = 0; i < 8; ++i) {
          const QString n = sets[k]->storeReceipt();
          const auto t0 = Clock::now();
          const double c0 = threadCpuMs();
          checkPurchaseReceipt(n);
          cpu[k].push_back(threadCpuMs() - c0);
          wall[k].push_back(msSince(t0));
          floor[k].push_back(sets[k]->insertFloorMs());
        }
        sets[k]->detach();
      }
    }
    sets[0]->attach();  // the destructors close what is open
  }
  state.counters["median_ms_1000"] = median(wall[0]);
  state.counters["median_ms_200000"] = median(wall[1]);
  state.counters["ratio"] = median(wall[0]) > 0 ? median(wall[1]) / median(wall[0]) : 0;
  state.counters["cpu_ms_1000"] = median(cpu[0]);
  state.counters["cpu_ms_200000"] = median(cpu[1]);
  state.counters["cpu_ratio"] = median(cpu[0]) > 0 ? median(cpu[1]) / median(cpu[0]) : 0;
  // The same number of plain ledger inserts into each set: what the larger indexes cost any
  // writer of 50 rows, whatever the check does.  The check's own growth is its ratio over it.
  const double floorRatio = median(floor[0]) > 0 ? median(floor[1]) / median(floor[0]) : 0;
  state.counters["floor_ratio"] = floorRatio;
  state.counters["ratio_over_floor"] = floorRatio > 0 ? state.counters["ratio"] / floorRatio : 0;
}
BENCHMARK(BM_CheckReceiptHistory)->ArgName("fifo")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Two account sets that differ in their costing method or in one table's unrelated rows.
struct SetPair {
  std::array<int, 2> methods;  // the costing method of each set (cs_cs032)
  std::array<int, 2> sizes{};  // what the fill is given for each set
  std::array<const char*, 2> names{"small", "large"};
  int blocks = 4;
};

// The two sets take turns in blocks, each block running `round` (which answers the
// milliseconds it measured) eight times after one round that warms the connection up: a
// change of the machine's load between them does not pass for a difference.  The medians of
// each set and their ratio (the second's over the first's).
template <class Round>
void alternatingSets(benchmark::State& state, const SetPair& pair, const std::function<void(Books&, int)>& fill,
                     Round round) {
  std::vector<double> wall[2];
  for (auto _ : state) {
    std::unique_ptr<Books> sets[2];
    for (int k = 0; k < 2; ++k) {
      sets[k] = std::make_unique<Books>(pair.methods[k]);
      fill(*sets[k], pair.sizes[k]);
      sets[k]->detach();
    }
    for (int block = 0; block < pair.blocks; ++block)
      for (int k = 0; k < 2; ++k) {
        sets[k]->attach();
        round(*sets[k]);
        for (int i = 0; i < 8; ++i) {
          const double ms = round(*sets[k]);
          if (ms < 0) {
            state.SkipWithError("a check or cancel did not run");
            return;
          }
          wall[k].push_back(ms);
        }
        sets[k]->detach();
      }
    sets[0]->attach();  // the destructors close what is open
  }
  for (int k = 0; k < 2; ++k) state.counters[std::string("median_ms_") + pair.names[k]] = median(wall[k]);
  state.counters["ratio"] = median(wall[0]) > 0 ? median(wall[1]) / median(wall[0]) : 0;
}

// The 50-line receipt check (0) and sale check (1) under FIFO against the same check under the
// moving average.  The sales draw on a receipt of 100,000 of each goods.
void BM_FifoOverAverage50(benchmark::State& state) {
  const bool sale = state.range(0) == 1;
  alternatingSets(
      state, {.methods = {0, 1}, .names = {"average", "fifo"}, .blocks = 8},
      [sale](Books& b, int) {
        if (sale) checkPurchaseReceipt(b.storeReceipt(100000));
      },
      [sale](Books& b) {
        const QString n = sale ? b.storeSale() : b.storeReceipt();
        const auto t0 = Clock::now();
        return (sale ? checkSale(n) : checkPurchaseReceipt(n)).posted() ? msSince(t0) : -1.0;
      });
}
BENCHMARK(BM_FifoOverAverage50)->ArgName("sale")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// A FIFO receipt check with 2,000 and with 90,000 consumption rows of other goods.
void BM_CheckFifoReceiptPieces(benchmark::State& state) {
  alternatingSets(
      state, {.methods = {1, 1}, .sizes = {2000, 90000}}, [](Books& b, int rows) { b.addPieces(rows); },
      [](Books& b) {
        const QString n = b.storeReceipt();
        const auto t0 = Clock::now();
        return checkPurchaseReceipt(n).posted() ? msSince(t0) : -1.0;
      });
}
BENCHMARK(BM_CheckFifoReceiptPieces)->Iterations(1)->Unit(benchmark::kMillisecond);

// The milliseconds of cancelling the checked document `number` of the kind `prefix` as a screen
// does (its questions answered Yes), or -1 when it was not cancelled.
double timedCancel(const char* prefix, const QString& number) {
  const docs::DocumentKind& kind = docs::kind(prefix);
  const auto t0 = Clock::now();
  const docs::Prepared p = docs::prepareCancel(kind, number);
  const bool cancelled = !p.refused() && docs::runCancel(kind, number, {p.questions}).cancelled();
  return cancelled ? msSince(t0) : -1.0;
}

// The cancel of a checked receipt paid in cash, its latest document, with 1,000 and with
// 120,000 receivable and payable rows of other partners.
void BM_CancelReceiptPartnerRows(benchmark::State& state) {
  alternatingSets(
      state, {.methods = {0, 0}, .sizes = {1000, 120000}}, [](Books& b, int rows) { b.addPartnerRows(rows); },
      [](Books& b) {
        const QString n = b.storeReceipt();
        if (!checkPurchaseReceipt(n).posted()) return -1.0;
        return timedCancel("CJ", n);
      });
}
BENCHMARK(BM_CancelReceiptPartnerRows)->Iterations(1)->Unit(benchmark::kMillisecond);

// The cancel of a FIFO sale of 50 lines, its latest document, with 2,000 and with 90,000
// batches of other goods: each piece it gives back finds its batch.
void BM_CancelFifoSaleBatches(benchmark::State& state) {
  alternatingSets(
      state, {.methods = {1, 1}, .sizes = {2000, 90000}}, [](Books& b, int rows) { b.addBatches(rows); },
      [](Books& b) {
        if (!checkPurchaseReceipt(b.storeReceipt()).posted()) return -1.0;
        const QString n = b.storeSale();
        if (!checkSale(n).posted()) return -1.0;
        return timedCancel("XS", n);
      });
}
BENCHMARK(BM_CancelFifoSaleBatches)->Iterations(1)->Unit(benchmark::kMillisecond);

// recalcMovingAverage from the first of 100,000 ledger rows of one goods.
void BM_RecalcMovingAverage(benchmark::State& state) {
  Books books(static_cast<int>(state.range(0)));
  const int rows = 100000;
  {
    Transaction tx(dm().ADOConn);
    for (int r = 0; r < rows; ++r) {
      const bool in = r % 3 != 2;
      dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_je,gl_dj,"
                                  "gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_kczje,gl_pjjj) values (?,'R',?,?,'100001',?,?,?,?,0,0,0,0,0)"),
                   {in ? QStringLiteral("cj") : QStringLiteral("xs"),
                    QDate(2010, 1, 1).addDays(r / 20).toString(platform::kDateFormat), goodsCode(0), in ? 2.0 : 1.0,
                    in ? 2.0 * (5 + r % 7) : 8.0, in ? double(5 + r % 7) : 8.0, in ? 0.0 : 6.0});
    }
    dm().execSql(QStringLiteral("insert into jxc_kcsp (kc_sl,kc_cbj,kc_xssl,g_sn,ck_sn,kc_zsl) values (0,0,0,?,'100001',0)"),
                 {goodsCode(0)});
    tx.commit();
  }
  const QString first = dm().queryScalar(QStringLiteral("select min(id) from jxc_goodslist where g_sn=?"), {goodsCode(0)});
  double totalSeconds = 0, commitTotalMs = 0;
  int walks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    dm().execSql(QStringLiteral("update jxc_goodslist set gl_sqsl=0,gl_sqje=0,gl_kc=0,gl_kczje=0,gl_pjjj=0"));
    state.ResumeTiming();
    double commitMs = 0;
    {
      Transaction tx(dm().ADOConn);
      books::StatementScope scope;
      const auto t0 = Clock::now();
      recalcMovingAverage(first, QStringLiteral("0"));
      totalSeconds += msSince(t0) / 1000.0;
      const auto t1 = Clock::now();
      tx.commit();
      commitMs = msSince(t1);
    }
    commitTotalMs += commitMs;
    ++walks;
  }
  state.counters["rows_per_second"] = totalSeconds > 0 ? rows * walks / totalSeconds : 0;
  state.counters["commit_ms"] = walks ? commitTotalMs / walks : 0;
  state.counters["walked_rows"] = dm().queryScalar(QStringLiteral("select count(*) from jxc_goodslist where gl_kc<>0")).toDouble();
}
BENCHMARK(BM_RecalcMovingAverage)->ArgName("fifo")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
