#include "shell/restore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QDebug>
#include <atomic>

#include "core/loginstate.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/files.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "shell/backup.h"
#include "shell/datafiles.h"

namespace shell {
namespace {

RestoreObserver& observer() {
  static RestoreObserver o;
  return o;
}

void notify(const QString& step) {
  if (observer()) observer()(step);
}

// A failed step: the message the operator reads.
struct StepFailure {
  QString message;
};

const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves a database file and the journal files beside it; false when the main file did not
// move (the companions that moved are moved back).
bool moveWithCompanions(const QString& from, const QString& to) {
  removeWithCompanions(to);
  if (!QFile::rename(from, to)) return false;
  for (const char* suffix : kCompanions) {
    const QString companion = from + QLatin1String(suffix);
    if (QFileInfo::exists(companion)) QFile::rename(companion, to + QLatin1String(suffix));
  }
  return true;
}

QString uniqueName(const char* prefix) {
  static std::atomic<int> counter{0};
  return QString::fromLatin1(prefix) + QString::number(++counter);
}

bool sameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace

bool setFileInUse(const QString& path) {
  if (!QFileInfo(path).isFile()) return false;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // The login's browsing connections belong to this program: they are let go.
  for (const QString& name : QSqlDatabase::connectionNames()) {
    if (!name.startsWith(QStringLiteral("LoginBrowse"))) continue;
    QSqlDatabase db = QSqlDatabase::database(name, false);
    if (db.isOpen() && db.driverName() == QStringLiteral("QSQLITE") &&
        QFileInfo(db.databaseName()).canonicalFilePath() == canonical)
      db.close();
  }
  // The last connection to close folds the journal back and removes the journal files: when
  // they outlive a connection of our own, somebody else holds the file open.
  const QString probe = uniqueName("inuse_probe_");
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), probe);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (db.open()) {
      QSqlQuery q(db);
      q.exec(QStringLiteral("select count(*) from sqlite_master"));
      q.finish();
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(probe);
  return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-shm"));
}

QString setInUseText() {
  return QStringLiteral("该帐套正在被其他操作员使用，请所有操作员退出该帐套后再操作！");
}

const QStringList& requiredSetTables() {
  static const QStringList tables{QStringLiteral("jxc_admin"), QStringLiteral("jxc_ckxx"), QStringLiteral("jxc_company"),
                                  QStringLiteral("jxc_goods"), QStringLiteral("jxc_role"),  QStringLiteral("jxc_xtcs")};
  return tables;
}

QString checkSetFile(const QString& path) {
  if (!QFileInfo(path).isFile()) return QStringLiteral("文件不存在：") + path;
  const QString name = uniqueName("restore_check_");
  QString problem;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    // The operator reads what is wrong in his words; the driver's own text, which says it
    // in English, goes to the program's log for whoever looks into it.
    if (!db.open()) {
      qWarning().noquote() << "restore check: cannot open" << path << db.lastError().text();
      problem = QStringLiteral("文件无法打开，请检查文件是否存在以及是否有读取权限");
    } else {
      QSqlQuery q(db);
      QStringList results;
      if (q.exec(QStringLiteral("PRAGMA quick_check"))) {
        while (q.next()) results << q.value(0).toString();
      } else {
        results << q.lastError().text();
      }
      q.finish();
      if (results != QStringList{QStringLiteral("ok")}) {
        qWarning().noquote() << "restore check:" << path << results.join(QLatin1Char(' ')).left(200);
        problem = QStringLiteral("不是有效的帐套数据文件（文件不是数据库文件，或已经损坏）");
      } else {
        QStringList present;
        if (q.exec(QStringLiteral("select name from sqlite_master where type='table'")))
          while (q.next()) present << q.value(0).toString().toLower();
        q.finish();
        QStringList missing;
        for (const QString& t : requiredSetTables())
          if (!present.contains(t)) missing << t;
        if (!missing.isEmpty())
          problem = QStringLiteral("不是本系统的帐套数据文件（缺少数据表 ") + missing.join(QLatin1Char(',')) +
                    QStringLiteral("）");
      }
      db.close();
    }
  }
  QSqlDatabase::removeDatabase(name);
  return problem;
}

QString safetyCopyName(const QString& accountSetName, const QDateTime& at) {
  return backupFileName(accountSetName + QStringLiteral("恢复前"), at);
}

QString restoreQuestion() {
  return QStringLiteral("恢复后，帐套现有的数据将被备份文件中的数据替换，\r\n\r\n确定要恢复吗？");
}

QString restoreFailedText(const QString& reason) { return QStringLiteral("恢复失败！\r\n\r\n") + reason; }

void setRestoreObserver(RestoreObserver o) { observer() = std::move(o); }

