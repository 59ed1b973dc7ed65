#include "db/database.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QHash>
#include <QRegularExpression>
#include <cmath>
#include <unordered_map>

#include "db/sqlitedirect.h"
#include "db/sqliteround.h"
#include "db/writerturns.h"
#include "db/schema.h"

#include "db/pgserver.h"
#include "platform/files.h"

namespace {

QString errorText(const QSqlError& e) {
  QString t = e.databaseText().trimmed();
  if (t.isEmpty()) t = e.driverText().trimmed();
  if (t.isEmpty()) t = e.text().trimmed();
  return t;
}

// The key of the writer lock of an account set on PostgreSQL (the first half of the
// advisory lock's two keys; the second is the schema's hash, so account sets kept as
// schemas of one database do not wait for each other).
constexpr int kWriterLockKey = 0x56524E54;

// How long a writer waits for the lock before it gives up (SQLite's busy timeout, PostgreSQL's
// lock_timeout).
constexpr int kBusyTimeoutMs = 15000;

const QString& writerLockStatement() {
  static const QString lock = QStringLiteral("select pg_advisory_xact_lock(") + QString::number(kWriterLockKey) +
                              QStringLiteral(",hashtext(coalesce(current_schema(),'')))");
  return lock;
}

void bindAll(QSqlQuery& q, const QVariantList& params) {
  checkStorableValues(params);
  for (int i = 0; i < params.size(); ++i) q.bindValue(i, params.at(i));
}

// More kept statements than this and the connection lets the idle ones go (the texts come
// from code, so this is a safety net).
constexpr size_t kMaxKeptQueries = 512;

}  // namespace

SqlError::SqlError(const QString& message, const QString& statement, const QString& code)
    : std::runtime_error(message.toStdString()), message_(message), statement_(statement), code_(code) {}

SqlError sqlFailure(const QSqlError& error, const QString& statement) {
  return SqlError(errorText(error), statement, error.nativeErrorCode());
}

bool SqlError::isTransient() const {
  // PostgreSQL: serialization_failure, deadlock_detected.  SQLite: SQLITE_BUSY, SQLITE_LOCKED.
  return code_ == QLatin1String("40001") || code_ == QLatin1String("40P01") || code_ == QLatin1String("5") ||
         code_ == QLatin1String("6");
}

