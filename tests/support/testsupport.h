#pragma once
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "platform/messages.h"

namespace testing_support {

// A fresh data root for one test: VERINTO_HOME-style folders under a temporary dir.
class TempDataRoot {
 public:
  TempDataRoot();
  ~TempDataRoot();
  QString path() const { return dir_.path(); }

 private:
  QTemporaryDir dir_;
};

// Scripted answers to the program's message boxes.  Each expected box names its kind
// and a part of its text (or the whole text); a box nobody expected fails the test.
class ScriptedMessages : public platform::MessageBackend {
 public:
  ScriptedMessages();
  ~ScriptedMessages() override;

  // Expect a box whose text contains `text`; answer it with `answer`.
  ScriptedMessages& expect(platform::BoxKind kind, const QString& text,
                           platform::Answer answer = platform::Answer::Ok);
  ScriptedMessages& expectInfo(const QString& text) { return expect(platform::BoxKind::Info, text); }
  ScriptedMessages& expectQuestion(const QString& text, bool yes) {
    return expect(platform::BoxKind::YesNo, text, yes ? platform::Answer::Yes : platform::Answer::No);
  }
  // Every box shown so far, in order.
  const std::vector<platform::MessageRequest>& shown() const { return shown_; }
  bool allConsumed() const { return expected_.empty(); }

  platform::Answer show(const platform::MessageRequest& request) override;

