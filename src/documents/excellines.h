#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "core/bookssql.h"

// Document lines from an Excel workbook without widgets: the first sheet read by position
// (goods code, goods name, unit price, quantity, line note; the first row holds headings),
// a verdict per row, the operator's staging rows (jxc_tempspxf2: status in ts_dzl, its text
// in ts_note, the note in t_ph) and the import of the rows with status 0 or 1.
namespace documents {

class DraftLines;

struct ExcelLine {
  QString code, name, price, qty, note;  // trimmed cell texts, "" for empty cells
};

// The rows of the first sheet below its heading row.  Throws platform::excel::WorkbookError.
std::vector<ExcelLine> readExcelLines(const QString& path);
// The same for any import read by position: the first `columns` cells of each row, trimmed,
// "" for empty cells.
std::vector<QStringList> readExcelRows(const QString& path, int columns);

// What the verdict knows of the row's goods.
struct ExcelGoods {
  bool found = false;
  QString name;
};

// 0 "可顺利导入", 1 "商品名称和编号不一致" (imported), 2 not imported: "商品不存在",
// "数量不能为空", "数量不能为零或负数", "单价或数量格式不正确".  The checks run in that order and
// the last that applies gives the text; a cell that is not a number never stops the reading.
struct LineVerdict {
  int status = 0;
  QString text;
};
// Over those: a figure or amount too large to store, and over everything a cell holding an
// error value ("单元格为错误值#N/A"); a quantity is judged
// as it is stored (8 decimals).
LineVerdict judgeExcelLine(const ExcelLine& line, const ExcelGoods& goods);

// The price and quantity a row is staged with: 0 for a cell that is no number, 0 and 0 when
// a figure, or the amount (price × quantity × factor), is too large to store.
struct ExcelFigures {
  double price = 0;
  double qty = 0;
};
ExcelFigures stagedFigures(const QString& priceText, const QString& qtyText, double factor = 1);

struct ExcelStaging {
  int read = 0;
  int failures = 0;
  int successes() const { return read - failures; }
};
// What an import reports once it ran: the rows read, and as successes only the `added` lines
// it wrote (a row skipped or refused on the way is not one).
ExcelStaging importedCounts(const ExcelStaging& read, int added);

// Stages the rows for the operator in one transaction (the operator's staging rows are
// replaced).  With `completePrice` a known goods whose price is empty or 0 takes its proposed
// purchase price.
ExcelStaging stageExcelLines(const QString& operatorName, const std::vector<ExcelLine>& lines, bool completePrice);

// Copies the staged rows with status 0 or 1 into the document being entered (one
// INSERT … SELECT in sheet order, under the draft's own number) and empties the staging rows;
// how many lines were inserted.
int importStagedLines(DraftLines& draft);

// "导入完毕\r\n\r\n共5条记录\r\n\r\n成功导入4条\r\n\r\n失败1条", of the counts of an import that
// ran (importedCounts).
QString importSummary(const ExcelStaging& staging);
// The operator's staged rows as the review lists them: status (from `statusColumn`), code,
// name, unit, spec, price, quantity, note.
books::Rows stagedReviewRows(const QString& operatorName, const QString& statusColumn);
inline const QString kNoRowsRead = QStringLiteral("模板中没有数据，不能进行导入操作！");
// What the imports say when a file cannot be read as a workbook.
inline const QString kNotAWorkbook = QStringLiteral("您没有安装Excel或导入文件不是Excel，不能进行导入操作！");

}  // namespace documents
