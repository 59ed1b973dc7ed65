// Stock at a moment and opening stock on SQLite (WAL, synchronous FULL):
// - the stock query's history page at a date over 300,000 ledger rows (2,000 goods in 5
//   warehouses) and the last rows of every warehouse at that date, against the floor of
//   reading the same columns of the rows up to that date plainly;
// - the stock check over the same books;
// - the bulk opening of 2,000 goods.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/lastledger.h"
#include "inventory/openingstock.h"
#include "inventory/stockquery.h"

namespace {

// The fill's SQL repeats this 2000, and the 30 of `kStockRowsPerPair`, as literals: a change here
// needs the same change there, or rows land on the wrong goods, warehouse or day.
constexpr int kStockGoods = 2000;
constexpr int kStockWarehouses = 5;
constexpr int kStockRowsPerPair = 30;  // 2,000 × 5 × 30 = 300,000 rows

// One recursive query numbers the rows from 0, so the bound value is the last index, 299,999.
// Integer division places each row: i = 60,031 gives pair 2,001, which is goods 1 of warehouse
// 300002, and movement 1, on 2023-01-13 with a running quantity of 10.
void stockFillLedger() {
  Transaction tx(dm().ADOConn);
  for (int w = 1; w <= kStockWarehouses; ++w)
    dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) values (?,?,?,0,0)"),
                 {QStringLiteral("30000%1").arg(w), QStringLiteral("仓库%1").arg(w), QStringLiteral("CK%1").arg(w)});
  // Row i: pair i/30 (goods, warehouse), its (i%30)-th movement, spread over 2023 with
  // several rows on one day; the running quantity grows by 5 each row.
  dm().execSql(QStringLiteral(
                   "insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_dj,gl_sl,gl_je,gl_zje,"
                   "gl_cbj,gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name) "
                   "with recursive n(i) as (select 0 union all select i+1 from n where i<?) "
                   "select 'cj','CJ'||(100000+i/50),date('2023-01-01','+'||((i%30)*12)||' days')||' 09:00',"
                   "'2'||substr('0000000'||((i/30)%2000),-7),'商品','30000'||(1+(i/30)/2000),'仓库',5,5,25,25,0,0,0,0,"
                   "5*(i%30+1),5,25*(i%30+1),'测试员','供货商' from n"),
               {kStockGoods * kStockWarehouses * kStockRowsPerPair - 1});
  // Stock is summed from the ledger just written, so it has to follow that insert: each pair gets
  // 30 × 5 = 150. The update below then raises some pairs to 151, which gives the stock check
  // differences to find.
  dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) "
                              "select g_sn,ck_sn,sum(gl_sl),sum(gl_sl),5,0,0 from jxc_goodslist group by g_sn,ck_sn"));
  // Every tenth pair differs from its ledger.
  dm().execSql(QStringLiteral("update jxc_kcsp set kc_sl=kc_sl+1 where id%10=0"));
  tx.commit();
}

class StockBooks {
 public:
  StockBooks() {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2024, 1, 5), QTime(9, 0)), kStockGoods);
    // Written before `loadSystemSettings()`, so that the load reads the new value.
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0"));
    loadSystemSettings();
    stockFillLedger();
  }
  // The destructor's body runs before `dir_` is destroyed, so the set is closed while its
  // directory still exists.
  ~StockBooks() { closeBenchAccountSet(); }

 private:
  QTemporaryDir dir_;
};

double stockReadAll(const Statement& st, int* rows = nullptr) { return readAllMs(st, rows); }

// Movements fall every 12 days from 2023-01-01, so the 16th is on 06-30 and the 17th on 07-12.
// This date therefore takes in 16 rows of each of the 10,000 pairs, 160,000 in all, and leaves a
// running quantity of 80.
const QString kStockDate = QStringLiteral("2023-07-01");

void BM_StockHistoryAtADate(benchmark::State& state) {
  StockBooks books;
  // The statements are built once, ahead of the loop, so the samples hold only their running and
  // reading.
  const Statement history = inventory::stock::historyStatement({.warehouse = "300003", .date = kStockDate});
  const Statement all = books::lastLedgerRowsStatement(books::endOfDay(kStockDate));
  const Statement floor{QStringLiteral("select id,g_sn,ck_sn,gl_kc,gl_kczje,gl_pjjj from jxc_goodslist where gl_kdrq<=?"), {books::endOfDay(kStockDate)}};
  std::vector<double> page, every, floors;
  int pageRows = 0, everyRows = 0, floorRows = 0;
  // Each iteration takes all three readings in turn, so a slow spell of the machine weighs on the
  // floor as well as on the queries.
  for (auto _ : state) {
    page.push_back(stockReadAll(history, &pageRows));
    every.push_back(stockReadAll(all, &everyRows));
    floors.push_back(stockReadAll(floor, &floorRows));
  }
  state.counters["page_rows"] = pageRows;
  state.counters["pairs"] = everyRows;
  state.counters["rows_up_to_date"] = floorRows;
  state.counters["history_page_ms"] = medianOf(page);
  state.counters["all_warehouses_ms"] = medianOf(every);
  state.counters["floor_ms"] = medianOf(floors);
  // The ratio sets the query of all warehouses against the floor, not the history page, which
  // covers one warehouse. A zero floor reports 0 instead of dividing by it.
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(every) / medianOf(floors) : 0;
}
BENCHMARK(BM_StockHistoryAtADate)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StockCheckOfEveryWarehouse(benchmark::State& state) {
  StockBooks books;
  // No date limit here, unlike the history's floor: all 300,000 ledger rows are read.
  const Statement floor{QStringLiteral("select id,g_sn,ck_sn,gl_kc,gl_kczje,gl_pjjj from jxc_goodslist"), {}};
  std::vector<double> runs, floors;
  int listed = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    listed = static_cast<int>(inventory::stock::stockCheckRows("-1", QString()).size());
    runs.push_back(elapsedMs(start));
    floors.push_back(stockReadAll(floor));
  }
  state.counters["listed"] = listed;
  state.counters["check_ms"] = medianOf(runs);
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(runs) / medianOf(floors) : 0;
}
BENCHMARK(BM_StockCheckOfEveryWarehouse)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// Starts from a set without the 300,000-row ledger, since what is measured is the writing of
// opening stock.
void BM_BulkOpeningOfTwoThousandGoods(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2024, 1, 5), QTime(9, 0)), kStockGoods);
  dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) values ('300001','仓库1','CK1',0,0)"));
  std::vector<double> runs;
  int opened = 0;
  for (auto _ : state) {
    // Clearing the previous iteration's rows stays out of the benchmark's time, and `start` is
    // taken after it, so `bulk_ms` leaves it out too. Without the deletes, later iterations would
    // meet goods that already have stock.
    state.PauseTiming();
    dm().execSql(QStringLiteral("delete from jxc_kcsp"));
    dm().execSql(QStringLiteral("delete from jxc_goodslist"));
    dm().execSql(QStringLiteral("delete from jxc_rklist"));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    opened = inventory::opening::bulkOpen({.warehouse = "300001", .qty = 3});
    runs.push_back(elapsedMs(start));
  }
  // The count is the last iteration's, while `bulk_ms` is taken over all of them.
  state.counters["opened"] = opened;
  state.counters["bulk_ms"] = medianOf(runs);
}
BENCHMARK(BM_BulkOpeningOfTwoThousandGoods)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

VERINTO_BENCHMARK_MAIN();
