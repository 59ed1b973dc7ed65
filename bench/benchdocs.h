#pragma once
// Documents of the benchmarks, stored unchecked as the entry screens store them: the lines
// and the header, inside the caller's transaction.  Every line names goods benchGoods(i).
#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QUrl>
#include <QUrlQuery>

#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "documents/draftlines.h"
#include "platform/clock.h"
#include "platform/paths.h"

// The CPU time of the calling thread so far, in milliseconds: steadier than the clock on a
// machine that runs other work.
inline double benchThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Milliseconds since a start, and the median of measured runs.
inline double elapsedMs(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
inline double medianOf(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The median of `rounds` runs of `run`, in milliseconds.
inline double medianRunMs(const std::function<void()>& run, int rounds) {
  std::vector<double> t;
  for (int i = 0; i < rounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    t.push_back(elapsedMs(start));
  }
  return medianOf(t);
}

// Opens a statement and reads at most `limit` rows (what a grid shows first); the rows read.
inline int readRows(const Statement& st, int limit) {
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  int n = 0;
  while (n < limit && q.next()) ++n;
  q.close();
  return n;
}

// Milliseconds to open the statement and read every column of every row; `rows` gets the
// rows read.
inline double readAllMs(const Statement& st, int* rows = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  int n = 0;
  while (q.next()) {
    ++n;
    for (int c = 0, k = q.fieldCount(); c < k; ++c) benchmark::DoNotOptimize(q.value(c));
  }
  if (rows) *rows = n;
  return elapsedMs(start);
}

inline QString benchGoods(int i) { return QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')); }

// Milliseconds to run the insert `sql` `rows` times in one transaction that is rolled back,
// its one parameter bound to benchGoods(r), or benchGoods(r % goodsCycle) when one is given.
inline double rolledBackInsertsMs(const QString& sql, int rows, int goodsCycle = 0) {
  const auto start = std::chrono::steady_clock::now();
  Transaction tx(dm().ADOConn);
  for (int r = 0; r < rows; ++r) dm().execSql(sql, {benchGoods(goodsCycle > 0 ? r % goodsCycle : r)});
  tx.rollback();
  return elapsedMs(start);
}

// The floor of staging picked lines: one plain staging row a goods.
inline const QString kBenchStagingFloorSql =
    QStringLiteral("insert into jxc_tempspxf2 (g_sn,a_name,ts_sl) values (?,'FLOOR',1)");

// The floor of checking documents: milliseconds to insert `rows` goods-ledger rows in one
// transaction (rolled back).
inline double ledgerRowsFloorMs(int rows) {
  return rolledBackInsertsMs(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl) "
                                            "values ('zz','FLOOR','2019-01-01',?,'100009',1)"),
                             rows, 5);
}

// Milliseconds to read the first `limit` rows of `st`; with a `shortMessage`, the run is marked
// failed with it when other than `expected` rows come.
inline double timedReadMs(benchmark::State& state, const Statement& st, int limit, int expected = 0,
                          const char* shortMessage = nullptr) {
  const auto start = std::chrono::steady_clock::now();
  const int n = readRows(st, limit);
  if (shortMessage && n != expected) state.SkipWithError(shortMessage);
  return elapsedMs(start);
}

// The counters of a figure against its floor: `name` and "floor_ms" (medians) and `ratioName`.
inline void setFloorCounters(benchmark::State& state, const char* name, const std::vector<double>& measured,
                             const std::vector<double>& floor, const char* ratioName = "ratio_to_floor") {
  const double m = medianOf(measured), f = medianOf(floor);
  state.counters[name] = m;
  state.counters["floor_ms"] = f;
  state.counters[ratioName] = f > 0 ? m / f : 0;
}

// The ids of the last `n` rows of `table`, newest first.
inline QList<qlonglong> lastBenchIds(const QString& table, int n) {
  books::StatementScope scope;
  const books::Rows r = books::select(QStringLiteral("select id from %1 order by id desc limit %2").arg(table).arg(n));
  QList<qlonglong> ids;
  for (int i = 0; i < r.size(); ++i) ids << r.integer(i, 0);
  return ids;
}

// A fresh account set at `target` (a SQLite file or a postgresql:// locator), the data root
// in `folder`, with the clock at `now`, "测试员" signed in with the administrator role, and
// `goods` goods benchGoods(0…) at a purchase price of 5.
inline void openBenchAccountSetAt(const QString& folder, const QString& target, const QDateTime& now, int goods) {
  platform::paths::setRoot(folder);
  dm().ADOConn.open(target, /*createIfMissing=*/true);
  DBO::createAllTables();
  resetLoginState();
  loginState().operatorName = QStringLiteral("测试员");
  loginState().operatorSn = QStringLiteral("100001");
  loginState().roleSn = QStringLiteral("100001");
  loadSystemSettings();
  platform::clock::fix(now);
  Transaction tx(dm().ADOConn);
  for (int i = 0; i < goods; ++i)
    dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_kc,g_cgpl,g_xspl,dw_name,"
                                "gg_name,color_name,g_zhxs) values (?,?,?,5,0,0,0,0,'个','','',1)"),
                 {benchGoods(i), QStringLiteral("商品%1").arg(i), benchGoods(i)});
  tx.commit();
}