bool isPostgresLocator(const QString& nameOrLocator) {
  return nameOrLocator.startsWith(QStringLiteral("postgresql://"), Qt::CaseInsensitive) ||
         nameOrLocator.startsWith(QStringLiteral("postgres://"), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------
struct Connection::PreparedStatements {
  struct Hash {
    size_t operator()(const QString& s) const noexcept { return qHash(s); }
  };
  std::unordered_map<QString, std::unique_ptr<SqliteStatement>, Hash> bySql;
  struct Kept {
    std::unique_ptr<QSqlQuery> query;
    bool busy = false;
  };
  std::unordered_map<QString, Kept, Hash> pg;
};

QSqlQuery* Connection::takeKeptQuery(const QString& sql) {
  if (isSqlite() || !isOpen()) return nullptr;
  auto it = prepared_->pg.find(sql);
  if (it != prepared_->pg.end()) {
    if (it->second.busy) return nullptr;
    it->second.busy = true;
    return it->second.query.get();
  }
  if (prepared_->pg.size() >= kMaxKeptQueries)
    for (auto k = prepared_->pg.begin(); k != prepared_->pg.end();) k = k->second.busy ? std::next(k) : prepared_->pg.erase(k);
  flushWrites();
  auto q = std::make_unique<QSqlQuery>(db());
  q->setForwardOnly(true);
  noteStatementsSent();
  if (!q->prepare(sql)) throw sqlFailure(q->lastError(), sql);
  PreparedStatements::Kept& kept = prepared_->pg[sql];
  kept.query = std::move(q);
  kept.busy = true;
  return kept.query.get();
}

void Connection::releaseKeptQuery(QSqlQuery* query) {
  if (!query) return;
  query->finish();
  for (auto& [sql, kept] : prepared_->pg)
    if (kept.query.get() == query) {
      kept.busy = false;
      return;
    }
}

Connection::Connection(QString connectionName)
    : name_(std::move(connectionName)), prepared_(std::make_unique<PreparedStatements>()) {}

SqliteStatement& Connection::preparedStatement(const QString& sql) {
  auto it = prepared_->bySql.find(sql);
  if (it == prepared_->bySql.end()) it = prepared_->bySql.emplace(sql, std::make_unique<SqliteStatement>(*this, sql)).first;
  return *it->second;
}

void Connection::dropPreparedStatements() {
  prepared_->bySql.clear();
  prepared_->pg.clear();
}

int Connection::preparedStatementCount() const { return int(prepared_->bySql.size()); }

namespace {
// What SQLite recommends to keep its statistics current: a bounded look at the tables that
// need one.  Without statistics its planner guesses which of two indexes of a lookup finds
// fewer rows, and a wrong guess reads every row of a partner or goods per document.  A
// failure (a desk holds the lock, a read-only file) leaves the statistics as they were.
void optimizeSqlite(QSqlDatabase& d) {
  QSqlQuery q(d);
  q.exec(QStringLiteral("PRAGMA analysis_limit=400"));
  q.exec(QStringLiteral("PRAGMA optimize"));
}
}  // namespace

void Connection::refreshPlannerStatistics() {
  if (!isSqlite() || depth_ > 0 || !isOpen()) return;
  dropPreparedStatements();  // statements prepared against the old statistics are planned anew
  QSqlDatabase d = db();
  optimizeSqlite(d);
}

Connection::~Connection() {
  if (!QCoreApplication::instance()) return;  // the SQL drivers are gone with the application
  close();
  if (QSqlDatabase::contains(name_)) QSqlDatabase::removeDatabase(name_);
}

QSqlDatabase Connection::db() const { return QSqlDatabase::database(name_, false); }

bool Connection::isOpen() const { return QSqlDatabase::contains(name_) && db().isOpen(); }

void Connection::close() {
  deferred_.clear();
  ahead_.reset();
  aheadRows_.reset();
  afterAhead_.clear();
  start_.clear();
  flushAfterCommit_ = false;
  pipelinePrepared_.clear();
  dropPreparedStatements();  // SQLite closes no database that still has statements
  if (!QSqlDatabase::contains(name_)) return;
  {
    QSqlDatabase d = QSqlDatabase::database(name_, false);
    if (d.isOpen()) {
      if (depth_ > 0) QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
      depth_ = 0;
      if (isSqlite()) {
        // Closing does not wait for another desk's lock, nor asks about it.
        QSqlQuery(d).exec(QStringLiteral("PRAGMA busy_timeout=0"));
        optimizeSqlite(d);
      }
      d.close();
    }
  }
  depth_ = 0;
  giveTurn();
  turns_.reset();
  QSqlDatabase::removeDatabase(name_);
}

void Connection::giveTurn() {
  if (turnHeld_) turns_->give();
  turnHeld_ = false;
}

void Connection::openSqliteFile(const QString& path, bool createIfMissing) {
  close();
  if (!createIfMissing && !QFileInfo::exists(path))
    throw SqlError(QStringLiteral("数据库文件不存在：") + path);
  // A new file is the user's alone (and its folder's group's) before SQLite first opens it:
  // SQLite would make it with the umask's rights, readable by every account of the computer,
  // and gives its journal and shared-memory files the rights of the file.
  if (!QFileInfo::exists(path)) platform::files::createEmptyFile(path, platform::files::newFileMode(QFileInfo(path).absolutePath()));
  configureSqliteLibrary();
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    d.setDatabaseName(path);
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(kBusyTimeoutMs));
    if (!d.open()) {
      const QString msg = errorText(d.lastError());
      throw SqlError(QStringLiteral("无法打开数据库文件 ") + path + QStringLiteral("：") + msg);
    }
  }
  engine_ = Engine::SQLite;
  target_ = path;
  installPromptBusyWait(*this, kBusyTimeoutMs);
  installBoundRows(*this);
  installExactRound(*this);
  installRoundTo(*this);
  turns_ = WriterTurns::forFile(path);
  try {
    // A file that is not a database fails here, on its first read.
    const QString mode = scalar(QStringLiteral("PRAGMA journal_mode=WAL"));
    Q_UNUSED(mode);
    exec(QStringLiteral("PRAGMA synchronous=FULL"));
    // Up to 32 MiB of pages kept in memory (2 MiB by default): a posting in a set with a long
    // history touches index pages spread over all its goods, and re-reading them from the file
    // for every document made its cost grow with the history.  Taken only as pages are read.
    exec(QStringLiteral("PRAGMA cache_size=-32768"));
    exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    // Statement journals and the rows a set-based update gathers first stay in memory: as
    // files they cost an open and a delete for every such statement.
    exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
  } catch (const SqlError& e) {
    close();
    throw SqlError(QStringLiteral("无法打开数据库文件 ") + path + QStringLiteral("：") + e.message());
  }
}

