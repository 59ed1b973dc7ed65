/*
 * Runs the unit, barcode and attribute rules against a real database and compares the refusal
 * texts they return. SetUp puts two goods with taken unit names and barcodes into the tables, plus
 * staged rows of the signed-in operator and of a second one, so a clash can be tried from several
 * places. The two refusal tests walk a table of cases in which accepted rows are stored, so a case
 * can depend on the ones before it. The last test goes through the attribute lists, adding two
 * entries of one name and deleting the first by its code.
 */
#include <gtest/gtest.h>

#include "masterdata/attributes.h"
#include "masterdata/goodsunits.h"
#include "masterfixture.h"
#include "support/books.h"

namespace {

namespace gu = masterdata::goodsunits;
namespace at = masterdata::attributes;
using gu::Mode;
using mdtest::MasterDataTest;

// Shared by the unit and the barcode test: the text is the same whether the code is held as a main
// barcode, a unit's barcode, an extra barcode or a staged one.
const QString kTakenBarcode = QStringLiteral("您添加的商品条码已经存在，不能重复添加！");
const QString kTakenUnit = QStringLiteral("您添加的单位已经存在，不能重复添加！");

class GoodsUnitsTest : public MasterDataTest {
 protected:
  void SetUp() override {
    MasterDataTest::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone, so it is checked
    // again here before statements run on a database that may not be ready.
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"));
    testing_support::addGoods(QStringLiteral("G2"), QStringLiteral("螺母"));
    // G2 holds a code in three places: MAIN2 on the goods itself, DW2 on its unit and TM2 in
    // jxc_goodstm. Work on G1 must be refused for each of them.
    dm().execSql(QStringLiteral("update jxc_goods set g_sptm='MAIN2' where g_sn='G2'"));
    dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G1','箱','DW1',10)"));
    dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_sptm,g_zhxs) values ('G2','箱','DW2',10)"));
    dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G2','TM2','')"));
    // The operator's staged unit and barcode, and another operator's staged rows.
    dm().execSql(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1','袋','S1',5,?)"), {me()});
    // These rows differ from the operator's own in a_name. 捆 with O1 and 件 without a barcode are
    // what the staged cases try to reuse.
    dm().execSql(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1','捆','O1',5,'别人')"));
    dm().execSql(QStringLiteral("insert into jxc_goodsdwtmp (g_sn,dw_name,g_sptm,g_zhxs,a_name) values ('-1','件','',5,'别人')"));
    dm().execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1','ST1','',?)"), {me()});
    dm().execSql(QStringLiteral("insert into jxc_goodstmp (g_sn,g_sptm,g_tmbz,a_name) values ('-1','OT1','','别人')"));
  }
  static QString me() { return loginState().operatorName; }
  static qint64 id(const QString& sql) { return value(sql).toLongLong(); }
};

TEST_P(GoodsUnitsTest, UnitRefusalsOfTheFourModes) {
  // Read before the loop, because the accepted change to 件 renames this row and a later search for
  // 袋 would not find it.
  const qint64 stagedUnit = id(QStringLiteral("select id from jxc_goodsdwtmp where dw_name='袋'"));
  const qint64 realUnit = id(QStringLiteral("select id from jxc_goodsdw where g_sn='G1'"));
  // An empty refusal means the row is expected to be saved.
  struct Case {
    Mode mode;
    const char* unit;
    const char* barcode;
    double factor;
    QString refusal;
  };
  // The order matters. Adding 捆 succeeds first, which is why changing 袋 to 捆 is refused three
  // cases later; likewise 打 is taken at the end because the NEWBAR case stored it. The main unit 个
  // gets its own text in staged mode, but the general taken-unit text in real mode.
  const Case cases[] = {
      {Mode::StagedAdd, "", "", 1, QStringLiteral("商品单位必须填写！")},
      {Mode::StagedAdd, "增加新单位...", "", 1, QStringLiteral("商品单位必须填写！")},
      {Mode::StagedAdd, "打", "", 0, QStringLiteral("转换系数必须大于0！")},
      {Mode::StagedAdd, "个", "", 2, QStringLiteral("辅助单位不能与主单位重复！")},
      {Mode::StagedAdd, "打", "S1", 2, kTakenBarcode},
      {Mode::StagedAdd, "袋", "", 2, kTakenUnit},
      {Mode::StagedAdd, "捆", "O1", 2, {}},  // another operator's rows do not count
      {Mode::StagedModify, "袋", "S1", 3, {}},  // its own barcode and unit
      {Mode::StagedModify, "捆", "", 3, kTakenUnit},  // the operator's other staged row
      {Mode::StagedModify, "件", "", 3, {}},  // another operator's staged unit is another goods' unit
      {Mode::RealAdd, "打", "MAIN1", 2, kTakenBarcode},  // the dialog's main barcode
      {Mode::RealAdd, "打", "MAIN2", 2, kTakenBarcode},
      {Mode::RealAdd, "打", "DW2", 2, kTakenBarcode},
      {Mode::RealAdd, "打", "TM2", 2, kTakenBarcode},
      {Mode::RealAdd, "箱", "", 2, kTakenUnit},
      {Mode::RealAdd, "个", "", 2, kTakenUnit},
      {Mode::RealAdd, "打", "NEWBAR", 12, {}},
      {Mode::RealModify, "箱", "DW1", 8, {}},  // a price or factor change keeps its barcode
      {Mode::RealModify, "打", "DW1", 8, kTakenUnit},  // 打 was just added
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unit) + "/" + c.barcode);
    const bool staged = gu::isStaged(c.mode);
    // The id names the row being changed, so its own unit and barcode do not count as taken; adds
    // pass 0. Staged rows have no goods code yet, and the main unit and main barcode come from the
    // context as the dialog would hold them.
    const gu::Context ctx{c.mode, c.mode == Mode::StagedModify ? stagedUnit : c.mode == Mode::RealModify ? realUnit : 0,
                          staged ? QString() : QStringLiteral("G1"), QStringLiteral("个"), QStringLiteral("MAIN1")};
    // Unit names hold Chinese characters and need UTF-8, while the barcodes in the table are plain
    // ASCII.
    gu::UnitRow r{0, QString::fromUtf8(c.unit), c.factor, QString::fromLatin1(c.barcode), {}};
    EXPECT_EQ(gu::saveUnit(ctx, r).refusal, c.refusal);
  }
  // The real unit's goods follows its first unit.
  EXPECT_EQ(value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='G1'")), "箱");
  // 8 is the factor of the accepted RealModify case; the unit started with 10 in SetUp.
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select g_zhxs from jxc_goods where g_sn='G1'")), 8);
  // With 箱 gone, 打 from the NEWBAR case is the first unit left, so the goods must now show that
  // one.
  gu::deleteUnit(false, realUnit, QStringLiteral("G1"));
  EXPECT_EQ(value(QStringLiteral("select dw_name2 from jxc_goods where g_sn='G1'")), "打");
}

TEST_P(GoodsUnitsTest, BarcodeRefusalsOfTheFourModes) {
  const qint64 staged = id(QStringLiteral("select id from jxc_goodstmp where g_sptm='ST1'"));
  // TM1 is G1's own extra barcode. Its id lets the RealModify case save the row under its
  // unchanged code.
  dm().execSql(QStringLiteral("insert into jxc_goodstm (g_sn,g_sptm,g_tmbz) values ('G1','TM1','')"));
  const qint64 real = id(QStringLiteral("select id from jxc_goodstm where g_sptm='TM1'"));
  struct Case {
    Mode mode;
    const char* barcode;
    QString refusal;
  };
  // Here too the accepted rows build on each other: N1 and N2 are free when added and taken when a
  // modify asks for them afterwards. Unlike staged units, a staged barcode is refused even if
  // another operator holds it, as OT1 shows.
  const Case cases[] = {
      {Mode::StagedAdd, " ", QStringLiteral("商品条码不能为空！")},
      {Mode::StagedAdd, "OT1", kTakenBarcode},  // any operator's staged barcode
      {Mode::StagedAdd, "N1", {}},
      {Mode::StagedModify, "ST1", {}},
      {Mode::StagedModify, "N1", kTakenBarcode},
      {Mode::RealAdd, "MAIN1", kTakenBarcode},
      {Mode::RealAdd, "TM2", kTakenBarcode},
      {Mode::RealAdd, "MAIN2", kTakenBarcode},
      {Mode::RealAdd, "DW2", kTakenBarcode},
      {Mode::RealAdd, "N2", {}},
      {Mode::RealModify, "TM1", {}},
      {Mode::RealModify, "N2", kTakenBarcode},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.barcode);
    const gu::Context ctx{c.mode, c.mode == Mode::StagedModify ? staged : c.mode == Mode::RealModify ? real : 0,
                          gu::isStaged(c.mode) ? QString() : QStringLiteral("G1"), QStringLiteral("个"), QStringLiteral("MAIN1")};
    EXPECT_EQ(gu::saveBarcode(ctx, {0, QString::fromLatin1(c.barcode), QStringLiteral("备注")}).refusal, c.refusal);
  }
  // OT1 is left out although it blocked an add: the list shows the operator's own staged codes.
  EXPECT_EQ(gu::barcodes(true).size(), 2);  // ST1 and N1
  // TM1 from the start of this test and N2 from the RealAdd case.
  EXPECT_EQ(gu::barcodes(false, QStringLiteral("G1")).size(), 2);
}