// The PostgreSQL server the benchmarks measure: VERINTO_BENCH_PG names it.  Its figures stand
// for a shop's server only when it keeps PostgreSQL's default durability (fsync, synchronous
// commits and full-page writes on; `VERINTO_PG_DURABLE=1 bash scripts/pg-test-server.sh`
// starts one), so the tests' fast server is refused.  Empty, with the reason in `why`, when
// there is no such server; asked once a run.
inline QString benchPostgresServer(QString* why = nullptr) {
  static const std::pair<QString, QString> server = [] {
    const QString locator = qEnvironmentVariable("VERINTO_BENCH_PG");
    if (locator.isEmpty()) return std::pair{QString(), QStringLiteral("VERINTO_BENCH_PG is not set")};
    QStringList off;
    try {
      Connection probe(QStringLiteral("bench-durability"));
      probe.openPostgres(locator);
      for (const char* setting : {"fsync", "synchronous_commit", "full_page_writes"})
        if (probe.scalar(QStringLiteral("select setting from pg_settings where name=?"),
                         {QString::fromLatin1(setting)}) == QLatin1String("off"))
          off << QString::fromLatin1(setting);
      probe.close();
    } catch (const SqlError& e) {
      const QString why = QStringLiteral("the server VERINTO_BENCH_PG names cannot be reached: ") + e.message();
      return std::pair{QString(), why};
    }
    if (!off.isEmpty())
      return std::pair{QString(), QStringLiteral("the server VERINTO_BENCH_PG names runs with %1 off: not durable")
                                      .arg(off.join(QStringLiteral(", ")))};
    return std::pair{locator, QString()};
  }();
  if (why) *why = server.second;
  return server.first;
}

// The locator of the set kept in `schema` on the PostgreSQL server the benchmarks measure.
inline QString benchPostgresLocator(const QString& schema) {
  QUrl url(benchPostgresServer());
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("schema"), schema);
  url.setQuery(query);
  return url.toString();
}

// Drops the PostgreSQL schema of the open bench set (before it is closed).
inline void dropBenchPostgresSchema(const QString& schema) {
  dm().ADOConn.exec(QStringLiteral("set search_path to public"));
  dm().ADOConn.exec(QStringLiteral("drop schema ") + sqlIdentifier(schema) + QStringLiteral(" cascade"));
}

// The same in the SQLite file books.sqlite of `folder`.
inline void openBenchAccountSet(const QString& folder, const QDateTime& now, int goods) {
  openBenchAccountSetAt(folder, folder + QStringLiteral("/books.sqlite"), now, goods);
}

// False, with the run skipped, when a PostgreSQL case is asked for and there is no durable
// server to measure (benchPostgresServer).
inline bool benchEngineAvailable(benchmark::State& state, bool postgres) {
  QString why;
  if (!postgres || !benchPostgresServer(&why).isEmpty()) return true;
  state.SkipWithError(why.toStdString().c_str());
  for (auto _ : state) {
  }
  return false;
}

