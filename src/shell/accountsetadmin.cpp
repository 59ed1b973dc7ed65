#include "shell/accountsetadmin.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/errors.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "platform/paths.h"

namespace shell::accountsetadmin {
namespace {

// Opens the account-set list for the call when it is closed, and closes it afterwards.
class ListScope {
 public:
  ListScope() : opened_(!dm().ADOConnZT.isOpen()) {
    if (opened_) dm().connectAccountSetList();
  }
  ~ListScope() {
    if (opened_) dm().closeAccountSetList();
  }
  Connection& conn() { return dm().ADOConnZT; }

 private:
  bool opened_;
};

bool flag(const QVariant& v) { return isTrue(v.toString()); }

SetRow readRow(const Query& q) {
  SetRow row;
  row.id = q.value(QStringLiteral("id")).toLongLong();
  row.entry.sn = q.str(QStringLiteral("zt_sn"));
  row.entry.name = q.str(QStringLiteral("zt_name"));
  row.entry.isDefault = flag(q.value(QStringLiteral("zt_default")));
  row.entry.forbidden = flag(q.value(QStringLiteral("zt_forbid")));
  row.entry.note = q.str(QStringLiteral("zt_note"));
  row.entry.dbName = q.str(QStringLiteral("zt_dbname"));
  row.entry.dbPassword = q.str(QStringLiteral("zt_dbpwd"));
  return row;
}

QString cleanText(const QString& text, int maxLength) { return sanitizeInput(text.trimmed()).left(maxLength); }

// The refusal of a typed name and note: a set whose name holds a NUL or a line break would
// be written under a cut name (its backups too), and one that cleans down to nothing has no
// name at all.  "" when both may be stored.
QString entryRefusal(const QString& name, const QString& note) {
  const QString refusal =
      nameRefusal(QStringLiteral("帐套名称"), name, cleanText(name, kMaxNameLength), kMaxNameLength);
  if (!refusal.isEmpty()) return refusal;
  if (hasControlCharacters(note)) return QStringLiteral("帐套说明不能包含控制字符或无效字符！");
  return {};
}

// True when another set (not `exceptId`) already carries the name, letter case ignored.
bool nameTaken(Connection& list, const QString& name, qint64 exceptId) {
  Query q(&list);
  q.setSql(QStringLiteral("select id,zt_name from jxc_xtzt"));
  q.open();
  while (q.next())
    if (q.value(0).toLongLong() != exceptId && q.str(1).trimmed().compare(name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void setDefaultOn(Connection& list) {
  if (!list.scalar(QStringLiteral("select zt_sn from jxc_xtzt where zt_default<>0")).isEmpty()) return;
  list.exec(QStringLiteral("update jxc_xtzt set zt_default=1 where zt_sn=?"), {QString::fromLatin1(kBuiltInSn)});
}

QString absoluteSetFile(const QString& dbName) {
  return QDir::isAbsolutePath(dbName) ? QDir::cleanPath(dbName) : platform::paths::data(dbName);
}

}  // namespace

QString nameRequiredText() { return QStringLiteral("帐套名称必须填写！"); }
QString nameTakenText() { return QStringLiteral("已有同名的帐套，请换一个帐套名称！"); }
QString defaultNotDeletableText() { return QStringLiteral("默认帐套不能删除！"); }
QString builtInNotDeletableText() { return QStringLiteral("系统内置帐套不能删除！"); }
QString inUseNotDeletableText() { return QStringLiteral("该帐套为当前正在使用帐套，不能删除！"); }
QString deleteQuestion() {
  return QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\r\n\r\n确定要删除所选的帐套信息吗？");
}
QString inUseRestoreText() {
  return QStringLiteral(
      "该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\r\n\r\n打开“备份恢复数据”窗口进行恢复操作！");
}
QString pathRequiredText() { return QStringLiteral("备份路径必须填写！"); }
QString restorePathRequiredText() { return QStringLiteral("恢复路径必须填写！"); }
QString backupDoneText() { return QStringLiteral("备份完成！"); }
QString backupFailedText(const QString& reason) { return QStringLiteral("备份失败！\r\n\r\n") + reason; }
QString restoreDoneText() { return QStringLiteral("恢复完成！"); }

bool sameDatabase(const QString& a, const QString& b) {
  if (a.trimmed().isEmpty() || b.trimmed().isEmpty()) return false;
  if (isPostgresLocator(a) || isPostgresLocator(b)) {
    if (!isPostgresLocator(a) || !isPostgresLocator(b)) return false;
    // The same server, database and schema, however the locators were written (host case,
    // a password in an old entry).
    pgserver::Location la = pgserver::parseLocator(a), lb = pgserver::parseLocator(b);
    la.host = la.host.toLower();
    lb.host = lb.host.toLower();
    return pgserver::locatorOf(la) == pgserver::locatorOf(lb);
  }
  const QFileInfo fa(absoluteSetFile(a.trimmed())), fb(absoluteSetFile(b.trimmed()));
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return fa.absoluteFilePath() == fb.absoluteFilePath();
}

std::vector<SetRow> listSets() {
  ListScope list;
  std::vector<SetRow> rows;
  Query q(&list.conn());
  q.setSql(QStringLiteral("select * from jxc_xtzt order by id"));
  q.open();
  while (q.next()) rows.push_back(readRow(q));
  return rows;
}

bool findSet(qint64 id, SetRow* row) {
  ListScope list;
  Query q(&list.conn());
  q.setSql(QStringLiteral("select * from jxc_xtzt where id=?"), {id});
  q.open();
  if (!q.next()) return false;
  if (row) *row = readRow(q);
  return true;
}

namespace {

// The row of a new set from the typed entries and the next set code (dbName left to the
// caller); a refusal when the entries cannot be stored or the name is taken.
Outcome newEntry(Connection& list, const QString& name, const QString& note, bool isDefault, bool forbidden,
                 accountsets::AccountSetEntry* entry) {
  if (name.trimmed().isEmpty()) return Outcome::refused(nameRequiredText());
  if (const QString refusal = entryRefusal(name, note); !refusal.isEmpty()) return Outcome::refused(refusal);
  entry->name = cleanText(name, kMaxNameLength);
  entry->note = cleanText(note, kMaxNoteLength);
  if (nameTaken(list, entry->name, -1)) return Outcome::refused(nameTakenText());
  try {
    entry->sn = nextMasterCodeZt(QStringLiteral("jxc_xtzt"), QStringLiteral("zt_sn"));
  } catch (const CoreError& e) {
    return Outcome::refused(e.message());
  }
  entry->isDefault = isDefault;
  entry->forbidden = forbidden && !isDefault;
  entry->dbPassword = QString::fromLatin1(kSetPassword);
  return Outcome::success();
}

// The locator of a location with the typed password, for a connection of this call only;
// it is never stored.
QString locatorWithPassword(const pgserver::Location& location, const QString& password) {
  QUrl url(pgserver::locatorOf(location));
  if (!password.isEmpty()) url.setPassword(password);
  return url.toString();
}

pgserver::Location trimmedLocation(pgserver::Location l) {
  l.host = l.host.trimmed();
  l.database = l.database.trimmed();
  l.user = l.user.trimmed();
  l.schema = l.schema.trimmed();
  return l;
}

// Opens `probe` on the location's database (its schema left aside); a refusal in the
// operator's words when the server, the login or the database fails.
Outcome openServer(Connection& probe, const pgserver::Location& location, const QString& password) {
  if (const QString refusal = pgserver::locationRefusal(location); !refusal.isEmpty())
    return Outcome::refused(refusal);
  pgserver::Location database = location;
  database.schema.clear();
  try {
    probe.openPostgres(locatorWithPassword(database, password), Connection::SchemaMode::MustExist);
  } catch (const SqlError& e) {
    return Outcome::refused(pgserver::failureText(pgserver::classifyFailure(e.message()), location, e.message()));
  }
  return Outcome::success();
}

// True when the schema exists and holds any table of a set.
bool schemaHoldsSet(Connection& probe, const pgserver::Location& location) {
  const QString schemaName = location.schema.isEmpty() ? QStringLiteral("public") : location.schema;
  const QString count = probe.scalar(QStringLiteral("select count(*) from information_schema.tables where "
                                                    "table_schema=? and table_name in ('jxc_xtcs','jxc_admin')"),
                                     {schemaName});
  return count != QLatin1String("0");
}

// The steps "新建" and "连接已有" share: the entries, the location, the connection, a list
// that does not name the set yet, and the password kept (and remembered when asked).
Outcome prepareServerSet(Connection& list, const ServerSetRequest& request, Connection& probe,
                         accountsets::AccountSetEntry* entry) {
  const pgserver::Location location = trimmedLocation(request.location);
  Outcome outcome = newEntry(list, request.name, request.note, request.isDefault, request.forbidden, entry);
  if (!outcome.ok) return outcome;
  outcome = openServer(probe, location, request.password);
  if (!outcome.ok) return outcome;
  entry->dbName = pgserver::locatorOf(location);
  for (const SetRow& other : listSets())
    if (sameDatabase(other.entry.dbName, entry->dbName)) return Outcome::refused(alreadyListedText());
  if (request.rememberPassword && !request.password.isEmpty()) {
    try {
      pgserver::rememberPassword(location, request.password);
    } catch (const SqlError& e) {
      return Outcome::refused(e.message());
    }
  }
  if (!request.password.isEmpty()) pgserver::setSessionPassword(location, request.password);
  return Outcome::success();
}

QString probeConnectionName() {
  static int counter = 0;
  return QStringLiteral("server_set_probe_") + QString::number(++counter);
}

}  // namespace

Outcome addSet(const QString& name, const QString& note, bool isDefault, bool forbidden, QString* newSn) {
  ListScope list;
  accountsets::AccountSetEntry entry;
  if (const Outcome refused = newEntry(list.conn(), name, note, isDefault, forbidden, &entry); !refused.ok)
    return refused;
  entry.dbName = QStringLiteral("jxc_") + entry.sn + QStringLiteral(".mdb");
  // A fresh database with every table and its seed rows, then the row; both or neither.
  accountsets::addAccountSet(entry);
  if (newSn) *newSn = entry.sn;
  return Outcome::success();
}

QString connectionOkText() { return QStringLiteral("连接成功！"); }
QString alreadyListedText() { return QStringLiteral("帐套列表中已经有这个数据库中的帐套！"); }

Outcome testServerConnection(const pgserver::Location& location, const QString& password) {
  Connection probe(probeConnectionName());
  const Outcome opened = openServer(probe, trimmedLocation(location), password);
  if (!opened.ok) return opened;
  return {true, connectionOkText()};
}

namespace {

// What "新建" and "连接已有" share: the entries, the connection and the list are checked
// (prepareServerSet), then `check` looks at the server through the open probe, and only
// then `add` makes the set and its row.
template <typename Check, typename Add>
Outcome addServerSet(const ServerSetRequest& request, QString* newSn, Check check, Add add) {
  ListScope list;
  accountsets::AccountSetEntry entry;
  {
    Connection probe(probeConnectionName());
    const Outcome prepared = prepareServerSet(list.conn(), request, probe, &entry);
    if (!prepared.ok) return prepared;
    const Outcome checked = check(probe, entry);
    if (!checked.ok) return checked;
  }
  add(entry);
  if (newSn) *newSn = entry.sn;
  return Outcome::success();
}

}  // namespace

Outcome createServerSet(const ServerSetRequest& request, QString* newSn) {
  return addServerSet(
      request, newSn,
      [&](Connection& probe, const accountsets::AccountSetEntry& entry) {
        // Said before anything is built; the build checks again inside its transaction.
        if (schemaHoldsSet(probe, trimmedLocation(request.location)))
          return Outcome::refused(accountsets::occupiedText(entry.dbName));
        return Outcome::success();
      },
      accountsets::addAccountSet);
}

Outcome joinServerSet(const ServerSetRequest& request, QString* newSn) {
  return addServerSet(
      request, newSn,
      [](Connection& probe, const accountsets::AccountSetEntry& entry) {
        try {
          probe.openPostgres(entry.dbName, Connection::SchemaMode::MustExist);
        } catch (const SqlError& e) {
          return Outcome::refused(accountsets::notOurSetText() + QStringLiteral("\r\n\r\n") + e.message());
        }
        if (const QString refusal = accountsets::existingSetRefusal(probe); !refusal.isEmpty())
          return Outcome::refused(refusal);
        return Outcome::success();
      },
      accountsets::addListEntry);
}

QString locationText(const QString& dbName) {
  if (isPostgresLocator(dbName)) return QStringLiteral("PostgreSQL ") + pgserver::displayText(dbName);
  return dbName;
}

Outcome modifySet(qint64 id, const QString& name, const QString& note, bool isDefault, bool forbidden) {
  if (name.trimmed().isEmpty()) return Outcome::refused(nameRequiredText());
  if (const QString refusal = entryRefusal(name, note); !refusal.isEmpty()) return Outcome::refused(refusal);
  ListScope list;
  SetRow row;
  if (!findSet(id, &row)) return Outcome::refused(QStringLiteral("帐套不存在！"));
  const QString cleanName = cleanText(name, kMaxNameLength);
  if (nameTaken(list.conn(), cleanName, id)) return Outcome::refused(nameTakenText());
  const bool builtIn = row.entry.sn == QLatin1String(kBuiltInSn);
  const bool forbid = forbidden && !isDefault && !builtIn;
  Transaction tx(list.conn());
  list.conn().exec(QStringLiteral("update jxc_xtzt set zt_name=?,zt_note=?,zt_default=?,zt_forbid=? where id=?"),
                   {cleanName, cleanText(note, kMaxNoteLength), isDefault ? 1 : 0, forbid ? 1 : 0, id});
  if (isDefault) list.conn().exec(QStringLiteral("update jxc_xtzt set zt_default=0 where id<>?"), {id});
  setDefaultOn(list.conn());
  tx.commit();
  return Outcome::success();
}

Outcome canDelete(const SetRow& row, const QString& dbFileInUse) {
  if (row.entry.isDefault) return Outcome::refused(defaultNotDeletableText());
  if (row.entry.sn == QLatin1String(kBuiltInSn)) return Outcome::refused(builtInNotDeletableText());
  if (sameDatabase(row.entry.dbName, dbFileInUse)) return Outcome::refused(inUseNotDeletableText());
  return Outcome::success();
}

Outcome deleteSet(qint64 id, const QString& dbFileInUse) {
  ListScope list;
  SetRow row;
  if (!findSet(id, &row)) return Outcome::refused(QStringLiteral("帐套不存在！"));
  const Outcome allowed = canDelete(row, dbFileInUse);
  if (!allowed.ok) return allowed;
  // Another row naming the same database keeps the file.
  bool shared = false;
  for (const SetRow& other : listSets())
    if (other.id != id && sameDatabase(other.entry.dbName, row.entry.dbName)) shared = true;
  // Operators still signed into the set would go on writing into a deleted file.
  if (!shared && !isPostgresLocator(row.entry.dbName) && setFileInUse(absoluteSetFile(row.entry.dbName)))
    return Outcome::refused(setInUseText());
  {
    Transaction tx(list.conn());
    list.conn().exec(QStringLiteral("delete from jxc_xtzt where id=?"), {id});
    setDefaultOn(list.conn());
    tx.commit();
  }
  // A set on a PostgreSQL server is only taken off the list; its database stays on the
  // server for its administrator.
  if (!shared && !isPostgresLocator(row.entry.dbName)) {
    const QString path = absoluteSetFile(row.entry.dbName);
    QFile::remove(path);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
  }
  return Outcome::success();
}

BackupResult backupSet(const SetRow& row, const QString& folder, const QDateTime& at) {
  const QString source =
      isPostgresLocator(row.entry.dbName) ? row.entry.dbName : absoluteSetFile(row.entry.dbName);
  return writeVerifiedBackup(source, folder, backupFileName(row.entry.name, at));
}

Outcome canRestore(const SetRow& row, const QString& dbFileInUse) {
  if (sameDatabase(row.entry.dbName, dbFileInUse)) return Outcome::refused(inUseRestoreText());
  return Outcome::success();
}

RestoreResult restoreSet(qint64 id, const QString& backupFile, const QString& dbFileInUse, const QDateTime& at) {
  RestoreResult result;
  SetRow row;
  if (!findSet(id, &row)) {
    result.error = QStringLiteral("帐套不存在！");
    return result;
  }
  const Outcome allowed = canRestore(row, dbFileInUse);
  if (!allowed.ok) {
    result.error = allowed.message;
    return result;
  }
  RestoreRequest request;
  request.backupFile = backupFile;
  request.dbFile = row.entry.dbName;
  request.accountSetName = row.entry.name;
  return restoreDatabase(request, at);
}

}  // namespace shell::accountsetadmin
