#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

// Restoring an account set from a backup file.
//
// A restore never leaves a set half replaced.  In this order: the chosen file is copied
// beside the set and the copy is checked (the database's own integrity check and the
// tables every account set has); a verified safety copy of the set as it stands is written
// into the backup folder; the set's connection is closed, the set's file is moved aside and
// the checked copy takes its place; the restored set is opened and checked again.  When any
// step fails, the set's own file is put back, its connection is opened again, and the
// error says why.
namespace shell {

// The tables whose presence marks a file as one of our account sets.
const QStringList& requiredSetTables();

// Checks a database file: it opens as SQLite, passes the integrity check and holds the
// required tables.  Empty result: the file is sound; otherwise why not.  The file is
// opened read-only and left as it is.
QString checkSetFile(const QString& path);

// True when some connection besides the program's own still has the set's file open (an
// operator in another program, on this machine or through a share).  The login's browsing
// connections on the file are closed first: the login opens them again when shown.  Only
// meaningful while the program's own account connection is closed or on another set.
bool setFileInUse(const QString& path);
// The refusal of a restore or a deletion while the set is in use elsewhere.
QString setInUseText();

struct RestoreRequest {
  QString backupFile;      // the file chosen by the operator
  QString dbFile;          // the set's database: a file name under data/ (zt_dbname)
  QString accountSetName;  // names the safety copy
  QString safetyFolder;    // where the safety copy goes; empty: the backup folder
};

struct RestoreResult {
  bool ok = false;
  QString error;       // why it failed (the set is as it was)
  QString safetyCopy;  // the copy of the set as it was before the restore
};

// The safety copy's name: the set's name + "恢复前" + the moment + ".DAT" (named like a
// backup, so the purge by age takes it in time).
QString safetyCopyName(const QString& accountSetName, const QDateTime& at);

// Replaces the set's database with the backup file by the steps above.  When the data
// module's account connection is open on that set, it is closed for the replacement and
// opened again afterwards (on the restored set, or on the set put back).  Never throws.
RestoreResult restoreDatabase(const RestoreRequest& request, const QDateTime& at);

// The restore of the set in use: restoreDatabase, then (after success) the restored set is
// brought up to the current schema level and the settings snapshot is read again.
RestoreResult restoreCurrentSet(const QString& backupFile, const QDateTime& at);

// The question asked before any restore.
QString restoreQuestion();
// "恢复失败！" with the reason.
QString restoreFailedText(const QString& reason);

// Tests: told at each step of the replacement ("copied", "checked", "safety", "closed",
// "replaced", "reopened"); an exception thrown here fails the restore at that step.
using RestoreObserver = std::function<void(const QString& step)>;
void setRestoreObserver(RestoreObserver observer);

}  // namespace shell
