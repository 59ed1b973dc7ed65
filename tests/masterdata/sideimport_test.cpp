/*
 * Feeds small workbooks to the goods imports and checks the verdict on each row as well as what
 * reached the tables. Prices and shelf places are judged and written in one call. Auxiliary units
 * take two: stageAuxUnits judges the rows and keeps them for the operator, then applyAuxUnits
 * writes the accepted ones. Both kinds return a WalkResult with the counts and one status and
 * message per row, and a refused row does not stop the rows after it.
 */
#include <gtest/gtest.h>

#include "importfixture.h"
#include "masterdata/goodssideimport.h"
#include "support/books.h"

namespace {

namespace si = masterdata::sideimport;
using testing_support::num;

// The shelf place workbook uses these titles too, with the place in the third column under 单价, so
// that import does not depend on the third title.
const QStringList kPriceTitles = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单价")};
const QStringList kUnitTitles = {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                                 QStringLiteral("转换系数"), QStringLiteral("条码")};

class SideImportTest : public mdtest::ImportTest {
 protected:
  // A skip or fatal failure in the base SetUp only leaves that function, so it is checked again
  // here before the tables are touched.
  void SetUp() override {
    ImportTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // G1 to G6 start with the preset cost 2, the value by which later checks recognise a goods
    // that was not written.
    for (int i = 1; i <= 6; ++i)
      testing_support::addGoods(QStringLiteral("G%1").arg(i), QStringLiteral("货%1").arg(i), 2);
    // G1 also gets the sale price 3 and the barcode TM1. The auxiliary-unit tests rely on both,
    // for prices such as 3 × 12 and for the barcode clash.
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=3,g_sptm='TM1' where g_sn='G1'"));
  }
  QString op() const { return loginState().operatorName; }
  // Joins status and message, as in "2:商品不存在", so one list comparison covers the order, the
  // verdict and the wording of all rows. Status 0 is accepted, 1 marks a name that does not match
  // the code, and 2 is a refusal.
  static QStringList statuses(const si::WalkResult& r) {
    QStringList out;
    for (const si::ResultRow& row : r.rows) out << row.status + QLatin1Char(':') + row.message;
    return out;
  }
};

// An unknown goods in row 3 keeps the later rows; empty, text and negative prices are refused.
TEST_P(SideImportTest, PricesGoOnAfterAnUnknownGoods) {
  const QString path = workbook(QStringLiteral("prices"), kPriceTitles,
                                {{"G1", "货1", "5"}, {"G2", "货2", "6.5"}, {"NOPE", "无", "7"}, {"G3", "货3", ""},
                                 {"G4", "货4", "十元"}, {"G5", "货5", "-1"}, {"G6", "货6", "8"}});
  const si::WalkResult r = si::importPrices(op(), path, QStringLiteral("g_jj"));
  EXPECT_EQ(statuses(r), (QStringList{"0:可顺利导入", "0:可顺利导入", "2:商品不存在", "2:单价不能为空", "2:单价必须为数字",
                                      "2:单价不能为负数", "0:可顺利导入"}));
  EXPECT_EQ(r.counts.read, 7);
  // Rows 1, 2 and 7 succeed; the other four are the failures named in the summary below.
  EXPECT_EQ(r.counts.successes(), 3);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_jj from jxc_goods where g_sn='G2'")), 6.5);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_jj from jxc_goods where g_sn='G6'")), 8);
  // The refused -1 leaves G5 at its starting cost.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_jj from jxc_goods where g_sn='G5'")), 2);
  // The operator's rows in the working table are gone once the import has finished.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_tempspxf where a_name=?"), {op()}), 0);
  EXPECT_EQ(documents::importSummary(r.counts), QStringLiteral("导入完毕\r\n\r\n共7条记录\r\n\r\n成功导入3条\r\n\r\n失败4条"));
}

