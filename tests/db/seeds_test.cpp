// The starting rows of a new account set: built by the schema builder on both engines,
// then read back value by value.
#include <QDateTime>
#include <QSet>

#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/identity.h"
#include "db/schema.h"
#include "db/seeds.h"
#include "db/settingsdefaults.h"
#include "platform/clock.h"
#include "support/testsupport.h"

using namespace testing_support;
using namespace Qt::StringLiterals;

namespace {

// Values read back as text compare as numbers when both sides are numbers, so that
// "0", "0.0" and "0.00000000" (as the engines return them) are equal.
bool sameValue(const QString& actual, const QString& expected) {
  // Parsing fails for empty text, so "" never equals "0" and the comparison falls back to exact
  // text, where trailing spaces count. When both sides are numbers only the value matters: "2"
  // equals "2.00000000", and leading zeros make no difference.
  bool okA = false, okE = false;
  const double a = actual.toDouble(&okA);
  const double e = expected.toDouble(&okE);
  if (okA && okE) return qAbs(a - e) < 1e-8;
  return actual == expected;
}

QString cell(const QString& sql) { return dm().queryScalar(sql); }
int count(const QString& table) { return dm().queryScalar(u"select count(*) from "_s + table).toInt(); }

// Column names are plain ASCII and can stay char pointers; values are QString because many of them
// are Chinese text.
struct Expect {
  const char* column;
  QString value;
};

// Checks the values of one row selected by `where`.
void expectRow(const QString& table, const QString& where, const std::vector<Expect>& values) {
  // The query is returned by reference and is not destroyed here, so the read is ended by close()
  // once the row has been checked.
  Query& q = dm().openSelect(u"select * from "_s + table + u" where "_s + where);
  // A failed ASSERT leaves only this helper, not the calling test, so the checks after the call
  // still run.
  ASSERT_TRUE(q.next()) << table.toStdString() << " has no row where " << where.toStdString();
  for (const Expect& e : values) {
    const QString actual = q.str(QString::fromLatin1(e.column));
    EXPECT_TRUE(sameValue(actual, e.value))
        << table.toStdString() << "." << e.column << " is \"" << actual.toStdString() << "\", expected \""
        << e.value.toStdString() << "\"";
  }
  // The condition has to pick exactly one row. Tables seeded with a single row are therefore
  // selected with 1=1, which also proves that there is no second one.
  EXPECT_FALSE(q.next()) << table.toStdString() << " has more than one row where " << where.toStdString();
  q.close();
}

}  // namespace

// Gives each test a freshly seeded account set with made-up identity texts and a fixed date, so
// that values taken from either can be checked literally. Both are global state, which is why
// TearDown puts them back.
class SeedsTest : public EngineDbTest {
 protected:
  void SetUp() override {
    EngineDbTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so it has to be checked
    // here before any table is created.
    if (IsSkipped()) return;
    // Copied before the reference below changes the shared identity in place.
    savedIdentity_ = programIdentity();
    ProgramIdentity& id = programIdentity();
    id.brandWord = u"Testmark"_s;
    id.makerName = u"测试软件公司"_s;
    id.makerShortName = u"测试软件"_s;
    id.makerPhone = u"010-12345678"_s;
    // The identity and the clock must be set before createAllTables, since the seed rows take
    // their texts and today's date while they are being written. Month and day have one digit, so
    // the expected 2024-03-09 also checks the zero padding.
    platform::clock::fix(QDateTime(QDate(2024, 3, 9), QTime(10, 30, 0)));
    DBO::createAllTables();
  }
  void TearDown() override {
    // The clock and the identity are process-wide; left as they are, they would leak into tests
    // that run later.
    platform::clock::release();
    programIdentity() = savedIdentity_;
    EngineDbTest::TearDown();
  }
  ProgramIdentity savedIdentity_;
};
VERINTO_ENGINES(SeedsTest);

