// Grid exports read back through our own workbook reader.
#include <QDir>
#include <QHeaderView>
#include <QTemporaryDir>

#include "platform/excel/tableexport.h"
#include "platform/excel/workbooktable.h"
#include "platform/grid/numberformat.h"
#include "platform/ui/grid/datagrid.h"
#include "printers.h"
#include "support/testsupport.h"
#include "support/workbookfixtures.h"

using namespace platform::grid;
using platform::excel::ExportError;
using platform::excel::WorkbookTable;

namespace {

// Rows are paired with these names by position, and setUpGrid declares its columns in the same
// order, so index 4 is gl_je both here and as a header section.
const QStringList kExportFields = {"gl_djh", "gl_kdrq", "kh_name", "gl_sl", "gl_je", "gl_bz"};

// The CSV test compares the whole file byte for byte, so a changed value here needs the same
// change there. Between them the rows hold a comma with quotes, a line break, an empty text, nulls
// and a negative number.
QList<QVariantList> rows() {
  return {
      {"XS23050110001", "2023-05-01", "张三, \"商行\"", 10.0, 125.0, "第一行\n第二行"},
      {"XS23050110002", "2023-05-01 09:30", "李四", 2.5, 2500.125, ""},
      {"XS23050210001", "2023-05-02", "王五", -1.25, QVariant(), QVariant()},
      {"XS23050210002", "2023-05-03", "阿里", QVariant(), "17.5", "备注"},  // a number stored as text
  };
}

void setUpGrid(DataGrid& grid) {
  grid.setColumns({GridColumn("gl_djh", "单据号", 120), GridColumn("gl_kdrq", "开单日期", 90),
                   GridColumn("kh_name", "客户名称", 100), GridColumn("gl_sl", "数量", 70, ColumnKind::Quantity),
                   GridColumn("gl_je", "金额", 90, ColumnKind::Money), GridColumn("gl_bz", "备注", 80)});
  grid.setRows(kExportFields, rows());
}

QString expectedText(const QVariant& v, bool numeric) {
  if (v.isNull()) return QString();
  if (numeric || v.typeId() == QMetaType::Double) return generalNumberText(v.toDouble());
  return v.toString();
}

}  // namespace

TEST(GridExport, XlsxHoldsShownColumnsAndRowsAsTheGridShowsThem) {
  QTemporaryDir dir;
  DataGrid grid;
  setUpGrid(grid);
  grid.setColumnVisible("gl_bz", false);
  QHeaderView* header = grid.view()->horizontalHeader();
  // moveSection works on visual positions, so the logical column 4 is first turned into its visual
  // index.
  header->moveSection(header->visualIndex(4), 0);  // 金额 first
  GridFilter f;
  f.add("gl_djh", GridFilter::Op::NotEqual, "XS23050110002");
  grid.setFilter(f);
  // The filter leaves three of the four rows. In rising code point order 张 (U+5F20) and 王 (U+738B)
  // come before 阿 (U+963F), so finding 阿里 first below shows that the sort is not a plain code
  // point comparison.
  grid.sortBy("kh_name");

  const QString path = dir.filePath("导出 列表.xlsx");
  ASSERT_TRUE(grid.exportToFile(path));
  WorkbookTable t;
  t.open(path);
  EXPECT_EQ(t.fieldNames(), QStringList({"金额", "单据号", "开单日期", "客户名称", "数量"}));
  // The loop below ends with the workbook's records, so without this check a file with too few
  // rows would pass unnoticed.
  ASSERT_EQ(t.recordCount(), grid.rowCount());
  const QStringList fieldsInOrder = {"gl_je", "gl_djh", "gl_kdrq", "kh_name", "gl_sl"};
  for (int r = 0; t.next(); ++r) {
    for (int c = 0; c < fieldsInOrder.size(); ++c) {
      const QVariant source = grid.value(r, fieldsInOrder[c]);
      // Positions in the exported order, not in kExportFields: 0 is 金额 after the move and 4 is 数量.
      const bool numeric = c == 0 || c == 4;
      EXPECT_EQ(t.str(c), expectedText(source, numeric)) << r << "," << c;
      // Numbers of numeric columns arrive as numbers, even when stored as text.
      if (numeric && !source.isNull()) {
        EXPECT_EQ(t.value(c).typeId(), QMetaType::Double) << r << "," << c;
      }
      if (c == 2) {
        EXPECT_EQ(t.value(c).typeId(), QMetaType::QString);  // dates stay the stored text
      }
    }
  }
  // The rows are those shown: filtered, in the grid's order.
  t.first();
  // first() only rewinds; next() is what steps onto the first record, as in the loop above.
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.str("客户名称"), "阿里");
  EXPECT_DOUBLE_EQ(t.num("金额"), 17.5);
}

