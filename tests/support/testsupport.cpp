#include "support/testsupport.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <libpq-fe.h>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/clock.h"
#include "platform/paths.h"

// Generated from the schema builder's sources (tests/CMakeLists.txt).
const char* accountSetBuilderFingerprint();

namespace testing_support {

TempDataRoot::TempDataRoot() {
  platform::paths::setRoot(dir_.path());
  QDir().mkpath(platform::paths::dataDir());
}

TempDataRoot::~TempDataRoot() { platform::paths::setRoot(QString()); }

ScriptedMessages::ScriptedMessages() { previous_ = platform::setMessageBackend(this); }

ScriptedMessages::~ScriptedMessages() {
  platform::setMessageBackend(previous_);
  for (const auto& e : expected_)
    ADD_FAILURE() << "expected message box never shown: " << e.text.toStdString();
}

ScriptedMessages& ScriptedMessages::expect(platform::BoxKind kind, const QString& text, platform::Answer answer) {
  expected_.push_back({kind, text, answer});
  return *this;
}

platform::Answer ScriptedMessages::show(const platform::MessageRequest& request) {
  shown_.push_back(request);
  if (expected_.empty()) {
    ADD_FAILURE() << "unexpected message box: [" << request.title.toStdString() << "] "
                  << request.text.toStdString();
    return request.kind == platform::BoxKind::YesNo || request.kind == platform::BoxKind::YesNoCancel
               ? platform::Answer::No
               : platform::Answer::Ok;
  }
  Expectation e = expected_.front();
  expected_.pop_front();
  EXPECT_EQ(static_cast<int>(e.kind), static_cast<int>(request.kind))
      << "box kind differs for: " << request.text.toStdString();
  EXPECT_TRUE(request.text.contains(e.text))
      << "expected a box containing \"" << e.text.toStdString() << "\" but got \""
      << request.text.toStdString() << "\"";
  return e.answer;
}

QString shippedReportDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/report"); }
void installShippedReports(const QStringList& patterns) {
  platform::paths::ensureDir(platform::paths::reportDir());
  const QDir shipped(shippedReportDir());
  for (const QString& f : shipped.entryList(patterns, QDir::Files))
    QFile::copy(shipped.filePath(f), QDir(platform::paths::reportDir()).filePath(f));
}
void expectColumnsNear(const std::function<double(const char*)>& value,
                       std::initializer_list<std::pair<const char*, double>> expected, double tolerance) {
  for (const auto& [column, v] : expected) EXPECT_NEAR(value(column), v, tolerance) << column;
}
QString testDataDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/testdata"); }

QString runOtherCopy(const QString& test, const char* variable, const QString& value) {
  QProcess other;
  QProcessEnvironment env = childProcessEnvironment();
  env.insert(QString::fromLatin1(variable), value);
  other.setProcessEnvironment(env);
  other.setProcessChannelMode(QProcess::MergedChannels);
  other.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + test});
  if (!other.waitForFinished(120000)) {
    other.kill();
    other.waitForFinished();
    return {};
  }
  return QString::fromUtf8(other.readAll());
}

bool postgresConfigured() { return !qEnvironmentVariable("VERINTO_TEST_PG").isEmpty(); }

void EngineDbTest::SetUp() {
  VERINTO_REQUIRE_ENGINE(GetParam());
  root_ = std::make_unique<TempDataRoot>();
  target_ = withAccountSet_ ? openFreshAccountSet(GetParam(), platform::paths::dataDir())
                            : openFreshDatabase(dm().ADOConn, GetParam(), platform::paths::dataDir());
}

std::unique_ptr<Connection> EngineDbTest::otherDesk(const QString& name) const {
  auto desk = std::make_unique<Connection>(name);
  if (isPostgres())
    desk->openPostgres(target_);
  else
    desk->openSqliteFile(target_);
  return desk;
}

void EngineDbTest::TearDown() {
  dm().ADOConn.close();
  root_.reset();
}

std::vector<std::string> testEngines() { return {"sqlite", "postgresql"}; }

