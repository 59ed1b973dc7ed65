/*
 * Checks importing customers and suppliers from Excel workbooks into the partner, area, type and
 * opening-amount tables. A test writes a workbook, and the fixture reads it, stores a column
 * mapping for the logged-in operator, stages the rows and imports them. The results are then read
 * back twice: as the status text of the staged rows, and as direct queries on the tables. Mapping
 * and staged rows are kept per operator, so the helpers and the checks must use the same operator
 * name. The last test also fixes the clock, which has to be released again.
 */
#include <gtest/gtest.h>

#include "importfixture.h"
#include "masterdata/partnerimport.h"
#include "support/books.h"
#include "core/closedbooks.h"
#include "db/bookstatements.h"
#include "platform/clock.h"

namespace {

namespace pi = masterdata::partnerimport;
namespace im = masterdata::imports;
using masterdata::partners::Kind;

// Adds one import run to the shared fixture. Each run passes through all the steps in their fixed
// order, because staging needs the stored mapping and importing needs the staged rows.
class PartnerImportTest : public mdtest::ImportTest {
 protected:
  QString op() const { return loginState().operatorName; }
  // Keeps the counts together with the rows as staged. Tests that check a status read the rows
  // again with readStagedRows instead, so they see what was stored after the import.
  struct Run {
    im::ImportCounts counts;
    std::vector<im::StagedRow> rows;
  };
  // Maps the titles, unticks the rows whose title is in `untick`, stages and imports.
  Run run(Kind kind, const QString& path, const QStringList& untick = {}) {
    const im::Sheet sheet = im::readSheet(path);
    im::writeMapping(op(), pi::catalogueTable(kind), sheet.titles);
    // The loop goes over a list read beforehand and uses each row's stored id to untick it. Titles
    // in `untick` must equal the sheet's titles exactly.
    for (const im::MappingRow& m : im::readMapping(op()))
      if (untick.contains(m.excelField)) im::setMappingSelected(op(), m.id, false);
    // Read again, because the list used in the loop still shows the unticked rows as selected.
    const auto map = im::readMapping(op());
    Run r;
    r.rows = pi::stagePartners(kind, op(), sheet, map, true);
    r.counts = pi::importPartners(kind, op(), sheet, map, r.rows);
    return r;
  }
};

// The cells of a test row follow this order, so the fourth is the opening amount, the fifth the
// level and the sixth the area. The ninth title matches no customer field and shows what happens
// to an unknown column.
const QStringList kCustomerTitles = {QStringLiteral("客户名称"), QStringLiteral("联系人"),  QStringLiteral("联系电话"),
                                     QStringLiteral("期初应收"), QStringLiteral("客户类型"), QStringLiteral("所属地区"),
                                     QStringLiteral("联系地址"), QStringLiteral("备注"),    QStringLiteral("其他列")};
const QStringList kSupplierTitles = {QStringLiteral("供货商名称"), QStringLiteral("联系人"),  QStringLiteral("联系电话"),
                                     QStringLiteral("期初应付"),   QStringLiteral("供货商类型"), QStringLiteral("所属地区"),
                                     QStringLiteral("联系地址"),   QStringLiteral("备注")};

// The template's titles map by themselves; levels by name or the default; opening documents
// for amounts other than exactly "0"; duplicate and blank names refused; the empty row skipped;
// an unticked column feeds nothing.
TEST_P(PartnerImportTest, CustomersWithLevelsOpeningDocumentsAndAreas) {
  // 18 characters, two more than the 16 an area name keeps. The checks below expect the shortened
  // name both in the customer and in the area table.
  const QString longArea = QStringLiteral("一二三四五六七八九十一二三四五六七八");
  const QString path = workbook(QStringLiteral("customers"), kCustomerTitles,
                                {{"甲公司", "张三", "123", "100", "三级", "东区", "路1", "备", "x"},
                                 {"乙公司", "李四", "", "0", "无此级", longArea, "", "", ""},
                                 {"丙公司", "", "", "0.00", "", "", "", "", ""},
                                 {},
                                 {"甲公司", "", "", "", "", "", "", "", ""},
                                 {"   ", "", "", "", "", "", "", "", ""},
                                 {"丁公司", "", "", "abc", "", "", "", "", ""}});
  const Run r = run(Kind::Customer, path, {QStringLiteral("联系人")});
  const QList<im::MappingRow> map = im::readMapping(op());
  // Index 8 is the ninth title: with no field found for it, it stays unmapped and starts out
  // unselected.
  EXPECT_EQ(map[8].fieldId, QString());
  EXPECT_FALSE(map[8].selected);
  EXPECT_EQ(map[0].fieldId, QStringLiteral("kh_name"));

  // Seven sheet rows give six staged ones, because the empty fourth row is dropped. From there on
  // the indexes shift by one: the second 甲公司 is stored[3], the blank name stored[4] and the "abc"
  // amount stored[5].
  ASSERT_EQ(r.rows.size(), 6u);
  EXPECT_EQ(r.counts.total, 6);
  EXPECT_EQ(r.counts.imported, 3);
  EXPECT_EQ(r.counts.failed(), 3);
  const auto stored = im::readStagedRows(op());
  EXPECT_EQ(stored[3].status, QStringLiteral("导入失败,客户已经存在!"));
  EXPECT_EQ(stored[4].status, QStringLiteral("导入失败,客户名称不能为空!"));
  EXPECT_EQ(stored[5].status, QStringLiteral("导入失败,期初应收必须为数字!"));
  EXPECT_EQ(stored[0].status, QStringLiteral("导入成功"));

  // The column is pasted into the SQL, so a caller can pass an expression such as coalesce as well
  // as a plain column. The name is bound.
  const auto one = [&](const QString& column, const QString& name) {
    return value(QStringLiteral("select ") + column + QStringLiteral(" from jxc_khxx where kh_name=?"), {name});
  };
  EXPECT_EQ(one(QStringLiteral("kt_sn"), QStringLiteral("甲公司")), QStringLiteral("1003"));
  EXPECT_EQ(one(QStringLiteral("kt_name"), QStringLiteral("甲公司")), QStringLiteral("三级"));
  // 无此级 is not a known level, so the customer falls back to level 1000 instead of being refused.
  EXPECT_EQ(one(QStringLiteral("kt_sn"), QStringLiteral("乙公司")), QStringLiteral("1000"));
  EXPECT_EQ(one(QStringLiteral("kt_name"), QStringLiteral("乙公司")), QStringLiteral("零售客户"));
  // The text 'null' tells a missing value from an empty one. The sheet has 张三 in this cell, but
  // the column was unticked and so the field is never written.
  EXPECT_EQ(one(QStringLiteral("coalesce(kh_lxr,'null')"), QStringLiteral("甲公司")), QStringLiteral("null"));
  EXPECT_EQ(one(QStringLiteral("ck_sn"), QStringLiteral("甲公司")), QStringLiteral("-1"));
  EXPECT_EQ(one(QStringLiteral("z_name"), QStringLiteral("乙公司")), longArea.left(16));
  // Looked up by the cut name: the area row and the customer's copy must agree after shortening.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_zone where z_name=?"), {longArea.left(16)}), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_zone where z_name='东区'")), 1);

  // 100 writes an opening document; "0" and "0.00" do not (an opening of 0 is no opening).
  const QString first = one(QStringLiteral("kh_sn"), QStringLiteral("甲公司"));
  EXPECT_EQ(value(QStringLiteral("select k_note from jxc_ysyfk_dj where k_ghskh=? and k_type='kh'"), {first}),
            QStringLiteral("导入时应收款"));
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select k_yfje from jxc_ysyfk where k_ghskh=? and k_type='kh'"), {first}), 100);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk where k_ghskh=? and k_type='kh'"),
                 {one(QStringLiteral("kh_sn"), QStringLiteral("乙公司"))}),
            0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj where k_ghskh=? and k_type='kh'"),
                 {one(QStringLiteral("kh_sn"), QStringLiteral("丙公司"))}),
            0);
  EXPECT_EQ(testing_support::booksViolations(), QStringList());
}