// Why a set in `schema` of `database` must not be opened, or "" when it may.  Another login
// that may create in the set's schema, or that owns a function, operator, type, relation,
// collation or conversion there, could have put a function of its own where a statement of
// this program finds it, and it would run with the set's login's rights.  The statement names
// every catalogue, function and operator in pg_catalog and compares only values of one type,
// so that nothing planted in the schema runs while it looks.  A missing schema is refused
// only when the locator named it (`named`).
static QString schemaRefusal(Connection& c, const QString& schema, const QString& database, bool named) {
  static const QString sql = QStringLiteral(
      "with s as (select n.oid,n.nspname,n.nspowner,n.nspacl from pg_catalog.pg_namespace n "
      "where n.nspname operator(pg_catalog.=) ?::pg_catalog.name), "
      // Who may create there: superusers, the schema's owner (the database's owner where the
      // schema belongs to pg_database_owner, as public does from 15 on) and the set's login.
      "trusted as (select r.oid from pg_catalog.pg_roles r where r.rolsuper "
      "union all select s.nspowner from s "
      "union all select d.datdba from pg_catalog.pg_database d,s,pg_catalog.pg_roles o "
      "where d.datname operator(pg_catalog.=) pg_catalog.current_database() and o.oid operator(pg_catalog.=) s.nspowner "
      "and o.rolname operator(pg_catalog.=) 'pg_database_owner'::pg_catalog.name "
      "union all select r.oid from pg_catalog.pg_roles r where r.rolname operator(pg_catalog.=) current_user), "
      "owned as ("
      "select 1 as rank,o.oprowner as owner,'pg_catalog.pg_operator'::pg_catalog.regclass as cls,o.oid,"
      "pg_catalog.format('drop operator %I.%s (%s, %s)',s.nspname,o.oprname,"
      "case when o.oprleft operator(pg_catalog.=) 0::pg_catalog.oid then 'none' else pg_catalog.format_type(o.oprleft,null) end,"
      "case when o.oprright operator(pg_catalog.=) 0::pg_catalog.oid then 'none' else pg_catalog.format_type(o.oprright,null) end) as fix "
      "from pg_catalog.pg_operator o,s where o.oprnamespace operator(pg_catalog.=) s.oid "
      "union all select 2,p.proowner,'pg_catalog.pg_proc'::pg_catalog.regclass,p.oid,"
      "pg_catalog.format(case when p.prokind operator(pg_catalog.=) 'a'::pg_catalog.\"char\" then 'drop aggregate %I.%I(%s)' "
      "when p.prokind operator(pg_catalog.=) 'p'::pg_catalog.\"char\" then 'drop procedure %I.%I(%s)' "
      "else 'drop function %I.%I(%s)' end,s.nspname,p.proname,pg_catalog.pg_get_function_identity_arguments(p.oid)) "
      "from pg_catalog.pg_proc p,s where p.pronamespace operator(pg_catalog.=) s.oid "
      "union all select 3,t.typowner,'pg_catalog.pg_type'::pg_catalog.regclass,t.oid,"
      "pg_catalog.format(case when t.typtype operator(pg_catalog.=) 'd'::pg_catalog.\"char\" then 'drop domain %I.%I' "
      "else 'drop type %I.%I' end,s.nspname,t.typname) "
      "from pg_catalog.pg_type t,s where t.typnamespace operator(pg_catalog.=) s.oid "
      "and t.typrelid operator(pg_catalog.=) 0::pg_catalog.oid "
      "and not exists (select 1 from pg_catalog.pg_type e where e.typarray operator(pg_catalog.=) t.oid) "
      "union all select 4,k.relowner,'pg_catalog.pg_class'::pg_catalog.regclass,k.oid,"
      "pg_catalog.format(case when k.relkind operator(pg_catalog.=) 'v'::pg_catalog.\"char\" then 'drop view %I.%I' "
      "when k.relkind operator(pg_catalog.=) 'm'::pg_catalog.\"char\" then 'drop materialized view %I.%I' "
      "when k.relkind operator(pg_catalog.=) 'S'::pg_catalog.\"char\" then 'drop sequence %I.%I' "
      "when k.relkind operator(pg_catalog.=) 'f'::pg_catalog.\"char\" then 'drop foreign table %I.%I' "
      "when k.relkind operator(pg_catalog.=) 'c'::pg_catalog.\"char\" then 'drop type %I.%I' "
      "when k.relkind operator(pg_catalog.=) 'i'::pg_catalog.\"char\" then 'drop index %I.%I' "
      "else 'drop table %I.%I' end,s.nspname,k.relname) "
      "from pg_catalog.pg_class k,s where k.relnamespace operator(pg_catalog.=) s.oid "
      "union all select 5,l.collowner,'pg_catalog.pg_collation'::pg_catalog.regclass,l.oid,"
      "pg_catalog.format('drop collation %I.%I',s.nspname,l.collname) "
      "from pg_catalog.pg_collation l,s where l.collnamespace operator(pg_catalog.=) s.oid "
      "union all select 6,v.conowner,'pg_catalog.pg_conversion'::pg_catalog.regclass,v.oid,"
      "pg_catalog.format('drop conversion %I.%I',s.nspname,v.conname) "
      "from pg_catalog.pg_conversion v,s where v.connamespace operator(pg_catalog.=) s.oid) "
      "select 'missing',null::pg_catalog.text,null::pg_catalog.text,null::pg_catalog.text,-1 where not exists (select 1 from s) "
      "union all select 'create',case when g.grantee operator(pg_catalog.=) 0::pg_catalog.oid then 'PUBLIC' "
      "else pg_catalog.pg_get_userbyid(g.grantee)::pg_catalog.text end,null,"
      "pg_catalog.format('revoke create on schema %I from %s',s.nspname,case when g.grantee operator(pg_catalog.=) "
      "0::pg_catalog.oid then 'public' else pg_catalog.quote_ident(pg_catalog.pg_get_userbyid(g.grantee)::pg_catalog.text) end),0 "
      "from s,pg_catalog.aclexplode(s.nspacl) g where g.privilege_type operator(pg_catalog.=) 'CREATE'::pg_catalog.text "
      "and not exists (select 1 from trusted r where r.oid operator(pg_catalog.=) g.grantee) "
      "union all select 'object',pg_catalog.pg_get_userbyid(w.owner)::pg_catalog.text,"
      "pg_catalog.pg_describe_object(w.cls,w.oid,0),w.fix,w.rank from owned w "
      "where not exists (select 1 from trusted r where r.oid operator(pg_catalog.=) w.owner) "
      "order by 5 limit 8");
  Query q(&c);
  q.setSql(sql, {schema});
  q.open();
  QStringList fixes;
  QString first;
  while (q.next()) {
    const QString kind = q.str(0);
    if (kind == QLatin1String("missing")) {
      if (!named) return {};
      return QStringLiteral("数据库 ") + database + QStringLiteral(" 中没有模式 ") + schema + QStringLiteral("，帐套不存在！");
    }
    if (first.isEmpty() && kind == QLatin1String("create")) {
      const QString who = q.str(1) == QLatin1String("PUBLIC") ? QStringLiteral("所有登录（PUBLIC）都")
                                                              : QStringLiteral("登录 ") + q.str(1) + QStringLiteral(" ");
      first = who + QStringLiteral("可以在帐套所在的模式 ") + schema + QStringLiteral(" 中建立对象");
    } else if (first.isEmpty()) {
      first = QStringLiteral("帐套所在的模式 ") + schema + QStringLiteral(" 中有登录 ") + q.str(1) +
              QStringLiteral(" 建立的对象（") + q.str(2) + QStringLiteral("）");
    }
    QString fix = q.str(3);
    fix.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    fixes << QStringLiteral("sudo -u postgres psql -d ") + database + QStringLiteral(" -c \"") + fix + QLatin1Char('"');
  }
  if (first.isEmpty()) return {};
  return first + QStringLiteral("，其中的程序可能以本帐套的登录运行，帐套不能打开！\r\n\r\n请数据库服务器的管理员执行：\r\n") +
         fixes.join(QStringLiteral("\r\n"));
}

