// The data grid over 100,000 goods-ledger rows: time to the first painted screen, reading
// every row (with the memory it takes), scrolling page by page and by jumps, sorting,
// filtering, and exporting the whole list to .xlsx and .csv.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <random>

#include "benchmain.h"
#include "db/database.h"
#include "platform/ui/grid/datagrid.h"

using namespace platform::grid;

namespace {

constexpr int kRows = 100000;

// The table is built once, in a file, and the grid benchmarks share it read-only, so their figures
// refer to the same rows.
struct Ledger {
  // The directory is declared before the connection, so it is destroyed after it: the database is
  // closed by the time its file is removed.
  QTemporaryDir dir;
  Connection conn{QStringLiteral("bench_grid")};
  Ledger() {
    conn.openSqliteFile(dir.path() + "/ledger.sqlite", true);
    conn.exec(
        "create table jxc_goodslist (id integer primary key autoincrement, gl_djh varchar(20), gl_kdrq varchar(20), "
        "gl_flag varchar(4), g_sn varchar(32), g_name varchar(128), dw_name varchar(16), gg_name varchar(64), "
        "ck_name varchar(32), gl_sl real, gl_dj real, gl_je real, gl_kc real, gl_kczje real, gl_pjjj real, "
        "a_name varchar(32), gl_note varchar(200))");
    Transaction tx(conn);
    static const char* flags[] = {"cj", "xs", "ct", "xt", "db"};
    for (int i = 0; i < kRows; ++i) {
      // Quantities cycle through 1 to 50 and prices through 3.50 to 27.50 in steps of 0.25. Row
      // 100 has quantity 1 at 4.25.
      const double qty = 1 + i % 50;
      const double price = 3.5 + (i % 97) * 0.25;
      conn.exec(
          "insert into jxc_goodslist (gl_djh, gl_kdrq, gl_flag, g_sn, g_name, dw_name, gg_name, ck_name, gl_sl, gl_dj, "
          "gl_je, gl_kc, gl_kczje, gl_pjjj, a_name, gl_note) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
          {QString("XS%1%2").arg(230101 + i / 5000).arg(10001 + i % 5000), QString("2023-%1-%2").arg(1 + i % 12, 2, 10, QChar('0')).arg(1 + i % 28, 2, 10, QChar('0')),
           QString(flags[i % 5]), QString("1001%1").arg(i % 2000, 4, 10, QChar('0')), QString("商品名称%1号").arg(i % 2000),
           "个", QString("规格%1").arg(i % 13), "主仓库", qty, price, qty * price, i * 0.5, i * 1.75, price,
           "管理员", i % 7 ? QString() : QString("备注%1").arg(i)});
    }
    tx.commit();
  }
};

// The first caller pays for inserting the 100,000 rows. Benchmarks that open the query inside
// their loop therefore call this once ahead of it.
Ledger& ledger() {
  static Ledger l;
  return l;
}

QList<GridColumn> ledgerColumns() {
  // The footers count the document numbers and sum quantity and amount, so a complete footer
  // depends on all the rows.
  GridColumn djh("gl_djh", "单据号", 110);
  djh.summary = SummaryKind::Count;
  djh.summaryFormat = "记录数：0";
  GridColumn sl("gl_sl", "数量", 70, ColumnKind::Quantity);
  sl.summary = SummaryKind::Sum;
  GridColumn je("gl_je", "金额", 90, ColumnKind::Money);
  je.summary = SummaryKind::Sum;
  return {djh, GridColumn("gl_kdrq", "日期", 80), GridColumn("gl_flag", "类型", 40), GridColumn("g_sn", "商品编号", 90),
          GridColumn("g_name", "商品名称", 140), GridColumn("dw_name", "单位", 40), GridColumn("gg_name", "规格型号", 70),
          GridColumn("ck_name", "仓库", 70), sl, GridColumn("gl_dj", "单价", 80, ColumnKind::Money), je,
          GridColumn("gl_kc", "结存数量", 80, ColumnKind::Quantity), GridColumn("gl_kczje", "结存金额", 90, ColumnKind::Money),
          GridColumn("gl_pjjj", "平均价", 80, ColumnKind::Money), GridColumn("a_name", "操作员", 60),
          GridColumn("gl_note", "备注", 120)};
}

// Each call opens a fresh query, so no benchmark continues from rows another has already read. The
// query points at the shared connection and must not outlive it.
std::unique_ptr<Query> openLedger() {
  auto q = std::make_unique<Query>(&ledger().conn, "select * from jxc_goodslist order by id");
  q->open();
  return q;
}

// Heap in use (allocated blocks, mapped ones included), in MB.
double heapMegabytes() {
  const struct mallinfo2 m = mallinfo2();
  return double(m.uordblks + m.hblkhd) / (1024 * 1024);
}

// The fixed size gives the benchmarks the same area to paint. Processing the events lets the
// pending show and layout work finish before the caller goes on.
std::unique_ptr<DataGrid> shownGrid() {
  auto grid = std::make_unique<DataGrid>();
  grid->resize(1280, 720);
  grid->setColumns(ledgerColumns());
  grid->show();
  QApplication::processEvents();
  return grid;
}

}  // namespace

