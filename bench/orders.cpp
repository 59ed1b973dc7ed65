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
class OrderSet {
 public:
  OrderSet() {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 5);
    books::StatementScope scope;
    Transaction tx(dm().ADOConn);
    books::RepeatedStatement head(QStringLiteral(
        "insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_status,j_qk,a_name,j_checker,j_chkrq) "
        "values (?,'100001','100001','100001',?,500,500,1,0,'测试员','测试员',?)"));
    books::RepeatedStatement line(QStringLiteral(
        "insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_je,jh_tax,jh_taxdj,jh_taxje,jh_zje,jh_rksl,jh_qxsl,"
        "jh_dzl,dw_name,g_sptm,jh_bz) values (?,?,'测试员',5,10,10,50,0,5,0,50,0,0,1,'个','','')"));
    for (int o = 0; o < kOrders; ++o) {
      const QString number = QStringLiteral("CD%1").arg(o, 11, 10, QLatin1Char('0'));
      const QString day = QDate(2023, 1, 1).addDays(o % 900).toString(platform::kDateFormat);
      head.bind(0, number);
      head.bind(1, QString(day + QStringLiteral(" 10:00")));
      head.bind(2, day);
      head.exec();
      for (int l = 0; l < kLinesPerOrder; ++l) {
        line.bind(0, number);
        line.bind(1, benchGoods(l % 5));
        line.exec();
      }
    }
    dm().execSql(QStringLiteral("update jxc_cgsp set id2=id"));
    tx.commit();
  }
  ~OrderSet() { closeBenchAccountSet(); }

 private:
  QTemporaryDir dir_;
};

purchasing::OrderImportFilter allTime() {
  return {.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2025, 6, 30)),
          .warehouse = QStringLiteral("-1")};
}

void BM_OrderLineView(benchmark::State& state) {
  OrderSet set;
  std::vector<double> first, floor;
  for (auto _ : state) {
    auto t0 = Clock::now();
    if (readRows(purchasing::importableLines(allTime()), 100) != 100) state.SkipWithError("line view short");
    first.push_back(elapsedMs(t0));
    t0 = Clock::now();
    readRows({QStringLiteral("select * from jxc_cgsp order by id limit 100"), {}}, 100);
    floor.push_back(elapsedMs(t0));
  }
  state.counters["first_rows_ms"] = medianOf(first);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio_to_floor"] = medianOf(floor) > 0 ? medianOf(first) / medianOf(floor) : 0;
}
BENCHMARK(BM_OrderLineView)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ImportSelected500(benchmark::State& state) {
  OrderSet set;
  QList<qlonglong> ids;
  {
    books::StatementScope scope;
    const books::Rows r = books::select(QStringLiteral("select id from jxc_cgsp order by id desc limit 500"));
    for (int i = 0; i < r.size(); ++i) ids << r.integer(i, 0);
  }
  std::vector<double> import, floor;
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString date = QDate(2025, 1, 1).addDays(round++).toString(platform::kDateFormat);
    documents::DraftLines receipt(docs::kind("CJ"), QStringLiteral("测试员"), date);
    auto t0 = Clock::now();
    {
      Transaction tx(dm().ADOConn);
      for (int i = 0; i < 500; ++i)
        dm().execSql(QStringLiteral("insert into jxc_jhsp (gl_djh,g_sn,a_name,jh_sl,jh_dj) values ('FLOOR',?,'测试员',1,5)"),
                     {benchGoods(i % 5)});
      tx.rollback();
    }
    floor.push_back(elapsedMs(t0));
    state.ResumeTiming();
    t0 = Clock::now();
    const int written = purchasing::importSelectedLines(receipt, ids, {});
    import.push_back(elapsedMs(t0));
    if (written != 500) state.SkipWithError("not every line was imported");
    state.PauseTiming();
    receipt.discard();
    state.ResumeTiming();
  }
  state.counters["import_ms"] = medianOf(import);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["ratio_to_floor"] = medianOf(floor) > 0 ? medianOf(import) / medianOf(floor) : 0;
}
BENCHMARK(BM_ImportSelected500)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
