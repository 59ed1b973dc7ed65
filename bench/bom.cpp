// Bills of materials on SQLite: "导出全部" of 2,000 products holding 50,000 bill lines into one
// workbook (the hidden grid of the list screen), and the many-products import reading and
// checking 10,000 sheet rows into the operator's staging against reading the same workbook
// without checks, in the same run.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "platform/excel/tableexport.h"
#include "processing/bomimport.h"
#include "processing/ui/cppl.h"

namespace {

// Both benchmarks share one account set, built on first use: materials, products with their bill
// lines, and a workbook of import rows. The export benchmark writes all bills to a second workbook
// and deletes it after each round. The import benchmark reads the sheet twice, once plain and once
// followed by staging, so the ratio shows what the checks add. The same code functions fill the
// tables and the sheet, so the sheet's product and material codes are ones the set holds.
constexpr int kProducts = 2000;
constexpr int kMaterials = 500;
constexpr int kLinesPerProduct = 25;
constexpr int kSheetRows = 10000;

QString productCode(int i) { return QStringLiteral("CP%1").arg(i, 5, 10, QLatin1Char('0')); }
QString materialCode(int i) { return QStringLiteral("YL%1").arg(i, 4, 10, QLatin1Char('0')); }
// Material k of product p: 25 distinct materials per product.
int materialOf(int p, int k) { return (p + k * 20) % kMaterials; }

// The many-products sheet: product, name, material, name, quantity, warehouse, note, position;
// every 50th row names a material the bill already holds, every 70th a missing warehouse.
class SheetRows : public platform::excel::ExportRows {
 public:
  int rowCount() const override { return kSheetRows; }
  QVariant value(int row, int column) const override {
    // The last row, 9,999, gives product 1999 and k 4; more than five rows per product in
    // kSheetRows would name products that were never inserted.
    const int p = row / 5;  // products 0…1999, five rows each, materials beyond the bill's 25
    const int k = row % 5;
    const int material = row % 50 == 0 ? materialOf(p, 0) : materialOf(p, kLinesPerProduct + k);
    switch (column) {
      case 0: return productCode(p);
      case 1: return QStringLiteral("产品");
      case 2: return materialCode(material);
      case 3: return QStringLiteral("材料");
      // Runs from 0.5 to 4.5 over a product's five rows, so no quantity is zero.
      case 4: return 0.5 + k;
      // Rows 0, 70 … 9,940 carry the missing name, 143 in all; the import benchmark reports an
      // error when staging counts no failure.
      case 5: return row % 70 == 0 ? QStringLiteral("无此仓库") : QStringLiteral("配料仓库");
      case 6: return QStringLiteral("备注%1").arg(row % 9);
      default: return QStringLiteral("R%1").arg(k);
    }
  }
};

struct Books {
  QTemporaryDir dir;
  QString sheet;
  Books() {
    // Opened with no goods of its own, since the materials and products below use their own codes.
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0);
    // One transaction spans all 53,000 inserts, which spares a commit for each.
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < kMaterials; ++i) {
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_lx,g_jj,g_pjjj,g_kc,g_jy) "
                                  "values (?,?,'CL','个','规格','原材料',2,2,100,0)"),
                   {materialCode(i), QStringLiteral("材料%1").arg(i)});
      dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values (?,'100002',100,2)"), {materialCode(i)});
    }
    for (int p = 0; p < kProducts; ++p) {
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,gg_name,g_lx,g_jj,g_pjjj,g_kc,g_jy) "
                                  "values (?,?,'CP','台','型号','成品',0,0,0,0)"),
                   {productCode(p), QStringLiteral("产品%1").arg(p)});
      for (int k = 0; k < kLinesPerProduct; ++k)
        dm().execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl,pl_wh,pl_note,pl_flag) "
                                    "values (?,?,'100002',?,'','','1')"),
                     {productCode(p), materialCode(materialOf(p, k)), 1 + k % 4});
    }
    tx.commit();
    sheet = dir.path() + QStringLiteral("/配料.xlsx");
    QList<platform::excel::ExportColumn> columns;
    // The headings must stay in the order of the cases in SheetRows::value(), whose default branch
    // serves the eighth column.
    for (const char* t : {"产品编号", "产品名称", "配料编号", "配料名称", "数量", "仓库名称", "备注", "位号"})
      columns.append({QString::fromUtf8(t)});
    platform::excel::exportXlsx(sheet, columns, SheetRows());
  }
  // The body runs before the member dir is destroyed, so the database is closed by the time its
  // folder is removed.
  ~Books() { closeBenchAccountSet(); }
};

// The set is built at the first call, which both benchmarks make ahead of their loops, so the
// setup is not timed.
Books& books() {
  static Books b;
  return b;
}

void BM_ExportAllBills(benchmark::State& state) {
  Books& b = books();
  const QString path = b.dir.path() + QStringLiteral("/全部配料.xlsx");
  double total = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!processing::ui::exportAllBills(path)) state.SkipWithError("nothing written");
    // Added up before the file is removed, so the deletion counts in neither this total nor the
    // benchmark's own timer.
    total += msSinceStart(t0);
    state.PauseTiming();
    QFile::remove(path);
    state.ResumeTiming();
  }
  state.counters["export_ms"] = total / state.iterations();
  // Judges the mean of the rounds, not the slowest one: 4, 5 and 6 seconds still give 1.
  state.counters["within_5s"] = total / state.iterations() <= 5000 ? 1 : 0;
}
BENCHMARK(BM_ExportAllBills)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ImportCheck10k(benchmark::State& state) {
  Books& b = books();
  using processing::BomImportKind;
  double read = 0, checked = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const auto plain = processing::readBomSheet(b.sheet, BomImportKind::ManyProducts);
    read += msSinceStart(t0);
    t0 = std::chrono::steady_clock::now();
    // Read again inside the second timing, so this figure holds a whole import; 200 ms plain
    // against 500 ms here would give a ratio of 2.5.
    const auto rows = processing::readBomSheet(b.sheet, BomImportKind::ManyProducts);
    const documents::ExcelStaging s = processing::stageBomRows(BomImportKind::ManyProducts, {}, rows);
    checked += msSinceStart(t0);
    if (plain.size() != kSheetRows || s.read != kSheetRows || s.failures == 0) state.SkipWithError("rows missing");
  }
  state.counters["read_ms"] = read / state.iterations();
  state.counters["read_and_check_ms"] = checked / state.iterations();
  state.counters["ratio_to_read"] = read > 0 ? checked / read : 0;
}
BENCHMARK(BM_ImportCheck10k)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

VERINTO_WIDGET_BENCHMARK_MAIN();