void Connection::openPostgres(const QString& locator, SchemaMode mode) {
  close();
  const QUrl url(locator);
  if (!url.isValid() || url.path().size() < 2)
    throw SqlError(QStringLiteral("数据库地址不正确：") + locator);
  const QString schema = QUrlQuery(url).queryItemValue(QStringLiteral("schema"));
  {
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    d.setHostName(url.host().isEmpty() ? QStringLiteral("127.0.0.1") : url.host());
    d.setPort(url.port(5432));
    d.setDatabaseName(url.path().mid(1));
    if (!url.userName().isEmpty()) d.setUserName(url.userName());
    const QString typed = pgserver::sessionPassword(pgserver::parseLocator(locator));
    if (!url.password().isEmpty())
      d.setPassword(url.password());
    else if (!typed.isEmpty())
      d.setPassword(typed);
    d.setConnectOptions(QStringLiteral("connect_timeout=10"));
    if (!d.open()) {
      const QString msg = errorText(d.lastError());
      throw SqlError(QStringLiteral("无法连接数据库 ") + url.toDisplayString(QUrl::RemovePassword) +
                     QStringLiteral("：") + msg);
    }
  }
  engine_ = Engine::PostgreSQL;
  target_ = locator;
  // The set's schema alone, before anything else runs: PostgreSQL searches pg_catalog before
  // it by itself, and no schema another login may write in is searched, so no function or
  // operator of theirs takes the place of a built-in one in a statement of this program (an
  // exact type match wins over a built-in that needs a cast, wherever it sits in the path).
  // The server's own keepalives for this connection: a computer that froze or lost its network
  // while it held the writer lock loses it within a minute or two, not after the server's
  // default two hours, and a unit never waits on the operator inside its transaction.  A wait
  // for a lock ends after the same bound as on SQLite (see writerLockBusy()).
  const QString setSchema = schema.isEmpty() ? QStringLiteral("public") : schema;
  exec(QStringLiteral("SET search_path TO ") + sqlIdentifier(setSchema) +
       QStringLiteral(";SET client_encoding TO 'UTF8';SET client_min_messages TO WARNING;SET lock_timeout TO ") +
       QString::number(kBusyTimeoutMs) +
       QStringLiteral(";SET tcp_keepalives_idle TO 30;SET tcp_keepalives_interval TO 10;SET tcp_keepalives_count TO 3;"
                      "SET idle_in_transaction_session_timeout TO 60000"));
  if (!schema.isEmpty() && mode == SchemaMode::CreateIfMissing)
    exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + sqlIdentifier(schema));
  const QString refusal = schemaRefusal(*this, setSchema, url.path().mid(1), !schema.isEmpty());
  if (!refusal.isEmpty()) {
    close();
    throw SqlError(refusal);
  }
  // A server that flushes every commit before it answers, where this login may log the message
  // that awaitDurableCommit() waits on (PostgreSQL lets everyone unless the owner revoked it),
  // and where the shop did not ask for the plain commit (the setting verinto.early_commit off,
  // for the database or the role).  The function is looked up by name and by the arguments it
  // is called with: its signature changed over the releases (a fourth argument with a default
  // from 17), and one that is missing or different must answer "no", not fail the login.
  flushAfterCommit_ =
      scalar(QStringLiteral(
          "select count(*) from pg_catalog.pg_proc p where current_setting('synchronous_commit')<>'off' and "
          "lower(coalesce(current_setting('verinto.early_commit',true),'on')) not in ('off','false','no','0') and "
          "p.proname='pg_logical_emit_message' and "
          "p.pronamespace=(select oid from pg_catalog.pg_namespace where nspname='pg_catalog') and "
          "p.pronargs>=3 and p.pronargs-p.pronargdefaults<=3 and "
          "p.proargtypes[0] operator(pg_catalog.=) 'boolean'::pg_catalog.regtype::pg_catalog.oid and "
          "p.proargtypes[1] operator(pg_catalog.=) 'text'::pg_catalog.regtype::pg_catalog.oid and "
          "p.proargtypes[2] operator(pg_catalog.=) 'text'::pg_catalog.regtype::pg_catalog.oid and "
          "has_function_privilege(p.oid,'execute')")) != QLatin1String("0");
  installRoundTo(*this);
}

void Connection::open(const QString& pathOrLocator, bool createIfMissing) {
  if (isPostgresLocator(pathOrLocator))
    openPostgres(pathOrLocator);
  else
    openSqliteFile(pathOrLocator, createIfMissing);
}

