// Sales return lines on SQLite (WAL), FIFO costing, 10,000 goods and a customer with 50,000
// checked sale lines from the warehouse (one consumption row each, 5 per goods):
// - the return picker: staging 500 goods, each tied to the customer's newest sale line of the
//   goods, and copying them into the return being entered (confirm);
// - a barcode scan to a written line (median of 50 scans);
// - the editor's list of the customer's sale lines of a goods (median of 50 goods);
// each beside a floor measured in the same run: 500 plain staging inserts, and one indexed
// goods lookup with one line insert.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "documents/draftlines.h"
#include "sales/returnlines.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kReturnGoods = 10000;
constexpr int kSaleLines = 50000;

class ReturnSet : BenchAccountSet {
 public:
  ReturnSet() : BenchAccountSet(QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0) {
    books::StatementScope scope;
    Transaction tx(dm().ADOConn);
    insertBarcodeGoods(QStringLiteral("insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_sj,g_lsj,g_kc,g_cgpl,g_xspl,dw_name,"
                                      "gg_name,color_name,g_zhxs,g_jy,g_sptm) values (?,?,?,5,5,9,12,0,0,?,'个','','',1,0,?)"),
                       kReturnGoods);
    // One line per sale, as the check leaves it: the line linked -id, its consumption row
    // carrying that link.
    books::RepeatedStatement header(QStringLiteral(
        "insert into jxc_lsxsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,ls_status,a_name) values (?,'100001','100001','100001',"
        "?,1,'测试员')"));
    books::RepeatedStatement line(QStringLiteral(
        "insert into jxc_lsxssp (id,gl_djh,g_sn,ls_dj,ls_sl,ls_zsl,g_zhxs,idck,id2,a_name,dw_name) values "
        "(?,?,?,9,2,2,1,?,?,'测试员','个')"));
    books::RepeatedStatement piece(QStringLiteral(
        "insert into jxc_cklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_sl,gl_cbj,gl_zcb,gl_sysl,gl_djh2,ck_sn,rkid,ckid,id2) "
        "values ('xs',?,?,?,2,5,10,2,'CJ1','100001',1,?,?)"));
    for (int s = 0; s < kSaleLines; ++s) {
      const QString number = QStringLiteral("XS2%1").arg(s, 10, 10, QLatin1Char('0'));
      const QString date = QDate(2024, 1, 1).addDays(s / 200).toString(QStringLiteral("yyyy-MM-dd"));
      header.bind(0, number);
      header.bind(1, date);
      header.exec();
      const qlonglong id = s + 1;
      const QVariant lineValues[] = {id, number, benchGoods(s % kReturnGoods), -id, id};
      for (int i = 0; i < 5; ++i) line.bind(i, lineValues[i]);
      line.exec();
      const QVariant pieceValues[] = {number, date, benchGoods(s % kReturnGoods), -id, id};
      for (int i = 0; i < 5; ++i) piece.bind(i, pieceValues[i]);
      piece.exec();
    }
    tx.commit();
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_cs032=1,cs_xt=1"));
    loadSystemSettings();
  }
};

const sales::ProposalContext kBenchReturn{QStringLiteral("100001"), QStringLiteral("100001"),
                                          QStringLiteral("2025-06-30")};

void BM_ReturnPickerStageAndConfirm500(benchmark::State& state) {
  ReturnSet set;
  std::vector<double> confirm, floor;
  for (auto _ : state) {
    floor.push_back(rolledBackInsertsMs(kBenchStagingFloorSql, 500));
    documents::DraftLines draft(sales::returnKind(), QStringLiteral("测试员"), QStringLiteral("2025-06-30"));
    QStringList goods;
    for (int i = 0; i < 500; ++i) goods << benchGoods(i * 13);
    const Clock::time_point t0 = Clock::now();
    const int staged = sales::stageReturnPicks(kBenchReturn, QStringLiteral("测试员"), goods);
    const int copied = sales::copyReturnStaging(draft);
    confirm.push_back(elapsedMs(t0));
    const int tied = books::select(QStringLiteral("select count(*) from jxc_xsthsp where gl_djh=? and idck<>0"),
                                   {draft.number()})
                         .integer(0, 0);
    if (staged != 500 || copied != 500 || tied != 500)
      state.SkipWithError(QStringLiteral("picks lost: %1 %2 %3").arg(staged).arg(copied).arg(tied).toStdString().c_str());
    draft.discard();
  }
  setFloorCounters(state, "stage500_confirm_ms", confirm, floor, "ratio");
}
BENCHMARK(BM_ReturnPickerStageAndConfirm500)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ReturnScan(benchmark::State& state) {
  ReturnSet set;
  runBarcodeScans(state, sales::returnKind(), 199,
                  QStringLiteral("insert into jxc_xsthsp (gl_djh,g_sn,a_name,th_sl) values ('FLOOR',?,'FLOOR',1)"),
                  [](documents::DraftLines& draft, const QString& code) {
                    const sales::SaleScanResult r = sales::scanReturnBarcode(draft, kBenchReturn, code, {});
                    return r.status == sales::SaleScanResult::Status::Added
                               ? QString()
                               : QStringLiteral("scan not added: ") + r.message;
                  });
}
BENCHMARK(BM_ReturnScan)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ReturnEditorSaleLines(benchmark::State& state) {
  ReturnSet set;
  std::vector<double> lists, floor;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      const QString goods = benchGoods(i * 191);
      Clock::time_point t0 = Clock::now();
      const QList<sales::SaleLineLot> l = sales::returnableSaleLines(kBenchReturn.customerSn, kBenchReturn.warehouseSn, goods);
      lists.push_back(elapsedMs(t0));
      if (l.size() != kSaleLines / kReturnGoods) {
        state.SkipWithError(QStringLiteral("sale lines: %1").arg(l.size()).toStdString().c_str());
        break;
      }
      t0 = Clock::now();
      books::select(QStringLiteral("select g_sn,g_name,g_sj from jxc_goods where g_sn=?"), {goods});
      floor.push_back(elapsedMs(t0));
    }
  }
  setFloorCounters(state, "sale_lines_median_ms", lists, floor, "ratio");
}
BENCHMARK(BM_ReturnEditorSaleLines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