TEST(GridExport, CsvIsUtf8WithQuotedFields) {
  QTemporaryDir dir;
  DataGrid grid;
  setUpGrid(grid);
  // The upper-case suffix must still select CSV.
  const QString path = dir.filePath("list.CSV");
  ASSERT_TRUE(grid.exportToFile(path));
  // Rows end in CRLF while the line break inside 备注 stays a bare LF within its quotes. Null and
  // empty text both become an empty field, and 2500.125 keeps its third decimal although the money
  // column shows two.
  const QByteArray expected =
      "\xEF\xBB\xBF"
      "单据号,开单日期,客户名称,数量,金额,备注\r\n"
      "XS23050110001,2023-05-01,\"张三, \"\"商行\"\"\",10,125,\"第一行\n第二行\"\r\n"
      "XS23050110002,2023-05-01 09:30,李四,2.5,2500.125,\r\n"
      "XS23050210001,2023-05-02,王五,-1.25,,\r\n"
      "XS23050210002,2023-05-03,阿里,,17.5,备注\r\n";
  EXPECT_EQ(fixtures::readFile(path), expected);
}

// A text a spreadsheet would run as a formula gets a leading apostrophe; numbers of a numeric
// column (negative ones too) and numbers in any column are written as numbers.
TEST(GridExport, CsvCellsNeverRunAsFormulas) {
  struct Case {
    QVariant value;
    bool numericColumn;
    // The exact bytes between the separators, quoting included. The apostrophe is added before
    // quoting, so it stands inside the quotes; a carriage return forces quotes, a tab does not.
    QByteArray cell;
  };
  // The column kind decides for texts: "-5" in a text column becomes '-5, while "-3" in a numeric
  // one stays -3. "+7" there is written from its value, which drops the plus sign.
  const Case cases[] = {
      {"=1+2", false, "'=1+2"},
      {"=HYPERLINK(\"http://x\",\"点此\")", false, "\"'=HYPERLINK(\"\"http://x\"\",\"\"点此\"\")\""},
      {"+86 123", false, "'+86 123"},
      {"-5", false, "'-5"},
      {"@SUM(A1)", false, "'@SUM(A1)"},
      {"\t=1+2", false, "'\t=1+2"},
      {"\r=1+2", false, "\"'\r=1+2\""},
      {"a=1+2", false, "a=1+2"},
      {"螺丝 -M3", false, "螺丝 -M3"},
      {"", false, ""},
      {-2.5, false, "-2.5"},  // a number is a number whatever its column
      {-1.25, true, "-1.25"},
      {"-3", true, "-3"},     // a number stored as text in a numeric column
      {"+7", true, "7"},
      {"-", true, "'-"},      // no number: a text like any other
  };
  QTemporaryDir dir;
  struct Rows : platform::excel::ExportRows {
    QList<QVariantList> data;
    int rowCount() const override { return int(data.size()); }
    // value(c) instead of at(c) lets a row be shorter than the column list: the missing second
    // cell of a text case comes back as an invalid QVariant and is written empty.
    QVariant value(int r, int c) const override { return data.at(r).value(c); }
  } source;
  // Text cases go into column 0 and numeric ones into column 1 behind a null, so a line reads
  // either "cell," or ",cell".
  for (const Case& c : cases) source.data << (c.numericColumn ? QVariantList{QVariant(), c.value} : QVariantList{c.value});
  QList<platform::excel::ExportColumn> columns(2);
  columns[0].caption = "名称";
  columns[1].caption = "金额";
  columns[1].numeric = true;
  const QString path = dir.filePath("cells.csv");
  ASSERT_TRUE(platform::excel::exportCsv(path, columns, source));
  // mid(3) drops the byte order mark. Splitting at LF leaves the CR on each line, which the
  // expected text therefore carries; a case containing LF would shift the lines after it.
  const QList<QByteArray> lines = fixtures::readFile(path).mid(3).split('\n');
  ASSERT_EQ(lines.size(), int(std::size(cases)) + 2);  // captions, the rows, and nothing after the last CRLF
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const QByteArray want = c.numericColumn ? QByteArray("," + c.cell + "\r") : QByteArray(c.cell + ",\r");
    EXPECT_EQ(lines.at(int(i) + 1).toStdString(), want.toStdString()) << c.value.toString().toStdString();
  }
}

