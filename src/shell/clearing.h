#pragma once
#include <QDateTime>
#include <QString>

#include "shell/backup.h"

// Clearing the account set in use (system initialisation), without the screen.
//
// Nothing is cleared without a verified copy of the set first: when the operator asks for
// the offered backup, it is written into the program's folder and announced; otherwise a
// safety copy goes quietly into the backup folder.  When the copy fails, nothing is
// cleared.  The clearing itself is one transaction: it happens entirely or not at all.
namespace shell::clearing {

enum class Mode {
  KeepMasters,       // "保留基本信息": business data gone, stock zero, masters kept
  DeleteEverything,  // "删除所有数据(admin密码为空)": every table re-created as new
};

enum class Outcome {
  Cleared,       // the set was cleared
  Declined,      // the operator answered No to the clearing question
  BackupFailed,  // the copy could not be written: nothing was cleared
  Failed,        // the clearing failed and was rolled back
};

struct RunResult {
  Outcome outcome = Outcome::Declined;
  QString copyFile;  // the copy written before clearing
  QString error;     // why it failed
};

QString backupQuestion();   // "系统初始化之前建议先备份数据库，现在是否备份数据库？"
QString clearQuestion();    // "是否要删除所有营业数据？"
QString backupDoneText(const QString& file);  // "备份成功！备份文件保存在" + file
QString backupFailedText(const QString& reason);
QString doneText();         // "删除完成！"
QString failedText(const QString& reason);

// The set's verified copy into `folder`, named by the set's name and the moment.
BackupResult writeCopy(const QString& accountSetName, const QString& dbFile, const QString& folder,
                       const QDateTime& at);

// Clears the set the data module is connected to, in one transaction.
void clearAccountSet(Mode mode);

// After a clearing: the settings snapshot is read again; after deleting everything the
// signed-in operator becomes the seeded administrator "admin" (the only operator left).
void afterClearing(Mode mode);

// The whole dialogue of the clearing screen with the signed-in set: the backup question
// and its copy, the clearing question, the safety copy when none was made, the clearing,
// "删除完成！" (the set's name and file come from the login state).
RunResult runClearing(Mode mode, const QDateTime& at);

}  // namespace shell::clearing
