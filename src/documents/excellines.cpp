/*
 * Brings document lines from an Excel workbook into a draft by way of the staging table
 * jxc_tempspxf2. Rows are read as text, judged and staged under the operator's name with a status
 * and a message, can be listed for review, and are then moved into the draft's line table. Staging
 * replaces the operator's previous rows, so he has one import in progress at a time. The move runs
 * inside DraftLines::store, which settles the document number first.
 */
#include "documents/excellines.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/rounding.h"
#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/lineeditor.h"
#include "documents/linemath.h"
#include "documents/stagingarea.h"
#include "platform/excel/workbook.h"
#include "platform/numbers.h"

namespace documents {

std::vector<QStringList> readExcelRows(const QString& path, int columns) {
  const auto book = platform::excel::Workbook::open(path);
  const auto sheet = book->sheet(0);
  std::vector<QStringList> rows;
  rows.reserve(sheet->rowCount());
  // Starts at 1 because the first row is taken as headings. Blank rows are not dropped, but each
  // result row has exactly `columns` cells, which readExcelLines relies on when it indexes them.
  for (int r = 1; r < sheet->rowCount(); ++r) {
    QStringList cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c) cells << platform::excel::cellText(sheet->cell(r, c)).trimmed();
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::vector<ExcelLine> readExcelLines(const QString& path) {
  std::vector<ExcelLine> lines;
  for (const QStringList& c : readExcelRows(path, 5)) lines.push_back({c[0], c[1], c[2], c[3], c[4]});
  return lines;
}

namespace {

// An empty cell reads as 0 and counts as readable, so a missing price is allowed; judgeExcelLine
// tests for a missing quantity itself.
bool numeric(const QString& text, double* out) {
  if (text.isEmpty()) {
    *out = 0;
    return true;
  }
  return platform::readNumber(text, out);
}

}  // namespace

// Later checks overwrite earlier ones: an unknown code with the quantity "abc" is first reported
// as missing goods and ends with the format message. Status 1, a name that differs from the stored
// one, is not counted as a failure when staging; status 2 is.
LineVerdict judgeExcelLine(const ExcelLine& line, const ExcelGoods& goods) {
  // The checks in order; the last that applies speaks.
  LineVerdict v{0, QStringLiteral("可顺利导入")};
  const auto apply = [&](bool applies, int status, const char* text) {
    if (applies) v = {status, QString::fromUtf8(text)};
  };
  double price = 0;
  double qty = 0;
  // An unreadable price stops the quantity from being read, leaving it at 0; the quantity check
  // below therefore asks for `readable` first.
  const bool readable = numeric(line.price, &price) && numeric(line.qty, &qty);
  // Out of range before anything is rounded: a rounding of such a figure is no figure.
  const bool inRange = platform::storableNumber(price) && platform::storableNumber(qty) &&
                       platform::storableNumber(price * qty);
  apply(goods.found && !goods.name.isEmpty() && goods.name != line.name, 1, "商品名称和编号不一致");
  apply(!goods.found || goods.name.isEmpty(), 2, "商品不存在");
  apply(line.qty.isEmpty(), 2, "数量不能为空");
  // A quantity is judged as it will be stored: 1e-9 is a line of 0.
  apply(readable && inRange && !line.qty.isEmpty() && round8(qty) <= 0, 2, "数量不能为零或负数");
  if (readable && !inRange) v = {2, platform::kNumberOutOfRange};
  apply(!readable, 2, "单价或数量格式不正确");
  // Tested last because an error value in a number cell also fails as a number, and the message
  // should name the error instead. The note is included, so an error there refuses the line too.
  const QString error = platform::excel::firstErrorValue({line.code, line.name, line.price, line.qty, line.note});
  if (!error.isEmpty()) v = {2, platform::excel::errorCellMessage(error)};
  return v;
}

// A figure that cannot be read becomes 0 while the other is kept. The factor belongs to the size
// test only and does not change the figures returned.
ExcelFigures stagedFigures(const QString& priceText, const QString& qtyText, double factor) {
  ExcelFigures f;
  if (!numeric(priceText, &f.price)) f.price = 0;
  if (!numeric(qtyText, &f.qty)) f.qty = 0;
  // A row refused for its size is staged with no figures: no engine is asked to hold them.
  if (!platform::storableNumber(f.price) || !platform::storableNumber(f.qty) || !platform::storableNumber(f.price * f.qty * factor))
    return {};
  return f;
}

ExcelStaging stageExcelLines(const QString& op, const std::vector<ExcelLine>& lines, bool completePrice) {
  ExcelStaging staging;
  staging.read = static_cast<int>(lines.size());
  const Decimals d = currentDecimals();
  const bool ownTotals = books::ownTotalDecimals();
  books::StatementScope scope;
  Transaction tx(books::conn());
  // Deleted in the same transaction as the inserts, so a failure midway brings the previous
  // staging back.
  books::exec(QStringLiteral("delete from jxc_tempspxf2 where a_name=?"), {op});
  for (const ExcelLine& line : lines) {
    const books::Rows g =
        books::select(QStringLiteral("select g_name,dw_name,g_sptm from jxc_goods where g_sn=?"), {line.code});
    const ExcelGoods goods{!g.empty(), g.empty() ? QString() : g.str(0, 0)};
    const LineVerdict verdict = judgeExcelLine(line, goods);
    if (verdict.status == 2) ++staging.failures;
    const ExcelFigures figures = stagedFigures(line.price, line.qty);
    // A typed price is kept in the money decimals, as the line editor keeps it.
    double price = roundTo(figures.price, d.price);
    const double qty = figures.qty;
    // Tested after rounding: with two price decimals a typed 0.004 has become 0 and is replaced by
    // the proposed price as well.
    if (completePrice && goods.found && price == 0) price = proposedUnitPrice(line.code, {}, true);
    // A price of 1.25 and a quantity of 3.333 give 4.17 with own totals at two decimals, and
    // 4.16625 without.
    const double amount = ownTotals ? roundTo(price * qty, d.amount) : round8(price * qty);
    // Refused lines are staged too, with their status and message, so the review can show why they
    // failed.
    books::exec(QStringLiteral("insert into jxc_tempspxf2 (g_sn,ts_dj,ts_sl,ts_zje,ts_dzl,ts_note,a_name,dw_name,g_sptm,t_ph) "
                               "values (?,?,?,?,?,?,?,?,?,?)"),
                {line.code, round8(price), round8(qty), amount, verdict.status, verdict.text, op,
                 g.empty() ? QString() : g.str(0, 1), g.empty() ? QString() : g.str(0, 2), line.note.left(64)});
  }
  tx.commit();
  return staging;
}

int importStagedLines(DraftLines& draft) {
  int inserted = 0;
  draft.store([&](const QString& number) {
    // Uses the number handed in, not draft.number(), because store may have just switched to a
    // fresh one that the draft adopts only after the commit.
    inserted = moveStagedRows(draft.kind(), number, draft.operatorName(), draft.operatorName(), StagedSource::Workbook);
  });
  return inserted;
}

// Whatever was not added counts as failed, whatever its verdict: 10 read and 7 added give 3
// failures.
ExcelStaging importedCounts(const ExcelStaging& read, int added) { return {read.read, read.read - added}; }

QString importSummary(const ExcelStaging& s) {
  return QStringLiteral("导入完毕\r\n\r\n共%1条记录\r\n\r\n成功导入%2条\r\n\r\n失败%3条")
      .arg(s.read)
      .arg(s.successes())
      .arg(s.failures);
}

// statusColumn goes into the SQL text as it stands, so it must name a column of the staging table.
// The left join keeps lines whose code matches no goods; their name is empty.
books::Rows stagedReviewRows(const QString& operatorName, const QString& statusColumn) {
  books::StatementScope scope;
  return books::select(QStringLiteral("select t.") + statusColumn +
                           QStringLiteral(",t.g_sn,g.g_name,t.dw_name,g.gg_name,t.ts_dj,t.ts_sl,t.ts_note from jxc_tempspxf2 t "
                                          "left join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id"),
                       {operatorName});
}

}  // namespace documents
