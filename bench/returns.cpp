// The purchase return's goods picker over 100,000 goods, each with a stock row in the
// warehouse and a line on a checked receipt of the supplier: the first 100 rows (the list's
// buffer) of each of its four statements (supplier limit on/off × negative stock on/off),
// against the floor of the same first rows of the goods alone in the list's order (purchase
// frequency, then code: the whole table is sorted before the first row) in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "core/bookssql.h"
#include "purchasing/returnpicking.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kGoods = 100000;
constexpr int kBuffer = 100;

// Opens the statement and reads its first rows as the grid's buffer does; how many.
int firstRows(const Statement& st) {
  Query q(&dm().ADOConn);
  q.setSql(st.sql, st.params);
  q.open();
  int n = 0;
  while (n < kBuffer && q.next()) ++n;
  return n;
}

class Set {
 public:
  Set() {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0);
    books::StatementScope scope;
    Transaction tx(dm().ADOConn);
    books::RepeatedStatement goods(QStringLiteral(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_kc,g_cgpl,g_xspl,dw_name,gg_name,color_name,g_zhxs,g_jy) "
        "values (?,?,?,5,5,10,?,0,'个','','',1,0)"));
    books::RepeatedStatement stock(
        QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl) values (?,'100001',10,10)"));
    books::RepeatedStatement line(QStringLiteral(
        "insert into jxc_jhsp (gl_djh,g_sn,jh_dj,jh_sl,jh_zsl,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_zje,jh_rksl,jh_qxsl,jh_dzl,"
        "a_name,id2,id3) values (?,?,5,10,10,50,0,5,0,50,10,0,1,'测试员',0,0)"));
    for (int i = 0; i < kGoods; ++i) {
      goods.bind(0, benchGoods(i));
      goods.bind(1, QStringLiteral("商品%1号").arg(i));
      goods.bind(2, QStringLiteral("SP%1").arg(i));
      goods.bind(3, i % 97);
      goods.exec();
      stock.bind(0, benchGoods(i));
      stock.exec();
      // A thousand checked receipts of the supplier, a hundred lines each.
      line.bind(0, QStringLiteral("CJ250630%1").arg(10001 + i / 100));
      line.bind(1, benchGoods(i));
      line.exec();
    }
    for (int r = 0; r < kGoods / 100; ++r)
      dm().execSql(QStringLiteral("insert into jxc_jhd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_jsfs,j_status,a_name) "
                                  "values (?,'100001','100001','100001','2025-06-30 09:00',5000,5000,1,1,'测试员')"),
                   {QStringLiteral("CJ250630%1").arg(10001 + r)});
    tx.commit();
  }
  ~Set() { closeBenchAccountSet(); }

 private:
  QTemporaryDir dir_;
};

void BM_ReturnPickerFirstRows(benchmark::State& state) {
  Set set;
  const bool limit = state.range(0) != 0;
  const bool negative = state.range(1) != 0;
  const Statement list = purchasing::returnGoodsList({.warehouse = QStringLiteral("100001"),
                                                     .supplier = QStringLiteral("100001"),
                                                     .supplierLimit = limit,
                                                     .negativeStock = negative});
  const Statement floor{QStringLiteral("select g_sn,g_name,dw_name,gg_name,color_name,g_jj,g_kc,g_jm,g_sptm from jxc_goods "
                                       "where g_jy=0 order by g_cgpl desc,g_sn"),
                        {}};
  std::vector<double> rows, floors;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    if (firstRows(floor) != kBuffer) state.SkipWithError("floor short");
    floors.push_back(elapsedMs(t0));
    t0 = Clock::now();
    if (firstRows(list) != kBuffer) state.SkipWithError("list short");
    rows.push_back(elapsedMs(t0));
  }
  state.counters["first_rows_ms"] = medianOf(rows);
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio"] = medianOf(floors) > 0 ? medianOf(rows) / medianOf(floors) : 0;
}
BENCHMARK(BM_ReturnPickerFirstRows)
    ->ArgNames({"supplier_limit", "negative_stock"})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