// Runs the statement on q (bound when there are parameters); false on failure.
static bool runStatement(Connection& c, QSqlQuery& q, const QString& sql, const QVariantList& params) {
  c.flushWrites();
  // A bound statement on PostgreSQL is prepared, executed and deallocated: three round trips.
  if (params.isEmpty()) {
    c.noteStatementsSent();
    return q.exec(sql);
  }
  checkBoundValues(sql, params);
  c.noteStatementsSent(c.isSqlite() ? 1 : 3);
  if (!q.prepare(sql)) return false;
  bindAll(q, params);
  return q.exec();
}

namespace {

// A bound statement run on a kept query of the connection when it has one, else on its own.
class KeptRun {
 public:
  KeptRun(Connection& c, const QString& sql, const QVariantList& params) : c_(c) {
    QSqlDatabase d = c.db();
    if (!d.isOpen()) throw SqlError(QStringLiteral("数据库未连接"), sql);
    c.flushWrites();
    if (!params.isEmpty()) {
      checkBoundValues(sql, params);  // before the kept query is taken: a refusal leaves it free
      q_ = c.takeKeptQuery(sql);
    }
    if (q_) {
      kept_ = true;
      bindAll(*q_, params);
      c.noteStatementsSent();
      if (!q_->exec()) fail(sql);
      return;
    }
    own_ = std::make_unique<QSqlQuery>(d);
    own_->setForwardOnly(true);
    q_ = own_.get();
    if (!runStatement(c, *q_, sql, params)) fail(sql);
  }
  ~KeptRun() {
    if (kept_) c_.releaseKeptQuery(q_);
  }
  QSqlQuery& query() { return *q_; }

 private:
  [[noreturn]] void fail(const QString& sql) {
    const SqlError error = sqlFailure(q_->lastError(), sql);
    if (kept_)
      c_.releaseKeptQuery(q_);  // the constructor throws: no destructor will
    else
      q_->finish();
    throw error;
  }
  Connection& c_;
  QSqlQuery* q_ = nullptr;
  std::unique_ptr<QSqlQuery> own_;
  bool kept_ = false;
};

}  // namespace

// PostgreSQL: runs a text of statements without values through the client library and reads
// every statement's answer (the SQL module reads the first one's only: the failure of a later
// one, which undid the whole text, went unseen).  False when the connection has no client
// library handle (the caller runs it as usual).  In pgpipeline.cpp.
bool runPostgresText(Connection& c, const QString& sql);

// A text of several statements without values raises the failure of whichever of them fails
// (PostgreSQL); SQLite refuses such a text before any of it runs.
void Connection::exec(const QString& sql, const QVariantList& params) {
  if (params.isEmpty() && engine_ == Engine::PostgreSQL && runPostgresText(*this, sql)) return;
  KeptRun run(*this, sql, params);
}

QString Connection::scalar(const QString& sql, const QVariantList& params) {
  // While writes or the transaction's start wait, the read goes with them in one round trip.
  if (ReadRows read; readAfterWrites(sql, params, read)) {
    if (read.rows.empty() || read.rows.front().isEmpty() || read.rows.front().front().isNull()) return {};
    return read.rows.front().front().toString();
  }
  KeptRun run(*this, sql, params);
  QSqlQuery& q = run.query();
  QString result;
  if (q.next()) {
    const QVariant v = q.value(0);
    if (!v.isNull()) result = v.toString();
  }
  q.finish();
  return result;
}

bool Connection::probe(const QString& sql) {
  flushWrites();
  const bool fenced = depth_ > 0;
  const QString sp = QStringLiteral("probe_") + QString::number(depth_);
  if (fenced) exec(QStringLiteral("SAVEPOINT ") + sp);
  bool ok = true;
  {
    QSqlQuery q(db());
    q.setForwardOnly(true);
    ok = q.exec(sql);
    q.finish();
  }
  if (fenced) {
    if (!ok) exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + sp);
    exec(QStringLiteral("RELEASE SAVEPOINT ") + sp);
  }
  return ok;
}

QStringList Connection::tables() {
  flushWrites();
  QStringList result;
  QSqlQuery q(db());
  const QString sql =
      isSqlite() ? QStringLiteral("select name from sqlite_master where type='table' and name not like 'sqlite_%'")
                 : QStringLiteral("select table_name from information_schema.tables where table_schema=current_schema() "
                                  "and table_type='BASE TABLE'");
  if (!q.exec(sql)) throw sqlFailure(q.lastError(), sql);
  while (q.next()) result << q.value(0).toString().toLower();
  result.sort();
  return result;
}

QStringList Connection::columns(const QString& table) {
  flushWrites();
  QStringList result;
  const QSqlRecord rec = db().record(table);
  for (int i = 0; i < rec.count(); ++i) result << rec.fieldName(i).toLower();
  return result;
}

