// The plan query's material needs on SQLite: 2,000 checked plans with 20 material lines each
// (40,000 lines over 400 materials with their stock rows), summed per material against the
// total stock, all rows and the short ones only, against a plain scan of the same lines read
// to the end, in the same run.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "production/planquery.h"

namespace {

constexpr int kPlans = 2000;
constexpr int kMaterials = 400;
constexpr int kLinesPerPlan = 20;

QString planNumber(int i) { return QStringLiteral("PL250601%1").arg(i, 5, 10, QLatin1Char('0')); }
// The code wraps after 50 products, so plan 50 makes the same product as plan 0. The product fill
// below must cover the same 50.
QString productCode(int i) { return QStringLiteral("CP%1").arg(i % 50, 5, 10, QLatin1Char('0')); }
QString materialCode(int i) { return QStringLiteral("YL%1").arg(i, 4, 10, QLatin1Char('0')); }

// Builds the plans, their materials and the stock once, in one transaction. The destructor closes
// the account set before the folder member is removed.
struct PlanBooks {
  QTemporaryDir dir;
  PlanBooks() {
    openBenchAccountSet(dir.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0);
    Transaction tx(dm().ADOConn);
    // Material i has 300 + i in stock, from 300 up to 699, with the same figure in the goods row
    // and in its single stock row.
    for (int i = 0; i < kMaterials; ++i) {
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_lx,g_jj,g_pjjj,g_kc,g_jy,gc_sn) "
                                  "values (?,?,'CL','个','原材料',2,2.5,?,0,'1000')"),
                   {materialCode(i), QStringLiteral("材料%1").arg(i), 300 + i});
      dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values "
                                  "(?,'100001',?,?,2.5,0,0)"),
                   {materialCode(i), 300 + i, 300 + i});
    }
    for (int p = 0; p < 50; ++p)
      dm().execSql(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,dw_name,g_lx,g_jj,g_pjjj,g_kc,g_jy) values "
                                  "(?,?,'CP','台','成品',0,0,0,0)"),
                   {productCode(p), QStringLiteral("产品%1").arg(p)});
    for (int i = 0; i < kPlans; ++i) {
      // Days run from 01 to 28 and then start over, so each date is valid and lies inside the June
      // range that is queried.
      const QString day = QStringLiteral("2025-06-%1 09:00").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
      dm().execSql(QStringLiteral("insert into jxc_plan (gl_djh,jg_ddh,kh_sn,de_sn,u_sn,a_name,jg_jhrq,jg_rq,jg_note,"
                                  "jg_status,jg_checker,jg_chkrq) values (?,?,'','100002','100001','bench',"
                                  "'2025-07-15',?,'',1,'bench','2025-06-30')"),
                   {planNumber(i), QStringLiteral("DD%1").arg(i), day});
      dm().execSql(QStringLiteral("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_scsl,jg_cb,jg_zcb,id2,a_name) values "
                                  "(?,?,?,0,1,1,0,'bench')"),
                   {planNumber(i), productCode(i), 1 + i % 5});
      // Twenty steps of 20 span the 400 materials, so a plan names no material twice: plan 3 takes
      // 21, 41 and so on to 381, then 1. Over all plans a material gets 100 lines of one quantity,
      // which makes its need 200, 400, 600, 800 or 1,000. Against stocks of 300 to 699 some
      // materials are short and others are not.
      for (int k = 0; k < kLinesPerPlan; ++k)
        dm().execSql(QStringLiteral("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_jgzsl,"
                                    "pl_note,ck_sn,a_name) values (?,?,?,2,2.5,5,?,?,0,'','100001','bench')"),
                     {planNumber(i), productCode(i), materialCode((i * 7 + k * 20) % kMaterials), 2 * (1 + i % 5),
                      5 * (1 + i % 5)});
    }
    tx.commit();
  }
  ~PlanBooks() { closeBenchAccountSet(); }
};

// Both argument runs share this set, filled at the first call. That works because the benchmark
// only reads from it.
PlanBooks& planBooks() {
  static PlanBooks b;
  return b;
}

// Reads every row and field of the statement, as a grid does.
int readAll(const Statement& st) {
  const books::Rows r = books::select(st.sql, st.params);
  return r.size();
}

void BM_MaterialNeeds2000Plans(benchmark::State& state) {
  planBooks();
  production::MaterialQuery q{.from = QDate(2025, 6, 1), .to = QDate(2025, 6, 30)};
  // Argument 0 asks for all materials, 1 for the short ones only.
  q.shortOnly = state.range(0) != 0;
  // The scan has no condition and no grouping, so it gives the cost of merely fetching the 40,000
  // lines.
  const Statement scan{QStringLiteral("select gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_zsl,pl_jgzsl,ck_sn from jxc_planpl"), {}};
  double needsMs = 0, scanMs = 0;
  int rows = 0;
  // The needs and the scan are timed in turn within each round, so both totals cover the same
  // stretch of machine load.
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    rows = readAll(production::materialNeeds(q));
    needsMs += msSinceStart(t0);
    t0 = std::chrono::steady_clock::now();
    if (readAll(scan) != kPlans * kLinesPerPlan) state.SkipWithError("lines missing");
    scanMs += msSinceStart(t0);
  }
  // Every material occurs in the plans, so the full view must answer 400 rows. The short view's
  // count depends on the stock and is only reported.
  if (!q.shortOnly && rows != kMaterials) state.SkipWithError("materials missing");
  state.counters["rows"] = rows;
  state.counters["needs_ms"] = needsMs / state.iterations();
  state.counters["scan_ms"] = scanMs / state.iterations();
  state.counters["ratio"] = scanMs > 0 ? needsMs / scanMs : 0;
  // The mark is 1 up to a ratio of exactly 5, and 0 when the scan took no measurable time.
  state.counters["within_5x"] = scanMs > 0 && needsMs / scanMs <= 5 ? 1 : 0;
}
BENCHMARK(BM_MaterialNeeds2000Plans)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

VERINTO_BENCHMARK_MAIN();
