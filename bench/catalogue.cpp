// The goods catalogue over 100,000 goods in a branch of 5,000 classes: opening the screen (the
// class tree and the first rows of the list), filtering as typed, sorting by a column (the
// list read again in that order), the footer's stock total, and moving the whole branch with
// its goods.  Each against a floor measured in the same run: reading the first rows of the
// goods unsorted, one contains-filter over one column, a plain sum of the stock, one plain
// update of every goods row; for the sort, the database's own sort of the goods by name.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "benchmain.h"
#include "benchdocs.h"
#include "masterdata/goodscatalogue.h"
#include "masterdata/goodsclasses.h"
#include "masterdata/ui/goodsclasstree.h"
#include "masterdata/ui/spxxgl.h"
#include "platform/ui/grid/datagrid.h"

namespace gc = masterdata::goodsclasses;
namespace cat = masterdata::catalogue;

namespace {

constexpr int kGoods = 100000;
constexpr int kChildren = 10;         // of the branch's top class
constexpr int kGrandchildren = 499;   // of each child: 1 + 10 + 4,990 = 5,001 classes

struct Catalogue {
  QTemporaryDir dir;
  qint64 branchKey = 0;
  Catalogue() {
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0);
    loginState().canSeeCostPrice = loginState().canSeeSalePrice = true;
    Transaction tx(dm().ADOConn);
    qint64 key = 10;
    auto insertClass = [&key](qint64 parent, const QString& code) {
      ++key;
      if (key % 10 == 0) ++key;
      dm().execSql(QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values (?,?,'L',?,?,?)"),
                   {code, QString(QStringLiteral("类别") + code), key, parent, key});
      return key;
    };
    branchKey = insertClass(gc::kRootKey, QStringLiteral("1001"));
    QStringList leaves;
    for (int c = 0; c < kChildren; ++c) {
      const QString child = QStringLiteral("1001") + QString::number(100 + c);
      const qint64 childKey = insertClass(branchKey, child);
      for (int g = 0; g < kGrandchildren; ++g) {
        leaves << child + QString::number(100 + g);
        insertClass(childKey, leaves.last());
      }
    }
    for (int i = 0; i < kGoods; ++i) {
      const QString classCode = leaves[i % leaves.size()];
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,gc_sn,gc_cid,g_jj,g_sj,g_kc,g_jy,g_zhxs,dw_name,gg_name,"
                                  "color_name,g_sptm,g_zdkc) values (?,?,?,?,0,5,8,?,0,?,'个',?,'',?,0)"),
                   {benchGoods(i), QStringLiteral("商品%1号").arg(i), QStringLiteral("SP%1").arg(i), classCode, double(i % 50),
                    double(1 + i % 12), QStringLiteral("规格%1").arg(i % 13), QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0'))});
    }
    tx.commit();
  }
  ~Catalogue() { closeBenchAccountSet(); }
};

Catalogue& catalogue() {
  static Catalogue c;
  return c;
}

// The first rows of the goods as a plain select reads them: the floor of showing a list.
double firstRowsFloor() {
  const auto t0 = std::chrono::steady_clock::now();
  readRows({QStringLiteral("select * from jxc_goods"), {}}, 100);
  return elapsedMs(t0);
}

void BM_CatalogueOpen100k(benchmark::State& state) {
  catalogue();
  std::vector<double> open, list, floor;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    TF_Spxxgl s;  // the tree of 5,001 classes and the first rows of the list
    open.push_back(elapsedMs(t0));
    t0 = std::chrono::steady_clock::now();
    s.reloadList();
    list.push_back(elapsedMs(t0));
    state.PauseTiming();
    floor.push_back(firstRowsFloor());
    s.grid()->fetchAll();
    state.ResumeTiming();
  }
  state.counters["open_ms"] = medianOf(open);
  state.counters["first_rows_ms"] = medianOf(list);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio_to_floor"] = medianOf(list) / std::max(medianOf(floor), 1e-6);
}
BENCHMARK(BM_CatalogueOpen100k)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CatalogueFilterAsTyped100k(benchmark::State& state) {
  catalogue();
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_hcj=0"));
  loadSystemSettings();
  TF_Spxxgl s;
  s.grid()->fetchAll();
  std::vector<double> typed, floor;
  int round = 0;
  for (auto _ : state) {
    ++round;
    const QString text = QStringLiteral("商品%1").arg(round % 9 + 1);
    auto t0 = std::chrono::steady_clock::now();
    s.searchBox()->setText(text);  // the filter over six columns and the footer's total
    typed.push_back(elapsedMs(t0));
    state.PauseTiming();
    s.searchBox()->clear();
    t0 = std::chrono::steady_clock::now();
    s.grid()->filterContains({QStringLiteral("g_name")}, text);
    floor.push_back(elapsedMs(t0));
    s.grid()->clearFilter();
    state.ResumeTiming();
  }
  state.counters["typed_ms"] = medianOf(typed);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio_to_floor"] = medianOf(typed) / std::max(medianOf(floor), 1e-6);
}
BENCHMARK(BM_CatalogueFilterAsTyped100k)->Iterations(9)->Unit(benchmark::kMillisecond);

