// The account-set screen driven through its buttons and dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTest>

#include "maintfixture.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "db/pgserver.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/accountsetadmin.h"
#include "shell/ui/maintui.h"
#include "shell/ui/ztgl.h"
#include "shell/ui/ztgl_add.h"
#include "shell/ui/ztgl_backup.h"
#include "shell/ui/ztgl_modi.h"
#include "shell/ui/ztgl_restore.h"
#include "shellfixture.h"

using namespace admintest;
using testing_support::ScriptedMessages;
namespace asa = shell::accountsetadmin;

namespace {

// Fixture with two account sets: the built-in 100001 and 分公司, which becomes 100002. The tests pick
// a row with select(), press a button of the form, and let modal_ answer the dialog that opens.
class Ztgl : public AdminSetTest {
 protected:
  void SetUp() override {
    AdminSetTest::SetUp();
    // The set is added before the form is built, so the form's first load already lists it. If
    // this fails, the test body is skipped but TearDown still runs, with form_ null.
    ASSERT_TRUE(asa::addSet("分公司", "华东", false, false).ok);
    form_ = std::make_unique<TF_Ztgl>();
    form_->show();
  }
  void TearDown() override {
    // The hook is global and its lambdas hold references to locals of the test that has just
    // ended, so it is cleared before anything else.
    maintui::setChoiceHook({});
    form_.reset();
    AdminSetTest::TearDown();
  }
  // Moves the grid to the set's row, since the buttons act on the current row; a number that is
  // not listed fails here.
  void select(const QString& sn) { ASSERT_GE(form_->grid()->locate("zt_sn", sn), 0) << sn.toStdString(); }
  QStringList names() const {
    QStringList list;
    for (int r = 0; r < form_->grid()->rowCount(); ++r) list << form_->grid()->str(r, "zt_name");
    return list;
  }
  // A handler that fills the edit dialog and presses OK.
  static shelltest::ModalScript::Handler edit(const QString& name, const QString& note, bool isDefault, bool forbid) {
    // Captures by copy, because the handler runs later, when the arguments of edit() are gone. The
    // two flags can only set a mark: false leaves the dialog's own state as it was.
    return [=](QDialog* d) {
      auto* dialog = static_cast<ZtglEditBase*>(d);
      dialog->tname()->setText(name);
      dialog->tnote()->setText(note);
      if (isDefault) dialog->chkDefault()->setChecked(true);
      if (forbid) dialog->chkForbid()->setChecked(true);
      QTest::mouseClick(dialog->btnOK(), Qt::LeftButton);
      return dialog->result();
    };
  }
  std::unique_ptr<TF_Ztgl> form_;
  shelltest::ModalScript modal_;
};

}  // namespace

TEST_F(Ztgl, ListsTheSetsWithTheirCount) {
  EXPECT_EQ(names(), QStringList({"默认帐套", "分公司"}));
  EXPECT_EQ(form_->grid()->footerText("zt_sn"), "记录数:2");
  EXPECT_EQ(form_->grid()->str(0, "zt_default"), "1");
  EXPECT_TRUE(dm().ADOConnZT.isOpen());
  // The backup button's caption has room beside its menu arrow.
  form_->show();
  // Lets pending layout events run, so that the widths read below are the final ones.
  QCoreApplication::processEvents();
  QPushButton* backup = form_->btnBackUpMenu();
  EXPECT_NE(backup->menu(), nullptr);
  EXPECT_GE(backup->width(), backup->sizeHint().width());
  // The size hint must exceed the bare text by more than 16 pixels, which leaves space for the
  // arrow.
  EXPECT_GT(backup->sizeHint().width(), backup->fontMetrics().horizontalAdvance(backup->text()) + 16);
  // The program stays on its set while the screen is open, and the list closes with it.
  EXPECT_TRUE(dm().ADOConn.isOpen());
  form_->btn_ExitClick();
  EXPECT_FALSE(dm().ADOConnZT.isOpen());
}

