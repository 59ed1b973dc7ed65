// Delivery lines on SQLite (WAL) with 100,000 goods in stock in the warehouse:
// - the delivery picker: staging 300 goods priced for the customer and costed, and copying
//   them into the delivery being entered (confirm);
// - a barcode scan to a written line (median of 50 scans);
// - the delivery picker's goods list: its first rows (the list statement opened into the grid,
//   which reads the rest in the background), all its rows, and one filter keystroke over them;
// each beside a floor measured in the same run: 300 plain staging inserts, one indexed goods
// lookup with one line insert, and a plain read of the listed goods columns (no stock join,
// no order).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "documents/draftlines.h"
#include "documents/stagingarea.h"
#include "documents/ui/screenfill.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/salescan.h"
#include "sales/salestaging.h"

namespace {

using Clock = std::chrono::steady_clock;

class SalesSet : BenchAccountSet {
 public:
  explicit SalesSet(int goods) : BenchAccountSet(QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0) {
    books::StatementScope scope;
    Transaction tx(dm().ADOConn);
    insertBarcodeGoods(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_sj,g_kc,g_cgpl,g_xspl,dw_name,"
                                      "gg_name,color_name,g_zhxs,g_jy,g_sptm) values (?,?,?,5,5,9,1000,0,?,'个','','',1,0,?)"),
                       goods);
    dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) select g_sn,'100001',1000,5 from jxc_goods"));
    tx.commit();
    // Moving average, every goods in stock in the main warehouse.
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0"));
    loadSystemSettings();
  }
};

const sales::ProposalContext kBenchSale{QStringLiteral("100001"), QStringLiteral("100001"), QStringLiteral("2025-06-30")};

void BM_DeliveryPickerStageAndConfirm300(benchmark::State& state) {
  SalesSet set(100000);
  const docs::DocumentKind& sale = docs::kind("XS");
  std::vector<double> confirm, floor;
  for (auto _ : state) {
    floor.push_back(rolledBackInsertsMs(kBenchStagingFloorSql, documents::kMostPicked));
    documents::DraftLines draft(sale, QStringLiteral("测试员"), QStringLiteral("2025-06-30"));
    QList<sales::SalePick> picks;
    for (int i = 0; i < documents::kMostPicked; ++i) picks.append({benchGoods(i * 7), 1000});
    const Clock::time_point t0 = Clock::now();
    const int staged = sales::stageSalePicks({kBenchSale, draft.number(), QStringLiteral("测试员"), 1}, picks, 1,
                                             [](const QString&) { return true; }, [](const QString&) {});
    const int copied = sales::copySaleStaging(draft);
    confirm.push_back(elapsedMs(t0));
    if (staged != documents::kMostPicked || copied != staged)
      state.SkipWithError(QStringLiteral("picks lost: %1 %2").arg(staged).arg(copied).toStdString().c_str());
    draft.discard();
  }
  setFloorCounters(state, "stage300_confirm_ms", confirm, floor, "ratio");
}
BENCHMARK(BM_DeliveryPickerStageAndConfirm300)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_DeliveryScan(benchmark::State& state) {
  SalesSet set(100000);
  runBarcodeScans(state, docs::kind("XS"), 1999,
                  QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl) values ('FLOOR',?,'FLOOR',1)"),
                  [](documents::DraftLines& draft, const QString& code) {
                    const sales::SaleScanResult r =
                        sales::scanSaleBarcode(draft, kBenchSale, code, {}, [](const QString&) { return true; });
                    return r.status == sales::SaleScanResult::Status::Added
                               ? QString()
                               : QStringLiteral("scan not added: ") + r.message + QString::number(int(r.status));
                  });
}
BENCHMARK(BM_DeliveryScan)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DeliveryPickerList(benchmark::State& state) {
  SalesSet set(100000);
  std::vector<double> firstRows, allRows, keystroke, floor;
  documents::GoodsListQuery q;
  q.warehouse = QStringLiteral("100001");
  q.supplier = QStringLiteral("100001");
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    const books::Rows plain = books::select(QStringLiteral(
        "select g_sn,g_name,dw_name,gg_name,color_name,g_sj,g_kc,g_jm,g_sptm from jxc_goods"));
    floor.push_back(elapsedMs(t0));
    // The picker's list: the statement opened into the grid, which shows its first rows and
    // reads the rest in the background.
    platform::grid::DataGrid grid;
    grid.setColumns({platform::grid::GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号")),
                     platform::grid::GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"))});
    t0 = Clock::now();
    documents::ui::streamGrid(&grid, sales::deliveryGoodsList(q, false));
    firstRows.push_back(elapsedMs(t0));
    const int shownFirst = grid.rowCount();
    grid.fetchAll();
    allRows.push_back(elapsedMs(t0));
    t0 = Clock::now();
    grid.filterContains({QStringLiteral("g_sn"), QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sptm")},
                        QStringLiteral("商品9999"));
    keystroke.push_back(elapsedMs(t0));
    if (shownFirst == 0 || grid.rowCount() == 0 || plain.size() < 100000)
      state.SkipWithError("the goods list lost its rows");
  }
  state.counters["first_rows_ms"] = medianOf(firstRows);
  state.counters["all_rows_ms"] = medianOf(allRows);
  state.counters["keystroke_ms"] = medianOf(keystroke);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio"] = medianOf(firstRows) / std::max(0.001, medianOf(floor));
}
BENCHMARK(BM_DeliveryPickerList)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_WIDGET_BENCHMARK_MAIN()
