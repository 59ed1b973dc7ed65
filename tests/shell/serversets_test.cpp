// Account sets on a PostgreSQL server, made and joined from the account-set rules as two
// machines would: the first creates the set and works in it, the second (its own data
// root, its own list) joins it and sees the same books.  Refusals say what failed, and no
// password ever reaches the list file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/doccheck.h"
#include "core/loginstate.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/pgserver.h"
#include "platform/paths.h"
#include "shell/accountsetadmin.h"
#include "shell/signin.h"
#include "shell/ui/dbpwd.h"
#include "shell/ui/login.h"
#include "shellfixture.h"
#include "support/books.h"

namespace asa = shell::accountsetadmin;
using Status = docs::ActionResult::Status;

namespace {

constexpr const char* kPasswordRole = "verinto_pwtest";  // made by scripts/pg-test-server.sh
constexpr const char* kRolePassword = "verinto-pw";

// A location on the test server in a schema of its own (dropped at the end of the run).
pgserver::Location freshLocation() {
  return pgserver::parseLocator(testing_support::freshPostgresLocator());
}

asa::ServerSetRequest request(const pgserver::Location& location, const QString& name = QStringLiteral("总店")) {
  asa::ServerSetRequest r;
  r.name = name;
  r.location = location;
  return r;
}

QString listFileBytes() {
  QFile f(platform::paths::data(QStringLiteral("codeinfo.dll")));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Sets PGPASSFILE for one test and puts it back afterwards.
class PasswordFileScope {
 public:
  explicit PasswordFileScope(const QString& path) : previous_(qgetenv("PGPASSFILE")), had_(qEnvironmentVariableIsSet("PGPASSFILE")) {
    qputenv("PGPASSFILE", path.toLocal8Bit());
  }
  ~PasswordFileScope() {
    if (had_)
      qputenv("PGPASSFILE", previous_);
    else
      qunsetenv("PGPASSFILE");
    pgserver::forgetSessionPasswords();
  }

 private:
  QByteArray previous_;
  bool had_;
};

// Signs the operator admin (empty password) into a set the way the login does.
void signInAsAdmin(const QString& setName, const QString& dbName) {
  shell::LoginSession session;
  session.selectAccountSet(dbName);
  ASSERT_TRUE(session.passwordMatches(QStringLiteral("100001"), QString()));
  session.signIn(setName, dbName, QStringLiteral("100001"));
}

class ServerSets : public ::testing::Test {
 protected:
  void SetUp() override {
    VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
    env_ = std::make_unique<shelltest::ShellEnv>();
  }
  void TearDown() override { env_.reset(); }
  // The test server asks this role for its password (and refuses a wrong one).
  bool passwordRoleEnforced() {
    pgserver::Location l = freshLocation();
    l.user = QString::fromLatin1(kPasswordRole);
    return asa::testServerConnection(l, QStringLiteral("wrong")).message.contains(QStringLiteral("拒绝了用户")) &&
           asa::testServerConnection(l, QString::fromLatin1(kRolePassword)).ok;
  }
  std::unique_ptr<shelltest::ShellEnv> env_;
};

}  // namespace

TEST_F(ServerSets, CreatedOnOneMachineAndJoinedFromAnother) {
  const pgserver::Location location = freshLocation();
  const QString dbName = pgserver::locatorOf(location);
  QString sn;
  const asa::Outcome created = asa::createServerSet(request(location), &sn);
  ASSERT_TRUE(created.ok) << created.message.toStdString();
  EXPECT_EQ(sn, "100002");
  {
    Connection set(QStringLiteral("created_set"));
    set.openPostgres(dbName, Connection::SchemaMode::MustExist);
    EXPECT_EQ(set.tables().size(), 209);
    EXPECT_EQ(set.scalar(QStringLiteral("select a_name from jxc_admin")), "admin");
  }
  asa::SetRow row;
  bool found = false;
  for (const asa::SetRow& r : asa::listSets())
    if (r.entry.sn == sn) row = r, found = true;
  ASSERT_TRUE(found);
  EXPECT_EQ(row.entry.dbName, dbName);
  EXPECT_EQ(asa::locationText(row.entry.dbName),
            QStringLiteral("PostgreSQL %1:%2/%3（模式 %4）").arg(location.host).arg(location.port).arg(location.database, location.schema));

  // The first machine signs in and posts a receipt.
  ASSERT_NO_FATAL_FAILURE(signInAsAdmin(QStringLiteral("总店"), dbName));
  EXPECT_EQ(dm().ADOConn.target(), dbName);
  testing_support::addGoods("20000001", "螺丝", 4);
  testing_support::DocHeader h;
  const QString receipt = testing_support::storePurchaseReceipt(h, {{"20000001", 10, 5}});
  ASSERT_EQ(checkPurchaseReceipt(receipt).status, Status::Posted);
  env_.reset();

  // A second machine: its own data root and list, the same server.
  env_ = std::make_unique<shelltest::ShellEnv>();
  const asa::Outcome joined = asa::joinServerSet(request(location, QStringLiteral("总店（共用）")), &sn);
  ASSERT_TRUE(joined.ok) << joined.message.toStdString();
  EXPECT_EQ(sn, "100002");
  ASSERT_NO_FATAL_FAILURE(signInAsAdmin(QStringLiteral("总店（共用）"), dbName));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {receipt}), "1");
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select g_kc from jxc_goods where g_sn='20000001'")).toDouble(), 10.0);
  // Joining it twice is refused.
  EXPECT_EQ(asa::joinServerSet(request(location, QStringLiteral("又一个"))).message, asa::alreadyListedText());
}

