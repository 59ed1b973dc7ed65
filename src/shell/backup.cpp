#include "shell/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/accountsetadmin.h"
#include "shell/datafiles.h"
#include "shell/pgdump.h"

namespace shell {
namespace {

QString uniqueConnectionName(const char* prefix) {
  static std::atomic<int> counter{0};
  return QString::fromLatin1(prefix) + QString::number(++counter);
}

// Names of the tables of an open SQLite database, sorted.
QStringList sqliteTables(QSqlDatabase& db) {
  QStringList names;
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%' order by name")))
    return names;
  while (q.next()) names << q.value(0).toString().toLower();
  names.sort();
  return names;
}

// Opens the written copy on its own, turns it into a self-contained file (rollback
// journal, no companion files) and checks it.  Empty result: the copy is sound.
QString verifyCopy(const QString& path, const QStringList& expectedTables) {
  const QString name = uniqueConnectionName("backup_verify_");
  QString problem;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open()) {
      problem = QStringLiteral("备份文件无法打开：") + db.lastError().text();
    } else {
      QSqlQuery q(db);
      if (!q.exec(QStringLiteral("PRAGMA journal_mode=DELETE"))) {
        problem = QStringLiteral("备份文件无法读取：") + q.lastError().text();
      } else {
        q.finish();
        QStringList results;
        if (q.exec(QStringLiteral("PRAGMA quick_check")))
          while (q.next()) results << q.value(0).toString();
        else
          results << q.lastError().text();
        q.finish();
        if (results != QStringList{QStringLiteral("ok")}) {
          problem = QStringLiteral("备份文件校验失败：") + results.join(QLatin1Char(' '));
        } else if (sqliteTables(db) != expectedTables) {
          problem = QStringLiteral("备份文件的数据表与帐套不一致");
        }
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return problem;
}

const QRegularExpression& backupNamePattern() {
  static const QRegularExpression re(QStringLiteral("^.*\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}\\.DAT$"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re;
}

}  // namespace

// The set's name as its backups' names carry it.  A control character (a NUL above all)
// would cut the file name short in the file system: such a name, stored before they were
// refused, loses them here.
static QString nameInFiles(const QString& accountSetName) {
  QString name;
  for (const QChar c : accountSetName)
    if (c.category() != QChar::Other_Control) name += c;
  return name;
}

QString backupFileName(const QString& accountSetName, const QDateTime& at) {
  return nameInFiles(accountSetName) + at.toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) + QStringLiteral(".DAT");
}

bool isBackupFileName(const QString& fileName) { return backupNamePattern().match(fileName).hasMatch(); }

QString defaultBackupFolder() { return withSlash(platform::paths::backupDir()); }

QString resolvedBackupFolder(const QString& stored) {
  const QString folder = stored.trimmed();
  // A drive ("D:/…") or a network share ("\\\\server\\…") is absolute wherever the program runs.
  static const QRegularExpression absolute(QStringLiteral("^([A-Za-z]:|[\\\\/])"));
  if (folder.isEmpty() || absolute.match(folder).hasMatch()) return folder;
  return withSlash(platform::paths::file(QDir::fromNativeSeparators(folder)));
}

QString storedBackupFolder(const QString& folder) {
  const QString typed = folder.trimmed();
  const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(typed));
  if (clean == QDir::cleanPath(platform::paths::backupDir())) return kDefaultBackupFolderStored;
  const QString root = QDir::cleanPath(platform::paths::root());
  if (!typed.isEmpty() && QDir::isAbsolutePath(clean)) {
    if (clean == root) return QStringLiteral("./");
    if (clean.startsWith(withSlash(root))) return withSlash(clean.mid(withSlash(root).size()));
  }
  return typed;
}

bool isExcludedDefaultFolder(const QString& folder) {
  const QString lower = folder.toLower();
  return lower.contains(QStringLiteral("zzinstall")) || lower.contains(QStringLiteral("release")) ||
         lower.contains(QStringLiteral("debug"));
}

std::optional<BackupSettings> readBackupSettings() {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select * from jxc_backup"));
  q.open();
  if (!q.next()) return std::nullopt;
  return BackupSettings{.autoBackup = isTrue(q.str(QStringLiteral("back_auto"))),
                        .onExit = isTrue(q.str(QStringLiteral("back_exit"))),
                        .hours = q.integer(QStringLiteral("back_sj")),
                        .days = q.str(QStringLiteral("back_days")),
                        .folder = q.str(QStringLiteral("back_path"))};
}

void saveBackupSettings(const BackupSettings& s) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from jxc_backup"));
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_exit,back_sj,back_days,back_path) values (?,?,?,?,?)"),
               {s.autoBackup ? 1 : 0, s.onExit ? 1 : 0, s.hours, s.days.toInt(), s.folder});
  tx.commit();
}