void Connection::begin() {
  if (!isOpen()) throw SqlError(QStringLiteral("数据库未连接"));
  if (depth_ == 0 && isSqlite()) {
    // The writers of the file take the lock in the order they asked for it.
    const BusyWaitSince since(std::chrono::steady_clock::now());
    turnHeld_ = turns_ && turns_->take(kBusyTimeoutMs);
    try {
      exec(QStringLiteral("BEGIN IMMEDIATE"));
    } catch (...) {
      giveTurn();
      throw;
    }
  } else if (depth_ == 0) {
    // The transaction, its lock and its settings go to the server with the transaction's first
    // statement, in one round trip (see sendWrites()): the other writers wait for every round
    // trip made while the lock is held, and this one is made waiting for it.  When the lock is
    // granted the server runs that first statement at once, without waiting for this client to
    // learn it holds the lock.  The lock is taken inside the transaction, so that it is held
    // to its end, and before anything is read.
    // Inside the transaction a prepared statement keeps its generic plan (servers from 12 on):
    // the server planned the postings' statements afresh for every run's values (a ledger
    // walk took longer to plan than to run), all of it while the other writers wait.  The
    // setting ends with the transaction.
    // A server that makes commits durable before it answers (synchronous_commit on, as a
    // shop's server runs) would flush the commit to disk while the lock is held: every other
    // writer would wait for each writer's flush in turn.  The transaction commits without
    // waiting instead (it is visible, and the lock free, at once) and commitLevel() then waits
    // for the flush, outside the lock, before it returns: nothing is reported done before it
    // is on disk, and the flushes of several writers are one.  The setting ends with the
    // transaction.
    // Both settings go before the lock: the server runs them while this writer still waits,
    // not while the others wait for it.
    // Its wait is bounded by the session's lock_timeout (see openPostgres()).
    const QString& lock = writerLockStatement();
    start_ = {QStringLiteral("BEGIN")};
    if (pgServerVersion() >= 120000) start_.push_back(QStringLiteral("SET LOCAL plan_cache_mode=force_generic_plan"));
    if (flushAfterCommit_) start_.push_back(QStringLiteral("SET LOCAL synchronous_commit=off"));
    start_.push_back(lock);
  } else {
    exec(QStringLiteral("SAVEPOINT tx_") + QString::number(depth_));
  }
  ++depth_;
}

void Connection::commitLevel() {
  if (depth_ <= 0) return;
  releaseAfterAhead();
  if (depth_ == 1 && !start_.empty() && deferred_.empty()) {
    // Nothing ran inside: the transaction never reached the server.
    start_.clear();
    --depth_;
    return;
  }
  bool wrote = false;
  try {
    if (depth_ == 1 && flushAfterCommit_) {
      // The commit, and whether the transaction wrote anything (it then has a transaction id),
      // in one round trip with the writes that wait: only a transaction that wrote has a commit
      // to wait for (and a read-only standby could not log the message).
      static const DeferredWrite wroteAnything =
          deferredOf(QStringLiteral("select txid_current_if_assigned() is not null"), {});
      ReadRows answer;
      ahead_.reset();  // a read ahead ends with the transaction
      sendWrites(QStringLiteral("COMMIT"), &wroteAnything, &answer);
      wrote = !answer.rows.empty() && !answer.rows.front().isEmpty() && answer.rows.front().front().toBool();
    } else if (!deferred_.empty()) {
      // The waiting writes and the commit (or the savepoint's release) in one round trip.
      sendWrites(depth_ == 1 ? QStringLiteral("COMMIT")
                             : QStringLiteral("RELEASE SAVEPOINT tx_") + QString::number(depth_ - 1));
    } else if (depth_ == 1) {
      exec(QStringLiteral("COMMIT"));
    } else {
      exec(QStringLiteral("RELEASE SAVEPOINT tx_") + QString::number(depth_ - 1));
    }
  } catch (const SqlError& e) {
    // The connection broke while the commit was on its way: whether the server made it is
    // unknown.  The unit must not be run again, and the operator must know that it may stand.
    if (depth_ == 1 && !isSqlite() && serverConnectionLost())
      throw SqlError(commitOutcomeUnknownMessage(), e.statement(), QStringLiteral("08007"));
    throw;
  }
  --depth_;
  if (depth_ > 0) return;
  giveTurn();
  if (wrote) awaitDurableCommit();
}

void Connection::awaitDurableCommit() {
  // A transaction that writes to the server's log (here a message of its own, which nothing
  // reads) commits with the server's own durability: its commit is flushed, and with it
  // everything logged before it, the commit just made included (the log is flushed in order).
  // A transaction that logs nothing would not wait for the flush.
  try {
    exec(QStringLiteral("select pg_catalog.pg_logical_emit_message(true,'verinto','')"));
  } catch (const SqlError& e) {
    // The commit is made and others may already see it, but it may not be on disk: running the
    // unit again would post it twice, and the operator must look it up before entering it again.
    throw SqlError(commitOutcomeUnknownMessage(), e.statement(), QStringLiteral("08007"));
  }
}

static QString setBusyMessage(const QString& holder) {
  return holder.isEmpty() ? QStringLiteral("帐套正忙，其他操作员正在保存数据，请稍后再试！")
                          : QStringLiteral("帐套正忙，") + holder + QStringLiteral(" 正在保存数据，请稍后再试！");
}

SqlError writerLockFailure(Connection& c, const SqlError& failure) {
  if (failure.code() != QLatin1String("55P03") || failure.statement() != writerLockStatement()) return failure;
  // The unit is over on the server (nothing of it was written: the lock is its first
  // statement); it is ended here so that the holder can be looked up.  The client learns the
  // address of a session of the same login only; of another login, its name.
  QSqlQuery(c.db()).exec(QStringLiteral("ROLLBACK"));
  QString holder;
  try {
    Query q(&c);
    q.setSql(QStringLiteral(
                 "select host(a.client_addr),a.usename::text from pg_catalog.pg_locks l join pg_catalog.pg_stat_activity a "
                 "on a.pid=l.pid where l.locktype='advisory' and l.granted and l.objsubid=2 and l.classid::bigint=? and "
                 "l.objid::bigint=(hashtext(coalesce(current_schema(),''))::bigint & 4294967295) limit 1"),
             {kWriterLockKey});
    q.open();
    if (q.next())
      holder = !q.str(0).isEmpty() ? QString(QStringLiteral("电脑 ") + q.str(0)) : QString(QStringLiteral("登录 ") + q.str(1));
  } catch (const SqlError&) {
    // Who it is stays untold; that the set is busy does not.
  }
  return SqlError(setBusyMessage(holder), failure.statement(), failure.code());
}

