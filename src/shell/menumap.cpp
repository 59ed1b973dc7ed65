/*
 * Describes the main window's menu as one table: which button leads to which screen or action,
 * what rights it takes and when it is shown. buildMap fills the table through small helpers, and
 * the lookups find entries in it by button or screen class. For a found entry, judge decides on
 * the rights and screenFor picks the screen for the cost method. Rights and settings are asked
 * through functions passed in, so these decisions can be made without a window.
 */
#include "shell/menumap.h"

#include <algorithm>

#include <QHash>

#include "core/bookslinks.h"
#include "core/documentkinds.h"
#include "core/rights.h"
#include "shell/settingsscreen.h"

namespace shell {
namespace {

using G = MenuGroup;
// The default of the helpers below: a row whose screen exists has to say Built, or it stays a
// placeholder.
constexpr Availability P = Availability::Placeholder;

// The empty setting name makes buttonVisible show the button without asking for a setting.
MenuButton b(const char* name, MenuGroup group) { return MenuButton{QString::fromUtf8(name), group, {}, true}; }
// A button shown only while the setting is on (or, with `whenOn` false, only while it is off).
MenuButton b(const char* name, MenuGroup group, const char* setting, bool whenOn) {
  return MenuButton{QString::fromUtf8(name), group, QString::fromUtf8(setting), whenOn};
}
ScreenRef s(const char* className, const char* caption, Availability availability = P) {
  return ScreenRef{QString::fromUtf8(className), QString::fromUtf8(caption), availability};
}

// A row that opens a screen after a rights test on one module.
MenuEntry row(std::vector<MenuButton> buttons, const char* functionText, const char* module,
              std::vector<int> positions, ScreenRef screen, Lifetime lifetime,
              RightsRule rule = RightsRule::AnyOf) {
  // Action, hand-over and FIFO screen keep the defaults of MenuEntry; withFifo and withHandOver
  // set the latter two afterwards.
  MenuEntry e;
  e.buttons = std::move(buttons);
  e.functionText = QString::fromUtf8(functionText);
  e.module = QString::fromUtf8(module);
  e.positions = std::move(positions);
  e.rule = rule;
  e.screen = std::move(screen);
  e.lifetime = lifetime;
  return e;
}

// The row of a document screen: function text, rights and screen from the kind's description.
MenuEntry kindRow(std::vector<MenuButton> buttons, const char* prefix, Lifetime lifetime, Availability availability = P) {
  // A change to the kind's rights, caption or screen class reaches the menu from here, without an
  // edit in buildMap.
  const docs::DocumentKind& k = docs::kind(prefix);
  // Any of the kind's rights opens the screen, listed once each in ascending order.
  std::vector<int> positions{k.rights.entry, k.rights.check, k.rights.cancel};
  // unique drops only equal neighbours, so the sort must come first: 3, 1, 3 becomes 1, 3, 3 and
  // then 1, 3.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  return row(std::move(buttons), k.menuFunction, k.rights.module, std::move(positions),
             s(k.screenClass, k.screenCaption, availability), lifetime);
}

// A row without a rights test.
MenuEntry noTest(std::vector<MenuButton> buttons, ScreenRef screen, Lifetime lifetime, Action action = Action::OpenScreen) {
  // The rule is set explicitly because module and positions stay empty, and judge refuses an AnyOf
  // entry without positions.
  MenuEntry e;
  e.buttons = std::move(buttons);
  e.rule = RightsRule::None;
  e.screen = std::move(screen);
  e.lifetime = lifetime;
  e.action = action;
  return e;
}

// Takes the entry by value and returns it, so it can wrap a row or kindRow call. The entry's
// rights then cover both screens.
MenuEntry withFifo(MenuEntry e, ScreenRef fifo) {
  e.fifoScreen = std::move(fifo);
  return e;
}
MenuEntry withHandOver(MenuEntry e, HandOver h) {
  e.handOver = h;
  return e;
}

// Short names for the table: K for screens that are kept, U for screens that live for one use.
constexpr Lifetime K = Lifetime::Kept;
constexpr Lifetime U = Lifetime::PerUse;

// The lookups return the first match, so a button name or screen class entered twice would always
// lead to the earlier entry.
std::vector<MenuEntry> buildMap() {
  std::vector<MenuEntry> m;
  // 入库管理: with purchase orders on, the order layout (Btn7, Btn8, Btn9) replaces the plain one.
  m.push_back(withHandOver(kindRow({b("btn_Menu1_Btn1", G::Inbound, "cs_cs007", false), b("btn_Menu1_Btn8", G::Inbound, "cs_cs007", true)},
                                   "CJ", K, Availability::Built),
                           HandOver::PurchaseReceipt));
  // Both buttons test one setting in opposite ways, so exactly one shows: Btn2 with cs_cs007 off,
  // Btn9 with it on. They share the entry and therefore its rights and screen.
  m.push_back(kindRow({b("btn_Menu1_Btn2", G::Inbound, "cs_cs007", false), b("btn_Menu1_Btn9", G::Inbound, "cs_cs007", true)},
                      "CT", K, Availability::Built));
  // There is no counterpart for the off state, so this button disappears with cs_cs007 off. The
  // setting governs the button only; judge does not look at it.
  m.push_back(kindRow({b("btn_Menu1_Btn7", G::Inbound, "cs_cs007", true)}, "CD", K, Availability::Built));
  m.push_back(kindRow({b("btn_Menu1_Btn5", G::Inbound)}, "SC", K, Availability::Built));
  m.push_back(kindRow({b("btn_Menu1_Btn4", G::Inbound)}, "ST", K, Availability::Built));
  m.push_back(row({b("btn_Menu1_Btn3", G::Inbound)}, "入库统计！", "cggl", {13}, s("TF_Rktj", "入库统计表", Availability::Built), K));
  m.push_back(row({b("btn_Menu1_Btn6", G::Inbound)}, "退货统计！", "cggl", {14}, s("TF_Rkthtj", "退货统计表", Availability::Built), K));

  // 出库管理: with sales orders on, the order layout (Btn3, Btn8, Btn9) replaces the plain one.
  m.push_back(withHandOver(kindRow({b("btn_Menu2_Btn1", G::Outbound, "cs_cs008", false), b("btn_Menu2_Btn8", G::Outbound, "cs_cs008", true)},
                                   "XS", K, Availability::Built),
                           HandOver::Sale));
  // The same pairing under cs_cs008: Btn4 shows while it is off, Btn9 while it is on.
  m.push_back(kindRow({b("btn_Menu2_Btn4", G::Outbound, "cs_cs008", false), b("btn_Menu2_Btn9", G::Outbound, "cs_cs008", true)},
                      "XT", K, Availability::Built));
  m.push_back(kindRow({b("btn_Menu2_Btn3", G::Outbound, "cs_cs008", true)}, "XD", K, Availability::Built));
  m.push_back(kindRow({b("btn_Menu2_Btn5", G::Outbound)}, "LY", K, Availability::Built));
  m.push_back(kindRow({b("btn_Menu2_Btn2", G::Outbound)}, "LT", K, Availability::Built));
  m.push_back(row({b("btn_Menu2_Btn6", G::Outbound)}, "出库统计！", "xsgl", {13}, s("TF_Cktj", "出库统计表", Availability::Built), K));
  m.push_back(row({b("btn_Menu2_Btn7", G::Outbound)}, "退库统计！", "xsgl", {14}, s("TF_Cktktj", "退库统计表", Availability::Built), K));

  // 库存管理
  m.push_back(kindRow({b("btn_Menu3_Btn1", G::Stock)}, "DB", K, Availability::Built));
  m.push_back(kindRow({b("btn_Menu3_Btn3", G::Stock)}, "BS", K, Availability::Built));
  // The FIFO cost method takes its own stock-taking screen, which screenFor chooses; button and
  // rights are the same for both.
  m.push_back(withFifo(kindRow({b("btn_Menu3_Btn4", G::Stock)}, "PD", K, Availability::Built),
                       s("TF_KcpdXc", "库存盘点", Availability::Built)));
  // Created for one use, unlike the other stock screens, which are kept.
  m.push_back(row({b("btn_Menu3_Btn6", G::Stock)}, "库存报警查询！", "kcgl", {11}, s("TF_Kcbj", "今日事件提醒", Availability::Built), U));

  // The stock query sits in the middle of every group but 系统设置.
  m.push_back(row({b("img_Menu1_Cangku", G::Inbound), b("img_Menu2_Cangku", G::Outbound), b("img_Menu3_Cangku", G::Stock),
                   b("img_Menu4_Cangku", G::Reports), b("img_Menu7_Cangku", G::Production), b("img_Menu8_Cangku", G::Accounts)},
                  "库存商品变动查询！", "kcgl", {1}, s("TF_Kccx", "当前库存查询", Availability::Built), K));

  // 统计报表
  m.push_back(row({b("btn_Menu4_Btn1", G::Reports)}, "进销存明细！", "tjgl", {1}, s("TF_Jxcmx", "进销存明细", Availability::Built), K));
  m.push_back(row({b("btn_Menu4_Btn2", G::Reports)}, "进销存汇总！", "tjgl", {2}, s("TF_Jxchz", "进销存汇总", Availability::Built), K));
  // The position follows the rights list and not the button number: Btn4 needs 3 and Btn3 below
  // needs 4.
  m.push_back(row({b("btn_Menu4_Btn4", G::Reports)}, "发货对账单！", "tjgl", {3}, s("TF_Fhdzd", "发货对帐单", Availability::Built), K));
  m.push_back(row({b("btn_Menu4_Btn3", G::Reports)}, "收货对账单！", "tjgl", {4}, s("TF_Shdzd", "收货对帐单", Availability::Built), K));
  m.push_back(row({b("btn_Menu4_Btn5", G::Reports)}, "发货成本！", "tjgl", {5}, s("TF_Fhcb", "发货成本统计", Availability::Built), K));
  m.push_back(row({b("btn_Menu4_Btn6", G::Reports)}, "销售毛利！", "tjgl", {6}, s("TF_Xsmltj", "销售毛利统计表", Availability::Built), K));
  m.push_back(row({b("btn_Menu4_Btn7", G::Reports)}, "业务员销售统计！", "tjgl", {7}, s("TF_Ywyxstj", "业务员销售统计", Availability::Built), K));

  // 往来账款: cash and bank and expenses and income need the function and its check right.
  m.push_back(row({b("btn_Menu8_Btn1", G::Accounts)}, "应收登记！", "wlzk", {1}, s("TF_Yskdj", "应收款登记", Availability::Built), K));
  m.push_back(row({b("btn_Menu8_Btn2", G::Accounts)}, "收款登记！", "wlzk", {2}, s("TF_Ysksk", "收款登记", Availability::Built), K));
  m.push_back(row({b("btn_Menu8_Btn3", G::Accounts)}, "应收帐表！", "wlzk", {3}, s("TF_Yskgl", "应收款管理", Availability::Built), K));
  m.push_back(row({b("btn_Menu8_Btn4", G::Accounts)}, "应付登记！", "wlzk", {4}, s("TF_Yfkdj", "应付款登记", Availability::Built), K));
  m.push_back(row({b("btn_Menu8_Btn5", G::Accounts)}, "付款登记！", "wlzk", {5}, s("TF_Yfkfk", "付款登记", Availability::Built), K));
  m.push_back(row({b("btn_Menu8_Btn6", G::Accounts)}, "应付帐表！", "wlzk", {6}, s("TF_Yfkgl", "应付款管理", Availability::Built), K));
  // AllOf has to be given, as row defaults to AnyOf: an operator with 13 but not 15 is refused
  // here, where AnyOf would let him in.
  m.push_back(row({b("btn_Menu8_Btn7", G::Accounts)}, "现金银行！", "wlzk", {13, 15}, s("TF_Xjyh", "现金银行", Availability::Built), K, RightsRule::AllOf));
  // Likewise needs both 12 and 14.
  m.push_back(row({b("btn_Menu8_Btn8", G::Accounts)}, "费用及收入！", "wlzk", {12, 14}, s("TF_Fyjsr", "费用及收入", Availability::Built), K, RightsRule::AllOf));

  // 生产加工: plans and plan query only with production plans on.
  m.push_back(row({b("btn_Menu7_Btn1", G::Production)}, "产品配料！", "scjg", {1}, s("TF_Cppl", "产品配料", Availability::Built), K));
  m.push_back(kindRow({b("btn_Menu7_Btn2", G::Production)}, "JG", K, Availability::Built));
  m.push_back(row({b("btn_Menu7_Btn3", G::Production)}, "生产查询！", "scjg", {5}, s("TF_Cpjgcx", "生产加工查询", Availability::Built), K));
  m.push_back(kindRow({b("btn_Menu7_Btn4", G::Production)}, "WF", K, Availability::Built));
  m.push_back(kindRow({b("btn_Menu7_Btn5", G::Production)}, "WS", K, Availability::Built));
  m.push_back(row({b("btn_Menu7_Btn6", G::Production)}, "外发查询！", "scjg", {12}, s("TF_Wfcx", "外发加工查询", Availability::Built), K));
  // This button and the plan query below are hidden while cs_scjh is off, with no other button in
  // their place.
  m.push_back(kindRow({b("btn_Menu7_Btn7", G::Production, "cs_scjh", true)}, "PL", K, Availability::Built));
  m.push_back(row({b("btn_Menu7_Btn8", G::Production, "cs_scjh", true)}, "计划查询！", "scjg", {16}, s("TF_PlanCx", "生产计划查询", Availability::Built), K));

  // 系统设置: the administration screens live for one use.
  m.push_back(row({b("btn_Menu6_Btn1", G::Settings)}, "商品信息管理！", "qtcz", {1}, s("TF_Spxxgl", "商品信息管理", Availability::Built), K));
  m.push_back(row({b("btn_Menu6_Btn2", G::Settings)}, "供货商管理！", "qtcz", {2}, s("TF_Ghsgl", "供货商信息", Availability::Built), K));
  m.push_back(row({b("btn_Menu6_Btn3", G::Settings)}, "客户管理！", "qtcz", {3}, s("TF_Khgl", "客户信息", Availability::Built), K));
  // Position 4 belongs to Btn9: in this group too, button numbers and rights positions run
  // differently, so neither can be worked out from the other.
  m.push_back(row({b("btn_Menu6_Btn9", G::Settings)}, "员工管理！", "qtcz", {4}, s("TF_User", "员工信息", Availability::Built), U));
  m.push_back(row({b("btn_Menu6_Btn8", G::Settings)}, "仓库设置！", "qtcz", {5}, s("TF_Ckgl", "仓库管理", Availability::Built), U));
  m.push_back(row({b("btn_Menu6_Btn6", G::Settings)}, "操作员设置！", "qtcz", {6}, s("TF_Admin", "操作员设置", Availability::Built), U));
  m.push_back(row({b("btn_Menu6_Btn5", G::Settings)}, "系统设置！", "qtcz", {7}, s("TF_Xtcs", "系统设置", Availability::Built), U));
  m.push_back(row({b("btn_Menu6_Btn4", G::Settings)}, "部门管理！", "qtcz", {8}, s("TF_Dept", "部门管理", Availability::Built), U));
  m.push_back(row({b("btn_Menu6_BtnB", G::Settings)}, "备份/恢复数据库！", "qtcz", {9}, s("TF_Backup", "备份/恢复数据库", Availability::Built), U));
  // Both opening-stock screens carry the same caption and need the same right; only the class name
  // tells them apart.
  m.push_back(withFifo(row({b("btn_Menu6_BtnA", G::Settings)}, "期初建账！", "qtcz", {12}, s("TF_Qcjz", "库存商品期初建帐", Availability::Built), U),
                       s("TF_QcjzXc", "库存商品期初建帐", Availability::Built)));
  m.push_back(row({b("btn_Menu6_BtnC", G::Settings)}, "帐套管理！", "qtcz", {13}, s("TF_Ztgl", "帐套管理", Availability::Built), U));
  {
    MenuEntry roles = noTest({b("btn_Menu6_Btn7", G::Settings)}, s("TF_Role", "角色管理", Availability::Built), U);
    // Replaces the None that noTest has set, before the entry is copied into the map; without it
    // judge would open the role screen to everyone.
    roles.rule = RightsRule::AdminOnly;
    m.push_back(roles);
  }
  // No right is asked for, so judge opens this screen to any operator.
  m.push_back(noTest({b("btn_Menu6_BtnD", G::Settings)}, s("TF_Xtwh", "系统维护", Availability::Built), U));

  // Top bar.
  m.push_back(row({b("btn_Djcx", G::TopBar)}, "单据查询！", "tjgl", {8}, s("TF_Djcx", "单据查询", Availability::Built), K));
  m.push_back(noTest({b("btn_Bqjl", G::TopBar)}, s("TF_Bqjl", "便签记录", Availability::Built), K));
  m.push_back(noTest({b("btn_ModiPwd", G::TopBar)}, s("TF_PwdModi", "修改密码", Availability::Built), K));
  // Carries a screen like its neighbours, but the action marks it as a new sign-in and not a plain
  // opening.
  m.push_back(noTest({b("btn_Login", G::TopBar)}, s("TF_Login", "操作员登录", Availability::Built), K, Action::Relogin));
  // This entry and the two after it have no screen and no lifetime; the action alone says what the
  // button does.
  m.push_back(noTest({b("btn_Help", G::TopBar)}, {}, Lifetime::None, Action::HelpPage));
  m.push_back(noTest({b("btn_Spjc", G::TopBar)}, {}, Lifetime::None, Action::VideoPage));
  m.push_back(noTest({b("btn_Tcxt", G::TopBar)}, {}, Lifetime::None, Action::Exit));

  // Opened by the main window itself, once after the first login, each when its setting is on.
  m.push_back(noTest({}, s("TF_Mryt", "每日一贴", Availability::Built), U));
  // Entries without buttons cannot be reached through entryForButton; entryForScreen finds them by
  // class name.
  m.push_back(noTest({}, s("TF_Sjtx", "今日事件提醒", Availability::Built), U));
  // Opened from the system maintenance, by the administrator role alone.
  m.push_back(noTest({}, s("TF_Nzjs", "数据结算", Availability::Built), U));
  return m;
}

}  // namespace

