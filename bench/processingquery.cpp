// The processing query on SQLite (WAL) over a year of 5,000 checked processing orders (10,000
// product lines, 50,000 material lines) from five departments: each view of the products,
// materials and departments pages (each to stay within 1 s, and within 5 times a plain scan
// of the lines it reads, measured in the same run).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "processing/processingquery.h"

namespace {

constexpr int kOrders = 5000;
// Goods 0–49 serve as products and 50–199 as materials, so no goods is both in the filled orders.
constexpr int kGoods = 200;

// Orders of two products with five materials each, one order a day or more per day over 2024.
void fillYearOfOrders() {
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement header(QStringLiteral(
      "insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_note,jg_status,jg_checker,jg_chkrq,u_sn,a_name) values "
      "(?,'100001',?,?,'',1,'测试员',?,'100001','测试员')"));
  books::RepeatedStatement product(QStringLiteral(
      "insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,pl_flag,a_name,id2) values "
      "(?,?,2,2,?,50,100,1,2,'1','测试员',0)"));
  books::RepeatedStatement material(QStringLiteral(
      "insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,ck_sn,pl_flag,a_name) values "
      "(?,?,?,1,5,5,2,10,2,'100001','1','测试员')"));
  for (int o = 0; o < kOrders; ++o) {
    // The number is padded to ten digits (order 37 gives JG0000000037) and ties a header to its
    // product and material lines.
    const QString number = QStringLiteral("JG%1").arg(o, 10, 10, QLatin1Char('0'));
    // 2024 has 366 days, so order 365 falls on 31 December and order 366 is back on 1 January; no
    // order leaves the year queried.
    const QString day = QDate(2024, 1, 1).addDays(o % 366).toString(QStringLiteral("yyyy-MM-dd"));
    header.bind(0, number);
    // Departments change in blocks of 40 orders: 0–39 go to 100001, 40–79 to 100002, and order 200
    // starts again at 100001.
    header.bind(1, QStringLiteral("10000%1").arg(1 + (o / 40) % 5));
    header.bind(2, QString(day + QStringLiteral(" 09:00")));
    header.bind(3, day);
    header.exec();
    for (int p = 0; p < 2; ++p) {
      // The two products of an order always differ: order 24 takes goods 48 and 49, order 25 goods
      // 0 and 1.
      const QString goods = benchGoods((o * 2 + p) % 50);
      product.bind(0, number);
      product.bind(1, goods);
      // Every fiftieth order scraps one piece on both its lines, 200 lines in all; with none, the
      // scrap view would have no lines to show.
      product.bind(2, o % 50 == 0 ? 1 : 0);
      product.exec();
      for (int m = 0; m < 5; ++m) {
        material.bind(0, number);
        material.bind(1, goods);
        // An order's ten materials are consecutive and wrap within 50–199: order 0 uses 50–54 and
        // 55–59, while order 149 starts at 199 and goes on from 50.
        material.bind(2, benchGoods(50 + (o + p * 5 + m) % (kGoods - 50)));
        material.exec();
      }
    }
  }
  tx.commit();
}

struct View {
  const char* name;
  Statement (*statement)(const processing::ProcessingQuery&);
  // These choose the plain scans summed into the view's floor, so a wrong flag distorts its ratio.
  bool products, materials;  // the line tables it reads
};

// The benchmark's argument indexes this table, so a view added or removed also changes the
// DenseRange bounds below.
const View kViews[] = {
    {"products_summary", processing::productSummary, true, false},
    {"documents", processing::processedLines, true, false},
    {"scrap", processing::scrappedLines, true, false},
    {"materials_summary", processing::materialSummary, false, true},
    {"material_lines", processing::materialLines, false, true},
    {"department_production", processing::departmentProduction, true, true},
    {"department_products", processing::departmentProducts, true, true},
    {"department_materials", processing::departmentMaterials, true, true},
};

void BM_ProcessingQueryOfAYear(benchmark::State& state) {
  const View& v = kViews[state.range(0)];
  StockBenchSet set(kGoods);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  fillYearOfOrders();
  const processing::ProcessingQuery year{.range = {QDate(2024, 1, 1), QDate(2024, 12, 31)}};
  std::vector<double> view, scan;
  for (auto _ : state) {
    int rows = 0;
    view.push_back(readAllMs(v.statement(year), &rows));
    if (rows == 0) state.SkipWithError("no rows");
    // A view of both tables is held against the sum of both scans, taken right after it in the
    // same pass.
    double floor = 0;
    int lines = 0;
    if (v.products) floor += readAllMs({QStringLiteral("select * from jxc_scjgdlb"), {}}, &lines);
    if (v.materials)
      floor += readAllMs({QStringLiteral("select * from jxc_scjgdpl"), {}}, &lines);
    scan.push_back(floor);
  }
  state.SetLabel(v.name);
  state.counters["view_ms"] = medianOf(view);
  state.counters["scan_ms"] = medianOf(scan);
  // The ratio divides the two medians, so one slow pass among the five hardly moves it.
  state.counters["ratio_to_scan"] = medianOf(scan) > 0 ? medianOf(view) / medianOf(scan) : 0;
}
BENCHMARK(BM_ProcessingQueryOfAYear)->DenseRange(0, 7)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
