/*
 * Takes workbooks through the whole goods import and checks what reaches the database. A workbook
 * is read into a sheet, its titles are mapped to fields, its rows are staged, and the staged rows
 * are imported. Map and staged rows are stored per operator and each step reads what the one
 * before it left, so mapping comes before staging and staging before import. The fixture's run()
 * covers the whole path; tests that must step in between, for two operators or an unticked column,
 * call the steps themselves. Results are judged by row status, counts, table contents and the
 * consistency check booksViolations().
 */
#include <gtest/gtest.h>

#include "db/database.h"
#include "masterdata/goodsimport.h"
#include "importfixture.h"
#include "platform/clock.h"
#include "support/books.h"

namespace {

namespace gi = masterdata::goodsimport;
namespace im = masterdata::imports;
using testing_support::booksViolations;

// The order of these eleven titles fixes the position of each cell in the row literals below:
// price is the seventh cell, opening quantity the eighth, class the ninth. Moving a title means
// moving that cell in every row that uses this list.
const QStringList kGoodsTitles = {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("商品类型"),
                                  QStringLiteral("单位"),     QStringLiteral("规格型号"), QStringLiteral("商品条码"),
                                  QStringLiteral("预设进价"), QStringLiteral("期初库存"), QStringLiteral("商品类别"),
                                  QStringLiteral("颜色"),     QStringLiteral("备注")};

class GoodsImportTest : public mdtest::ImportTest {
 protected:
  QString op() const { return loginState().operatorName; }
  // With fromRow the class comes from the row's own class cell: classCid is 1 and classSn keeps
  // its default. Without it all rows go into class 1000, whatever their class cell holds, which is
  // why those tests leave the cell empty. The warehouse is fixed, and stock is later looked up
  // under its number 100001.
  gi::Options options(bool fromRow, bool autoNumber) {
    gi::Options o;
    if (!fromRow) {
      o.classSn = QStringLiteral("1000");
      o.classCid = 2;
    } else {
      o.classCid = 1;
    }
    o.autoNumber = autoNumber;
    o.warehouseSn = QStringLiteral("100001");
    o.warehouseName = QStringLiteral("主仓库");
    return o;
  }
  struct Run {
    im::ImportCounts counts;
    std::vector<im::StagedRow> rows;
  };
  // Writes the map and reads it back before staging, so the import works from the stored map and
  // not from the titles directly. The optional choose callback runs between staging and import,
  // the point where an operator would tick or untick rows; it edits the list that importGoods then
  // receives.
  Run run(const QString& path, const gi::Options& o, const std::function<void(std::vector<im::StagedRow>&)>& choose = {}) {
    const im::Sheet sheet = im::readSheet(path);
    im::writeMapping(op(), gi::kTable, sheet.titles);
    const auto map = im::readMapping(op());
    Run r;
    r.rows = gi::stageGoods(op(), sheet, map, o, true);
    if (choose) choose(r.rows);
    r.counts = gi::importGoods(op(), sheet, map, o, r.rows);
    return r;
  }
  static int goodsRows(const QString& code) { return rows(QStringLiteral("select count(*) from jxc_goods where g_sn=?"), {code}); }
};

// The fixture workbook: an empty middle row, a duplicate code, an unknown class with the root
// chosen, an unknown type, no shelf-place column, an empty opening quantity, a missing unit,
// an apostrophe and an unselected row.
TEST_P(GoodsImportTest, RootClassWorkbookImportsRowByRowWithItsOpeningStock) {
  // Expected outcome by code: G001, G004 and G006 go in; the second G001, G003 and G005 fail; G007
  // is cancelled. That gives 3 + 3 + 1 = 7, so the blank second row has no place in the sum.
  const QString path = workbook(QStringLiteral("goods"), kGoodsTitles,
                                {{"G001", "螺丝", "成品", "个", "M3", "6901", "2.5", "10", "默认类别", "红", "第一"},
                                 {},
                                 {"G001", "螺母", "成品", "个", "", "", "1", "1", "默认类别", "", ""},
                                 {"G003", "垫片", "成品", "新盒", "", "", "1", "1", "不存在的类", "", ""},
                                 {"G004", "弹簧", "奇怪", "个", "", "", "3", "", "默认类别", "", ""},
                                 {"G005", "无单位", "成品", "", "", "", "1", "1", "默认类别", "", ""},
                                 {"G006", "O'Brien", "原材料", "条", "", "", "1", "2", "默认类别", "", ""},
                                 {"G007", "取消品", "成品", "个", "", "", "1", "1", "默认类别", "", ""}});
  // The unit list may already hold entries, so the count is taken before the import and compared
  // as a difference afterwards.
  const QString before = value(QStringLiteral("select count(*) from jxc_dw"));
  // The last staged row is G007. Unticking it after staging keeps it in the list and in the total,
  // but the import must skip it.
  const Run r = run(path, options(true, false), [](std::vector<im::StagedRow>& rows) { rows.back().selected = false; });

  ASSERT_EQ(r.rows.size(), 7u);  // the empty row is neither listed nor counted
  EXPECT_EQ(r.rows[0].text, QStringLiteral("[G001]螺丝"));
  // The straight apostrophe of O'Brien is already replaced by a typographic one at staging, and
  // the stored goods name further down carries the same replacement.
  EXPECT_EQ(r.rows[5].text, QStringLiteral("[G006]O‘Brien"));
  EXPECT_EQ(r.counts.total, 7);
  EXPECT_EQ(r.counts.imported, 3);
  EXPECT_EQ(r.counts.cancelled, 1);
  EXPECT_EQ(r.counts.failed(), 3);
  // Statuses are read back from the stored staged rows and not taken from r.rows, so this also
  // proves that the import saved them for the operator.
  const std::vector<im::StagedRow> stored = im::readStagedRows(op());
  const char* statuses[] = {"导入成功", "导入失败,商品编号已经存在!", "导入失败,商品类别不存在!", "类型未定义,默认为其他",
                            "导入失败,单位不能为空!", "导入成功", ""};
  // Image 2 marks an imported row, 3 a refused one and 1 a row the import did not touch. G004
  // shows why both arrays are needed: its status text is a notice about the type, yet its image is
  // 2 because the row went in.
  const int images[] = {2, 3, 3, 2, 3, 2, 1};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored[i].status, QString::fromUtf8(statuses[i]));
    EXPECT_EQ(stored[i].image, images[i]);
  }
  EXPECT_EQ(im::summaryText(r.counts),
            QStringLiteral("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入3条\r\n\r\n失败3条\r\n\r\n取消导入1条"));

  // The goods with the class of its row, an empty shelf place and its opening stock.
  EXPECT_EQ(value(QStringLiteral("select g_name from jxc_goods where g_sn='G001'")), QStringLiteral("螺丝"));
  // The class cell holds a name, 默认类别, while the goods row stores the code 1000, so the import has
  // to look the class up. G003 fails on that same lookup.
  EXPECT_EQ(value(QStringLiteral("select gc_sn from jxc_goods where g_sn='G001'")), QStringLiteral("1000"));
  EXPECT_EQ(value(QStringLiteral("select coalesce(hj_name,'') from jxc_goods where g_sn='G001'")), QString());
  // An unknown type is no ground for refusal: 奇怪 is replaced by 其他, and the row's status says so.
  EXPECT_EQ(value(QStringLiteral("select g_lx from jxc_goods where g_sn='G004'")), QStringLiteral("其他"));
  EXPECT_EQ(value(QStringLiteral("select g_name from jxc_goods where g_sn='G006'")), QStringLiteral("O‘Brien"));
  EXPECT_EQ(goodsRows(QStringLiteral("G003")), 0);
  EXPECT_EQ(goodsRows(QStringLiteral("G007")), 0);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select kc_sl from jxc_kcsp where g_sn='G001' and ck_sn='100001'")), 10);
  // The opening amount is price times quantity: 2.5 * 10 = 25.
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select gl_zje from jxc_goodslist where g_sn='G001' and gl_flag='qc'")), 25);
  EXPECT_EQ(value(QStringLiteral("select ghs_name from jxc_goodslist where g_sn='G001'")), QStringLiteral("期初建账"));
  // Opening stock is dated 1 January five years before the current year. The expected text is
  // built from the application's clock, so the test does not expire when the year changes.
  EXPECT_EQ(value(QStringLiteral("select gl_kdrq from jxc_goodslist where g_sn='G001'")),
            QString::number(platform::clock::today().year() - 5) + QStringLiteral("-01-01"));
  // An empty opening quantity still gets a stock row, a ledger row and a batch, all of 0.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_kcsp where g_sn='G004' and kc_sl=0")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn='G004' and gl_flag='qc' and gl_sl=0")), 1);
  // The batch row of an opening carries its own id in id2, so a plain row count would not be
  // enough here.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_rklist where g_sn='G004' and id2=id")), 1);
  // The spec and colour are added; the unit of the refused row is not.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ggxh where gg_name='M3'")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_color where color_name='红'")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name='新盒'")), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name='条'")), 1);
  EXPECT_EQ(value(QStringLiteral("select count(*) from jxc_dw")).toInt(), before.toInt() + 2);  // 个 and 条
  EXPECT_EQ(booksViolations(), QStringList());
}

