// The line-entry rules on SQLite (WAL) at the sizes the operators reach:
// - the goods picker over 100,000 goods: loading the plain list (first rows), filtering the
//   loaded rows as a text is typed, staging 300 goods with the default quantity and copying
//   them into the document being entered;
// - Excel lines: reading and staging a workbook of 10,000 rows, and importing them.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "benchdocs.h"
#include "benchmain.h"
#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "documents/draftlines.h"
#include "documents/excellines.h"
#include "documents/stagingarea.h"
#include "platform/excel/tableexport.h"

namespace {

using Clock = std::chrono::steady_clock;

// An account set with the given number of goods, owned by one benchmark and closed when it
// returns. The directory is a member and so is removed only after the destructor has closed the
// set.
class Set {
 public:
  explicit Set(int goods) {
    openBenchAccountSet(dir_.path(), QDateTime(QDate(2025, 6, 30), QTime(9, 0)), 0);
    books::StatementScope scope;
    Transaction tx(dm().ADOConn);
    // Four values change from row to row. Positions 0 to 3 follow the question marks, so the last
    // one is g_cgpl and not the column after g_jm.
    books::RepeatedStatement insert(QStringLiteral(
        "insert into jxc_goods (g_sn,g_name,g_jm,g_jj,g_pjjj,g_kc,g_cgpl,g_xspl,dw_name,gg_name,color_name,g_zhxs,g_jy) "
        "values (?,?,?,5,5,0,?,0,'个','','',1,0)"));
    for (int i = 0; i < goods; ++i) {
      insert.bind(0, benchGoods(i));
      insert.bind(1, QStringLiteral("商品%1号").arg(i));
      insert.bind(2, QStringLiteral("SP%1").arg(i));
      // Values repeat from 0 to 96, so with 100,000 goods about 1,031 of them share each value.
      insert.bind(3, i % 97);
      insert.exec();
    }
    tx.commit();
  }
  ~Set() { closeBenchAccountSet(); }
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

void BM_PickerOver100kGoods(benchmark::State& state) {
  Set set(100000);
  const docs::DocumentKind& receipt = docs::kind("CJ");
  std::vector<double> load, filter, stage;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    // The time covers building the statement and holding the whole list in memory, as the check
    // for 100,000 rows below shows.
    const Statement s = documents::goodsListStatement(receipt, {});
    const books::Rows rows = books::select(s.sql, s.params);
    load.push_back(elapsedMs(t0));
    if (rows.size() != 100000) state.SkipWithError("list short");

    // Typing "商品9": every keystroke filters the loaded rows again.
    t0 = Clock::now();
    int shown = 0;
    QStringList fields;
    for (const QString& typed : {QStringLiteral("商"), QStringLiteral("商品"), QStringLiteral("商品9")}) {
      // The count starts again for each text, so the check after the loop concerns the last one.
      // Names starting with 商品9 belong to goods 9, 90 to 99, 900 to 999 and so on, 11,111 in all.
      shown = 0;
      for (int i = 0; i < rows.size(); ++i) {
        // The field list is put together anew for each row and each text, and that cost is part of
        // the time per key.
        fields = {rows.str(i, 0), rows.str(i, 1), rows.str(i, 3), rows.str(i, 4), rows.str(i, 7), rows.str(i, 8)};
        if (documents::matchesSearch(fields, typed)) ++shown;
      }
    }
    // The divisor is the number of texts typed above and must change with them.
    filter.push_back(elapsedMs(t0) / 3);
    if (shown == 0) state.SkipWithError("filter found nothing");

    // The staging area and the draft are opened under the same operator name.
    const documents::StagingArea area(QStringLiteral("测试员"));
    documents::DraftLines draft(receipt, QStringLiteral("测试员"), QStringLiteral("2025-06-30"));
    QStringList picked;
    // Steps of 7 spread the picks over the list without repeating a code. With 300 picks the last
    // is goods 2093, and the highest index must stay below the 100,000 goods of the set.
    for (int i = 0; i < documents::kMostPicked; ++i) picked << benchGoods(i * 7);
    t0 = Clock::now();
    // Staging and copying into the draft are timed together, as the operator confirms them in one
    // go. The callback returns true whatever it is given, so it turns nothing down.
    documents::stageBatch(area, receipt, draft.number(), picked, 1, [](const QString&) { return true; });
    const int copied = area.copyInto(draft);
    stage.push_back(elapsedMs(t0));
    if (copied != documents::kMostPicked) state.SkipWithError("not every pick was copied");
    draft.discard();
  }
  state.counters["first_rows_ms"] = medianOf(load);
  state.counters["filter_per_key_ms"] = medianOf(filter);
  state.counters["stage300_confirm_ms"] = medianOf(stage);
}
BENCHMARK(BM_PickerOver100kGoods)->Iterations(3)->Unit(benchmark::kMillisecond);

// The rows cycle through 1,000 goods, so each one appears on ten lines. Row 1234 is goods 234 with
// quantity 1 + 1234 % 9 = 2. The modulus must not exceed the goods count given to Set, and the
// columns follow the captions in BM_ExcelLines10k.
struct Sheet : platform::excel::ExportRows {
  int rows = 0;
  int rowCount() const override { return rows; }
  QVariant value(int row, int column) const override {
    switch (column) {
      case 0: return benchGoods(row % 1000);
      case 1: return QStringLiteral("商品%1号").arg(row % 1000);
      case 2: return 5.5;
      case 3: return 1 + row % 9;
      default: return QStringLiteral("备注");
    }
  }
};

void BM_ExcelLines10k(benchmark::State& state) {
  Set set(1000);
  Sheet sheet;
  sheet.rows = 10000;
  QList<platform::excel::ExportColumn> columns;
  for (const char* caption : {"商品编号", "商品名称", "单价", "数量", "备注"}) columns.append({QString::fromUtf8(caption)});
  const QString path = set.path() + QStringLiteral("/lines.xlsx");
  // The workbook is written once, before the loop, so no pass pays for making it.
  platform::excel::exportXlsx(path, columns, sheet);
  const docs::DocumentKind& receipt = docs::kind("CJ");
  std::vector<double> read, import;
  for (auto _ : state) {
    Clock::time_point t0 = Clock::now();
    const documents::ExcelStaging staged =
        documents::stageExcelLines(QStringLiteral("测试员"), documents::readExcelLines(path), true);
    read.push_back(elapsedMs(t0));
    if (staged.read != 10000 || staged.failures != 0) state.SkipWithError("rows lost or refused");
    documents::DraftLines draft(receipt, QStringLiteral("测试员"), QStringLiteral("2025-06-30"));
    t0 = Clock::now();
    // Only the draft is passed in: the lines come from what stageExcelLines staged just before
    // under the same operator, so the two calls must keep this order.
    const int inserted = documents::importStagedLines(draft);
    import.push_back(elapsedMs(t0));
    if (inserted != 10000) state.SkipWithError("import short");
    // Each pass opens its own draft and drops it here, after the clock was read, so discarding is
    // in neither counter.
    draft.discard();
  }
  state.counters["read_and_stage_ms"] = medianOf(read);
  state.counters["import_ms"] = medianOf(import);
}
BENCHMARK(BM_ExcelLines10k)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

VERINTO_BENCHMARK_MAIN()