TEST_P(SeedsTest, SeededTablesHoldTheirRowsAndEveryOtherTableIsEmpty) {
  // Expected number of rows per seeded table. A table of the schema that is not listed here must
  // be empty, so a new seed needs an entry and a changed one a new count.
  const std::map<QString, int> seeded = {
      {"jxc_skin", 1},     {"jxc_goodsclass", 2}, {"jxc_goods", 1},    {"jxc_color", 2},   {"jxc_dw", 2},
      {"jxc_ggxh", 2},     {"jxc_hjxx", 1},       {"jxc_ckxx", 2},     {"jxc_ghsxx", 1},   {"jxc_ghstype", 3},
      {"jxc_ghsjsfs", 4},  {"jxc_zone", 3},       {"jxc_khxx", 1},     {"jxc_khtype", 6},  {"jxc_user", 1},
      {"jxc_dept", 5},     {"jxc_admin", 1},      {"jxc_role", 1},     {"jxc_yhzh", 6},    {"jxc_fylx", 5},
      {"jxc_fkfs", 2},     {"jxc_txdisp", 1},     {"jxc_email", 1},    {"jxc_hyfl", 2},    {"jxc_hyyh", 1},
      {"jxc_hyzdy", 6},    {"jxc_hyxx", 1},       {"jxc_jfsz", 1},     {"jxc_gnb", 11},    {"jxc_posfont", 1},
      {"jxc_poscs", 1},    {"jxc_gdzclb", 1},     {"jxc_gdzccs", 5},   {"jxc_kdgs", 23},   {"jxc_company", 1},
      {"jxc_xjyh", 3},     {"jxc_posprint", 1},   {"jxc_fd", 1},       {"jxc_tmdy", 1},    {"jxc_mryt", 16},
      {"jxc_import", 59},  {"jxc_bbgl", 153},     {"jxc_xtcs", 1},
  };
  // Every seeded table has a seed routine, and every seed routine a table of the schema.
  EXPECT_EQ(seedRoutines().size(), static_cast<qsizetype>(seeded.size()));
  for (const QString& table : seedRoutines().keys()) {
    EXPECT_TRUE(seeded.count(table)) << table.toStdString();
    EXPECT_NE(schema::findTable(table), nullptr) << table.toStdString();
  }
  for (const QString& table : schema::tableNames()) {
    const auto it = seeded.find(table);
    // Goes through the whole schema rather than the map, so rows that turn up in an unlisted table
    // are caught as well.
    EXPECT_EQ(count(table), it == seeded.end() ? 0 : it->second) << table.toStdString();
  }
  // The balancing goods has no stock row yet: the activation steps and postings add one
  // per warehouse when needed.
  EXPECT_EQ(count(u"jxc_kcsp"_s), 0);
}

TEST_P(SeedsTest, SettingsRowHoldsEveryDefault) {
  // One entry for each column of jxc_xtcs except the key: the schema tests count 103 columns with
  // id.
  ASSERT_EQ(settingsDefaults().size(), 102u);
  ASSERT_EQ(count(u"jxc_xtcs"_s), 1);

  // The defaults table follows the settings table column by column, with the declared types.
  QStringList described;
  const schema::TableDef* table = schema::findTable(u"jxc_xtcs"_s);
  ASSERT_NE(table, nullptr);
  // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(table->columns.size(), settingsDefaults().size());
  for (size_t i = 0; i < table->columns.size(); ++i) {
    EXPECT_EQ(QString::fromLatin1(table->columns[i].name), settingsDefaults()[i].column);
    EXPECT_EQ(schema::declaredType(table->columns[i]), settingsDefaults()[i].type) << table->columns[i].name;
  }

  // Every setting column holds its default, none is NULL.
  Query& q = dm().openSelect(u"select * from jxc_xtcs"_s);
  ASSERT_TRUE(q.next());
  for (const SettingDefault& d : settingsDefaults()) {
    // Some defaults, such as that of cs_ts, are empty text. NULL is tested on its own so that a
    // missing value cannot pass for an empty one.
    EXPECT_FALSE(q.isNull(d.column)) << d.column.toStdString();
    EXPECT_TRUE(sameValue(q.str(d.column), d.defaultValue))
        << d.column.toStdString() << " is " << q.str(d.column).toStdString();
  }
  // The read is finished before expectRow selects from the same table again.
  q.close();

  // Spot checks of values other parts of the program rely on.
  expectRow(u"jxc_xtcs"_s, u"1=1"_s,
            {{"cs_cgdj", u"2"_s},
             {"cs_xsdj", u"0"_s},
             {"cs_xgdj", u"1"_s},
             {"cs_spbh", u"1"_s},
             {"cs_xjyh", u"1"_s},
             {"cs_cbjs", u"2"_s},
             {"cs_xsws", u"2"_s},
             {"cs_jews", u"0"_s},
             {"cs_ts", u""_s},
             {"cs_hbfh", u"￥"_s},
             {"cs_posfkws", u"2"_s},
             {"cs_poshooktoday", u"1"_s},
             {"cs_xsjgts", u"1"_s},
             {"cs_employ", u"1"_s},
             {"cs_employdate", u""_s},
             {"cs_tax", u"0"_s},
             {"cs_activate", u"1"_s},
             {"cs_activatets", u"1"_s},
             {"cs_cs012", u"1"_s},
             {"cs_cs031", u"2"_s},
             {"cs_cs032", u"1"_s},
             {"cs_tx", u"1"_s},
             {"cs_mryt", u"0"_s}});
  // The lookup by column name gives the same values without reading the database; a name it does
  // not know yields empty text, not an error.
  EXPECT_EQ(settingDefault(u"cs_cs032"_s), u"1"_s);
  EXPECT_EQ(settingDefault(u"cs_hbfh"_s), u"￥"_s);
  EXPECT_EQ(settingDefault(u"cs_nosuch"_s), u""_s);
}