// A partner row brings in only what the partner dialog would take: each hostile cell refuses
// its row and writes nothing of it; openings are kept in the amount decimals.
TEST_P(PartnerImportTest, HostileCellsRefuseTheirRowsAndOpeningsKeepTheAmountDecimals) {
  // 130 characters, two over the limit of 128, so the row is imported with a cut name and a status
  // that says so.
  const QString longName = QString(130, QChar(0x7532));
  struct Case {
    QStringList row;
    const char* status;
  };
  // Seven refused rows come first, then four imported ones. 1e20 and 1e308 are valid numbers and
  // fail on their range, while nan fails as not being a number. The row with only a contact is not
  // an empty row: it is staged and refused for its missing name.
  const QList<Case> cases = {
      {{"错误", "", "", "#N/A", "", "", "", "", ""}, "导入失败,单元格为错误值#N/A"},
      {{"巨额", "", "", "1e308", "", "", "", "", ""}, "导入失败,数值超出范围"},
      {{"亿亿", "", "", "1e20", "", "", "", "", ""}, "导入失败,数值超出范围"},
      {{"非数", "", "", "nan", "", "", "", "", ""}, "导入失败,期初应收必须为数字!"},
      {{"制\t表", "", "", "1", "", "", "", "", ""}, "导入失败,客户名称不能包含控制字符或无效字符！"},
      {{"换行区", "", "", "1", "", "东\n区", "", "", ""}, "导入失败,所属地区不能包含控制字符或无效字符！"},
      {{"", "张三", "", "", "", "", "", "", ""}, "导入失败,客户名称不能为空!"},
      {{"负数", "", "", "-5", "", "", "", "", ""}, "导入成功"},
      {{"小数", "", "", "123.456789", "", "", "", "", ""}, "导入成功"},
      {{"微小", "", "", "0.001", "", "", "", "", ""}, "导入成功"},
      {{longName, "", "", "", "", "", "", "", ""}, "导入成功,名称超过128个字符,已截断"},
  };
  // Built from the cases in their order, so index i means the same row in the cases, the sheet and
  // the staged rows.
  QList<QStringList> sheetRows;
  for (const Case& c : cases) sheetRows << c.row;
  const Run r = run(Kind::Customer, workbook(QStringLiteral("hostile"), kCustomerTitles, sheetRows));
  // Stops here if a row was dropped, since the loop below indexes the stored rows by case.
  ASSERT_EQ(r.rows.size(), size_t(cases.size()));
  EXPECT_EQ(r.counts.imported, 4);
  const auto stored = im::readStagedRows(op());
  for (int i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored[i].status, QString::fromUtf8(cases[i].status));
  }
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_khxx where kh_name in ('错误','巨额','亿亿','非数','换行区')")), 0);
  // Sums the opening documents of the named customer, giving 0 when there are none. The k_type
  // condition is needed because supplier and customer codes can be equal.
  const auto opening = [&](const char* name) {
    return testing_support::num(QStringLiteral("select coalesce(sum(k_yfje),0) from jxc_ysyfk_dj d join jxc_khxx k on "
                                               "k.kh_sn=d.k_ghskh where d.k_type='kh' and k.kh_name=?"),
                                {QString::fromUtf8(name)});
  };
  EXPECT_DOUBLE_EQ(opening("负数"), -5);
  // 123.456789 is rounded to two decimals, in the document and also in the customer's balance
  // checked next.
  EXPECT_DOUBLE_EQ(opening("小数"), 123.46);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select kh_lwje from jxc_khxx where kh_name='小数'")), 123.46);
  // 0.001 is 0.00 in a set of two decimals: no opening document.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj d join jxc_khxx k on k.kh_sn=d.k_ghskh where "
                                "d.k_type='kh' and k.kh_name='微小'")),
            0);
  // Searches by the first ten characters, so the row is found whatever length it was cut to. The
  // comparison then proves the cut is at exactly 128.
  EXPECT_EQ(value(QStringLiteral("select kh_name from jxc_khxx where kh_name like ?"), {QString(longName.left(10) + QLatin1Char('%'))}),
            longName.left(128));
  EXPECT_EQ(testing_support::booksViolations(), QStringList());
}

