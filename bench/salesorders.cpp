// The sales order screen's rules over a large book on SQLite (WAL): 20,000 checked orders of
// ten lines (200,000 order lines), every tenth order with a delivery line that names one of its
// lines, and 200 pending orders.  Each figure comes with a floor measured in the same run, so
// that the ratio, not the machine, is what a change moves:
// - the cancel refusal of an order nothing was delivered from (every test runs to its end;
//   floor: one order line read by its id2);
// - checking a pending order of ten lines (floor: ten lines updated by id in one transaction);
// - the query's detail view of all time, its first 100 rows (floor: the first 100 order lines
//   by id).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "documents/dateranges.h"
#include "sales/orderlists.h"
#include "sales/orders.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCheckedOrders = 20000;
constexpr int kPendingOrders = 200;
constexpr int kLinesPerOrder = 10;

QString salesOrderNumber(int o) { return QStringLiteral("XD%1").arg(o, 11, 10, QLatin1Char('0')); }

// A fresh account set with five goods, the orders and the deliveries, signed in.
class SalesOrderSet : BenchAccountSet {
 public:
  SalesOrderSet() : BenchAccountSet(QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 5) {
    books::StatementScope scope;
    Transaction tx(dm().ADOConn);
    books::RepeatedStatement head(QStringLiteral(
        "insert into jxc_xsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_status,ls_qk,a_name,ls_checker,"
        "ls_chkrq,ls_dhbz) values (?,'100001','100001','100001',?,500,500,?,0,'测试员',?,?,0)"));
    books::RepeatedStatement line(QStringLiteral(
        "insert into jxc_xssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_je,ls_tax,ls_taxdj,ls_taxje,ls_zje,ls_cksl,"
        "ls_qxsl,ls_dzl,ls_dhbz,dw_name,g_sptm,ls_bz,t_zp) values (?,?,'测试员',5,10,10,50,0,5,0,50,?,0,1,0,'个','','','')"));
    for (int o = 0; o < kCheckedOrders + kPendingOrders; ++o) {
      const bool checked = o < kCheckedOrders;
      const QString day = QDate(2023, 1, 1).addDays(o % 900).toString(platform::kDateFormat);
      head.bind(0, salesOrderNumber(o));
      head.bind(1, QString(day + QStringLiteral(" 10:00")));
      head.bind(2, checked ? 1 : 0);
      head.bind(3, checked ? QStringLiteral("测试员") : QString());
      head.bind(4, checked ? day : QString());
      head.exec();
      for (int l = 0; l < kLinesPerOrder; ++l) {
        line.bind(0, salesOrderNumber(o));
        line.bind(1, benchGoods(l % 5));
        line.bind(2, checked ? 0 : 10);
        line.exec();
      }
    }
    dm().execSql(QStringLiteral("update jxc_xssp set id2=id where gl_djh<?"), {salesOrderNumber(kCheckedOrders)});
    // Every tenth order was delivered from: one delivery line naming its first line.
    dm().execSql(QStringLiteral(
        "insert into jxc_lsxssp (gl_djh,g_sn,a_name,ls_dj,ls_sl,ls_zsl,ls_cksl,ls_dzl,ls_zje,id3,dw_name,t_zp,g_tmbz) "
        "select 'XS'||substr(gl_djh,3),g_sn,'测试员',5,1,1,1,1,5,id2,'个','','' from jxc_xssp "
        "where id2 % 100 = 1 and gl_djh<?"),
                 {salesOrderNumber(kCheckedOrders)});
    tx.commit();
  }
};

void BM_SalesOrderCancelRefusal(benchmark::State& state) {
  SalesOrderSet set;
  std::vector<double> refusal, floor;
  int round = 0;
  for (auto _ : state) {
    // An order nothing was delivered from: every test runs.
    const QString number = salesOrderNumber(5 + 10 * (round++ % 1000));
    const auto t0 = Clock::now();
    if (!documents::orderCancelRefusal(sales::salesOrderRules(), number).isEmpty())
      state.SkipWithError("refused an order never delivered");
    refusal.push_back(elapsedMs(t0));
    floor.push_back(
        timedReadMs(state, {QStringLiteral("select id from jxc_xssp where id2=?"), {qlonglong(55 + round)}}, 1));
  }
  setFloorCounters(state, "refusal_ms", refusal, floor);
}
BENCHMARK(BM_SalesOrderCancelRefusal)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_SalesOrderCheck(benchmark::State& state) {
  SalesOrderSet set;
  std::vector<double> check, floor;
  int round = 0;
  for (auto _ : state) {
    const QString number = salesOrderNumber(kCheckedOrders + round++);
    QVariantList ids;
    {
      const books::Rows r = books::select(QStringLiteral("select id from jxc_xssp order by id limit 10"));
      for (int i = 0; i < r.size(); ++i) ids << r.integer(i, 0);
    }
    auto t0 = Clock::now();
    {
      Transaction tx(dm().ADOConn);
      for (const QVariant& id : ids) dm().execSql(QStringLiteral("update jxc_xssp set ls_qxsl=0 where id=?"), {id});
      tx.commit();
    }
    floor.push_back(elapsedMs(t0));
    t0 = Clock::now();
    if (sales::checkSalesOrder(number).status != docs::ActionResult::Status::Posted) state.SkipWithError("not checked");
    check.push_back(elapsedMs(t0));
  }
  setFloorCounters(state, "check_ms", check, floor);
}
BENCHMARK(BM_SalesOrderCheck)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_SalesOrderDetailFirstRows(benchmark::State& state) {
  SalesOrderSet set;
  const documents::OrderQuery q{
      .detail = true,
      .range = documents::presetRange(documents::DatePreset::AllTime, QDate(2025, 6, 30)),
      .warehouse = QStringLiteral("-1")};
  std::vector<double> first, floor;
  for (auto _ : state) {
    first.push_back(timedReadMs(state, sales::salesOrderQuery(q), 100, 100, "detail view short"));
    floor.push_back(timedReadMs(state, {QStringLiteral("select * from jxc_xssp order by id limit 100"), {}}, 100));
  }
  setFloorCounters(state, "first_rows_ms", first, floor);
}
BENCHMARK(BM_SalesOrderDetailFirstRows)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
