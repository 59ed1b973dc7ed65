// Master-data imports from Excel on SQLite (WAL, synchronous FULL): 10,000 goods with their
// opening stock (the walk of savepoints, one per row, committed in chunks), staging those
// rows, and 10,000 customers with opening documents on every tenth.  Each against the floor
// of inserting the same number of plain goods rows in one transaction, measured in the
// same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "masterdata/goodsimport.h"
#include "masterdata/partnerimport.h"
#include "platform/excel/tableexport.h"

namespace im = masterdata::imports;
namespace gi = masterdata::goodsimport;
namespace pi = masterdata::partnerimport;

namespace {

// Both workbooks, the floor and the checks after staging and importing use this one count, so a
// ratio sets equal numbers of rows against each other. The phone column pads the row to four
// digits, so rows from 10000 on would get a longer number than the rest.
constexpr int kRows = 10000;

// Computes a cell when the exporter asks for it, so the rows of a workbook are never held as a
// table here.
class ImportBenchRows : public platform::excel::ExportRows {
 public:
  ImportBenchRows(int rows, std::function<QVariant(int, int)> cell) : rows_(rows), cell_(std::move(cell)) {}
  int rowCount() const override { return rows_; }
  QVariant value(int row, int column) const override { return cell_(row, column); }

 private:
  int rows_;
  std::function<QVariant(int, int)> cell_;
};

// The cell function gets the row and column counted from 0, with columns in the order of the
// titles. A title added or moved therefore needs the matching case changed in the generator's
// switch. The path is handed back so that the caller can store it directly.
QString writeBook(const QString& path, const QStringList& titles, const std::function<QVariant(int, int)>& cell) {
  QList<platform::excel::ExportColumn> columns;
  for (const QString& t : titles) columns.append({t, {}, false, 80});
  platform::excel::exportXlsx(path, columns, ImportBenchRows(kRows, cell));
  return path;
}

// The directory is a member, so it outlives the destructor's body: the account set is closed first
// and its files are removed after that.
struct Books {
  QTemporaryDir dir;
  QString goodsBook, customersBook;
  Books() {
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 1);
    goodsBook = writeBook(dir.path() + QStringLiteral("/goods.xlsx"),
                          {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("单位"), QStringLiteral("规格型号"),
                           QStringLiteral("预设进价"), QStringLiteral("预设售价"), QStringLiteral("期初库存"),
                           QStringLiteral("商品类型")},
                          [](int r, int c) -> QVariant {
                            // Row 5 gives code IM000005, unit 个 (5 % 3 = 2), 规格5, purchase price
                            // 2.5 + 5 = 7.5 and opening stock 10 + 5 = 15. The IM prefix is what
                            // clearImportedGoods deletes by, so the two must change together.
                            switch (c) {
                              case 0: return QStringLiteral("IM%1").arg(r, 6, 10, QLatin1Char('0'));
                              case 1: return QStringLiteral("导入商品%1").arg(r);
                              case 2: return r % 3 ? QStringLiteral("个") : QStringLiteral("箱");
                              case 3: return QStringLiteral("规格%1").arg(r % 50);
                              case 4: return 2.5 + r % 7;
                              case 5: return 9.9;
                              // Every fourth row leaves the stock cell empty, so 7,500 of the
                              // 10,000 goods bring an opening stock, between 10 and 20.
                              case 6: return r % 4 ? QVariant(10 + r % 11) : QVariant();
                              default: return QStringLiteral("成品");
                            }
                          });
    customersBook = writeBook(dir.path() + QStringLiteral("/customers.xlsx"),
                              {QStringLiteral("客户名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                               QStringLiteral("期初应收"), QStringLiteral("客户类型"), QStringLiteral("所属地区")},
                              [](int r, int c) -> QVariant {
                                switch (c) {
                                  case 0: return QStringLiteral("导入客户%1").arg(r);
                                  case 1: return QStringLiteral("联系人%1").arg(r % 100);
                                  case 2: return QStringLiteral("1380000%1").arg(r, 4, 10, QLatin1Char('0'));
                                  // Rows 0, 10, 20 and so on owe 100 + r, so row 20 opens with
                                  // 120. The others carry an explicit 0 rather than an empty cell.
                                  case 3: return r % 10 ? QVariant(0) : QVariant(100 + r);
                                  // Even rows carry a type that reads "no such level", yet
                                  // BM_ImportCustomers10k still expects every row to count as
                                  // imported.
                                  case 4: return r % 2 ? QStringLiteral("一级") : QStringLiteral("无此级");
                                  default: return QStringLiteral("地区%1").arg(r % 20);
                                }
                              });
  }
  ~Books() { closeBenchAccountSet(); }
};

// Built on the first call and then shared by the benchmarks of the process. Each benchmark calls
// it before its loop, which keeps the writing of the workbooks out of the measured time.
Books& books() {
  static Books b;
  return b;
}

// The floor: as many plain goods rows inserted in one transaction, then removed.
double floorMs() {
  const auto t0 = std::chrono::steady_clock::now();
  {
    // One transaction means one commit for all rows instead of a synced commit for each. The block
    // ends before the clock is read, so the commit is part of the floor.
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < kRows; ++i)
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_jj,g_kc) values (?,?,'FL','个',1,1)"),
                   {QStringLiteral("FL%1").arg(i), QStringLiteral("底%1").arg(i)});
    tx.commit();
  }
  const double ms = msSinceStart(t0);
  // Runs after the clock is read, so it costs the floor nothing. It also leaves the goods table
  // without FL rows, and the next call can insert the same numbers again.
  dm().execSql(QStringLiteral("delete from jxc_goods where g_sn like 'FL%'"));
  return ms;
}