TEST_P(GoodsUnitsTest, AttributeEntriesAddAndDelete) {
  for (at::Attribute a : {at::Attribute::Units, at::Attribute::Colours, at::Attribute::Specs, at::Attribute::ShelfPlaces}) {
    const at::Info& i = at::info(a);
    SCOPED_TRACE(i.table.toStdString());
    EXPECT_EQ(at::addEntry(a, QStringLiteral("  ")).refusal, i.emptyNameText);
    // The apostrophe would end a text literal in SQL, so the name must reach the table without
    // being pasted into the statement.
    const masterdata::SaveResult one = at::addEntry(a, QStringLiteral("同名'"));
    const masterdata::SaveResult two = at::addEntry(a, QStringLiteral("同名'"));  // no duplicate check
    // Stops here on a failed save, since the checks below compare and delete by these codes.
    ASSERT_TRUE(one.saved() && two.saved());
    EXPECT_EQ(two.code.toInt(), one.code.toInt() + 1);
    const QList<at::Entry> entries = at::entries(a);
    // Newest first, but shelf places in entry order.
    EXPECT_EQ((i.newestFirst ? entries.first() : entries.last()).code, two.code);
    // The units list puts its "add a new unit" line in front of the stored names; the same text is
    // refused as a unit name in the unit test.
    EXPECT_EQ(at::comboItems(a).first(), i.newestFirst && a == at::Attribute::Units ? QStringLiteral("增加新单位...") : entries.first().name);
    // An empty text means deleted. Both entries share a name, so the code decides which one goes,
    // and the list read before is one longer than the new one.
    EXPECT_EQ(at::deleteEntry(a, one.code), "");
    EXPECT_EQ(at::entries(a).size(), entries.size() - 1);
  }
  EXPECT_EQ(at::deleteEntry(at::Attribute::ShelfPlaces, at::kBuiltInShelf), "默认库位不能删除！");
  // The refusal must also leave the row in the table.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_hjxx where hj_sn=?"), {at::kBuiltInShelf}), 1);
}

VERINTO_ENGINES(GoodsUnitsTest);

}  // namespace
