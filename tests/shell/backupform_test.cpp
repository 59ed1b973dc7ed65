// The backup and restore screen: its settings, the backup made at once with the purge, the
// main window's timed backup, and the restore of the set in use.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "maintfixture.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/paths.h"
#include "shell/backup.h"
#include "shell/ui/backupform.h"
#include "shell/ui/mainform.h"
#include "shell/ui/maintui.h"

using namespace admintest;
using testing_support::ScriptedMessages;

namespace {

class BackupForm : public AdminSetTest {
 protected:
  void SetUp() override {
    AdminSetTest::SetUp();
    main_ = std::make_unique<TF_MainForm>();
    form_ = new TF_Backup(main_.get());
    folder_ = root_->path() + "/备份";
    QDir().mkpath(folder_);
  }
  void TearDown() override {
    maintui::setChoiceHook({});
    delete form_;
    main_.reset();
    AdminSetTest::TearDown();
  }
  void setRow(const QString& values) {
    dm().execSql("delete from jxc_backup");
    dm().execSql("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (" + values + ")");
  }
  static void touch(const QString& path, const QDateTime& modified) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
  }
  QString row() const {
    return dm().queryScalar("select count(*) from jxc_backup") + "|" +
           dm().queryScalar("select back_auto||','||back_sj||','||back_days||','||back_exit||','||back_path from jxc_backup");
  }
  std::unique_ptr<TF_MainForm> main_;
  TF_Backup* form_ = nullptr;
  QString folder_;
};

}  // namespace

TEST_F(BackupForm, ActivationShowsTheSettingsRow) {
  struct Case {
    const char* row;  // "" for no row
    QString path;
    bool autoOn, exitOn, tsjEnabled;
    int hours;
    const char* days;
  };
  const std::vector<Case> cases = {
      // Without a stored folder the data root's backup folder is offered.
      {"", QDir::toNativeSeparators(platform::paths::backupDir()), false, false, false, 1, "7"},
      {"1,3,15,'D:/备份/',1", "D:/备份/", true, true, true, 3, "15"},
      {"0,5,12,'E:/x/',0", "E:/x/", false, false, false, 5, "7"},  // 12 is not offered: 7 is shown
      {"0,5,5,'E:/x/',1", "E:/x/", false, true, false, 5, "5"},
      // The default folder is kept relative to the data root and shown where it is now.
      {"0,12,15,'数据备份/',1", QDir::toNativeSeparators(platform::paths::backupDir() + "/"), false, true, false, 12,
       "15"},
  };
  for (const Case& c : cases) {
    dm().execSql("delete from jxc_backup");
    if (*c.row) setRow(c.row);
    form_->show();
    SCOPED_TRACE(c.row);
    EXPECT_EQ(form_->cxPage()->currentIndex(), 0);
    EXPECT_EQ(form_->tPath()->text(), c.path);
    EXPECT_EQ(form_->chkAuto()->isChecked(), c.autoOn);
    EXPECT_EQ(form_->chkExit()->isChecked(), c.exitOn);
    EXPECT_EQ(form_->tsj()->isEnabled(), c.tsjEnabled);
    EXPECT_EQ(form_->tsj()->value(), c.hours);
    EXPECT_EQ(form_->comDays()->currentText(), c.days);
    EXPECT_EQ(form_->progressBar()->value(), 0);
    form_->hide();
  }
}

