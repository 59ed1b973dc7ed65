// The outsourcing query's views over a year of 3,000 checked orders (30,000 material lines) and
// 6,000 checked receipt lines in a three-year history, each against a plain read of the rows
// it draws on (its tables filtered by the same dates, without joins or grouping).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "processing/outsourcingquery.h"

namespace {

// Three years (2023 to 2025) of `perYear` checked orders of one product and ten materials each,
// from 5 departments and 5 processors, and two checked receipts of every order.
void fillOutsourcing(int perYear) {
  // The three inserts below are set up once, then bound and run again for every row, so the loops
  // only change values. Columns that are the same in every row are written as literals in the SQL.
  books::StatementScope scope;
  // One transaction holds the whole fill. With 3,000 orders a year that is 9,000 orders, 90,000
  // material lines and 18,000 receipts, and SQLite would otherwise commit each insert by itself.
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement order(QStringLiteral(
      "insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_cb,wf_zcb,wf_dj,wf_yfje,wf_sfje,wf_shsl,"
      "wf_thsl,wf_status,wf_flag,u_sn,wf_bz,id2,a_name) values (?,?,?,?,'100001',?,10,5,50,2,20,0,4,0,1,'0','100001',"
      "'',?,'测试员')"));
  books::RepeatedStatement material(QStringLiteral(
      "insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note,a_name) values "
      "(?,?,?,1,5,5,10,50,'100001','','测试员')"));
  books::RepeatedStatement receipt(QStringLiteral(
      "insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_status,ws_bz,id2,ghs_sn,u_sn,"
      "gl_djh2,a_name) values (?,?,'100001',?,2,2,4,0,1,'',?,?,'100001',?,'测试员')"));
  // The id runs on through all three years while r starts again at 0, so order numbers do not
  // repeat from one year to the next.
  int id = 0;
  for (int year = 2023; year <= 2025; ++year)
    for (int r = 0; r < perYear; ++r) {
      ++id;
      const QString number = QStringLiteral("WF%1").arg(id, 10, 10, QLatin1Char('0'));
      // Orders go round the first 365 days of their year: r = 365 falls on 1 January again. In
      // 2024, a leap year, 31 December therefore gets no order.
      const QString day = QDate(year, 1, 1).addDays(r % 365).toString(QStringLiteral("yyyy-MM-dd"));
      const QString product = benchGoods(r % 100);
      order.bind(0, number);
      order.bind(1, product);
      order.bind(2, QStringLiteral("10000%1").arg(1 + r % 5));
      // The department changes after seven orders and the processor after each one, so any 35
      // orders in a row starting at a multiple of 35 bring all 25 pairs of the two.
      order.bind(3, QStringLiteral("10000%1").arg(1 + (r / 7) % 5));
      order.bind(4, QString(day + QStringLiteral(" 09:00")));
      order.bind(5, id);
      order.exec();
      for (int m = 0; m < 10; ++m) {
        material.bind(0, number);
        material.bind(1, product);
        // Materials take goods 100 to 199 and products 0 to 99, so no product is its own material.
        // Order r = 13 uses goods 130 to 139.
        material.bind(2, benchGoods(100 + (r * 10 + m) % 100));
        material.exec();
      }
      // Two receipts of 2 pieces make up the 4 received that the order row already states, which
      // leaves 6 of its 10 open.
      for (int k = 0; k < 2; ++k) {
        receipt.bind(0, QStringLiteral("WS%1%2").arg(id, 10, 10, QLatin1Char('0')).arg(k));
        receipt.bind(1, product);
        receipt.bind(2, QString(day + QStringLiteral(" 15:00")));
        receipt.bind(3, id);
        receipt.bind(4, QStringLiteral("10000%1").arg(1 + r % 5));
        receipt.bind(5, number);
        receipt.exec();
      }
    }
  tx.commit();
}

struct View {
  const char* name;
  std::function<Statement(const processing::OutsourcingQuery&)> rows;
  Statement plain;
};

void BM_OutsourcingQueryViewsOfAYear(benchmark::State& state) {
  StockBenchSet set(200);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  fillOutsourcing(3000);
  // The middle year is queried, so that the date filter has rows to leave out on both sides.
  const processing::OutsourcingQuery year{.range = {QDate(2024, 1, 1), QDate(2024, 12, 31)}};
  const QVariantList range{year.range.fromText(), year.range.toText()};
  const Statement orders{QStringLiteral("select * from jxc_wfjgd where wf_fdrq>=? and wf_fdrq<=?"), range};
  // The plain read picks material lines by the date of their order, because the fill gives them no
  // date of their own.
  const Statement lines{QStringLiteral("select p.* from jxc_wfjgdpl p where p.gl_djh in (select gl_djh from jxc_wfjgd "
                                       "where wf_fdrq>=? and wf_fdrq<=?)"),
                        range};
  const Statement receipts{QStringLiteral("select * from jxc_wfshd where ws_shrq>=? and ws_shrq<=?"), range};
  using processing::OutsourcingGroup;
  const std::vector<View> views{
      {"rows", processing::outsourcedRows, orders},
      {"issued", processing::issuedMaterials, lines},
      {"received", processing::receivedLines, receipts},
      {"open", processing::openSummary, orders},
      {"dept_products", [](const auto& q) { return processing::productStatistics(q, OutsourcingGroup::Department); },
       orders},
      {"processor_materials",
       [](const auto& q) { return processing::materialStatistics(q, OutsourcingGroup::Processor); }, lines},
  };
  std::vector<std::vector<double>> viewMs(views.size()), plainMs(views.size());
  // View and plain read follow each other within a round, so a change in the machine's load
  // touches both sides of the ratio.
  for (auto _ : state)
    for (size_t v = 0; v < views.size(); ++v) {
      viewMs[v].push_back(readAllMs(views[v].rows(year)));
      plainMs[v].push_back(readAllMs(views[v].plain));
    }
  for (size_t v = 0; v < views.size(); ++v) {
    const std::string n = views[v].name;
    state.counters[n + "_ms"] = medianOf(viewMs[v]);
    // The ratio compares two medians, and is reported as 0 when the plain read measured no time.
    state.counters[n + "_ratio"] = medianOf(plainMs[v]) > 0 ? medianOf(viewMs[v]) / medianOf(plainMs[v]) : 0;
  }
}
BENCHMARK(BM_OutsourcingQueryViewsOfAYear)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
