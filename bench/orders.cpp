// The purchase order import of the receipt screen on SQLite (WAL), each with a floor measured
// in the same run so that the ratio, not the machine, is what a change moves:
// - the line view over 200,000 open order lines (20,000 checked orders of ten lines): the
//   first 100 rows (floor: the first 100 order lines by id);
// - importing 500 selected order lines into the receipt being entered (floor: 500 plain line
//   inserts in one transaction).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "documents/draftlines.h"
#include "purchasing/orderimport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kOrders = 20000;
constexpr int kLinesPerOrder = 10;

// A fresh account set with five goods and the checked orders, signed in.
class OrderSet : BenchAccountSet {
 public:
  OrderSet() : BenchAccountSet(QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 5) {
    insertBenchDocuments(
        {.prefix = QStringLiteral("CD"),
         .count = kOrders,
         .firstDay = QDate(2023, 1, 1),
         .days = 900,
         .headSql = QStringLiteral(
             "insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,j_qk,a_name,j_checker,j_chkrq) "
             "values (?,'100001','100001','100001',?,500,500,1,0,'测试员','测试员',?)"),
         .lineSql = QStringLiteral(
             "insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_zje,jh_rksl,"
             "jh_qxsl,jh_dzl,dw_name,g_sptm,jh_bz) values (?,?,'测试员',5,10,10,50,0,5,0,50,0,0,1,'个','','')"),
         .lines = kLinesPerOrder});
    dm().execSql(QStringLiteral("update jxc_cgsp set id2=id"));
  }
};

purchasing::OrderImportFilter allTime() {
  return {.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2025, 6, 30)),
          .warehouse = QStringLiteral("-1")};
}

void BM_OrderLineView(benchmark::State& state) {
  OrderSet set;
  std::vector<double> first, floor;
  for (auto _ : state) {
    first.push_back(timedReadMs(state, purchasing::importableLines(allTime()), 100, 100, "line view short"));
    floor.push_back(timedReadMs(state, {QStringLiteral("select * from jxc_cgsp order by id limit 100"), {}}, 100));
  }
  setFloorCounters(state, "first_rows_ms", first, floor);
}
BENCHMARK(BM_OrderLineView)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ImportSelected500(benchmark::State& state) {
  OrderSet set;
  runSelectedImport(state, "CJ", lastBenchIds(QStringLiteral("jxc_cgsp"), 500),
                    QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values ('FLOOR',?,'测试员',1,5)"),
                    [](documents::DraftLines& receipt, const QList<qlonglong>& ids) {
                      return purchasing::importSelectedLines(receipt, ids, {});
                    });
}
BENCHMARK(BM_ImportSelected500)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
