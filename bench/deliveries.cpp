// The sales delivery screen's rules on SQLite (WAL), each with a floor measured in the same
// run so that the ratio, not the machine, is what a change moves:
// - a year of 50,000 checked deliveries (250,000 ledger rows) and 2,000 pending ones: the first
//   100 rows of the pending list and of the query's document and detail views (floor: the
//   first 100 headers by id), and the goods summary of the year;
// - checking all of 1,000 pending five-line deliveries (floor: inserting their ledger rows
//   in one transaction).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "documents/batchactions.h"
#include "sales/deliveries.h"
#include "sales/deliveryqueries.h"

namespace {

using Clock = std::chrono::steady_clock;

class DeliverySet : BenchAccountSet {
 public:
  DeliverySet() : BenchAccountSet(QDateTime(QDate(2024, 12, 31), QTime(9, 0)), 5) {}
};

// `checked` checked deliveries of five ledger rows each over the year 2024, and `pending`
// unchecked ones.
void fillDeliveries(int checked, int pending) {
  const QString head = QStringLiteral(
      "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_hkje,ls_status,ls_dhbz,"
      "a_name,ls_checker,ls_chkrq) values (?,'100001','100001','100001',?,40,40,0,0,%1,0,'测试员','测试员',%2)");
  insertBenchDocuments({.prefix = QStringLiteral("XS"),
                        .count = checked,
                        .firstDay = QDate(2024, 1, 1),
                        .headSql = head.arg(QLatin1String("1"), QLatin1String("?")),
                        .lineSql = QStringLiteral(
                            "insert into jxc_goodslist (gl_flag,gl_djh,g_sn,gl_kdrq,ck_sn,ghs_sn,gl_sl,gl_je,gl_zje,"
                            "gl_taxje,gl_dj,gl_dzl,gl_lr) values ('xs',?,?,?,'100001','100001',1,8,8,0,8,1,3)")});
  insertBenchDocuments({.prefix = QStringLiteral("XS"),
                        .count = pending,
                        .first = checked,
                        .firstDay = QDate(2024, 1, 1),
                        .headSql = head.arg(QLatin1String("0"), QLatin1String("null")),
                        .lines = 0});
}

void BM_DeliveryLists(benchmark::State& state) {
  DeliverySet set;
  fillDeliveries(50000, 2000);
  std::vector<double> pendingMs, documentsMs, detailMs, summaryMs, floor;
  const documents::DateRange year{QDate(2024, 1, 1), QDate(2024, 12, 31)};
  for (auto _ : state) {
    pendingMs.push_back(timedReadMs(state, sales::pendingDeliveries({}), 100, 100, "pending list short"));
    documentsMs.push_back(timedReadMs(state, sales::deliveryQuery({sales::DeliveryView::Documents, year, {}}), 100, 100,
                                      "document view short"));
    detailMs.push_back(timedReadMs(state, sales::deliveryQuery({sales::DeliveryView::Detail, year, {}}), 100, 100,
                                   "detail view short"));
    summaryMs.push_back(timedReadMs(state, sales::deliveryQuery({sales::DeliveryView::Summary, year, {}}), 1000000, 5,
                                    "summary short"));
    floor.push_back(timedReadMs(state, {QStringLiteral("select * from jxc_lsxsd order by id limit 100"), {}}, 100));
  }
  const double f = medianOf(floor);
  state.counters["pending_ms"] = medianOf(pendingMs);
  state.counters["documents_ms"] = medianOf(documentsMs);
  state.counters["detail_ms"] = medianOf(detailMs);
  state.counters["summary_year_ms"] = medianOf(summaryMs);
  state.counters["floor_ms"] = f;
  state.counters["documents_ratio"] = f > 0 ? medianOf(documentsMs) / f : 0;
}
BENCHMARK(BM_DeliveryLists)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_DeliveryCheckAll(benchmark::State& state) {
  const int deliveries = static_cast<int>(state.range(0));
  std::vector<double> walk, floor;
  for (auto _ : state) {
    state.PauseTiming();
    DeliverySet set;
    // Moving average, every goods in stock in the main warehouse.
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=0"));
    loadSystemSettings();
    QStringList numbers;
    {
      Transaction tx(dm().ADOConn);
      for (int g = 0; g < 5; ++g)
        dm().execSql(QStringLiteral("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb) "
                                    "values (?,'100001',100000,100000,5,500000)"),
                     {benchGoods(g)});
      for (int r = 0; r < deliveries; ++r) {
        const QString n = QStringLiteral("XS241231%1").arg(10001 + r);
        insertBenchSale(n, QStringLiteral("2024-12-31 09:00"), 5);
        numbers << n;
      }
      tx.commit();
    }
    floor.push_back(ledgerRowsFloorMs(deliveries * 5));
    state.ResumeTiming();
    books::testhooks::resetStatementCount();
    const auto t0 = Clock::now();
    const documents::BatchSummary s =
        documents::checkAll(sales::deliveryKind(), numbers, {}, [](const QString& number) {
          const QString q = sales::storedPrepaymentQuestion(number);
          return q.isEmpty() ? QStringList() : QStringList{q};
        });
    walk.push_back(elapsedMs(t0));
    state.counters["statements_per_delivery"] = double(books::testhooks::statementsRun()) / deliveries;
    if (s.done != deliveries) {
      const std::string why = s.refusals.empty() ? std::string() : s.refusals.front().result.message.toStdString();
      state.SkipWithError(("not every delivery was checked: " + why).c_str());
    }
  }
  setFloorCounters(state, "walk_ms", walk, floor);
  state.counters["ms_per_delivery"] = medianOf(walk) / deliveries;
}
BENCHMARK(BM_DeliveryCheckAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
