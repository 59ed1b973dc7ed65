// The moving-average stocktake on SQLite (WAL), each with a floor measured in the same run:
// - checking a 2,000-line stocktake over 100,000 earlier ledger rows (floor: inserting its
//   2,000 ledger rows in one transaction);
// - staging 10,000 rows of an import sheet with their verdicts (floor: 10,000 plain staging
//   rows).
// The batch stocktake under FIFO costing:
// - checking a 1,000-line stocktake over 40,000 open batches and 100,000 earlier ledger rows
//   (floor: inserting its 1,000 ledger rows and 1,000 batches in one transaction);
// - the batch picker's list showing its first rows of the 40,000 open batches.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "core/bookssql.h"
#include "inventory/stocktakes.h"
#include "inventory/stocktakesxc.h"
#include "stockbench.h"

namespace {

using Clock = std::chrono::steady_clock;

// A saved stocktake of the main warehouse counting `counted` of each of `lines` goods.
void storeBenchStocktake(const QString& number, int lines, double counted) {
  Transaction tx(dm().ADOConn);
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,a_name,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,gl_djh2,"
                                "pd_rkrq,idck) values (?,?,'测试员',?,1000000,1000000,5,0,'','',0)"),
                 {number, benchGoods(i), counted});
  dm().execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,"
                              "ck_sn,u_sn,a_name) values (?,0,0,0,'2025-06-30','','','','100001','100001','测试员')"),
               {number});
  tx.commit();
}

void BM_StocktakeCheck2000LinesOver100kRows(benchmark::State& state) {
  const int lines = 2000, earlier = 100000;
  StockBenchSet set(lines);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  // The moving-average stocktake.
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0"));
  loadSystemSettings();
  insertEarlierRows(earlier, lines);  // 50 a goods
  std::vector<double> checks, floors;
  int n = 0;
  for (auto _ : state) {
    const QString number = QStringLiteral("PD250630%1").arg(10001 + n++);
    // Each stocktake counts one less than the books hold: every line posts a row.
    storeBenchStocktake(number, lines, 1000000 - n);
    const Clock::time_point t0 = Clock::now();
    const docs::ActionResult r = docs::runCheck(inventory::stocktakeKind(), number);
    if (!r.posted()) state.SkipWithError(("not checked: " + r.message.toStdString()).c_str());
    if (books::scalar(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {number}).toInt() != lines)
      state.SkipWithError("a line posted no row");
    checks.push_back(elapsedMs(t0));
    floors.push_back(benchLedgerFloor(lines));
  }
  setFloorCounters(state, "check_ms", checks, floors);
}
BENCHMARK(BM_StocktakeCheck2000LinesOver100kRows)->Iterations(3)->Unit(benchmark::kMillisecond);

// A saved batch stocktake counting the `round`-th batch of each of `lines` goods one below its
// open quantity (each round counts batches no earlier round closed).
void storeBenchBatchStocktake(const QString& number, int lines, int round) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("insert into jxc_kcpdsp (gl_djh,g_sn,a_name,pd_sl,kc_sl,kc_zsl,pd_dj,pd_zje,gl_djh2,pd_rkrq,"
                              "idck) select ?,g_sn,'测试员',gl_sysl-1,gl_sysl,gl_sysl,gl_dj,-gl_dj,gl_djh,"
                              "substr(gl_kdrq,1,16),id2 from jxc_rklist where gl_djh='CJ25020110001' and id2>=? and "
                              "id2<? order by id"),
               {number, 100000 + round * lines, 100000 + (round + 1) * lines});
  dm().execSql(QStringLiteral("insert into jxc_kcpd (gl_djh,pd_sl,kc_sl,pd_status,pd_rq,pd_note,pd_checker,pd_chkrq,"
                              "ck_sn,u_sn,a_name) values (?,0,0,0,'2025-06-30 09:00','','','','100001','100001','测试员')"),
               {number});
  tx.commit();
}