RestoreResult restoreDatabase(const RestoreRequest& request, const QDateTime& at) {
  RestoreResult result;
  if (isPostgresLocator(request.dbFile)) {
    result.error = QStringLiteral("PostgreSQL 帐套的数据由数据库管理员用 pg_restore 恢复，这里不能恢复");
    return result;
  }
  const QString live = QDir::isAbsolutePath(request.dbFile) ? QDir::cleanPath(request.dbFile)
                                                             : platform::paths::data(request.dbFile);
  const QString source = request.backupFile;
  if (!QFileInfo(source).isFile()) {
    result.error = QStringLiteral("恢复文件不存在：") + source;
    return result;
  }
  if (sameFile(source, live)) {
    result.error = QStringLiteral("恢复文件就是帐套自己的数据库文件");
    return result;
  }
  Connection& conn = dm().ADOConn;
  const bool connected = conn.isOpen() && conn.isSqlite() && sameFile(conn.target(), live);
  if (connected && conn.transactionDepth() > 0) {
    result.error = QStringLiteral("帐套正在保存数据，请稍后再恢复");
    return result;
  }
  const bool liveExists = QFileInfo::exists(live);
  const QString staged = live + QStringLiteral(".restoring");
  const QString aside = live + QStringLiteral(".replaced");
  enum class Stage { Before, Closed, MovedAside, Replaced } stage = Stage::Before;

  const auto reconnect = [&]() {
    if (!connected) return;
    try {
      dm().connectAccountDb(request.dbFile);
    } catch (const SqlError& e) {
      result.error += QStringLiteral("\r\n帐套无法重新连接：") + e.message();
    }
  };

  try {
    // 1. The chosen file, copied beside the set and checked there: the operator's file is
    // never opened or changed.
    removeWithCompanions(staged);
    if (!platform::files::ensurePrivateDir(QFileInfo(live).absolutePath()) || !QFile::copy(source, staged))
      throw StepFailure{QStringLiteral("恢复文件无法复制到数据文件夹")};
    // The copy keeps the chosen file's rights: it becomes the set, the user's alone.
    platform::files::limitMode(staged, platform::files::newFileMode(QFileInfo(live).absolutePath()));
    notify(QStringLiteral("copied"));
    const QString problem = checkSetFile(staged);
    if (!problem.isEmpty()) throw StepFailure{QStringLiteral("恢复文件无效：") + problem};
    notify(QStringLiteral("checked"));

    // 2. A verified copy of the set as it stands.
    if (liveExists) {
      const QString folder = request.safetyFolder.isEmpty() ? platform::paths::backupDir() : request.safetyFolder;
      platform::files::ensurePrivateDir(folder);
      const BackupResult copy = writeVerifiedBackup(live, folder, safetyCopyName(request.accountSetName, at));
      if (!copy.ok()) throw StepFailure{QStringLiteral("帐套现有数据无法备份，未做恢复：") + copy.error};
      result.safetyCopy = copy.file;
    }
    notify(QStringLiteral("safety"));

    // 3. The replacement.
    if (connected) dm().closeAccountDb();
    stage = Stage::Closed;
    notify(QStringLiteral("closed"));
    // Operators still working in the set would go on writing into the file put aside.
    if (liveExists && setFileInUse(live)) throw StepFailure{setInUseText()};
    if (liveExists) {
      if (!moveWithCompanions(live, aside)) throw StepFailure{QStringLiteral("帐套数据文件正被占用，无法替换")};
      stage = Stage::MovedAside;
    }
    if (!QFile::rename(staged, live)) throw StepFailure{QStringLiteral("恢复文件无法放入数据文件夹")};
    stage = Stage::Replaced;
    notify(QStringLiteral("replaced"));

    // 4. The restored set, checked where it now lies, and connected again.
    const QString again = checkSetFile(live);
    if (!again.isEmpty()) throw StepFailure{QStringLiteral("恢复后的帐套无效：") + again};
    if (connected) dm().connectAccountDb(request.dbFile);
    notify(QStringLiteral("reopened"));
  } catch (...) {
    try {
      throw;
    } catch (const StepFailure& f) {
      result.error = f.message;
    } catch (const SqlError& e) {
      result.error = e.message();
    } catch (const std::exception& e) {
      result.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
      result.error = QStringLiteral("恢复中断");
    }
    // Put the set back as it was.
    if (stage != Stage::Before) {
      if (connected) dm().closeAccountDb();
      if (stage == Stage::Replaced || stage == Stage::MovedAside) {
        if (liveExists) {
          removeWithCompanions(live);
          if (!moveWithCompanions(aside, live)) {
            // Last resort: the verified safety copy.
            if (result.safetyCopy.isEmpty() || !QFile::copy(result.safetyCopy, live))
              result.error += QStringLiteral("\r\n原帐套文件保存在 ") + aside;
          }
        } else {
          removeWithCompanions(live);
        }
      }
      reconnect();
    }
    removeWithCompanions(staged);
    return result;
  }
  removeWithCompanions(aside);
  removeWithCompanions(staged);
  result.ok = true;
  return result;
}

RestoreResult restoreCurrentSet(const QString& backupFile, const QDateTime& at) {
  const LoginState& state = loginState();
  RestoreRequest request;
  request.backupFile = backupFile;
  request.dbFile = state.accountSetDbFile;
  request.accountSetName = state.accountSetName;
  RestoreResult result = restoreDatabase(request, at);
  if (!result.ok) return result;
  // A file of an earlier release gets the columns the screens use; a failed upgrade leaves
  // the file as restored and is tried again at the next sign-in.
  try {
    DBO::upgradeSchema();
  } catch (const SqlError&) {
  }
  try {
    loadSystemSettings();
  } catch (const SqlError&) {
  }
  return result;
}

}  // namespace shell
