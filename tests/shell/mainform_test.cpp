/*
 * Runs the real main window from first login to exit, with its surroundings scripted: modal
 * screens are recorded or driven by handlers, message boxes are answered in advance, and help
 * targets go to a recorder. Each test arranges database rows and settings, calls start(), and then
 * presses buttons or calls dispatch() with a button's name. The results are read from the list of
 * screens shown, from loginState() and dm(), from the log and from the backup folders. The clock
 * is fixed, so times in labels, log notices and backup names are exact. Timer steps are called
 * directly instead of waiting for them.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/comm.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui/launcher.h"
#include "shell/backup.h"
#include "shell/mainrules.h"
#include "shell/menumap.h"
#include "shell/ui/login.h"
#include "shell/ui/mainform.h"
#include "shell/ui/screens.h"
#include "shellfixture.h"
#include "core/docactions.h"
#include "core/ui/placeholder.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/ui/cgd.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"
#include "support/books.h"

using namespace shell;
using testing_support::ScriptedMessages;

namespace {

// A document handed to the screen of a kind.
docs::DocTarget handOver(const char* prefix, const char* number) {
  docs::DocTarget t;
  // Points at the entry that docs::kind() returns and makes no copy of the kind, so the target
  // relies on that entry staying alive.
  t.kind = &docs::kind(prefix);
  t.number = QString::fromLatin1(number);
  return t;
}

// The expected texts derive from this moment: 14:07:09 in the status bar, 24_03_05_14_07_09 in a
// backup's file name.
const QDateTime kSignInMoment(QDate(2024, 3, 5), QTime(14, 7, 9));

class MainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = std::make_unique<shelltest::ShellEnv>();
    platform::clock::fix(kSignInMoment);
  }
  // The window goes first, while the database, the data root and the fixed clock it works with are
  // still there.
  void TearDown() override {
    form_.reset();
    platform::clock::release();
    env_.reset();
  }

  // Starts the main window and signs in through the first login.
  TF_MainForm& start(const QString& op = QStringLiteral("admin"), const QString& password = {}) {
    // Must be registered before startUp(), which runs the login inside itself and does not return
    // until that screen has closed.
    modal_.on(QStringLiteral("TF_Login"), shelltest::signInWith(op, password));
    form_ = std::make_unique<TF_MainForm>();
    // EXPECT and not ASSERT: a fatal assertion returns without a value and cannot stand in a
    // function that returns a reference.
    EXPECT_TRUE(form_->startUp());
    // The start timer fires on its own only in the real program; tests run its step.
    timer1Armed_ = form_->timer1()->isActive();
    timer1Interval_ = form_->timer1()->interval();
    // Stopped after its state was noted: a test that handles events would otherwise let it fire
    // and open the tip or reminder screen in the middle of its steps.
    form_->timer1()->stop();
    // Forgets the login just shown, so a test's list of shown screens begins with its own first
    // screen.
    modal_.clear();
    return *form_;
  }

  // Searches below the window by object name and gives null for an unknown one. start() has to
  // come first, since form_ is empty until then.
  QWidget* widget(const QString& name) const { return form_->findChild<QWidget*>(name); }
  // A real mouse click on the widget, whereas dispatch() is given the button's name. The ASSERT
  // leaves just this helper; the calling test goes on after a missing button.
  void click(const QString& name) {
    auto* button = qobject_cast<QAbstractButton*>(widget(name));
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
  }
  QString lastShown() const { return modal_.shown().empty() ? QString() : modal_.shown().back().className; }
  // The column name is joined into the statement because a placeholder can stand for a value but
  // not for a name. Reloading afterwards brings the change into the settings snapshot in
  // loginState(); updating the table alone would leave the old values there.
  void setSetting(const QString& column, const QVariant& value) {
    dm().execSql(QStringLiteral("update jxc_xtcs set ") + column + QStringLiteral("=?"), {value});
    loadSystemSettings();
  }
  // A second account set "分公司帐套" whose company is called "分公司".
  void addSecondSet() {
    accountsets::AccountSetEntry entry;
    entry.sn = QStringLiteral("100002");
    entry.name = QStringLiteral("分公司帐套");
    entry.dbName = QStringLiteral("jxc_100002.mdb");
    accountsets::addAccountSet(entry);
    second_ = std::make_unique<Connection>(QStringLiteral("second_set"));
    second_->openSqliteFile(platform::paths::data(entry.dbName));
    // The short name is what the window title shows in brackets, so the two sets can be told apart
    // there.
    second_->exec(QStringLiteral("update jxc_company set c_jc='分公司'"));
  }
  // Gives file names without their folder; a folder that does not exist gives an empty list.
  QStringList backups(const QString& folder) const { return QDir(folder).entryList({QStringLiteral("*.DAT")}, QDir::Files); }

  // Declared first and so destroyed last, after the window and the connections declared below it,
  // even if TearDown did not get that far.
  std::unique_ptr<shelltest::ShellEnv> env_;
  ScriptedMessages messages_;
  shelltest::ModalScript modal_;
  shelltest::LaunchRecorder launches_;
  std::unique_ptr<TF_MainForm> form_;
  std::unique_ptr<Connection> second_;
  // The start timer as startUp() left it, noted by start() before it stops the timer; tests that
  // care about the arming have to look here and not at the timer.
  bool timer1Armed_ = false;
  int timer1Interval_ = 0;
};

}  // namespace

// Walks through all left-bar groups as admin, presses each visible button twice, and then leaves
// by the exit button.
TEST_F(MainFormTest, StartToExitAsTheAdministrator) {
  TF_MainForm& form = start();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("QuillmarVerinto管理系统 [Quillmar] 2023V1"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("RzStatusPane_Admin"))->text(), QStringLiteral("操作员：admin"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("RzStatusPane_Rj"))->text(), QStringLiteral("当前帐套:默认帐套"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("RzStatusPane_LoginTime"))->text(),
            QStringLiteral("登录时间:2024-03-05 14:07:09"));
  EXPECT_TRUE(form.isMaximized());
  EXPECT_EQ(form.currentGroup(), MenuGroup::Inbound);
  EXPECT_EQ(shelltest::logLines(), QStringList{QStringLiteral("admin|登录系统")});
  // The balancing goods has a stock row in every warehouse.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_ckxx where ck_sn not in "
                                            "(select ck_sn from jxc_kcsp where g_sn='00000000')")),
            QStringLiteral("0"));

  // Some entries have two screens, and this setting decides between them; screenFor() needs it to
  // name the class that the click should open.
  const QString costMethod = loginState().setting(QStringLiteral("cs_cs032"));
  int opened = 0;
  for (MenuGroup group : leftBarGroups()) {
    SCOPED_TRACE(groupCaption(group).toStdString());
    click(groupButtonName(group));
    // One panel at a time: clicking a group shows its own panel and hides those of the others.
    for (MenuGroup other : leftBarGroups())
      EXPECT_EQ(widget(panelName(other))->isVisible(), other == group) << panelName(other).toStdString();
    for (const MenuEntry& entry : menuMap()) {
      for (const MenuButton& button : entry.buttons) {
        if (button.group != group) continue;
        QWidget* w = widget(button.name);
        ASSERT_NE(w, nullptr) << button.name.toStdString();
        // Settings hide some buttons, such as one of the two layouts of a group, and these are
        // passed over. The count after the loops keeps that from turning into a test that presses
        // almost nothing.
        if (!w->isVisible()) continue;
        SCOPED_TRACE(button.name.toStdString());
        const ScreenRef& ref = screenFor(entry, costMethod);
        click(button.name);
        ASSERT_EQ(lastShown(), ref.className);
        EXPECT_EQ(modal_.shown().back().title, ref.caption);
        // A QPointer turns null when its dialog is deleted, so after the second click it tells a
        // reused screen from a freed one without touching freed memory.
        QPointer<QDialog> first = modal_.shown().back().dialog;
        click(button.name);
        ASSERT_EQ(lastShown(), ref.className);
        // A kept screen must be the same object on both clicks and be registered under its class
        // name. A screen of one use must be gone and must not be registered.
        if (entry.lifetime == Lifetime::Kept) {
          EXPECT_EQ(modal_.shown().back().dialog.data(), form.keptScreen(ref.className));
          EXPECT_EQ(first.data(), modal_.shown().back().dialog.data());
        } else {
          EXPECT_TRUE(first.isNull()) << "a screen of one use was not freed";
          EXPECT_EQ(form.keptScreen(ref.className), nullptr);
        }
        ++opened;
      }
    }
  }
  // A lower bound and not an exact count, so a new button does not break the test, while a group
  // that suddenly shows nothing does.
  EXPECT_GE(opened, 50);

  // These buttons lie outside the groups, so the loops above did not reach them.
  for (const char* top : {"btn_Djcx", "btn_Bqjl", "btn_ModiPwd"}) {
    const ScreenRef& ref = entryForButton(QString::fromUtf8(top))->screen;
    click(QString::fromUtf8(top));
    EXPECT_EQ(lastShown(), ref.className) << top;
  }
  click(QStringLiteral("btn_Help"));
  click(QStringLiteral("btn_Spjc"));
  ASSERT_EQ(launches_.opened.size(), 2);
  EXPECT_EQ(launches_.opened[0], platform::paths::root() + QStringLiteral("/readme2.htm"));
  EXPECT_TRUE(launches_.opened[1].startsWith(QStringLiteral("https://")));

  // The answer is laid down before the click, because the question appears and is answered while
  // the click is still being handled.
  messages_.expectQuestion(QStringLiteral("是否要退出系统？"), true);
  click(QStringLiteral("btn_Tcxt"));
  ASSERT_EQ(messages_.shown().size(), 1u);
  EXPECT_EQ(messages_.shown()[0].title, QStringLiteral("信息提醒"));
  EXPECT_TRUE(form.applicationEnded());
  EXPECT_EQ(form.appClosing(), QStringLiteral("1"));
  EXPECT_EQ(shelltest::logLines(), (QStringList{QStringLiteral("admin|登录系统"), QStringLiteral("admin|退出系统")}));
  // The name is the account set's name followed by the fixed moment as yy_MM_dd_hh_mm_ss.
  EXPECT_EQ(backups(platform::paths::backupDir()), QStringList{QStringLiteral("默认帐套24_03_05_14_07_09.DAT")});
  // The test set up no backup, yet the exit backup reads as switched on: that is why leaving made
  // a file in the standard folder.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select back_exit from jxc_backup")), QStringLiteral("1"));
}

TEST_F(MainFormTest, RestrictedRoleIsRefusedWithTheFunctionsName) {
  // The role gets single rights by area and number. In the area cggl it has just one, so one
  // button of that group opens while others of it are refused.
  shelltest::addRole(QStringLiteral("100002"), {{"cggl", {19}}, {"wlzk", {13}}, {"qtcz", {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}}});
  shelltest::addOperator(QStringLiteral("100002"), QStringLiteral("clerk"), QStringLiteral("100002"), QStringLiteral("123"));
  start(QStringLiteral("clerk"), QStringLiteral("123"));
  ASSERT_EQ(loginState().operatorName, QStringLiteral("clerk"));
  struct Case {
    const char* button;
    const char* opens;    // the screen, or "" when refused
    const char* refusal;  // the box text when refused
  };
  // Refusals name the function behind the button and add the line about warehouses. The one
  // reserved for the administrator has its own text, and the last two buttons open for this role
  // too.
  const std::vector<Case> cases = {
      {"btn_Menu1_Btn7", "TF_Cgd", ""},
      {"btn_Menu1_Btn1", "", "您没有权限进行采购进货！\r\n\r\n或者没有可用的仓库。"},
      {"btn_Menu1_Btn5", "", "您没有权限进行生产入库！\r\n\r\n或者没有可用的仓库。"},
      {"btn_Menu8_Btn7", "", "您没有权限进行现金银行！\r\n\r\n或者没有可用的仓库。"},
      {"img_Menu3_Cangku", "", "您没有权限进行库存商品变动查询！\r\n\r\n或者没有可用的仓库。"},
      {"btn_Djcx", "", "您没有权限进行单据查询！\r\n\r\n或者没有可用的仓库。"},
      {"btn_Menu6_Btn1", "TF_Spxxgl", ""},
      {"btn_Menu6_Btn6", "TF_Admin", ""},
      {"btn_Menu6_Btn7", "", "只有系统管理员才能使用此功能！"},
      {"btn_Menu6_BtnD", "TF_Xtwh", ""},
      {"btn_Bqjl", "TF_Bqjl", ""},
      {"btn_ModiPwd", "TF_PwdModi", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    modal_.clear();
    // The recorded boxes add up over the whole loop, while the screens are cleared for each case;
    // the count taken here lets a case check that it brought exactly one box, or none.
    const size_t boxes = messages_.shown().size();
    // Scripted just for the refused cases, so a box in a case that should open its screen is an
    // unexpected one.
    if (*c.refusal) messages_.expectInfo(QString::fromUtf8(c.refusal));
    form_->dispatch(QString::fromUtf8(c.button));
    if (*c.opens) {
      EXPECT_EQ(modal_.shownClasses(), QStringList{QString::fromUtf8(c.opens)});
      EXPECT_EQ(messages_.shown().size(), boxes);
    } else {
      EXPECT_TRUE(modal_.shown().empty());
      ASSERT_EQ(messages_.shown().size(), boxes + 1);
      EXPECT_EQ(messages_.shown().back().text, QString::fromUtf8(c.refusal));
      EXPECT_EQ(messages_.shown().back().title, QStringLiteral("系统提示"));
      EXPECT_EQ(messages_.shown().back().kind, platform::BoxKind::Info);
    }
  }
}

TEST_F(MainFormTest, WarehouseBindingRefusesAnOperatorOfNoWarehouse) {
  // The role does hold rights in these areas, so the refusals below come from the warehouse
  // binding and not from the role.
  shelltest::addRole(QStringLiteral("100003"), {{"cggl", {1, 2, 3}}, {"qtcz", {1}}, {"kcgl", {1}}});
  shelltest::addOperator(QStringLiteral("100007"), QStringLiteral("仓管"), QStringLiteral("100003"), QString());
  // Written before start(), because the sign-in loads the settings snapshot. With cs_cgyh=1 an
  // operator must be listed in a warehouse's ck_asn, and the next statement empties all those
  // lists.
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_cgyh=1"));
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn=''"));
  start(QStringLiteral("仓管"));
  for (const char* button : {"btn_Menu1_Btn1", "btn_Menu6_Btn1", "img_Menu1_Cangku"}) {
    SCOPED_TRACE(button);
    // Part of the box's text is enough here: the line about the warehouse is common to all three
    // refusals, the function's name before it is not.
    messages_.expectInfo(QStringLiteral("或者没有可用的仓库。"));
    form_->dispatch(QString::fromUtf8(button));
  }
  EXPECT_TRUE(modal_.shown().empty());
  form_->dispatch(QStringLiteral("btn_Bqjl"));  // needs no right
  EXPECT_EQ(lastShown(), QStringLiteral("TF_Bqjl"));
  // Listed in a warehouse: the role's rights count again.
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_asn='100007,' where ck_sn='100001'"));
  form_->dispatch(QStringLiteral("btn_Menu1_Btn1"));
  EXPECT_EQ(lastShown(), QStringLiteral("TF_Cgjh"));
}

TEST_F(MainFormTest, SettingsSwitchButtonsOnTheNextGroupClick) {
  start();
  struct Case {
    const char* setting;
    int value;
    MenuGroup group;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
  };
  // Each setting runs as a pair, on and then off, so the way back is checked as well. In the first
  // row btn_Menu1_Btn3 is there to show that a button outside the switch stays visible.
  const std::vector<Case> cases = {
      {"cs_cs007", 1, MenuGroup::Inbound, {"btn_Menu1_Btn7", "btn_Menu1_Btn8", "btn_Menu1_Btn9", "img_Menu1_Center2", "btn_Menu1_Btn3"},
       {"btn_Menu1_Btn1", "btn_Menu1_Btn2", "img_Menu1_Center"}},
      {"cs_cs007", 0, MenuGroup::Inbound, {"btn_Menu1_Btn1", "btn_Menu1_Btn2", "img_Menu1_Center", "img_Menu1_Cangku"},
       {"btn_Menu1_Btn7", "btn_Menu1_Btn8", "btn_Menu1_Btn9", "img_Menu1_Center2"}},
      {"cs_cs008", 1, MenuGroup::Outbound, {"btn_Menu2_Btn3", "btn_Menu2_Btn8", "btn_Menu2_Btn9", "img_Menu2_Center2"},
       {"btn_Menu2_Btn1", "btn_Menu2_Btn4", "img_Menu2_Center"}},
      {"cs_cs008", 0, MenuGroup::Outbound, {"btn_Menu2_Btn1", "btn_Menu2_Btn4", "img_Menu2_Center"},
       {"btn_Menu2_Btn3", "btn_Menu2_Btn8", "btn_Menu2_Btn9", "img_Menu2_Center2"}},
      {"cs_scjh", 1, MenuGroup::Production, {"btn_Menu7_Btn7", "btn_Menu7_Btn8", "btn_Menu7_Btn1"}, {}},
      {"cs_scjh", 0, MenuGroup::Production, {"btn_Menu7_Btn1", "img_Menu7_Cangku"}, {"btn_Menu7_Btn7", "btn_Menu7_Btn8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + "=" + std::to_string(c.value));
    // Goes to another group first, then changes the setting, then clicks the group under test:
    // that click is what sets its buttons, so changing the setting alone would show nothing yet.
    click(QStringLiteral("menu3_btn"));
    setSetting(QString::fromUtf8(c.setting), c.value);
    click(groupButtonName(c.group));
    for (const char* name : c.shown) EXPECT_TRUE(widget(QString::fromUtf8(name))->isVisible()) << name;
    for (const char* name : c.hidden) EXPECT_FALSE(widget(QString::fromUtf8(name))->isVisible()) << name;
  }
  // With orders on, the order layout's receipt button opens receipts.
  setSetting(QStringLiteral("cs_cs007"), 1);
  click(QStringLiteral("menu1_btn"));
  // The order layout has its own button for receipts, and it must lead to the same screen class as
  // btn_Menu1_Btn1 of the plain layout.
  click(QStringLiteral("btn_Menu1_Btn8"));
  EXPECT_EQ(lastShown(), QStringLiteral("TF_Cgjh"));
  click(QStringLiteral("btn_Menu1_Btn7"));
  EXPECT_EQ(lastShown(), QStringLiteral("TF_Cgd"));
}

// The features a new set has off are named on the panels whose screens offer them, with the
// place where they are switched on; once all are on the hint goes.
TEST_F(MainFormTest, SwitchedOffFeaturesAreNamedOnTheirPanels) {
  start();
  struct Case {
    MenuGroup group;
    std::vector<const char*> named;  // with every switch off
  };
  // The stock group has an empty list: no switch concerns its panel, so its hint stays hidden even
  // with everything off.
  const std::vector<Case> cases = {
      {MenuGroup::Inbound, {"启用采购订单功能", "启用商品折扣功能", "启用商品辅助单位、一品多码功能"}},
      {MenuGroup::Outbound, {"启用销售订单功能", "启用商品折扣功能", "启用单据收款功能", "启用商品辅助单位、一品多码功能"}},
      {MenuGroup::Accounts, {"启用单据收款功能"}},
      {MenuGroup::Stock, {}},
  };
  const QStringList switches = {"cs_cs007", "cs_cs008", "cs_jhzk", "cs_fzdw", "cs_zerocost"};
  for (const Case& c : cases) {
    SCOPED_TRACE(groupCaption(c.group).toStdString());
    // All the switches are turned off for every case, because the case before ended with them on.
    for (const QString& column : switches) setSetting(column, 0);
    // Leaving the group and coming back makes the window work out the hint anew from the changed
    // settings.
    click(QStringLiteral("menu3_btn"));
    click(groupButtonName(c.group));
    // Looked up inside the group's own panel, because the label has the same name on each panel
    // and a search from the window could return another one.
    auto* hint = widget(panelName(c.group))->findChild<QLabel*>(QStringLiteral("lblSwitchedOff"));
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->isVisible(), !c.named.empty());
    for (const char* caption : c.named) EXPECT_TRUE(hint->text().contains(QString::fromUtf8(caption))) << caption;
    if (!c.named.empty()) {
      EXPECT_TRUE(hint->text().contains(QStringLiteral("系统参数")));
    }
    for (const QString& column : switches) setSetting(column, 1);
    click(QStringLiteral("menu3_btn"));
    click(groupButtonName(c.group));
    // The same label as before: it is hidden when there is nothing to name, not removed.
    EXPECT_FALSE(hint->isVisible());
  }
}

TEST_F(MainFormTest, CostMethodChoosesTheStocktakeAndOpeningStockScreens) {
  start();
  // The same two buttons are dispatched under each cost method. With cs_cs032=0 they lead to
  // TF_Kcpd and TF_Qcjz, with 1 to TF_KcpdXc and TF_QcjzXc, and the change counts from the next
  // dispatch without a new sign-in.
  setSetting(QStringLiteral("cs_cs032"), 0);
  form_->dispatch(QStringLiteral("btn_Menu3_Btn4"));
  form_->dispatch(QStringLiteral("btn_Menu6_BtnA"));
  setSetting(QStringLiteral("cs_cs032"), 1);
  form_->dispatch(QStringLiteral("btn_Menu3_Btn4"));
  form_->dispatch(QStringLiteral("btn_Menu6_BtnA"));
  EXPECT_EQ(modal_.shownClasses(),
            (QStringList{QStringLiteral("TF_Kcpd"), QStringLiteral("TF_Qcjz"), QStringLiteral("TF_KcpdXc"), QStringLiteral("TF_QcjzXc")}));
  // The first stocktake screen stays alive, hidden, beside the other.
  EXPECT_NE(form_->keptScreen(QStringLiteral("TF_Kcpd")), nullptr);
  // Kept screens are registered by class name and not by button, so the two stocktake screens
  // behind one button do not replace each other.
  EXPECT_NE(form_->keptScreen(QStringLiteral("TF_KcpdXc")), nullptr);
  EXPECT_NE(form_->keptScreen(QStringLiteral("TF_Kcpd")), form_->keptScreen(QStringLiteral("TF_KcpdXc")));
  EXPECT_EQ(modal_.shown()[0].title, QStringLiteral("库存盘点"));
  EXPECT_EQ(modal_.shown()[1].title, QStringLiteral("库存商品期初建帐"));
}

TEST_F(MainFormTest, WholeReturnAndWholeIssueOpenTheFollowUpScreensWithoutRights) {
  // A role that may enter receipts and sales but not returns or issues.
  shelltest::addRole(QStringLiteral("100004"), {{"cggl", {1}}, {"xsgl", {1}}});
  shelltest::addOperator(QStringLiteral("100005"), QStringLiteral("开单"), QStringLiteral("100004"), QString());
  start(QStringLiteral("开单"));
  // Left-overs of an earlier hand-over. If they were still there when the receipts screen closed,
  // a return would open for a document nobody chose.
  loginState().handOvers = {handOver("CT", "stale"), handOver("LY", "stale")};
  // Acts as the operator inside the receipts screen. It closes with Rejected, so what makes the
  // main window go on is the list of hand-overs and not the dialog's result.
  modal_.on(QStringLiteral("TF_Cgjh"), [](QDialog*) {
    loginState().handOvers = {handOver("CT", "CJ24030510001"),
                              handOver("LY", "CJ24030510002")};
    return static_cast<int>(QDialog::Rejected);
  });
  // Empties the whole list, the issue's entry included. The issue screen must still open with its
  // own number, so the main window may not rely on the list surviving the return screen.
  modal_.on(QStringLiteral("TF_Cgth"), [](QDialog*) {
    loginState().handOvers.clear();  // the return screen takes the number over
    return static_cast<int>(QDialog::Rejected);
  });
  form_->dispatch(QStringLiteral("btn_Menu1_Btn1"));
  ASSERT_EQ(modal_.shownClasses(), (QStringList{QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Cgth"), QStringLiteral("TF_Bmly")}));
  EXPECT_TRUE(modal_.shown()[0].wholeReturnDocNumber.isEmpty());  // cleared before the receipts screen
  EXPECT_TRUE(modal_.shown()[0].wholeIssueDocNumber.isEmpty());
  EXPECT_EQ(modal_.shown()[1].wholeReturnDocNumber, QStringLiteral("CJ24030510001"));
  EXPECT_EQ(modal_.shown()[2].wholeIssueDocNumber, QStringLiteral("CJ24030510002"));
  // The follow-up screens are the kept ones that the menu would use, not extra copies.
  EXPECT_EQ(modal_.shown()[1].dialog.data(), form_->keptScreen(QStringLiteral("TF_Cgth")));
  EXPECT_EQ(modal_.shown()[2].dialog.data(), form_->keptScreen(QStringLiteral("TF_Bmly")));

  // A sale closed with a whole return opens sales returns; the number is cleared afterwards.
  modal_.clear();
  modal_.on(QStringLiteral("TF_Spxs"), [](QDialog*) {
    loginState().handOvers = {handOver("XT", "XS24030510001")};
    return static_cast<int>(QDialog::Rejected);
  });
  form_->dispatch(QStringLiteral("btn_Menu2_Btn1"));
  ASSERT_EQ(modal_.shownClasses(), (QStringList{QStringLiteral("TF_Spxs"), QStringLiteral("TF_Xsth")}));
  EXPECT_EQ(modal_.shown()[1].wholeReturnDocNumber, QStringLiteral("XS24030510001"));
  // No handler for TF_Xsth clears the list this time, so it is the main window that empties it
  // after the follow-up; a number left behind would stay in the shared state.
  EXPECT_TRUE(loginState().handOvers.empty());

  // Closed normally, nothing follows; and the refused return screen stays refused on its own.
  modal_.clear();
  modal_.on(QStringLiteral("TF_Spxs"), [](QDialog*) { return static_cast<int>(QDialog::Rejected); });
  form_->dispatch(QStringLiteral("btn_Menu2_Btn1"));
  EXPECT_EQ(modal_.shownClasses(), QStringList{QStringLiteral("TF_Spxs")});
  messages_.expectInfo(QStringLiteral("您没有权限进行销售退货！"));
  form_->dispatch(QStringLiteral("btn_Menu2_Btn4"));
}

// The real receipt screen from the menu: a fresh entry of today; its whole return from the
// query closes it, and the main window opens the return screen with the receipt's lines.
TEST_F(MainFormTest, TheReceiptScreenHandsAReceiptToTheReturnScreen) {
  start();
  testing_support::addGoods(QStringLiteral("G1"), QStringLiteral("螺丝"), 10, 10);
  testing_support::DocHeader h;
  h.date = QStringLiteral("2024-03-05");
  const QString number = testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), 2, 10}});
  // Stored and posted before the screens open, so that the query in the first handler has a
  // receipt to hand on.
  ASSERT_TRUE(docs::runCheck(docs::kind("CJ"), number).posted());
  modal_.on(QStringLiteral("TF_Cgjh"), [](QDialog* d) {
    // The cast fails if another class answers to this name. EXPECT does not stop the handler, and
    // ASSERT cannot be used in a lambda that returns int, hence the separate way out for null.
    auto* screen = qobject_cast<TF_Cgjh*>(d);
    EXPECT_NE(screen, nullptr);
    if (!screen) return static_cast<int>(QDialog::Rejected);
    // The draft is a new entry numbered for the fixed day, 240305 for 2024-03-05.
    EXPECT_TRUE(screen->draft().number().startsWith(QStringLiteral("CJ240305")));
    screen->showTab(documents::ui::DocTab::Query);
    // The search has to run before the hand-off, which works on the receipt that the query found.
    screen->trigger(documents::ui::DocAction::SearchQuery);
    screen->trigger(documents::ui::DocAction::HandOffReturn);
    return static_cast<int>(QDialog::Rejected);
  });
  modal_.on(QStringLiteral("TF_Cgth"), [&](QDialog* d) {
    auto* screen = qobject_cast<TF_Cgth*>(d);
    EXPECT_NE(screen, nullptr);
    if (!screen) return static_cast<int>(QDialog::Rejected);
    // The real return screen took the number over and loaded the receipt's single line by the time
    // it is shown.
    EXPECT_EQ(screen->wholeReturnOf(), number);
    EXPECT_EQ(screen->lineGrid()->rowCount(), 1);
    return static_cast<int>(QDialog::Rejected);
  });
  form_->dispatch(QStringLiteral("btn_Menu1_Btn1"));
  ASSERT_EQ(modal_.shownClasses(), (QStringList{QStringLiteral("TF_Cgjh"), QStringLiteral("TF_Cgth")}));
  EXPECT_EQ(modal_.shown()[1].wholeReturnDocNumber, number);
  EXPECT_TRUE(loginState().handOvers.empty());
}

// With purchase orders on, the order button opens the real order screen on a fresh order.
TEST_F(MainFormTest, TheOrderButtonOpensTheOrderScreen) {
  start();
  setSetting(QStringLiteral("cs_cs007"), 1);
  // The number's prefix tells the documents apart: an order starts with CD, a receipt with CJ.
  modal_.on(QStringLiteral("TF_Cgd"), [](QDialog* d) {
    auto* screen = qobject_cast<TF_Cgd*>(d);
    EXPECT_NE(screen, nullptr);
    if (screen) { EXPECT_TRUE(screen->draft().number().startsWith(QStringLiteral("CD"))); }
    return static_cast<int>(QDialog::Rejected);
  });
  form_->dispatch(QStringLiteral("btn_Menu1_Btn7"));
  EXPECT_EQ(modal_.shownClasses(), QStringList{QStringLiteral("TF_Cgd")});
}

// A re-login closes the kept screens: each opens again under the new operator's rights (the
// columns they hide) and set, as after a restore.  A re-login left without signing in keeps them.
TEST_F(MainFormTest, AReloginClosesTheKeptScreens) {
  TF_MainForm& form = start();
  modal_.on(QStringLiteral("TF_Xjyh"), [](QDialog*) { return int(QDialog::Rejected); });
  form.dispatch(QStringLiteral("btn_Menu8_Btn7"));
  // Held in a QPointer, so that the deletion by the later re-login shows as null.
  QPointer<QDialog> kept = form.keptScreen(QStringLiteral("TF_Xjyh"));
  ASSERT_FALSE(kept.isNull());
  // First the login is left without signing in: the same screen object must still be registered
  // afterwards.
  modal_.on(QStringLiteral("TF_Login"), shelltest::leaveLogin(QStringLiteral("默认帐套")));
  click(QStringLiteral("btn_Login"));
  EXPECT_EQ(form.keptScreen(QStringLiteral("TF_Xjyh")), kept.data());
  modal_.on(QStringLiteral("TF_Login"), shelltest::signInWith(QStringLiteral("admin"), QString()));
  click(QStringLiteral("btn_Login"));
  // A deletion asked for with deleteLater() waits for the event loop, which a test does not run.
  // Sending the deferred deletions by hand lets the check below see whether the screen is really
  // gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull());
  EXPECT_EQ(form.keptScreen(QStringLiteral("TF_Xjyh")), nullptr);
  form.dispatch(QStringLiteral("btn_Menu8_Btn7"));
  EXPECT_NE(form.keptScreen(QStringLiteral("TF_Xjyh")), nullptr);
}

TEST_F(MainFormTest, LeavingAReloginKeepsTheOperatorAndTheSetConnected) {
  // Added before the window starts, so that the re-login has a set to look at other than the one
  // in use.
  addSecondSet();
  TF_MainForm& form = start();
  const QString title = form.windowTitle();
  // The login is left with the other set chosen on it. Looking at a set there must not move the
  // connection or the state of the program.
  modal_.on(QStringLiteral("TF_Login"), shelltest::leaveLogin(QStringLiteral("分公司帐套")));
  click(QStringLiteral("btn_Login"));
  ASSERT_EQ(modal_.shownClasses(), QStringList{QStringLiteral("TF_Login")});
  EXPECT_EQ(loginState().accountSetDbFile, QStringLiteral("jxc.mdb"));
  EXPECT_EQ(loginState().operatorName, QStringLiteral("admin"));
  EXPECT_TRUE(dm().ADOConn.target().endsWith(QStringLiteral("/jxc.mdb")));
  // The mode that marks a re-login has to be taken back even when nobody signs in, because it
  // lives in the shared state.
  EXPECT_TRUE(loginState().dialogMode.isEmpty());
  EXPECT_FALSE(form.applicationEnded());
  EXPECT_EQ(form.windowTitle(), title);
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("RzStatusPane_Rj"))->text(), QStringLiteral("当前帐套:默认帐套"));
  // Work goes on in the set in use.
  form.dispatch(QStringLiteral("btn_Bqjl"));
  // Still the one line of the first sign-in: a re-login that was left writes neither a sign-in nor
  // an exit.
  EXPECT_EQ(shelltest::logLines(), QStringList{QStringLiteral("admin|登录系统")});
}

TEST_F(MainFormTest, ReloginIntoAnotherSetRunsTheSetSteps) {
  addSecondSet();
  // A warehouse that has no stock row for the balancing goods yet. Signing in to the set must add
  // that row, as it did for the first set.
  second_->exec(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name) values ('100009','新仓库')"));
  TF_MainForm& form = start();
  // An hour passes before the re-login, yet the status bar goes on showing 14:07:09: the time
  // there is that of the first sign-in.
  platform::clock::fix(kSignInMoment.addSecs(3600));
  modal_.on(QStringLiteral("TF_Login"), shelltest::signInWith(QStringLiteral("admin"), QString(), QStringLiteral("分公司帐套")));
  click(QStringLiteral("btn_Login"));
  EXPECT_EQ(loginState().accountSetDbFile, QStringLiteral("jxc_100002.mdb"));
  EXPECT_TRUE(dm().ADOConn.target().endsWith(QStringLiteral("/jxc_100002.mdb")));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("QuillmarVerinto管理系统 [分公司] 2023V1"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("RzStatusPane_Rj"))->text(), QStringLiteral("当前帐套:分公司帐套"));
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("RzStatusPane_LoginTime"))->text(),
            QStringLiteral("登录时间:2024-03-05 14:07:09"));
  EXPECT_EQ(second_->scalar(QStringLiteral("select count(*) from jxc_kcsp where g_sn='00000000' and ck_sn='100009'")),
            QStringLiteral("1"));
  EXPECT_EQ(second_->scalar(QStringLiteral("select log_note from jxc_log")), QStringLiteral("登录系统"));
  // The login screen of the re-login is kept for the next one.
  click(QStringLiteral("btn_Login"));
  // Two logins since start() cleared the list, and both must be the same dialog object.
  ASSERT_EQ(modal_.shown().size(), 2u);
  EXPECT_EQ(modal_.shown()[0].dialog.data(), modal_.shown()[1].dialog.data());
  // The start timer belongs to the first login; a re-login does not arm it, so the tip and the
  // reminders do not come a second time.
  EXPECT_FALSE(form.timer1()->isActive());
}

TEST_F(MainFormTest, FailingReloginStepPutsTheFormerSetBackAndTheButtonOn) {
  addSecondSet();
  // Without its settings table the set cannot be signed in to, so the step fails after the
  // operator was accepted.
  second_->exec(QStringLiteral("drop table jxc_xtcs"));
  TF_MainForm& form = start();
  // Shows that the handler really ran; without it the checks inside could be skipped unnoticed.
  bool checked = false;
  modal_.on(QStringLiteral("TF_Login"), [&](QDialog* dialog) {
    auto* login = static_cast<TF_Login*>(dialog);
    login->show();
    login->comZt()->setCurrentIndex(login->comZt()->findText(QStringLiteral("分公司帐套")));
    // Called directly and not through a key, so the exception comes straight to EXPECT_THROW. Qt
    // does not support exceptions passing through its event delivery.
    EXPECT_THROW(login->btnOKClick(), SqlError);
    // The button is turned off during a sign-in, and after a failure it must be usable again, or
    // the operator could not try another set.
    EXPECT_TRUE(login->btnOK()->isEnabled());
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(loginState().accountSetDbFile, QStringLiteral("jxc.mdb"));
    EXPECT_TRUE(dm().ADOConn.target().endsWith(QStringLiteral("/jxc.mdb")));
    checked = true;
    // Leaves the screen as an operator would after the error, so the main window sees a re-login
    // without a sign-in.
    QTest::keyClick(login->tpwd2(), Qt::Key_Escape);
    login->hide();
    return login->result();
  });
  click(QStringLiteral("btn_Login"));
  EXPECT_TRUE(checked);
  EXPECT_EQ(loginState().accountSetName, QStringLiteral("默认帐套"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("QuillmarVerinto管理系统 [Quillmar] 2023V1"));
}

TEST_F(MainFormTest, LeavingTheFirstLoginEndsTheProgramWithoutTheExitQuestion) {
  modal_.on(QStringLiteral("TF_Login"), shelltest::leaveLogin());
  // Builds its own window, because start() expects startUp() to succeed.
  TF_MainForm form;
  EXPECT_FALSE(form.startUp());
  EXPECT_TRUE(form.applicationEnded());
  EXPECT_FALSE(form.timer1()->isActive());
  // The program has already ended, so closing asks nothing, logs nothing and makes no backup.
  form.close();
  EXPECT_TRUE(messages_.shown().empty());
  EXPECT_TRUE(shelltest::logLines().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(platform::paths::backupDir()));
}

TEST_F(MainFormTest, TipAndRemindersOnceAfterTheFirstLogin) {
  struct Case {
    int tip;
    int reminders;
    QStringList opened;
  };
  // The tip comes before the reminders when both are on, and with both off the timer opens
  // nothing.
  const std::vector<Case> cases = {
      {0, 1, {QStringLiteral("TF_Sjtx")}},
      {1, 1, {QStringLiteral("TF_Mryt"), QStringLiteral("TF_Sjtx")}},
      {1, 0, {QStringLiteral("TF_Mryt")}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tip) + std::to_string(c.reminders));
    // Set before start(), so that the sign-in of this case loads the new values.
    dm().execSql(QStringLiteral("update jxc_xtcs set cs_mryt=?,cs_tx=?"), {c.tip, c.reminders});
    TF_MainForm& form = start();
    EXPECT_TRUE(timer1Armed_);
    EXPECT_EQ(timer1Interval_, 200);
    // Started again because start() had stopped it. The step must then stop the timer itself,
    // since a repeating timer would open the same screens again.
    form.timer1()->start();
    form.Timer1Timer();
    EXPECT_EQ(modal_.shownClasses(), c.opened);
    EXPECT_FALSE(form.timer1()->isActive());
    for (const auto& shown : modal_.shown()) EXPECT_TRUE(shown.dialog.isNull()) << "freed after its one use";
    // Each case needs a window of its own: the tip and the reminders belong to the first login of
    // a window.
    form_.reset();
  }
}

TEST_F(MainFormTest, TimedBackupRunsOnItsTimerAndLeavingThenMakesNone) {
  const QString folder = env_->root() + QStringLiteral("/timed");
  QDir().mkpath(folder);
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,2,15,?,0)"),
               {folder});
  TF_MainForm& form = start();
  EXPECT_TRUE(form.timerBackUp()->isActive());
  // back_sj counts hours: 2 × 3600 × 1000 = 7200000 ms.
  EXPECT_EQ(form.timerBackUp()->interval(), 7200000);
  form.TimerBackUpTimer();
  EXPECT_EQ(backups(folder), QStringList{QStringLiteral("默认帐套24_03_05_14_07_09.DAT")});

  // A minute later, so a backup made on exit would carry another name and the folder would hold
  // two files instead of one.
  platform::clock::fix(kSignInMoment.addSecs(60));
  messages_.expectQuestion(QStringLiteral("是否要退出系统？"), true);
  form.close();
  EXPECT_TRUE(form.applicationEnded());
  EXPECT_EQ(backups(folder).size(), 1);  // only the timed backup is on: none on exit
  EXPECT_FALSE(QFileInfo::exists(platform::paths::backupDir()));
}

// The timed backup's folder went away (a drive unplugged): no box stops the work; the status
// bar says it once with the folder and the reason, each failure is logged, and the next
// backup that succeeds clears it; a failure after that is told again.
TEST_F(MainFormTest, ATimedBackupThatFailsIsToldOnceAndLoggedUntilOneSucceeds) {
  const QString folder = env_->root() + QStringLiteral("/usb");
  QDir().mkpath(folder);
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,1,15,?,0)"),
               {folder});
  TF_MainForm& form = start();
  auto* pane = form.findChild<QLabel*>(QStringLiteral("RzStatusPane_Backup"));
  ASSERT_NE(pane, nullptr);
  // Counts failures by the beginning of the note, because the rest names the folder and the
  // reason.
  const auto logged = [] {
    return dm().queryScalar(QStringLiteral("select count(*) from jxc_log where log_note like '定时备份失败%'")).toInt();
  };
  // The folder is still there, so this backup succeeds and the notice stays hidden.
  form.TimerBackUpTimer();
  EXPECT_TRUE(pane->isHidden());
  ASSERT_TRUE(QDir(folder).removeRecursively());
  // The notice carries the minute of the failure, the folder with its closing separator and the
  // reason.
  const QString told = QStringLiteral("定时备份失败（2024-03-05 14:07）：") + QDir::toNativeSeparators(folder + QStringLiteral("/")) +
                       QStringLiteral("，文件夹不存在");
  struct Tick {
    bool folderThere;
    bool shown;
    const char* text;  // "" none, "t" the first failure's notice
    int logged;
  };
  // One tick an hour: the failure at 14:07 is told, and the one at 15:07 is logged but leaves the
  // first text standing. The success at 16:07 clears it, and the failure at 17:07 is told with its
  // own time. The log counts 1, 2, 2, 3.
  const std::vector<Tick> ticks = {{false, true, "t", 1}, {false, true, "t", 2}, {true, false, "", 2},
                                   {false, true, "u", 3}};
  for (size_t i = 0; i < ticks.size(); ++i) {
    SCOPED_TRACE(i);
    if (ticks[i].folderThere) {
      QDir().mkpath(folder);
    } else {
      // Also runs when the folder is already gone. On the last tick it removes the backup of the
      // tick before along with the folder.
      QDir(folder).removeRecursively();
    }
    platform::clock::fix(kSignInMoment.addSecs(3600 * qint64(i)));
    form.TimerBackUpTimer();  // no box: the scripted messages would fail on one
    EXPECT_EQ(!pane->isHidden(), ticks[i].shown);
    if (QByteArray(ticks[i].text) == "t") {
      EXPECT_EQ(pane->text(), told);
    } else if (QByteArray(ticks[i].text) == "u") {
      EXPECT_TRUE(pane->text().startsWith(QStringLiteral("定时备份失败（2024-03-05 17:07）：")));
    }
    if (!ticks[i].shown) {
      EXPECT_TRUE(pane->text().isEmpty());
    }
    EXPECT_EQ(logged(), ticks[i].logged);
  }
  // The logged note has no time in its text, unlike the notice in the status bar.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select log_note from jxc_log where log_note like '定时备份失败%' order by id limit 1")),
            QStringLiteral("定时备份失败：") + QDir::toNativeSeparators(folder + QStringLiteral("/")) + QStringLiteral("，文件夹不存在"));
  EXPECT_EQ(backups(folder).size(), 0u) << "the failure after the success left nothing";
  EXPECT_TRUE(messages_.shown().empty());
}

// Lines a desk of the operator left unsaved (it ended without signing out) are offered at sign-in
// before the screens that open by themselves afterwards (the event reminder), which had covered
// the question; "否" deletes them.
TEST_F(MainFormTest, LeftLinesAreOfferedBeforeTheScreensThatOpenThemselves) {
  dm().execSql(QStringLiteral("update jxc_xtcs set cs_tx=1"));
  // No presence row exists for admin, so no other desk can still be holding this line and it is
  // offered.
  dm().execSql(QStringLiteral("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl,a_name) values ('XS24030510001','G1',2,'admin')"));
  // Looks at the window at the moment a box appears, before the answer is given; afterwards the
  // state during the question could no longer be seen.
  struct Watching : ScriptedMessages {
    std::function<void()> atEachBox;
    platform::Answer show(const platform::MessageRequest& request) override {
      if (atEachBox) atEachBox();
      return ScriptedMessages::show(request);
    }
  } messages;
  messages.expectQuestion(QStringLiteral("商品销售单 XS24030510001：1条"), false);
  // Begins as true, so the check below fails if no box ever came.
  bool openingPending = true;
  // start() assigns form_ before it calls startUp(), so the window can be reached while the
  // question is open. An armed start timer at that point could put the reminder over the question.
  messages.atEachBox = [&] { openingPending = form_ && form_->timer1()->isActive(); };
  start();
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_FALSE(openingPending);
  EXPECT_TRUE(timer1Armed_);  // armed again once answered
  // The scripted answer was no, so the unsaved line is deleted and not kept.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_lsxssp")), QStringLiteral("0"));
}

TEST_F(MainFormTest, PresenceRowLivesFromSignInToExit) {
  TF_MainForm& form = start();
  const auto beat = [] { return dm().queryScalar(QStringLiteral("select a_name||'|'||on_beat from jxc_online")); };
  EXPECT_EQ(beat(), QStringLiteral("admin|2024-03-05 14:07:09"));
  EXPECT_TRUE(form.timerPresence()->isActive());
  // A beat every 60 s, while another desk counts as signed in for less than 180 s; a longer
  // interval here would make a working desk look gone.
  EXPECT_EQ(form.timerPresence()->interval(), 60000);
  platform::clock::fix(kSignInMoment.addSecs(60));
  form.TimerPresenceTimer();
  EXPECT_EQ(beat(), QStringLiteral("admin|2024-03-05 14:08:09"));
  messages_.expectQuestion(QStringLiteral("是否要退出系统？"), true);
  form.close();
  EXPECT_TRUE(form.applicationEnded());
  // Closing removes the row, and the connection can still be queried afterwards.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_online")), QStringLiteral("0"));
}

TEST_F(MainFormTest, BothBackupsOnMakeExactlyOneOnExit) {
  const QString folder = env_->root() + QStringLiteral("/both");
  QDir().mkpath(folder);
  // Timed and exit backup are both on for the same folder; leaving counts as the exit backup, as
  // the timer step was not called here.
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,12,15,?,1)"),
               {folder});
  TF_MainForm& form = start();
  messages_.expectQuestion(QStringLiteral("是否要退出系统？"), true);
  // Escape on the main window goes the same way as closing it, the question included.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.applicationEnded());
  EXPECT_EQ(backups(folder), QStringList{QStringLiteral("默认帐套24_03_05_14_07_09.DAT")});
}

// The exit backup's folder is gone (the program moved, a drive is missing): leaving says so
// before the program closes.
TEST_F(MainFormTest, AnExitBackupThatCannotBeMadeSaysSoBeforeClosing) {
  // The folder is named in the settings but not created. back_auto is 0, so the message below
  // comes from the exit backup alone.
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,1)"),
               {QString(env_->root() + QStringLiteral("/gone"))});
  TF_MainForm& form = start();
  // Question first, then the failure: the backup is tried after the operator has agreed to leave.
  // Its failure is told but does not hold the program open.
  messages_.expectQuestion(QStringLiteral("是否要退出系统？"), true);
  // One message, naming the folder.
  messages_.expectInfo(QStringLiteral("备份失败，文件夹不存在！\r\n\r\n备份路径：") +
                       QDir::toNativeSeparators(env_->root() + QStringLiteral("/gone/")));
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.applicationEnded());
  EXPECT_TRUE(messages_.allConsumed());
}

TEST_F(MainFormTest, ReloginIntoASetWithoutTimedBackupStopsTheTimer) {
  addSecondSet();
  // Written to the first set. The second set has no timed backup, so a timer still running after
  // the re-login would be acting on the settings of the set just left.
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,1,15,?,0)"),
               {env_->root()});
  TF_MainForm& form = start();
  ASSERT_TRUE(form.timerBackUp()->isActive());
  modal_.on(QStringLiteral("TF_Login"), shelltest::signInWith(QStringLiteral("admin"), QString(), QStringLiteral("分公司帐套")));
  form.dispatch(QStringLiteral("btn_Login"));
  EXPECT_FALSE(form.timerBackUp()->isActive());
}

// Switching groups never changes the window's size: the tallest group (系统设置) does not
// push it past the screen, before or after it was shown.
TEST_F(MainFormTest, TheWindowKeepsItsSizeWhateverGroupIsShown) {
  TF_MainForm& form = start();
  // The window starts maximized, and a size set with resize() would mean little until it is back
  // to normal.
  form.showNormal();
  form.resize(1024, 700);
  // Lets the pending layout and resize events run, so the size noted below is the settled one.
  QCoreApplication::processEvents();
  const QSize size = form.size();
  // The smallest size the layout allows. Above 1024×700 the window would be pushed larger than
  // asked, so it must fit and must not change with the group shown.
  const QSize least = form.minimumSizeHint();
  EXPECT_LE(least.height(), 700);
  EXPECT_LE(least.width(), 1024);
  const auto groups = leftBarGroups();
  // Every group after every other, the later groups back to the earlier ones included.
  for (MenuGroup from : groups)
    for (MenuGroup to : groups) {
      // Each ordered pair is clicked, a group after itself included, because a panel's size could
      // make itself felt when it appears or when it goes.
      click(groupButtonName(from));
      click(groupButtonName(to));
      QCoreApplication::processEvents();
      SCOPED_TRACE(groupCaption(from).toStdString() + " → " + groupCaption(to).toStdString());
      ASSERT_EQ(form.currentGroup(), to);
      EXPECT_EQ(form.size(), size);
      EXPECT_EQ(form.minimumSizeHint(), least);
      EXPECT_TRUE(widget(panelName(to))->isVisible());
    }
}

// The help pages and the video tutorial say why they do not open instead of doing nothing.
TEST_F(MainFormTest, HelpThatCannotOpenSaysSo) {
  TF_MainForm& form = start();
  // A hook that returns false stands for a target that did not open. The former one is kept and
  // put back at the end.
  const platform::LaunchHook recorder = platform::setLaunchHook([](const QString&) { return false; });
  // Three ways to help, three targets: F1 opens readme.htm, the help button readme2.htm, the
  // tutorial button a web address. The boxes name the target, so the operator can open it himself.
  messages_.expectInfo(helpNotOpenedText(QDir::toNativeSeparators(platform::paths::root() + QStringLiteral("/readme.htm"))));
  messages_.expectInfo(helpNotOpenedText(QDir::toNativeSeparators(platform::paths::root() + QStringLiteral("/readme2.htm"))));
  messages_.expectInfo(videoNotOpenedText(videoTutorialUrl()));
  QTest::keyClick(&form, Qt::Key_F1);
  click(QStringLiteral("btn_Help"));
  click(QStringLiteral("btn_Spjc"));
  // Without a copy in the data root, the page beside the program is opened.
  QFile::remove(platform::paths::root() + QStringLiteral("/readme.htm"));
  QStringList opened;
  // Captures a local list by reference, so it has to be replaced before the test returns.
  platform::setLaunchHook([&opened](const QString& target) {
    opened << target;
    return true;
  });
  // Whether a page lies beside the test program depends on where it runs, so both outcomes are
  // covered: the page is opened, or a box says that it is missing.
  const QString besideProgram = platform::paths::shippedFile(QStringLiteral("readme.htm"));
  if (besideProgram.isEmpty()) messages_.expectInfo(helpMissingText(QStringLiteral("readme.htm")));
  QTest::keyClick(&form, Qt::Key_F1);
  if (besideProgram.isEmpty()) {
    EXPECT_TRUE(opened.isEmpty());
  } else {
    EXPECT_EQ(besideProgram, platform::paths::programDir() + QStringLiteral("/readme.htm"));
    EXPECT_EQ(opened, QStringList{besideProgram});
  }
  platform::setLaunchHook(recorder);
  EXPECT_TRUE(messages_.allConsumed());
}

TEST_F(MainFormTest, AnsweringNoKeepsTheWindowAndF1OpensTheHelp) {
  TF_MainForm& form = start();
  // The answer no must undo the whole exit: the window stays, no exit line is logged, no backup
  // folder appears, and appClosing() stays empty, where a real exit sets it to "1".
  messages_.expectQuestion(QStringLiteral("是否要退出系统？"), false);
  form.close();
  EXPECT_FALSE(form.applicationEnded());
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(form.appClosing().isEmpty());
  EXPECT_EQ(shelltest::logLines(), QStringList{QStringLiteral("admin|登录系统")});
  EXPECT_FALSE(QFileInfo::exists(platform::paths::backupDir()));

  // Another group is shown first, and F1 still opens the general help page.
  click(QStringLiteral("menu4_btn"));
  QTest::keyClick(&form, Qt::Key_F1);
  EXPECT_EQ(launches_.opened, QStringList{platform::paths::root() + QStringLiteral("/readme.htm")});
}

namespace {

// A short name changed in 系统设置 shows in the title as soon as the screen closes.
TEST_F(MainFormTest, TheTitleShowsAChangedShortNameAtOnce) {
  TF_MainForm& form = start();
  // Changes the name while the settings screen is open, as saving there would. The title is right
  // afterwards just if the main window reads the company again once the screen has closed.
  modal_.on(QStringLiteral("TF_Xtcs"), [](QDialog*) {
    dm().execSql(QStringLiteral("update jxc_company set c_jc=?"), {QStringLiteral("新简称")});
    return int(QDialog::Accepted);
  });
  form.dispatch(QStringLiteral("btn_Menu6_Btn5"));
  EXPECT_EQ(lastShown(), QStringLiteral("TF_Xtcs"));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("QuillmarVerinto管理系统 [新简称] 2023V1"));
}

}  // namespace
