// Production plans on SQLite: importing 2,000 plan rows whose products hold a 20-line bill each
// (staging with the verdicts, then 2,000 product lines and 40,000 material lines expanded at
// the average cost) against inserting the same product and material rows in one transaction,
// in the same run.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "production/plans.h"

namespace {

constexpr int kProducts = 2000;
constexpr int kMaterials = 400;
constexpr int kLinesPerProduct = 20;

QString productCode(int i) { return QStringLiteral("CP%1").arg(i, 5, 10, QLatin1Char('0')); }
QString materialCode(int i) { return QStringLiteral("YL%1").arg(i, 4, 10, QLatin1Char('0')); }
// The bills and the direct inserts both take their materials from here, so the two sides write the
// same pairs. The 20 materials of a product are distinct: product 395 starts with 395, 15 and 35.
int materialOf(int p, int k) { return (p + k * 20) % kMaterials; }

struct Books {
  QTemporaryDir dir;
  // The sheet rows stay in memory and are staged anew in each round. Quantities are text, as the
  // row type takes them.
  std::vector<production::PlanSheetRow> rows;
  Books() {
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0);
    Transaction tx(dm().ADOConn);
    for (int i = 0; i < kMaterials; ++i)
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_lx,g_jj,g_pjjj,g_kc,g_jy) values "
                                  "(?,?,'CL','个','原材料',2,2.5,100,0)"),
                   {materialCode(i), QStringLiteral("材料%1").arg(i)});
    for (int p = 0; p < kProducts; ++p) {
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_lx,g_jj,g_pjjj,g_kc,g_jy) values "
                                  "(?,?,'CP','台','成品',0,0,0,0)"),
                   {productCode(p), QStringLiteral("产品%1").arg(p)});
      for (int k = 0; k < kLinesPerProduct; ++k)
        dm().execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl,pl_wh,pl_note,pl_flag) values "
                                    "(?,?,'100002',?,'','','1')"),
                     {productCode(p), materialCode(materialOf(p, k)), 1 + k % 4});
      // Quantities go from 1 to 7, so product 8 gets "2". The direct insert below uses the same
      // formula.
      rows.push_back({productCode(p), QStringLiteral("产品%1").arg(p), QString::number(1 + p % 7)});
    }
    tx.commit();
  }
  ~Books() { closeBenchAccountSet(); }
};

Books& books() {
  static Books b;
  return b;
}

// Runs before each of the two timed halves, so that neither meets the rows of the other and the
// 40,000 counted after the import are its own.
void clearPlans() {
  for (const char* t : {"jxc_planlb", "jxc_planpl", "jxc_tempspxf", "jxc_scjgdpltmp"})
    dm().execSql(QStringLiteral("delete from ") + QLatin1String(t));
}

void BM_ImportPlan2000x20(benchmark::State& state) {
  Books& b = books();
  const QString who = loginState().operatorName;
  double imported = 0, inserted = 0;
  for (auto _ : state) {
    clearPlans();
    auto t0 = std::chrono::steady_clock::now();
    // The order matters: the draft supplies the number under which the rows are staged, and the
    // import then takes both the draft and the staging result.
    documents::DraftLines draft(production::planKind(), who, QStringLiteral("2025-06-30"));
    const documents::ExcelStaging s = production::stagePlanRows(b.rows, draft.number(), who);
    const int lines = production::importStagedPlanLines(draft, s).successes();
    imported += msSinceStart(t0);
    // The clock has already stopped here. The round counts only if no row failed, 2,000 product
    // lines came in and they expanded to 40,000 material lines.
    if (s.failures != 0 || lines != kProducts ||
        books::scalarNum(QStringLiteral("select count(*) from jxc_planpl")) != kProducts * kLinesPerProduct)
      state.SkipWithError("rows missing");

    // The same rows written directly, one transaction.
    clearPlans();
    t0 = std::chrono::steady_clock::now();
    {
      // The block ends before the clock is read, so the commit is part of the measured time.
      Transaction tx(dm().ADOConn);
      for (int p = 0; p < kProducts; ++p) {
        dm().execSql(QStringLiteral("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values "
                                    "('PL25063000001',?,?,1,1,?)"),
                     {productCode(p), 1 + p % 7, who});
        // Quantity and cost are constants here, with no bill or average cost looked up. What the
        // ratio shows is therefore the work the import adds to plain writing: staging, verdicts
        // and expansion.
        for (int k = 0; k < kLinesPerProduct; ++k)
          dm().execSql(QStringLiteral("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,"
                                      "pl_note,ck_sn,a_name) values ('PL25063000001',?,?,1,2.5,2.5,1,2.5,'','100002',?)"),
                       {productCode(p), materialCode(materialOf(p, k)), who});
      }
      tx.commit();
    }
    inserted += msSinceStart(t0);
  }
  // Both figures are means over the rounds, and the ratio is taken from the totals. Filling the
  // books happens before the loop and is in neither.
  state.counters["import_ms"] = imported / state.iterations();
  state.counters["insert_ms"] = inserted / state.iterations();
  state.counters["ratio"] = inserted > 0 ? imported / inserted : 0;
  state.counters["within_5x"] = inserted > 0 && imported / inserted <= 5 ? 1 : 0;
}
BENCHMARK(BM_ImportPlan2000x20)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

VERINTO_WIDGET_BENCHMARK_MAIN();