TEST_P(SeedsTest, AdministratorSignsInWithEmptyPasswordAndHoldsEveryRight) {
  // The role number r_sn ties this account to the jxc_role row checked below.
  expectRow(u"jxc_admin"_s, u"a_sn='100001'"_s,
            {{"a_name", u"admin"_s},
             {"r_sn", u"100001"_s},
             {"a_pwd", u""_s},
             {"a_zreoje", u"0"_s},
             {"a_pos", u"1"_s},
             {"a_jy", u"0"_s},
             {"a_jyt", u"0"_s}});
  // In SQL a comparison with NULL is never true, so the row is counted only if the password was
  // really stored as empty text.
  EXPECT_EQ(cell(u"select count(*) from jxc_admin where a_pwd=''"_s), u"1"_s);  // empty, not NULL

  // The same text of 60 ones is expected in all nine right columns of the role; it fits the 64
  // characters that the schema gives qtcz.
  const QString all = QString(60, u'1');
  expectRow(u"jxc_role"_s, u"r_sn='100001'"_s,
            {{"r_name", u"系统管理员"_s},
             {"cggl", all},
             {"xsgl", all},
             {"scjg", all},
             {"scjh", all},
             {"kcgl", all},
             {"wlzk", all},
             {"tjgl", all},
             {"rcgl", all},
             {"qtcz", all}});
  // The skin is attached to the operator by name, so it has to match the a_name seeded above.
  EXPECT_EQ(cell(u"select skin_name from jxc_skin where a_name='admin'"_s), u"iMaginary"_s);
}

TEST_P(SeedsTest, ReportCatalogueHoldsTheDefaultTemplates) {
  // The sum of the group sizes below: 28 + 32 + 17 + 22 + 13 + 6 + 29 + 6 = 153.
  ASSERT_EQ(count(u"jxc_bbgl"_s), 153);
  // A group is identified by number and name together. Number 7 covers two names, 生产加工 with codes
  // up to 800029 and 生产计划 from 800030 on, so filtering by b_lx alone would count 35 rows for each.
  struct Group {
    int lx;
    const char* name;
    int rows;
    const char* first;
    const char* last;
  } groups[] = {
      {0, "进货管理", 28, "100001", "100028"}, {1, "销售管理", 32, "200001", "200032"},
      {2, "库存管理", 17, "300001", "300017"}, {3, "往来账款", 22, "400001", "400022"},
      {4, "统计报表", 13, "500001", "500013"}, {6, "系统设置", 6, "700001", "700006"},
      {7, "生产加工", 29, "800001", "800029"}, {7, "生产计划", 6, "800030", "800035"},
  };
  for (const Group& g : groups) {
    const QString where = u" from jxc_bbgl where b_lx="_s + QString::number(g.lx) + u" and b_lxmc="_s +
                          sqlQuote(QString::fromUtf8(g.name));
    EXPECT_EQ(cell(u"select count(*)"_s + where).toInt(), g.rows) << g.name;
    // The codes are text, but all have six digits, so min and max order them as numbers would.
    EXPECT_EQ(cell(u"select min(b_sn)"_s + where), QString::fromLatin1(g.first)) << g.name;
    EXPECT_EQ(cell(u"select max(b_sn)"_s + where), QString::fromLatin1(g.last)) << g.name;
  }
  // Number 5 is skipped in the catalogue, which is why the codes go from 500013 straight to
  // 700001.
  EXPECT_EQ(cell(u"select count(*) from jxc_bbgl where b_lx=5"_s), u"0"_s);

  // Codes follow the insertion order within each group: (group + 1) * 100000 + place.
  Query& q = dm().openSelect(u"select b_sn,b_lx from jxc_bbgl order by id"_s);
  std::map<int, int> places;
  while (q.next()) {
    const int lx = q.integer(u"b_lx"_s);
    // A new key in places starts at 0, so the first row of a group gets place 1. The count runs
    // per number and not per name: the 30th row of number 7 gives 8 * 100000 + 30 = 800030, the
    // first code of 生产计划.
    const int expected = (lx + 1) * 100000 + ++places[lx];
    EXPECT_EQ(q.str(u"b_sn"_s), QString::number(expected));
  }
  q.close();

  // Rows are looked up by code because names repeat: 800033 and 800035 have the same name and
  // differ only in the template file.
  struct Entry {
    const char* sn;
    const char* lx;
    const char* lxmc;
    const char* name;
    const char* file;
  } entries[] = {
      {"100001", "0", "进货管理", "采购进货单", "cgjh.fr3"},
      {"100028", "0", "进货管理", "退货统计表", "thtjb.fr3"},
      {"200003", "1", "销售管理", "销售单(不含售价)", "spxs4.fr3"},
      {"300006", "2", "库存管理", "库存查询表", "kccx.fr3"},
      {"400015", "3", "往来账款", "费用、收入单", "fyd.fr3"},
      {"500013", "4", "统计报表", "业务员提成明细表", "ywylrtc.fr3"},
      {"700006", "6", "系统设置", "商品标价签", "goodsprice.fr3"},
      {"800027", "7", "生产加工", "外发加厂商门产品统计", "wfjgcscp.fr3"},
      {"800033", "7", "生产计划", "生产计划查询汇总表", "planhzb.fr3"},
      {"800035", "7", "生产计划", "生产计划查询汇总表", "planplhzb.fr3"},
  };
  for (const Entry& e : entries)
    expectRow(u"jxc_bbgl"_s, u"b_sn="_s + sqlQuote(QString::fromLatin1(e.sn)),
              {{"b_lx", QString::fromLatin1(e.lx)},
               {"b_lxmc", QString::fromUtf8(e.lxmc)},
               {"b_name", QString::fromUtf8(e.name)},
               {"b_file", QString::fromLatin1(e.file)}});
}

