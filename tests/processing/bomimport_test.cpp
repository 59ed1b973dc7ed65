// Bills of materials from a workbook: the checks of both layouts in order (the last failing
// one speaks), duplicates against the bill and within the sheet, the counts of the summary,
// and the import's second test of the bill inside its transaction.
#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "platform/excel/workbook.h"
#include "processing/bom.h"
#include "processing/bomimport.h"
#include "support/books.h"

namespace bom_import_tests {

using namespace testing_support;
using namespace processing;

// A sheet cell: text, or a number when `number` is set.
struct Cell {
  // Both constructors are implicit, so a braced row can mix strings and numbers. An int such as 1
  // converts to double, but a literal 0 would also fit const char* as a null pointer and be
  // ambiguous, which is why a zero quantity is written 0.0.
  Cell(const char* t) : text(QString::fromUtf8(t)) {}
  Cell(double n) : number(n), isNumber(true) {}
  QString text;
  double number = 0;
  bool isNumber = false;
};
using SheetRow = std::vector<Cell>;

// A sheet row and the status and message it is staged with ("2:配料编号不正确").
struct Case {
  SheetRow row;
  const char* verdict;
};
// Keeps both lists in the same order, so verdict i belongs to row i. The verdicts have the
// "status:message" form that messages() builds, and the two lists can be compared whole.
std::pair<std::vector<SheetRow>, QStringList> split(const std::vector<Case>& cases) {
  std::pair<std::vector<SheetRow>, QStringList> out;
  for (const Case& c : cases) {
    out.first.push_back(c.row);
    out.second << QString::fromUtf8(c.verdict);
  }
  return out;
}

// Writes real workbooks, reads and stages them, then compares the staging table and the bill as
// short strings. Before each test the bill of P holds one line, X with quantity 2, and the goods
// cover the types the checks tell apart.
class BomImportTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A return or a fatal failure inside the base SetUp ends only that function, so its outcome
    // has to be tested here before the database is used.
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& [code, type] : std::vector<std::pair<const char*, const char*>>{
             {"P", "成品"}, {"S", "半成品"}, {"X", "原材料"}, {"Y", "半成品"}, {"Z", "原材料"}, {"W", "原材料"}, {"O", "其他"}}) {
      addGoods(code, QString::fromUtf8(code) + QStringLiteral("名"));
      // The type decides who may be a product: a row for the raw material X as product is refused,
      // one for P or S is not.
      books::exec(QStringLiteral("update jxc_goods set g_lx=? where g_sn=?"), {QString::fromUtf8(type), QString::fromUtf8(code)});
    }
    // Sheets give a warehouse by name while the bill stores its number, so the names are read from
    // the books. An empty one would turn every warehouse cell into a blank, hence the asserts.
    main_ = text("select ck_name from jxc_ckxx where ck_sn='100001'");
    store_ = text("select ck_name from jxc_ckxx where ck_sn='100002'");
    ASSERT_FALSE(main_.isEmpty());
    ASSERT_FALSE(store_.isEmpty());
    // No warehouse is given here; the tests find the line under 100002 with flag 1.
    addLine({.product = "P", .material = "X", .quantity = 2});
  }

  QString tempDir() const { return files_dir_.path(); }
  QString workbook(const std::vector<SheetRow>& rows, int columns) {
    // The counter gives each workbook its own name, so a test can write several without
    // overwriting one.
    const QString path = QDir(tempDir()).filePath(QStringLiteral("配料%1.xlsx").arg(++files_));
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    // All titles are the same word, so the reader has to tell the columns by position.
    for (int c = 0; c < columns; ++c) worksheet_write_string(sheet, 0, c, "标题", nullptr);
    // Data starts one row below the titles. An empty text is not written at all, and a row shorter
    // than the sheet leaves its last cells out, so the reader meets true blanks in both cases.
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        const Cell& cell = rows[r][c];
        if (cell.isNumber)
          worksheet_write_number(sheet, r + 1, c, cell.number, nullptr);
        else if (!cell.text.isEmpty())
          worksheet_write_string(sheet, r + 1, c, cell.text.toUtf8().constData(), nullptr);
      }
    // Closing is what writes the file to disk, so it must come before the path is handed to the
    // reader.
    EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
    return path;
  }
  // Reads and stages a one-product sheet (material, name, quantity, warehouse, note, position).
  documents::ExcelStaging stageOne(const std::vector<SheetRow>& rows, const QString& product = QStringLiteral("P")) {
    return stageBomRows(BomImportKind::OneProduct, product, readBomSheet(workbook(rows, 6), BomImportKind::OneProduct));
  }
  documents::ExcelStaging stageMany(const std::vector<SheetRow>& rows) {
    // The columns are product, name, material, name, quantity, warehouse, note and position. The
    // product argument stays empty because each row names its own.
    return stageBomRows(BomImportKind::ManyProducts, {}, readBomSheet(workbook(rows, 8), BomImportKind::ManyProducts));
  }
  static QStringList messages(BomImportKind kind) {
    // Reads the verdicts back from the staged rows rather than from the returned counts, so it
    // shows what the review would list.
    const books::Rows r = stagedBomReview(kind);
    QStringList out;
    for (int i = 0; i < r.size(); ++i) out << QString::number(r.integer(i, "pl_dzl")) + QStringLiteral(":") + r.str(i, "pl_msg");
    return out;
  }
  // One string per line, material×quantity@warehouse/flag, in id order: X with quantity 2 from
  // 100002 and flag 1 gives "X×2@100002/1".
  static QStringList bill(const QString& product) {
    const books::Rows r =
        books::select(QStringLiteral("select pl_gsn,pl_sl,ck_sn,pl_flag from jxc_plxx where g_sn=? order by id"), {product});
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
      out << r.str(i, 0) + QStringLiteral("×") + QString::number(r.num(i, 1)) + QStringLiteral("@") + r.str(i, 2) +
                 QStringLiteral("/") + r.str(i, 3);
    return out;
  }
  // The bytes are kept in a member so that the pointer outlives the call. The next call replaces
  // them, so the pointer must be used at once, as Cell does by copying it into a QString.
  const char* mainName() const { return mainUtf8_ = main_.toUtf8(), mainUtf8_.constData(); }
  const char* storeName() const { return storeUtf8_ = store_.toUtf8(), storeUtf8_.constData(); }

  QString main_, store_;
  mutable QByteArray mainUtf8_, storeUtf8_;
  int files_ = 0;
  // Removes the directory and its workbooks when the fixture is destroyed.
  QTemporaryDir files_dir_;
};

