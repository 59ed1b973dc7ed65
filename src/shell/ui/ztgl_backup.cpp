/*
 * Copies one account set into a folder the operator picks. The form, the keys and the progress bar
 * come from ZtglFileBase; this class supplies the folder choice and the backup, which uses the
 * base's row_ and the text in tPath_.
 */
#include "shell/ui/ztgl_backup.h"

#include <QDir>
#include <QLineEdit>

#include "platform/clock.h"
#include "platform/messages.h"
#include "shell/ui/maintui.h"

TF_Ztgl_BackUp::TF_Ztgl_BackUp(const shell::accountsetadmin::SetRow& row, QWidget* parent)
    : ZtglFileBase(row, QStringLiteral("备份位置："), QStringLiteral("备份进度："), parent) {
  setObjectName(QStringLiteral("TF_Ztgl_BackUp"));
  setWindowTitle(QStringLiteral("帐套数据备份到文件"));
}

void TF_Ztgl_BackUp::btnPathClick() {
  const QString folder = maintui::chooseFolder(this, QStringLiteral("选择备份目录"));
  // A cancelled choice comes back empty and leaves the folder picked earlier in place.
  if (!folder.isEmpty()) tPath_->setText(QDir::toNativeSeparators(folder));
}

void TF_Ztgl_BackUp::btnOKClick() {
  namespace asa = shell::accountsetadmin;
  const QString folder = tPath_->text().trimmed();
  if (folder.isEmpty()) {
    platform::info(asa::pathRequiredText());
    return;
  }
  // Started only once a folder is known, so a missing path leaves the bar untouched.
  ticker_->start(progressBar_);
  const shell::BackupResult result = asa::backupSet(row_, folder, platform::clock::now());
  if (!result.ok()) {
    // On failure the dialog stays open with its folder, and OK can be pressed again or another
    // folder chosen.
    ticker_->fail();
    platform::info(asa::backupFailedText(result.error));
    return;
  }
  platform::info(asa::backupDoneText());
  accept();
}