// A goods row brings in only what the goods dialog and 期初建账 would take: each hostile cell
// refuses its row with the entry screen's text and writes nothing of it.
TEST_P(GoodsImportTest, HostileCellsRefuseTheirRowsAndTheBooksStayClean) {
  // Two characters more than the 128 the name column takes, so the cut is visible and the expected
  // value is left(128).
  const QString longName = QString(130, QChar(0x94c1));
  struct Case {
    QStringList row;
    const char* status;
  };
  // The number cases probe different limits. H04 and H05 are too large as quantities; in H06
  // neither factor reaches 1e20 but 1e10 * 1e10 = 1e20 does, so the amount must be checked as well
  // as the cells. H07 uses nan, which number parsers commonly accept as valid input. The row
  // holding just a quantity is not blank, so it is listed and then refused for its missing name.
  const QList<Case> cases = {
      {{"H01", "负库存", "成品", "个", "", "", "2", "-5", "默认类别", "", ""}, "导入失败,期初数量不能为负数！"},
      {{"H02", "负进价", "成品", "个", "", "", "-3", "4", "默认类别", "", ""}, "导入失败,成本价不能为负数！"},
      {{"H03", "错误进价", "成品", "个", "", "", "#N/A", "10", "默认类别", "", ""}, "导入失败,单元格为错误值#N/A"},
      {{"H04", "巨量", "成品", "个", "", "", "1", "1e308", "默认类别", "", ""}, "导入失败,数值超出范围"},
      {{"H05", "亿亿", "成品", "个", "", "", "1", "1e20", "默认类别", "", ""}, "导入失败,数值超出范围"},
      {{"H06", "乘积", "成品", "个", "", "", "1e10", "1e10", "默认类别", "", ""}, "导入失败,数值超出范围"},
      {{"H07", "非数", "成品", "个", "", "", "nan", "1", "默认类别", "", ""}, "导入失败,预设进价必须为数字!"},
      {{"H08", "名\t称", "成品", "个", "", "", "1", "1", "默认类别", "", ""}, "导入失败,商品名称不能包含控制字符或无效字符！"},
      {{"H09", "单位", "成品", "个\n盒", "", "", "1", "1", "默认类别", "", ""}, "导入失败,单位不能包含控制字符或无效字符！"},
      {{"", "", "", "", "", "", "", "5", "", "", ""}, "导入失败,商品名称不能为空!"},
      {{"H10", "空期初", "成品", "个", "", "", "3", "", "默认类别", "", ""}, "导入成功"},
      {{"H11", longName, "成品", "个", "", "", "1", "2", "默认类别", "", ""}, "导入成功,商品名称超过128个字符,已截断"},
      {{"H12", "零期初", "成品", "个", "", "", "0", "0", "默认类别", "", ""}, "导入成功"},
  };
  // The sheet rows are made from the cases in order, so staged row i belongs to case i. The blank
  // row goes in between H03 and H04; if it were staged, all the statuses after it would be off by
  // one.
  QList<QStringList> sheetRows;
  for (const Case& c : cases) sheetRows << c.row;
  sheetRows.insert(3, QStringList());  // a wholly empty row is neither listed nor counted
  const Run r = run(workbook(QStringLiteral("hostile"), kGoodsTitles, sheetRows), options(true, false));
  // The later loop indexes the stored rows by case number, so a wrong row count has to stop the
  // test here.
  ASSERT_EQ(r.rows.size(), size_t(cases.size()));
  EXPECT_EQ(r.counts.imported, 3);
  const std::vector<im::StagedRow> stored = im::readStagedRows(op());
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored[i].status, QString::fromUtf8(cases[i].status));
  }
  for (const char* code : {"H01", "H02", "H03", "H04", "H05", "H06", "H07", "H08", "H09"}) EXPECT_EQ(goodsRows(code), 0) << code;
  // The three rows that went in are H10, H11 and H12. Each has exactly one ledger row, including
  // H10 and H12, whose opening quantity is 0.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_sn like 'H%'")), 3);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where g_sn like 'H%'")), 3);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name=?"), {QStringLiteral("个\n盒")}), 0);
  // An empty 期初库存 is an opening of 0; the long name is kept to its column.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_kcsp where g_sn='H10' and kc_sl=0")), 1);
  EXPECT_EQ(value(QStringLiteral("select g_name from jxc_goods where g_sn='H11'")), longName.left(128));
  // This looks at the whole ledger, not just the H codes. The condition is negated as a whole, so
  // an infinite amount is counted too: it fails the < 1e20 test, and the not turns that into a
  // hit.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodslist where not (abs(gl_sl)<1e20 and abs(gl_zje)<1e20 and gl_sl>=0 "
                                "and gl_zje>=0)")),
            0);
  EXPECT_EQ(booksViolations(), QStringList());
}

