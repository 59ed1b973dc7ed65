// Goods records over large books: the modify cascade of a goods whose name, unit, spec and
// colour copies sit on 200,000 goods-ledger rows (among 50,000 of another goods), against the
// floor of one plain update of the same rows measured in the same run; and the next class
// code among 9,000 classes, against the floor of reading one class row by key.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/numbering.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "masterdata/goods.h"

namespace gd = masterdata::goods;

namespace {

constexpr int kLedgerRows = 200000;
constexpr int kOtherRows = 50000;
constexpr int kTopClasses = 8100;  // with the default class and 900 sub-classes of one: 9,001
constexpr int kSubClasses = 899;

// Both benchmarks work on this one account set. The constructor adds the goods through addGoods,
// then writes the ledger rows and classes directly, which is far quicker than creating 250,000
// rows through documents.
struct Books {
  QTemporaryDir dir;
  qint64 goodsId = 0;
  // These end up as the keys of the last top-level class and of the last sub-class under it.
  qint64 topKey = 0, subKey = 0;
  Books() {
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 1);
    gd::GoodsEntry e;
    e.classCode = QStringLiteral("1000");
    e.classId = 2;
    e.className = QStringLiteral("默认类别");
    e.code = QStringLiteral("BIG1");
    e.name = QStringLiteral("大宗商品");
    e.unit = QStringLiteral("个");
    e.spec = QStringLiteral("规格0");
    e.colour = QStringLiteral("红");
    // Neither the ledger rows nor the cascade mean anything without this goods, so a failure ends
    // the whole program.
    if (!gd::addGoods(e, gd::Opener::Catalogue).saved()) qFatal("goods not added");
    goodsId = dm().queryScalar(QStringLiteral("select id from jxc_goods where g_sn='BIG1'")).toLongLong();
    Transaction tx(dm().ADOConn);
    // The copied texts must equal the entry above (unit, spec 0, colour), so that the ledger
    // starts in step with the goods record.
    auto fill = [](int n, const QString& sn, const QString& name) {
      for (int i = 0; i < n; ++i)
        dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,dw_name,gg_name,color_name,ck_sn) "
                                    "values ('jh',?,'2025-06-01',?,?,'个','规格0','红','100001')"),
                     {QStringLiteral("CJ%1").arg(i), sn, name});
    };
    fill(kLedgerRows, QStringLiteral("BIG1"), QStringLiteral("大宗商品"));
    // These rows carry the same name, unit, spec and colour and differ in the goods code, so a
    // cascade that matched by text would touch them too.
    fill(kOtherRows, QStringLiteral("OTHER"), QStringLiteral("大宗商品"));
    // The lambda shares this counter by reference across both loops. It skips multiples of ten:
    // after 19 comes 21. The 8,100 top classes get keys 11 to 9009, the sub-classes 9011 to 10008.
    qint64 key = 10;
    auto insertClass = [&key](qint64 parent, const QString& code) {
      ++key;
      if (key % 10 == 0) ++key;
      dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values (?,'类','L',?,?,?)"),
                   {code, key, parent, key});
      return key;
    };
    // The codes run from 1001 to 9100, all under parent key 1. topKey keeps the last key returned,
    // which the next loop uses as its parent.
    for (int i = 1; i <= kTopClasses; ++i) topKey = insertClass(1, QString::number(1000 + i));
    // A sub-class code is the parent's code plus three digits, here 9100100 to 9100998.
    for (int i = 0; i < kSubClasses; ++i) subKey = insertClass(topKey, QString::number(1000 + kTopClasses) + QString::number(100 + i));
    tx.commit();
  }
  // The body of a destructor runs before the members are destroyed, so the account set is closed
  // before QTemporaryDir removes its files.
  ~Books() { closeBenchAccountSet(); }
};

// The set is built at the first call and reused after that. Callers fetch it ahead of their timing
// loop, which keeps the long build out of the results.
Books& books() {
  static Books b;
  return b;
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Each round changes all four copied texts, so the cascade never writes values that are already
// there. Round 1 sets unit 盒 and spec 规格1, round 2 unit 个 and spec 规格2.
void BM_ModifyCascade200k(benchmark::State& state) {
  Books& b = books();
  int round = 0;
  double cascade = 0, floor = 0;
  for (auto _ : state) {
    // The entry is read back each round, so the fields not changed below keep their stored values.
    std::optional<gd::GoodsRecord> r = gd::goodsByCode(QStringLiteral("BIG1"));
    gd::GoodsEntry e = r->entry;
    ++round;
    e.name = QStringLiteral("大宗商品%1").arg(round);
    e.unit = round % 2 ? QStringLiteral("盒") : QStringLiteral("个");
    e.spec = QStringLiteral("规格%1").arg(round);
    e.colour = round % 2 ? QStringLiteral("蓝") : QStringLiteral("红");
    auto t0 = std::chrono::steady_clock::now();
    if (!gd::modifyGoods(b.goodsId, e).saved()) state.SkipWithError("not saved");
    cascade += msSince(t0);
    // The floor: one plain update of the same rows.
    state.PauseTiming();
    t0 = std::chrono::steady_clock::now();
    {
      Transaction tx(dm().ADOConn);
      // The floor picks its rows by the same goods code but writes one column that the cascade
      // test does not set. Its commit is timed as well.
      dm().execSql(QStringLiteral("update jxc_goodslist set gl_bz=? where g_sn='BIG1'"), {QString::number(round)});
      tx.commit();
    }
    floor += msSince(t0);
    state.ResumeTiming();
  }
  state.counters["cascade_ms"] = cascade / state.iterations();
  state.counters["floor_ms"] = floor / state.iterations();
  // Both sums cover the same number of rounds, so their quotient equals the quotient of the
  // averages.
  state.counters["ratio_to_floor"] = floor > 0 ? cascade / floor : 0;
}
BENCHMARK(BM_ModifyCascade200k)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_NextClassCode9000(benchmark::State& state) {
  Books& b = books();
  // topKey belongs to a class directly under key 1, subKey to one of the 899 classes below that
  // one.
  const qint64 key = state.range(0) == 0 ? b.topKey : b.subKey;
  double next = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const QString code = nextGoodsClassCode(QString::number(key));
    next += msSince(t0);
    benchmark::DoNotOptimize(code);
    state.PauseTiming();
    t0 = std::chrono::steady_clock::now();
    // The floor looks up the class with the same key, outside the framework's own timing.
    benchmark::DoNotOptimize(dm().queryScalar(QStringLiteral("select gc_sn from jxc_goodsclass where gc_key=?"), {key}));
    floor += msSince(t0);
    state.ResumeTiming();
  }
  state.counters["next_ms"] = next / state.iterations();
  state.counters["floor_ms"] = floor / state.iterations();
  state.counters["ratio_to_floor"] = floor > 0 ? next / floor : 0;
}
// 0: a top-level class (the next four-digit code), 1: a sub-class.
BENCHMARK(BM_NextClassCode9000)->Arg(0)->Arg(1)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