// Built on the first call and not changed afterwards, so the pointers the lookups return stay
// valid while the program runs.
const std::vector<MenuEntry>& menuMap() {
  static const std::vector<MenuEntry> map = buildMap();
  return map;
}

// Names are compared exactly, with case. The result is null for an unknown name, so test it before
// use.
const MenuEntry* entryForButton(const QString& buttonName) {
  for (const MenuEntry& e : menuMap())
    for (const MenuButton& button : e.buttons)
      if (button.name == buttonName) return &e;
  return nullptr;
}

// Returns the button itself, whose setting buttonVisible needs; two buttons of one entry can have
// opposite conditions.
const MenuButton* buttonByName(const QString& buttonName) {
  for (const MenuEntry& e : menuMap())
    for (const MenuButton& button : e.buttons)
      if (button.name == buttonName) return &button;
  return nullptr;
}

// Finds an entry by either of its screens. The name must not be empty: entries without a FIFO
// screen hold an empty class name there, and the first of them would match.
const MenuEntry* entryForScreen(const QString& className) {
  for (const MenuEntry& e : menuMap())
    if (e.screen.className == className || e.fifoScreen.className == className) return &e;
  return nullptr;
}

// Falls back to the ordinary screen when the entry has no FIFO one, whatever the cost method. The
// result refers into the entry, so the entry must outlive it.
const ScreenRef& screenFor(const MenuEntry& entry, const QString& costMethod) {
  if (!entry.fifoScreen.isEmpty() && books::isFifoMethod(costMethod)) return entry.fifoScreen;
  return entry.screen;
}

