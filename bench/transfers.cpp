// Stock transfers on SQLite (WAL), each with a floor measured in the same run:
// - checking a 50-line transfer (floor: inserting its 100 ledger rows in one transaction);
// - checking all of 1,000 five-line transfers (floor: inserting their ledger rows);
// - staging a 10,000-row workbook for an import, read from the .xlsx (floor: reading the
//   workbook alone).
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "documents/batchactions.h"
#include "inventory/transferlines.h"

namespace {

using Clock = std::chrono::steady_clock;

// A fresh set with `goods` goods received into the main warehouse (1,000,000 of each) and a
// second warehouse.
class TransferSet {
 public:
  explicit TransferSet(int goods) {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), goods);
    dm().execSql(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_jm,ck_default,ck_pos) values "
                                "('100002','分仓库','FCK',0,0)"));
    {
      Transaction tx(dm().ADOConn);
      insertBenchReceipt(QStringLiteral("CJ25060110001"), QStringLiteral("2025-06-01 08:00"), goods, 1000000);
      tx.commit();
    }
    if (!checkPurchaseReceipt(QStringLiteral("CJ25060110001")).posted()) ok_ = false;
  }
  ~TransferSet() { closeBenchAccountSet(); }
  bool ok() const { return ok_; }
  QString path() const { return dir_.path(); }

  // A saved, unchecked transfer of `lines` goods, 1 of each at 5.
  static void store(const QString& number, int lines) {
    for (int i = 0; i < lines; ++i)
      dm().execSql(QStringLiteral("insert into jxc_dbsp (gl_djh,g_sn,a_name,db_sl,db_dj,db_sj,db_zje,db_zsl,dw_name,"
                                  "g_sptm,gl_djh2,idck) values (?,?,'测试员',1,5,0,5,1,'个','','',0)"),
                   {number, benchGoods(i)});
    dm().execSql(QStringLiteral("insert into jxc_kcdbd (gl_djh,ck_out,ck_in,db_dbrq,db_status,db_checker,db_chkrq,u_sn,"
                                "db_note,a_name) values (?,'100001','100002','2025-06-30 09:00',0,'','','100001','',"
                                "'测试员')"),
                 {number});
  }
 private:
  QTemporaryDir dir_;
  bool ok_ = true;
};

void BM_TransferCheck50Lines(benchmark::State& state) {
  TransferSet set(50);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  std::vector<double> checks, floors;
  int n = 0;
  int statements = 0;
  for (auto _ : state) {
    const QString number = QStringLiteral("DB250630%1").arg(10001 + n++);
    TransferSet::store(number, 50);
    books::testhooks::resetStatementCount();
    const Clock::time_point t0 = Clock::now();
    if (!checkTransfer(number).posted()) state.SkipWithError("transfer not checked");
    checks.push_back(elapsedMs(t0));
    statements = books::testhooks::statementsRun();
    floors.push_back(benchLedgerFloor(100));
  }
  state.counters["check_ms"] = medianOf(checks);
  state.counters["statements"] = statements;
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(checks) / medianOf(floors) : 0;
}
BENCHMARK(BM_TransferCheck50Lines)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_TransferCheckAll(benchmark::State& state) {
  const int documents = static_cast<int>(state.range(0));
  TransferSet set(5);
  if (!set.ok()) state.SkipWithError("receipt not checked");
  std::vector<double> walk, floors;
  for (auto _ : state) {
    QStringList numbers;
    {
      Transaction tx(dm().ADOConn);
      for (int d = 0; d < documents; ++d) {
        numbers << QStringLiteral("DB250630%1").arg(10001 + d);
        TransferSet::store(numbers.last(), 5);
      }
      tx.commit();
    }
    Clock::time_point t0 = Clock::now();
    const documents::BatchSummary s = documents::checkAll(docs::kind("DB"), numbers);
    walk.push_back(elapsedMs(t0));
    if (s.done != documents) state.SkipWithError("not every transfer was checked");
    floors.push_back(benchLedgerFloor(documents * 10));
  }
  state.counters["check_all_ms"] = medianOf(walk);
  state.counters["floor_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(walk) / medianOf(floors) : 0;
}
BENCHMARK(BM_TransferCheckAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TransferImport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TransferSet set(1000);
  const QString file = set.path() + QStringLiteral("/transfer.xlsx");
  lxw_workbook* book = workbook_new(file.toLocal8Bit().constData());
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  const char* heads[] = {"商品编号", "商品名称", "单位", "规格型号", "备注", "数量"};
  for (int c = 0; c < 6; ++c) worksheet_write_string(sheet, 0, c, heads[c], nullptr);
  for (int r = 1; r <= rows; ++r) {
    const int g = (r - 1) % 1000;
    worksheet_write_string(sheet, r, 0, benchGoods(g).toUtf8().constData(), nullptr);
    worksheet_write_string(sheet, r, 1, QStringLiteral("商品%1").arg(g).toUtf8().constData(), nullptr);
    worksheet_write_string(sheet, r, 2, "个", nullptr);
    worksheet_write_number(sheet, r, 5, 1 + r % 7, nullptr);
  }
  workbook_close(book);
  const inventory::TransferSource source{QStringLiteral("100001"), QStringLiteral("2025-06-30")};
  std::vector<double> staged, floors;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    const std::vector<inventory::TransferSheetRow> read = inventory::readTransferSheet(file);
    floors.push_back(elapsedMs(t0));
    t0 = Clock::now();
    const inventory::TransferImport r =
        inventory::stageTransferSheet(inventory::readTransferSheet(file), source, QStringLiteral("测试员"));
    staged.push_back(elapsedMs(t0));
    if (r.total != rows || r.failures != 0 || static_cast<int>(read.size()) != rows) state.SkipWithError("rows lost");
  }
  state.counters["read_and_stage_ms"] = medianOf(staged);
  state.counters["floor_read_ms"] = medianOf(floors);
  state.counters["ratio_to_floor"] = medianOf(floors) > 0 ? medianOf(staged) / medianOf(floors) : 0;
}
BENCHMARK(BM_TransferImport)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  dm().closeAll();
  return 0;
}