QString commitOutcomeUnknownMessage() {
  return QStringLiteral("与数据库服务器的连接已中断，刚才的单据可能已经入账！\r\n\r\n请先查询该单据，确认没有入账后再重新录入。");
}

void Connection::rollbackLevel() {
  // What waits was written inside the level rolled back: a savepoint's start sent it all.
  deferred_.clear();
  ahead_.reset();
  aheadRows_.reset();
  afterAhead_.clear();
  if (depth_ <= 0) return;
  --depth_;
  if (depth_ == 0 && !start_.empty()) {
    start_.clear();  // never sent: nothing to undo
    giveTurn();
    return;
  }
  QSqlQuery q(db());
  if (depth_ == 0) {
    q.exec(QStringLiteral("ROLLBACK"));
    giveTurn();
  } else {
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT tx_") + QString::number(depth_));
    q.exec(QStringLiteral("RELEASE SAVEPOINT tx_") + QString::number(depth_));
  }
}

// ---------------------------------------------------------------------------
Transaction::Transaction(Connection& connection) : conn_(connection) { conn_.begin(); }

Transaction::~Transaction() {
  if (open_) conn_.rollbackLevel();
}

void Transaction::commit() {
  if (!open_) return;
  try {
    conn_.commitLevel();
  } catch (...) {
    open_ = false;
    conn_.rollbackLevel();
    throw;
  }
  open_ = false;
}

void Transaction::rollback() {
  if (!open_) return;
  open_ = false;
  conn_.rollbackLevel();
}

// ---------------------------------------------------------------------------
Query::Query(Connection* connection, QString defaultSql)
    : conn_(connection), defaultSql_(std::move(defaultSql)) {}

Query::~Query() { close(); }

void Query::setSql(const QString& sql, const QVariantList& params) {
  close();
  sql_ = sql;
  params_ = params;
}

void Query::prepareAndRun(bool forSelect) {
  close();
  if (!conn_ || !conn_->isOpen()) throw SqlError(QStringLiteral("数据库未连接"), sql());
  q_ = std::make_unique<QSqlQuery>(conn_->db());
  q_->setForwardOnly(true);
  if (!runStatement(*conn_, *q_, sql(), params_)) {
    const SqlError error = sqlFailure(q_->lastError(), sql());
    q_.reset();
    throw error;
  }
  open_ = forSelect;
}

void Query::open() { prepareAndRun(true); }

void Query::exec() {
  prepareAndRun(false);
  // keep q_ for rowsAffected()
}

bool Query::next() { return isOpen() && q_->next(); }

void Query::close() {
  if (q_) q_->finish();
  q_.reset();
  record_.reset();
  open_ = false;
}

const QSqlRecord& Query::record() const {
  if (!record_) record_ = q_->record();
  return *record_;
}

int Query::fieldCount() const { return q_ ? record().count() : 0; }
QString Query::fieldName(int index) const { return q_ ? record().fieldName(index) : QString(); }
int Query::fieldIndex(const QString& field) const { return q_ ? record().indexOf(field) : -1; }

QVariant Query::value(int index) const { return q_ ? q_->value(index) : QVariant(); }
QVariant Query::value(const QString& field) const {
  const int i = fieldIndex(field);
  if (i < 0) throw SqlError(QStringLiteral("字段不存在：") + field, sql());
  return q_->value(i);
}

QString Query::str(const QString& field) const {
  const QVariant v = value(field);
  return v.isNull() ? QString() : v.toString();
}
QString Query::str(int index) const {
  const QVariant v = value(index);
  return v.isNull() ? QString() : v.toString();
}
double Query::num(const QString& field) const {
  const QVariant v = value(field);
  return v.isNull() ? 0.0 : v.toDouble();
}
double Query::num(int index) const {
  const QVariant v = value(index);
  return v.isNull() ? 0.0 : v.toDouble();
}
int Query::integer(const QString& field) const {
  const QVariant v = value(field);
  return v.isNull() ? 0 : v.toInt();
}
bool Query::isNull(const QString& field) const { return value(field).isNull(); }
int Query::rowsAffected() const { return q_ ? q_->numRowsAffected() : 0; }

// ---------------------------------------------------------------------------
QString unstorableTextMessage() { return QStringLiteral("数据不能包含控制字符或无效字符！"); }

void checkStorableText(const QString& text) {
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i].unicode();
    if (c == 0) throw SqlError(unstorableTextMessage());
    if (c < 0xD800 || c > 0xDFFF) continue;
    if (c <= 0xDBFF && i + 1 < n && p[i + 1].isLowSurrogate()) {
      ++i;
      continue;
    }
    throw SqlError(unstorableTextMessage());
  }
}

void checkStorableValues(const QVariantList& params) {
  for (const QVariant& v : params)
    if (v.metaType().id() == QMetaType::QString) checkStorableText(v.toString());
}