// Milliseconds since t0.
inline double msSinceStart(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Folds SQLite's write-ahead log into the database, outside the timing.  SQLite folds it in
// itself at the commit that takes it past a thousand pages: over a few iterations that commit
// is the check's in one run and the floor's in another, and the median follows where it fell
// rather than the work.  Nothing on PostgreSQL.
inline void foldWriteAheadLog(bool postgres) {
  if (!postgres) books::select(QStringLiteral("pragma wal_checkpoint(PASSIVE)"));
}

// The floor of a posting: `rows` ledger rows of the main warehouse inserted in one
// transaction with one prepared statement, then taken away; the milliseconds of the insert.
// The rows carry the warehouse's name, as every posted row does: the ledger's index files
// them by it among the goods' earlier rows, where rows without one would all go to one end.
inline double benchLedgerFloor(int rows) {
  const QString warehouse = books::scalar(QStringLiteral("select ck_name from jxc_ckxx where ck_sn='100001'"));
  const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
  {
    books::StatementScope scope;
    Transaction tx(dm().ADOConn);
    books::RepeatedStatement insert(QStringLiteral(
        "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ck_name,gl_dj,gl_sl,gl_zje,gl_je) values "
        "('zz','FLOOR','2025-06-30 09:00',?,'100001',?,5,1,5,5)"));
    for (int i = 0; i < rows; ++i) {
      insert.bind(0, benchGoods(i % 1000));
      insert.bind(1, warehouse);
      insert.exec();
    }
    tx.commit();
  }
  const double ms = msSinceStart(t0);
  dm().execSql(QStringLiteral("delete from jxc_goodslist where gl_djh='FLOOR'"));
  return ms;
}

// Closes the set of openBenchAccountSet and gives the clock and the data root back.
inline void closeBenchAccountSet() {
  dm().ADOConn.close();
  platform::clock::release();
  platform::paths::setRoot(QString());
}

// Documents of the benchmarks, inserted in one transaction: `count` numbered `prefix` and eleven
// digits from `first` on, document i dated `firstDay` + i % `days`.  Its header goes in by
// `headSql`, bound to as many of (number, "day 10:00", day) as it takes; its `lines` rows by
// `lineSql`, bound to (number, benchGoods((i * lines + line) % goods)) and, if it takes one
// more, the day.
struct BenchDocuments {
  QString prefix = {};
  int count = 0;
  int first = 0;
  QDate firstDay = {};
  int days = 366;
  QString headSql = {};
  QString lineSql = {};
  int lines = 5;
  int goods = 5;
};
inline void insertBenchDocuments(const BenchDocuments& d) {
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement head(d.headSql);
  std::unique_ptr<books::RepeatedStatement> line;
  if (d.lines > 0) line = std::make_unique<books::RepeatedStatement>(d.lineSql);
  const bool headDay = d.headSql.count(QLatin1Char('?')) > 2, lineDay = d.lineSql.count(QLatin1Char('?')) > 2;
  for (int i = d.first; i < d.first + d.count; ++i) {
    const QString number = d.prefix + QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'));
    const QString day = d.firstDay.addDays(i % d.days).toString(platform::kDateFormat);
    head.bind(0, number);
    head.bind(1, QString(day + QStringLiteral(" 10:00")));
    if (headDay) head.bind(2, day);
    head.exec();
    for (int l = 0; l < d.lines; ++l) {
      line->bind(0, number);
      line->bind(1, benchGoods((i * d.lines + l) % d.goods));
      if (lineDay) line->bind(2, day);
      line->exec();
    }
  }
  tx.commit();
}

// `count` goods inserted by `sql`, bound to (benchGoods(i), "商品i号", "SPi", i % 97, the barcode
// "69" and eight digits of i), in the caller's transaction.
inline void insertBarcodeGoods(const QString& sql, int count) {
  books::RepeatedStatement goods(sql);
  for (int i = 0; i < count; ++i) {
    goods.bind(0, benchGoods(i));
    goods.bind(1, QStringLiteral("商品%1号").arg(i));
    goods.bind(2, QStringLiteral("SP%1").arg(i));
    goods.bind(3, i % 97);
    goods.bind(4, QStringLiteral("69%1").arg(i, 8, 10, QLatin1Char('0')));
    goods.exec();
  }
}

// openBenchAccountSet in a folder of its own, closed and taken away with the object.
class BenchAccountSet {
 public:
  BenchAccountSet(const QDateTime& now, int goods) { openBenchAccountSet(dir_.path(), now, goods); }
  ~BenchAccountSet() { closeBenchAccountSet(); }
  BenchAccountSet(const BenchAccountSet&) = delete;
  BenchAccountSet& operator=(const BenchAccountSet&) = delete;

  QString folder() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// Imports the order lines `ids` into a fresh draft of `kind` each round through `import`,
// against the floor of 500 rolled-back inserts of `floorSql`; every line must come over.
template <class Import>
void runSelectedImport(benchmark::State& state, const char* kind, const QList<qlonglong>& ids,
                       const QString& floorSql, Import import) {
  std::vector<double> imported, floor;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString date = QDate(2025, 1, 1).addDays(round++).toString(platform::kDateFormat);
    documents::DraftLines draft(docs::kind(kind), QStringLiteral("测试员"), date);
    floor.push_back(rolledBackInsertsMs(floorSql, 500, 5));
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const int written = import(draft, ids);
    imported.push_back(elapsedMs(t0));
    if (written != ids.size()) state.SkipWithError("not every line was imported");
    state.PauseTiming();
    draft.discard();
    state.ResumeTiming();
  }
  setFloorCounters(state, "import_ms", imported, floor);
}

// Fifty scans of the barcodes "69" + eight digits of i * codeStep into a fresh draft of `kind`
// dated 2025-06-30 through `scan` (empty when the line was added, else why not), each against
// the floor of looking the barcode up and inserting one line by `floorSql` (rolled back).
template <class Scan>
void runBarcodeScans(benchmark::State& state, const docs::DocumentKind& kind, int codeStep, const QString& floorSql,
                     Scan scan) {
  std::vector<double> scans, floor;
  for (auto _ : state) {
    documents::DraftLines draft(kind, QStringLiteral("测试员"), QStringLiteral("2025-06-30"));
    for (int i = 0; i < 50; ++i) {
      const QString code = QStringLiteral("69%1").arg(i * codeStep, 8, 10, QLatin1Char('0'));
      auto t0 = std::chrono::steady_clock::now();
      const QString refusal = scan(draft, code);
      scans.push_back(elapsedMs(t0));
      if (!refusal.isEmpty()) {
        state.SkipWithError(refusal.toStdString().c_str());
        break;
      }
      t0 = std::chrono::steady_clock::now();
      {
        Transaction tx(dm().ADOConn);
        dm().execSql(floorSql, {books::scalar(QStringLiteral("select g_sn from jxc_goods where g_sptm=?"), {code})});
        tx.rollback();
      }
      floor.push_back(elapsedMs(t0));
    }
    draft.discard();
  }
  setFloorCounters(state, "scan_median_ms", scans, floor, "ratio");
}

// The lines and header of a pending receipt or sale: `quantity` of each of `goods` (indexes of
// benchGoods) at `price`, from or to `partner`, paid in cash in full or not at all.  A sale's
// lines stand at a cost of 5.
struct BenchTrade {
  QString number;
  QString date;
  QString partner = QStringLiteral("100001");
  std::vector<int> goods;
  double quantity = 1;
  double price = 0;
  bool paid = true;
};

inline void insertBenchReceipt(const BenchTrade& t) {
  const QString op = loginState().operatorName;
  const double q = t.quantity, amount = q * t.price, total = amount * double(t.goods.size());
  for (const int g : t.goods)
    dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_tax,jh_taxdj,jh_taxje,"
                                "jh_zje,jh_rksl,jh_qxsl,jh_dzl,a_name,id2,id3) values (?,?,?,?,?,?,0,?,0,?,?,0,1,?,0,0)"),
                 {t.number, benchGoods(g), t.price, q, q, amount, t.price, amount, q, op});
  dm().execSql(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_jsfs,j_kmmc,"
                              "j_fpje,j_yf,j_bzf,j_yffs,j_status,a_name) values (?,?,'100001','100001',"
                              "?,?,?,1,'现金',0,0,0,'对方付运费',0,?)"),
               {t.number, t.partner, t.date, total, t.paid ? total : 0.0, op});
}

