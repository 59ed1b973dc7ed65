// Stock transfers on SQLite (WAL), each with a floor measured in the same run:
// - checking a 50-line transfer (floor: inserting its 100 ledger rows in one transaction);
// - checking all of 1,000 five-line transfers (floor: inserting their ledger rows);
// - staging a 10,000-row workbook for an import, read from the .xlsx (floor: reading the
//   workbook alone).
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchmain.h"
#include "stockbench.h"
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "documents/batchactions.h"
#include "inventory/transferlines.h"

namespace {

using Clock = std::chrono::steady_clock;

const StockBenchKind kTransferBench{.prefix = "DB",
                                    .store = storeBenchTransfer,
                                    .check = [](const QString& n) { return checkTransfer(n); },
                                    .ledgerRowsPerLine = 2};

void BM_TransferCheck50Lines(benchmark::State& state) { benchStockCheckOne(state, kTransferBench, 50); }
BENCHMARK(BM_TransferCheck50Lines)->Iterations(21)->Unit(benchmark::kMillisecond);

// The same on PostgreSQL, where every statement is a round trip to the server.
void BM_TransferCheck50LinesPostgres(benchmark::State& state) { benchStockCheckOne(state, kTransferBench, 50, true); }
BENCHMARK(BM_TransferCheck50LinesPostgres)->Iterations(21)->Unit(benchmark::kMillisecond);

void BM_TransferCheckAll(benchmark::State& state) {
  benchStockCheckAll(state, kTransferBench, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_TransferCheckAll)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_TransferImport(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  StockBenchSet set(1000);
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

VERINTO_BENCHMARK_MAIN()