// The workbook holds the same codes on each pass, so the goods and their rows in the stock, ledger
// and receipt tables must go before it can be imported afresh. One transaction covers the four
// deletes.
void clearImportedGoods() {
  Transaction tx(dm().ADOConn);
  for (const char* t : {"jxc_goods", "jxc_kcsp", "jxc_goodslist", "jxc_rklist"})
    dm().execSql(QStringLiteral("delete from ") + QLatin1String(t) + QStringLiteral(" where g_sn like 'IM%'"));
  tx.commit();
}

// Staging and importing both get their options from here, so they work under the same settings.
// With autoNumber off the goods are expected to keep the workbook's IM codes, which
// clearImportedGoods relies on.
gi::Options goodsOptions() {
  gi::Options o;
  o.classSn = QStringLiteral("1000");
  o.classCid = 2;
  o.autoNumber = false;
  o.warehouseSn = QStringLiteral("100001");
  o.warehouseName = QStringLiteral("主仓库");
  return o;
}

// The workbook is read and mapped once before the loop, so stage_ms holds stageGoods alone. The
// import benchmark below reads and maps again on each pass.
void BM_StageGoods10k(benchmark::State& state) {
  Books& b = books();
  const QString op = loginState().operatorName;
  const im::Sheet sheet = im::readSheet(b.goodsBook);
  // readMapping is given only the operator, not the table, so the mapping for this sheet is
  // written just before it is read back. The customers benchmark writes a different one under the
  // same operator.
  im::writeMapping(op, gi::kTable, sheet.titles);
  const auto map = im::readMapping(op);
  double stage = 0, floor = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const auto rows = gi::stageGoods(op, sheet, map, goodsOptions(), true);
    stage += msSinceStart(t0);
    if (rows.size() != kRows) state.SkipWithError("rows missing");
    // The floor runs on every pass, under the same conditions as the staging, but must not count
    // in the time the framework reports.
    state.PauseTiming();
    floor += floorMs();
    state.ResumeTiming();
  }
  state.counters["stage_ms"] = stage / state.iterations();
  state.counters["floor_ms"] = floor / state.iterations();
  // Both sums cover the same passes, so their quotient equals the ratio of the means: 1800 ms over
  // 900 ms in three passes is 600 over 300, or 2. A floor of zero gives 0 instead of a division by
  // zero.
  state.counters["ratio_to_floor"] = floor > 0 ? stage / floor : 0;
}
BENCHMARK(BM_StageGoods10k)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ImportGoods10k(benchmark::State& state) {
  Books& b = books();
  const QString op = loginState().operatorName;
  double import = 0, floor = 0, read = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Clearing happens before a pass and not after it, so the goods of the last pass stay in the
    // shared account set.
    clearImportedGoods();
    floor += floorMs();
    state.ResumeTiming();
    // Reading the workbook, mapping and staging are part of what the operator waits for.
    auto t0 = std::chrono::steady_clock::now();
    const im::Sheet sheet = im::readSheet(b.goodsBook);
    im::writeMapping(op, gi::kTable, sheet.titles);
    const auto map = im::readMapping(op);
    auto rows = gi::stageGoods(op, sheet, map, goodsOptions(), true);
    read += msSinceStart(t0);
    // The clock restarts here to split the pass in two. The framework's time covers both parts,
    // while import_ms and ratio_to_floor take only importGoods.
    t0 = std::chrono::steady_clock::now();
    const im::ImportCounts counts = gi::importGoods(op, sheet, map, goodsOptions(), rows);
    import += msSinceStart(t0);
    if (counts.imported != kRows) state.SkipWithError("rows not imported");
  }
  state.counters["read_stage_ms"] = read / state.iterations();
  state.counters["import_ms"] = import / state.iterations();
  state.counters["floor_ms"] = floor / state.iterations();
  state.counters["ratio_to_floor"] = floor > 0 ? import / floor : 0;
}
BENCHMARK(BM_ImportGoods10k)->Iterations(2)->Unit(benchmark::kMillisecond);

// Unlike the goods benchmark, import_ms here spans reading, mapping, staging and importing
// together, so its ratio to the floor is not comparable with that of the goods.
void BM_ImportCustomers10k(benchmark::State& state) {
  Books& b = books();
  const QString op = loginState().operatorName;
  double import = 0, floor = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      Transaction tx(dm().ADOConn);
      dm().execSql(QStringLiteral("delete from jxc_khxx where kh_name like '导入客户%'"));
      // The opening documents and balances are removed by partner kind, not by name, so this
      // clears those of all customers in the set.
      dm().execSql(QStringLiteral("delete from jxc_ysyfk_dj where k_type='kh'"));
      dm().execSql(QStringLiteral("delete from jxc_ysyfk where k_type='kh'"));
      tx.commit();
    }
    floor += floorMs();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    const im::Sheet sheet = im::readSheet(b.customersBook);
    im::writeMapping(op, pi::catalogueTable(masterdata::partners::Kind::Customer), sheet.titles);
    const auto map = im::readMapping(op);
    auto rows = pi::stagePartners(masterdata::partners::Kind::Customer, op, sheet, map, true);
    const im::ImportCounts counts = pi::importPartners(masterdata::partners::Kind::Customer, op, sheet, map, rows);
    import += msSinceStart(t0);
    if (counts.imported != kRows) state.SkipWithError("rows not imported");
  }
  state.counters["import_ms"] = import / state.iterations();
  state.counters["floor_ms"] = floor / state.iterations();
  state.counters["ratio_to_floor"] = floor > 0 ? import / floor : 0;
}
BENCHMARK(BM_ImportCustomers10k)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
