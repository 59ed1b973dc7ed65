#include "db/accountsets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/pgserver.h"
#include "db/schema.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace accountsets {
namespace {

const schema::TableDef& listTable() {
  using schema::ColType;
  static const schema::TableDef table{
      "jxc_xtzt",
      {
          {"zt_sn", ColType::Varchar, 8},
          {"zt_name", ColType::NVarchar, 32},
          {"zt_default", ColType::Bit, 0},
          {"zt_forbid", ColType::Bit, 0},
          {"zt_note", ColType::NVarchar, 200},
          {"zt_dbname", ColType::Varchar, 255},
          {"zt_dbpwd", ColType::Varchar, 32},
      }};
  return table;
}

QString absolutePath(const QString& fileName) {
  return QDir::isAbsolutePath(fileName) ? QDir::cleanPath(fileName) : platform::paths::data(fileName);
}

// A path as connectAccountDb takes it: relative to the data folder.
QString relativeToData(const QString& absolute) {
  return QDir(platform::paths::dataDir()).relativeFilePath(absolute);
}

// Removes a SQLite file together with the journal files beside it.
void removeDatabaseFile(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

// Remembers where the account-set connection points and puts it back afterwards.
class AccountConnectionGuard {
 public:
  AccountConnectionGuard() {
    Connection& c = dm().ADOConn;
    if (c.isOpen()) {
      if (c.transactionDepth() > 0)
        throw SqlError(QStringLiteral("当前帐套有未完成的事务，不能建立新帐套"));
      previous_ = c.target();
      postgres_ = !c.isSqlite();
    }
  }
  ~AccountConnectionGuard() {
    try {
      restore();
    } catch (const SqlError&) {
    }
  }
  void restore() {
    if (restored_) return;
    restored_ = true;
    dm().closeAccountDb();
    if (previous_.isEmpty()) return;
    dm().connectAccountDb(postgres_ ? previous_ : relativeToData(previous_));
  }

 private:
  QString previous_;
  bool postgres_ = false;
  bool restored_ = false;
};

void insertListRow(Connection& list, const AccountSetEntry& e) {
  list.exec(QStringLiteral("insert into jxc_xtzt (zt_sn,zt_name,zt_default,zt_forbid,zt_note,zt_dbname,zt_dbpwd) "
                           "values (?,?,?,?,?,?,?)"),
            {e.sn, e.name, e.isDefault ? 1 : 0, e.forbidden ? 1 : 0, e.note, e.dbName, e.dbPassword});
}

void buildSqliteSet(const QString& path) {
  if (QFileInfo::exists(path)) throw SqlError(QStringLiteral("帐套文件已存在：") + path);
  platform::files::ensurePrivateDir(QFileInfo(path).absolutePath());
  AccountConnectionGuard guard;
  const QString building = path + QStringLiteral(".building");
  removeDatabaseFile(building);  // left by a run that was killed
  try {
    {
      Connection blank(QStringLiteral("accountset_blank"));
      blank.openSqliteFile(building, true);
    }
    dm().connectAccountDb(relativeToData(building));
    DBO::createAllTables();
    dm().closeAccountDb();  // the last connection folds the journal back into the file
    if (!QFile::rename(building, path))
      throw SqlError(QStringLiteral("无法建立帐套文件：") + path);
  } catch (...) {
    dm().closeAccountDb();
    removeDatabaseFile(building);
    guard.restore();
    throw;
  }
  guard.restore();
}

// The database of a locator, on its default schema.
QString withoutSchema(const QString& locator) {
  QUrl url(locator);
  url.setQuery(QString());
  return url.toString();
}

// True when the connection's schema holds any table of a set.
bool holdsSetTables(Connection& c) {
  for (const QString& table : c.tables())
    if (schema::findTable(table)) return true;
  return false;
}

void buildPostgresSet(const QString& locator) {
  AccountConnectionGuard guard;
  const QString schemaName = pgserver::parseLocator(locator).schema;
  bool madeSchema = false;
  if (!schemaName.isEmpty()) {
    Connection maker(QStringLiteral("accountset_schema"));
    maker.openPostgres(withoutSchema(locator));
    madeSchema = maker.scalar(QStringLiteral("select count(*) from pg_namespace where nspname=?"), {schemaName}) ==
                 QLatin1String("0");
    if (madeSchema) maker.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + sqlIdentifier(schemaName));
  }
  try {
    dm().connectAccountDb(locator);
    // One transaction: a failure leaves no table behind.  It holds the schema's writer lock
    // from its start, so the check below sees what another machine's build committed.
    Transaction tx(dm().ADOConn);
    if (holdsSetTables(dm().ADOConn)) throw SqlError(occupiedText(locator));
    DBO::createAllTables();
    tx.commit();
  } catch (...) {
    guard.restore();
    if (madeSchema) {
      try {
        Connection maker(QStringLiteral("accountset_schema"));
        maker.openPostgres(withoutSchema(locator));
        maker.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + sqlIdentifier(schemaName));  // only when empty
      } catch (const SqlError&) {
      }
    }
    throw;
  }
  guard.restore();
}

// Takes the tables of a set built on PostgreSQL away again.
void dropPostgresSet(const QString& locator) {
  AccountConnectionGuard guard;
  dm().connectAccountDb(locator);
  Transaction tx(dm().ADOConn);
  for (const QString& table : schema::tableNames()) dm().dropTableIfExists(table);
  tx.commit();
  guard.restore();
}

}  // namespace