TEST_F(Ztgl, AddingThroughTheDialog) {
  // The blanks around the name are there to be trimmed: the list below expects 门店 without them.
  modal_.on("TF_Ztgl_Add", edit("  门店  ", "", true, false));
  form_->btn_AddClick();
  EXPECT_EQ(names(), QStringList({"默认帐套", "分公司", "门店"}));
  // The new set takes the next number after 100002 and becomes the current row, ready for further
  // actions.
  EXPECT_EQ(form_->grid()->currentStr("zt_sn"), "100003");
  EXPECT_EQ(form_->grid()->currentStr("zt_default"), "1");
  EXPECT_TRUE(QFileInfo::exists(platform::paths::data("jxc_100003.mdb")));
  // Marking the new set as default does not switch the running program to it; the open connection
  // stays on jxc.mdb.
  EXPECT_EQ(QFileInfo(dm().ADOConn.target()).fileName(), "jxc.mdb");
}

TEST_F(Ztgl, AnEmptyNameKeepsTheDialogOpen) {
  int result = -1;
  modal_.on("TF_Ztgl_Add", [&](QDialog* d) {
    ScriptedMessages boxes;
    boxes.expectInfo("帐套名称必须填写！");
    // A single blank counts as no name. edit() returns a handler, which is called at once on this
    // dialog.
    result = edit(" ", "", false, false)(d);
    return result;
  });
  form_->btn_AddClick();
  // A dialog that was never accepted reports Rejected. The start value of -1 tells this apart from
  // a handler that never ran.
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(names().size(), 2);
}

TEST_F(Ztgl, ModifyingTheBuiltInSetCannotDisableIt) {
  select("100001");
  // Starts as true, so the check after the click also fails if the dialog never opened.
  bool forbidEnabled = true;
  modal_.on("TF_Ztgl_Modi", [&](QDialog* d) {
    auto* dialog = static_cast<TF_Ztgl_Modi*>(d);
    EXPECT_EQ(dialog->tname()->text(), "默认帐套");
    EXPECT_TRUE(dialog->chkDefault()->isChecked());
    forbidEnabled = dialog->chkForbid()->isEnabled();
    return edit("总部", "", true, false)(d);
  });
  form_->btn_ModiClick();
  EXPECT_FALSE(forbidEnabled);
  EXPECT_EQ(names(), QStringList({"总部", "分公司"}));
  // Another set takes the default mark; the radio buttons exclude each other.
  select("100002");
  modal_.on("TF_Ztgl_Modi", [&](QDialog* d) {
    auto* dialog = static_cast<TF_Ztgl_Modi*>(d);
    EXPECT_TRUE(dialog->chkForbid()->isEnabled());
    // The order matters: the set is marked disabled first, so that choosing default afterwards has
    // something to undo.
    dialog->chkForbid()->setChecked(true);
    dialog->chkDefault()->setChecked(true);
    EXPECT_FALSE(dialog->chkForbid()->isChecked());
    QTest::keyClick(dialog, Qt::Key_F5);
    return dialog->result();
  });
  form_->btn_ModiClick();
  // Read from the stored list, not the grid: the mark has moved from 100001 to 100002.
  EXPECT_EQ(listScalar("select zt_sn from jxc_xtzt where zt_default<>0"), "100002");
}