inline void insertBenchSale(const BenchTrade& t) {
  const QString op = loginState().operatorName;
  const double q = t.quantity, amount = q * t.price, total = amount * double(t.goods.size());
  for (const int g : t.goods)
    dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,g_zhxs,ls_je,ls_tax,ls_taxdj,"
                                "ls_taxje,ls_zje,ls_dzl,ls_lsj,ls_cbj,ls_zcb,ls_cksl,ls_qxsl,t_zp,g_tmbz,idck,gl_djh3,"
                                "a_name,id3) values (?,?,?,?,?,1,?,0,?,0,?,1,0,5,?,?,0,'','',0,'',?,0)"),
                 {t.number, benchGoods(g), t.price, q, q, amount, t.price, amount, q * 5, q, op});
  dm().execSql(QStringLiteral("insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_jsfs,ls_kmmc,"
                              "ls_fpje,ls_yf,ls_bzf,ls_yffs,ls_status,a_name) values (?,?,'100001','100001',"
                              "?,?,?,1,'现金',0,0,0,'对方付运费',0,?)"),
               {t.number, t.partner, t.date, total, t.paid ? total : 0.0, op});
}

// The goods indexes first … first + lines - 1.
inline std::vector<int> benchGoodsRun(int lines, int first = 0) {
  std::vector<int> goods(static_cast<size_t>(std::max(lines, 0)));
  for (int i = 0; i < lines; ++i) goods[size_t(i)] = first + i;
  return goods;
}

// A purchase receipt of `lines` goods, `qty` of each at 5, paid in cash.
inline void insertBenchReceipt(const QString& number, const QString& date, int lines, double qty) {
  insertBenchReceipt({.number = number, .date = date, .goods = benchGoodsRun(lines), .quantity = qty, .price = 5});
}

// A sale of one of each of `lines` goods (from benchGoods(firstGoods) on) at 8, paid in cash.
inline void insertBenchSale(const QString& number, const QString& date, int lines, int firstGoods = 0) {
  insertBenchSale({.number = number, .date = date, .goods = benchGoodsRun(lines, firstGoods), .quantity = 1, .price = 8});
}