// Suppliers: new types are added once, an unticked column feeds nothing, the opening payable.
TEST_P(PartnerImportTest, SuppliersAddTheirTypesOnceAndKeepUntickedColumnsOut) {
  // Both rows name the same new type and the same new area, so a second insert for either would
  // show up as a count of 2.
  const QString path = workbook(QStringLiteral("suppliers"), kSupplierTitles,
                                {{"供一", "王五", "1", "50", "新类型", "北区", "址", "注"},
                                 {"供二", "赵六", "2", "", "新类型", "北区", "", ""}});
  const Run r = run(Kind::Supplier, path, {QStringLiteral("备注")});
  EXPECT_EQ(r.counts.imported, 2);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ghstype where gt_name='新类型'")), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_zone where z_name='北区'")), 1);
  EXPECT_EQ(value(QStringLiteral("select ghs_lxr from jxc_ghsxx where ghs_name='供一'")), QStringLiteral("王五"));
  // The first row does have a remark in the sheet. It must be missing here because its column was
  // unticked, while the ticked contact column arrived.
  EXPECT_EQ(value(QStringLiteral("select coalesce(ghs_note,'null') from jxc_ghsxx where ghs_name='供一'")), QStringLiteral("null"));
  const QString sn = value(QStringLiteral("select ghs_sn from jxc_ghsxx where ghs_name='供一'"));
  EXPECT_EQ(value(QStringLiteral("select k_note from jxc_ysyfk where k_ghskh=? and k_type='ghs'"), {sn}), QStringLiteral("导入时应付款"));
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select ghs_lwje from jxc_ghsxx where ghs_sn=?"), {sn}), 50);
  EXPECT_EQ(testing_support::booksViolations(), QStringList());
}