 private:
  struct Expectation {
    platform::BoxKind kind;
    QString text;
    platform::Answer answer;
  };
  std::deque<Expectation> expected_;
  std::vector<platform::MessageRequest> shown_;
  platform::MessageBackend* previous_ = nullptr;
};

// The engines the database tests run on.  PostgreSQL runs when VERINTO_TEST_PG names a
// server ("postgresql://user@127.0.0.1:port/db"); under CI it is required.
std::vector<std::string> testEngines();

// Opens `conn` on a fresh, empty database of the engine: a new SQLite file under
// `folder`, or a new schema on the test PostgreSQL server.  Skips (or under CI fails)
// the test when PostgreSQL is asked for but not configured.  Returns the path or locator.
QString openFreshDatabase(Connection& conn, const std::string& engine, const QString& folder);

// Opens dm().ADOConn on a fresh database of the engine that holds a ready account set:
// every table with its seed rows, as the schema builder makes it.  Building one takes 206
// tables; copying is a fraction of that, so the set is built once per run as a template
// (a SQLite file in the temporary folder, a template database on the PostgreSQL server) and
// copied for each test.  Test programs running side by side share the template: the first to
// need it builds it, the others wait for it.  It is keyed by the builder's sources and the
// day (the opening cash rows carry the date), so a change to the schema or its seed rows
// builds a new one.  Skips like openFreshDatabase; returns the path or locator.
QString openFreshAccountSet(const std::string& engine, const QString& folder);

// The locator of a fresh schema on the test PostgreSQL server ("" when none).
QString freshPostgresLocator();
// The locator of a fresh, empty database on the test PostgreSQL server ("" when none), for a
// test that changes what a whole database holds (its catalogue, its settings).
QString freshPostgresDatabase();
// Opens `conn` on the PostgreSQL locator as on a server that flushes every commit before it
// answers (synchronous_commit on, as a shop's server runs; the tests' fast server does not
// unless the session asks), where a unit that wrote waits for the flush after its commit.
void openFlushingCommits(Connection& conn, const QString& locator);
// A statement (for a superuser, in a database of the test server) on the server's
// pg_logical_emit_message of a text message, which that wait logs, whatever its arguments
// (three up to PostgreSQL 16, a fourth with a default from 17): `statement` names the
// function as %s, as in "revoke execute on function %s from public".
QString onFlushMessage(const QString& statement);
// The statements that move that function to pg_catalog.verinto_emit_before (its arguments and
// defaults with it); and, with `plpgsqlBody`, put a function of that body in its place under
// the same name, with the three arguments the program passes (transactional, prefix, message).
QString flushMessageReplaced(const QString& plpgsqlBody = {});
// A body for it that cuts its own connection, as a network failure would, while the unit
// that just committed waits for the flush.
inline const char* const kCutWhileWaitingForTheFlush =
    "perform pg_terminate_backend(pg_backend_pid()); perform pg_sleep(30); "
    "return pg_catalog.verinto_emit_before(transactional,prefix,message);";
// Drops the schemas and databases this process made on the test server (once its
// connections to them are closed).  The databases go through a few connections, each drop
// waited for: one the server refused (its connection slots full) is tried again, and one that
// still fails is reported on the standard error.
void dropPostgresSchemas();

// The environment for another copy of this test program that a test starts: this one's,
// without the test runner's own variables (GTEST_SHARD_INDEX, GTEST_TOTAL_SHARDS and the rest),
// so that the copy runs the tests its filter names whatever share of them this copy runs.
QProcessEnvironment childProcessEnvironment();

// Names a parameterised test instance after its engine.
struct EngineName {
  std::string operator()(const ::testing::TestParamInfo<std::string>& info) const { return info.param; }
};

// The print templates shipped with the program, as the build copies them beside the
// test programs (bin/report).
QString shippedReportDir();
// Copies the shipped print templates named like `patterns` into the account set's report
// folder, as an installed copy has them (once the data root is in place).
void installShippedReports(const QStringList& patterns = {QStringLiteral("*.vrt")});
// Each column of `expected` near its value as `value(column)` reads it; a miss names the column.
void expectColumnsNear(const std::function<double(const char*)>& value,
                       std::initializer_list<std::pair<const char*, double>> expected, double tolerance = 1e-8);
// Files kept with the tests (tests/data), as the build copies them beside the test programs
// (bin/testdata).
QString testDataDir();

// Another copy of the program, as a second operator runs it: this test program once more, in
// its own process with its own connection to the books, running only the disabled test
// `test` with `value` in the environment variable `variable`.  What it wrote (output and
// errors together), or "" when it did not end within two minutes.
QString runOtherCopy(const QString& test, const char* variable, const QString& value);

// True when a test PostgreSQL server is configured (VERINTO_TEST_PG).
bool postgresConfigured();

// A test run once per engine with the data module's account-set connection open on a
// fresh, empty database and the data root in a temporary folder.
class EngineDbTest : public ::testing::TestWithParam<std::string> {
 protected:
  EngineDbTest() = default;
  explicit EngineDbTest(bool withAccountSet) : withAccountSet_(withAccountSet) {}
  void SetUp() override;
  void TearDown() override;
  bool isPostgres() const { return GetParam() == "postgresql"; }
  // Another operator's desk on the same books: a connection of its own, named `name`.
  std::unique_ptr<Connection> otherDesk(const QString& name = QStringLiteral("other_desk")) const;
  std::unique_ptr<TempDataRoot> root_;
  QString target_;  // file path or locator of the database

 private:
  bool withAccountSet_ = false;
};

// The same on a ready account set (every table with its seed rows) instead of an empty
// database.
class AccountSetTest : public EngineDbTest {
 protected:
  AccountSetTest() : EngineDbTest(true) {}
};

}  // namespace testing_support

// Skips the current test when it needs PostgreSQL and none is configured (fails under CI).
#define VERINTO_REQUIRE_ENGINE(engine)                                                 \
  do {                                                                                  \
    if ((engine) == "postgresql" && !::testing_support::postgresConfigured()) {         \
      if (!qEnvironmentVariable("CI").isEmpty()) FAIL() << "CI must run the PostgreSQL tests"; \
      GTEST_SKIP() << "VERINTO_TEST_PG is not set";                                     \
    }                                                                                   \
  } while (0)

// Instantiates an EngineDbTest-derived suite for SQLite and PostgreSQL.
#define VERINTO_ENGINES(Suite)                                                           \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::ValuesIn(::testing_support::testEngines()), \
                           ::testing_support::EngineName())
