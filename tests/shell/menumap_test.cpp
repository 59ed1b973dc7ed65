/*
 * Checks the table that links the main window's buttons to screens, rights and settings against a
 * second copy written out here by hand. The first test walks expectedRows() and compares each
 * entry, the second counts the buttons in the map so that one known to only one side shows up, and
 * the later ones take the lookups, the judging of rights, the visibility settings and the left bar
 * in turn. Held rights and setting values are handed in as lambdas or plain strings, so no
 * database is needed and the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "shell/menumap.h"

using namespace shell;

namespace {

// One expected button. The map is checked per button and not per entry, so several rows may lead
// to the same screen, as the img_Menu1_Cangku to img_Menu8_Cangku rows all do with TF_Kccx.
struct Row {
  const char* button;
  const char* functionText;  // "" when the row needs no right
  const char* module;
  // Numbers of the rights within `module`. {13, 15} with AllOf asks for both of them, {1, 2, 3}
  // with AnyOf for one of the three.
  std::vector<int> positions;
  RightsRule rule;
  // The default screen. Stocktake and opening stock switch to another class under cost method "1",
  // which has a test of its own.
  const char* screen;
  const char* caption;
  Lifetime lifetime;
};

// The menu map as the main window must offer it.
const std::vector<Row>& expectedRows() {
  using R = RightsRule;
  constexpr Lifetime K = Lifetime::Kept;
  constexpr Lifetime U = Lifetime::PerUse;
  // Built on the first call and kept for the rest of the run, so the returned reference stays
  // valid. A button may stand in one row only: the uniqueness test adds up the rows, and a doubled
  // one would raise the expected total with no button behind it.
  static const std::vector<Row> rows = {
      {"btn_Menu1_Btn1", "采购进货！", "cggl", {1, 2, 3}, R::AnyOf, "TF_Cgjh", "采购进货", K},
      {"btn_Menu1_Btn8", "采购进货！", "cggl", {1, 2, 3}, R::AnyOf, "TF_Cgjh", "采购进货", K},
      {"btn_Menu1_Btn2", "采购退货！", "cggl", {4, 5, 6}, R::AnyOf, "TF_Cgth", "采购退货", K},
      {"btn_Menu1_Btn9", "采购退货！", "cggl", {4, 5, 6}, R::AnyOf, "TF_Cgth", "采购退货", K},
      {"btn_Menu1_Btn7", "采购订单！", "cggl", {18, 19, 20}, R::AnyOf, "TF_Cgd", "采购订单", K},
      {"btn_Menu1_Btn5", "生产入库！", "cggl", {7, 8, 9}, R::AnyOf, "TF_Scrk", "生产入库", K},
      {"btn_Menu1_Btn4", "生产退库！", "cggl", {10, 11, 12}, R::AnyOf, "TF_Sctk", "生产退库", K},
      {"btn_Menu1_Btn3", "入库统计！", "cggl", {13}, R::AnyOf, "TF_Rktj", "入库统计表", K},
      {"btn_Menu1_Btn6", "退货统计！", "cggl", {14}, R::AnyOf, "TF_Rkthtj", "退货统计表", K},
      {"btn_Menu2_Btn1", "商品销售！", "xsgl", {1, 2, 3}, R::AnyOf, "TF_Spxs", "商品销售", K},
      {"btn_Menu2_Btn8", "商品销售！", "xsgl", {1, 2, 3}, R::AnyOf, "TF_Spxs", "商品销售", K},
      {"btn_Menu2_Btn4", "销售退货！", "xsgl", {4, 5, 6}, R::AnyOf, "TF_Xsth", "销售退货", K},
      {"btn_Menu2_Btn9", "销售退货！", "xsgl", {4, 5, 6}, R::AnyOf, "TF_Xsth", "销售退货", K},
      {"btn_Menu2_Btn3", "销售订单！", "xsgl", {18, 19, 20}, R::AnyOf, "TF_Spdd", "销售订单", K},
      {"btn_Menu2_Btn5", "部门领用！", "xsgl", {7, 8, 9}, R::AnyOf, "TF_Bmly", "部门领用", K},
      {"btn_Menu2_Btn2", "部门退回！", "xsgl", {10, 11, 12}, R::AnyOf, "TF_Bmth", "部门退回", K},
      {"btn_Menu2_Btn6", "出库统计！", "xsgl", {13}, R::AnyOf, "TF_Cktj", "出库统计表", K},
      {"btn_Menu2_Btn7", "退库统计！", "xsgl", {14}, R::AnyOf, "TF_Cktktj", "退库统计表", K},
      {"btn_Menu3_Btn1", "库存调拨！", "kcgl", {2, 3, 4}, R::AnyOf, "TF_Kcdb", "库存调拨", K},
      {"btn_Menu3_Btn3", "报损报溢！", "kcgl", {8, 9, 10}, R::AnyOf, "TF_Bsby", "商品报损/报溢", K},
      {"btn_Menu3_Btn4", "库存盘点！", "kcgl", {5, 6, 7}, R::AnyOf, "TF_Kcpd", "库存盘点", K},
      {"btn_Menu3_Btn6", "库存报警查询！", "kcgl", {11}, R::AnyOf, "TF_Kcbj", "今日事件提醒", U},
      {"img_Menu1_Cangku", "库存商品变动查询！", "kcgl", {1}, R::AnyOf, "TF_Kccx", "当前库存查询", K},
      {"img_Menu2_Cangku", "库存商品变动查询！", "kcgl", {1}, R::AnyOf, "TF_Kccx", "当前库存查询", K},
      {"img_Menu3_Cangku", "库存商品变动查询！", "kcgl", {1}, R::AnyOf, "TF_Kccx", "当前库存查询", K},
      {"img_Menu4_Cangku", "库存商品变动查询！", "kcgl", {1}, R::AnyOf, "TF_Kccx", "当前库存查询", K},
      {"img_Menu7_Cangku", "库存商品变动查询！", "kcgl", {1}, R::AnyOf, "TF_Kccx", "当前库存查询", K},
      {"img_Menu8_Cangku", "库存商品变动查询！", "kcgl", {1}, R::AnyOf, "TF_Kccx", "当前库存查询", K},
      {"btn_Menu4_Btn1", "进销存明细！", "tjgl", {1}, R::AnyOf, "TF_Jxcmx", "进销存明细", K},
      {"btn_Menu4_Btn2", "进销存汇总！", "tjgl", {2}, R::AnyOf, "TF_Jxchz", "进销存汇总", K},
      {"btn_Menu4_Btn4", "发货对账单！", "tjgl", {3}, R::AnyOf, "TF_Fhdzd", "发货对帐单", K},
      {"btn_Menu4_Btn3", "收货对账单！", "tjgl", {4}, R::AnyOf, "TF_Shdzd", "收货对帐单", K},
      {"btn_Menu4_Btn5", "发货成本！", "tjgl", {5}, R::AnyOf, "TF_Fhcb", "发货成本统计", K},
      {"btn_Menu4_Btn6", "销售毛利！", "tjgl", {6}, R::AnyOf, "TF_Xsmltj", "销售毛利统计表", K},
      {"btn_Menu4_Btn7", "业务员销售统计！", "tjgl", {7}, R::AnyOf, "TF_Ywyxstj", "业务员销售统计", K},
      {"btn_Menu8_Btn1", "应收登记！", "wlzk", {1}, R::AnyOf, "TF_Yskdj", "应收款登记", K},
      {"btn_Menu8_Btn2", "收款登记！", "wlzk", {2}, R::AnyOf, "TF_Ysksk", "收款登记", K},
      {"btn_Menu8_Btn3", "应收帐表！", "wlzk", {3}, R::AnyOf, "TF_Yskgl", "应收款管理", K},
      {"btn_Menu8_Btn4", "应付登记！", "wlzk", {4}, R::AnyOf, "TF_Yfkdj", "应付款登记", K},
      {"btn_Menu8_Btn5", "付款登记！", "wlzk", {5}, R::AnyOf, "TF_Yfkfk", "付款登记", K},
      {"btn_Menu8_Btn6", "应付帐表！", "wlzk", {6}, R::AnyOf, "TF_Yfkgl", "应付款管理", K},
      {"btn_Menu8_Btn7", "现金银行！", "wlzk", {13, 15}, R::AllOf, "TF_Xjyh", "现金银行", K},
      {"btn_Menu8_Btn8", "费用及收入！", "wlzk", {12, 14}, R::AllOf, "TF_Fyjsr", "费用及收入", K},
      {"btn_Menu7_Btn1", "产品配料！", "scjg", {1}, R::AnyOf, "TF_Cppl", "产品配料", K},
      {"btn_Menu7_Btn2", "产品加工！", "scjg", {2, 3, 4}, R::AnyOf, "TF_Cpjg", "产品加工", K},
      {"btn_Menu7_Btn3", "生产查询！", "scjg", {5}, R::AnyOf, "TF_Cpjgcx", "生产加工查询", K},
      {"btn_Menu7_Btn4", "外发加工！", "scjg", {6, 7, 8}, R::AnyOf, "TF_Wfjg", "外发加工", K},
      {"btn_Menu7_Btn5", "外发收货！", "scjg", {9, 10, 11}, R::AnyOf, "TF_Wfsh", "外发收货", K},
      {"btn_Menu7_Btn6", "外发查询！", "scjg", {12}, R::AnyOf, "TF_Wfcx", "外发加工查询", K},
      {"btn_Menu7_Btn7", "生产计划！", "scjg", {13, 14, 15}, R::AnyOf, "TF_Plan", "计划制定", K},
      {"btn_Menu7_Btn8", "计划查询！", "scjg", {16}, R::AnyOf, "TF_PlanCx", "生产计划查询", K},
      {"btn_Menu6_Btn1", "商品信息管理！", "qtcz", {1}, R::AnyOf, "TF_Spxxgl", "商品信息管理", K},
      {"btn_Menu6_Btn2", "供货商管理！", "qtcz", {2}, R::AnyOf, "TF_Ghsgl", "供货商信息", K},
      {"btn_Menu6_Btn3", "客户管理！", "qtcz", {3}, R::AnyOf, "TF_Khgl", "客户信息", K},
      {"btn_Menu6_Btn9", "员工管理！", "qtcz", {4}, R::AnyOf, "TF_User", "员工信息", U},
      {"btn_Menu6_Btn8", "仓库设置！", "qtcz", {5}, R::AnyOf, "TF_Ckgl", "仓库管理", U},
      {"btn_Menu6_Btn6", "操作员设置！", "qtcz", {6}, R::AnyOf, "TF_Admin", "操作员设置", U},
      {"btn_Menu6_Btn5", "系统设置！", "qtcz", {7}, R::AnyOf, "TF_Xtcs", "系统设置", U},
      {"btn_Menu6_Btn4", "部门管理！", "qtcz", {8}, R::AnyOf, "TF_Dept", "部门管理", U},
      {"btn_Menu6_BtnB", "备份/恢复数据库！", "qtcz", {9}, R::AnyOf, "TF_Backup", "备份/恢复数据库", U},
      {"btn_Menu6_BtnA", "期初建账！", "qtcz", {12}, R::AnyOf, "TF_Qcjz", "库存商品期初建帐", U},
      {"btn_Menu6_BtnC", "帐套管理！", "qtcz", {13}, R::AnyOf, "TF_Ztgl", "帐套管理", U},
      {"btn_Menu6_Btn7", "", "", {}, R::AdminOnly, "TF_Role", "角色管理", U},
      {"btn_Menu6_BtnD", "", "", {}, R::None, "TF_Xtwh", "系统维护", U},
      {"btn_Djcx", "单据查询！", "tjgl", {8}, R::AnyOf, "TF_Djcx", "单据查询", K},
      {"btn_Bqjl", "", "", {}, R::None, "TF_Bqjl", "便签记录", K},
      {"btn_ModiPwd", "", "", {}, R::None, "TF_PwdModi", "修改密码", K},
  };
  return rows;
}

}  // namespace

// Looks each expected button up by name and compares its entry field by field. A button that
// exists in the map alone is not visited here; the count in the next test catches it.
TEST(MenuMap, EveryButtonOpensItsScreenAfterItsRights) {
  for (const Row& row : expectedRows()) {
    SCOPED_TRACE(row.button);
    const MenuEntry* e = entryForButton(QString::fromUtf8(row.button));
    // A missing button ends the whole test here, before the pointer is followed, so the rows after
    // it go unchecked until it is put right.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->functionText, QString::fromUtf8(row.functionText));
    EXPECT_EQ(e->module, QString::fromUtf8(row.module));
    EXPECT_EQ(e->positions, row.positions);
    EXPECT_EQ(e->rule, row.rule);
    EXPECT_EQ(e->screen.className, QString::fromUtf8(row.screen));
    EXPECT_EQ(e->screen.caption, QString::fromUtf8(row.caption));
    EXPECT_EQ(e->lifetime, row.lifetime);
    // Buttons with another action, such as btn_Login, are kept out of expectedRows() and have
    // their own test.
    EXPECT_EQ(e->action, Action::OpenScreen);
  }
}

// Closes the gap the row-by-row test leaves: a button added to the map without a row above makes
// the total too high.
TEST(MenuMap, ButtonNamesAreUniqueAndEveryButtonIsMapped) {
  QSet<QString> names;
  int buttons = 0;
  for (const MenuEntry& e : menuMap())
    for (const MenuButton& b : e.buttons) {
      // Has to come before the insert, after which the set would contain the name in any case.
      EXPECT_FALSE(names.contains(b.name)) << b.name.toStdString();
      names.insert(b.name);
      // Counted apart from the set, which would swallow a doubled name.
      ++buttons;
    }
  // The rows above plus the re-login, help, video and exit buttons of the top bar.
  EXPECT_EQ(buttons, static_cast<int>(expectedRows().size()) + 4);
  // The total cannot tell which four buttons are the extra ones, so they are looked up by name.
  for (const char* top : {"btn_Login", "btn_Help", "btn_Spjc", "btn_Tcxt"}) EXPECT_TRUE(names.contains(QString::fromUtf8(top)));
}

// These four carry an action in place of a screen. Their rule is None, so signing in again or
// leaving does not depend on a right.
TEST(MenuMap, TopBarActions) {
  EXPECT_EQ(entryForButton(QStringLiteral("btn_Login"))->action, Action::Relogin);
  EXPECT_EQ(entryForButton(QStringLiteral("btn_Help"))->action, Action::HelpPage);
  EXPECT_EQ(entryForButton(QStringLiteral("btn_Spjc"))->action, Action::VideoPage);
  EXPECT_EQ(entryForButton(QStringLiteral("btn_Tcxt"))->action, Action::Exit);
  for (const char* b : {"btn_Login", "btn_Help", "btn_Spjc", "btn_Tcxt"})
    EXPECT_EQ(entryForButton(QString::fromUtf8(b))->rule, RightsRule::None);
}

// Cost method "1" turns TF_Kcpd into TF_KcpdXc and TF_Qcjz into TF_QcjzXc. "0", "2" and an empty
// value keep the default, and the purchase button keeps TF_Cgjh even under "1".
TEST(MenuMap, CostMethodChoosesTheStocktakeAndOpeningStockScreens) {
  struct Case {
    const char* button;
    const char* costMethod;
    const char* screen;
  };
  for (const Case& c : {Case{"btn_Menu3_Btn4", "1", "TF_KcpdXc"}, Case{"btn_Menu3_Btn4", "0", "TF_Kcpd"},
                        Case{"btn_Menu3_Btn4", "", "TF_Kcpd"}, Case{"btn_Menu3_Btn4", "2", "TF_Kcpd"},
                        Case{"btn_Menu6_BtnA", "1", "TF_QcjzXc"}, Case{"btn_Menu6_BtnA", "0", "TF_Qcjz"},
                        Case{"btn_Menu1_Btn1", "1", "TF_Cgjh"}}) {
    SCOPED_TRACE(std::string(c.button) + " " + c.costMethod);
    const MenuEntry* e = entryForButton(QString::fromUtf8(c.button));
    ASSERT_NE(e, nullptr);
    // The choice is made by screenFor() from the entry and the method. e->screen keeps the
    // default, which is why the row test can compare it without knowing a method.
    EXPECT_EQ(screenFor(*e, QString::fromUtf8(c.costMethod)).className, QString::fromUtf8(c.screen));
  }
  // The replacement screen must lead back to the button's own entry, so that the same rights and
  // lifetime apply to both screens. Pointers are compared, so an equal copy would not do.
  EXPECT_EQ(entryForScreen(QStringLiteral("TF_KcpdXc")), entryForButton(QStringLiteral("btn_Menu3_Btn4")));
}

// Covers what the button rows do not show: the hand-over mark, and two screens that have an entry
// but no button.
TEST(MenuMap, HandOversAndScreensOpenedByTheWindowItself) {
  EXPECT_EQ(entryForScreen(QStringLiteral("TF_Cgjh"))->handOver, HandOver::PurchaseReceipt);
  EXPECT_EQ(entryForScreen(QStringLiteral("TF_Spxs"))->handOver, HandOver::Sale);
  int handOvers = 0;
  // The comparison gives 0 or 1, so the sum is the number of marked entries. A third mark fails
  // here although the two checks above still pass.
  for (const MenuEntry& e : menuMap()) handOvers += e.handOver != HandOver::None;
  EXPECT_EQ(handOvers, 2);
  for (const char* cls : {"TF_Mryt", "TF_Sjtx"}) {
    const MenuEntry* e = entryForScreen(QString::fromUtf8(cls));
    ASSERT_NE(e, nullptr) << cls;
    // An entry without buttons adds nothing to the button count, so these two need no row in
    // expectedRows() and are found by class name.
    EXPECT_TRUE(e->buttons.empty());
    EXPECT_EQ(e->lifetime, Lifetime::PerUse);
  }
  EXPECT_EQ(entryForScreen(QStringLiteral("TF_Mryt"))->screen.caption, QStringLiteral("每日一贴"));
  // TF_Kcbj has the same caption, so a caption does not identify a screen.
  EXPECT_EQ(entryForScreen(QStringLiteral("TF_Sjtx"))->screen.caption, QStringLiteral("今日事件提醒"));
}

// The subject goes into the sentence as it stands, with its full-width exclamation mark, so
// functionText in the map has to end with one already.
TEST(MenuMap, RefusalTexts) {
  EXPECT_EQ(refusalText(QStringLiteral("采购进货！")), QStringLiteral("您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。"));
  EXPECT_EQ(adminOnlyText(), QStringLiteral("只有系统管理员才能使用此功能！"));
}

// Hands judge() made-up rights and a role. AnyOf opens with one held position, AllOf needs all of
// them, AdminOnly goes by the role, and None asks for nothing.
TEST(MenuMap, JudgingRights) {
  // Rights held, as "module:position".
  struct Case {
    const char* button;
    std::vector<const char*> held;
    // Decides under AdminOnly. Under AnyOf the role 100001 gets no shortcut, as the last case
    // shows.
    const char* role;
    Verdict verdict;
  };
  // Neighbouring cases differ in one thing: tjgl:7 is refused where tjgl:8 opens, and wlzk:13 is
  // refused until wlzk:15 joins it.
  const std::vector<Case> cases = {
      {"btn_Menu1_Btn7", {"cggl:19"}, "100002", Verdict::Open},              // order check right alone opens orders
      {"btn_Menu1_Btn5", {"cggl:7"}, "100002", Verdict::Open},               // production receipt
      {"btn_Menu1_Btn7", {"cggl:7"}, "100002", Verdict::Refused},            // ... but not orders
      {"btn_Menu8_Btn7", {"wlzk:13"}, "100002", Verdict::Refused},           // cash and bank needs 13 and 15
      {"btn_Menu8_Btn7", {"wlzk:13", "wlzk:15"}, "100002", Verdict::Open},
      {"btn_Menu8_Btn8", {"wlzk:12"}, "100002", Verdict::Refused},
      {"btn_Menu8_Btn8", {"wlzk:12", "wlzk:14"}, "100002", Verdict::Open},
      {"btn_Menu6_Btn7", {"qtcz:1", "qtcz:6", "qtcz:7"}, "100002", Verdict::AdminOnly},
      {"btn_Menu6_Btn7", {}, "100001", Verdict::Open},
      {"btn_Menu6_BtnD", {}, "100002", Verdict::Open},
      {"btn_Bqjl", {}, "100002", Verdict::Open},
      {"btn_Djcx", {"tjgl:7"}, "100002", Verdict::Refused},
      {"btn_Djcx", {"tjgl:8"}, "100002", Verdict::Open},
      {"img_Menu4_Cangku", {"kcgl:1"}, "100002", Verdict::Open},
      {"btn_Menu1_Btn1", {"xsgl:1"}, "100001", Verdict::Refused},            // the administrator's own row decides
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    QSet<QString> held;
    for (const char* h : c.held) held.insert(QString::fromUtf8(h));
    // Stands in for the stored rights. Module cggl and position 19 are joined to "cggl:19" and
    // looked up as a whole, so holding 13 does not satisfy a question about 1.
    const auto has = [&](const QString& module, int position) {
      return held.contains(module + QLatin1Char(':') + QString::number(position));
    };
    EXPECT_EQ(judge(*entryForButton(QString::fromUtf8(c.button)), has, QString::fromUtf8(c.role)), c.verdict);
  }
}

// Some buttons show while their setting is off, others while it is on. btn_Menu1_Btn1 and
// btn_Menu1_Btn8 open the same screen and take turns: off shows the first, on shows the second.
TEST(MenuMap, ButtonsThatFollowSettings) {
  struct Case {
    const char* button;
    bool settingOn;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"btn_Menu1_Btn1", false, true},  {"btn_Menu1_Btn1", true, false}, {"btn_Menu1_Btn2", false, true},
      {"btn_Menu1_Btn2", true, false},  {"btn_Menu1_Btn7", false, false}, {"btn_Menu1_Btn7", true, true},
      {"btn_Menu1_Btn8", true, true},   {"btn_Menu1_Btn9", true, true},  {"btn_Menu1_Btn8", false, false},
      {"btn_Menu2_Btn1", false, true},  {"btn_Menu2_Btn4", false, true}, {"btn_Menu2_Btn3", true, true},
      {"btn_Menu2_Btn8", true, true},   {"btn_Menu2_Btn9", true, true},  {"btn_Menu2_Btn1", true, false},
      {"btn_Menu7_Btn7", true, true},   {"btn_Menu7_Btn7", false, false}, {"btn_Menu7_Btn8", false, false},
      {"btn_Menu7_Btn1", false, true},  {"btn_Menu1_Btn3", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.settingOn ? " on" : " off"));
    const MenuButton* b = buttonByName(QString::fromUtf8(c.button));
    ASSERT_NE(b, nullptr);
    // The lambda gives the same answer whatever setting is asked for, so a button tied to the
    // wrong setting would pass here. The names are therefore compared below.
    EXPECT_EQ(buttonVisible(*b, [&](const QString&) { return c.settingOn; }), c.visible);
  }
  EXPECT_EQ(buttonByName(QStringLiteral("btn_Menu1_Btn7"))->visibleSetting, QStringLiteral("cs_cs007"));
  EXPECT_EQ(buttonByName(QStringLiteral("btn_Menu2_Btn3"))->visibleSetting, QStringLiteral("cs_cs008"));
  EXPECT_EQ(buttonByName(QStringLiteral("btn_Menu7_Btn8"))->visibleSetting, QStringLiteral("cs_scjh"));
}

// Button and panel numbers do not run in step: Accounts pairs menu5_btn with RzPanel_Menu8, and
// Production (menu7_btn) stands before Settings (menu6_btn). Neither name can be worked out from
// the place in the bar.
TEST(MenuMap, GroupsOfTheLeftBar) {
  struct Case {
    MenuGroup group;
    const char* button;
    const char* panel;
    // The trailing space belongs to the expected text.
    const char* caption;
  };
  const std::vector<Case> cases = {
      {MenuGroup::Inbound, "menu1_btn", "RzPanel_Menu1", "入库管理 "},
      {MenuGroup::Outbound, "menu2_btn", "RzPanel_Menu2", "出库管理 "},
      {MenuGroup::Stock, "menu3_btn", "RzPanel_Menu3", "库存管理 "},
      {MenuGroup::Reports, "menu4_btn", "RzPanel_Menu4", "统计报表 "},
      {MenuGroup::Accounts, "menu5_btn", "RzPanel_Menu8", "往来账款 "},
      {MenuGroup::Production, "menu7_btn", "RzPanel_Menu7", "生产加工 "},
      {MenuGroup::Settings, "menu6_btn", "RzPanel_Menu6", "系统设置 "},
  };
  // Must hold before the loop, which indexes leftBarGroups() by positions in `cases` and would run
  // past the end of a shorter list.
  ASSERT_EQ(leftBarGroups().size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(leftBarGroups()[i], cases[i].group);
    EXPECT_EQ(groupButtonName(cases[i].group), QString::fromUtf8(cases[i].button));
    EXPECT_EQ(panelName(cases[i].group), QString::fromUtf8(cases[i].panel));
    EXPECT_EQ(groupCaption(cases[i].group), QString::fromUtf8(cases[i].caption));
  }
}