TEST_P(SeedsTest, ReloadingTheCatalogueRestoresExactlyTheDefaults) {
  // Damages the catalogue in both directions, with one default row missing and one row of the
  // user's own added, so that neither topping up nor overwriting alone would restore it.
  dm().execSql(u"delete from jxc_bbgl where b_sn='100001'"_s);
  dm().execSql(u"insert into jxc_bbgl (b_sn,b_lx,b_lxmc,b_name,b_file) values ('999999',0,'进货管理','自制','my.fr3')"_s);
  DBO::createReportListTable();
  EXPECT_EQ(count(u"jxc_bbgl"_s), 153);
  // A reload replaces the whole catalogue, so entries added by hand are lost.
  EXPECT_EQ(cell(u"select count(*) from jxc_bbgl where b_sn='999999'"_s), u"0"_s);
  EXPECT_EQ(cell(u"select b_file from jxc_bbgl where b_sn='100001'"_s), u"cgjh.fr3"_s);
  // Deleted ids are not given out again, so merely emptying the table and filling it would carry
  // on from a higher number. Id 1 shows that the table itself starts afresh.
  EXPECT_EQ(cell(u"select min(id) from jxc_bbgl"_s), u"1"_s);  // numbering restarts
}

TEST_P(SeedsTest, BalancingGoodsAndClassTree) {
  // The SQL condition compares text, so all eight zeros count here. The row refers to other seeds:
  // ghs_sn is the default supplier 100001 and gc_cid 2 the default class below. Its g_jm is what
  // getPyInitials makes of 优惠商品.
  expectRow(u"jxc_goods"_s, u"g_sn='00000000'"_s,
            {{"g_name", u"优惠商品"_s},  {"g_jm", u"YHSP"_s},
             {"g_zhxs", u"1"_s},        {"g_jj", u"0"_s},
             {"g_sj", u"0"_s},          {"g_zdkc", u"0"_s},
             {"g_tjsp", u"0"_s},        {"g_sccs", u""_s},
             {"g_bz", u"在销售或进货有优惠时,平衡商品总额!"_s},
             {"g_kc", u"0"_s},          {"g_scjj", u"0"_s},
             {"g_cbj", u"0"_s},         {"g_cgpl", u"0"_s},
             {"g_xspl", u"0"_s},        {"g_jy", u"1"_s},
             {"g_sptm", u""_s},         {"g_pjjj", u"0"_s},
             {"ghs_sn", u"100001"_s},   {"gc_cid", u"2"_s},
             {"gc_sn", u""_s},          {"dw_name", u""_s},
             {"gg_name", u""_s},        {"color_name", u""_s},
             {"g_dzll", u"1"_s},        {"g_hyj", u"0"_s},
             {"g_tj", u"0"_s},          {"g_tjqx", u"0"_s},
             {"g_dxdz", u"0"_s},        {"g_iszp", u"0"_s},
             {"g_zpjf", u"0"_s},        {"g_jgpl", u"0"_s},
             {"g_plpl", u"0"_s},        {"g_lx", u""_s},
             {"g_sj1", u"0"_s},         {"g_sj2", u"0"_s},
             {"g_sj3", u"0"_s},         {"g_sj4", u"0"_s},
             {"g_sj5", u"0"_s},         {"g_lsj", u"0"_s},
             {"g_tclb", u"0"_s},        {"g_tc", u"0"_s},
             {"hj_name", u""_s},        {"g_sy", u"0"_s},
             {"g_rgf", u"0"_s}});
  // Columns the seed does not name stay NULL (yes/no columns read 0).
  for (const char* column : {"g_sptm2", "dw_name2", "bl", "g_zbq", "g_clxs", "g_tcje", "gg_jm", "color_jm"})
    EXPECT_EQ(cell(u"select count(*) from jxc_goods where "_s + QString::fromLatin1(column) + u" is null"_s), u"1"_s)
        << column;
  EXPECT_EQ(cell(u"select g_gdcbj from jxc_goods"_s).toInt(), 0);

  // The root of the tree: its parent gc_pid is 0, which is no seeded class.
  expectRow(u"jxc_goodsclass"_s, u"gc_key=1"_s,
            {{"gc_name", u"所有类别"_s}, {"gc_pid", u"0"_s}, {"gc_cid", u"1"_s}, {"gc_sn", u""_s}, {"gc_jm", u"SYLB"_s}});
  // Hangs below the root, since its gc_pid 1 is the gc_cid of the row above. The seeded goods
  // point to this class by gc_cid 2.
  expectRow(u"jxc_goodsclass"_s, u"gc_key=2"_s,
            {{"gc_name", u"默认类别"_s}, {"gc_pid", u"1"_s}, {"gc_cid", u"2"_s}, {"gc_sn", u"1000"_s}, {"gc_jm", u"MRLB"_s}});
  // The code MKE B is a fixed text of the seed and is not formed from the colour's name, so it is
  // compared as it stands.
  expectRow(u"jxc_color"_s, u"color_sn='100002'"_s,
            {{"color_name", u"蓝色"_s}, {"color_jm", u"MKE B"_s}, {"color_date", u"2012-01-01"_s}, {"color_click", u"0"_s}});
  expectRow(u"jxc_ggxh"_s, u"gg_sn='100002'"_s, {{"gg_name", u"40*8cm"_s}});
  expectRow(u"jxc_dw"_s, u"dw_sn='100001'"_s, {{"dw_name", u"套"_s}});
}