QString columnTooLongMessage(const QString& column, int length) {
  return QStringLiteral("字段") + column + QStringLiteral("的内容不能超过") + QString::number(length) + QStringLiteral("个字符！");
}

namespace {

// A bound value that lands in a varchar(n) column: the parameter's position, the column.
struct LengthLimit {
  int param;
  QString column;
  int length;
};

// The parts of `list` separated by commas outside brackets and quotes.
QStringList topLevelParts(QStringView list) {
  QStringList parts;
  int depth = 0;
  bool quoted = false;
  qsizetype start = 0;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const QChar c = list[i];
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (quoted) continue;
    if (c == QLatin1Char('(')) ++depth;
    if (c == QLatin1Char(')')) --depth;
    if (c == QLatin1Char(',') && depth == 0) {
      parts << list.mid(start, i - start).trimmed().toString();
      start = i + 1;
    }
  }
  parts << list.mid(start).trimmed().toString();
  return parts;
}

// The placeholders in a piece of SQL text, quotes left out.
int placeholders(const QString& text) {
  int n = 0;
  bool quoted = false;
  for (const QChar c : text) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('?')) ++n;
  }
  return n;
}

// The limits of a statement: "insert into t (a,b) values (?,?)" (with or without "returning
// id") and "update t set a=?,b=? ...".
std::vector<LengthLimit> lengthLimitsOf(const QString& sql) {
  std::vector<LengthLimit> limits;
  static const QRegularExpression insert(
      QStringLiteral("^\\s*insert\\s+into\\s+(\\w+)\\s*\\(([^)]*)\\)\\s*values\\s*\\((.*)\\)\\s*"
                     "(?:returning\\s+\\w+(?:\\s*,\\s*\\w+)*\\s*)?$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  static const QRegularExpression update(QStringLiteral("^\\s*update\\s+(\\w+)\\s+set\\s+(.*?)(\\s+where\\s+.*)?$"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
  QString table;
  std::vector<std::pair<QString, QString>> assignments;  // column, value text
  if (const auto m = insert.match(sql); m.hasMatch()) {
    table = m.captured(1);
    const QStringList columns = topLevelParts(m.capturedView(2));
    const QStringList values = topLevelParts(m.capturedView(3));
    if (columns.size() != values.size()) return limits;
    for (qsizetype i = 0; i < columns.size(); ++i) assignments.emplace_back(columns[i], values[i]);
  } else if (const auto u = update.match(sql); u.hasMatch()) {
    table = u.captured(1);
    for (const QString& part : topLevelParts(u.capturedView(2))) {
      const qsizetype eq = part.indexOf(QLatin1Char('='));
      if (eq < 0) return {};
      assignments.emplace_back(part.left(eq).trimmed(), part.mid(eq + 1).trimmed());
    }
  } else {
    return limits;
  }
  const schema::TableDef* def = schema::findTable(table.toLower());
  if (!def) return limits;
  int param = 0;
  for (const auto& [column, value] : assignments) {
    if (value == QLatin1String("?")) {
      const schema::ColumnDef* c = def->column(column.toLower());
      if (c && (c->type == schema::ColType::Varchar || c->type == schema::ColType::NVarchar))
        limits.push_back({param, column.toLower(), c->length});
    }
    param += placeholders(value);
  }
  return limits;
}

}  // namespace

void checkBoundValues(const QString& sql, const QVariantList& params) {
  checkStorableValues(params);
  if (params.isEmpty()) return;
  // The statements come from code: a few hundred texts, each read once.
  thread_local QHash<QString, std::vector<LengthLimit>> known;
  auto it = known.constFind(sql);
  if (it == known.constEnd()) {
    if (known.size() > 4096) known.clear();
    it = known.insert(sql, lengthLimitsOf(sql));
  }
  for (const LengthLimit& l : *it) {
    if (l.param >= params.size()) continue;
    const QVariant& v = params.at(l.param);
    if (v.metaType().id() != QMetaType::QString) continue;
    const QString text = v.toString();
    if (text.size() > l.length && text.toUcs4().size() > l.length) throw SqlError(columnTooLongMessage(l.column, l.length), sql);
  }
}

QString sqlQuote(const QString& text) {
  QString t = text;
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

void configureDatabaseLibraries() { configureSqliteLibrary(); }

QString Connection::likeIgnoringCase(const QString& column) const {
  const QString folded = runsInProcess() ? column : QStringLiteral("lower(") + column + QLatin1Char(')');
  return folded + QStringLiteral(" like ? escape '\\'");
}

QString likeContaining(const QString& text) {
  QString t;
  t.reserve(text.size() + 2);
  t += QLatin1Char('%');
  // NUL and unpaired surrogate halves are never stored (checkStorableText), so a key holding
  // one searches for the rest of it instead of being refused.
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (c.unicode() == 0) continue;
    if (c.isSurrogate()) {
      if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
        t += c;
        t += text.at(++i);
      }
      continue;
    }
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) t += QLatin1Char('\\');
    t += c;
  }
  t += QLatin1Char('%');
  return t;
}

QString sqlIdentifier(const QString& name) {
  QString t = name;
  t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + t + QLatin1Char('"');
}

QString sqlNum(double value) {
  if (!std::isfinite(value)) value = 0;
  QString s = QString::number(value, 'f', 8);
  if (s.contains(QLatin1Char('.'))) {
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  }
  if (s == QStringLiteral("-0")) s = QStringLiteral("0");
  return s;
}
