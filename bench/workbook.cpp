// Reading a legitimate 100,000-row × 10-column .xlsx for an import, walking every cell of
// every record, against the floor: inflating its sheet part alone, nothing parsed.  The
// reader's peak memory is reported (the process's peak resident set over what it held before
// the first read; the file itself is written by a child process so that does not count).
#include <benchmark/benchmark.h>
#include <minizip/unzip.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"

using namespace platform::excel;

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 10;

// Goods with a code, a name, a unit, a model, a warehouse (texts, many repeated), a quantity,
// a price, an amount, a date and a note: the shape of the goods and opening-stock imports.
void writeGoods(const char* path) {
  lxw_workbook* wb = workbook_new(path);
  lxw_worksheet* ws = workbook_add_worksheet(wb, "商品");
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "yyyy-mm-dd");
  static const char* titles[kColumns] = {"商品编号", "商品名称", "单位", "规格型号", "仓库",
                                          "数量",     "单价",     "金额", "日期",     "备注"};
  for (int c = 0; c < kColumns; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
  static const char* units[] = {"个", "箱", "千克", "米", "套"};
  char buf[64];
  for (int r = 1; r <= kRows; ++r) {
    snprintf(buf, sizeof buf, "G%06d", r);
    worksheet_write_string(ws, lxw_row_t(r), 0, buf, nullptr);
    snprintf(buf, sizeof buf, "螺丝钉%d号", r % 5000);
    worksheet_write_string(ws, lxw_row_t(r), 1, buf, nullptr);
    worksheet_write_string(ws, lxw_row_t(r), 2, units[r % 5], nullptr);
    snprintf(buf, sizeof buf, "M%d×%d", 3 + r % 20, 10 + r % 90);
    worksheet_write_string(ws, lxw_row_t(r), 3, buf, nullptr);
    snprintf(buf, sizeof buf, "仓库%d", r % 8);
    worksheet_write_string(ws, lxw_row_t(r), 4, buf, nullptr);
    const double qty = 1 + r % 500, price = 0.25 * (1 + r % 397);
    worksheet_write_number(ws, lxw_row_t(r), 5, qty, nullptr);
    worksheet_write_number(ws, lxw_row_t(r), 6, price, nullptr);
    worksheet_write_number(ws, lxw_row_t(r), 7, qty * price, nullptr);
    worksheet_write_number(ws, lxw_row_t(r), 8, 45000 + r % 1000, date);
    snprintf(buf, sizeof buf, "备注%d", r % 100);
    worksheet_write_string(ws, lxw_row_t(r), 9, buf, nullptr);
  }
  workbook_close(wb);
}

struct GoodsFile {
  QTemporaryDir dir;
  QString path = dir.filePath("goods.xlsx");
  qint64 baselineKiB = 0;
  GoodsFile() {
    const QByteArray p = QFile::encodeName(path);
    const pid_t child = fork();
    if (child == 0) {
      writeGoods(p.constData());
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    baselineKiB = u.ru_maxrss;
  }
};

GoodsFile& goods() {
  static GoodsFile f;
  return f;
}

double peakGrowthMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss - goods().baselineKiB) / 1024;
}

}  // namespace

// The floor: the sheet part inflated into a buffer and dropped.
static void BM_UnzipSheetPart(benchmark::State& state) {
  const QByteArray p = QFile::encodeName(goods().path);
  qint64 bytes = 0;
  for (auto _ : state) {
    unzFile zip = unzOpen64(p.constData());
    unzLocateFile(zip, "xl/worksheets/sheet1.xml", 2);
    unzOpenCurrentFile(zip);
    static char buf[1 << 16];
    bytes = 0;
    for (int n; (n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0;) bytes += n;
    unzCloseCurrentFile(zip);
    unzClose(zip);
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["sheet_MiB"] = double(bytes) / (1024 * 1024);
}
BENCHMARK(BM_UnzipSheetPart)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening the workbook and reading every field of every record as text, as an import does.
static void BM_ReadAndWalkEveryCell(benchmark::State& state) {
  qint64 filled = 0;
  for (auto _ : state) {
    auto book = Workbook::open(goods().path);
    WorkbookTable t;
    t.open(*book, "select * from [商品$]");
    filled = 0;
    while (t.next())
      for (int i = 0; i < t.fieldCount(); ++i) filled += t.str(i).isEmpty() ? 0 : 1;
    benchmark::DoNotOptimize(filled);
  }
  state.counters["cells"] = double(filled);
  state.counters["peak_MiB"] = peakGrowthMiB();
}
BENCHMARK(BM_ReadAndWalkEveryCell)->Unit(benchmark::kMillisecond)->Iterations(3);

// The reading alone, without walking the records: what the walk adds is the difference.
static void BM_ReadOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto book = Workbook::open(goods().path);
    WorkbookTable t;
    t.open(*book, "select * from [商品$]");
    benchmark::DoNotOptimize(t.recordCount());
  }
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