// Function texts in the map bring their own "！", so "入库统计！" gives "您没有权限进行入库统计！", a blank line and
// the remark about the warehouse.
QString refusalText(const QString& functionText) {
  return QStringLiteral("您没有权限进行") + functionText + QStringLiteral("\r\n\r\n") + QStringLiteral("或者没有可用的仓库。");
}

QString adminOnlyText() { return QStringLiteral("只有系统管理员才能使用此功能！"); }


// The role counts only for AdminOnly entries. For the others the administrator gets no exception
// here; it is up to hasRight to grant one.
Verdict judge(const MenuEntry& entry, const std::function<bool(const QString&, int)>& hasRight, const QString& roleSn) {
  switch (entry.rule) {
    case RightsRule::None:
      return Verdict::Open;
    case RightsRule::AdminOnly:
      return roleSn == kAdministratorRole ? Verdict::Open : Verdict::AdminOnly;
    case RightsRule::AnyOf:
      for (int p : entry.positions)
        if (hasRight(entry.module, p)) return Verdict::Open;
      return Verdict::Refused;
    case RightsRule::AllOf:
      // One missing right is enough to refuse. With no positions the loop finds nothing missing
      // and the entry opens, whereas AnyOf would refuse it.
      for (int p : entry.positions)
        if (!hasRight(entry.module, p)) return Verdict::Refused;
      return Verdict::Open;
  }
  // Reached only with a value outside the enum, which is refused and not opened.
  return Verdict::Refused;
}