AccountSetEntry builtInSet() {
  AccountSetEntry e;
  e.sn = QStringLiteral("100001");
  e.name = QStringLiteral("默认帐套");
  e.isDefault = true;
  e.dbName = QString::fromLatin1(kDefaultSetFile);
  return e;
}

void createAccountSetList(const QString& path) {
  if (QFileInfo::exists(path)) throw SqlError(QStringLiteral("帐套列表文件已存在：") + path);
  platform::files::ensurePrivateDir(QFileInfo(path).absolutePath());
  const QString building = path + QStringLiteral(".building");
  removeDatabaseFile(building);
  try {
    {
      Connection list(QStringLiteral("accountset_list_new"));
      list.openSqliteFile(building, true);
      Transaction tx(list);
      list.exec(schema::createStatement(listTable(), Engine::SQLite));
      insertListRow(list, builtInSet());
      tx.commit();
    }
    if (!QFile::rename(building, path)) throw SqlError(QStringLiteral("无法建立帐套列表文件：") + path);
  } catch (...) {
    removeDatabaseFile(building);
    throw;
  }
}

void createAccountSetDatabase(const QString& fileOrLocator) {
  if (isPostgresLocator(fileOrLocator))
    buildPostgresSet(fileOrLocator);
  else
    buildSqliteSet(absolutePath(fileOrLocator));
}

void addListEntry(const AccountSetEntry& entry) {
  Connection& list = dm().ADOConnZT;
  const bool wasOpen = list.isOpen();
  if (!wasOpen) dm().connectAccountSetList();
  try {
    Transaction tx(list);
    if (entry.isDefault) list.exec(QStringLiteral("update jxc_xtzt set zt_default=0"));
    insertListRow(list, entry);
    tx.commit();
  } catch (...) {
    if (!wasOpen) dm().closeAccountSetList();
    throw;
  }
  if (!wasOpen) dm().closeAccountSetList();
}

void addAccountSet(const AccountSetEntry& entry) {
  createAccountSetDatabase(entry.dbName);
  try {
    addListEntry(entry);
  } catch (...) {
    try {
      if (isPostgresLocator(entry.dbName))
        dropPostgresSet(entry.dbName);
      else
        removeDatabaseFile(absolutePath(entry.dbName));
    } catch (const SqlError&) {
    }
    throw;
  }
}

QString occupiedText(const QString& locator) {
  return QStringLiteral("%1 中已经有帐套，不能在这里新建！\r\n\r\n要使用这个帐套，请选择“连接已有”；要另建帐套，请换一个数据库或模式。")
      .arg(pgserver::displayText(locator));
}

QString notOurSetText() {
  return QStringLiteral("这个数据库（模式）中没有本系统的帐套，不能连接！\r\n\r\n请检查数据库名称和模式，或选择“新建”在这里建立帐套。");
}

QString newerSetText(const QString& stamp) {
  return QStringLiteral("这个帐套由更新版本的程序建立（数据版本 %1，本程序为 %2），不能连接！请先升级本程序。")
      .arg(stamp, QString::fromLatin1(DBO::kSchemaLevel));
}

QString existingSetRefusal(Connection& set) {
  const QStringList tables = set.tables();
  // The settings table carries the level stamp and the operators table the sign-in: a
  // database without both is not a set of ours, whatever else it holds.
  if (!tables.contains(QStringLiteral("jxc_xtcs")) || !tables.contains(QStringLiteral("jxc_admin")))
    return notOurSetText();
  const QString stamp = set.scalar(QStringLiteral("select cs_employdate from jxc_xtcs order by id")).trimmed();
  // A set is stamped at its first sign-in; one nobody signed into yet carries no stamp.
  if (stamp.isEmpty()) return {};
  static const QRegularExpression level(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
  if (!level.match(stamp).hasMatch()) return notOurSetText();
  const QString current = QString::fromLatin1(DBO::kSchemaLevel);
  if (stamp > current) return newerSetText(stamp);
  // At the current level every described table is there; an earlier level gets the missing
  // ones from the upgrade at its first sign-in.
  if (stamp == current)
    for (const QString& table : schema::tableNames())
      if (!tables.contains(table)) return notOurSetText();
  return {};
}

// Takes the other accounts' rights off what an earlier release made readable to them under
// the usual umask: the data folder, its set files and list, the default backup folder and
// the backups in it.  Only what belongs to the user; a group's rights stay.
static void closeBooksToOthers() {
  using platform::files::closeToOthers;
  const QDir data(platform::paths::dataDir());
  closeToOthers(data.path());
  for (const QFileInfo& f : data.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) closeToOthers(f.filePath());
  const QDir backups(platform::paths::backupDir());
  if (!backups.exists()) return;
  closeToOthers(backups.path());
  for (const QFileInfo& f : backups.entryInfoList({QStringLiteral("*.DAT"), QStringLiteral("*.dat")},
                                                  QDir::Files | QDir::Hidden | QDir::System))
    closeToOthers(f.filePath());
}

void ensureFirstStart() {
  platform::files::ensurePrivateDir(platform::paths::dataDir());
  closeBooksToOthers();
  const QString setPath = platform::paths::data(QString::fromLatin1(kDefaultSetFile));
  if (!QFileInfo::exists(setPath)) createAccountSetDatabase(QString::fromLatin1(kDefaultSetFile));
  const QString listPath = platform::paths::data(QString::fromLatin1(kListFile));
  if (!QFileInfo::exists(listPath)) createAccountSetList(listPath);
}

}  // namespace accountsets