void saveManualBackupSettings(BackupSettings settings, const BackupResult& result) {
  Transaction tx(dm().ADOConn);
  if (result.ok())
    settings.folder = storedBackupFolder(settings.folder);
  else if (const std::optional<BackupSettings> stored = readBackupSettings())
    settings.folder = stored->folder;
  else
    settings.folder = isExcludedDefaultFolder(defaultBackupFolder()) ? QString() : kDefaultBackupFolderStored;
  saveBackupSettings(settings);
  tx.commit();
}

void storeDefaultBackupSettings(const QString& folder) {
  Transaction tx(dm().ADOConn);
  dm().execSql(QStringLiteral("delete from jxc_backup"));
  dm().execSql(QStringLiteral("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,?,1)"),
               {withSlash(folder)});
  tx.commit();
}

BackupResult writeVerifiedBackup(const QString& sourceFile, const QString& folder, const QString& fileName) {
  BackupResult result;
  result.status = BackupStatus::Failed;
  if (isPostgresLocator(sourceFile)) return writePostgresDump(sourceFile, folder, fileName);
  if (!QFileInfo(sourceFile).isFile()) {
    result.error = QStringLiteral("数据库文件不存在：") + sourceFile;
    return result;
  }
  result.folder = folder;
  if (!QFileInfo(folder).isDir()) {
    result.error = kMissingFolderText;
    return result;
  }
  const QString target = withSlash(folder) + fileName;
  const QString partial = target + QStringLiteral(".part");
  removeWithCompanions(partial);
  // The copy gets no more rights than the set it copies, before anything is in it, and is a
  // file of its own: a link planted under its name is neither followed nor written through.
  const int setMode = platform::files::modeOf(sourceFile);
  if (QString why; !platform::files::createEmptyFile(partial, setMode < 0 ? 0600 : setMode & 0660, &why)) {
    result.error = QStringLiteral("备份文件无法写入：") + partial + QStringLiteral("（") + why + QStringLiteral("）");
    return result;
  }

  QStringList tables;
  {
    Connection source(uniqueConnectionName("backup_source_"));
    try {
      source.openSqliteFile(sourceFile);
      tables = source.tables();
      for (QString& t : tables) t = t.toLower();
      tables.sort();
      // A consistent copy of the database as it stands, taken while others keep working.
      source.exec(QStringLiteral("VACUUM INTO ?"), {partial});
    } catch (const SqlError& e) {
      removeWithCompanions(partial);
      result.error = QStringLiteral("备份失败：") + e.message();
      return result;
    }
  }
  const QString problem = verifyCopy(partial, tables);
  if (!problem.isEmpty()) {
    removeWithCompanions(partial);
    result.error = problem;
    return result;
  }
  // Two backups within one second share a name: the newer one replaces the older.
  if (QFileInfo::exists(target) && !QFile::remove(target)) {
    removeWithCompanions(partial);
    result.error = QStringLiteral("备份文件无法替换：") + target;
    return result;
  }
  if (!QFile::rename(partial, target)) {
    removeWithCompanions(partial);
    result.error = QStringLiteral("备份文件无法写入：") + target;
    return result;
  }
  result.status = BackupStatus::Done;
  result.file = target;
  return result;
}

BackupResult backupDatabase(const BackupContext& context, const QDateTime& at) {
  BackupResult result;
  if (context.backupOnExit != QStringLiteral("1") && context.autoBackupOn != QStringLiteral("1")) {
    // Nobody configured backups yet: store the defaults so that the set is backed up on
    // exit from now on.  The signed-in snapshot is not reloaded, so the next backup of this
    // run comes here again.
    const QString folder = defaultBackupFolder();
    if (isExcludedDefaultFolder(folder)) {
      result.status = BackupStatus::SkippedFolder;
      return result;
    }
    storeDefaultBackupSettings(kDefaultBackupFolderStored);
  }
  const QString configured = dm().queryScalar(QStringLiteral("select back_path from jxc_backup"));
  if (configured.trimmed().isEmpty()) {
    result.status = BackupStatus::NoFolder;
    return result;
  }
  const QString folder = withSlash(resolvedBackupFolder(configured));
  // The data root's own folder is made on first use, wherever the root is now; any other
  // folder must exist.
  if (QDir::cleanPath(folder) == QDir::cleanPath(platform::paths::backupDir())) platform::files::ensurePrivateDir(folder);
  const QString source = isPostgresLocator(context.accountSetDbFile) ? context.accountSetDbFile
                                                                      : platform::paths::data(context.accountSetDbFile);
  result = writeVerifiedBackup(source, folder, backupFileName(context.accountSetName, at));
  result.folder = folder;
  // Old backups go only after a new one is safely written, and never the new one.
  if (result.ok()) result.purged = deleteBackupFiles(folder, context.accountSetName, result.file);
  return result;
}