TEST_P(SeedsTest, WarehousesShelfPartnersAndStaff) {
  // ck_aname and ck_asn end with a comma even for a single entry. Here they hold the name and
  // number of the seeded administrator, so these values have to change together with that account.
  expectRow(u"jxc_ckxx"_s, u"ck_sn='100001'"_s,
            {{"ck_name", u"主仓库"_s},
             {"ck_jm", u"ZCK"_s},
             {"ck_fzr", u"小李"_s},
             {"ck_aname", u"admin,"_s},
             {"ck_asn", u"100001,"_s},
             {"ck_default", u"1"_s},
             {"ck_note", u"各种商品(主要为成品)"_s},
             {"ck_pos", u"0"_s}});
  // Only the first of the two warehouses is marked as default.
  expectRow(u"jxc_ckxx"_s, u"ck_sn='100002'"_s,
            {{"ck_name", u"配料仓库"_s}, {"ck_jm", u"PLCK"_s}, {"ck_default", u"0"_s}, {"ck_note", u"各种配料"_s}});
  // isEmpty() is true for a null string and for an empty one, so this asks only that no telephone
  // is stored, in whichever form.
  EXPECT_TRUE(dm().queryScalar(u"select ck_tele from jxc_ckxx where ck_sn='100001'"_s).isEmpty());

  expectRow(u"jxc_hjxx"_s, u"1=1"_s,
            {{"hj_sn", u"100001"_s}, {"hj_name", u"默认库位"_s}, {"hj_wz", u"默认位置"_s}, {"hj_flag", u"1"_s}});

  // The pair -1 and 所有仓库 stands for every warehouse; no row of jxc_ckxx has that number. The
  // customer below carries the same pair, and the employee the same number.
  expectRow(u"jxc_ghsxx"_s, u"ghs_sn='100001'"_s,
            {{"ghs_name", u"普通供货商"_s},
             {"ghs_jm", u"PTGHS"_s},
             {"ghs_note", u"普通供货商为一些零碎的,不固定的商品供货商"_s},
             {"ghs_lwje", u"0"_s},
             {"ghs_default", u"1"_s},
             {"ghs_forbid", u"0"_s},
             {"ck_sn", u"-1"_s},
             {"ck_name", u"所有仓库"_s}});
  // Refers to two other seeds: the customer type 1000 and the employee 100001, whose name and
  // number are stored with a closing comma like the lists of the warehouse.
  expectRow(u"jxc_khxx"_s, u"kh_sn='100001'"_s,
            {{"kh_name", u"普通客户"_s},
             {"kh_jm", u"PTKH"_s},
             {"kh_default", u"1"_s},
             {"kt_name", u"零售客户"_s},
             {"kh_uname", u"默认员工,"_s},
             {"kh_usn", u"100001,"_s},
             {"kt_sn", u"1000"_s},
             {"ck_sn", u"-1"_s},
             {"ck_name", u"所有仓库"_s}});
  expectRow(u"jxc_user"_s, u"u_sn='100001'"_s,
            {{"u_name", u"默认员工"_s},
             {"u_jm", u"MRYG"_s},
             {"u_cg", u"1"_s},
             {"u_xs", u"1"_s},
             {"u_kc", u"1"_s},
             {"u_jy", u"0"_s},
             {"ck_sn", u"-1"_s},
             {"u_tctxt", u"按销售额提成"_s}});
  // Customer types have four-digit numbers starting at 1000, so the last of the six is 1005 and
  // not 1006.
  expectRow(u"jxc_khtype"_s, u"kt_sn='1005'"_s, {{"kt_name", u"五级"_s}, {"kt_default", u"0"_s}});
  expectRow(u"jxc_zone"_s, u"z_sn='100003'"_s, {{"z_name", u"其他区域"_s}, {"z_jm", u"QTDQ"_s}});
  expectRow(u"jxc_ghstype"_s, u"gt_sn='100002'"_s, {{"gt_name", u"B级供货商"_s}});
  expectRow(u"jxc_ghsjsfs"_s, u"gj_sn='100004'"_s, {{"gj_name", u"其他"_s}});

  // The five departments, in order.
  Query& q = dm().openSelect(u"select de_sn,de_name from jxc_dept order by id"_s);
  const char* departments[][2] = {{"100001", "默认部门"}, {"100002", "生产部"}, {"100003", "设备部"},
                                  {"100004", "工程部"},   {"100005", "其他部门"}};
  for (const auto& d : departments) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.str(u"de_sn"_s), QString::fromLatin1(d[0]));
    EXPECT_EQ(q.str(u"de_name"_s), QString::fromUtf8(d[1]));
  }
  // Nothing may follow the five expected departments.
  EXPECT_FALSE(q.next());
  q.close();
}

