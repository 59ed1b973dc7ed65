/*
 * Checks the label print queue and the report catalogue against a test database. The label cases
 * queue goods by code, change or remove their counts, and turn the queue into printable rows,
 * reading the tables directly to confirm what was stored. The report cases filter the catalogue by
 * kind and restore it after rows were added and deleted. Message boxes are scripted before the
 * call that raises them, and the operator's price rights come from the shared login state.
 */
#include <gtest/gtest.h>

#include "adminfixture.h"
#include "core/loginstate.h"
#include "shell/labels.h"
#include "platform/paths.h"
#include "shell/reportlist.h"

namespace {

using labels::QueueResult;

// Four goods cover the cases that matter to labels: two enabled with a barcode, one without a
// barcode, and one whose last argument marks it as disabled. The codes, barcodes and the price of
// 3.5 set here are the values the cases below expect.
class LabelsTest : public AdminDbTest {
 protected:
  void SetUp() override {
    AdminDbTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it touches the database.
    if (IsSkipped()) return;
    addGoods(QStringLiteral("10000001"), QStringLiteral("苹果"), QStringLiteral("6901"), 3.5);
    addGoods(QStringLiteral("10000002"), QStringLiteral("香蕉"), QStringLiteral("6902"), 2);
    addGoods(QStringLiteral("10000003"), QStringLiteral("无码"), QString(), 1);
    addGoods(QStringLiteral("10000004"), QStringLiteral("停用"), QStringLiteral("6904"), 1, 1);
  }
  static double queued(const QString& sn) {
    return scalar(QStringLiteral("select tm_sl from jxc_tm where g_sn=?"), {sn}).toDouble();
  }
};

TEST_P(LabelsTest, QueueingAddsOrAccumulatesAfterAsking) {
  testing_support::ScriptedMessages boxes;
  // The spaces around the code must not count: the next call, without them, has to find the same
  // queue row.
  EXPECT_EQ(labels::queueGoods(QStringLiteral(" 10000001 "), 5), QueueResult::Queued);
  boxes.expectQuestion(QStringLiteral("商品编号已经存在，是否累加条码数量？"), true);
  EXPECT_EQ(labels::queueGoods(QStringLiteral("10000001"), 3), QueueResult::Accumulated);
  // The confirmed 3 were added to the first 5; the declined 3 below must leave the 8 as it is.
  EXPECT_DOUBLE_EQ(queued(QStringLiteral("10000001")), 8);
  boxes.expectQuestion(QStringLiteral("商品编号已经存在，是否累加条码数量？"), false);
  EXPECT_EQ(labels::queueGoods(QStringLiteral("10000001"), 3), QueueResult::Declined);
  EXPECT_DOUBLE_EQ(queued(QStringLiteral("10000001")), 8);
  boxes.expectInfo(QStringLiteral("请输入商品编号！"));
  EXPECT_EQ(labels::queueGoods(QStringLiteral("  "), 1), QueueResult::NoEntry);
  boxes.expectInfo(QStringLiteral("系统中没有所查询的商品，请核对后输入！"));
  EXPECT_EQ(labels::queueGoods(QStringLiteral("99999999"), 1), QueueResult::UnknownGoods);
  // Goods without a barcode can be queued by typing their code.
  EXPECT_EQ(labels::queueGoods(QStringLiteral("10000003"), 2), QueueResult::Queued);
  EXPECT_TRUE(boxes.allConsumed());
  // Only 10000001 and 10000003 have rows: accumulating reuses the row, and the blank and unknown
  // codes add none.
  EXPECT_EQ(count(QStringLiteral("jxc_tm")), 2);
}

TEST_P(LabelsTest, TheGoodsListOffersEnabledGoodsWithBarcodes) {
  QStringList codes;
  for (const labels::GoodsRow& g : labels::pickableGoods()) codes << g.sn;
  EXPECT_EQ(codes, (QStringList{"10000001", "10000002"}));
  const labels::GoodsRow apple = labels::pickableGoods().first();
  // Part of the name, the tail of the code and the barcode each match, and an empty text matches
  // as well.
  for (const char* typed : {"苹", "jm10000001", "0001", "6901", ""}) EXPECT_TRUE(labels::goodsMatches(apple, QString::fromUtf8(typed))) << typed;
  EXPECT_FALSE(labels::goodsMatches(apple, QStringLiteral("香")));
}

TEST_P(LabelsTest, CountsCannotGoBelowZero) {
  testing_support::ScriptedMessages boxes;
  labels::queueGoods(QStringLiteral("10000001"), 5);
  const qint64 id = labels::queue().first().id;
  // The refusal comes back as text instead of a box, and the stored 5 stays. Zero is the lowest
  // count accepted.
  EXPECT_EQ(labels::setCount(id, -1), QStringLiteral("数量不能小于0！"));
  EXPECT_DOUBLE_EQ(queued(QStringLiteral("10000001")), 5);
  EXPECT_EQ(labels::setCount(id, 0), QString());
  EXPECT_DOUBLE_EQ(queued(QStringLiteral("10000001")), 0);
  EXPECT_EQ(labels::queue().size(), 1);  // a row of 0 stays queued
  labels::removeGoods(QStringLiteral("10000001"));
  EXPECT_EQ(labels::queue().size(), 0);
}

TEST_P(LabelsTest, APrintHasOneLineOfTheRightGoodsPerLabel) {
  testing_support::ScriptedMessages boxes;
  // A second goods shares the apple's barcode: labels follow the queued goods' code.
  addGoods(QStringLiteral("10000005"), QStringLiteral("青苹果"), QStringLiteral("6901"), 9);
  labels::queueGoods(QStringLiteral("10000001"), 3);
  labels::queueGoods(QStringLiteral("10000003"), 4);  // no barcode
  labels::queueGoods(QStringLiteral("10000002"), 2);
  labels::queueGoods(QStringLiteral("10000004"), 0);  // nothing to print
  const labels::LabelPrint p = labels::prepareLabels();
  // 3 apples and 2 bananas give 5 rows; the 4 without a barcode are skipped and the count of 0
  // adds nothing.
  ASSERT_EQ(p.rows.size(), 5);
  const int code = int(p.columns.indexOf(QStringLiteral("tm_code")));
  const int sn = int(p.columns.indexOf(QStringLiteral("g_sn")));
  const int name = int(p.columns.indexOf(QStringLiteral("g_name")));
  ASSERT_GE(sn, 0);
  QStringList seen;
  for (const QStringList& row : p.rows) seen << row.at(code) + QLatin1Char('/') + row.at(sn) + QLatin1Char('/') + row.at(name);
  // Looking the goods up by barcode 6901 could bring in 10000005 too, so each row is checked for
  // code and name as well as barcode.
  EXPECT_EQ(seen, (QStringList{"6901/10000001/苹果", "6901/10000001/苹果", "6901/10000001/苹果", "6902/10000002/香蕉",
                               "6902/10000002/香蕉"}));
  EXPECT_EQ(p.skipped, QStringList{"10000003"});
  EXPECT_EQ(labels::skippedNotice(p.skipped), QStringLiteral("以下商品没有商品条码，不能打印标签：10000003"));
  // The label lines are stored in queue order; the queue stays.
  QStringList lines;
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select tm_code from jxc_txm order by id"));
  q.open();
  while (q.next()) lines << q.str(0);
  EXPECT_EQ(lines, (QStringList{"6901", "6901", "6901", "6902", "6902"}));
  EXPECT_EQ(count(QStringLiteral("jxc_tm")), 4);
  // A second print starts the lines afresh.
  labels::prepareLabels();
  // Still 5, where appending to the first print would give 10.
  EXPECT_EQ(count(QStringLiteral("jxc_txm")), 5);
}

// A label carries the goods' preset sale price only for an operator who may see it: the
// template gets the column empty otherwise, whatever it prints.
TEST_P(LabelsTest, ALabelCarriesThePriceOnlyWithTheSaleRight) {
  labels::queueGoods(QStringLiteral("10000001"), 1);
  for (const bool sale : {true, false}) {
    SCOPED_TRACE(sale ? "with the sale right" : "without the sale right");
    loginState().canSeeSalePrice = sale;
    // The cost right stays on in both rounds, so only the sale right can decide whether the price
    // appears.
    loginState().canSeeCostPrice = true;
    const labels::LabelPrint p = labels::prepareLabels();
    ASSERT_EQ(p.rows.size(), 1);
    const int price = int(p.columns.indexOf(QStringLiteral("g_sj")));
    ASSERT_GE(price, 0);
    EXPECT_EQ(p.rows.at(0).at(price).toDouble(), sale ? 3.5 : 0);
    // An empty text also converts to 0, so this check tells a withheld price from a printed zero.
    EXPECT_EQ(p.rows.at(0).at(price).isEmpty(), !sale);
  }
}

class ReportListTest : public AdminDbTest {
 protected:
  // Gives each kind once, in order of first appearance, so comparing with a single number also
  // proves that the list is not empty.
  static QList<int> kindsListed(int kind) {
    QList<int> out;
    for (const reportlist::Entry& e : reportlist::list(kind))
      if (!out.contains(e.kind)) out << e.kind;
    return out;
  }
};

TEST_P(ReportListTest, TheFilterListsItsKindOnly) {
  QStringList captions;
  for (const reportlist::Kind& k : reportlist::kinds()) captions << k.caption;
  EXPECT_EQ(captions, (QStringList{"所有类型", "进货管理", "销售管理", "库存管理", "往来账款", "统计报表", "系统设置", "生产加工"}));
  // Kind 5 belongs to none of the numbered filters, so this row may show up only when everything
  // is listed with -1.
  exec(QStringLiteral("insert into jxc_bbgl (b_sn,b_lx,b_lxmc,b_name,b_file) values ('900001',5,'其它','五类','x.fr3')"));
  EXPECT_EQ(kindsListed(6), QList<int>{6});
  EXPECT_EQ(kindsListed(7), QList<int>{7});
  EXPECT_TRUE(kindsListed(-1).contains(5));
  for (const reportlist::Kind& k : reportlist::kinds())
    if (k.number >= 0) { EXPECT_FALSE(kindsListed(k.number).contains(5)); }
  QStringList names7;
  for (const reportlist::Entry& e : reportlist::list(7)) names7 << e.kindName;
  EXPECT_TRUE(names7.contains(QStringLiteral("生产计划")));
  // Listed by kind, then in entry order.
  const QList<reportlist::Entry> all = reportlist::list(-1);
  // Comparing neighbours is enough to prove the whole order. Within a kind the ids must rise
  // strictly, so an entry listed twice in a row fails too.
  for (int i = 1; i < all.size(); ++i)
    EXPECT_TRUE(all[i - 1].kind < all[i].kind || (all[i - 1].kind == all[i].kind && all[i - 1].id < all[i].id));
}

TEST_P(ReportListTest, RestoringBringsBackTheSeededCatalogue) {
  const int seeded = count(QStringLiteral("jxc_bbgl"));
  const QString firstSn = scalar(QStringLiteral("select b_sn from jxc_bbgl order by id limit 1"));
  exec(QStringLiteral("insert into jxc_bbgl (b_sn,b_lx,b_lxmc,b_name,b_file) values ('900001',5,'其它','五类','x.fr3')"));
  exec(QStringLiteral("delete from jxc_bbgl where b_sn=?"), {firstSn});
  reportlist::restoreCatalogue();
  // One row was added and one deleted, so the total would match even if nothing had been restored.
  // The two checks on the codes prove that the added row went and the deleted one came back.
  EXPECT_EQ(count(QStringLiteral("jxc_bbgl")), seeded);
  EXPECT_EQ(count(QStringLiteral("jxc_bbgl"), QStringLiteral("b_sn='900001'")), 0);
  EXPECT_EQ(count(QStringLiteral("jxc_bbgl"), QStringLiteral("b_sn=?"), {firstSn}), 1);
  EXPECT_EQ(reportlist::templatePath(reportlist::list(-1).first()).startsWith(platform::paths::reportDir()), true);
}

VERINTO_ENGINES(LabelsTest);
VERINTO_ENGINES(ReportListTest);

}  // namespace
