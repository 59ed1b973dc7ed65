// Production receipts on SQLite (WAL), each with a floor measured in the same run:
// - checking a 50-line receipt (floor: inserting its 50 ledger rows in one transaction; to
//   stay within 3 times);
// - checking all of 1,000 five-line receipts (to stay within 3 seconds).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"

namespace {

// A saved receipt into the main warehouse from the built-in department of `lines` goods, 2 of
// each at 6.
void storeBenchReceipt(const QString& number, int lines) {
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,a_name,sc_sl,sc_dj,sc_zje,sc_flag,sc_bz) values "
                                "(?,?,'测试员',2,6,12,1,'')"),
                 {number, benchGoods(i)});
  dm().execSql(QStringLiteral("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,sc_rq,sc_yfje,sc_sfje,sc_status,sc_flag,"
                              "u_sn,sc_note,sc_checker,sc_chkrq,a_name) values (?,'','100001','100001',"
                              "'2025-06-30 09:00',?,?,0,1,'100001','','','','测试员')"),
               {number, 12.0 * lines, 12.0 * lines});
}

const StockBenchKind kReceiptBench{.prefix = "SC",
                                   .store = storeBenchReceipt,
                                   .check = [](const QString& n) { return docs::runCheck(docs::kind("SC"), n); }};

void BM_ProductionReceiptCheck50Lines(benchmark::State& state) { benchStockCheckOne(state, kReceiptBench, 50); }
BENCHMARK(BM_ProductionReceiptCheck50Lines)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_ProductionReceiptCheckAll(benchmark::State& state) {
  benchStockCheckAll(state, kReceiptBench, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ProductionReceiptCheckAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