TEST_F(ServerSets, RefusalsSayWhatFailedAndAddNothing) {
  // A set already there.
  const pgserver::Location taken = freshLocation();
  ASSERT_TRUE(asa::createServerSet(request(taken, QStringLiteral("甲"))).ok);
  // An empty schema, and a set stamped by a newer release.
  const pgserver::Location empty = freshLocation();
  {
    Connection c(QStringLiteral("empty_schema"));
    c.openPostgres(pgserver::locatorOf(empty));  // makes the schema
  }
  env_.reset();
  env_ = std::make_unique<shelltest::ShellEnv>();
  const pgserver::Location newer = freshLocation();
  ASSERT_TRUE(asa::createServerSet(request(newer, QStringLiteral("乙"))).ok);
  {
    Connection c(QStringLiteral("newer_set"));
    c.openPostgres(pgserver::locatorOf(newer));
    c.exec(QStringLiteral("update jxc_xtcs set cs_employdate='2099-01-01'"));
  }
  env_.reset();
  env_ = std::make_unique<shelltest::ShellEnv>();

  pgserver::Location unreachable = freshLocation();
  unreachable.port = 1;
  pgserver::Location noDatabase = freshLocation();
  noDatabase.database = QStringLiteral("verinto_no_such_db");
  pgserver::Location noRole = freshLocation();
  noRole.user = QStringLiteral("verinto_no_such_role");
  pgserver::Location missingSchema = freshLocation();
  pgserver::Location badHost = freshLocation();
  badHost.host = QStringLiteral("a b;c");
  pgserver::Location badSchema = freshLocation();
  badSchema.schema = QStringLiteral("x\"; drop schema public; --");
  pgserver::Location badDatabase = freshLocation();
  badDatabase.database = QStringLiteral("shop db");

  struct Case {
    const char* what;
    bool create;
    pgserver::Location location;
    QString expected;  // a part of the message
  };
  const Case cases[] = {
      {"create where a set is", true, taken, accountsets::occupiedText(pgserver::locatorOf(taken))},
      {"join an empty schema", false, empty, accountsets::notOurSetText()},
      {"join a missing schema", false, missingSchema, accountsets::notOurSetText()},
      {"join a newer set", false, newer, accountsets::newerSetText(QStringLiteral("2099-01-01"))},
      {"server not reachable", false, unreachable, QStringLiteral("无法连接到数据库服务器 127.0.0.1:1")},
      {"database missing", true, noDatabase, QStringLiteral("数据库服务器上没有数据库 verinto_no_such_db")},
      {"login refused", true, noRole, QStringLiteral("数据库服务器拒绝了用户 verinto_no_such_role 的登录")},
      {"host", true, badHost, QStringLiteral("服务器地址不正确")},
      {"schema", true, badSchema, QStringLiteral("模式名称只能由字母")},
      {"database name", false, badDatabase, QStringLiteral("数据库名称只能由字母")},
  };
  for (const Case& c : cases) {
    const asa::Outcome o = c.create ? asa::createServerSet(request(c.location)) : asa::joinServerSet(request(c.location));
    EXPECT_FALSE(o.ok) << c.what;
    EXPECT_TRUE(o.message.contains(c.expected)) << c.what << ": " << o.message.toStdString();
  }
  EXPECT_EQ(asa::listSets().size(), 1u);
  // The refused build left the first set's tables as they were.
  Connection c(QStringLiteral("taken_set"));
  c.openPostgres(pgserver::locatorOf(taken), Connection::SchemaMode::MustExist);
  EXPECT_EQ(c.tables().size(), 209);
  // A missing schema was not made by looking at it.
  EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from pg_namespace where nspname=?"), {missingSchema.schema}), "0");
}