TEST_F(BackupForm, SavingBacksUpAtOnceArmsTheTimerAndPurges) {
  form_->show();
  // Files of the folder: an old backup of this set and of another, a recent one, and a
  // file of somebody else's that only looks like a backup by its extension.
  const QDate today = at_.date();
  touch(folder_ + "/默认帐套24_02_01_09_00_00.DAT", QDateTime(today.addDays(-11), QTime(9, 0)));
  touch(folder_ + "/分公司24_02_01_09_00_00.DAT", QDateTime(today.addDays(-30), QTime(9, 0)));
  touch(folder_ + "/默认帐套24_03_01_09_00_00.DAT", QDateTime(today.addDays(-4), QTime(9, 0)));
  touch(folder_ + "/notes.DAT", QDateTime(today.addDays(-300), QTime(9, 0)));
  form_->tPath()->setText("  " + folder_ + "  ");
  QTest::mouseClick(form_->chkAuto(), Qt::LeftButton);
  EXPECT_TRUE(form_->tsj()->isEnabled());
  form_->tsj()->setValue(2);
  form_->comDays()->setCurrentText("10");
  form_->chkExit()->setChecked(true);

  ScriptedMessages boxes;
  boxes.expectInfo("备份完成！");
  form_->btnOKClick();

  // The folder lies under the data root: stored relative to it.
  EXPECT_EQ(row(), "1|1,2,10,1,备份/");
  EXPECT_EQ(loginState().autoBackupOn, "1");
  EXPECT_EQ(loginState().backupOnExit, "1");
  EXPECT_TRUE(main_->timerBackUp()->isActive());
  EXPECT_EQ(main_->timerBackUp()->interval(), 2 * 3600000);
  // Another set's backup in the same folder goes by that set's own days, not by these.
  EXPECT_EQ(filesIn(folder_), QStringList({"notes.DAT", "分公司24_02_01_09_00_00.DAT", "默认帐套24_03_01_09_00_00.DAT",
                                          "默认帐套24_03_05_14_07_09.DAT"}));
  EXPECT_EQ(scalarIn(folder_ + "/默认帐套24_03_05_14_07_09.DAT", "select a_name from jxc_admin"), "admin");
  // The progress display fills in five steps.
  EXPECT_TRUE(form_->Timer1()->isActive());
  for (int i = 0; i < 5; ++i) form_->ticker()->tick();
  EXPECT_EQ(form_->progressBar()->value(), 100);
  EXPECT_FALSE(form_->Timer1()->isActive());
}

TEST_F(BackupForm, SavingWithoutTimedBackupStopsTheTimer) {
  main_->timerBackUp()->start(1000);
  form_->show();
  form_->tPath()->setText(folder_);
  ScriptedMessages boxes;
  boxes.expectInfo("备份完成！");
  form_->btnOKClick();
  EXPECT_FALSE(main_->timerBackUp()->isActive());
  EXPECT_EQ(loginState().autoBackupOn, "0");
  EXPECT_EQ(loginState().backupOnExit, "0");
  EXPECT_EQ(row(), "1|0,1,7,0,备份/");
}

// The offered folder of the data root is saved relative to it, so that the timed and exit
// backups follow the program wherever it moves.
TEST_F(BackupForm, TheOfferedFolderIsSavedRelativeToTheDataRoot) {
  dm().execSql("delete from jxc_backup");
  form_->show();
  ASSERT_EQ(form_->tPath()->text(), QDir::toNativeSeparators(platform::paths::backupDir()));
  ScriptedMessages boxes;
  boxes.expectInfo("备份完成！");
  form_->btnOKClick();
  EXPECT_TRUE(boxes.allConsumed());
  EXPECT_EQ(row(), "1|0,1,7,0,数据备份/");
  EXPECT_EQ(filesIn(platform::paths::backupDir()).size(), 1);
}

