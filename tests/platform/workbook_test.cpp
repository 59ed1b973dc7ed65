#include <QDir>
#include <QTemporaryDir>

#include "platform/excel/workbook.h"
#include "platform/excel/workbooktable.h"
#include "printers.h"
#include "support/workbookfixtures.h"

using platform::excel::Workbook;
using platform::excel::WorkbookError;
using platform::excel::WorkbookTable;
using fixtures::recordTexts;

namespace {

class WorkbookTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = dir_.filePath(GetParam() == "xlsx" ? "sample.xlsx" : "sample.xls");
    if (GetParam() == "xlsx")
      fixtures::writeSampleXlsx(path_);
    else if (GetParam() == "xls")
      fixtures::writeSampleXls(path_);
    else  // a small workbook stored in the compound file's mini stream
      fixtures::writeFile(path_, fixtures::xlsWorkbook(fixtures::sampleSheets(), false, true));
  }
  QTemporaryDir dir_;
  QString path_;
};

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookTest, ::testing::Values("xlsx", "xls", "xls_small"),
                         [](const auto& info) { return info.param; });

}  // namespace

TEST_P(WorkbookTest, ListsSheetsAsTablesInWorkbookOrder) {
  auto book = Workbook::open(path_);
  EXPECT_EQ(book->format(), GetParam() == "xlsx" ? Workbook::Format::Xlsx : Workbook::Format::Xls);
  EXPECT_EQ(book->sheetNames(), QStringList({"商品", "Sheet2"}));
  EXPECT_EQ(book->tableNames(), QStringList({"商品$", "Sheet2$"}));
}

TEST_P(WorkbookTest, ReadsRowsByPositionWithTitlesAsFieldNames) {
  auto book = Workbook::open(path_);
  WorkbookTable t;
  t.open(*book, "select * from [商品$]");
  EXPECT_EQ(t.fieldNames(), QStringList({"商品编号", "商品名称", "单价", "数量", "日期", "备注", "启用"}));
  // The empty row between the records is a record of empty cells, as the sheet shows it.
  ASSERT_EQ(t.recordCount(), 4);
  // The old format keeps TRUE and FALSE as the numbers 1 and 0.
  const QString yes = GetParam() == "xlsx" ? "True" : "1";
  const QString no = GetParam() == "xlsx" ? "False" : "0";
  const QList<QStringList> expected = {
      {"1001", "螺丝钉", "12.5", "100", "2023-05-01", "", yes},
      {"", "", "", "", "", "", ""},
      {"1002", "O'Brien, \"quoted\"", "0.1", "-3", "2023-05-02 13:45:10", "备注文字", no},
      {"6901234567890", "大数", "1234567.891", "0", "", "", ""},
  };
  for (const QStringList& row : expected) {
    ASSERT_TRUE(t.next());
    EXPECT_EQ(recordTexts(t), row) << t.recordIndex();
  }
  EXPECT_FALSE(t.next());
  EXPECT_TRUE(t.eof());
}

TEST_P(WorkbookTest, ReadsValuesByTitleWithTypes) {
  WorkbookTable t;
  t.open(path_, "商品$");
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.sheetRow(), 2);
  EXPECT_EQ(t.value("商品编号"), QVariant(QString("1001")));  // stored as text
  EXPECT_DOUBLE_EQ(t.num("单价"), 12.5);
  EXPECT_DOUBLE_EQ(t.num("数量"), 100);
  EXPECT_TRUE(t.isNull("备注"));
  EXPECT_EQ(t.str(" 商品名称 "), "螺丝钉");  // titles match without blanks around them
  ASSERT_TRUE(t.next());
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.sheetRow(), 4);
  EXPECT_EQ(t.value("商品编号").typeId(), QMetaType::Double);
  EXPECT_DOUBLE_EQ(t.num("数量"), -3);
  EXPECT_DOUBLE_EQ(t.num("商品名称"), 0);  // text that is no number reads as 0
  // Walking again from the start.
  t.first();
  ASSERT_TRUE(t.next());
  EXPECT_EQ(t.str(1), "螺丝钉");
  EXPECT_EQ(t.str(99), "");  // beyond the columns
}

TEST_P(WorkbookTest, WhereOneGreaterTwoReadsTitlesOnly) {
  auto book = Workbook::open(path_);
  WorkbookTable t;
  t.open(*book, "SELECT * FROM [商品$] where 1>2 ");
  EXPECT_EQ(t.fieldCount(), 7);
  EXPECT_EQ(t.recordCount(), 0);
  EXPECT_FALSE(t.next());
  t.open(*book, "select * from [Sheet2$] ");
  // A1 holds "x"; B3 is the only other cell: the columns run from A to B, the title of B is empty.
  EXPECT_EQ(t.fieldNames(), QStringList({"x", "F2"}));
  ASSERT_EQ(t.recordCount(), 2);
  ASSERT_TRUE(t.next());
  EXPECT_EQ(recordTexts(t), QStringList({"", ""}));
  ASSERT_TRUE(t.next());
  EXPECT_EQ(recordTexts(t), QStringList({"", "5"}));
}