// Prices and auxiliary units bring in only what their dialogs would take: error cells, figures
// beyond a column's range, empty or broken unit names refuse their rows and write nothing.
TEST_P(SideImportTest, HostileCellsRefuseTheirRows) {
  // 1e308 and 1e20 are both valid numbers but too large to store, so they get the range message,
  // while nan is refused as not being a number.
  const QString prices = workbook(QStringLiteral("hostileprices"), kPriceTitles,
                                  {{"G1", "货1", "#N/A"}, {"G2", "货2", "1e308"}, {"G3", "货3", "1e20"}, {"G4", "货4", "nan"},
                                   {"G5", "货5", "7.5"}});
  const si::WalkResult p = si::importPrices(op(), prices, QStringLiteral("g_jj"));
  EXPECT_EQ(statuses(p), (QStringList{"2:单元格为错误值#N/A", "2:数值超出范围", "2:数值超出范围", "2:单价必须为数字", "0:可顺利导入"}));
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goods where g_jj<>2 and g_sn in ('G1','G2','G3','G4')")), 0);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_jj from jxc_goods where g_sn='G5'")), 7.5);

  const QString before = value(QStringLiteral("select count(*) from jxc_dw"));
  // All rows name G1, whose cost is 2 and sale price 3, so a factor is judged by the prices it
  // produces as well as by its own size: 5e19 passes alone, but 3 × 5e19 = 1.5e20 is out of range.
  const QString units = workbook(QStringLiteral("hostileunits"), kUnitTitles,
                                 {{"G1", "货1", "", "12", ""},
                                  {"G1", "货1", "箱\t盒", "12", ""},
                                  {"G1", "货1", "盒", "#DIV/0!", ""},
                                  {"G1", "货1", "包", "1e308", ""},
                                  {"G1", "货1", "袋", "5e19", ""},  // fits, but 3 × 5e19 as its price does not
                                  {"G1", "货1", "捆", "nan", ""},
                                  {"G1", "货1", "条", "10", ""}});
  const si::WalkResult staged = si::stageAuxUnits(op(), units);
  // Here nan falls under the zero-or-negative message, unlike in the price import above.
  EXPECT_EQ(statuses(staged), (QStringList{"2:商品单位必须填写！", "2:单位不能包含控制字符或无效字符！", "2:单元格为错误值#DIV/0!",
                                           "2:数值超出范围", "2:数值超出范围", "2:转换系数不能为零或负数", "0:可顺利导入"}));
  EXPECT_EQ(si::applyAuxUnits(op()), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='G1'")), 1);
  // The name with the tab in it must not reach the unit list, not even in a shortened or altered
  // form.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name like '箱%' and dw_name<>'箱'")), 0);
  // Five rows carry a usable unit name (盒, 包, 袋, 捆 and 条), and names are listed even when their
  // row is refused. The bound is an upper one because some of them may be in the list already.
  EXPECT_LE(value(QStringLiteral("select count(*) from jxc_dw")).toInt(), before.toInt() + 5);
}

// The targets follow the settings; a column not offered is refused.
TEST_P(SideImportTest, PriceTargetsFollowTheSettings) {
  testing_support::setSetting(QStringLiteral("cs_cs013"), 0);
  testing_support::setSetting(QStringLiteral("cs_lsj"), 0);
  testing_support::setSetting(QStringLiteral("cs_rgf"), 0);
  // With the three settings off two targets remain; cs_cs013 and cs_rgf together add six more.
  EXPECT_EQ(si::priceTargets().size(), 2);
  testing_support::setSetting(QStringLiteral("cs_cs013"), 1);
  testing_support::setSetting(QStringLiteral("cs_rgf"), 1);
  const auto targets = si::priceTargets();
  ASSERT_EQ(targets.size(), 8);
  EXPECT_EQ(targets[2].caption, QStringLiteral("一级批发价"));
  EXPECT_EQ(targets.last().column, QStringLiteral("g_rgf"));
  const QString path = workbook(QStringLiteral("p"), kPriceTitles, {{"G1", "货1", "5"}});
  // cs_lsj is still 0, so g_lsj is not among the targets and the import throws instead of
  // reporting refused rows.
  EXPECT_THROW(si::importPrices(op(), path, QStringLiteral("g_lsj")), CoreError);
}

// A shelf place not in the list is stored as given.
TEST_P(SideImportTest, ShelfPlacesAreStoredAsGiven) {
  const QString path = workbook(QStringLiteral("shelves"), kPriceTitles,
                                {{"G1", "", "A-01 新架"}, {"NOPE", "", "B"}, {"G2", "", ""}});
  const si::WalkResult r = si::importShelfPlaces(op(), path);
  EXPECT_EQ(statuses(r), (QStringList{"0:可顺利导入", "2:商品不存在", "2:库位不能为空"}));
  EXPECT_EQ(value(QStringLiteral("select hj_name from jxc_goods where g_sn='G1'")), QStringLiteral("A-01 新架"));
  // The place is written to the goods only; the list of shelf places does not gain an entry.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_hjxx where hj_name='A-01 新架'")), 0);
}

