/*
 * Replaces the data of one account set from a backup file the operator picks. ZtglFileBase
 * supplies the form; btnPathClick puts the file into tPath_, and btnOKClick asks for confirmation
 * before it starts the restore.
 */
#include "shell/ui/ztgl_restore.h"

#include <QDir>
#include <QLineEdit>

#include "core/loginstate.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "shell/restore.h"
#include "shell/ui/maintui.h"

TF_Ztgl_Restore::TF_Ztgl_Restore(const shell::accountsetadmin::SetRow& row, QWidget* parent)
    : ZtglFileBase(row, QStringLiteral("备份文件："), QStringLiteral("恢复进度："), parent) {
  setObjectName(QStringLiteral("TF_Ztgl_Restore"));
  setWindowTitle(QStringLiteral("从备份文件恢复帐套数据"));
}

void TF_Ztgl_Restore::btnPathClick() {
  const QString file =
      maintui::chooseOpenFile(this, QStringLiteral("选择备份文件"), QStringLiteral("备份文件 (*.dat *.DAT);;所有文件 (*)"),
                                platform::paths::backupDir());
  if (!file.isEmpty()) tPath_->setText(QDir::toNativeSeparators(file));
}

void TF_Ztgl_Restore::btnOKClick() {
  namespace asa = shell::accountsetadmin;
  const QString file = tPath_->text().trimmed();
  if (file.isEmpty()) {
    platform::info(asa::restorePathRequiredText());
    return;
  }
  // Asked after the path check and before anything starts; answering no leaves the dialog open
  // with the file still chosen.
  if (!platform::askDestructive(shell::restoreQuestion())) return;
  ticker_->start(progressBar_);
  const shell::RestoreResult result =
      asa::restoreSet(row_.id, file, loginState().accountSetDbFile, platform::clock::now());
  if (!result.ok) {
    ticker_->fail();
    platform::info(shell::restoreFailedText(result.error));
    return;
  }
  platform::info(asa::restoreDoneText());
  accept();
}