TEST_P(SeedsTest, CashAccountsAndOpeningJournalRowsDatedToday) {
  // The type texts end with a space and the names do not. Neither is a number, so sameValue
  // compares them exactly and a trimmed type would fail.
  struct Account {
    const char* sn;
    const char* type;
    const char* name;
  } accounts[] = {
      {"100001", "现金 ", "现金"},     {"100002", "工行合计 ", "工行帐号"}, {"100003", "建行合计 ", "建行帐号"},
      {"100004", "微信 ", "微信"},     {"100005", "支付宝 ", "支付宝"},    {"100006", "对账账户 ", "对账账户"},
  };
  for (const Account& a : accounts)
    expectRow(u"jxc_yhzh"_s, u"yh_sn="_s + sqlQuote(QString::fromLatin1(a.sn)),
              {{"yh_type", QString::fromUtf8(a.type)}, {"yh_name", QString::fromUtf8(a.name)}, {"yh_zje", u"0"_s}, {"yh_note", u""_s}});

  // Only the first three of the six accounts get an opening row; the account is stored by its
  // name, not by its number.
  struct Opening {
    const char* account;
    const char* note;
  } openings[] = {{"现金", "现金期初数"}, {"工行帐号", "工行期初数"}, {"建行帐号", "建行期初数"}};
  Query& q = dm().openSelect(u"select * from jxc_xjyh order by id"_s);
  for (const Opening& o : openings) {
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.str(u"xj_kmmc"_s), QString::fromUtf8(o.account));
    EXPECT_EQ(q.str(u"xj_note"_s), QString::fromUtf8(o.note));
    // The day fixed in SetUp, stored as text with leading zeros.
    EXPECT_EQ(q.str(u"xj_rq"_s), u"2024-03-09"_s);
    EXPECT_EQ(q.str(u"xj_dlx"_s), u"期初金额"_s);
    EXPECT_EQ(q.str(u"gl_djh"_s), u""_s);
    // Reading the text alone need not tell NULL from empty, so the empty document number is
    // checked a second time as a stored value.
    EXPECT_FALSE(q.isNull(u"gl_djh"_s));
    EXPECT_EQ(q.str(u"a_name"_s), u"admin"_s);
    EXPECT_EQ(q.str(u"xj_chk"_s), u"1"_s);
    EXPECT_DOUBLE_EQ(q.num(u"xj_je"_s), 0.0);
    EXPECT_DOUBLE_EQ(q.num(u"xj_ljje"_s), 0.0);
  }
  EXPECT_FALSE(q.next());
  q.close();

  // Re-created on another day, the opening rows carry that day.
  platform::clock::fix(QDateTime(QDate(2025, 12, 31), QTime(8, 0, 0)));
  // Builds and seeds this single table again; the others keep the rows from SetUp.
  DBO::createTable(u"jxc_xjyh"_s);
  EXPECT_EQ(cell(u"select count(*) from jxc_xjyh where xj_rq='2025-12-31'"_s), u"3"_s);

  // The direction fy_fx is 1 for money coming in and 0 for money going out, as the wages row
  // shows.
  expectRow(u"jxc_fylx"_s, u"fy_lx='收入'"_s, {{"fy_fx", u"1"_s}, {"fy_note", u"收入类型"_s}});
  expectRow(u"jxc_fylx"_s, u"fy_lx='应付工资'"_s, {{"fy_fx", u"0"_s}, {"fy_note", u"人员工资支出"_s}});
  expectRow(u"jxc_fkfs"_s, u"fk_sn='100002'"_s, {{"fk_name", u"银行转帐"_s}});
}