TEST_P(BomImportTest, OneProductChecksInOrderTheLastFailingOneSpeaks) {
  const std::vector<Case> cases{
      {{"W", "", 2.5, storeName(), "备注", "R1"}, "0:可顺利导入"},
      {{"X", "", 1, storeName()}, "2:配料信息已存在"},
      {{"NOPE", "", 1, mainName()}, "2:配料编号不正确"},
      {{"NOPE2", "", 1, "没有的仓库"}, "2:配料仓库不存在"},  // two failures: the last one is kept
      {{"P", "", 1, mainName()}, "2:成品或半成品不能作为自己的配料"},
      {{"Y", "", "abc", mainName()}, "2:数量不能为零或负数"},
      {{"Z", "", "", mainName()}, "2:数量不能为空"},
      {{"Z", "", 1, mainName()}, "2:配料信息不能重复"},  // the first Z failed: still a repeat
      {{"O", "", -1, mainName()}, "2:数量不能为零或负数"},
      {{"S", "", 0.0, mainName()}, "2:数量不能为零或负数"},
      {{"W", "", 1, "没有的仓库"}, "2:配料仓库不存在"},  // repeated and no warehouse: the later check speaks
  };
  const auto [rows, expected] = split(cases);
  const documents::ExcelStaging s = stageOne(rows);
  EXPECT_EQ(s.read, 11);
  // Only the first row passes: 11 read less 10 failed leaves the 1 success of the summary below.
  EXPECT_EQ(s.failures, 10);
  EXPECT_EQ(messages(BomImportKind::OneProduct), expected);
  // Text quantities are staged as 0; note and position as read; the material's name is listed.
  const books::Rows r = stagedBomReview(BomImportKind::OneProduct);
  // The sheet left the name column blank, so this name comes from the goods.
  EXPECT_EQ(r.str(0, "g_name"), "W名");
  EXPECT_DOUBLE_EQ(r.num(0, "pl_sl"), 2.5);
  // Row 5 is Y with the quantity "abc".
  EXPECT_DOUBLE_EQ(r.num(5, "pl_sl"), 0);
  // In a one-product staging g_sn holds the material, while in jxc_plxx it holds the product. W is
  // staged twice, and pl_dzl=0 picks the row that passed.
  EXPECT_EQ(text("select pl_note from jxc_plxxtmp where g_sn='W' and pl_dzl=0"), "备注");
  EXPECT_EQ(text("select ck_sn from jxc_plxxtmp where g_sn='W' and pl_dzl=0"), "100002");
  EXPECT_EQ(text("select ck_sn from jxc_plxxtmp where g_sn='NOPE2'"), "");
  // Nothing is in the bill before the import.
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002/1"}));
  const documents::ExcelStaging done = importStagedBom(BomImportKind::OneProduct, "P", s);
  EXPECT_EQ(documents::importSummary(done), "导入完毕\r\n\r\n共11条记录\r\n\r\n成功导入1条\r\n\r\n失败10条");
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002/1", "W×2.5@100002/1"}));
  // The import clears the failed rows from staging too, not just those it took over.
  EXPECT_EQ(count("select count(*) from jxc_plxxtmp"), 0);
}