namespace {
// The folder as the operator reads it.
QString shownFolder(const QString& folder) { return QDir::toNativeSeparators(folder); }
// Why a backup failed, without the "备份失败" the messages already say.
QString failureReason(const BackupResult& result) {
  if (result.status == BackupStatus::NoFolder) return accountsetadmin::pathRequiredText();
  if (result.error == kMissingFolderText) return QStringLiteral("文件夹不存在");
  return result.error;
}
}  // namespace

QString backupFailureText(const BackupResult& result) {
  switch (result.status) {
    case BackupStatus::Done:
    case BackupStatus::SkippedFolder:
      return {};
    case BackupStatus::NoFolder:
      return accountsetadmin::backupFailedText(accountsetadmin::pathRequiredText());
    case BackupStatus::Failed:
      break;
  }
  if (result.error == kMissingFolderText)
    return kMissingFolderText + QStringLiteral("\r\n\r\n备份路径：") + shownFolder(result.folder);
  QString text = accountsetadmin::backupFailedText(result.error);
  if (!result.folder.isEmpty()) text += QStringLiteral("\r\n\r\n备份路径：") + shownFolder(result.folder);
  return text;
}

QString exitBackupFailure(const BackupResult& result) { return backupFailureText(result); }

QString timedBackupNoticeText(const BackupResult& result, const QDateTime& at) {
  QString text = QStringLiteral("定时备份失败（") + at.toString(QStringLiteral("yyyy-MM-dd HH:mm")) + QStringLiteral("）：");
  if (!result.folder.isEmpty()) text += shownFolder(result.folder) + QStringLiteral("，");
  return text + failureReason(result);
}

QString timedBackupLogText(const BackupResult& result) {
  QString text = QStringLiteral("定时备份失败：");
  if (!result.folder.isEmpty()) text += shownFolder(result.folder) + QStringLiteral("，");
  return text + failureReason(result);
}

TimedBackupNotice::Change TimedBackupNotice::record(const BackupResult& result, const QDateTime& at) {
  if (result.ok()) {
    if (!failing_) return Change::None;
    failing_ = false;
    text_.clear();
    return Change::Cleared;
  }
  // A default folder left alone is no failure: nothing was set up to be made.
  if (result.status == BackupStatus::SkippedFolder || failing_) return Change::None;
  failing_ = true;
  text_ = timedBackupNoticeText(result, at);
  return Change::Failed;
}

int deleteBackupFiles(const QString& folder, const QString& accountSetName, const QString& keepFile) {
  const int days = dm().queryScalar(QStringLiteral("select back_days from jxc_backup")).toInt();
  return purgeBackups(folder, accountSetName, days, platform::clock::today(), keepFile);
}

int purgeBackups(const QString& folder, const QString& accountSetName, int days, const QDate& today,
                 const QString& keepFile) {
  if (days <= 0) return 0;
  static const QRegularExpression stamp(QStringLiteral("^\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}_\\d{2}\\.DAT$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QString name = nameInFiles(accountSetName);
  const auto ownBackup = [&](const QString& file) {
    for (const QString& head : QStringList{name, name + QStringLiteral("恢复前")})
      if (file.startsWith(head) && stamp.match(file.mid(head.size())).hasMatch()) return true;
    return false;
  };
  const QDateTime midnight(today, QTime(0, 0));
  const QString keep = keepFile.isEmpty() ? QString() : QFileInfo(keepFile).absoluteFilePath();
  int deleted = 0;
  const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QFileInfo& info : files) {
    if (!ownBackup(info.fileName())) continue;
    // The copy made before a data settlement holds what the settlement deleted for good.
    if (info.fileName().contains(kSettlementCopyMark)) continue;
    if (!keep.isEmpty() && info.absoluteFilePath() == keep) continue;
    const double ageDays = static_cast<double>(info.lastModified().msecsTo(midnight)) / 86400000.0;
    if (ageDays > days && QFile::remove(info.absoluteFilePath())) ++deleted;
  }
  return deleted;
}

}  // namespace shell