// With automatic codes, failed rows use no codes: the goods after a failure takes the next
// free code.  Names and barcodes may be refused as duplicates.
TEST_P(GoodsImportTest, AutomaticCodesSkipFailedRowsAndDuplicatesAreRefusedWhenAsked) {
  testing_support::addGoods(QStringLiteral("X1"), QStringLiteral("已有"));
  // X1 gets a barcode so that the two duplicate checks are hit separately: one row repeats its
  // name 已有 without a barcode, another repeats barcode 123 under the new name 丙.
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='123' where g_sn='X1'"));
  const QString path = workbook(QStringLiteral("auto"), kGoodsTitles,
                                {{"", "甲", "成品", "个", "", "", "1", "1", "", "", ""},
                                 {"", "乙", "成品", "", "", "", "1", "1", "", "", ""},
                                 {"", "已有", "成品", "个", "", "", "1", "1", "", "", ""},
                                 {"", "丙", "成品", "个", "", "123", "1", "1", "", "", ""},
                                 {"", "丁", "成品", "个", "", "", "1", "1", "", "", ""}});
  // The fixed class 1000 is used because the class cells are empty, and automatic numbering
  // because the code cells are.
  gi::Options o = options(false, true);
  o.uniqueNames = true;
  o.uniqueBarcodes = true;
  const Run r = run(path, o);
  EXPECT_EQ(r.counts.imported, 2);
  const std::vector<im::StagedRow> stored = im::readStagedRows(op());
  EXPECT_EQ(stored[1].status, QStringLiteral("导入失败,单位不能为空!"));
  EXPECT_EQ(stored[2].status, QStringLiteral("导入失败,商品名称已经存在!"));
  EXPECT_EQ(stored[3].status, QStringLiteral("导入失败,商品条码已经存在!"));
  // 甲 and 丁 are the first and last rows, with three refused rows between them. If a refused row
  // used up a code, 丁 would be up to four above 甲 instead of one.
  const qint64 first = value(QStringLiteral("select g_sn from jxc_goods where g_name='甲'")).toLongLong();
  const qint64 second = value(QStringLiteral("select g_sn from jxc_goods where g_name='丁'")).toLongLong();
  // toLongLong gives 0 for a missing or non-numeric value, so this proves that 甲 exists with a
  // numeric code before the two codes are compared.
  EXPECT_GT(first, 0);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(value(QStringLiteral("select gc_sn from jxc_goods where g_name='丁'")), QStringLiteral("1000"));
  EXPECT_EQ(booksViolations(), QStringList());
}