// A refusal saves nothing; a backup to a folder that does not exist saves the other settings
// but keeps the folder that was stored, so the timed and exit backups go on where they worked.
TEST_F(BackupForm, RefusalsAndFailuresSayWhy) {
  struct Case {
    QString path;
    const char* message;
    const char* rowAfter;
  };
  const std::vector<Case> cases = {
      {"   ", "备份路径必须填写！", "1|0,12,15,1,keep"},
      {"/" + QString(128, 'a'), "备份路径不能超过128个字符", "1|0,12,15,1,keep"},
      {root_->path() + "/nowhere", "备份失败，文件夹不存在！", "1|0,12,5,1,keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    setRow("0,12,15,'keep',1");
    form_->show();
    form_->tPath()->setText(c.path);
    form_->comDays()->setCurrentText("5");
    {
      ScriptedMessages boxes;
      boxes.expectInfo(QString::fromUtf8(c.message));
      form_->btnOKClick();
      EXPECT_TRUE(boxes.allConsumed());
      ASSERT_EQ(boxes.shown().size(), 1u);
      if (QString::fromUtf8(c.message).startsWith("备份失败")) {
        EXPECT_EQ(boxes.shown()[0].text, c.message);
      }
    }
    EXPECT_EQ(row(), c.rowAfter);
    form_->hide();
  }
  EXPECT_TRUE(filesIn(root_->path() + "/nowhere").isEmpty());
}

// A folder is stored once a backup was made there, under the data root relative to it; a
// failed one after it leaves it stored; with none stored before, a failure stores the default
// folder, where the timed and exit backups then go.
TEST_F(BackupForm, TheFolderIsStoredOnlyWhenItsBackupSucceeds) {
  dm().execSql("delete from jxc_backup");
  form_->show();
  form_->tPath()->setText(root_->path() + "/gone");
  QTest::mouseClick(form_->chkAuto(), Qt::LeftButton);
  {
    ScriptedMessages boxes;
    boxes.expectInfo("备份失败，文件夹不存在！");
    form_->btnOKClick();
  }
  EXPECT_EQ(row(), "1|1,1,7,0,数据备份/");
  EXPECT_TRUE(main_->timerBackUp()->isActive()) << "the timed backup's own setting is kept";
  form_->hide();

  // Under the data root: stored relative to it.
  const QString under = platform::paths::root() + "/备份/周一";
  QDir().mkpath(under);
  form_->show();
  form_->tPath()->setText(QDir::toNativeSeparators(under));
  {
    ScriptedMessages boxes;
    boxes.expectInfo("备份完成！");
    form_->btnOKClick();
  }
  EXPECT_EQ(row(), "1|1,1,7,0,备份/周一/");
  EXPECT_EQ(filesIn(under).size(), 1);
  form_->hide();
  // Shown again as the folder it names.
  form_->show();
  EXPECT_EQ(QDir::cleanPath(QDir::fromNativeSeparators(form_->tPath()->text())), QDir::cleanPath(under));
  form_->tPath()->setText(root_->path() + "/gone");
  {
    ScriptedMessages boxes;
    boxes.expectInfo("备份失败，文件夹不存在！");
    form_->btnOKClick();
  }
  EXPECT_EQ(row(), "1|1,1,7,0,备份/周一/");
  form_->hide();
}

TEST_F(BackupForm, AFailedCopyIsReportedAndPurgesNothing) {
  // The set's file is not a database: no copy can be verified.
  dm().closeAccountDb();
  {
    QFile f(livePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'z'));
  }
  QFile::remove(livePath() + "-wal");
  QFile::remove(livePath() + "-shm");
  copyFreshSet(platform::paths::data("other.mdb"));
  dm().connectAccountDb("other.mdb");  // the settings row lives here; the copy reads jxc.mdb
  touch(folder_ + "/默认帐套20_01_01_09_00_00.DAT", QDateTime(QDate(2020, 1, 1), QTime(9, 0)));
  form_->show();
  form_->tPath()->setText(folder_);
  ScriptedMessages boxes;
  boxes.expectInfo("备份失败！");
  form_->btnOKClick();
  EXPECT_EQ(filesIn(folder_), QStringList({"默认帐套20_01_01_09_00_00.DAT"}));
}

