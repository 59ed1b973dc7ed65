/*
 * Wipes the signed-in account set's data once a verified backup exists and the operator has
 * confirmed. runClearing drives the sequence: an optional copy, the confirmation, a safety copy if
 * none was made, the deletion, then a refresh of the shared login state. A failed copy or a
 * refusal ends the run before clearAccountSet, so the data is still untouched then.
 */
#include "shell/clearing.h"

#include <QDir>

#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/paths.h"

namespace shell::clearing {

QString backupQuestion() { return QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？"); }
QString clearQuestion() { return QStringLiteral("是否要删除所有营业数据？"); }
QString backupDoneText(const QString& file) {
  return QStringLiteral("备份成功！备份文件保存在") + QDir::toNativeSeparators(file);
}
QString backupFailedText(const QString& reason) {
  return QStringLiteral("备份失败！数据未做清理。\r\n\r\n") + reason;
}
QString doneText() { return QStringLiteral("删除完成！"); }
QString failedText(const QString& reason) {
  return QStringLiteral("数据清理失败，帐套数据未做任何改动。\r\n\r\n") + reason;
}

BackupResult writeCopy(const QString& accountSetName, const QString& dbFile, const QString& folder,
                       const QDateTime& at) {
  // A locator or an absolute path passes unchanged, while a bare name such as "jxc_100002.mdb" is
  // looked up under the data folder. The locator must stay intact because writeVerifiedBackup
  // recognises it and makes a PostgreSQL dump instead.
  const QString source = isPostgresLocator(dbFile) || QDir::isAbsolutePath(dbFile) ? dbFile : platform::paths::data(dbFile);
  platform::files::ensurePrivateDir(folder);
  return writeVerifiedBackup(source, folder, backupFileName(accountSetName, at));
}

// The commit comes last because failedText promises the operator that nothing was changed.
void clearAccountSet(Mode mode) {
  Transaction tx(dm().ADOConn);
  if (mode == Mode::KeepMasters)
    DBO::clearBusinessDataAndStock();
  else
    DBO::createAllTables();
  tx.commit();
}

void afterClearing(Mode mode) {
  LoginState& state = loginState();
  if (mode == Mode::DeleteEverything) {
    // The tables were just rebuilt, so the signed-in operator may be gone; the first row by id
    // takes over, and with no row the old values stay.
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select a_name,a_sn,r_sn from jxc_admin order by id"));
    q.open();
    if (q.next()) {
      state.operatorName = q.str(0);
      state.operatorSn = q.str(1);
      state.roleSn = q.str(2);
    }
  }
  // The deletion is already committed here. An error let through would escape runClearing, whose
  // try block covers only clearAccountSet, and doneText would never be shown.
  try {
    loadSystemSettings();
  } catch (const SqlError&) {
  }
}

RunResult runClearing(Mode mode, const QDateTime& at) {
  RunResult result;
  const LoginState& state = loginState();
  // The copy the operator asked for lies in the program's folder, as it always did.
  if (platform::ask(backupQuestion())) {
    const BackupResult copy = writeCopy(state.accountSetName, state.accountSetDbFile, platform::paths::root(), at);
    if (!copy.ok()) {
      platform::info(backupFailedText(copy.error));
      result.outcome = Outcome::BackupFailed;
      result.error = copy.error;
      return result;
    }
    result.copyFile = copy.file;
    platform::info(backupDoneText(copy.file));
  }
  // Declining after the first copy leaves that file in place, with its path in result.copyFile.
  if (!platform::askDestructive(clearQuestion())) {
    result.outcome = Outcome::Declined;
    return result;
  }
  // Without the operator's copy, a safety copy is made all the same: clearing cannot be
  // undone otherwise.
  if (result.copyFile.isEmpty()) {
    const BackupResult copy = writeCopy(state.accountSetName, state.accountSetDbFile, platform::paths::backupDir(), at);
    if (!copy.ok()) {
      platform::info(backupFailedText(copy.error));
      result.outcome = Outcome::BackupFailed;
      result.error = copy.error;
      return result;
    }
    result.copyFile = copy.file;
  }
  try {
    clearAccountSet(mode);
  } catch (const SqlError& e) {
    if (e.commitMayStand()) throw;  // not failed: the application-wide handler says what it may be
    platform::info(failedText(e.message()));
    result.outcome = Outcome::Failed;
    result.error = e.message();
    return result;
  }
  afterClearing(mode);
  platform::info(doneText());
  result.outcome = Outcome::Cleared;
  return result;
}

}  // namespace shell::clearing
