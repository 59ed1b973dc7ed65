#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// Backups of an account set: the routine the main window runs on its timer and on exit,
// the purge of old backups, and the verified copy that every backup of the program uses.
//
// A backup is never a byte copy of the live file: SQLite writes a consistent copy of the
// database (VACUUM INTO) into a temporary name, the copy is opened and checked, and only
// then does it take its final name.  A backup is reported as done only after that check.
namespace shell {

// What the backup routine needs to know about the signed-in state.
struct BackupContext {
  QString accountSetName;    // the name that starts the file name
  QString accountSetDbFile;  // the database file under data/ (or a postgresql:// locator)
  QString autoBackupOn;      // "1" when the timed backup is on
  QString backupOnExit;      // "1" when the backup on exit is on
};

enum class BackupStatus {
  Done,           // written and verified
  NoFolder,       // no backup folder configured: nothing to do
  SkippedFolder,  // the default folder lies in a development or installer folder
  Failed,         // nothing was written; `error` says why
};

struct BackupResult {
  BackupStatus status = BackupStatus::Failed;
  QString file;   // the backup written (Done)
  QString error;  // why it failed (Failed)
  int purged = 0; // old backups deleted afterwards
  QString folder; // the folder written to, or that was to be written to
  bool ok() const { return status == BackupStatus::Done; }
};

// The reason of a backup to a folder that does not exist.
inline const QString kMissingFolderText = QStringLiteral("备份失败，文件夹不存在！");

// "默认帐套" at 2024-03-05 14:07:09 -> "默认帐套24_03_05_14_07_09.DAT".
QString backupFileName(const QString& accountSetName, const QDateTime& at);
// True for a file named like one of our backups: any name, then the moment as
// yy_MM_dd_HH_mm_ss, then ".DAT".
bool isBackupFileName(const QString& fileName);

// The default backup folder: the program's folder + "数据备份" + "/".
QString defaultBackupFolder();
// The default folder as the settings row keeps it: relative to the data root, so that it
// follows the program's folder (or VERINTO_HOME) wherever it moves.
inline const QString kDefaultBackupFolderStored = QStringLiteral("数据备份/");
// The folder a stored back_path names: a relative one under the data root as it is now, an
// absolute one as stored; "" stays "".
QString resolvedBackupFolder(const QString& stored);
// The form a folder typed on the backup screen is stored in: the data root's backup folder as
// kDefaultBackupFolderStored, any other folder under the data root relative to it ("a/b/";
// the root itself "./"), so that it follows the root wherever it moves; any other folder as
// typed.
QString storedBackupFolder(const QString& folder);
// True when a default folder lies inside an installer or build output folder (its path,
// lower-cased, contains "zzinstall", "release" or "debug"); no backup is made there.
bool isExcludedDefaultFolder(const QString& folder);

// The backup settings row (jxc_backup): one row, replaced on every save.
struct BackupSettings {
  bool autoBackup = false;  // back_auto: the timed backup
  bool onExit = false;      // back_exit: the backup on exit
  int hours = 0;            // back_sj: hours between timed backups
  QString days = {};        // back_days: days kept, as stored
  QString folder = {};      // back_path
};
// The stored row; nullopt when there is none.
std::optional<BackupSettings> readBackupSettings();
// Replaces the settings row (never updated: one row after a save); `days` is stored as a
// whole number.  One transaction.
void saveBackupSettings(const BackupSettings& settings);

// The settings a backup made at once on the backup screen saves, in one transaction: the
// folder it was made in (in its stored form) once the backup is made; after a failure the
// folder stored before, so that a mistyped folder never leaves the timed and exit backups
// without one, and with no settings stored yet the default folder the backup routine would
// store (none where the routine stores none: the default folder is excluded).
void saveManualBackupSettings(BackupSettings settings, const BackupResult& result);

// Replaces the backup settings row with the defaults: timed backup off, every 12 hours,
// keep 15 days, the given folder, backup on exit on.  One transaction.
void storeDefaultBackupSettings(const QString& folder);

// Writes a verified copy of a SQLite database file into `folder` as `fileName`
// (replacing a file of that name).  On failure nothing is left behind and the error
// tells why; the function never throws.
BackupResult writeVerifiedBackup(const QString& sourceFile, const QString& folder, const QString& fileName);

// The backup of the signed-in account set, by the rules of the timed and the exit backup:
// when neither the timed nor the exit backup is on, the default settings are stored first
// (unless the default folder is excluded) with the folder relative to the data root; then the
// configured folder is read and resolved (the data root's folder is made when missing), the
// copy is written and verified, and old backups are purged.  Database errors of the settings
// statements propagate; copy failures come back in the result.
BackupResult backupDatabase(const BackupContext& context, const QDateTime& at);

// What the program says when a backup it was to make is not made, in one message that names
// the folder and the reason: "备份失败，文件夹不存在！" with the folder, or "备份失败！" with the
// folder and why (a copy that failed its check, no folder configured); "" when the backup was
// made, or when none was set up (the default folder is excluded).
QString backupFailureText(const BackupResult& result);
// The backup on leaving says so in that message.
QString exitBackupFailure(const BackupResult& result);

// The timed backup runs while the operator works, so its failure must not stop the work and
// must not go unseen: the first failure after a success (or since the start) is told once, in
// a notice that stays until the next success clears it; failures after it in a row are not
// told again (each is still logged).
class TimedBackupNotice {
 public:
  enum class Change {
    None,     // nothing to tell: a success after a success, or a failure already told
    Failed,   // tell text()
    Cleared,  // a success after failures: take the notice away
  };
  Change record(const BackupResult& result, const QDateTime& at);
  // The notice of the failure being told; "" while backups succeed.
  const QString& text() const { return text_; }

 private:
  bool failing_ = false;
  QString text_;
};
// The notice's one line: "定时备份失败（yyyy-MM-dd HH:mm）：" the folder and the reason.
QString timedBackupNoticeText(const BackupResult& result, const QDateTime& at);
// The operation log's line for a failed timed backup: "定时备份失败：" the folder and the reason.
QString timedBackupLogText(const BackupResult& result);

// Deletes from `folder` the backups of the set `accountSetName` older than the days kept
// (back_days of the settings row; 0 or no row keeps everything), never `keepFile`.  Returns
// how many were deleted.
int deleteBackupFiles(const QString& folder, const QString& accountSetName, const QString& keepFile = {});

// The mark in the name of the copy made before a data settlement ("…(数据结算)yy_MM_dd….DAT").
inline const QString kSettlementCopyMark = QStringLiteral("(数据结算)");

// The purge itself: a backup is deleted when today's midnight minus its last-write time
// is more than `days` days.  Only the set's own backups are considered (named exactly
// "<set>yy_MM_dd_HH_mm_ss.DAT", and its copies made before a restore, "<set>恢复前…"): a
// folder several sets share keeps the others' by their own days; never the copies made
// before a data settlement.
int purgeBackups(const QString& folder, const QString& accountSetName, int days, const QDate& today,
                 const QString& keepFile = {});

}  // namespace shell