// A failure inside one row's opening stock leaves that row out entirely; the rows before and
// after it are imported.
TEST_P(GoodsImportTest, AFailureInOneRowsOpeningStockLeavesOnlyThatRowOut) {
  Connection& c = dm().ADOConn;
  // The trigger fires on the batch table, while the goods row is no longer the only thing at
  // stake. Each engine needs its own syntax; both versions raise an error for G2 alone.
  if (c.isSqlite()) {
    c.exec(QStringLiteral("create trigger fail_g2 before insert on jxc_rklist when new.g_sn='G2' "
                          "begin select raise(abort,'injected failure'); end"));
  } else {
    // A row-level before trigger must return new for the insert to go on; returning null would
    // silently drop the batches of G1 and G3. PostgreSQL also refuses further statements in a
    // transaction after an error until it is rolled back, so G3 gets in only if the import undoes
    // G2 first.
    c.exec(QStringLiteral("create or replace function fail_g2() returns trigger as $$ begin if new.g_sn='G2' then "
                          "raise exception 'injected failure'; end if; return new; end $$ language plpgsql"));
    c.exec(QStringLiteral("create trigger fail_g2 before insert on jxc_rklist for each row execute procedure fail_g2()"));
  }
  // G1 and G2 each bring a unit that does not exist yet. That shows whether undoing G2 takes back
  // its own unit and leaves the one added by G1 alone.
  const QString path = workbook(QStringLiteral("inject"), kGoodsTitles,
                                {{"G1", "一", "成品", "新单位甲", "", "", "1", "5", "", "", ""},
                                 {"G2", "二", "成品", "新单位乙", "", "", "1", "5", "", "", ""},
                                 {"G3", "三", "成品", "个", "", "", "1", "5", "", "", ""}});
  const Run r = run(path, options(false, false));
  EXPECT_EQ(r.counts.imported, 2);
  const std::vector<im::StagedRow> stored = im::readStagedRows(op());
  EXPECT_EQ(stored[1].image, 3);
  EXPECT_TRUE(stored[1].status.contains(QStringLiteral("injected failure"))) << stored[1].status.toStdString();
  // A failed row may leave nothing behind in any of the four tables an opening touches: goods,
  // stock, ledger and batches.
  for (const char* table : {"jxc_goods", "jxc_kcsp", "jxc_goodslist", "jxc_rklist"})
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ") + QLatin1String(table) + QStringLiteral(" where g_sn='G2'")), 0) << table;
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name='新单位乙'")), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name='新单位甲'")), 1);
  EXPECT_EQ(goodsRows(QStringLiteral("G1")) + goodsRows(QStringLiteral("G3")), 2);
  EXPECT_EQ(booksViolations(), QStringList());
}

