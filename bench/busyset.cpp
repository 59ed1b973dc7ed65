// One partner's or one goods' views in a busy set on SQLite (WAL, synchronous FULL): two
// years of 150,000 sales of two lines each (300,000 goods-ledger rows, 150,000 receivable
// rows) over 300 customers and 300 goods, each view against a plain read of the rows it
// shows, measured in the same run, so that the ratio says whether it follows those rows or
// the whole set:
// - the busiest customer's receivables 明细表 (1,500 sales: 4,500 rows shown), against
//   reading its partner rows and its sales' goods lines of the period;
// - the in/out detail ledger of a quiet goods (one line in a thousand) found by its exact
//   code, against reading its opening rows and its rows of the period.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>

#include "accounts/ledgerviews.h"
#include "benchdocs.h"
#include "benchmain.h"
#include "inventory/ledger.h"
#include "inventory/stockquery.h"

namespace {

constexpr int kCustomers = 300;
constexpr int kGoods = 300;
constexpr int kSales = 150000;
constexpr int kDays = 730;

QString customerSn(int i) { return QStringLiteral("3%1").arg(i, 5, 10, QLatin1Char('0')); }

// The quiet goods: one line in a thousand; the others share the rest.
QString quietGoods() { return benchGoods(kGoods - 1); }

// Sale d: customer 0 (the busiest) every hundredth sale, the others in turn; dated over
// 2023 and 2024; lines 2d and 2d+1, the second of every five-hundredth sale of the quiet goods.
void fillSales() {
  Transaction tx(dm().ADOConn);
  for (int c = 0; c < kCustomers; ++c)
    dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_jm,kh_forbid,kt_sn,ck_sn,kh_lwje) "
                                "values (?,?,'',0,'1000','-1',0)"),
                 {customerSn(c), QStringLiteral("客户%1").arg(c)});
  const QString numbers = QStringLiteral(" from (with recursive m(i) as (select 0 union all select i+1 from m where i<%1) "
                                         "select i from m) as n")
                              .arg(2 * kSales - 1);
  const QString sale = QStringLiteral("(i/2)");
  const QString customer = QStringLiteral("case when ") + sale +
                           QStringLiteral("%100=0 then '300000' else '3'||substr('0000'||(1+") + sale +
                           QStringLiteral("%299),-5) end");
  const QString day = QStringLiteral("date('2023-01-01','+'||(") + sale + QStringLiteral("*") + QString::number(kDays) +
                      QStringLiteral("/") + QString::number(kSales) + QStringLiteral(")||' days')");
  const QString goods = QStringLiteral("case when i%1000=1 then '") + quietGoods() +
                        QStringLiteral("' else '2'||substr('000000'||((i*7)%") + QString::number(kGoods - 1) +
                        QStringLiteral("),-7) end");
  dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,g_name,ck_sn,ck_name,gl_dj,gl_sl,"
                              "gl_je,gl_zje,gl_cbj,gl_zcb,gl_sqsl,gl_sqje,gl_kc,gl_pjjj,gl_kczje,a_name,ghs_name,ghs_sn) "
                              "select 'xs','XS'||(1000000+") +
               sale + QStringLiteral("),") + day + QStringLiteral(",") + goods +
               QStringLiteral(",'商品','100001','仓库',8,1,8,8,5,5,100,500,99,5,495,'测试员','客户',") + customer + numbers);
  dm().execSql(QStringLiteral("insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,"
                              "k_qcje,k_ljje,k_flag,k_note,u_sn,a_name) select 'XS'||(1000000+i),") +
               QStringLiteral("date('2023-01-01','+'||(i*%1/%2)||' days')||' 10:00',").arg(kDays).arg(kSales) +
               QStringLiteral("case when i%100=0 then '300000' else '3'||substr('0000'||(1+i%299),-5) end,"
                              "'kh','XS','','',17,0,0,0,0,1,'','100001','测试员'") +
               QStringLiteral(" from (with recursive m(i) as (select 0 union all select i+1 from m where i<%1) "
                              "select i from m) as n")
                   .arg(kSales - 1));
  tx.commit();
}