// From opening the query to a painted grid (the rest keeps loading in idle time).
static void BM_FirstPaint(benchmark::State& state) {
  ledger();
  for (auto _ : state) {
    // The grid is created and shown inside the timed span, so a round starts with no rows or
    // layout left from the one before.
    auto grid = shownGrid();
    // The grid takes over the query here, whereas the other benchmarks keep it and pass a
    // reference to setQuery.
    grid->adoptQuery(openLedger());
    // grab() paints into a pixmap at once, without waiting for the event loop to deliver a paint
    // event.
    const QPixmap shot = grid->grab();
    benchmark::DoNotOptimize(shot.cacheKey());
    // Tearing down the grid is not part of a first paint, so it stays off the clock.
    state.PauseTiming();
    grid.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->Iterations(10);

// Reading all 100,000 rows and summing the footers; the memory they take is reported.
static void BM_LoadAllRows(benchmark::State& state) {
  ledger();
  double memory = 0;
  for (auto _ : state) {
    auto grid = shownGrid();
    // The baseline is taken with the empty grid already in place, so the difference covers the
    // query and the loaded rows but not the widget.
    const double before = heapMegabytes();
    auto q = openLedger();
    grid->setQuery(*q);
    benchmark::DoNotOptimize(grid->footerText("gl_je"));
    // The query is still open here and counts in the figure. The counter reports the last round.
    memory = heapMegabytes() - before;
    state.PauseTiming();
    grid.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
  state.counters["heap_MB"] = memory;
}
BENCHMARK(BM_LoadAllRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under BM_LoadAllRows: walking the same query without a grid.
static void BM_RawQueryWalk(benchmark::State& state) {
  ledger();
  for (auto _ : state) {
    auto q = openLedger();
    // The table has 17 columns with its id, so a full walk reads 1,700,000 cells. DoNotOptimize
    // keeps the compiler from dropping the unused values.
    const int width = q->fieldCount();
    qint64 cells = 0;
    while (q->next())
      for (int f = 0; f < width; ++f) {
        benchmark::DoNotOptimize(q->value(f));
        ++cells;
      }
    state.counters["cells"] = double(cells);
  }
}
BENCHMARK(BM_RawQueryWalk)->Unit(benchmark::kMillisecond)->Iterations(3);


// One page down and repaint, over the whole list.
static void BM_ScrollPages(benchmark::State& state) {
  auto grid = shownGrid();
  auto q = openLedger();
  grid->setQuery(*q);
  QScrollBar* bar = grid->view()->verticalScrollBar();
  // The canvas is created once at the size of the viewport, so the loop pays for painting and not
  // for allocating a pixmap.
  QPixmap canvas(grid->view()->viewport()->size());
  int value = 0;
  for (auto _ : state) {
    value += bar->pageStep();
    // Past the end the walk starts again from the top. Without this the bar would stay at its
    // maximum, and later rounds would repaint one unchanged page.
    if (value > bar->maximum()) value = 0;
    bar->setValue(value);
    grid->view()->viewport()->render(&canvas);
  }
  state.counters["rows_per_page"] = bar->pageStep();
}
BENCHMARK(BM_ScrollPages)->Unit(benchmark::kMicrosecond);

// Jumps to random places (dragging the scroll bar) and repaint.
static void BM_ScrollJumps(benchmark::State& state) {
  auto grid = shownGrid();
  auto q = openLedger();
  grid->setQuery(*q);
  QScrollBar* bar = grid->view()->verticalScrollBar();
  QPixmap canvas(grid->view()->viewport()->size());
  // The fixed seed repeats the same sequence of jumps in each run, which keeps runs comparable.
  std::mt19937 rng(7);
  for (auto _ : state) {
    // The modulus is maximum + 1, so both ends of the bar can be reached: a maximum of 99 gives 0
    // to 99.
    bar->setValue(int(rng() % uint32_t(bar->maximum() + 1)));
    grid->view()->viewport()->render(&canvas);
  }
}
BENCHMARK(BM_ScrollJumps)->Unit(benchmark::kMicrosecond);

static void BM_SortByText(benchmark::State& state) {
  auto grid = shownGrid();
  auto q = openLedger();
  grid->setQuery(*q);
  // The direction flips after each round, so no round asks for the order the rows already have.
  bool desc = false;
  for (auto _ : state) {
    grid->sortBy("g_name", desc ? Qt::DescendingOrder : Qt::AscendingOrder);
    desc = !desc;
  }
}
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_FilterContains(benchmark::State& state) {
  auto grid = shownGrid();
  auto q = openLedger();
  grid->setQuery(*q);
  for (auto _ : state) {
    GridFilter f(GridFilter::Join::Or);
    // A row stays if either column contains the text. Of the 2,000 names, 12 do (199, 1199 and
    // 1990 to 1999), which alone is 600 rows; matches in the document number come on top.
    f.setCaseInsensitive(true).add("g_name", GridFilter::Op::Contains, "199").add("gl_djh", GridFilter::Op::Contains, "199");
    grid->setFilter(f);
    // Asking for the footer brings the sum over the filtered rows into the timing.
    benchmark::DoNotOptimize(grid->footerText("gl_je"));
  }
  state.counters["shown"] = grid->rowCount();
}
BENCHMARK(BM_FilterContains)->Unit(benchmark::kMillisecond)->Iterations(5);

// The suffix is the one thing that differs between the two registrations, and exportToFile learns
// the format from the path alone.
static void BM_Export(benchmark::State& state, const char* suffix) {
  auto grid = shownGrid();
  auto q = openLedger();
  grid->setQuery(*q);
  grid->hide();  // no progress dialog in the measurement
  QTemporaryDir dir;
  for (auto _ : state) {
    if (!grid->exportToFile(dir.path() + "/ledger." + suffix)) state.SkipWithError("export failed");
  }
  // Rounds write to the same path, so the size is that of the last export.
  state.counters["MB"] = QFile(dir.path() + "/ledger." + suffix).size() / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(BM_Export, xlsx, "xlsx")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Export, csv, "csv")->Unit(benchmark::kMillisecond)->Iterations(2);

VERINTO_WIDGET_BENCHMARK_MAIN()
