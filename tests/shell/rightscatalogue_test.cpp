/*
 * Pins down the rights catalogue, in which a right is one position, counted from 1, in the '0'/'1'
 * string of its column. The tests check the group lengths first, then the numbering and captions
 * of the items, then the lookups from caption to item. The document kinds are held against the
 * same catalogue, so a position moved in one place and not in the other shows up here. The last
 * tests cover the two functions at either end of a rights string: rightsText builds it and holds
 * reads it.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/documentkinds.h"
#include "shell/rightscatalogue.h"

namespace {

TEST(RightsCatalogue, SevenGroupsWithTheirLengthsInTreeOrder) {
  const std::vector<std::pair<QString, int>> expected = {{"cggl", 20}, {"xsgl", 20}, {"kcgl", 13}, {"wlzk", 15},
                                                         {"tjgl", 8},  {"scjg", 16}, {"qtcz", 19}};
  // The loop indexes groups() by the expected list, so a shorter catalogue has to stop the test
  // here.
  ASSERT_EQ(rights::groups().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rights::groups()[i].column, expected[i].first);
    EXPECT_EQ(rights::groups()[i].size(), expected[i].second) << expected[i].first.toStdString();
    EXPECT_EQ(rights::fullRightsText(expected[i].first), QString(expected[i].second, QLatin1Char('1')));
  }
  // The group lengths add up to the whole catalogue: 20+20+13+15+8+16+19 = 111.
  EXPECT_EQ(rights::catalogue().size(), 111u);
}

TEST(RightsCatalogue, PositionsCountFromOneWithoutGapsAndCaptionsAreUnique) {
  std::set<QString> captions;
  QString column;
  int next = 1;
  for (const rights::RightItem& item : rights::catalogue()) {
    // Counting restarts whenever the column changes, so the items of a column must stand together:
    // a second run of cggl further down would be expected to begin at 1 again.
    if (item.column != column) {
      column = item.column;
      next = 1;
    }
    EXPECT_EQ(item.position, next++) << item.caption.toStdString();
    EXPECT_EQ(rights::columnOfGroupCaption(item.group), item.column);
    // One set serves all groups, so a caption may not recur even in another group; the lookup by
    // caption alone depends on that.
    EXPECT_TRUE(captions.insert(item.caption).second) << item.caption.toStdString();
  }
}

TEST(RightsCatalogue, CaptionMapsToItsColumnAndPosition) {
  struct Case {
    const char* group;
    const char* caption;
    const char* column;
    int position;
  };
  const Case cases[] = {
      {"入库管理", "采购进货", "cggl", 1},          {"入库管理", "采购订单审核", "cggl", 19},
      {"出库管理", "允许修改销售成本价", "xsgl", 15}, {"出库管理", "销售订单取消审核", "xsgl", 20},
      {"库存管理", "修改商品均价", "kcgl", 13},      {"往来帐款", "现金银行审核", "wlzk", 15},
      {"统计报表", "单据查询", "tjgl", 8},           {"生产加工", "计划查询", "scjg", 16},
      {"其它操作", "操作员设置", "qtcz", 6},         {"其它操作", "清除日志", "qtcz", 11},
      {"其它操作", "显示商品成本价", "qtcz", 16},    {"其它操作", "报表设计", "qtcz", 19},
  };
  for (const Case& c : cases) {
    const rights::RightItem* item = rights::findRight(QString::fromUtf8(c.group), QString::fromUtf8(c.caption));
    ASSERT_NE(item, nullptr) << c.caption;
    EXPECT_EQ(item->column, QString::fromLatin1(c.column)) << c.caption;
    EXPECT_EQ(item->position, c.position) << c.caption;
    // Compares pointers: both lookups must return the same catalogue entry, not just an equal one.
    EXPECT_EQ(rights::findRight(QString::fromUtf8(c.caption)), item);
  }
  // 报表设计 exists, but under 其它操作, so the group has to match as well as the caption.
  EXPECT_EQ(rights::findRight(QStringLiteral("入库管理"), QStringLiteral("报表设计")), nullptr);
}

// Every kind with a screen names its function, its check and its cancel the same way: the
// catalogue's captions at those positions are "X", "X审核" and "X取消审核".
TEST(RightsCatalogue, EveryKindsRightsAreItsFunctionCheckAndCancel) {
  auto captionAt = [](const char* module, int position) -> QString {
    for (const rights::RightItem& item : rights::catalogue())
      if (item.column == QLatin1String(module) && item.position == position) return item.caption;
    return {};
  };
  int kindsWithRights = 0;
  for (const docs::DocumentKind& k : docs::documentKinds()) {
    // An empty class name marks a kind without a screen of its own; it has no caption triple to
    // compare.
    if (!*k.screenClass) continue;
    ++kindsWithRights;
    const QString function = captionAt(k.rights.module, k.rights.entry);
    // With an empty function name the checks below would look for the bare suffixes, so the test
    // stops at the unmatched entry position.
    ASSERT_FALSE(function.isEmpty()) << k.prefix;
    EXPECT_EQ(captionAt(k.rights.module, k.rights.check), function + QStringLiteral("审核")) << k.prefix;
    EXPECT_EQ(captionAt(k.rights.module, k.rights.cancel), function + QStringLiteral("取消审核")) << k.prefix;
    EXPECT_EQ(k.rights.checkerCancel, k.rights.cancel) << k.prefix;
  }
  EXPECT_EQ(kindsWithRights, 18);
  // Kinds cancelled only through another screen keep the positions their cancels test.
  EXPECT_EQ(docs::kind("XH").rights.cancel, 16);
  // Differs from the cancel position 16, which the loop above would reject for a kind with a
  // screen.
  EXPECT_EQ(docs::kind("XH").rights.checkerCancel, 11);
  EXPECT_EQ(docs::kind("CF").rights.cancel, 15);
  EXPECT_EQ(docs::kind("JH").rights.cancel, 4);
}

TEST(RightsCatalogue, GroupCaptionsNameTheirColumns) {
  EXPECT_EQ(rights::columnOfGroupCaption(QStringLiteral("日常管理")), QStringLiteral("rcgl"));
  EXPECT_EQ(rights::columnOfGroupCaption(QStringLiteral("其它操作")), QStringLiteral("qtcz"));
  EXPECT_EQ(rights::columnOfGroupCaption(QStringLiteral("无此分组")), QString());
  // rcgl has a caption but no group in the catalogue, which is why there can be nine columns
  // against seven groups.
  EXPECT_EQ(rights::groupOfColumn(QStringLiteral("rcgl")), nullptr);
  EXPECT_EQ(rights::rightsColumns().size(), 9);
}

TEST(RightsCatalogue, OnlyAOneAtThePositionGrants) {
  EXPECT_TRUE(rights::holds(QStringLiteral("101"), 1));
  EXPECT_FALSE(rights::holds(QStringLiteral("101"), 2));
  EXPECT_TRUE(rights::holds(QStringLiteral("101"), 3));
  EXPECT_FALSE(rights::holds(QStringLiteral("101"), 4));  // shorter than the position
  // Position 1 holds 'x' here; the '1' behind it belongs to position 2.
  EXPECT_FALSE(rights::holds(QStringLiteral("x1"), 1));
  EXPECT_FALSE(rights::holds(QString(), 1));
  // Positions start at 1, so 0 must be refused although the text begins with '1'.
  EXPECT_FALSE(rights::holds(QStringLiteral("1"), 0));
}

TEST(RightsCatalogue, RightsTextHasOneCharacterPerItem) {
  std::vector<bool> checked(20, true);
  // The vector counts from 0 and positions from 1: index 18 is position 19, giving eighteen ones,
  // then "01".
  checked[18] = false;  // 采购订单审核
  const QString text = rights::rightsText(QStringLiteral("cggl"), checked);
  EXPECT_EQ(text, QStringLiteral("111111111111111111") + QStringLiteral("01"));
  // Too few entries fill with "0"; too many are cut to the group.
  EXPECT_EQ(rights::rightsText(QStringLiteral("tjgl"), {true, true}), QStringLiteral("11000000"));
  EXPECT_EQ(rights::rightsText(QStringLiteral("tjgl"), std::vector<bool>(30, true)), QStringLiteral("11111111"));
}

}  // namespace