// The view's statements read whole (every column of every row) against plain reads of the
// rows they show, each the median of `rounds` runs: the counters of the state.
void againstPlainReads(benchmark::State& state, const std::vector<Statement>& view, const std::vector<Statement>& plain,
                       int rounds) {
  const auto readEach = [](const std::vector<Statement>& statements) {
    return [&statements] {
      for (const Statement& st : statements) readAllMs(st);
    };
  };
  int shown = 0;
  for (auto _ : state) {
    shown = 0;
    for (const Statement& st : view) shown += readRows(st, 1 << 30);
  }
  const double viewMs = medianRunMs(readEach(view), rounds);
  const double plainMs = medianRunMs(readEach(plain), rounds);
  state.counters["rows_shown"] = shown;
  state.counters["view_ms"] = viewMs;
  state.counters["plain_read_ms"] = plainMs;
  state.counters["ratio_to_plain"] = plainMs > 0 ? viewMs / plainMs : 0;
}

void BM_BusiestCustomerDetailLedger(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2025, 1, 5), QTime(9, 0)), kGoods);
  fillSales();
  const accounts::LedgerFilter f{
      .start = QStringLiteral("2023-01-01"), .end = QStringLiteral("2024-12-31"), .partner = customerSn(0)};
  const QString end = f.end + QStringLiteral(" 23:59:59");
  const QVariantList period{customerSn(0), f.start, end};
  againstPlainReads(
      state, {accounts::ledgerDetail(accounts::receivablesLedger(), f)},
      {{QStringLiteral("select * from jxc_ysyfk where k_ghskh=? and k_type='kh' and k_rq>=? and k_rq<=?"), period},
       {QStringLiteral("select * from jxc_goodslist where ghs_sn=? and gl_kdrq>=? and gl_kdrq<=?"), period}},
      3);
}
BENCHMARK(BM_BusiestCustomerDetailLedger)->Iterations(1)->Unit(benchmark::kMillisecond);

// The busiest customer's documents over 2024, with its balance carried from 2023, against
// reading its rows of the year and its last row before it.
void BM_BusiestCustomerDocuments(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2025, 1, 5), QTime(9, 0)), kGoods);
  fillSales();
  const accounts::LedgerFilter f{
      .start = QStringLiteral("2024-01-01"), .end = QStringLiteral("2024-12-31"), .partner = customerSn(0)};
  const QVariantList year{customerSn(0), f.start, QString(f.end + QStringLiteral(" 23:59:59"))};
  const QVariantList before{customerSn(0), f.start};
  againstPlainReads(
      state, {accounts::ledgerDocuments(accounts::receivablesLedger(), f)},
      {{QStringLiteral("select * from jxc_ysyfk where k_ghskh=? and k_type='kh' and k_rq>=? and k_rq<=?"), year},
       {QStringLiteral("select * from jxc_ysyfk where k_ghskh=? and k_type='kh' and k_rq<? order by k_rq desc,id desc "
                       "limit 1"),
        before}},
      3);
}
BENCHMARK(BM_BusiestCustomerDocuments)->Iterations(1)->Unit(benchmark::kMillisecond);

// The busiest customer's balance as the stock screens show it, against reading its last row.
void BM_BusiestCustomerBalance(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2025, 1, 5), QTime(9, 0)), kGoods);
  fillSales();
  againstPlainReads(state, {inventory::stock::receivableStatement(customerSn(0))},
                    {{QStringLiteral("select * from jxc_ysyfk where k_ghskh=? and k_type='kh' order by k_rq desc,id "
                                     "desc limit 1"),
                      {customerSn(0)}}},
                    5);
}
BENCHMARK(BM_BusiestCustomerBalance)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_QuietGoodsLedger(benchmark::State& state) {
  const BenchAccountSet set(QDateTime(QDate(2025, 1, 5), QTime(9, 0)), kGoods);
  fillSales();
  inventory::LedgerSearch search;
  search.range = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
  search.keyword = quietGoods();
  search.exact = true;
  const Statement movements = inventory::ledgerStatement(search);
  search.opening = true;
  againstPlainReads(
      state, {movements, inventory::ledgerStatement(search)},
      {{QStringLiteral("select * from jxc_goodslist where g_sn=? and gl_kdrq>=? and gl_kdrq<=?"),
        {quietGoods(), QStringLiteral("2024-01-01"), QStringLiteral("2024-12-31 23:59:59")}},
       {QStringLiteral("select * from jxc_goodslist where g_sn=? and gl_flag='qc'"), {quietGoods()}}},
      5);
}
BENCHMARK(BM_QuietGoodsLedger)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
