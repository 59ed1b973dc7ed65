// Production receipts on SQLite (WAL), each with a floor measured in the same run:
// - checking a 50-line receipt (floor: inserting its 50 ledger rows in one transaction; to
//   stay within 3 times);
// - checking all of 1,000 five-line receipts (to stay within 3 seconds);
// - checking a 50-line production return (floor as for the receipt; to stay within 3 times),
//   under FIFO and under the moving average;
// - the query's summary per department and goods over a year of 10,000 checked receipts of
//   five lines (to stay within 0.5 s, and within 5 times a plain scan of the lines).
// The processing order's check, with the same floor:
// - 20 products of 10 materials each (200 material lines, 220 ledger rows) over 100,000
//   earlier ledger rows under moving average, and under FIFO over 40,000 open batches too, the
//   materials leaving at the value their pieces had (to stay within 3 times).
// The outsourcing order's check, with the same floor: 20 products of 10 materials each (200
// material lines, 200 ledger rows) over the same earlier rows and batches (to stay within
// 100 ms and within 3 times).
// Both FIFO order checks also on the durable PostgreSQL server VERINTO_BENCH_PG names.
// The outsourcing receipt's check of 50 lines over 100,000 earlier ledger rows, 20,000 rows of
// the processor's ledger and 10,000 rows of the paying account (to stay within 50 ms, and
// within 1.5 times the same check over a tenth of that history).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "production/productionqueries.h"

namespace {

// A saved receipt (sign 1) into the main warehouse, or return (sign -1) from it, by the
// built-in department of `lines` goods, 2 of each at 6.
void storeBenchProduction(const QString& number, int lines, int sign) {
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,a_name,sc_sl,sc_dj,sc_zje,sc_flag,sc_bz,gl_djh2,"
                                "idck) values (?,?,'测试员',2,6,12,?,'','',0)"),
                 {number, benchGoods(i), sign});
  dm().execSql(QStringLiteral("insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,sc_rq,sc_yfje,sc_sfje,sc_status,sc_flag,"
                              "u_sn,sc_note,sc_checker,sc_chkrq,a_name) values (?,'','100001','100001',"
                              "'2025-06-30 09:00',?,?,0,?,'100001','','','','测试员')"),
               {number, 12.0 * lines * sign, 12.0 * lines * sign, sign});
}

const StockBenchKind kReceiptBench{.prefix = "SC",
                                   .store = [](const QString& n, int lines) { storeBenchProduction(n, lines, 1); },
                                   .check = [](const QString& n) { return docs::runCheck(docs::kind("SC"), n); }};

