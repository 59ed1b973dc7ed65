/*
 * Follows a purchase workbook from its cells to stored draft lines, once as .xlsx and once as
 * .xls. writeWorkbook() produces the file, readExcelLines() reads it, stageExcelLines() judges the
 * rows and puts them with a status and a note into jxc_tempspxf2, and importStagedLines() moves
 * the acceptable ones into a DraftLines draft. Status 0 and 1 are imported, status 2 is refused.
 * The order matters, since the import works on what was staged before for the draft's operator.
 * Both formats must give the same verdicts and the same stored amounts.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "docfixture.h"
#include "documents/draftlines.h"
#include "documents/excellines.h"
#include "platform/excel/tableexport.h"
#include "platform/excel/workbook.h"
#include "support/workbookfixtures.h"

using documents::ExcelLine;
using testing_support::count;

namespace {

// A workbook as an operator fills the template: heading row, then the rows; written as .xlsx
// through the export, or as .xls record by record.
struct Sheet : platform::excel::ExportRows {
  QList<QVariantList> rows;
  int rowCount() const override { return static_cast<int>(rows.size()); }
  // QList::value() returns an invalid QVariant past the end, so a row shorter than the headings
  // gives empty cells and not an out-of-range access.
  QVariant value(int row, int column) const override { return rows[row].value(column); }
};

// The order matches the fields of the ExcelLine initializers and of the test rows. The .xls branch
// of writeWorkbook() loops to a literal 5, so a further heading needs that bound changed too.
const char* const kHeadings[] = {"商品编号", "商品名称", "单价", "数量", "备注"};
const QString kFormats[] = {QStringLiteral("xlsx"), QStringLiteral("xls")};

QString writeWorkbook(const QString& dir, const QList<QVariantList>& rows, const QString& format) {
  const QString path = dir + QStringLiteral("/lines.") + format;
  if (format == QLatin1String("xlsx")) {
    Sheet sheet;
    // The error cells are replaced in this copy; the caller's rows keep their CellError values and
    // can be written again as .xls.
    sheet.rows = rows;
    // The export writes no error values: an .xlsx holds the error's text, which reads alike.
    for (QVariantList& row : sheet.rows)
      for (QVariant& v : row)
        if (v.typeId() == qMetaTypeId<platform::excel::CellError>()) v = v.value<platform::excel::CellError>().text;
    QList<platform::excel::ExportColumn> columns;
    for (const char* caption : kHeadings) columns.append({QString::fromUtf8(caption), {}, false, 80});
    platform::excel::exportXlsx(path, columns, sheet);
    return path;
  }
  fixtures::XlsSheet sheet{QStringLiteral("Sheet1"), {}};
  // Headings take row 0, which is why the data rows below are written at r + 1.
  for (int c = 0; c < 5; ++c) sheet.cells.append({0, c, fixtures::XlsCell::Type::Text, QString::fromUtf8(kHeadings[c])});
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < rows[r].size(); ++c) {
      const QVariant& v = rows[r][c];
      if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) continue;  // an empty cell
      if (v.typeId() == qMetaTypeId<platform::excel::CellError>()) {  // #N/A, by its code
        sheet.cells.append({r + 1, c, fixtures::XlsCell::Type::Error, 0x2A});
        continue;
      }
      // Only strings become text cells. A quantity given as 2 is stored as a number and one given
      // as "两个" as text, so the reader meets both kinds.
      const auto type = v.typeId() == QMetaType::QString ? fixtures::XlsCell::Type::Text : fixtures::XlsCell::Type::Number;
      sheet.cells.append({r + 1, c, type, v});
    }
  fixtures::writeFile(path, fixtures::xlsWorkbook({sheet}));
  return path;
}

// Several checks can apply to one line, and the later one replaces the text of the earlier. Goods
// X are unknown and their quantity is empty: the verdict is the empty quantity, not the missing
// goods. No database is needed, as the goods are passed in.
TEST(ExcelLineVerdictTest, TheLastApplyingCheckSpeaks) {
  const documents::ExcelGoods known{true, QStringLiteral("螺丝")};
  const documents::ExcelGoods unknown{};
  struct Case {
    ExcelLine line;
    documents::ExcelGoods goods;
    int status;
    const char* text;
  } cases[] = {
      {{"G1", "螺丝", "1", "2", ""}, known, 0, "可顺利导入"},
      {{"G1", "螺钉", "1", "2", ""}, known, 1, "商品名称和编号不一致"},
      {{"X", "无", "1", "2", ""}, unknown, 2, "商品不存在"},
      {{"X", "无", "1", "", ""}, unknown, 2, "数量不能为空"},
      {{"G1", "螺丝", "1", "-1", ""}, known, 2, "数量不能为零或负数"},
      {{"G1", "螺丝", "1", "两个", ""}, known, 2, "单价或数量格式不正确"},
      {{"G1", "螺丝", "十元", "2", ""}, known, 2, "单价或数量格式不正确"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const documents::LineVerdict v = documents::judgeExcelLine(c.line, c.goods);
    EXPECT_EQ(v.status, c.status);
    EXPECT_EQ(v.text, QString::fromUtf8(c.text));
  }
}

class ExcelLinesTest : public DocumentsTest {};

TEST_P(ExcelLinesTest, FiveRowWorkbookImportsFourIncludingTheMismatchAndCompletesPrices) {
  for (const QString& format : kFormats) {
    SCOPED_TRACE(format.toStdString());
    // The lines of the previous format are removed, otherwise the counts below would include them.
    dm().execSql(QStringLiteral("delete from jxc_jhsp"));
    QTemporaryDir dir;
    // The rows cover an accepted line, a name that does not match (status 1, still imported),
    // unknown goods (refused), and a zero and an empty price that are filled in from the goods.
    // That makes 5 read, 4 imported and 1 failed.
    const QString path = writeWorkbook(dir.path(), {{"G1", "螺丝", 12.5, 2, "第一行"},
                                                    {"G2", "错名", 3, 1, ""},
                                                    {"NOPE", "没有", 1, 1, ""},
                                                    {"G1", "螺丝", 0, 4, ""},  // price completed: 10
                                                    {"G2", "螺母", "", 5, ""}},  // price completed: 4
                                       format);
    const std::vector<ExcelLine> lines = documents::readExcelLines(path);
    ASSERT_EQ(lines.size(), 5u);
    const documents::ExcelStaging staged = documents::stageExcelLines(kMe, lines, true);
    EXPECT_EQ(documents::importSummary(staged),
              QStringLiteral("导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入4条\r\n\r\n失败1条"));
    documents::DraftLines draft(receipt(), kMe, QStringLiteral("2023-05-06"));
    const QString first = draft.number();
    draftLine(first, QStringLiteral("别人"));  // the shown number is taken meanwhile
    // The draft has no lines yet, but its number is now held by someone else, so the import has to
    // switch to a free one. The checks below therefore ask number() again and do not use first.
    EXPECT_EQ(documents::importStagedLines(draft), 4);
    EXPECT_NE(draft.number(), first);
    EXPECT_EQ(linesOf(draft.number(), kMe), 4);
    // The completed price must reach the derived columns as well: 4 pieces at 10 give 40 in both
    // amounts, and the price with tax equals the plain price because the tax is 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and g_sn='G1' and jh_dj=10 and "
                                   "jh_zje=40 and jh_je=40 and jh_taxdj=10 and jh_dzl=1 and jh_tax=0"),
                    {draft.number()}),
              1);
    // The empty price cell is treated like the zero one: 5 pieces at the completed price of 4 give
    // 20.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and g_sn='G2' and jh_dj=4 and jh_zje=20"),
                    {draft.number()}),
              1);
    // A typed price is not replaced by the goods' own: G1 stays at 12.5, and 2 pieces give 25,
    // where the completed price of 10 would give 20.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and jh_bz='第一行' and jh_zje=25"),
                    {draft.number()}),
              1);
    // The import clears the operator's staged rows, the refused one included, so they cannot be
    // imported a second time.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {kMe}), 0);
  }
}

TEST_P(ExcelLinesTest, ATextQuantityIsStagedWithStatusTwoAndTheRestIsRead) {
  for (const QString& format : kFormats) {
    SCOPED_TRACE(format.toStdString());
    dm().execSql(QStringLiteral("delete from jxc_jhsp"));
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir.path(), {{"G1", "螺丝", 1, "两个", ""}, {"G2", "螺母", 2, 3, ""}}, format);
    const documents::ExcelStaging staged = documents::stageExcelLines(kMe, documents::readExcelLines(path), true);
    EXPECT_EQ(staged.read, 2);
    EXPECT_EQ(staged.failures, 1);
    // The refused row is kept in staging with its reason, and a cell that cannot be read as a
    // number does not stop the rows after it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=? and g_sn='G1' and ts_dzl=2 and "
                                   "ts_note='单价或数量格式不正确'"),
                    {kMe}),
              1);
    documents::DraftLines draft(receipt(), kMe, QStringLiteral("2023-05-06"));
    EXPECT_EQ(documents::importStagedLines(draft), 1);
  }
}

TEST_P(ExcelLinesTest, HostileCellsRefuseTheirRowsAndTheGoodRowsImportAtTheMoneyDecimals) {
  // As .xls this becomes a real error cell, as .xlsx only the text #N/A; the note must be the same
  // for both.
  const QVariant na = QVariant::fromValue(platform::excel::CellError{QStringLiteral("#N/A")});
  struct Case {
    QVariantList row;
    int status;
    const char* note;
  };
  const QList<Case> cases = {
      {{"G1", "螺丝", na, 2, ""}, 2, "单元格为错误值#N/A"},
      {{"G1", "螺丝", 1e308, 2, ""}, 2, "数值超出范围"},
      {{"G1", "螺丝", 1, 1e308, ""}, 2, "数值超出范围"},
      {{"G1", "螺丝", 1e20, 1, ""}, 2, "数值超出范围"},
      {{"G1", "螺丝", 1e10, 1e10, ""}, 2, "数值超出范围"},  // each fits, the amount does not
      {{"G1", "螺丝", 1, 1e-9, ""}, 2, "数量不能为零或负数"},
      {{"G1", "螺丝", "nan", 2, ""}, 2, "单价或数量格式不正确"},
      {{"G1", "螺丝", 1, "inf", ""}, 2, "单价或数量格式不正确"},
      {{"G1", "螺丝", 1, -5, ""}, 2, "数量不能为零或负数"},
      {{"G1", "螺丝", -5, 2, ""}, 0, "可顺利导入"},  // a negative price is a typed price too
      {{"G1", "螺丝", 1.123456, 3, ""}, 0, "可顺利导入"},
      {{"G2", "螺母", 2, 3, ""}, 0, "可顺利导入"},
  };
  QList<QVariantList> rows;
  // The rows keep the order of the cases, so that the staged notes can be compared by index
  // further down.
  for (const Case& c : cases) rows << c.row;
  for (const QString& format : kFormats) {
    SCOPED_TRACE(format.toStdString());
    dm().execSql(QStringLiteral("delete from jxc_jhsp"));
    QTemporaryDir dir;
    const QString path = writeWorkbook(dir.path(), rows, format);
    const documents::ExcelStaging staged = documents::stageExcelLines(kMe, documents::readExcelLines(path), true);
    EXPECT_EQ(staged.read, cases.size());
    // Nine of the twelve cases carry status 2; the last three are good. A new case has to be
    // counted here or in the 3 imported lines below.
    EXPECT_EQ(staged.failures, 9);
    const books::Rows notes = books::select(QStringLiteral("select ts_dzl,ts_note from jxc_tempspxf2 where a_name=? order by id"), {kMe});
    // An ASSERT, because the loop uses one index for both lists and must not run when their
    // lengths differ.
    ASSERT_EQ(notes.size(), cases.size());
    for (int i = 0; i < notes.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(notes.integer(i, 0), cases[i].status);
      EXPECT_EQ(notes.str(i, 1), QString::fromUtf8(cases[i].note));
    }
    documents::DraftLines draft(receipt(), kMe, QStringLiteral("2023-05-06"));
    EXPECT_EQ(documents::importStagedLines(draft), 3);
    EXPECT_EQ(linesOf(draft.number(), kMe), 3);
    // A typed price is kept in the money decimals, as the line editor keeps it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and g_sn='G1' and jh_dj=1.12 and jh_zje=3.36"),
                    {draft.number()}),
              1);
    // Only a zero or empty price is completed; -5 counts as typed and is stored unchanged.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and jh_dj=-5 and jh_sl=2"), {draft.number()}), 1);
    // Nothing stored is infinite, not a number or beyond the range.
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where not (abs(jh_dj)<1e20 and abs(jh_sl)<1e20 and "
                                   "abs(jh_zje)<1e20 and jh_sl>0)")),
              0);
  }
}

VERINTO_ENGINES(ExcelLinesTest);

}  // namespace