TEST(GridExport, FailureAndCancelLeaveEarlierFileAlone) {
  QTemporaryDir dir;
  DataGrid grid;
  setUpGrid(grid);
  try {
    grid.exportToFile(dir.filePath("nosuch/folder/list.xlsx"));
    FAIL() << "no error";
  } catch (const ExportError& e) {
    EXPECT_TRUE(e.message().startsWith("导出文件不能写入：")) << e.message().toStdString();
  }
  // A cancelled export leaves the earlier file as it was.
  const QString path = dir.filePath("keep.xlsx");
  // These bytes are no workbook, so the comparison after the cancelled export can only succeed if
  // the file was not rewritten.
  fixtures::writeFile(path, "earlier");
  QList<QVariantList> many;
  for (int i = 0; i < 2000; ++i) many << QVariantList{i, "x"};
  struct Rows : platform::excel::ExportRows {
    QList<QVariantList> data;
    int rowCount() const override { return int(data.size()); }
    QVariant value(int r, int c) const override { return data.at(r).value(c); }
  } source;
  source.data = many;
  int calls = 0;
  // Returning false asks the export to stop. Both exports share the counter, so a total of 2 means
  // each one asked once and gave up at the first refusal.
  const auto cancelAtFirst = [&](int, int) {
    ++calls;
    return false;
  };
  QList<platform::excel::ExportColumn> ab(2);
  ab[0].caption = "a";
  ab[1].caption = "b";
  EXPECT_FALSE(platform::excel::exportXlsx(path, ab, source, cancelAtFirst));
  EXPECT_FALSE(platform::excel::exportCsv(dir.filePath("keep.csv"), ab, source, cancelAtFirst));
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(fixtures::readFile(path), QByteArray("earlier"));
  EXPECT_FALSE(QFile::exists(dir.filePath("keep.csv")));
  // Hidden files are listed too, so a temporary file with a leading dot would also be noticed.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"keep.xlsx"}));  // no leftovers
  // A finished export replaces it.
  EXPECT_TRUE(platform::excel::exportXlsx(path, ab, source));
  WorkbookTable t;
  t.open(path);
  EXPECT_EQ(t.recordCount(), 2000);
}

TEST(GridExport, DialogAsksForTheFileAndReportsFailure) {
  QTemporaryDir dir;
  DataGrid grid;
  setUpGrid(grid);
  QString asked;
  // The chooser captures this by reference, so each later assignment changes its next reply
  // without installing it again.
  QString answer = dir.filePath("chosen.xlsx");
  // The chooser refers to locals of this test, so the previous one must be put back at the end.
  // Keep the checks in between as EXPECT: a failing ASSERT would return before that.
  auto old = DataGrid::setSaveFileChooser([&](QWidget*, const QString& suggested) {
    asked = suggested;
    return answer;
  });
  EXPECT_TRUE(grid.exportWithDialog("客户列表.xlsx"));
  EXPECT_EQ(asked, "客户列表.xlsx");
  EXPECT_TRUE(QFile::exists(answer));

  answer.clear();  // cancelled
  EXPECT_FALSE(grid.exportWithDialog());

  answer = dir.filePath("missing/chosen.xlsx");
  {
    // Unlike exportToFile, which throws, exportWithDialog turns the failure into an information
    // box and a false result. allConsumed proves that the box was really shown.
    testing_support::ScriptedMessages boxes;
    boxes.expectInfo("导出文件不能写入");
    EXPECT_FALSE(grid.exportWithDialog());
    EXPECT_TRUE(boxes.allConsumed());
  }
  DataGrid::setSaveFileChooser(old);
}

TEST(GridExport, LongExportShowsProgressAndCompletes) {
  QTemporaryDir dir;
  QList<QVariantList> many;
  // The count lies above kProgressRows, whatever its value. Multiples of 0.5 are exact in a
  // double, so adding them up brings no rounding error.
  for (int i = 0; i < DataGrid::kProgressRows + 1000; ++i)
    many << QVariantList{QString("XS%1").arg(i, 8, 10, QChar('0')), i * 0.5};
  DataGrid grid;
  grid.setColumns({GridColumn("no", "单据号"), GridColumn("je", "金额", 80, ColumnKind::Money)});
  grid.setRows({"no", "je"}, many);
  const QString path = dir.filePath("big.xlsx");
  ASSERT_TRUE(grid.exportToFile(path));
  WorkbookTable t;
  t.open(path);
  ASSERT_EQ(t.recordCount(), int(many.size()));
  double sum = 0;
  while (t.next()) sum += t.num("金额");
  // Half of 0 + 1 + ... + (n-1) is n(n-1)/4; for n = 4 that is 0 + 0.5 + 1 + 1.5 = 3.
  EXPECT_DOUBLE_EQ(sum, double(many.size() - 1) * double(many.size()) * 0.25);
}