bool buttonVisible(const MenuButton& button, const std::function<bool(const QString&)>& isOn) {
  if (button.visibleSetting.isEmpty()) return true;
  // Shown when the setting's state equals the wanted one: with cs_cs007 off, btn_Menu1_Btn1 wants
  // off and shows, while btn_Menu1_Btn8 wants on and is hidden.
  return isOn(button.visibleSetting) == button.visibleWhenOn;
}

// Panel numbers differ from the order of the groups: Accounts has panel 8, Production 7 and
// Settings 6. A group without a panel, such as TopBar, gives an empty name.
QString panelName(MenuGroup group) {
  switch (group) {
    case G::Inbound: return QStringLiteral("RzPanel_Menu1");
    case G::Outbound: return QStringLiteral("RzPanel_Menu2");
    case G::Stock: return QStringLiteral("RzPanel_Menu3");
    case G::Reports: return QStringLiteral("RzPanel_Menu4");
    case G::Accounts: return QStringLiteral("RzPanel_Menu8");
    case G::Production: return QStringLiteral("RzPanel_Menu7");
    case G::Settings: return QStringLiteral("RzPanel_Menu6");
    default: return {};
  }
}

QString groupButtonName(MenuGroup group) {
  switch (group) {
    case G::Inbound: return QStringLiteral("menu1_btn");
    case G::Outbound: return QStringLiteral("menu2_btn");
    case G::Stock: return QStringLiteral("menu3_btn");
    case G::Reports: return QStringLiteral("menu4_btn");
    // The button is number 5 although the panel of this group is number 8, so one name cannot be
    // derived from the other.
    case G::Accounts: return QStringLiteral("menu5_btn");
    case G::Production: return QStringLiteral("menu7_btn");
    case G::Settings: return QStringLiteral("menu6_btn");
    default: return {};
  }
}