namespace {

QStringList& madeSchemas() {
  static QStringList list;
  return list;
}
QStringList& madeDatabases() {
  static QStringList list;
  return list;
}
int& schemaCounter() {
  static int n = 0;
  return n;
}

// A name no other test program on the server uses, now or in an earlier run.
QString uniqueName(const QString& head) {
  return head + QStringLiteral("_%1_%2_%3")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                    .arg(++schemaCounter());
}

QString quoted(const QString& identifier) { return QLatin1Char('"') + identifier + QLatin1Char('"'); }

// The account set the builder makes today: its sources' fingerprint and the date.
QString accountSetKey() {
  const QByteArray key = QByteArray(accountSetBuilderFingerprint()) + ' ' + platform::clock::todayText().toLatin1();
  return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
}

// Builds the account set on dm().ADOConn, just opened on an empty database, and closes it.
void buildAccountSetAndClose() {
  DBO::createAllTables();
  dm().ADOConn.close();
}

// The SQLite template: built under a name of its own, then renamed into place, so a file
// under the final name is always whole; when two programs build at once the second rename
// fails and its copy is thrown away.
QString sqliteTemplate() {
  const QString path = QDir::tempPath() + QStringLiteral("/verinto-accountset-") + accountSetKey() + QStringLiteral(".sqlite");
  if (QFileInfo::exists(path)) return path;
  const QString part = path + QLatin1Char('.') + QString::number(QCoreApplication::applicationPid());
  QFile::remove(part);
  dm().ADOConn.openSqliteFile(part, true);
  buildAccountSetAndClose();
  if (!QFile::rename(part, path)) QFile::remove(part);
  return path;
}

QString postgresLocatorOf(const QString& database) {
  QUrl url(qEnvironmentVariable("VERINTO_TEST_PG"));
  url.setPath(QLatin1Char('/') + database);
  url.setQuery(QString());
  return url.toString();
}

// The connection to the server's own test database that creates and drops the others.
Connection& postgresAdmin() {
  static Connection* admin = new Connection(QStringLiteral("pg_test_admin"));
  if (!admin->isOpen()) admin->openPostgres(qEnvironmentVariable("VERINTO_TEST_PG"));
  return *admin;
}

// The PostgreSQL template database, built by the first program that needs it while it holds
// an advisory lock; the others wait on the lock and then find it ready.  A database is a
// template only once it is whole: one left half-built by a program that died is built again.
QString postgresTemplate() {
  Connection& admin = postgresAdmin();
  const QString name = QStringLiteral("verinto_tpl_") + accountSetKey();
  const auto ready = [&] {
    return admin.scalar(QStringLiteral("select datistemplate from pg_database where datname=?"), {name}) ==
           QLatin1String("true");
  };
  if (ready()) return name;
  const qlonglong lock = 0x5665726e746f;  // any number of our own, the same in every program
  admin.exec(QStringLiteral("select pg_advisory_lock(?)"), {lock});
  struct Unlock {
    Connection& c;
    qlonglong key;
    ~Unlock() {
      try {
        c.exec(QStringLiteral("select pg_advisory_unlock(?)"), {key});
      } catch (const SqlError&) {
      }
    }
  } unlock{admin, lock};
  if (ready()) return name;
  admin.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(name) + QStringLiteral(" WITH (FORCE)"));
  admin.exec(QStringLiteral("CREATE DATABASE ") + quoted(name));
  dm().ADOConn.openPostgres(postgresLocatorOf(name));
  buildAccountSetAndClose();
  admin.exec(QStringLiteral("ALTER DATABASE ") + quoted(name) + QStringLiteral(" IS_TEMPLATE true"));
  return name;
}

}  // namespace

QString freshPostgresLocator() {
  const QString base = qEnvironmentVariable("VERINTO_TEST_PG");
  if (base.isEmpty()) return {};
  const QString schema = uniqueName(QStringLiteral("t"));
  madeSchemas() << schema;
  QUrl url(base);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("schema"), schema);
  url.setQuery(query);
  return url.toString();
}

QString freshPostgresDatabase() {
  if (!postgresConfigured()) return {};
  const QString name = uniqueName(QStringLiteral("verinto_d"));
  postgresAdmin().exec(QStringLiteral("CREATE DATABASE ") + quoted(name));
  madeDatabases() << name;
  return postgresLocatorOf(name);
}

void openFlushingCommits(Connection& conn, const QString& locator) {
  const QByteArray options = qgetenv("PGOPTIONS");
  qputenv("PGOPTIONS", "-c synchronous_commit=on");
  const auto restore = [&] {
    if (options.isNull())
      qunsetenv("PGOPTIONS");
    else
      qputenv("PGOPTIONS", options);
  };
  try {
    conn.openPostgres(locator);
  } catch (...) {
    restore();
    throw;
  }
  restore();
}

QString onFlushMessage(const QString& statement) {
  // The server's function is found in its catalogue as the program finds it: by its name and
  // its text prefix and message, whatever follows them.
  QString quotedStatement = statement;
  quotedStatement.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QStringLiteral(
             "do $$ declare f regprocedure; begin "
             "select p.oid::regprocedure into strict f from pg_catalog.pg_proc p "
             "where p.proname='pg_logical_emit_message' and p.pronamespace='pg_catalog'::regnamespace and "
             "p.proargtypes[0]='boolean'::regtype and p.proargtypes[1]='text'::regtype and "
             "p.proargtypes[2]='text'::regtype; "
             "execute format('") +
         quotedStatement + QStringLiteral("', f); end $$;");
}

QString flushMessageReplaced(const QString& plpgsqlBody) {
  QString sql = onFlushMessage(QStringLiteral("alter function %s rename to verinto_emit_before"));
  if (!plpgsqlBody.isEmpty())
    sql += QStringLiteral("create function pg_catalog.pg_logical_emit_message(transactional boolean,prefix text,"
                          "message text) returns pg_lsn language plpgsql as $$ begin ") +
           plpgsqlBody + QStringLiteral(" end $$;");
  return sql;
}