// Across commits: a name imported in the first chunk is refused in a later one, and codes go
// on without a gap.
TEST_P(PartnerImportTest, NamesAndCodesCarryAcrossChunks) {
  QList<QStringList> sheet;
  // Twenty rows more than one commit takes, so the last ones fall into a later chunk.
  const int n = masterdata::imports::kRowsPerCommit + 20;
  // The last row gets the number 3 instead of its own, which repeats the name of the fourth row
  // from the first chunk.
  for (int i = 0; i < n; ++i) sheet.append({QStringLiteral("批量%1").arg(i == n - 1 ? 3 : i)});
  const QString path = workbook(QStringLiteral("many"), {QStringLiteral("供货商名称")}, sheet);
  const Run r = run(Kind::Supplier, path);
  EXPECT_EQ(r.counts.imported, n - 1);
  EXPECT_EQ(im::readStagedRows(op()).back().status, QStringLiteral("导入失败,供货商已经存在!"));
  EXPECT_EQ(rows(QStringLiteral("select count(distinct ghs_sn) from jxc_ghsxx")), n);  // with the built-in one
  // The built-in supplier holds 100001 and the refused last row uses up no code. With n = 120, for
  // example, 119 imported rows would take 100002 to 100120, which is 100001 + 119.
  EXPECT_EQ(value(QStringLiteral("select max(ghs_sn) from jxc_ghsxx")), QString::number(100001 + n - 1));
}

// The opening document is dated today: while today is on or before the closing date a row
// with an opening amount is refused with the closing-date message and writes nothing; the
// others are imported.
TEST_P(PartnerImportTest, AnOpeningAmountOnAClosedTodayIsRefused) {
  // Must be set before the import, which compares today with the closing date.
  platform::clock::fix(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
  {
    // The closing date has to be committed before the import starts. The inner block ends the
    // transaction object as well.
    Transaction tx(books::conn());
    books::closing::recordClosingDate(QStringLiteral("2024-03-05"), QStringLiteral("2024-03-05"));
    tx.commit();
  }
  const QString path = workbook(QStringLiteral("closed"), kCustomerTitles,
                                {{"甲公司", "", "", "100", "", "", "", "", ""},
                                 {"乙公司", "", "", "", "", "", "", "", ""},
                                 {"丙公司", "", "", "0", "", "", "", "", ""}});
  const Run r = run(Kind::Customer, path);
  // Released before the checks, so an assertion that ends the test early cannot leave the clock
  // fixed for the tests after it.
  platform::clock::release();
  EXPECT_EQ(r.counts.imported, 2);
  const auto stored = im::readStagedRows(op());
  ASSERT_EQ(stored.size(), 3);
  EXPECT_EQ(stored[0].status, QStringLiteral("该日期已结算（结算日期：2024-03-05），不能保存！"));
  EXPECT_EQ(stored[1].status, QStringLiteral("导入成功"));
  EXPECT_EQ(stored[2].status, QStringLiteral("导入成功"));
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_khxx where kh_name='甲公司'")), 0);
  // Counts the whole table without a condition: the refused row wrote nothing, and the two
  // imported rows have no opening amount.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk")), 0);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ysyfk_dj")), 0);
}

// googletest runs TEST_P cases only for an instantiated suite, so a new fixture in this style
// needs such a line too.
VERINTO_ENGINES(PartnerImportTest);

}  // namespace