// An error cell names itself; a quantity of 0 once kept to 8 decimals is none; the bills keep
// their own limit of 10^12.
TEST_P(BomImportTest, ErrorCellsAndVanishingQuantitiesAreRefused) {
  const std::vector<Case> cases{
      {{"W", "", "#N/A", storeName()}, "2:单元格为错误值#N/A"},
      {{"Y", "", 1e-9, mainName()}, "2:数量不能为零或负数"},
      {{"O", "", 1e12, mainName()}, "2:数量超出范围"},
      {{"S", "", 1, mainName(), "#REF!"}, "2:单元格为错误值#REF!"},
      {{"Z", "", 0.5, mainName()}, "0:可顺利导入"},
  };
  const auto [rows, expected] = split(cases);
  const documents::ExcelStaging s = stageOne(rows);
  // Only Z passes. The quantity 1e12 is itself refused, so the limit is exclusive.
  EXPECT_EQ(s.failures, 4);
  EXPECT_EQ(messages(BomImportKind::OneProduct), expected);
  importStagedBom(BomImportKind::OneProduct, "P", s);
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002/1", "Z×0.5@100001/1"}));
}

// A repeat is judged by the pair of product and material: W passes once for S and once for P, and
// only the second W for S fails.
TEST_P(BomImportTest, ManyProductsChecksProductAndPairs) {
  const std::vector<Case> cases{
      {{"S", "", "W", "", 3, mainName(), "n", "R2"}, "0:可顺利导入"},
      {{"P", "", "W", "", 1, mainName()}, "0:可顺利导入"},  // the same material for another product
      {{"S", "", "W", "", 1, mainName()}, "2:配料信息不能重复"},
      {{"X", "", "Z", "", 1, mainName()}, "2:产品不是成品或半成品"},
      {{"NOPE", "", "Z", "", 1, mainName()}, "2:产品不是成品或半成品"},
      {{"NOPE", "", "NOPE2", "", 1, mainName()}, "2:配料编号不正确"},
      {{"P", "", "X", "", 1, mainName()}, "2:配料信息已存在"},
      {{"S", "", "S", "", 1, mainName()}, "2:成品或半成品不能作为自己的配料"},
      {{"S", "", "Z", "", "", mainName()}, "2:数量不能为空"},
      {{"S", "", "Y", "", "x1", storeName()}, "2:数量不能为零或负数"},
  };
  const auto [rows, expected] = split(cases);
  const documents::ExcelStaging s = stageMany(rows);
  EXPECT_EQ(messages(BomImportKind::ManyProducts), expected);
  const books::Rows r = stagedBomReview(BomImportKind::ManyProducts);
  EXPECT_EQ(r.str(0, "pname"), "S名");
  EXPECT_EQ(r.str(0, "g_name"), "W名");
  const documents::ExcelStaging done = importStagedBom(BomImportKind::ManyProducts, {}, s);
  EXPECT_EQ(done.read, 10);
  // Ten rows less eight failures.
  EXPECT_EQ(done.successes(), 2);
  EXPECT_EQ(bill("S"), (QStringList{"W×3@100001/1"}));
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002/1", "W×1@100001/1"}));
  // The position column of the sheet ends up in pl_wh.
  EXPECT_EQ(text("select pl_wh from jxc_plxx where g_sn='S'"), "R2");
}