TEST_P(SeedsTest, IdentityTextsGoToCompanyStoreTicketAndLabel) {
  // The three maker fields of the identity go into one row: full name, short name and telephone,
  // as set in SetUp.
  expectRow(u"jxc_company"_s, u"c_sn='100001'"_s,
            {{"c_name", u"测试软件公司"_s}, {"c_jc", u"测试软件"_s}, {"c_tele", u"010-12345678"_s}});
  // These columns are not filled from the identity and must be NULL, not empty text. The table has
  // one row, so a count of 1 means that this row has NULL there.
  for (const char* column : {"c_lxr", "c_address", "c_note"})
    EXPECT_EQ(cell(u"select count(*) from jxc_company where "_s + QString::fromLatin1(column) + u" is null"_s), u"1"_s)
        << column;

  // The store name is the brand word followed by 旗舰店. The same text appears as the first heading
  // of the ticket below, so both change with the brand word.
  expectRow(u"jxc_fd"_s, u"fd_sn='100001'"_s, {{"fd_name", u"Testmark旗舰店"_s}, {"fd_dcrq", u""_s}});
  // The brand word is also set into the middle of the closing lines pp_jz1 and pp_jz2, once in
  // each.
  expectRow(u"jxc_posprint"_s, u"1=1"_s,
            {{"pp_zjdy", u"0"_s},
             {"pp_dyfs", u"0"_s},
             {"pp_bt1", u"Testmark旗舰店"_s},
             {"pp_bt2", u"欢迎惠顾"_s},
             {"pp_jz1", u"欢迎使用Testmark进销存"_s},
             {"pp_jz2", u"管理软件 Testmark是专家"_s},
             {"pp_khs", u"2"_s},
             {"pp_fs", u"1"_s},
             {"pp_bzxx", u"1"_s}});
  // The seed leaves pp_kd without a value, and it has no default to fall back on.
  EXPECT_EQ(cell(u"select count(*) from jxc_posprint where pp_kd is null"_s), u"1"_s);
  // The label's title and foot take the brand word too, while its sizes and the sample code are
  // fixed.
  expectRow(u"jxc_tmdy"_s, u"1=1"_s,
            {{"tm_width", u"100"_s},
             {"tm_height", u"30"_s},
             {"tm_padding", u"150"_s},
             {"tm_title", u"Testmark软件标题"_s},
             {"tm_code", u"1234567890"_s},
             {"tm_codetype", u"14"_s},
             {"tm_foot", u"Testmark软件脚注"_s},
             {"tm_foottop", u"100"_s},
             {"tm_footalign", u"0"_s}});
}

TEST_P(SeedsTest, WithoutStartupInfoTheProgramsOwnIdentityIsUsed) {
  // A freshly constructed identity carries the built-in texts. The rows from SetUp still hold the
  // test texts, so both tables have to be created again after this line for the change to show.
  programIdentity() = ProgramIdentity();
  DBO::createTable(u"jxc_fd"_s);
  DBO::createTable(u"jxc_company"_s);
  EXPECT_EQ(cell(u"select fd_name from jxc_fd"_s), u"Quillmar旗舰店"_s);
  // Compared with the identity itself and not with a literal, so the check holds whatever the
  // built-in short name is.
  EXPECT_EQ(cell(u"select c_jc from jxc_company"_s), programIdentity().makerShortName);
  EXPECT_FALSE(programIdentity().makerName.isEmpty());
}

