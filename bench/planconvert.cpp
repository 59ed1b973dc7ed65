// A plan's materials converted into purchase receipts on SQLite: 500 staged material lines in
// five warehouses become five receipts in one transaction (the target: within 1 s).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "production/planconvert.h"

namespace {

// Line l takes material l % 100 and warehouse l % 5. As 5 divides 100, a material stays in one
// warehouse: each warehouse gets 100 lines, made of 20 materials five times over.
constexpr int kLines = 500;
constexpr int kWarehouses = 5;
constexpr int kMaterials = 100;
const QString kPlan = QStringLiteral("PL25063000001");

QString materialCode(int i) { return QStringLiteral("YL%1").arg(i, 4, 10, QLatin1Char('0')); }
QString warehouseCode(int i) { return QStringLiteral("2000%1").arg(i, 2, 10, QLatin1Char('0')); }

// The destructor body runs before the members are destroyed, so the account set is closed before
// the temporary folder goes away.
struct Books {
  QTemporaryDir dir;
  Books() {
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0);
    Transaction tx(dm().ADOConn);
    for (int w = 0; w < kWarehouses; ++w)
      dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) values (?,?,'CK',0,0)"),
                   {warehouseCode(w), QStringLiteral("仓库%1").arg(w)});
    for (int i = 0; i < kMaterials; ++i)
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_lx,g_jj,g_pjjj,g_kc,g_jy) values "
                                  "(?,?,'CL','个','原材料',2,2.5,0,0)"),
                   {materialCode(i), QStringLiteral("材料%1").arg(i)});
    dm().execSql(QStringLiteral("insert into jxc_plan (gl_djh,jg_ddh,de_sn,u_sn,a_name,jg_rq,jg_status) values "
                                "(?,'DD-1','100001','100001',?,'2025-06-30 08:00',1)"),
                 {kPlan, loginState().operatorName});
    for (int l = 0; l < kLines; ++l)
      dm().execSql(QStringLiteral("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,"
                                  "ck_sn,a_name) values (?,?,?,1,2,2,?,?,'',?,?)"),
                   {kPlan, QStringLiteral("CP%1").arg(l / 20), materialCode(l % kMaterials), 1 + l % 9,
                    2 * (1 + l % 9), warehouseCode(l % kWarehouses), loginState().operatorName});
    tx.commit();
  }
  ~Books() { closeBenchAccountSet(); }
};

void BM_ConvertPlan500Into5Receipts(benchmark::State& state) {
  static Books b;
  double converted = 0;
  for (auto _ : state) {
    // The receipts of the round before are removed, or the line count checked below would grow by
    // 500 a round.
    dm().execSql(QStringLiteral("delete from jxc_jhsp"));
    dm().execSql(QStringLiteral("delete from jxc_jhd"));
    // Staging is repeated for each conversion but stays outside convert_ms. The time the benchmark
    // library prints covers the deletes and the staging too.
    production::stagePlanMaterials(kPlan);
    const auto t0 = std::chrono::steady_clock::now();
    const production::PlanConversion c = production::convertPlanMaterials(kPlan, QStringLiteral("100001"));
    converted += msSinceStart(t0);
    // A fast but incomplete conversion must not count: there have to be five receipts, and all 500
    // lines in them.
    if (c.receipts.size() != kWarehouses || books::scalarNum(QStringLiteral("select count(*) from jxc_jhsp")) != kLines)
      state.SkipWithError("receipts missing");
  }
  // This is the mean over the rounds, so one slow round can push within_1s to 0.
  const double ms = converted / state.iterations();
  state.counters["convert_ms"] = ms;
  state.counters["within_1s"] = ms <= 1000 ? 1 : 0;
}
BENCHMARK(BM_ConvertPlan500Into5Receipts)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

VERINTO_WIDGET_BENCHMARK_MAIN();