TEST_P(BomImportTest, TenRowsWithThreeFailuresImportSeven) {
  for (const char* code : {"M1", "M2", "M3", "M4", "M5", "M6", "M7"}) {
    addGoods(code, code);
    books::exec(QStringLiteral("update jxc_goods set g_lx='原材料' where g_sn=?"), {QString::fromUtf8(code)});
  }
  books::exec(QStringLiteral("update jxc_goods set g_lx='原材料' where g_sn='O'"));  // the product itself raw: flag 2
  const documents::ExcelStaging s = stageOne({{"M1", "", 1, mainName()}, {"M2", "", 2, mainName()}, {"BAD", "", 1, mainName()},
                                              {"M3", "", 3, mainName()}, {"M4", "", 4, mainName()}, {"M4", "", 4, mainName()},
                                              {"M5", "", 5, mainName()}, {"M6", "", 6, mainName()}, {"W", "", "", mainName()},
                                              {"M7", "", 7, mainName()}},
                                             "O");
  EXPECT_EQ(s.read, 10);
  // BAD is unknown, the second M4 is a repeat and W has no quantity, so 10 - 3 = 7 are imported.
  EXPECT_EQ(s.failures, 3);
  const documents::ExcelStaging done = importStagedBom(BomImportKind::OneProduct, "O", s);
  EXPECT_EQ(documents::importSummary(done), "导入完毕\r\n\r\n共10条记录\r\n\r\n成功导入7条\r\n\r\n失败3条");
  EXPECT_EQ(count("select count(*) from jxc_plxx where g_sn='O' and pl_flag='2'"), 7);
  // Read order is kept.
  EXPECT_EQ(text("select pl_gsn from jxc_plxx where g_sn='O' order by id limit 1"), "M1");
}

// Both rows pass when staged, then the bill changes before the import. W now counts as a failure
// and the other operator's quantity of 9 stays, while Z is still added: one clash does not undo
// the rest.
TEST_P(BomImportTest, TheImportTestsTheBillAgainInsideItsTransaction) {
  const documents::ExcelStaging s = stageOne({{"W", "", 1, mainName()}, {"Z", "", 2, storeName()}});
  EXPECT_EQ(s.failures, 0);
  // Another operator adds W after the sheet was read.
  addLine({.product = "P", .material = "W", .quantity = 9});
  const documents::ExcelStaging done = importStagedBom(BomImportKind::OneProduct, "P", s);
  EXPECT_EQ(done.read, 2);
  EXPECT_EQ(done.failures, 1);
  EXPECT_EQ(bill("P"), (QStringList{"X×2@100002/1", "W×9@100002/1", "Z×2@100002/1"}));
}

TEST_P(BomImportTest, TitleOnlyBadFileAndOtherOperatorsRows) {
  // Another operator's staging rows stay whatever this one reads or imports.
  books::exec(QStringLiteral("insert into jxc_plxxtmp (g_sn,pl_gsn,pl_sl,pl_dzl,pl_msg,a_name) values ('W','',1,0,'','别人')"));
  const documents::ExcelStaging none = stageOne({});
  EXPECT_EQ(none.read, 0);
  stageOne({{"W", "", 1, mainName()}});
  // The other operator's row and this one's W.
  EXPECT_EQ(count("select count(*) from jxc_plxxtmp"), 2);
  const QString bad = QDir(tempDir()).filePath(QStringLiteral("坏.xlsx"));
  {
    // The block ends before the file is read, so the destructor has closed it and the text is on
    // disk.
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
  }
  // Reading fails before anything is staged, so the W row from the earlier sheet must survive.
  EXPECT_THROW(readBomSheet(bad, BomImportKind::OneProduct), platform::excel::WorkbookError);
  EXPECT_EQ(count("select count(*) from jxc_plxxtmp where a_name=?", {loginState().operatorName}), 1);  // untouched
  // The counts are made up by hand; the rows imported come from the staging table.
  importStagedBom(BomImportKind::OneProduct, "P", {.read = 1});
  EXPECT_EQ(count("select count(*) from jxc_plxxtmp"), 1);
  EXPECT_EQ(text("select a_name from jxc_plxxtmp"), "别人");
  // The foreign row carries W in g_sn, and no bill for a product W may come of it.
  EXPECT_EQ(count("select count(*) from jxc_plxx where g_sn='W'"), 0);
}

TEST_P(BomImportTest, TheShippedTemplatesHoldTitlesOnly) {
  // The templates are looked for beside the test executable.
  const QDir templates(QCoreApplication::applicationDirPath() + QStringLiteral("/模板文件"));
  EXPECT_TRUE(readBomSheet(templates.filePath(QStringLiteral("配料信息模板.xlsx")), BomImportKind::OneProduct).empty());
  EXPECT_TRUE(readBomSheet(templates.filePath(QStringLiteral("产品配料信息模板.xlsx")), BomImportKind::ManyProducts).empty());
  // Asks the plain row reader as well, so the result does not rest on how readBomSheet treats
  // rows.
  EXPECT_EQ(documents::readExcelRows(templates.filePath(QStringLiteral("产品配料信息模板.xlsx")), 8).size(), 0u);
}

VERINTO_ENGINES(BomImportTest);

}  // namespace bom_import_tests
