/*
 * Gives maintenance tests a known starting state and small probes to read results with. The
 * start-up files are built once per program under a temporary root, then copied into a test's own
 * root, so changes to a copy leave the template as built. Sign-in state, the clock and the data
 * root are program-wide, which is why the fixtures set them in SetUp and undo them in TearDown.
 */
#include "maintfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>

#include "core/loginstate.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "shell/pgdump.h"

namespace admintest {
namespace {

// The list and the built-in set, built once by the first start of a data root of their own.
const QString& templateData() {
  // Made once per test program and removed with it when the program ends.
  static QTemporaryDir dir;
  static QString data;
  if (data.isEmpty()) {
    platform::paths::setRoot(dir.path());
    accountsets::ensureFirstStart();
    // Both databases are closed before their files serve as a copy source and before the root they
    // were opened under is cleared.
    dm().closeAccountDb();
    dm().closeAccountSetList();
    platform::paths::setRoot(QString());
    data = dir.path() + QStringLiteral("/data");
  }
  return data;
}

}  // namespace

void installFreshSets() {
  const QString from = templateData();
  QDir().mkpath(platform::paths::dataDir());
  // QFile::copy never overwrites, so the data folder must not hold these files yet. A failed
  // assertion leaves only this function; the caller carries on.
  for (const char* name : {"codeinfo.dll", "jxc.mdb"})
    ASSERT_TRUE(QFile::copy(from + QLatin1Char('/') + QLatin1String(name), platform::paths::data(QLatin1String(name))));
}

void copyFreshSet(const QString& path) {
  const QString from = templateData();
  QFile::remove(path);
  ASSERT_TRUE(QFile::copy(from + QStringLiteral("/jxc.mdb"), path));
  // The copy takes over the source's permissions, so owner write access is added in case the
  // source lacks it.
  QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
}

void signIn(const QString& dbFile, const QString& setName, const QString& roleSn, const QString& operatorSn,
            const QString& operatorName) {
  resetLoginState();
  LoginState& s = loginState();
  s.operatorName = operatorName;
  s.operatorSn = operatorSn;
  s.roleSn = roleSn;
  s.accountSetDbFile = dbFile;
  s.accountSetName = setName;
  loadSystemSettings();
}

QString scalarIn(const QString& path, const QString& sql) {
  // Gives each probe its own connection name, admintest_probe_1, then admintest_probe_2, even when
  // threads call at once.
  static std::atomic<int> n{0};
  Connection c(QStringLiteral("admintest_probe_") + QString::number(++n));
  c.open(path);
  return c.scalar(sql);
}

QString listScalar(const QString& sql) { return scalarIn(platform::paths::data(QStringLiteral("codeinfo.dll")), sql); }

QStringList filesIn(const QString& folder) {
  QStringList files = QDir(folder).entryList(QDir::Files);
  // Case-sensitive order, whatever order QDir used: "B.txt" comes before "a.txt".
  files.sort();
  return files;
}

void AdminSetTest::SetUp() {
  // The first call switches the data root and then clears it, so it must run before this test's
  // root exists.
  templateData();
  root_ = std::make_unique<testing_support::TempDataRoot>();
  installFreshSets();
  dm().connectAccountDb(QStringLiteral("jxc.mdb"));
  signIn(QStringLiteral("jxc.mdb"), QStringLiteral("默认帐套"));
  at_ = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
  platform::clock::fix(at_);
}

void AdminSetTest::TearDown() {
  platform::clock::release();
  dm().closeAccountSetList();
  dm().closeAccountDb();
  resetLoginState();
  root_.reset();
}

QString AdminSetTest::livePath() const { return platform::paths::data(QStringLiteral("jxc.mdb")); }

void AdminEngineTest::SetUp() {
  AccountSetTest::SetUp();
  // A skip or fatal failure in the base SetUp returns only from that method, so it has to be
  // checked here.
  if (IsSkipped() || HasFatalFailure()) return;
  // VERINTO_TEST_PG_CLIENTS (folders, separated by ':') names the only client programs the
  // tests may use: a folder of an older client shows what runs where the computer's client
  // is older than the server.
  if (const QString only = qEnvironmentVariable("VERINTO_TEST_PG_CLIENTS"); !only.isEmpty())
    shell::setPgClientFolders(only.split(QLatin1Char(':'), Qt::SkipEmptyParts));
  signIn(dbFile(), QStringLiteral("测试帐套"));
  at_ = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
  platform::clock::fix(at_);
}

void AdminEngineTest::TearDown() {
  platform::clock::release();
  DBO::setProgressObserver({});
  resetLoginState();
  AccountSetTest::TearDown();
}

QString AdminEngineTest::dbFile() const { return isPostgres() ? target_ : QFileInfo(target_).fileName(); }

// An empty result means a client fits; otherwise it is the reason none does. The query needs a
// PostgreSQL connection and yields a number such as 160003 for server 16.3.
QString noFittingPgClient() {
  const int server = dm().queryScalar(QStringLiteral("select current_setting('server_version_num')")).toInt();
  const shell::PgClientChoice client = shell::pgClientFor(server);
  return client.ok() ? QString() : client.error;
}

}  // namespace admintest