// The floor of a batch stocktake's check: its ledger rows and its batches, in one transaction.
double batchStocktakeFloorMs(int lines) {
  const Clock::time_point t0 = Clock::now();
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement ledger(QStringLiteral(
      "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_dj,gl_sl,gl_zje,gl_je) values "
      "('zz','FLOOR','2025-06-30 09:00',?,'100001',5,1,5,5)"));
  books::RepeatedStatement batch(QStringLiteral(
      "insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,ck_sn,gl_sysl,gl_dqkc,id2) values "
      "('zz','FLOOR','2025-01-01 08:00',?,5,1,5,'100001',1,0,0)"));
  for (int i = 0; i < lines; ++i) {
    ledger.bind(0, benchGoods(i));
    ledger.exec();
    batch.bind(0, benchGoods(i));
    batch.exec();
  }
  tx.rollback();
  return elapsedMs(t0);
}

// The batch set: 40 open batches of each goods (40,000), and 100,000 earlier ledger rows,
// under FIFO costing.
void prepareBatchSet(int goods) {
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=1"));
  loadSystemSettings();
  insertOpenBatches(goods, 40);
  insertEarlierRows(100000, goods);
}

void BM_BatchStocktakeCheck1000LinesOver40kBatches(benchmark::State& state) {
  const int lines = 1000;
  StockBenchSet set(lines);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  prepareBatchSet(lines);
  std::vector<double> checks, floors;
  int n = 0;
  for (auto _ : state) {
    const QString number = QStringLiteral("PD250630%1").arg(10001 + n++);
    storeBenchBatchStocktake(number, lines, n - 1);
    const Clock::time_point t0 = Clock::now();
    const docs::ActionResult r = docs::runCheck(inventory::stocktakeKind(), number);
    checks.push_back(elapsedMs(t0));
    if (!r.posted())
      state.SkipWithError(("not checked (" + std::to_string(static_cast<int>(r.status)) + "): " +
                           QString(r.message + r.questions.join(QLatin1Char(' '))).toStdString())
                              .c_str());
    if (books::scalar(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {number}).toInt() != lines ||
        books::scalar(QStringLiteral("select count(*) from jxc_rklist where gl_djh=?"), {number}).toInt() != lines)
      state.SkipWithError("a line posted no row or no batch");
    floors.push_back(batchStocktakeFloorMs(lines));
  }
  setFloorCounters(state, "check_ms", checks, floors);
}
BENCHMARK(BM_BatchStocktakeCheck1000LinesOver40kBatches)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_BatchPickerFirstRowsOf40kBatches(benchmark::State& state) {
  const int goods = 1000;
  StockBenchSet set(goods);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  prepareBatchSet(goods);
  std::vector<double> reads;
  for (auto _ : state)
    reads.push_back(timedReadMs(state, inventory::stocktakeBatchList(QStringLiteral("100001"), {}), 100, 100,
                                "fewer batches than shown"));
  state.counters["first_rows_ms"] = medianOf(reads);
}
BENCHMARK(BM_BatchPickerFirstRowsOf40kBatches)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_StocktakeImportStage10000Rows(benchmark::State& state) {
  const int rows = 10000;
  StockBenchSet set(rows);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  std::vector<inventory::StocktakeSheetRow> sheet;
  for (int i = 0; i < rows; ++i) sheet.push_back({QStringLiteral("7"), benchGoods(i)});
  std::vector<double> staged, floors;
  for (auto _ : state) {
    const Clock::time_point t0 = Clock::now();
    const inventory::StocktakeImport r =
        inventory::stageStocktakeSheet(sheet, QStringLiteral("100001"), QStringLiteral("PD25063010001"), QStringLiteral("测试员"));
    staged.push_back(elapsedMs(t0));
    if (r.failures != 0) state.SkipWithError("rows refused");
    floors.push_back(rolledBackInsertsMs(kBenchStagingFloorSql, rows));
  }
  setFloorCounters(state, "stage_ms", staged, floors);
}
BENCHMARK(BM_StocktakeImportStage10000Rows)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
