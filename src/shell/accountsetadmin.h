#pragma once
#include <QDateTime>
#include <QString>
#include <vector>

#include "db/accountsets.h"
#include "db/pgserver.h"
#include "shell/backup.h"
#include "shell/restore.h"

// The rules of the account-set screen, without the screen: the list of sets, adding a set
// (always a fresh database with every table and its seed rows), changing its name, note
// and marks, deleting it, and one set's backup and restore.  They work on the account-set
// list (the data module's list connection, opened for the call when it is closed); every
// change of the list is one transaction.
namespace shell::accountsetadmin {

inline constexpr const char* kBuiltInSn = "100001";
// Written into zt_dbpwd of every new set; nothing reads it.
inline constexpr const char* kSetPassword = "qvb417";
// Longest name and note the screen takes.
inline constexpr int kMaxNameLength = 32;
inline constexpr int kMaxNoteLength = 32;

struct SetRow {
  qint64 id = 0;
  accountsets::AccountSetEntry entry;
};

// The sets in list order (by id).
std::vector<SetRow> listSets();
// One set by its id; false when there is none.
bool findSet(qint64 id, SetRow* row);

// The result of an action: empty `message` and ok for success; otherwise the refusal or
// failure the operator reads.
struct Outcome {
  bool ok = false;
  QString message;
  static Outcome success() { return {true, {}}; }
  static Outcome refused(const QString& text) { return {false, text}; }
};

// The texts of the screen.
QString nameRequiredText();        // "帐套名称必须填写！"
QString nameTakenText();           // another set already carries the name
QString defaultNotDeletableText(); // "默认帐套不能删除！"
QString builtInNotDeletableText(); // "系统内置帐套不能删除！"
QString inUseNotDeletableText();   // the set in use cannot be deleted
QString deleteQuestion();          // asked before a set is deleted
QString inUseRestoreText();        // the set in use is restored from the backup screen
QString pathRequiredText();        // "备份路径必须填写！"
QString restorePathRequiredText(); // "恢复路径必须填写！"
QString backupDoneText();          // "备份完成！"
QString backupFailedText(const QString& reason);  // "备份失败！" with the reason
QString restoreDoneText();         // "恢复完成！"

// True when two zt_dbname values name the same database.
bool sameDatabase(const QString& dbNameA, const QString& dbNameB);

// Adds a set: the trimmed, sanitised name and note (at most 32 characters; refused when
// either holds a control character or the name cleans down to nothing), the next set
// code, the file "jxc_" + code + ".mdb" built fresh by the schema builder.  A default set
// takes the default mark from every other; a set is never both default and disabled.
// Returns the new row's code in `newSn`.
Outcome addSet(const QString& name, const QString& note, bool isDefault, bool forbidden, QString* newSn = nullptr);

// A set on a PostgreSQL server, as the add dialog gives it.
struct ServerSetRequest {
  QString name;
  QString note;
  bool isDefault = false;
  bool forbidden = false;
  pgserver::Location location;
  QString password;               // as typed; "" to rely on the client's password file
  bool rememberPassword = false;  // store it in the client's password file (mode 0600)
};

// "连接成功！" when the server takes the location and password; otherwise what failed, in
// the operator's words (server not reachable, login refused, database missing).
Outcome testServerConnection(const pgserver::Location& location, const QString& password);
QString connectionOkText();
QString alreadyListedText();  // the list already names that database and schema

// Creates a set on the server ("新建"): the entries and the location are checked, the
// connection is tested, then every table and its seed rows are built in one transaction
// (refused when the schema holds a set already) and the list row is added, whose
// locator carries no password.  The password is kept for this run, and in the client's
// password file when asked.
Outcome createServerSet(const ServerSetRequest& request, QString* newSn = nullptr);

// Adds the row of a set another machine created on the server ("连接已有"), after testing
// the connection and checking that it holds one of our sets at a level this program knows.
Outcome joinServerSet(const ServerSetRequest& request, QString* newSn = nullptr);

// Where a set's data lives, as the list shows it: the file name, or the server and
// database of a PostgreSQL set.
QString locationText(const QString& dbName);

// Changes a set's name, note and marks.  The built-in set cannot be disabled.  When no set
// is default afterwards, the built-in set becomes default.
Outcome modifySet(qint64 id, const QString& name, const QString& note, bool isDefault, bool forbidden);


// Whether a set may be deleted while `dbFileInUse` is signed in (refusal text when not).
Outcome canDelete(const SetRow& row, const QString& dbFileInUse);
// Deletes the set's row (and marks the built-in set default when none is left) and then
// its database file.  The refusals of canDelete are tested again.
Outcome deleteSet(qint64 id, const QString& dbFileInUse);

// One set's verified backup into `folder`, named by the set's name and the moment.
BackupResult backupSet(const SetRow& row, const QString& folder, const QDateTime& at);

// Whether a set may be restored from this screen (the set in use may not).
Outcome canRestore(const SetRow& row, const QString& dbFileInUse);
// Restores a set that is not in use from a backup file (checked, with a safety copy).
RestoreResult restoreSet(qint64 id, const QString& backupFile, const QString& dbFileInUse, const QDateTime& at);

}  // namespace shell::accountsetadmin