TEST_F(ServerSets, ThePasswordGoesToThePasswordFileNeverToTheList) {
  if (!passwordRoleEnforced()) GTEST_SKIP() << "the test server does not ask " << kPasswordRole << " for a password";
  const QString passFile = env_->root() + QStringLiteral("/pgpass");
  PasswordFileScope scope(passFile);
  pgserver::Location location = freshLocation();
  location.user = QString::fromLatin1(kPasswordRole);
  const QString password = QString::fromLatin1(kRolePassword);

  // A wrong password is refused in the operator's words.
  asa::ServerSetRequest wrong = request(location);
  wrong.password = QStringLiteral("not-it");
  EXPECT_TRUE(asa::createServerSet(wrong).message.contains(QStringLiteral("数据库服务器拒绝了用户 verinto_pwtest")));
  EXPECT_FALSE(QFileInfo::exists(passFile));

  asa::ServerSetRequest r = request(location);
  r.password = password;
  r.rememberPassword = true;
  const asa::Outcome created = asa::createServerSet(r);
  ASSERT_TRUE(created.ok) << created.message.toStdString();
  EXPECT_EQ(QFileInfo(passFile).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                                 QFileDevice::WriteOther),
            QFileDevice::Permissions());
  QFile f(passFile);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()),
            QStringLiteral("%1:%2:%3:verinto_pwtest:verinto-pw\n").arg(location.host).arg(location.port).arg(location.database));
  EXPECT_FALSE(listFileBytes().isEmpty());
  EXPECT_FALSE(listFileBytes().contains(password));
  EXPECT_FALSE(QUrl(asa::listSets().back().entry.dbName).password().size() > 0);

  // Without a typed password the client takes it from the file.
  pgserver::forgetSessionPasswords();
  const QString dbName = pgserver::locatorOf(location);
  {
    shell::LoginSession session;
    session.selectAccountSet(dbName);
    EXPECT_FALSE(session.needsServerPassword());
    EXPECT_EQ(session.operators().size(), 1u);
  }
  // Without the file the login asks, and a typed password opens the set for this run.
  QFile::remove(passFile);
  shell::LoginSession session;
  session.selectAccountSet(dbName);
  EXPECT_TRUE(session.needsServerPassword());
  EXPECT_THROW(session.operators(), SqlError);
  session.supplyServerPassword(QStringLiteral("still-wrong"), false);
  EXPECT_TRUE(session.needsServerPassword());
  session.supplyServerPassword(password, false);
  EXPECT_FALSE(session.needsServerPassword());
  EXPECT_EQ(session.operators().size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(passFile));
  EXPECT_FALSE(listFileBytes().contains(password));
}

TEST_F(ServerSets, TheLoginAsksForTheServersPassword) {
  if (!passwordRoleEnforced()) GTEST_SKIP() << "the test server does not ask " << kPasswordRole << " for a password";
  PasswordFileScope scope(env_->root() + QStringLiteral("/no-pgpass"));
  pgserver::Location location = freshLocation();
  location.user = QString::fromLatin1(kPasswordRole);
  asa::ServerSetRequest r = request(location);
  r.password = QString::fromLatin1(kRolePassword);
  r.isDefault = true;  // the login opens on it
  ASSERT_TRUE(asa::createServerSet(r).ok);
  pgserver::forgetSessionPasswords();

  shelltest::ModalScript modal;
  QString where;
  modal.on(QStringLiteral("TF_DbPwd"), [&](QDialog* d) {
    auto* dialog = static_cast<TF_DbPwd*>(d);
    where = dialog->findChild<QLabel*>(QStringLiteral("lWhere"))->text();
    EXPECT_EQ(dialog->tDbPwd()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dialog->chkRemember()->isChecked());
    dialog->tDbPwd()->setText(QString::fromLatin1(kRolePassword));
    QTest::mouseClick(dialog->btnOK(), Qt::LeftButton);
    return dialog->result();
  });
  TF_Login login;
  login.show();
  EXPECT_EQ(modal.shownClasses(), QStringList{QStringLiteral("TF_DbPwd")});
  EXPECT_TRUE(where.contains(pgserver::displayText(pgserver::locatorOf(location)))) << where.toStdString();
  EXPECT_TRUE(where.contains(QStringLiteral("verinto_pwtest")));
  EXPECT_EQ(login.comZt()->currentText(), QStringLiteral("总店"));
  EXPECT_EQ(login.comAdmin()->count(), 1);
  QTest::keyClick(login.tpwd2(), Qt::Key_Return);
  EXPECT_TRUE(login.signedIn());
  EXPECT_EQ(dm().ADOConn.target(), pgserver::locatorOf(location));
  EXPECT_FALSE(listFileBytes().contains(QString::fromLatin1(kRolePassword)));
}

