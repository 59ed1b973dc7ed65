// A shop's first day in the shell: a restore leaves no screen showing or writing what was
// there before; the first start brings every Excel import template the screens offer, and a
// template that cannot be opened says so; the login-time pane says what it shows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "core/loginstate.h"
#include "db/datamodule.h"
#include "masterdata/mappedimport.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/ui/launcher.h"
#include "shell/backup.h"
#include "shell/mainrules.h"
#include "shell/ui/backupform.h"
#include "shell/ui/mainform.h"
#include "shellfixture.h"
#include "support/books.h"

using testing_support::ScriptedMessages;

namespace {

class FirstDayShell : public ::testing::Test {
 protected:
  void SetUp() override {
    env_ = std::make_unique<shelltest::ShellEnv>();
    platform::clock::fix(QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0)));
  }
  void TearDown() override {
    form_.reset();
    platform::clock::release();
    env_.reset();
  }
  TF_MainForm& start() {
    modal_.on(QStringLiteral("TF_Login"), shelltest::signInWith(QStringLiteral("admin"), {}));
    form_ = std::make_unique<TF_MainForm>();
    EXPECT_TRUE(form_->startUp());
    form_->timer1()->stop();
    modal_.clear();
    return *form_;
  }
  std::unique_ptr<shelltest::ShellEnv> env_;
  ScriptedMessages messages_;
  shelltest::ModalScript modal_;
  std::unique_ptr<TF_MainForm> form_;
};

QString firstDayCustomerName(const QString& sn) {
  return dm().queryScalar(QStringLiteral("select kh_name from jxc_khxx where kh_sn=?"), {sn});
}

}  // namespace

