// The master-list base over 100,000 partner rows (the size supplier and customer lists
// reach): time to the first rows shown, the key box's filter over the loaded rows, and the
// export of every row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "benchmain.h"
#include "db/database.h"
#include "masterdata/ui/masterlistdialog.h"
#include "platform/ui/grid/datagrid.h"

using platform::grid::GridColumn;

namespace {

// The number of supplier rows put in the table, and so the number the filter and the export work
// through after fetchAll.
constexpr int kRows = 100000;

// The connection is declared after the directory and so is destroyed before it, which closes the
// database before its files are removed.
struct Partners {
  QTemporaryDir dir;
  Connection conn{QStringLiteral("bench_masterlist")};
  Partners() {
    conn.openSqliteFile(dir.path() + "/partners.sqlite", true);
    conn.exec(
        "create table jxc_ghsxx (id integer primary key autoincrement, ghs_sn varchar(8), ghs_name varchar(128), "
        "ghs_jm varchar(128), ghs_lxr varchar(32), ghs_tele varchar(64), ghs_address varchar(128), "
        "ghs_note varchar(200), ghs_lwje real, gt_name varchar(32), z_name varchar(32))");
    Transaction tx(conn);
    // Row 1234 gets number 101235, contact 1234 % 997 = 237 and a balance of 234 * 12.5 = 2925.
    // Its note is a null string, as only every fifth row has one. All rows go in under one
    // transaction, which spares a commit for each.
    for (int i = 0; i < kRows; ++i)
      conn.exec(
          "insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_jm,ghs_lxr,ghs_tele,ghs_address,ghs_note,ghs_lwje,gt_name,z_name) "
          "values (?,?,?,?,?,?,?,?,?,?)",
          {QString::number(100001 + i), QString("供货商%1有限公司").arg(i), QString("GHS%1YXGS").arg(i),
           QString("联系人%1").arg(i % 997), QString("0571-8%1").arg(i, 7, 10, QChar('0')),
           QString("浙江省杭州市第%1街道%2号").arg(i % 311).arg(i % 89), i % 5 ? QString() : QString("备注%1").arg(i),
           (i % 1000) * 12.5, QString("类型%1").arg(i % 7), QString("地区%1").arg(i % 31)});
    tx.commit();
  }
};

// The table is filled on the first call and kept for the whole process. openRows also comes
// through here, so a benchmark run on its own still finds its rows.
Partners& partners() {
  static Partners p;
  return p;
}

// The smallest list the base class accepts: it supplies the layout and the rows, and the row
// actions do nothing because the benchmarks only load, filter and export.
class PartnerList : public masterdata::MasterListDialog {
 public:
  PartnerList() : MasterListDialog(layout(), nullptr) {}
  void addRow() override {}
  void modifyRow() override {}
  void searchRows() override {}

 protected:
  // The query is handed over already open, and its ownership passes to the caller. Ordering by id
  // gives the rows the same order on each load.
  std::unique_ptr<Query> openRows() override {
    auto q = std::make_unique<Query>(&partners().conn, "select * from jxc_ghsxx order by id");
    q->open();
    return q;
  }
  QString deleteRefusal(const QString&) override { return QStringLiteral("不能删除"); }
  QString deleteRecord(const QString&) override { return {}; }

 private:
  // Static because its result is an argument to the base constructor, which runs before the
  // object's own part exists.
  static Layout layout() {
    GridColumn name("ghs_name", "供货商名称", 160);
    name.summary = platform::grid::SummaryKind::Count;
    name.summaryFormat = "记录数：0";
    Layout l;
    l.objectName = "TF_Ghsgl";
    l.caption = "供货商信息";
    l.printTemplate = "ghsgl";
    l.columns = {GridColumn("ghs_sn", "编号", 70),        name,
                 GridColumn("ghs_lxr", "联系人", 70),      GridColumn("ghs_tele", "联系电话", 100),
                 GridColumn("ghs_address", "地址", 180),   GridColumn("gt_name", "类型", 60),
                 GridColumn("z_name", "地区", 60),         GridColumn("ghs_lwje", "应付款", 90, platform::grid::ColumnKind::Money),
                 GridColumn("ghs_note", "备注", 120)};
    // ghs_jm is searched but is not among the columns above, so a row can match on text the grid
    // does not show. The field is there because openRows selects every column.
    l.keyFields = {"ghs_name", "ghs_jm", "ghs_lxr", "ghs_tele", "ghs_address"};
    l.popupCaptions = {"增加", "修改", "删除", "查找", "全部", "打印"};
    return l;
  }
};

// Opening the list: the dialog is made, the statement runs and the first rows are in the grid.
void BM_FirstRows(benchmark::State& state) {
  // Fills the table before the loop, or the first pass would be charged for inserting 100,000
  // rows.
  partners();
  for (auto _ : state) {
    PartnerList list;
    list.reload();
    if (list.grid()->rowCount() == 0) state.SkipWithError("no rows");
    benchmark::DoNotOptimize(list.grid()->displayText(0, "ghs_name"));
    // The list is destroyed at the end of the pass, when timing is running again. Clearing the
    // grid during the pause keeps the release of its rows out of the result.
    state.PauseTiming();
    list.grid()->clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstRows)->Unit(benchmark::kMillisecond)->Iterations(10);

// The key box over every loaded row: a key found in about one row in a hundred, then none.
void BM_KeyFilter(benchmark::State& state, const char* key) {
  PartnerList list;
  list.reload();
  // Loads the remaining rows before timing starts, so that each pass filters the full list and
  // does no fetching of its own.
  list.grid()->fetchAll();
  for (auto _ : state) {
    list.keyBox()->setText(QString::fromUtf8(key));
    list.applyKeyFilter();
    benchmark::DoNotOptimize(list.grid()->rowCount());
  }
  // Taken after the last pass as a check on the filter: the key of the "none" case occurs in no
  // generated row, so its count should be 0.
  state.counters["shown"] = list.grid()->rowCount();
}
BENCHMARK_CAPTURE(BM_KeyFilter, common, "99")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_KeyFilter, none, "无此供货商")->Unit(benchmark::kMillisecond)->Iterations(5);

// Exporting every row the list shows (the list is hidden: no progress dialog).
void BM_ExportAll(benchmark::State& state, const char* suffix) {
  PartnerList list;
  list.reload();
  list.grid()->fetchAll();
  QTemporaryDir dir;
  const QString file = dir.path() + "/partners." + suffix;
  // Stands in for the file dialog, so the export runs unattended. The suffix in the returned name
  // is all that differs between the xlsx and csv runs, and each pass writes to the same path.
  platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return file; });
  for (auto _ : state)
    if (!list.exportList()) state.SkipWithError("export failed");
  // The chooser is static and its lambda holds a reference to the local file name, so it must be
  // reset before this function returns.
  platform::grid::DataGrid::setSaveFileChooser({});
  state.counters["rows"] = list.grid()->rowCount();
}
BENCHMARK_CAPTURE(BM_ExportAll, xlsx, "xlsx")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_ExportAll, csv, "csv")->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

VERINTO_WIDGET_BENCHMARK_MAIN()