QStringList switchedOffFeatures(MenuGroup group, const std::function<bool(const QString&)>& isOn) {
  // The switches of each panel's screens, in the order of the settings page.
  struct Feature {
    MenuGroup group;
    const char* column;
  };
  // A switch that matters to several groups has a row for each, as cs_jhzk has for Inbound and
  // Outbound. Groups without a row, such as Stock or Reports, get an empty list and so no hint.
  static const Feature features[] = {{G::Inbound, "cs_cs007"},  {G::Inbound, "cs_jhzk"},    {G::Inbound, "cs_fzdw"},
                                     {G::Outbound, "cs_cs008"}, {G::Outbound, "cs_jhzk"},   {G::Outbound, "cs_zerocost"},
                                     {G::Outbound, "cs_fzdw"},  {G::Accounts, "cs_zerocost"}};
  QStringList off;
  for (const Feature& f : features) {
    const QString column = QString::fromLatin1(f.column);
    // Skips rows of other groups before asking for the setting, so isOn is called only for this
    // group's columns.
    if (f.group != group || isOn(column)) continue;
    // The caption comes from the settings table, so the hint names a switch as that table does; a
    // column not found there adds nothing.
    for (const settings_screen::Setting& s : settings_screen::settingsTable())
      if (s.column == column) off << QStringLiteral("“") + s.caption + QStringLiteral("”");
  }
  return off;
}

