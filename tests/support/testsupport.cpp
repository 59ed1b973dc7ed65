#include "support/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

#include "db/datamodule.h"
#include "platform/clock.h"
#include "platform/paths.h"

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
QString testDataDir() { return QCoreApplication::applicationDirPath() + QStringLiteral("/testdata"); }

bool postgresConfigured() { return !qEnvironmentVariable("VERINTO_TEST_PG").isEmpty(); }

void EngineDbTest::SetUp() {
  VERINTO_REQUIRE_ENGINE(GetParam());
  root_ = std::make_unique<TempDataRoot>();
  target_ = openFreshDatabase(dm().ADOConn, GetParam(), platform::paths::dataDir());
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
int& schemaCounter() {
  static int n = 0;
  return n;
}
}  // namespace

QString freshPostgresLocator() {
  const QString base = qEnvironmentVariable("VERINTO_TEST_PG");
  if (base.isEmpty()) return {};
  const QString schema = QStringLiteral("t_%1_%2_%3")
                             .arg(QCoreApplication::applicationPid())
                             .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
                             .arg(++schemaCounter());
  madeSchemas() << schema;
  QUrl url(base);
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("schema"), schema);
  url.setQuery(query);
  return url.toString();
}

void dropPostgresSchemas() {
  const QString base = qEnvironmentVariable("VERINTO_TEST_PG");
  if (base.isEmpty() || madeSchemas().isEmpty()) return;
  {
    Connection c(QStringLiteral("pg_cleanup"));
    try {
      c.openPostgres(base);
      for (const QString& s : madeSchemas())
        c.exec(QStringLiteral("DROP SCHEMA IF EXISTS \"") + s + QStringLiteral("\" CASCADE"));
    } catch (const SqlError&) {
    }
  }
  madeSchemas().clear();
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

}  // namespace testing_support
