// The sales order import of the delivery screen and the sales lines from Excel, on SQLite
// (WAL), each with a floor measured in the same run so that the ratio, not the machine, is
// what a change moves:
// - the line view and the document view over 200,000 open order lines (20,000 checked orders
//   of ten lines): the first 100 rows (floor: the first 100 order lines by id);
// - importing 500 selected order lines (500 goods) into the delivery being entered with the
//   cost step, under moving average (arg 0) and FIFO with three batches a goods (arg 1)
//   (floor: 500 plain line inserts in one transaction);
// - a workbook of 10,000 delivery rows staged (read, judged, priced and costed) and copied
//   into the delivery (floor: 10,000 plain staging rows in one transaction).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "documents/draftlines.h"
#include "platform/excel/tableexport.h"
#include "sales/orderimport.h"
#include "sales/salesimport.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kOrders = 20000;
constexpr int kLinesPerOrder = 10;
constexpr int kGoods = 500;
constexpr int kWorkbookRows = 10000;

// The update has no where clause, so it sets the costing switch on the whole settings table: 1 for
// FIFO, 0 for moving average. The settings are loaded again right after the write, so that the run
// works with the new value. Call it once the account set exists, because it writes through that
// set's connection.
void setFifo(bool on) {
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=?"), {on ? 1 : 0});
  loadSystemSettings();
}

// A fresh account set with 500 goods in stock (three batches each) and the checked orders,
// signed in.
class SalesOrderSet : public BenchAccountSet {
 public:
  // The order of steps matters: the base is built with kGoods goods, the orders are written on
  // them, and stock and batches follow for the same benchGoods codes.
  SalesOrderSet() : BenchAccountSet(QDateTime(QDate(2025, 6, 30), QTime(9, 0)), kGoods) {
    insertBenchDocuments(
        {.prefix = QStringLiteral("XD"),
         .count = kOrders,
         .firstDay = QDate(2023, 1, 1),
         .days = 900,
         .headSql = QStringLiteral(
             "insert into jxc_xsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status,ls_qk,a_name,ls_checker,"
             "ls_chkrq,ls_jsfs,ls_kmmc,ls_note) values (?,'100001','100001','100001',?,500,0,1,0,'测试员','测试员',?,1,"
             "'现金','')"),
         .lineSql = QStringLiteral(
             "insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_zhje,"
             "ls_cksl,ls_qxsl,ls_dzl,ls_cbj,ls_zcb,ls_cbj2,ls_lsj,dw_name,g_sptm,g_zhxs,ls_bz,t_zp,g_tmbz) values (?,?,"
             "'测试员',8,10,10,80,0,8,0,80,80,0,0,1,5,50,5,9,'个','',1,'','','')"),
         .lines = kLinesPerOrder,
         .goods = kGoods});
    // A line's id exists only once the row is inserted, so id2 is filled by a second pass after
    // all the orders are written.
    dm().execSql(QStringLiteral("update jxc_xssp set id2=id"));
    books::StatementScope scope;
    // One commit covers the 500 stock rows and 1,500 batch rows, instead of one for each insert.
    Transaction tx(dm().ADOConn);
    // The stock row has to agree with the batches below: 3 batches of 10 make 30, and 10×4 + 10×5
    // + 10×6 = 150, which is 30 at the average cost of 5. Change one side and the two costing
    // methods no longer start from the same stock value.
    books::RepeatedStatement stock(QStringLiteral(
        "insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj,kc_zcb) values (?,'100001',30,5,150)"));
    books::RepeatedStatement batch(QStringLiteral(
        "insert into jxc_rklist (gl_djh,g_sn,ck_sn,gl_kdrq,gl_sl,gl_sysl,gl_dj,id2) values (?,?,'100001',?,10,10,?,?)"));
    for (int g = 0; g < kGoods; ++g) {
      stock.bind(0, benchGoods(g));
      stock.exec();
      for (int b = 0; b < 3; ++b) {
        // g * 3 + b gives each batch its own number: goods 2, batch 1 becomes 7, so CJ00000000007
        // with id2 8. The id2 values run from 1 to 1500.
        batch.bind(0, QStringLiteral("CJ%1").arg(g * 3 + b, 11, 10, QLatin1Char('0')));
        batch.bind(1, benchGoods(g));
        // Batches of a goods fall on 1, 2 and 3 January at prices 4, 5 and 6, so the date gives
        // FIFO a definite order and the price shows which batch was used.
        batch.bind(2, QDate(2024, 1, 1 + b).toString(platform::kDateFormat));
        batch.bind(3, 4.0 + b);
        batch.bind(4, g * 3 + b + 1);
        batch.exec();
      }
    }
    tx.commit();
  }
};

// The day is fixed to the one the account set is opened on, so the filter does not depend on the
// machine's date.
sales::SalesOrderImportFilter allTime() {
  return {.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2025, 6, 30))};
}