TEST_F(Ztgl, DeletingAsksAndRefusesTheProtectedSets) {
  select("100001");
  {
    ScriptedMessages boxes;
    boxes.expectInfo("默认帐套不能删除！");
    form_->btn_DeleClick();
  }
  // Signed into 分公司: it cannot be deleted from under the program.
  loginState().accountSetDbFile = "jxc_100002.mdb";
  select("100002");
  {
    ScriptedMessages boxes;
    boxes.expectInfo(asa::inUseNotDeletableText());
    form_->btn_DeleClick();
  }
  // Restored so that the in-use refusal no longer applies and the question can be reached.
  loginState().accountSetDbFile = "jxc.mdb";
  {
    ScriptedMessages boxes;
    boxes.expectQuestion("确定要删除所选的帐套信息吗？", false);
    form_->btn_DeleClick();
    // A destructive question: "否" is the default button.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].defaultNo);
  }
  EXPECT_EQ(names().size(), 2);
  {
    ScriptedMessages boxes;
    boxes.expectQuestion("确定要删除所选的帐套信息吗？", true);
    form_->btn_DeleClick();
  }
  EXPECT_EQ(names(), QStringList({"默认帐套"}));
  // Deleting a set removes its database file as well as its row in the list.
  EXPECT_FALSE(QFileInfo::exists(platform::paths::data("jxc_100002.mdb")));
}

TEST_F(Ztgl, OneSetsBackupAndRestore) {
  const QString folder = root_->path() + "/导出";
  QDir().mkpath(folder);
  select("100002");
  modal_.on("TF_Ztgl_BackUp", [&](QDialog* d) {
    auto* dialog = static_cast<TF_Ztgl_BackUp*>(d);
    // The folder is chosen with the button: the box takes neither focus nor typing.
    auto* path = dialog->findChild<QLineEdit*>("tPath");
    EXPECT_NE(path, nullptr);
    if (path) {
      EXPECT_EQ(path->focusPolicy(), Qt::NoFocus);
      EXPECT_TRUE(path->isReadOnly());
      EXPECT_FALSE(path->placeholderText().isEmpty());
    }
    {
      ScriptedMessages boxes;
      // OK without a path shows the message and leaves the dialog usable; the same dialog goes on
      // to a successful backup below.
      boxes.expectInfo("备份路径必须填写！");
      dialog->btnOKClick();
    }
    // Takes the place of the folder chooser and returns the test's folder, so no system dialog
    // opens.
    maintui::setChoiceHook([&](maintui::ChoiceKind, const QString&, const QString&) { return folder; });
    dialog->btnPathClick();
    ScriptedMessages boxes;
    boxes.expectInfo("备份完成！");
    dialog->btnOKClick();
    return dialog->result();
  });
  form_->actBackUp()->trigger();
  EXPECT_EQ(filesIn(folder), QStringList({"分公司24_03_05_14_07_09.DAT"}));
  const QString backup = folder + "/分公司24_03_05_14_07_09.DAT";

  // The set in use is restored from the backup screen, not here.
  select("100001");
  {
    ScriptedMessages boxes;
    // The refusal comes before any dialog, which the unchanged list of shown classes confirms
    // below.
    boxes.expectInfo("该帐套为当前正在使用帐套");
    form_->actRestore()->trigger();
  }
  EXPECT_EQ(modal_.shownClasses(), QStringList({"TF_Ztgl_BackUp"}));

  {
    // A customer is added after the backup was made, so its absence later proves that the old
    // content came back. The block ends the connection's life before the restore works on the
    // file.
    Connection c("ztgl_branch");
    c.openSqliteFile(platform::paths::data("jxc_100002.mdb"));
    c.exec("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900003','后来的客户',0)");
  }
  select("100002");
  modal_.on("TF_Ztgl_Restore", [&](QDialog* d) {
    auto* dialog = static_cast<TF_Ztgl_Restore*>(d);
    maintui::setChoiceHook([&](maintui::ChoiceKind, const QString&, const QString&) { return backup; });
    dialog->btnPathClick();
    ScriptedMessages boxes;
    boxes.expectQuestion("确定要恢复吗？", true).expectInfo("恢复完成！");
    dialog->btnOKClick();
    return dialog->result();
  });
  form_->actRestore()->trigger();
  EXPECT_EQ(scalarIn(platform::paths::data("jxc_100002.mdb"), "select count(*) from jxc_khxx where kh_sn='900003'"), "0");
  EXPECT_EQ(QFileInfo(dm().ADOConn.target()).fileName(), "jxc.mdb");
}