TEST_P(SeedsTest, ImportCaptionsTipsAndDisplayDefaults) {
  // The total of the five groups below: 21 + 8 + 8 + 16 + 6 = 59. No other table name can
  // therefore have captions.
  ASSERT_EQ(count(u"jxc_import"_s), 59);
  struct Caption {
    const char* table;
    int rows;
  } perTable[] = {{"jxc_goods", 21}, {"jxc_ghsxx", 8}, {"jxc_khxx", 8}, {"jxc_hyxx", 16}, {"jxc_dbsp", 6}};
  for (const Caption& c : perTable)
    EXPECT_EQ(cell(u"select count(*) from jxc_import where i_tablename="_s + sqlQuote(QString::fromLatin1(c.table))).toInt(),
              c.rows)
        << c.table;
  // Ids 1 and 59 are the first and the last caption; together they pin the order of insertion at
  // both ends.
  expectRow(u"jxc_import"_s, u"id=1"_s, {{"i_tablename", u"jxc_goods"_s}, {"i_fieldid", u"g_sn"_s}, {"i_fieldname", u"商品编码"_s}});
  expectRow(u"jxc_import"_s, u"i_tablename='jxc_goods' and i_fieldid='hj_name'"_s, {{"i_fieldname", u"所在库位"_s}});
  expectRow(u"jxc_import"_s, u"i_tablename='jxc_khxx' and i_fieldid='kh_lwje'"_s, {{"i_fieldname", u"期初应收"_s}});
  expectRow(u"jxc_import"_s, u"id=59"_s, {{"i_tablename", u"jxc_dbsp"_s}, {"i_fieldid", u"db_sl"_s}, {"i_fieldname", u"数量"_s}});

  ASSERT_EQ(count(u"jxc_mryt"_s), 16);
  // The date is a fixed text without leading zeros, unlike the journal dates above, and does not
  // follow the clock. All 16 tips must have it and start in state 0.
  EXPECT_EQ(cell(u"select count(*) from jxc_mryt where mr_state='0' and mr_rq='2011-1-1'"_s), u"16"_s);
  // Tips are found by id, so their order counts. The space after the exclamation mark belongs to
  // the stored text.
  EXPECT_EQ(cell(u"select mr_ts from jxc_mryt where id=11"_s), u"系统对商品成本价，采用加权平均算法! "_s);
  EXPECT_EQ(cell(u"select mr_ts from jxc_mryt where id=14"_s),
            u"在\"进销存统计\"功能中，可以查询不同商品的在不同的仓库的发生变化的明细信息，可以准确看出该商品在各个仓库的变化及库存情况! "_s);
  // Only the end of the last tip is checked, again with its closing space.
  EXPECT_TRUE(cell(u"select mr_ts from jxc_mryt where id=16"_s).endsWith(u"安全。 "_s));

  expectRow(u"jxc_txdisp"_s, u"1=1"_s, {{"t_mryt", u"1"_s}, {"t_sjtx", u"0"_s}});
  expectRow(u"jxc_email"_s, u"1=1"_s, {{"e_smtp", u""_s}, {"e_lx", u"0"_s}, {"e_date", u""_s}, {"e_fj9", u"0"_s}, {"e_send", u"0"_s}});
  // The caption ends with a space, which the exact text comparison requires.
  expectRow(u"jxc_hyzdy"_s, u"hz_sn='100006'"_s, {{"hz_name", u"其他信息 "_s}});
  expectRow(u"jxc_hyfl"_s, u"hl_sn='100002'"_s, {{"hl_name", u"初级会员"_s}, {"hl_jfxx", u"1"_s}, {"hl_jfsx", u"999999"_s}});
  // The factor 1 in hh_yh1 agrees with the formula in the note, where the paid amount is
  // multiplied by 1.
  expectRow(u"jxc_hyyh"_s, u"1=1"_s, {{"hh_name", u"不优惠"_s}, {"hh_yh1", u"1"_s}, {"hh_note", u"实际款=所付存款*1"_s}});
  // The joining date is a constant of the seed, so it stays 2010-01-01 although the clock is fixed
  // in 2024.
  expectRow(u"jxc_hyxx"_s, u"hy_sn='100001'"_s, {{"hy_bh", u"0000"_s}, {"hy_name", u"无卡客户"_s}, {"hy_jrrq", u"2010-01-01"_s}});
  expectRow(u"jxc_jfsz"_s, u"1=1"_s, {{"jf_jfgz", u"1"_s}, {"jf_dbrq1", u""_s}, {"jf_hyrzk", u"0"_s}});
  // Functions are looked up by name and each has its own number; another row is checked below so
  // that a single shared value would not pass.
  expectRow(u"jxc_gnb"_s, u"gn_name='付款结账'"_s, {{"gn_jz", u"187"_s}});
  expectRow(u"jxc_gnb"_s, u"gn_name='设为赠品'"_s, {{"gn_jz", u"123"_s}});
  expectRow(u"jxc_posfont"_s, u"1=1"_s, {{"font_size", u"14"_s}});
  expectRow(u"jxc_poscs"_s, u"1=1"_s,
            {{"pos_dkqx", u"1"_s}, {"pos_jzqz", u"24"_s}, {"pos_jsqz", u"25"_s}, {"pos_jews", u"2"_s}, {"pos_kxjk", u"0"_s}});
  expectRow(u"jxc_gdzclb"_s, u"1=1"_s, {{"lb_sn", u"100001"_s}, {"lb_name", u"默认类别"_s}});
  // The flag follows the last digit of the number: flag 4 belongs to 100004.
  expectRow(u"jxc_gdzccs"_s, u"gs_flag='4'"_s, {{"gs_sn", u"100004"_s}, {"gs_name", u"台"_s}});
  // The numbers run from 1001, so the 23 rows end at 1023, checked next.
  expectRow(u"jxc_kdgs"_s, u"kg_sn='1001'"_s, {{"kg_name", u"EMS"_s}});
  expectRow(u"jxc_kdgs"_s, u"kg_sn='1023'"_s, {{"kg_name", u"联合快递"_s}});
}