TEST_F(BackupForm, RestoreAsksChecksAndReplacesTheSetInUse) {
  // A backup in which the timed backup is on every 4 hours and a customer exists.
  setRow("1,4,15,'" + folder_ + "',0");
  dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900001','甲',0)");
  const shell::BackupResult b = shell::writeVerifiedBackup(livePath(), folder_, "默认帐套24_03_01_10_00_00.DAT");
  ASSERT_TRUE(b.ok());
  dm().execSql("delete from jxc_backup");
  dm().execSql("delete from jxc_khxx where kh_sn='900001'");
  loadSystemSettings();

  form_->show();
  form_->cxPage()->setCurrentIndex(1);
  EXPECT_TRUE(form_->tPath1()->text().isEmpty());
  maintui::setChoiceHook([&](maintui::ChoiceKind kind, const QString&, const QString& filter) {
    EXPECT_EQ(kind, maintui::ChoiceKind::OpenFile);
    EXPECT_TRUE(filter.contains("*.dat"));
    return b.file;
  });
  form_->btnRestoreClick();
  EXPECT_EQ(form_->tPath1()->text(), QDir::toNativeSeparators(b.file));
  {
    ScriptedMessages boxes;
    boxes.expectQuestion("确定要恢复吗？", false);
    form_->btnOKClick();
  }
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_khxx where kh_sn='900001'"), "0");
  {
    ScriptedMessages boxes;
    boxes.expectQuestion("确定要恢复吗？", true).expectInfo("恢复完成！");
    form_->btnOKClick();
  }
  EXPECT_EQ(dm().queryScalar("select kh_name from jxc_khxx where kh_sn='900001'"), "甲");
  // The restored settings rule the timed backup at once.
  EXPECT_EQ(loginState().autoBackupOn, "1");
  EXPECT_TRUE(main_->timerBackUp()->isActive());
  EXPECT_EQ(main_->timerBackUp()->interval(), 4 * 3600000);
}

TEST_F(BackupForm, ARestoreThatFailsLeavesTheSet) {
  form_->show();
  form_->cxPage()->setCurrentIndex(1);
  {
    ScriptedMessages boxes;
    boxes.expectInfo("恢复路径必须填写！");
    form_->btnOKClick();
  }
  const QString junk = folder_ + "/坏文件.DAT";
  touch(junk, QDateTime::currentDateTime());
  form_->tPath1()->setText(junk);
  dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900002','乙',0)");
  {
    ScriptedMessages boxes;
    boxes.expectQuestion("确定要恢复吗？", true).expectInfo("恢复失败！");
    form_->btnOKClick();
  }
  EXPECT_EQ(dm().queryScalar("select kh_name from jxc_khxx where kh_sn='900002'"), "乙");
  // A failure never shows as a full bar.
  EXPECT_FALSE(form_->Timer1()->isActive());
  EXPECT_EQ(form_->progressBar1()->value(), 0);
}

// The note shows its whole text over the page, and the dialog keeps its size when the note
// opens and closes.
TEST_F(BackupForm, TheNoteShowsWholeAndLeavesTheSizeAlone) {
  form_->show();
  QCoreApplication::processEvents();
  const QSize size = form_->size();
  form_->Image1Click();
  QCoreApplication::processEvents();
  auto* note = form_->RzPanel_Msg()->findChild<QLabel*>("lNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_GE(note->height(), note->heightForWidth(note->width())) << "the note's text is clipped";
  EXPECT_EQ(form_->size(), size);
  form_->btnCloseClick();
  QCoreApplication::processEvents();
  EXPECT_TRUE(form_->RzPanel_Msg()->isHidden());
  EXPECT_EQ(form_->size(), size);
}

TEST_F(BackupForm, KeysNotePanelAndPages) {
  form_->show();
  maintui::setChoiceHook([&](maintui::ChoiceKind kind, const QString& title, const QString&) {
    EXPECT_EQ(kind, maintui::ChoiceKind::Folder);
    EXPECT_EQ(title, "选择备份目录");
    return folder_;
  });
  form_->btnBackClick();
  EXPECT_EQ(form_->tPath()->text(), QDir::toNativeSeparators(folder_));
  // The note panel: Esc hides it first, the screen stays.
  form_->Image1Click();
  EXPECT_FALSE(form_->RzPanel_Msg()->isHidden());
  QTest::keyClick(form_, Qt::Key_Escape);
  EXPECT_TRUE(form_->RzPanel_Msg()->isHidden());
  EXPECT_TRUE(form_->isVisible());
  // F5 runs the OK of the page shown.
  form_->cxPage()->setCurrentIndex(1);
  {
    ScriptedMessages boxes;
    boxes.expectInfo("恢复路径必须填写！");
    QTest::keyClick(form_, Qt::Key_F5);
  }
  QTest::keyClick(form_, Qt::Key_Escape);
  EXPECT_FALSE(form_->isVisible());
}