void BM_ProductionReceiptCheck50Lines(benchmark::State& state) { benchStockCheckOne(state, kReceiptBench, 50); }
BENCHMARK(BM_ProductionReceiptCheck50Lines)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_ProductionReceiptCheckAll(benchmark::State& state) {
  benchStockCheckAll(state, kReceiptBench, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ProductionReceiptCheckAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

const StockBenchKind kReturnBench{.prefix = "ST",
                                  .store = [](const QString& n, int lines) { storeBenchProduction(n, lines, -1); },
                                  .check = [](const QString& n) { return docs::runCheck(docs::kind("ST"), n); }};

void BM_ProductionReturnCheck50Lines(benchmark::State& state) { benchStockCheckOne(state, kReturnBench, 50); }
BENCHMARK(BM_ProductionReturnCheck50Lines)->Iterations(21)->Unit(benchmark::kMillisecond);

// The same return under the moving average (the set's default is FIFO): the costing is set
// before each return is stored, outside the measure.
const StockBenchKind kReturnBenchMovingAverage{
    .prefix = "ST",
    .store =
        [](const QString& n, int lines) {
          dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0"));
          loadSystemSettings();
          storeBenchProduction(n, lines, -1);
        },
    .check = [](const QString& n) { return docs::runCheck(docs::kind("ST"), n); }};

void BM_ProductionReturnCheck50LinesMovingAverage(benchmark::State& state) {
  benchStockCheckOne(state, kReturnBenchMovingAverage, 50);
}
BENCHMARK(BM_ProductionReturnCheck50LinesMovingAverage)->Iterations(21)->Unit(benchmark::kMillisecond);

// A year of checked receipts as the check leaves their headers and lines: `receipts` of five
// lines over 2024, from five departments, of 200 goods.
void fillYearOfReceipts(int receipts) {
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement header(QStringLiteral(
      "insert into jxc_scrkd (gl_djh,ghs_sn,ck_sn,de_sn,sc_rq,sc_yfje,sc_sfje,sc_status,sc_flag,u_sn,sc_note,sc_checker,"
      "sc_chkrq,a_name) values (?,'','100001',?,?,60,60,1,1,'100001','','测试员',?,'测试员')"));
  books::RepeatedStatement line(
      QStringLiteral("insert into jxc_scrksp (gl_djh,g_sn,a_name,sc_sl,sc_dj,sc_zje,sc_flag,sc_bz) values "
                     "(?,?,'测试员',2,6,12,1,'')"));
  for (int r = 0; r < receipts; ++r) {
    const QString number = QStringLiteral("SC%1").arg(r, 11, 10, QLatin1Char('0'));
    const QString day = QDate(2024, 1, 1).addDays(r % 366).toString(QStringLiteral("yyyy-MM-dd"));
    header.bind(0, number);
    header.bind(1, QStringLiteral("10000%1").arg(1 + (r / 40) % 5));
    header.bind(2, QString(day + QStringLiteral(" 09:00")));
    header.bind(3, day);
    header.exec();
    for (int i = 0; i < 5; ++i) {
      line.bind(0, number);
      line.bind(1, benchGoods((r * 5 + i) % 200));
      line.exec();
    }
  }
  tx.commit();
}

void BM_ProductionSummaryOfAYear(benchmark::State& state) {
  StockBenchSet set(200);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  fillYearOfReceipts(10000);
  const production::ProductionQuery year{.from = QDate(2024, 1, 1), .to = QDate(2024, 12, 31)};
  std::vector<double> summary, scan;
  for (auto _ : state) {
    int rows = 0;
    summary.push_back(readAllMs(production::productionSummary(docs::kind("SC"), year), &rows));
    if (rows != 1000) state.SkipWithError("summary rows wrong");  // 200 goods × 5 departments
    int lines = 0;
    scan.push_back(readAllMs({QStringLiteral("select g_sn,sc_flag,sc_sl,sc_zje from jxc_scrksp"), {}}, &lines));
    if (lines != 50000) state.SkipWithError("scan short");
  }
  state.counters["summary_ms"] = medianOf(summary);
  state.counters["scan_ms"] = medianOf(scan);
  state.counters["ratio_to_scan"] = medianOf(scan) > 0 ? medianOf(summary) / medianOf(scan) : 0;
}
BENCHMARK(BM_ProductionSummaryOfAYear)->Iterations(9)->Unit(benchmark::kMillisecond);
// A saved processing order of `products` products (the first goods), each 2 of 10 materials
// (the goods after them, one each per product), all in the main warehouse.
void storeBenchProcessingOrder(const QString& number, int products) {
  Transaction tx(dm().ADOConn);
  for (int p = 0; p < products; ++p) {
    dm().execSql(QStringLiteral("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,"
                                "pl_flag,a_name) values (?,?,2,2,0,50,100,0,0,'1','测试员')"),
                 {number, benchGoods(p)});
    for (int m = 0; m < 10; ++m)
      dm().execSql(QStringLiteral("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,"
                                  "ck_sn,pl_flag,a_name) values (?,?,?,1,5,5,2,10,2,'100001','1','测试员')"),
                   {number, benchGoods(p), benchGoods(products + p * 10 + m)});
  }
  dm().execSql(QStringLiteral("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_note,jg_status,jg_checker,jg_chkrq,"
                              "u_sn,a_name) values (?,'100001','100001','2025-06-30 09:00','',0,'','','100001','测试员')"),
               {number});
  tx.commit();
}

// A saved outsourcing order of `products` product rows (the first goods), each 2 of 10
// materials (the goods after them, one each per product), all from the main warehouse.
void storeBenchOutsourcingOrder(const QString& number, int products) {
  Transaction tx(dm().ADOConn);
  for (int p = 0; p < products; ++p) {
    dm().execSql(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_cb,wf_zcb,wf_dj,"
                                "wf_yfje,wf_sfje,wf_shsl,wf_thsl,wf_status,wf_flag,u_sn,wf_note,wf_pl,a_name) values "
                                "(?,?,'100001','100001','','2025-06-30 09:00',2,50,100,1,2,0,0,0,0,'0','100001','','0',"
                                "'测试员')"),
                 {number, benchGoods(p)});
    for (int m = 0; m < 10; ++m)
      dm().execSql(QStringLiteral("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,"
                                  "pl_note,a_name) values (?,?,?,1,5,5,2,10,'100001','','测试员')"),
                   {number, benchGoods(p), benchGoods(products + p * 10 + m)});
  }
  tx.commit();
}

// An order kind's bench: its prefix, how an order is stored and how many ledger rows it posts.
struct OrderBench {
  const char* prefix;
  void (*store)(const QString& number, int products);
  int ledgerRowsPerProduct;
};

// Checking one order per iteration over 100,000 earlier ledger rows (and, under FIFO, 40,000
// open batches) against inserting its ledger rows.  With `postgres`, on the durable server
// VERINTO_BENCH_PG names (skipped without it).
void benchOrderCheck(benchmark::State& state, const OrderBench& kind, int costMethod, bool postgres = false) {
  if (!benchEngineAvailable(state, postgres)) return;
  const int products = 20, goods = products * 11;
  StockBenchSet set(goods, postgres);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=?,cs_kc=1"), {costMethod});
  loadSystemSettings();
  insertEarlierRows(100000, goods);
  if (costMethod == 1) insertOpenBatches(goods, 40000 / goods + 1);
  std::vector<double> checks, floors;
  int n = 0;
  for (auto _ : state) {
    const QString number = QString::fromLatin1(kind.prefix) + QStringLiteral("250630%1").arg(10001 + n++);
    kind.store(number, products);
    foldWriteAheadLog(postgres);
    const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    const docs::ActionResult r = docs::runCheck(docs::kind(kind.prefix), number);
    checks.push_back(elapsedMs(t0));
    if (!r.posted()) state.SkipWithError(("not checked: " + r.message.toStdString()).c_str());
    const int rows = products * kind.ledgerRowsPerProduct;
    if (books::scalar(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {number}).toInt() != rows)
      state.SkipWithError("a line posted no row");
    foldWriteAheadLog(postgres);
    floors.push_back(benchLedgerFloor(rows));
  }
  state.SetLabel(std::string(costMethod == 1 ? "FIFO" : "moving average") + (postgres ? ", PostgreSQL" : ""));
  setFloorCounters(state, "check_ms", checks, floors);
}

const OrderBench kProcessing{"JG", &storeBenchProcessingOrder, 11};
const OrderBench kOutsourcing{"WF", &storeBenchOutsourcingOrder, 10};

void BM_ProcessingOrderCheck20ProductsOver100kRows(benchmark::State& state) {
  benchOrderCheck(state, kProcessing, 0);
}
BENCHMARK(BM_ProcessingOrderCheck20ProductsOver100kRows)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ProcessingOrderCheck20ProductsOver40kBatches(benchmark::State& state) {
  benchOrderCheck(state, kProcessing, 1);
}
BENCHMARK(BM_ProcessingOrderCheck20ProductsOver40kBatches)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OutsourcingOrderCheck200MaterialsOver100kRows(benchmark::State& state) {
  benchOrderCheck(state, kOutsourcing, 0);
}
BENCHMARK(BM_OutsourcingOrderCheck200MaterialsOver100kRows)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OutsourcingOrderCheck200MaterialsOver40kBatches(benchmark::State& state) {
  benchOrderCheck(state, kOutsourcing, 1);
}
BENCHMARK(BM_OutsourcingOrderCheck200MaterialsOver40kBatches)->Iterations(5)->Unit(benchmark::kMillisecond);

// The two FIFO checks on PostgreSQL.
void BM_ProcessingOrderCheck20ProductsOver40kBatchesPostgres(benchmark::State& state) {
  benchOrderCheck(state, kProcessing, 1, true);
}
BENCHMARK(BM_ProcessingOrderCheck20ProductsOver40kBatchesPostgres)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_OutsourcingOrderCheck200MaterialsOver40kBatchesPostgres(benchmark::State& state) {
  benchOrderCheck(state, kOutsourcing, 1, true);
}
BENCHMARK(BM_OutsourcingOrderCheck200MaterialsOver40kBatchesPostgres)->Iterations(5)->Unit(benchmark::kMillisecond);

// A checked outsourcing order of the first `lines` goods as its check leaves it: one product
// row each, processor 100001, material cost 5 a unit, more ordered than any run receives.
void storeCheckedOutsourcingOrder(const QString& number, int lines) {
  Transaction tx(dm().ADOConn);
  for (int i = 0; i < lines; ++i)
    dm().execSql(QStringLiteral("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_cb,wf_zcb,wf_dj,"
                                "wf_yfje,wf_sfje,wf_shsl,wf_thsl,wf_status,wf_flag,u_sn,a_name) values (?,?,'100001',"
                                "'100001','100001','2025-06-01 09:00',1000000,5,5000000,2,2000000,0,0,0,1,'0','100001',"
                                "'测试员')"),
                 {number, benchGoods(i)});
  dm().execSql(QStringLiteral("update jxc_wfjgd set id2=id where gl_djh=?"), {number});
  tx.commit();
}

// A saved receipt of 2 of every product row of the order, at 2 a unit, 3 of the 4 paid.
void storeBenchOutsourcingReceipt(const QString& number, const QString& order) {
  dm().execSql(QStringLiteral("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_bfsl,ws_yfje,ws_sfje,ws_bz,"
                              "ws_note,ws_status,ws_checker,ws_chkrq,ws_kmmc,ws_shbz,id2,u_sn,a_name,gl_djh2) select ?,"
                              "g_sn,'100001','2025-06-30 09:00',2,2,0,4,3,'','',0,'','',"
                              "(select min(yh_name) from jxc_yhzh),0,id2,'100001','测试员',gl_djh from jxc_wfjgd where "
                              "gl_djh=? order by id"),
               {number, order});
}

// Earlier money of the processor and of the paying account: `partnerRows` rows of its partner
// ledger and `journalRows` checked rows of the account, over the first half of 2025.
void insertEarlierMoney(int partnerRows, int journalRows) {
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement partner(QStringLiteral(
      "insert into jxc_ysyfk (k_ghskh,a_name,u_sn,k_fkfs,k_sfje,k_yhje,k_qcje,k_ljje,k_yfje,k_type,k_djlx,k_djtxt,"
      "k_note,k_flag,k_rq,gl_djh) values ('100001','测试员','100001','',0,0,0,?,1,'ghs','CJ','采购进货单','',1,?,"
      "'CJ25010199999')"));
  for (int r = 0; r < partnerRows; ++r) {
    partner.bind(0, r + 1);
    partner.bind(1, QString(QDate(2025, 1, 1).addDays(r % 180).toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(" 08:00")));
    partner.exec();
  }
  books::RepeatedStatement journal(QStringLiteral(
      "insert into jxc_xjyh (xj_rq,gl_djh,xj_dlx,xj_je,u_name,ghs_name,ghs_sn,ck_name,xj_kmmc,xj_note,a_name,xj_chk,"
      "xj_ljje) values (?,'CJ25010199999','采购进货',-1,'','','100001','',(select min(yh_name) from jxc_yhzh),'',"
      "'测试员','1',?)"));
  for (int r = 0; r < journalRows; ++r) {
    journal.bind(0, QString(QDate(2025, 1, 1).addDays(r % 180).toString(QStringLiteral("yyyy-MM-dd")) +
                            QStringLiteral(" 08:00")));
    journal.bind(1, -(r + 1));
    journal.exec();
  }
  tx.commit();
}

// Checking 50-line outsourcing receipts over `percent` of a history of 100,000 ledger rows,
// 20,000 rows of the processor's ledger and 10,000 rows of the paying account; answers the
// checks' milliseconds.
std::vector<double> outsourcingReceiptChecks(benchmark::State& state, int percent, int receipts) {
  const int lines = 50;
  StockBenchSet set(lines);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  insertEarlierRows(100000 * percent / 100, lines);
  insertEarlierMoney(20000 * percent / 100, 10000 * percent / 100);
  storeCheckedOutsourcingOrder(QStringLiteral("WF25060110001"), lines);
  std::vector<double> checks;
  for (int n = 0; n < receipts; ++n) {
    const QString number = QStringLiteral("WS250630%1").arg(10001 + n);
    storeBenchOutsourcingReceipt(number, QStringLiteral("WF25060110001"));
    const std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();
    const docs::ActionResult r = docs::runCheck(docs::kind("WS"), number);
    checks.push_back(elapsedMs(t0));
    if (!r.posted()) state.SkipWithError(("not checked: " + r.message.toStdString()).c_str());
    if (books::scalar(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {number}).toInt() != lines)
      state.SkipWithError("a line posted no row");
  }
  return checks;
}

// The outsourcing receipt's check over the whole history (check_ms, to stay within 50 ms) and
// over a tenth of it in the same run (ratio_to_tenth, to stay within 1.5).
void BM_OutsourcingReceiptCheck50LinesOverHistory(benchmark::State& state) {
  for (auto _ : state) {
    const std::vector<double> tenth = outsourcingReceiptChecks(state, 10, 15);
    const std::vector<double> whole = outsourcingReceiptChecks(state, 100, 15);
    state.counters["check_ms"] = medianOf(whole);
    state.counters["tenth_ms"] = medianOf(tenth);
    state.counters["ratio_to_tenth"] = medianOf(tenth) > 0 ? medianOf(whole) / medianOf(tenth) : 0;
  }
}
BENCHMARK(BM_OutsourcingReceiptCheck50LinesOverHistory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