TEST_F(Ztgl, TheAddDialogOffersAServerAndTestsTheConnection) {
  int result = -1;
  modal_.on("TF_Ztgl_Add", [&](QDialog* d) {
    auto* dialog = static_cast<TF_Ztgl_Add*>(d);
    // This computer unless the operator chooses the server; the server's fields follow.
    EXPECT_TRUE(dialog->rbLocal()->isChecked());
    EXPECT_FALSE(dialog->gbServer()->isEnabled());
    QTest::mouseClick(dialog->rbServer(), Qt::LeftButton);
    EXPECT_TRUE(dialog->rbServer()->isChecked());
    EXPECT_TRUE(dialog->gbServer()->isEnabled());
    EXPECT_TRUE(dialog->rbCreate()->isChecked());
    EXPECT_EQ(dialog->tPort()->value(), 5432);
    EXPECT_EQ(dialog->tPassword()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog->chkRememberPwd()->isChecked());
    dialog->tname()->setText("门店");
    dialog->tHost()->setText("127.0.0.1");
    // Nothing normally listens on port 1, so the connection test fails without needing a server.
    dialog->tPort()->setValue(1);
    dialog->tDatabase()->setText("shop");
    dialog->tUser()->setText("clerk");
    dialog->tPassword()->setText("secret");
    ScriptedMessages boxes;
    boxes.expectInfo("无法连接到数据库服务器 127.0.0.1:1");
    QTest::mouseClick(dialog->btnTest(), Qt::LeftButton);
    boxes.expectInfo("模式名称只能由字母");
    // PostgreSQL reserves schema names beginning with pg_. The server is still unreachable here,
    // so getting the message about the name shows that it is checked before any connection is
    // tried.
    dialog->tSchema()->setText("pg_catalog");
    QTest::keyClick(dialog, Qt::Key_F5);
    result = dialog->result();
    return result;
  });
  form_->btn_AddClick();
  // The refused entry leaves the dialog open and the list of sets as it was.
  EXPECT_EQ(result, QDialog::Rejected);
  EXPECT_EQ(names(), QStringList({"默认帐套", "分公司"}));
  EXPECT_EQ(form_->grid()->str(1, "zt_location"), "jxc_100002.mdb");
}

TEST_F(Ztgl, CreatingASetOnTheServerThroughTheDialog) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  // The locator of a fresh test database is split into the parts that the dialog asks for one by
  // one.
  const pgserver::Location location = pgserver::parseLocator(testing_support::freshPostgresLocator());
  modal_.on("TF_Ztgl_Add", [&](QDialog* d) {
    auto* dialog = static_cast<TF_Ztgl_Add*>(d);
    dialog->tname()->setText("总店");
    QTest::mouseClick(dialog->rbServer(), Qt::LeftButton);
    dialog->tHost()->setText(location.host);
    dialog->tPort()->setValue(location.port);
    dialog->tDatabase()->setText(location.database);
    dialog->tUser()->setText(location.user);
    dialog->tSchema()->setText(location.schema);
    {
      ScriptedMessages boxes;
      boxes.expectInfo(asa::connectionOkText());
      QTest::mouseClick(dialog->btnTest(), Qt::LeftButton);
    }
    QTest::keyClick(dialog, Qt::Key_F5);
    return dialog->result();
  });
  form_->btn_AddClick();
  EXPECT_EQ(names(), QStringList({"默认帐套", "分公司", "总店"}));
  // The grid shows a readable form of the address, while the stored row below keeps the full
  // locator used for connecting.
  EXPECT_EQ(form_->grid()->currentStr("zt_location"), "PostgreSQL " + pgserver::displayText(pgserver::locatorOf(location)));
  EXPECT_EQ(listScalar("select zt_dbname from jxc_xtzt where zt_name='总店'"), pgserver::locatorOf(location));
  // Creating a set on the server leaves the program connected to its own local set.
  EXPECT_EQ(QFileInfo(dm().ADOConn.target()).fileName(), "jxc.mdb");
}