// By name, stock, stock in the second unit, class name (range 0 to 3), each way in turn.
void BM_CatalogueSort100k(benchmark::State& state) {
  catalogue();
  TF_Spxxgl s;
  s.grid()->fetchAll();
  const char* fields[] = {"g_name", "g_kc", "fzkc", "gc_name"};
  const QString field = QString::fromLatin1(fields[state.range(0)]);
  std::vector<double> sorted, floor;
  int round = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    emit s.grid()->sortRequested(field, round++ % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    sorted.push_back(elapsedMs(t0));
    state.PauseTiming();
    s.grid()->fetchAll();
    // The floor: the database's own sort of the goods by name, first rows.
    t0 = std::chrono::steady_clock::now();
    readRows({QStringLiteral("select * from jxc_goods order by g_name"), {}}, 100);
    floor.push_back(elapsedMs(t0));
    state.ResumeTiming();
  }
  state.counters["sort_ms"] = medianOf(sorted);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio_to_floor"] = medianOf(sorted) / std::max(medianOf(floor), 1e-6);
}
BENCHMARK(BM_CatalogueSort100k)->DenseRange(0, 3)->Iterations(4)->Unit(benchmark::kMillisecond);

void BM_CatalogueStockTotal100k(benchmark::State& state) {
  catalogue();
  std::vector<double> total, floor;
  int round = 0;
  for (auto _ : state) {
    ++round;
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cat::stockTotal(QStringLiteral("商品%1").arg(round % 9 + 1), QStringLiteral("1001")));
    total.push_back(elapsedMs(t0));
    state.PauseTiming();
    t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(dm().queryScalar(QStringLiteral("select sum(g_kc) from jxc_goods")));
    floor.push_back(elapsedMs(t0));
    state.ResumeTiming();
  }
  state.counters["total_ms"] = medianOf(total);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio_to_floor"] = medianOf(total) / std::max(medianOf(floor), 1e-6);
}
BENCHMARK(BM_CatalogueStockTotal100k)->Iterations(9)->Unit(benchmark::kMillisecond);

// The branch of 5,001 classes and 100,000 goods moves under the default class and back to
// the top level, in turn.
void BM_ClassMoveBranch5000(benchmark::State& state) {
  Catalogue& c = catalogue();
  std::vector<double> moved, floor;
  int round = 0;
  for (auto _ : state) {
    const qint64 target = round++ % 2 == 0 ? gc::kRootKey + 1 : gc::kRootKey;
    auto t0 = std::chrono::steady_clock::now();
    const gc::MoveResult r = gc::moveClass(c.branchKey, target, gc::MoveMode::Under);
    moved.push_back(elapsedMs(t0));
    if (!r.moved()) state.SkipWithError(r.refusal.toStdString().c_str());
    state.PauseTiming();
    t0 = std::chrono::steady_clock::now();
    {
      Transaction tx(dm().ADOConn);
      dm().execSql(QStringLiteral("update jxc_goods set g_bz=?"), {QString::number(round)});
      tx.commit();
    }
    floor.push_back(elapsedMs(t0));
    state.ResumeTiming();
  }
  state.counters["move_ms"] = medianOf(moved);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio_to_floor"] = medianOf(moved) / std::max(medianOf(floor), 1e-6);
}
BENCHMARK(BM_ClassMoveBranch5000)->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_WIDGET_BENCHMARK_MAIN()