// Two operators importing at once keep their own column maps and staged rows.
TEST_P(GoodsImportTest, TwoOperatorsKeepTheirOwnMapsAndRows) {
  const QString a = QStringLiteral("甲操作员");
  const QString b = QStringLiteral("乙操作员");
  const QString pathA = workbook(QStringLiteral("a"), kGoodsTitles, {{"A1", "甲货", "成品", "个", "", "", "1", "1", "", "", ""}});
  const QString pathB = workbook(QStringLiteral("b"), {QStringLiteral("商品名称"), QStringLiteral("无关")},
                                 {{"乙货一", "x"}, {"乙货二", "y"}});
  const im::Sheet sheetA = im::readSheet(pathA);
  const im::Sheet sheetB = im::readSheet(pathB);
  // The steps of the two operators are interleaved on purpose: b maps and stages after a has
  // staged but before a imports. With shared storage b's two rows would have replaced a's single
  // one.
  im::writeMapping(a, gi::kTable, sheetA.titles);
  auto rowsA = gi::stageGoods(a, sheetA, im::readMapping(a), options(false, false), true);
  im::writeMapping(b, gi::kTable, sheetB.titles);
  gi::stageGoods(b, sheetB, im::readMapping(b), options(false, false), true);
  // Unticking all of b's rows must leave a's row selected, which is checked below.
  im::setAllSelected(b, false);

  EXPECT_EQ(im::readMapping(a).size(), kGoodsTitles.size());
  // The map has one row per title, matched or not, so 无关 counts although it is no field caption.
  EXPECT_EQ(im::readMapping(b).size(), 2);
  ASSERT_EQ(im::readStagedRows(a).size(), 1u);
  EXPECT_TRUE(im::readStagedRows(a)[0].selected);
  EXPECT_EQ(im::readStagedRows(b).size(), 2u);
  const im::ImportCounts counts = gi::importGoods(a, sheetA, im::readMapping(a), options(false, false), rowsA);
  EXPECT_EQ(counts.imported, 1);
  // Image 1 means not yet imported: a's import must not have written results into b's rows.
  for (const im::StagedRow& row : im::readStagedRows(b)) EXPECT_EQ(row.image, 1);
  im::clearMapping(a);
  EXPECT_EQ(im::readMapping(b).size(), 2);
}