void BM_SalesOrderViews(benchmark::State& state) {
  SalesOrderSet set;
  std::vector<double> lines, orders, floor;
  for (auto _ : state) {
    lines.push_back(timedReadMs(state, sales::importableSalesOrderLines(allTime()), 100, 100, "line view short"));
    orders.push_back(timedReadMs(state, sales::importableSalesOrders(allTime()), 100, 100, "document view short"));
    floor.push_back(timedReadMs(state, {QStringLiteral("select * from jxc_xssp order by id limit 100"), {}}, 100));
  }
  state.counters["line_view_ms"] = medianOf(lines);
  state.counters["document_view_ms"] = medianOf(orders);
  state.counters["floor_ms"] = medianOf(floor);
  // The slower of the two views sets the ratio: medians of 6 and 9 ms over a floor of 3 ms give 3.
  // A floor of 0 yields 0 instead of a division by zero.
  state.counters["ratio_to_floor"] = medianOf(floor) > 0 ? std::max(medianOf(lines), medianOf(orders)) / medianOf(floor) : 0;
}
BENCHMARK(BM_SalesOrderViews)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_SalesImportSelected500(benchmark::State& state) {
  SalesOrderSet set;
  setFifo(state.range(0) != 0);
  // The lambda holds only the import itself; runSelectedImport supplies the draft and the ids. The
  // floor inserts into the same line table under the document number FLOOR.
  runSelectedImport(state, "XS", lastBenchIds(QStringLiteral("jxc_xssp"), 500),
                    QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_sl,ls_dj) values ('FLOOR',?,'测试员',1,5)"),
                    [](documents::DraftLines& delivery, const QList<qlonglong>& ids) {
                      return sales::importSelectedSalesOrderLines(delivery, ids, {});
                    });
}
BENCHMARK(BM_SalesImportSelected500)->Arg(0)->Arg(1)->Iterations(10)->Unit(benchmark::kMillisecond);

class SalesBenchRows : public platform::excel::ExportRows {
 public:
  int rowCount() const override { return kWorkbookRows; }
  // Columns follow the caption order in BM_SalesExcelImport10k. Row 6, for example, is goods 6 at
  // 8.5, discount 0.9, quantity 3, no note.
  QVariant value(int row, int column) const override {
    switch (column) {
      // Every 97th row, from row 0, carries the code NOPE: 104 of the 10,000 rows.
      case 0: return row % 97 ? benchGoods(row % kGoods) : QStringLiteral("NOPE");
      case 1: return QStringLiteral("商品%1").arg(row % kGoods);
      case 2: return row % 5 ? QVariant(8.5) : QVariant(0);
      case 3: return row % 3 ? QVariant(1) : QVariant(0.9);
      case 4: return 1 + row % 4;
      default: return row % 7 ? QString() : QStringLiteral("备注");
    }
  }
};

void BM_SalesExcelImport10k(benchmark::State& state) {
  SalesOrderSet set;
  setFifo(state.range(0) != 0);
  // folder() can be called here because SalesOrderSet inherits its base publicly.
  const QString path = set.folder() + QStringLiteral("/sales.xlsx");
  QList<platform::excel::ExportColumn> columns;
  for (const char* caption : {"商品编号", "商品名称", "单价", "折扣", "数量", "备注"})
    columns.append({QString::fromUtf8(caption), {}, false, 80});
  // Written once before the loop, so creating the workbook is not timed, while reading it back is
  // part of every stage time.
  platform::excel::exportXlsx(path, columns, SalesBenchRows());
  const sales::SalesImportContext context{.operatorName = QStringLiteral("测试员"),
                                          .warehouseSn = QStringLiteral("100001"),
                                          .customerSn = QStringLiteral("100001"),
                                          .date = QStringLiteral("2025-06-30")};
  std::vector<double> stage, copy, floor;
  int round = 0;
  for (auto _ : state) {
    // The floor and the new draft stay out of the framework's time; stage and copy have their own
    // clock readings.
    state.PauseTiming();
    floor.push_back(rolledBackInsertsMs(
        QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,a_name,ghs_sn) values (?,1,1,'FLOOR','0')"),
        kWorkbookRows, kGoods));
    // Each round's draft gets its own day: 1, 2, then 3 January 2025.
    const QString date = QDate(2025, 1, 1).addDays(round++).toString(platform::kDateFormat);
    documents::DraftLines delivery(docs::kind("XS"), QStringLiteral("测试员"), date);
    state.ResumeTiming();
    auto t0 = Clock::now();
    const documents::ExcelStaging staged = sales::stageSalesExcelRows(sales::SalesImportTarget::Delivery, context,
                                                                      sales::readSalesExcelRows(path));
    stage.push_back(elapsedMs(t0));
    t0 = Clock::now();
    const int copied = sales::copyStagedSalesRows(sales::SalesImportTarget::Delivery, delivery);
    copy.push_back(elapsedMs(t0));
    // All rows must be read, but only the successfully staged ones are expected in the delivery,
    // so copied is compared with successes() and not with kWorkbookRows.
    if (staged.read != kWorkbookRows || copied != staged.successes()) state.SkipWithError("rows missing");
    state.PauseTiming();
    delivery.discard();
    // The timer has to be running again when the iteration ends, since the next one begins by
    // pausing it.
    state.ResumeTiming();
  }
  state.counters["stage_ms"] = medianOf(stage);
  state.counters["copy_ms"] = medianOf(copy);
  state.counters["floor_ms"] = medianOf(floor);
  // Only staging enters the ratio; the copy is reported on its own. A stage of 900 ms over a floor
  // of 300 ms gives 3.
  state.counters["ratio_to_floor"] = medianOf(floor) > 0 ? medianOf(stage) / medianOf(floor) : 0;
}
BENCHMARK(BM_SalesExcelImport10k)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