// After "恢复完成！" the screens kept from before are closed and freed, the backup screen closes,
// and what is read afterwards (through the program's connection and a screen opened again)
// is the restored set: a row changed after the backup reads as it was backed up, a row added
// after it is gone.
TEST_F(FirstDayShell, RestoreClosesTheOpenScreensAndReadsTheRestoredSet) {
  TF_MainForm& form = start();
  dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900001','备份前的客户',0)"));
  const QString folder = env_->root() + QStringLiteral("/备份");
  QDir().mkpath(folder);
  const shell::BackupResult backup =
      shell::writeVerifiedBackup(platform::paths::data(QStringLiteral("jxc.mdb")), folder, "默认帐套26_12_13_09_00_00.DAT");
  ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
  dm().execSql(QStringLiteral("update jxc_khxx set kh_name='备份后改名' where kh_sn='900001'"));
  dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900002','备份后的客户',0)"));

  // A kept screen is open on the set as it stands.
  modal_.on(QStringLiteral("TF_Xjyh"), [](QDialog*) { return int(QDialog::Rejected); });
  form.dispatch(QStringLiteral("btn_Menu8_Btn7"));
  QPointer<QDialog> kept = form.keptScreen(QStringLiteral("TF_Xjyh"));
  ASSERT_FALSE(kept.isNull());

  bool restored = false;
  modal_.on(QStringLiteral("TF_Backup"), [&](QDialog* d) {
    auto* screen = qobject_cast<TF_Backup*>(d);
    EXPECT_NE(screen, nullptr);
    if (!screen) return int(QDialog::Rejected);
    screen->cxPage()->setCurrentIndex(1);
    screen->tPath1()->setText(backup.file);
    messages_.expectQuestion(QStringLiteral("确定要恢复吗？"), true).expectInfo(QStringLiteral("恢复完成！"));
    screen->btnOKClick();
    restored = screen->result() == QDialog::Accepted;
    return screen->result();
  });
  form.dispatch(QStringLiteral("btn_Menu6_BtnB"));
  EXPECT_TRUE(messages_.allConsumed());
  EXPECT_TRUE(restored) << "the backup screen closes after the restore";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(kept.isNull()) << "the kept screen was freed";
  EXPECT_EQ(form.keptScreen(QStringLiteral("TF_Xjyh")), nullptr);

  // The program's connection reads the restored file.
  EXPECT_EQ(firstDayCustomerName(QStringLiteral("900001")), QStringLiteral("备份前的客户"));
  EXPECT_TRUE(firstDayCustomerName(QStringLiteral("900002")).isEmpty());
  // The screen opened again is a new one, on the restored set, and writes there.
  form.dispatch(QStringLiteral("btn_Menu8_Btn7"));
  ASSERT_NE(form.keptScreen(QStringLiteral("TF_Xjyh")), nullptr);
  dm().execSql(QStringLiteral("update jxc_khxx set kh_note='恢复后' where kh_sn='900001'"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select kh_note from jxc_khxx where kh_sn='900001'")),
            QStringLiteral("恢复后"));
}

// The first start copies every import template the screens name into the data root.
TEST_F(FirstDayShell, FirstStartBringsEveryImportTemplate) {
  const QString folder = platform::paths::templateDir();
  ASSERT_FALSE(QFileInfo::exists(folder + QStringLiteral("/商品信息模板.xlsx")));
  EXPECT_GT(platform::paths::installShippedFiles(), 0);
  const struct {
    const char* file;
    const char* firstTitles;  // the first columns of the title row
  } templates[] = {
      {"商品信息模板.xlsx", "商品编码,商品名称,商品类型"},   // goods
      {"商品单价模板.xlsx", "商品编号,商品名称,单价"},       // prices
      {"商品库位信息模板.xlsx", "商品编号,商品名称,库位名称"},  // shelf places
      {"商品辅助单位模板.xlsx", "商品编号,商品名称,单位"},    // auxiliary units
      {"供货商模板.xlsx", "供货商名称,联系人,联系电话"},       // suppliers
      {"客户模板.xlsx", "客户名称,联系人,联系电话"},           // customers
      {"采购进货单模板.xlsx", "商品编号,商品名称,单价"},       // purchase receipt and order lines
      {"库存调拨单模板.xlsx", "商品编号,商品名称,单位"},       // transfer lines
      {"商品销售单模板.xlsx", "商品编号,商品名称,单价"},       // delivery and sales order lines
  };
  for (const auto& t : templates) {
    const QString path = folder + QLatin1Char('/') + QString::fromUtf8(t.file);
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(QFileInfo::exists(path));
    const QStringList expected = QString::fromUtf8(t.firstTitles).split(QLatin1Char(','));
    EXPECT_EQ(masterdata::imports::readTitles(path).mid(0, expected.size()), expected);
  }
  // A template edited in the data root is kept at the next start.
  QFile edited(folder + QStringLiteral("/客户模板.xlsx"));
  ASSERT_TRUE(edited.open(QIODevice::WriteOnly));
  edited.write("edited");
  edited.close();
  EXPECT_EQ(platform::paths::installShippedFiles(), 0);
  EXPECT_EQ(QFileInfo(folder + QStringLiteral("/客户模板.xlsx")).size(), 6);
}

// "软件提供的Excel模板" opens the template, or says why not.
TEST_F(FirstDayShell, ATemplateThatCannotBeOpenedSaysSo) {
  QStringList opened;
  bool desktopOpens = true;
  const platform::LaunchHook previous = platform::setLaunchHook([&](const QString& path) {
    opened << path;
    return desktopOpens;
  });
  // Missing from the data root: the shipped copy is brought and opened.
  EXPECT_TRUE(platform::openImportTemplate(QStringLiteral("商品信息模板.xlsx")));
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened.first(), platform::paths::templateDir() + QStringLiteral("/商品信息模板.xlsx"));
  // Nothing on the desktop opens it.
  desktopOpens = false;
  messages_.expectInfo(QStringLiteral("Excel模板文件无法打开："));
  EXPECT_FALSE(platform::openImportTemplate(QStringLiteral("商品信息模板.xlsx")));
  // No such template at all.
  messages_.expectInfo(QStringLiteral("Excel模板文件不存在："));
  EXPECT_FALSE(platform::openImportTemplate(QStringLiteral("没有的模板.xlsx")));
  EXPECT_TRUE(messages_.allConsumed());
  platform::setLaunchHook(previous);
}

// The login-time pane keeps the first sign-in of the run, and its hint says so.
TEST_F(FirstDayShell, TheLoginTimePaneSaysItKeepsTheFirstSignIn) {
  TF_MainForm& form = start();
  auto* pane = form.findChild<QLabel*>(QStringLiteral("RzStatusPane_LoginTime"));
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->text(), QStringLiteral("登录时间:2026-12-13 09:00:00"));
  EXPECT_EQ(pane->toolTip(), shell::loginTimeHint());
  platform::clock::fix(QDateTime(QDate(2026, 12, 13), QTime(11, 30, 0)));
  modal_.on(QStringLiteral("TF_Login"), shelltest::signInWith(QStringLiteral("admin"), {}));
  form.dispatch(QStringLiteral("btn_Login"));
  EXPECT_EQ(pane->text(), QStringLiteral("登录时间:2026-12-13 09:00:00"));
  EXPECT_TRUE(pane->toolTip().contains(QStringLiteral("重新登录")));
}
