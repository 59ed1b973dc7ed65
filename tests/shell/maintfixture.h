#pragma once
#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>
#include <memory>
#include <ostream>

#include "db/database.h"
#include "support/testsupport.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Shared pieces of the administration tests: account sets made by the schema builder (once
// per run, then copied for each test), the signed-in state, and reads of database files on
// connections of their own.
namespace admintest {

// Puts the account-set list (with the built-in set) and the built-in set's database into
// the data folder of the current data root.
void installFreshSets();
// Copies a fresh account-set database (all tables, seed rows) to `path`.
void copyFreshSet(const QString& path);

// The signed-in state: the administrator on a set.
void signIn(const QString& dbFile, const QString& setName, const QString& roleSn = QStringLiteral("100001"),
            const QString& operatorSn = QStringLiteral("100001"), const QString& operatorName = QStringLiteral("admin"));

// The first value of a statement run on a database file of its own.
QString scalarIn(const QString& path, const QString& sql);
// The first value of a statement on the account-set list.
QString listScalar(const QString& sql);

// The files of a folder (no sub-folders), sorted.
QStringList filesIn(const QString& folder);

// A set in a fresh data root, signed in as the administrator: data/codeinfo.dll and
// data/jxc.mdb ("默认帐套"), dm().ADOConn open on it, the settings loaded, the clock fixed.
class AdminSetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  QString livePath() const;  // data/jxc.mdb
  std::unique_ptr<testing_support::TempDataRoot> root_;
  QDateTime at_;
};

// Why no PostgreSQL client program on this machine can back up a set of the test server that
// dm().ADOConn is open on (its major version is older than the server's, or there is none);
// "" when one can.
QString noFittingPgClient();

// A test that needs a working copy of its set (the copy made before clearing or settling):
// on PostgreSQL it is skipped when no client program here can dump the server.  The tests
// that stop before any copy is made run whatever the client programs are.
#define VERINTO_NEEDS_A_SET_COPY()                                                   \
  do {                                                                               \
    if (isPostgres())                                                                \
      if (const QString why = ::admintest::noFittingPgClient(); !why.isEmpty())      \
        GTEST_SKIP() << why.toStdString();                                           \
  } while (0)

// An engine test with every table of a set created, signed in as the administrator.
class AdminEngineTest : public testing_support::AccountSetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The set's name for the login state: the file name under data/ or the locator.
  QString dbFile() const;
  QDateTime at_;
};

}  // namespace admintest