TEST(ServerLocations, CheckedAndShownWithoutPassword) {
  pgserver::Location l;
  l.host = QStringLiteral("db.shop.lan");
  l.port = 5433;
  l.database = QStringLiteral("shop");
  l.user = QStringLiteral("clerk");
  l.schema = QStringLiteral("books_2024");
  EXPECT_EQ(pgserver::locationRefusal(l), "");
  EXPECT_EQ(pgserver::locatorOf(l), "postgresql://clerk@db.shop.lan:5433/shop?schema=books_2024");
  EXPECT_EQ(pgserver::displayText("postgresql://clerk:secret@db.shop.lan:5433/shop?schema=books_2024"),
            "db.shop.lan:5433/shop（模式 books_2024）");
  EXPECT_TRUE(asa::sameDatabase("postgresql://clerk:secret@DB.shop.lan:5433/shop?schema=books_2024", pgserver::locatorOf(l)));
  EXPECT_FALSE(asa::sameDatabase("postgresql://clerk@db.shop.lan:5433/shop?schema=other", pgserver::locatorOf(l)));

  struct Case {
    void (*spoil)(pgserver::Location&);
    const char* expected;
  };
  const Case cases[] = {
      {[](pgserver::Location& x) { x.host.clear(); }, "服务器地址必须填写"},
      {[](pgserver::Location& x) { x.host = "host/../x"; }, "服务器地址不正确"},
      {[](pgserver::Location& x) { x.port = 0; }, "端口必须是"},
      {[](pgserver::Location& x) { x.port = 70000; }, "端口必须是"},
      {[](pgserver::Location& x) { x.database.clear(); }, "数据库名称必须填写"},
      {[](pgserver::Location& x) { x.database = "shop?schema=x"; }, "数据库名称只能由"},
      {[](pgserver::Location& x) { x.user.clear(); }, "数据库用户名必须填写"},
      {[](pgserver::Location& x) { x.user = "a:b@c"; }, "数据库用户名只能由"},
      {[](pgserver::Location& x) { x.schema = "pg_catalog"; }, "模式名称只能由"},
      {[](pgserver::Location& x) { x.schema = "Books-1"; }, "模式名称只能由"},
      {[](pgserver::Location& x) { x.schema = QString(64, 'a'); }, "模式名称只能由"},
  };
  for (const Case& c : cases) {
    pgserver::Location spoilt = l;
    c.spoil(spoilt);
    EXPECT_TRUE(pgserver::locationRefusal(spoilt).contains(QString::fromUtf8(c.expected)))
        << c.expected << " / " << pgserver::locationRefusal(spoilt).toStdString();
  }
}

TEST(ServerFailures, TheDriversWordsAreReadAsTheOperatorsMessage) {
  using pgserver::Failure;
  const struct {
    const char* message;
    Failure expected;
  } cases[] = {
      {"connection to server at \"127.0.0.1\", port 1 failed: Connection refused\n\tIs the server running on that host "
       "and accepting TCP/IP connections?",
       Failure::Unreachable},
      {"could not translate host name \"nohost\" to address: Name or service not known", Failure::Unreachable},
      {"connection to server at \"10.0.0.9\", port 5432 failed: timeout expired", Failure::Unreachable},
      {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  password authentication failed for user \"u\"",
       Failure::Authentication},
      {"connection to server at \"127.0.0.1\", port 5432 failed: fe_sendauth: no password supplied", Failure::Authentication},
      {"FATAL:  no pg_hba.conf entry for host \"10.0.0.2\", user \"u\", database \"shop\"", Failure::Authentication},
      {"FATAL:  role \"u\" does not exist", Failure::Authentication},
      {"connection to server at \"127.0.0.1\", port 5432 failed: FATAL:  database \"shop\" does not exist",
       Failure::DatabaseMissing},
      {"something else entirely", Failure::Other},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pgserver::classifyFailure(QString::fromUtf8(c.message)), c.expected) << c.message;
}
