/*
 * Drives the administration dialogs as a user would: widgets are found by object name, clicked or
 * typed into, and the outcome is checked both in the rows the screen shows and in the database. A
 * modal dialog blocks the call that opens it, so its steps are queued in a ModalScript before the
 * click and run while it is open. Expected message boxes and their answers are likewise queued in
 * ScriptedMessages before the action that raises them. Operators, passwords and roles are covered,
 * along with the rights check of the main window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include "adminfixture.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "core/ui/numberedit.h"
#include "platform/ui/grid/datagrid.h"
#include "screenhelpers.h"
#include "shell/menumap.h"
#include "shell/ui/admin.h"
#include "shell/ui/mainform.h"
#include "shell/ui/pwdmodi.h"
#include "shell/ui/role.h"
#include "shell/ui/role_add.h"
#include "shell/ui/screens.h"

namespace {

using testing_support::ScriptedMessages;

class AdminScreensTest : public AdminDbTest {
 protected:
  static QString storedPwd(const QString& name) {
    return scalar(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {name});
  }
  // A widget that is not found is skipped here; nothing is typed and the dialog's later checks go
  // on.
  static void fill(QDialog* d, const char* name, const QString& text) {
    if (auto* e = child<QLineEdit>(d, name)) e->setText(text);
  }
};

TEST_P(AdminScreensTest, TheMainWindowOpensTheScreensByRight) {
  struct Case {
    const char* button;
    const char* screen;
  };
  const Case cases[] = {{"btn_Menu6_Btn6", "TF_Admin"}, {"btn_Menu6_Btn5", "TF_Xtcs"}, {"btn_Menu6_Btn7", "TF_Role"},
                        {"btn_Bqjl", "TF_Bqjl"},        {"btn_ModiPwd", "TF_PwdModi"},
                        {"btn_Menu6_Btn9", "TF_User"},  {"btn_Menu6_Btn8", "TF_Ckgl"},
                        {"btn_Menu6_Btn1", "TF_Spxxgl"}};
  // One main window serves the whole test, including the part after the change of operator.
  TF_MainForm main;
  for (const Case& c : cases) {
    ModalScript modal;
    // Returning Rejected closes the dialog again, so that dispatch() returns and the loop can go
    // on.
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d->metaObject()->className(), QByteArray(c.screen));
      return int(QDialog::Rejected);
    });
    main.dispatch(QString::fromLatin1(c.button));
  }
  // The tip of the day, which the main window opens after the first login.
  for (const char* cls : {"TF_Mryt"}) {
    // The screen is created without a parent, so the unique_ptr is its only owner.
    std::unique_ptr<QDialog> d(shell::createScreen({QString::fromLatin1(cls), QString(), shell::Availability::Built}, nullptr));
    EXPECT_EQ(d->metaObject()->className(), QByteArray(cls));
  }

  // An operator without the rights is refused; the roles screen is the administrator's alone.
  addRole(QStringLiteral("100002"), QStringLiteral("录入员"), QStringLiteral("11111000000"));
  // The main window was built under the administrator, so the refusals below show that rights are
  // checked at the moment of the dispatch, against the current login state.
  signInAs(QStringLiteral("张三"), QStringLiteral("100002"), QStringLiteral("100002"));
  ScriptedMessages boxes;
  // The texts are queued in the order of the three dispatches below: operators, settings, roles.
  // No dialog script is queued, since none may open.
  boxes.expectInfo(shell::refusalText(QStringLiteral("操作员设置！")));
  boxes.expectInfo(shell::refusalText(QStringLiteral("系统设置！")));
  boxes.expectInfo(QStringLiteral("只有系统管理员才能使用此功能！"));
  main.dispatch(QStringLiteral("btn_Menu6_Btn6"));
  main.dispatch(QStringLiteral("btn_Menu6_Btn5"));
  main.dispatch(QStringLiteral("btn_Menu6_Btn7"));
}

TEST_P(AdminScreensTest, AddingAnOperatorThroughTheDialog) {
  // The role has to exist before the dialog opens, as it is picked from the role list further
  // down.
  addRole(QStringLiteral("100002"), QStringLiteral("业务员"));
  TF_Admin screen;
  ASSERT_EQ(screen.shownRows().size(), 1);
  EXPECT_EQ(screen.grid()->footerText(QStringLiteral("a_sn")), QStringLiteral("数量：1"));
  ScriptedMessages boxes;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Admin_Add"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("增加操作员"));
    auto* role = child<QComboBox>(d, "comRole");
    EXPECT_EQ(role->currentText(), QStringLiteral("系统管理员"));  // the first role
    EXPECT_TRUE(child<QCheckBox>(d, "chkPos")->isHidden());
    // In the add dialog this box does not exist at all, whereas the modify dialog has it; hence
    // the plain findChild(), for which a null result is the expected one.
    EXPECT_EQ(d->findChild<QCheckBox*>(QStringLiteral("chkJy")), nullptr);
    // A refusal leaves the dialog open with its entries.
    boxes.expectInfo(QStringLiteral("用户名称必须填写！"));
    // The name is still empty here, so F5 must try to save and be refused.
    QTest::keyClick(d, Qt::Key_F5);
    EXPECT_NE(d->result(), int(QDialog::Accepted));
    fill(d, "tname", QStringLiteral("张三"));
    fill(d, "tpwd", QStringLiteral("a-1"));
    fill(d, "tpwd1", QStringLiteral("a-2"));
    boxes.expectInfo(QStringLiteral("两次密码输入不一致！"));
    // The name is now valid and only the passwords differ, so this refusal has a single cause. The
    // name must survive it.
    click(d, "btnOK");
    EXPECT_EQ(child<QLineEdit>(d, "tname")->text(), QStringLiteral("张三"));
    fill(d, "tpwd1", QStringLiteral("a-1"));
    // The role is chosen by its text, so the test does not depend on its place in the list.
    role->setCurrentIndex(role->findText(QStringLiteral("业务员")));
    click(d, "btnOK");
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    return d->result();
  });
  click(&screen, "btn_Add");
  // The row count shows that the screen reloads its list once the dialog is accepted.
  ASSERT_EQ(screen.shownRows().size(), 2);
  EXPECT_EQ(screen.shownRows()[1].name, QStringLiteral("张三"));
  EXPECT_EQ(screen.shownRows()[1].roleSn, QStringLiteral("100002"));
  EXPECT_EQ(screen.grid()->footerText(QStringLiteral("a_sn")), QStringLiteral("数量：2"));
  // The stored text is checked with verifyPassword() and not compared with "a-1", as it is a hash.
  EXPECT_TRUE(passwords::verifyPassword(QStringLiteral("a-1"), storedPwd(QStringLiteral("张三"))));
}

TEST_P(AdminScreensTest, TheModifyDialogNeverShowsAStoredPassword) {
  addRole(QStringLiteral("100002"), QStringLiteral("业务员"));
  // The update has no condition; the built-in operator is the only one at this point.
  exec(QStringLiteral("update jxc_admin set a_pwd=?"), {passwords::hashPassword(QStringLiteral("secret"))});
  TF_Admin screen;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("修改操作员"));
    EXPECT_EQ(child<QLineEdit>(d, "tname")->text(), QStringLiteral("admin"));
    EXPECT_EQ(child<QLineEdit>(d, "tpwd")->text(), QString());
    EXPECT_EQ(child<QLineEdit>(d, "tpwd1")->text(), QString());
    // For the built-in administrator the role and the disabled mark are locked, so he can neither
    // lose his rights nor be shut out through this dialog.
    EXPECT_FALSE(child<QComboBox>(d, "comRole")->isEnabled());
    EXPECT_FALSE(child<QCheckBox>(d, "chkJy")->isEnabled());
    EXPECT_EQ(child<QComboBox>(d, "comRole")->currentText(), QStringLiteral("系统管理员"));
    // Confirming with both password boxes empty means "unchanged": the check after the dialog
    // still finds the old password, not an empty one.
    click(d, "btnOK");
    return d->result();
  });
  ASSERT_TRUE(screen.selectOperator(QStringLiteral("admin")));
  click(&screen, "btn_Modi");
  EXPECT_TRUE(passwords::verifyPassword(QStringLiteral("secret"), storedPwd(QStringLiteral("admin"))));
}

TEST_P(AdminScreensTest, DeletingCopyingAndPasting) {
  addRole(QStringLiteral("100002"), QStringLiteral("业务员"));
  exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_zreoje,a_jy,a_jyt) values ('100002','张三','100002','',3,0,0)"));
  TF_Admin screen;
  QAction* paste = screen.popupMenu()->findChild<QAction*>(QStringLiteral("btnRPaste"));
  ASSERT_NE(paste, nullptr);
  // Pasting needs something copied first, so the action starts disabled and is enabled by the
  // copy.
  EXPECT_FALSE(paste->isEnabled());
  ASSERT_TRUE(screen.selectOperator(QStringLiteral("张三")));
  screen.popupMenu()->findChild<QAction*>(QStringLiteral("btnRCopy"))->trigger();
  EXPECT_TRUE(paste->isEnabled());
  // Pasting twice shows that one copy can be used again. Each new name ends in the new code,
  // 100003 and then 100004, which keeps the two apart.
  paste->trigger();
  paste->trigger();
  QStringList names;
  for (const operators::OperatorRow& r : screen.shownRows()) names << r.name;
  EXPECT_EQ(names, (QStringList{"admin", "张三", "复制 张三100003", "复制 张三100004"}));

  ScriptedMessages boxes;
  ASSERT_TRUE(screen.selectOperator(QStringLiteral("admin")));
  boxes.expectInfo(QStringLiteral("内置系统管理员不能删除！"));
  click(&screen, "btn_Dele");
  ASSERT_TRUE(screen.selectOperator(QStringLiteral("张三")));
  // The scripted answer is no: the question is shown, but the row must stay.
  boxes.expectQuestion(QStringLiteral("您确定要删除当前操作员吗！"), false);
  click(&screen, "btn_Dele");
  // The last box is the deletion question, which must have No as its default button; the first is
  // the notice about the built-in administrator.
  EXPECT_TRUE(boxes.shown().back().defaultNo);
  EXPECT_FALSE(boxes.shown().front().defaultNo) << "a notice has no default to choose";
  EXPECT_EQ(screen.shownRows().size(), 4);
  boxes.expectQuestion(QStringLiteral("您确定要删除当前操作员吗！"), true);
  // The operator was not selected again after the refusal, so the current row must still be his
  // for the right one to be deleted.
  click(&screen, "btn_Dele");
  EXPECT_EQ(screen.shownRows().size(), 3);
  EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("a_name='张三'")), 0);
}

// The rounding amount takes what is typed, also when F5 saves while the cursor is still in
// the box, and reads back; a negative amount is refused with a message.
TEST_P(AdminScreensTest, TheRoundingAmountIsStoredAsTyped) {
  // The last column follows from the display with two decimals: 5.5 is shown again as 5.50, and
  // one Backspace leaves 5.5; 123456.00 becomes 123456.0. An empty refusal means that the amount
  // is stored.
  struct Case {
    const char* typed;
    const char* refusal;
    double stored;
    const char* shownAfterBackspace;
  } cases[] = {{"5.5", "", 5.5, "5.5"}, {"123456", "", 123456, "123456.0"}, {"-5", "抹零金额不能小于0！", 0, ""}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The database is kept across the loop, so each case needs an operator name of its own.
    const QString name = QStringLiteral("操作员%1").arg(++n);
    TF_Admin screen;
    ScriptedMessages boxes;
    ModalScript modal;
    modal.then([&](QDialog* d) {
      fill(d, "tname", name);
      auto* amount = child<NumberEdit>(d, "tzreoje");
      // Selecting everything first makes the typed text replace the amount already in the box
      // instead of being added to it.
      amount->findChild<QLineEdit*>()->selectAll();
      QTest::keyClicks(amount->findChild<QLineEdit*>(), QString::fromLatin1(c.typed));
      // While typing goes on the text must stay as typed; reformatting it at this point would move
      // the cursor.
      EXPECT_EQ(amount->findChild<QLineEdit*>()->text(), QString::fromLatin1(c.typed));
      if (*c.refusal) boxes.expectInfo(QString::fromUtf8(c.refusal));
      // The key goes to the dialog and nothing moves the focus out of the box first, so saving
      // itself has to take over the typed amount.
      QTest::keyClick(d, Qt::Key_F5);
      EXPECT_EQ(d->result() == QDialog::Accepted, !*c.refusal);
      return d->result();
    });
    click(&screen, "btn_Add");
    if (*c.refusal) {
      // A refused amount must keep the whole operator from being stored, not just the amount.
      EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("a_name=?"), {name}), 0);
      continue;
    }
    EXPECT_NEAR(scalar(QStringLiteral("select a_zreoje from jxc_admin where a_name=?"), {name}).toDouble(), c.stored, 1e-8);
    // The modify dialog shows the stored amount, and the box stays editable.
    ASSERT_TRUE(screen.selectOperator(name));
    modal.then([&](QDialog* d) {
      auto* amount = child<NumberEdit>(d, "tzreoje");
      EXPECT_NEAR(amount->value(), c.stored, 1e-8);
      // Moving to the end without selecting makes Backspace delete one character and not the whole
      // text.
      amount->findChild<QLineEdit*>()->end(false);
      QTest::keyClick(amount->findChild<QLineEdit*>(), Qt::Key_Backspace);
      EXPECT_EQ(amount->findChild<QLineEdit*>()->text(), QString::fromLatin1(c.shownAfterBackspace));
      return int(QDialog::Rejected);
    });
    click(&screen, "btn_Modi");
  }
}

// After a change the edited operator stays the current row, also when the change moves
// him in the list (a disabled operator is listed last).
TEST_P(AdminScreensTest, TheEditedOperatorStaysTheCurrentRow) {
  exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jy,a_jyt) values ('100002','张三','100001','',0,0)"));
  exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jy,a_jyt) values ('100003','李四','100001','',0,0)"));
  TF_Admin screen;
  ModalScript modal;
  // The order matters, as the second pass enables again what the first disabled. With three
  // operators 张三 moves to row 2, behind 李四, and then back to row 1, behind admin.
  for (bool disable : {true, false}) {
    SCOPED_TRACE(disable);
    ASSERT_TRUE(screen.selectOperator(QStringLiteral("张三")));
    modal.then([&](QDialog* d) {
      child<QCheckBox>(d, "chkJy")->setChecked(disable);
      click(d, "btnOK");
      return d->result();
    });
    click(&screen, "btn_Modi");
    // The row is read after the list was reloaded; checking the name as well rules out that only
    // the old row number was kept.
    const int row = screen.grid()->currentRow();
    ASSERT_EQ(row, disable ? 2 : 1);
    EXPECT_EQ(screen.shownRows()[row].name, QStringLiteral("张三"));
  }
}

TEST_P(AdminScreensTest, SearchingFiltersTheList) {
  exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('100002','张三','100001',0,0)"));
  exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('100003','Ann','100001',0,0)"));
  TF_Admin screen;
  auto* key = child<QLineEdit>(&screen, "tkey");
  QTest::keyClicks(key, QStringLiteral("a'%n"));  // the symbols are dropped as they are typed
  EXPECT_EQ(key->text(), QStringLiteral("an"));
  // The key "an" finds "Ann", so case is ignored; neither admin nor 张三 contains it.
  QTest::keyClick(&screen, Qt::Key_F2);
  ASSERT_EQ(screen.shownRows().size(), 1);
  EXPECT_EQ(screen.shownRows()[0].name, QStringLiteral("Ann"));
  // No name contains 10000, so finding all three operators shows that the search looks at more
  // than the name.
  key->setText(QStringLiteral("10000"));
  click(&screen, "btnSearch2");
  EXPECT_EQ(screen.shownRows().size(), 3);
}

TEST_P(AdminScreensTest, ChangingTheOwnPasswordOnTheScreen) {
  TF_PwdModi screen;
  EXPECT_EQ(child<QLabel>(&screen, "lAdmin")->text(), QStringLiteral("admin"));
  ScriptedMessages boxes;
  // The old password is left empty, which is the right one here, so only the differing new
  // passwords are wrong. The second attempt reverses this: the new ones match and the old one is
  // wrong.
  child<QLineEdit>(&screen, "tnewpwd")->setText(QStringLiteral("n1"));
  child<QLineEdit>(&screen, "tnewpwd2")->setText(QStringLiteral("n2"));
  boxes.expectInfo(QStringLiteral("两次密码输入不一致，不能修改密码！"));
  QTest::keyClick(&screen, Qt::Key_F5);
  child<QLineEdit>(&screen, "tOldPwd")->setText(QStringLiteral("wrong"));
  child<QLineEdit>(&screen, "tnewpwd2")->setText(QStringLiteral("n1"));
  boxes.expectInfo(QStringLiteral("当前密码错误，不能修改密码！"));
  click(&screen, "btnOK");
  child<QLineEdit>(&screen, "tOldPwd")->clear();
  boxes.expectInfo(QStringLiteral("密码修改成功！"));
  click(&screen, "btnOK");
  EXPECT_EQ(screen.result(), int(QDialog::Accepted));
  EXPECT_TRUE(passwords::verifyPassword(QStringLiteral("n1"), storedPwd(QStringLiteral("admin"))));
  // The next showing starts empty.
  screen.FormActivate();
  EXPECT_EQ(child<QLineEdit>(&screen, "tnewpwd")->text(), QString());
}

// The item of the tree with the caption.
QTreeWidgetItem* treeItem(QTreeWidget* tree, const QString& caption) {
  // The rights sit below the group items, so the search must be recursive; the exact match keeps a
  // caption from also finding longer ones that contain it. With several matches the first is
  // taken.
  const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
  return found.isEmpty() ? nullptr : found.first();
}

TEST_P(AdminScreensTest, ANewRoleStartsWithEveryRightAndStoresTheTree) {
  TF_Role screen;
  EXPECT_EQ(screen.grid()->footerText(QStringLiteral("r_sn")), QStringLiteral("记录数：1"));
  ModalScript modal;
  modal.then([&](QDialog* d) {
    // The screen tells the dialog its mode through the shared login state, and must empty it again
    // once the dialog is closed, as checked after the click.
    EXPECT_EQ(loginState().dialogMode, QStringLiteral("add"));
    auto* tree = child<QTreeWidget>(d, "chkTree");
    EXPECT_EQ(tree->topLevelItemCount(), 7);
    EXPECT_TRUE(child<QCheckBox>(d, "chkSele")->isChecked());
    QTreeWidgetItem* item = treeItem(tree, QStringLiteral("采购订单审核"));
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    // One right is taken away from a tree that starts fully checked, so its group must turn to
    // partially checked.
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(item->parent()->checkState(0), Qt::PartiallyChecked);
    child<QLineEdit>(d, "tname")->setText(QStringLiteral("采购员"));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  click(&screen, "btn_Add");
  EXPECT_EQ(loginState().dialogMode, QString());
  ASSERT_EQ(screen.shownRows().size(), 2);
  const roles::RoleRow r = screen.shownRows()[1];
  // Each right is one character of its group's text. The single 0, second from the end, is the
  // right that was unchecked; its neighbours and the other group keep their ones.
  EXPECT_EQ(r.rights.value(QStringLiteral("cggl")), QStringLiteral("11111111111111111101"));
  EXPECT_EQ(r.rights.value(QStringLiteral("qtcz")), QString(19, QLatin1Char('1')));
}

TEST_P(AdminScreensTest, ModifyingARoleShowsItsRightsAndSelectAllClears) {
  // The text has ones at positions 6 and 10 only, and these must appear as the two checked items
  // below. It is shorter than the 19 characters the dialog saves, and the other groups are empty,
  // so reading has to cope with short texts.
  addRole(QStringLiteral("100002"), QStringLiteral("仓管"), QStringLiteral("0000010001"));
  TF_Role screen;
  ScriptedMessages boxes;
  ASSERT_TRUE(screen.selectRole(QStringLiteral("系统管理员")));
  // The built-in role is refused before a dialog opens, so no script is queued yet.
  boxes.expectInfo(QStringLiteral("系统管理员不能修改！"));
  click(&screen, "btn_Modi");
  // This role is held by the built-in operator, which is why deleting it is refused without a
  // question.
  boxes.expectInfo(QStringLiteral("该角色已在使用，不能删除！"));
  click(&screen, "btn_Dele");

  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* tree = child<QTreeWidget>(d, "chkTree");
    EXPECT_EQ(child<QLineEdit>(d, "tname")->text(), QStringLiteral("仓管"));
    EXPECT_EQ(treeItem(tree, QStringLiteral("操作员设置"))->checkState(0), Qt::Checked);
    EXPECT_EQ(treeItem(tree, QStringLiteral("查看日志"))->checkState(0), Qt::Checked);
    EXPECT_EQ(treeItem(tree, QStringLiteral("商品管理"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(treeItem(tree, QStringLiteral("采购进货"))->checkState(0), Qt::Unchecked);
    auto* all = child<QCheckBox>(d, "chkSele");
    EXPECT_FALSE(all->isChecked());
    // The box starts unchecked because some rights are missing. The first click therefore grants
    // everything and the second clears everything, including the two rights the role had.
    all->click();
    all->click();
    EXPECT_EQ(treeItem(tree, QStringLiteral("操作员设置"))->checkState(0), Qt::Unchecked);
    click(d, "btnOK");
    return d->result();
  });
  ASSERT_TRUE(screen.selectRole(QStringLiteral("仓管")));
  click(&screen, "btn_Modi");
  const roles::RoleRow r = screen.shownRows()[1];
  // Saving writes each group at its full length: qtcz grows from 10 characters to 19 zeros, and
  // kcgl from an empty text to 13.
  EXPECT_EQ(r.rights.value(QStringLiteral("qtcz")), QString(19, QLatin1Char('0')));
  EXPECT_EQ(r.rights.value(QStringLiteral("kcgl")), QString(13, QLatin1Char('0')));

  // No operator has this role, so the deletion asks first and then goes through. It acts on the
  // current row, which the edit must have left on 仓管.
  boxes.expectQuestion(QStringLiteral("您确定要删除选中的角色吗？"), true);
  click(&screen, "btn_Dele");
  EXPECT_EQ(screen.shownRows().size(), 1);
}

// TEST_P only describes tests; without an instantiation of the suite none of those above would
// run.
VERINTO_ENGINES(AdminScreensTest);

}  // namespace