namespace {

// Drops the databases, at most kConnections at a time, each on a connection of its own
// worker: a program that made hundreds of databases holds a few of the server's connection
// slots for it, not one for each.  A drop waits for the server's checkpoint; drops side by side
// share theirs.  A drop that fails (no connection slot free, the database still in use) is
// tried again after a pause; the databases that still stand are answered with the reason.
QStringList dropDatabases(const QString& base, const QStringList& databases) {
  constexpr int kConnections = 4;
  constexpr int kTries = 6;
  std::mutex lock;
  qsizetype next = 0;
  QStringList failed;
  const QByteArray target = base.toUtf8();
  const auto worker = [&] {
    PGconn* c = nullptr;
    for (;;) {
      QString database;
      {
        const std::lock_guard<std::mutex> hold(lock);
        if (next >= databases.size()) break;
        database = databases.at(next++);
      }
      // FORCE: a connection a test left open must not keep its database alive.
      const QByteArray sql =
          (QStringLiteral("DROP DATABASE IF EXISTS ") + quoted(database) + QStringLiteral(" WITH (FORCE)")).toUtf8();
      QString error;
      for (int attempt = 0; attempt < kTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250 << (attempt - 1)));
        if (!c || PQstatus(c) != CONNECTION_OK) {
          if (c) PQfinish(c);
          c = PQconnectdb(target.constData());
          if (PQstatus(c) != CONNECTION_OK) {
            error = QString::fromUtf8(PQerrorMessage(c)).trimmed();
            continue;
          }
        }
        PGresult* r = PQexec(c, sql.constData());
        const bool dropped = PQresultStatus(r) == PGRES_COMMAND_OK;
        error = dropped ? QString() : QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        if (dropped) break;
      }
      if (!error.isEmpty()) {
        const std::lock_guard<std::mutex> hold(lock);
        failed << database + QStringLiteral(": ") + error;
      }
    }
    if (c) PQfinish(c);
  };
  std::vector<std::thread> workers;
  for (int i = 0; i < kConnections && i < databases.size(); ++i) workers.emplace_back(worker);
  for (std::thread& t : workers) t.join();
  return failed;
}

}  // namespace

void dropPostgresSchemas() {
  const QString base = qEnvironmentVariable("VERINTO_TEST_PG");
  if (base.isEmpty() || (madeSchemas().isEmpty() && madeDatabases().isEmpty())) return;
  try {
    Connection& c = postgresAdmin();
    for (const QString& s : madeSchemas()) c.exec(QStringLiteral("DROP SCHEMA IF EXISTS ") + quoted(s) + QStringLiteral(" CASCADE"));
    c.close();
  } catch (const SqlError&) {
  }
  for (const QString& failure : dropDatabases(base, madeDatabases()))
    std::fprintf(stderr, "The test database was not dropped: %s\n", failure.toUtf8().constData());
  madeSchemas().clear();
  madeDatabases().clear();
}

QString openFreshDatabase(Connection& conn, const std::string& engine, const QString& folder) {
  static int fileCounter = 0;
  if (engine == "postgresql") {
    const QString locator = freshPostgresLocator();
    if (locator.isEmpty()) {
      if (!qEnvironmentVariable("CI").isEmpty())
        ADD_FAILURE() << "CI must run the PostgreSQL tests: VERINTO_TEST_PG is not set";
      return {};
    }
    conn.openPostgres(locator);
    return locator;
  }
  const QString path = folder + QStringLiteral("/db_%1.sqlite").arg(++fileCounter);
  conn.openSqliteFile(path, true);
  return path;
}

QString openFreshAccountSet(const std::string& engine, const QString& folder) {
  Connection& conn = dm().ADOConn;
  if (engine == "postgresql") {
    if (!postgresConfigured()) return openFreshDatabase(conn, engine, folder);  // skips or fails alike
    const QString from = postgresTemplate();
    const QString name = uniqueName(QStringLiteral("verinto_t"));
    // A server from 15 on copies the template block by block through its write-ahead log
    // unless told to copy its files: the file copy takes about a third of the time, where the
    // server does not sync its files.  A durable server makes a checkpoint for each file copy,
    // which took it fifty times as long as the copy through its log.
    static const bool fileCopy =
        postgresAdmin().scalar(QStringLiteral("select current_setting('server_version_num')::int >= 150000 and "
                                              "current_setting('fsync')='off'")) == QLatin1String("true");
    postgresAdmin().exec(QStringLiteral("CREATE DATABASE ") + quoted(name) + QStringLiteral(" TEMPLATE ") + quoted(from) +
                         (fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString()));
    madeDatabases() << name;
    const QString locator = postgresLocatorOf(name);
    conn.openPostgres(locator);
    return locator;
  }
  static int fileCounter = 0;
  const QString from = sqliteTemplate();
  const QString path = folder + QStringLiteral("/set_%1.sqlite").arg(++fileCounter);
  QFile::remove(path);
  if (!QFile::copy(from, path)) throw SqlError(QStringLiteral("cannot copy the account-set template to ") + path);
  conn.openSqliteFile(path, false);
  return path;
}

QProcessEnvironment childProcessEnvironment() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const QString& name : env.keys())
    if (name.startsWith(QLatin1String("GTEST_"))) env.remove(name);
  return env;
}

}  // namespace testing_support
