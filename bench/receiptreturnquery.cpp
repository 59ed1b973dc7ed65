// The receipt and return query on SQLite (WAL), with floors measured in the same run:
// - the document view over 100,000 checked receipts and returns, "所有时间": the first rows
//   the grid shows at once (floor: the first rows of one header table by id) and the footer's
//   count and five sums over every listed document;
// - "全部取消" of 200 checked five-line receipts beside the cancel of one such receipt (the
//   walk's time per receipt should stay within 1.5 times the single cancel).
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "documents/batchactions.h"
#include "platform/ui/grid/gridmodel.h"
#include "purchasing/receiptreturnquery.h"

namespace {

class JthSet {
 public:
  JthSet() { openBenchAccountSet(dir_.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 5); }
  ~JthSet() { closeBenchAccountSet(); }

 private:
  QTemporaryDir dir_;
};

// `receipts` checked receipt headers and `returns` checked return headers over 900 days.
void fillCheckedHeaders(int receipts, int returns) {
  books::StatementScope scope;
  Transaction tx(dm().ADOConn);
  books::RepeatedStatement receipt(QStringLiteral(
      "insert into jxc_jhd "
      "(gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,j_yfje,j_sfje,j_yhje,j_hkje,j_status,a_name,j_checker,j_chkrq,j_th) "
      "values (?,'100001','100001','100001',?,250,200,0,10,1,'测试员','测试员',?,0)"));
  books::RepeatedStatement ret(
      QStringLiteral("insert into jxc_thd "
                     "(gl_djh,ghs_sn,ck_sn,u_sn,th_thrq,th_yfje,th_sfje,th_hkje,th_status,a_name,th_checker,th_chkrq) "
                     "values (?,'100001','100001','100001',?,-50,-20,0,1,'测试员','测试员',?)"));
  for (int r = 0; r < receipts + returns; ++r) {
    const bool isReceipt = r < receipts;
    books::RepeatedStatement& st = isReceipt ? receipt : ret;
    const QString day = QDate(2023, 1, 1).addDays(r % 900).toString(platform::kDateFormat);
    st.bind(0, QString((isReceipt ? QStringLiteral("CJ") : QStringLiteral("CT")) +
                       QStringLiteral("%1").arg(r, 11, 10, QLatin1Char('0'))));
    st.bind(1, QString(day + QStringLiteral(" 10:00")));
    st.bind(2, day);
    st.exec();
  }
  tx.commit();
}

void BM_ReceiptReturnDocumentView(benchmark::State& state) {
  JthSet set;
  fillCheckedHeaders(60000, 40000);
  std::vector<double> first, sums, floor;
  for (auto _ : state) {
    purchasing::ReceiptReturnQuery q;
    q.range = documents::presetRange(documents::DatePreset::AllTime, QDate(2025, 6, 30));
    auto t0 = std::chrono::steady_clock::now();
    if (readRows(purchasing::receiptReturnRows(q), platform::grid::GridModel::kFirstChunk) !=
        platform::grid::GridModel::kFirstChunk)
      state.SkipWithError("document view short");
    first.push_back(elapsedMs(t0));
    // The footer over every listed document.
    const Statement totals = purchasing::receiptReturnTotals(q);
    t0 = std::chrono::steady_clock::now();
    Query t(&dm().ADOConn);
    t.setSql(totals.sql, totals.params);
    t.open();
    if (!t.next() || t.value(0).toInt() != 100000) state.SkipWithError("footer incomplete");
    sums.push_back(elapsedMs(t0));
    t0 = std::chrono::steady_clock::now();
    readRows({QStringLiteral("select * from jxc_jhd order by id limit 256"), {}}, 256);
    floor.push_back(elapsedMs(t0));
  }
  state.counters["first_rows_ms"] = medianOf(first);
  state.counters["footer_sums_ms"] = medianOf(sums);
  state.counters["floor_ms"] = medianOf(floor);
  state.counters["first_rows_ratio"] = medianOf(floor) > 0 ? medianOf(first) / medianOf(floor) : 0;
}
BENCHMARK(BM_ReceiptReturnDocumentView)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_CancelAllReceipts(benchmark::State& state) {
  const int receipts = 200;
  std::vector<double> walk, single;
  for (auto _ : state) {
    state.PauseTiming();
    JthSet set;
    QStringList numbers;
    {
      Transaction tx(dm().ADOConn);
      for (int r = 0; r <= receipts; ++r) {
        const QString n = QStringLiteral("CJ250630%1").arg(10001 + r);
        insertBenchReceipt(n, QStringLiteral("2025-06-30 09:00"), 5, 10);
        numbers << n;
      }
      tx.commit();
    }
    if (documents::checkAll(docs::kind("CJ"), numbers).done != receipts + 1) state.SkipWithError("not checked");
    // One cancel as the single "取消审核" runs it (its confirmation answered).
    const QString one = numbers.takeLast();
    auto t0 = std::chrono::steady_clock::now();
    const docs::Prepared p = docs::prepareCancel(docs::kind("CJ"), one);
    if (!docs::runCancel(docs::kind("CJ"), one, {p.questions}).cancelled())
      state.SkipWithError("single cancel refused");
    single.push_back(elapsedMs(t0));
    state.ResumeTiming();
    t0 = std::chrono::steady_clock::now();
    const documents::BatchSummary s = purchasing::cancelReceiptsAndReturns(numbers);
    walk.push_back(elapsedMs(t0));
    if (s.done != receipts) state.SkipWithError("not every receipt was cancelled");
  }
  state.counters["walk_ms"] = medianOf(walk);
  state.counters["ms_per_receipt"] = medianOf(walk) / receipts;
  state.counters["single_cancel_ms"] = medianOf(single);
  state.counters["per_receipt_ratio"] = medianOf(single) > 0 ? medianOf(walk) / receipts / medianOf(single) : 0;
}
BENCHMARK(BM_CancelAllReceipts)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