QString switchedOffHint(MenuGroup group, const std::function<bool(const QString&)>& isOn) {
  const QStringList off = switchedOffFeatures(group, isOn);
  // With nothing switched off the hint is empty, not a sentence with an empty list.
  if (off.isEmpty()) return {};
  return QStringLiteral("未启用的功能：") + off.join(QStringLiteral("、")) +
         QStringLiteral("。需要时请在“系统设置”→“系统设置”的“系统参数”页勾选。");
}

// The captions end in a space, which a comparison with them has to include.
QString groupCaption(MenuGroup group) {
  switch (group) {
    case G::Inbound: return QStringLiteral("入库管理 ");
    case G::Outbound: return QStringLiteral("出库管理 ");
    case G::Stock: return QStringLiteral("库存管理 ");
    case G::Reports: return QStringLiteral("统计报表 ");
    case G::Accounts: return QStringLiteral("往来账款 ");
    case G::Production: return QStringLiteral("生产加工 ");
    case G::Settings: return QStringLiteral("系统设置 ");
    default: return {};
  }
}

// Sets the order of the groups, with Accounts ahead of Production and Settings last. TopBar is
// left out, having neither a panel nor a group button.
const std::vector<MenuGroup>& leftBarGroups() {
  static const std::vector<MenuGroup> groups = {G::Inbound, G::Outbound, G::Stock, G::Reports,
                                                G::Accounts, G::Production, G::Settings};
  return groups;
}

}  // namespace shell