// The auxiliary-unit rules, the unit prices, the second unit, re-import and a second workbook.
TEST_P(SideImportTest, AuxiliaryUnitsAreJudgedStagedAndApplied) {
  // An empty factor is refused with the same message as 1, yet 1.0 passes, so the check depends on
  // how the cell is written. TM1 clashes with the barcode of G1 itself, and the BX1 of the last
  // row with the first row of this same workbook.
  const QString path = workbook(QStringLiteral("units"), kUnitTitles,
                                {{"G1", "货1", "箱", "12", "BX1"},
                                 {"G1", "货1", "包", "1", ""},
                                 {"G1", "货1", "袋", "", ""},
                                 {"G1", "货1", "提", "1.0", ""},
                                 {"G1", "货1", "板", "-2", ""},
                                 {"G1", "货1", "捆", "5", "TM1"},
                                 {"G1", "货1", "个", "5", ""},
                                 {"G2", "别名", "箱", "6", ""},
                                 {"NOPE", "", "箱", "6", ""},
                                 {"G3", "货3", "箱", "6", "BX1"}});
  const si::WalkResult staged = si::stageAuxUnits(op(), path);
  EXPECT_EQ(statuses(staged), (QStringList{"0:可顺利导入", "2:转换系数不能为0或1", "2:转换系数不能为0或1", "0:可顺利导入",
                                           "2:转换系数不能为零或负数", "2:商品条码已存在", "2:单位不能重复",
                                           "1:商品名称和编号不一致", "2:商品不存在", "2:商品条码已存在"}));
  // Eight of ten: the row with status 1, where only the name differs, counts as a failure as well.
  EXPECT_EQ(staged.counts.failures, 8);  // the last repeats the first row's barcode
  EXPECT_EQ(staged.rows[0].goodsName, QStringLiteral("货1"));
  // Units are added to the list whatever the row's status.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_dw where dw_name='板'")), 1);

  // Only the two rows with status 0 are applied, 箱 and 提 of G1.
  EXPECT_EQ(si::applyAuxUnits(op()), 2);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='G1'")), 2);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn='G1' and dw_name='箱'")), 12);
  // The unit's prices are the goods' prices times the factor: cost 2 × 12 = 24 and sale price 3 ×
  // 12 = 36.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_jj from jxc_goodsdw where g_sn='G1' and dw_name='箱'")), 24);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_sj from jxc_goodsdw where g_sn='G1' and dw_name='箱'")), 36);
  // 箱, the first unit applied, also becomes the second unit of the goods itself, together with its
  // factor 12.
  EXPECT_EQ(value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='G1'")), QStringLiteral("箱"));
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_zhxs from jxc_goods where g_sn='G1'")), 12);
  // Applying clears the operator's staged rows, so the next workbook starts from nothing.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {op()}), 0);

  // Again with the barcode it has: refused, the stored unit stays; without one it replaces.
  const QString again = workbook(QStringLiteral("again"), kUnitTitles,
                                 {{"G1", "货1", "箱", "10", "BX1"}, {"G1", "货1", "提", "3", ""}});
  const si::WalkResult second = si::stageAuxUnits(op(), again);
  EXPECT_EQ(second.counts.read, 2);
  EXPECT_EQ(second.counts.failures, 1);  // only this workbook's
  EXPECT_EQ(si::applyAuxUnits(op()), 1);
  // The refused row asked for the factor 10; 12 shows that the stored unit was left alone.
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn='G1' and dw_name='箱'")), 12);
  // One row with the factor 3 means that 提 was replaced, not added a second time.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_goodsdw where g_sn='G1' and dw_name='提'")), 1);
  EXPECT_DOUBLE_EQ(num(QStringLiteral("select g_zhxs from jxc_goodsdw where g_sn='G1' and dw_name='提'")), 3);
}

VERINTO_ENGINES(SideImportTest);

}  // namespace