// The map: titles equal to the captions are ticked with their field; unticking clears the
// field, and an unticked row feeds nothing.
TEST_P(GoodsImportTest, UntickedMappingRowsFeedNothing) {
  const QString path = workbook(QStringLiteral("map"), {QStringLiteral("商品编码"), QStringLiteral("商品名称"),
                                                        QStringLiteral("单位"), QStringLiteral("备注"), QStringLiteral("杂项")},
                                {{"M1", "映射", "个", "不该导入", "z"}});
  const im::Sheet sheet = im::readSheet(path);
  im::writeMapping(op(), gi::kTable, sheet.titles);
  // Four of the five titles equal a field caption and are ticked; 杂项 matches none, so its row has
  // no field and stays unticked.
  QList<im::MappingRow> map = im::readMapping(op());
  ASSERT_EQ(map.size(), 5);
  EXPECT_EQ(map[0].fieldId, QStringLiteral("g_sn"));
  EXPECT_TRUE(map[0].selected);
  EXPECT_TRUE(map[4].fieldId.isEmpty());
  EXPECT_FALSE(map[4].selected);
  im::setMappingSelected(op(), map[3].id, false);
  // Unticking changes the stored map, while the list held here is the earlier copy. It has to be
  // read again, or the import would still see 备注 mapped to its field.
  map = im::readMapping(op());
  EXPECT_TRUE(map[3].fieldId.isEmpty());
  auto staged = gi::stageGoods(op(), sheet, map, options(false, false), true);
  EXPECT_EQ(gi::importGoods(op(), sheet, map, options(false, false), staged).imported, 1);
  // The cell held 不该导入, so an empty remark proves that the unticked column was left out. The row
  // still imports, with no type, price or quantity column in the sheet.
  EXPECT_EQ(value(QStringLiteral("select coalesce(g_bz,'') from jxc_goods where g_sn='M1'")), QString());
}

// Across commits: a unit added in the first chunk is not added again in a later one, and
// automatic codes go on.
TEST_P(GoodsImportTest, ListsAndCodesCarryAcrossChunks) {
  QList<QStringList> sheet;
  // Ten rows more than one commit takes, so the run must cross a commit boundary. Taking the
  // number from kRowsPerCommit keeps that true when the chunk size changes.
  const int n = im::kRowsPerCommit + 10;
  for (int i = 0; i < n; ++i) sheet.append({"", QStringLiteral("批货%1").arg(i), "成品", "批单位", "", "", "1", "", "", "", ""});
  const Run r = run(workbook(QStringLiteral("many"), kGoodsTitles, sheet), options(false, true));
  EXPECT_EQ(r.counts.imported, n);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name='批单位'")), 1);
  // Counting distinct codes shows that numbering did not start over after the commit; a repeated
  // code would make the count smaller than n.
  EXPECT_EQ(rows(QStringLiteral("select count(distinct g_sn) from jxc_goods where g_name like '批货%'")), n);
  EXPECT_EQ(booksViolations(), QStringList());
}

// A missing template is written with the catalogue's captions; one the operator changed stays.
TEST_P(GoodsImportTest, MissingTemplatesAreWrittenWithTheCaptions) {
  QStringList captions;
  for (const im::FieldCaption& f : im::fieldCaptions(gi::kTable)) captions << f.caption;
  ASSERT_EQ(captions.size(), 21);
  const QString name = QStringLiteral("商品信息模板.xlsx");
  const QString path = im::templateFile(name, captions);
  EXPECT_EQ(im::readTitles(path), captions);
  // Overwrites the template with a single title of its own. The next templateFile call gets the
  // full captions again and must still hand back the file with this one title.
  mdtest::writeImportWorkbook(path, {QStringLiteral("自定义")}, {});
  EXPECT_EQ(im::readTitles(im::templateFile(name, captions)), QStringList{QStringLiteral("自定义")});
}

// TEST_P only defines the tests; they run once the suite is instantiated, so this line has to stay
// with the fixture.
VERINTO_ENGINES(GoodsImportTest);

}  // namespace
