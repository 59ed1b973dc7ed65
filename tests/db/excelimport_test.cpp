// The import workbook as the data module offers it: XLSConn lists the sheets, Q_Excel reads
// the chosen one, the way the import screens compose their statements.
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include "db/datamodule.h"

namespace {

// A purchase-lines template: code, name, price, quantity, note by position.
void writeLinesWorkbook(const QString& path) {
  // libxlsxwriter takes the path as a plain char string, so encodeName turns the QString into the
  // local file name encoding; one test's file name is Chinese.
  lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
  lxw_worksheet* ws = workbook_add_worksheet(wb, "采购进货单");
  const char* titles[] = {"商品编号", "商品名称", "单价", "数量", "备注"};
  // Rows and columns count from 0, so the titles fill row 0 and the data starts at row 1.
  for (int c = 0; c < 5; ++c) worksheet_write_string(ws, 0, lxw_col_t(c), titles[c], nullptr);
  worksheet_write_string(ws, 1, 0, "10010001", nullptr);
  worksheet_write_string(ws, 1, 1, "螺丝钉", nullptr);
  worksheet_write_number(ws, 1, 2, 1.25, nullptr);
  worksheet_write_number(ws, 1, 3, 40, nullptr);
  worksheet_write_number(ws, 2, 0, 10010002, nullptr);  // a code typed as a number
  worksheet_write_string(ws, 2, 1, "垫片", nullptr);
  worksheet_write_number(ws, 2, 3, 7, nullptr);         // no price
  worksheet_write_string(ws, 2, 4, "急用", nullptr);
  workbook_add_worksheet(wb, "说明");
  // The file is written only here, and the call also frees wb. A fatal assertion needs a function
  // returning void, and on failure it leaves this helper, not the calling test.
  ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
}

}  // namespace

TEST(ExcelImportOnDataModule, FirstSheetReadByPositionThroughQExcel) {
  QTemporaryDir dir;
  const QString path = dir.filePath("导入.xlsx");
  writeLinesWorkbook(path);
  dm().prepareExcelConnection(path);
  EXPECT_FALSE(dm().XLSConn.connected);  // connects on first use
  const QStringList tables = dm().XLSConn.tables();
  EXPECT_TRUE(dm().XLSConn.connected);
  // Sheets come in workbook order with a $ after each name, the form the statement puts between
  // brackets.
  ASSERT_EQ(tables, QStringList({"采购进货单$", "说明$"}));
  const QString sheet = tables.first();

  // The condition is never true, so the query opens with the sheet's columns but no rows: 5 fields
  // from the 5 titles, 0 records.
  dm().openQuery(dm().Q_Excel, "select * from [" + sheet + "] where 1>2");
  EXPECT_EQ(dm().Q_Excel.fieldCount(), 5);
  EXPECT_EQ(dm().Q_Excel.recordCount(), 0);

  dm().openQuery(dm().Q_Excel, "select * from [" + sheet + "] ");
  // Three rows were written, but the title row supplies the fields and isn't counted, which leaves
  // 2.
  ASSERT_EQ(dm().Q_Excel.recordCount(), 2);
  struct Line {
    QString code, name, price, qty, note;
  };
  QList<Line> lines;
  // The cursor starts before the first row, so next() must come before any read.
  while (dm().Q_Excel.next()) {
    auto& q = dm().Q_Excel;
    lines << Line{q.str(0).trimmed(), q.str(1).trimmed(), q.str(2).trimmed(), q.str(3).trimmed(), q.str(4).trimmed()};
  }
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].code, "10010001");
  EXPECT_EQ(lines[0].price, "1.25");
  EXPECT_EQ(lines[0].qty, "40");
  EXPECT_EQ(lines[1].code, "10010002");  // a number reads as its plain digits
  EXPECT_EQ(lines[1].price, "");          // an empty cell reads as empty text
  EXPECT_EQ(lines[1].note, "急用");

  dm().closeExcelConnection(path);
  EXPECT_FALSE(dm().XLSConn.connected);
  EXPECT_FALSE(dm().Q_Excel.isOpen());
}

// The file holds xlsx content under an .XLS name. The kind still comes out as Xls, yet both data
// rows are read, so the kind doesn't settle how the content is parsed.
TEST(ExcelImportOnDataModule, ContentDecidesTheReaderWhateverTheExtension) {
  QTemporaryDir dir;
  const QString path = dir.filePath("renamed.XLS");
  writeLinesWorkbook(path);
  dm().prepareExcelConnection(path);
  EXPECT_EQ(dm().XLSConn.kind, ExcelConnection::Kind::Xls);
  dm().openQuery(dm().Q_Excel, "select * from [" + dm().XLSConn.tables().first() + "]");
  EXPECT_EQ(dm().Q_Excel.recordCount(), 2);
  dm().closeExcelConnection();
}

TEST(ExcelImportOnDataModule, BadWorkbookLeavesTheQueryClosed) {
  QTemporaryDir dir;
  const QString good = dir.filePath("good.xlsx");
  writeLinesWorkbook(good);
  dm().prepareExcelConnection(good);
  dm().openQuery(dm().Q_Excel, "select * from [采购进货单$]");
  ASSERT_TRUE(dm().Q_Excel.isOpen());

  const QString bad = dir.filePath("bad.xlsx");
  QFile f(bad);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // Plain comma-separated text under an .xlsx name, so only the content can give it away.
  f.write("商品编号,商品名称\n");
  f.close();
  // Choosing another workbook closes the previous one.
  dm().prepareExcelConnection(bad);
  // Preparing the bad file raises nothing, but already closes the query left open on the good one.
  EXPECT_FALSE(dm().Q_Excel.isOpen());
  try {
    // The first use makes the connection, so the error surfaces here and not in
    // prepareExcelConnection.
    dm().XLSConn.tables();
    FAIL() << "no error";
  } catch (const platform::excel::WorkbookError& e) {
    EXPECT_EQ(e.kind(), platform::excel::WorkbookError::Kind::NotWorkbook);
    EXPECT_EQ(e.message(), QString("导入文件不是Excel文件，不能进行导入操作！"));
  }
  EXPECT_FALSE(dm().XLSConn.connected);
  // The failed attempt left nothing connected, so opening a query meets the error again and the
  // query stays closed with 0 records.
  EXPECT_THROW(dm().openQuery(dm().Q_Excel, "select * from [Sheet1$]"), platform::excel::WorkbookError);
  EXPECT_FALSE(dm().Q_Excel.isOpen());
  EXPECT_EQ(dm().Q_Excel.recordCount(), 0);
  // A sheet the workbook lacks.
  dm().prepareExcelConnection(good);
  // This workbook opens, but its sheets are 采购进货单 and 说明, so a missing sheet raises the same error
  // type as an unreadable file.
  EXPECT_THROW(dm().openQuery(dm().Q_Excel, "select * from [Sheet1$]"), platform::excel::WorkbookError);
  EXPECT_FALSE(dm().Q_Excel.isOpen());
  dm().closeExcelConnection();
}
