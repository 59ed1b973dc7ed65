#include "shell/signin.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <atomic>

#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/pgserver.h"
#include "platform/paths.h"
#include "core/memberbonus.h"
#include "platform/clock.h"
#include "shell/presence.h"

namespace shell {

QString wrongPasswordText() { return QStringLiteral("用户密码不正确，请重新输入！"); }
QString emptyPasswordHint() { return QStringLiteral("初始密码为空"); }
QString signInLogText() { return QStringLiteral("登录系统"); }
QString signOutLogText() { return QStringLiteral("退出系统"); }
QString disabledOperatorText() { return QStringLiteral("该操作员已被禁用！"); }

QString localIpAddress() {
  for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) return address.toString();
  }
  return QStringLiteral("127.0.0.1");
}

namespace {

QString browseConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("LoginBrowse") + QString::number(++counter);
}

// Refuses an operator disabled since the list was filled; a set made before operators could
// be disabled has no flag, and every operator signs in there.
void refuseDisabled(const Query& q) {
  if (q.fieldIndex(QStringLiteral("a_jyt")) >= 0 && q.integer(QStringLiteral("a_jyt")) != 0)
    throw SqlError(disabledOperatorText());
}

// Points the program's connection at a set given as the login state names it.
void connectProgram(const QString& dbName) { dm().connectAccountDb(dbName); }

// The set the program's connection is on, in the form connectAccountDb takes ("" when
// it is not open).
QString currentProgramSet() {
  if (!dm().ADOConn.isOpen()) return {};
  const QString target = dm().ADOConn.target();
  if (isPostgresLocator(target)) return target;
  const QFileInfo info(target);
  if (QFileInfo(info.absolutePath()) == QFileInfo(platform::paths::dataDir())) return info.fileName();
  return {};
}

}  // namespace

LoginSession::LoginSession() : browse_(std::make_unique<Connection>(browseConnectionName())) {}

LoginSession::~LoginSession() = default;

Connection& LoginSession::browse() { return *browse_; }

std::vector<AccountSetItem> LoginSession::accountSets() {
  std::vector<AccountSetItem> sets;
  dm().connectAccountSetList();
  try {
    // The default set first (a yes column holds 1), then by set code.
    Query q(&dm().ADOConnZT);
    q.setSql(QStringLiteral("select zt_name,zt_dbname from jxc_xtzt where zt_forbid=0 order by zt_default desc,zt_sn"));
    q.open();
    while (q.next()) sets.push_back({q.str(QStringLiteral("zt_name")), q.str(QStringLiteral("zt_dbname"))});
    q.close();
  } catch (...) {
    dm().closeAccountSetList();
    throw;
  }
  dm().closeAccountSetList();
  return sets;
}

void LoginSession::selectAccountSet(const QString& dbName) {
  selected_ = dbName;
  connectError_.clear();
  loginRefused_ = false;
  try {
    if (isPostgresLocator(dbName))
      browse().openPostgres(dbName, Connection::SchemaMode::MustExist);
    else
      browse().openSqliteFile(platform::paths::data(dbName));
  } catch (const SqlError& e) {
    browse().close();
    connectError_ = e.message();
    if (isPostgresLocator(dbName)) {
      const pgserver::Failure failure = pgserver::classifyFailure(e.message());
      loginRefused_ = failure == pgserver::Failure::Authentication;
      connectError_ = pgserver::failureText(failure, pgserver::parseLocator(dbName), e.message());
    }
  }
}

bool LoginSession::needsServerPassword() const {
  return loginRefused_ && !browse_->isOpen();
}

void LoginSession::supplyServerPassword(const QString& password, bool remember) {
  const pgserver::Location location = pgserver::parseLocator(selected_);
  if (remember && !password.isEmpty()) pgserver::rememberPassword(location, password);
  pgserver::setSessionPassword(location, password);
  selectAccountSet(selected_);
}

std::vector<OperatorItem> LoginSession::operators() {
  if (!browse().isOpen()) throw SqlError(connectError_.isEmpty() ? QStringLiteral("数据库未连接") : connectError_);
  std::vector<OperatorItem> list;
  auto read = [&](const QString& sql) {
    Query q(&browse());
    q.setSql(sql);
    q.open();
    while (q.next()) list.push_back({q.str(QStringLiteral("a_name")), q.str(QStringLiteral("a_sn"))});
  };
  try {
    read(QStringLiteral("select a_name,a_sn from jxc_admin where a_jyt=0 order by id"));
  } catch (const SqlError&) {
    // A set made before operators could be disabled lists every operator.
    list.clear();
    read(QStringLiteral("select a_name,a_sn from jxc_admin order by id"));
  }
  return list;
}

QString LoginSession::passwordHint(const QString& operatorSn) {
  if (!browse().isOpen()) return {};
  const QString stored = browse().scalar(QStringLiteral("select a_pwd from jxc_admin where a_sn=?"), {operatorSn});
  return stored.isEmpty() ? emptyPasswordHint() : QString();
}

bool LoginSession::passwordMatches(const QString& operatorSn, const QString& typedPassword) {
  if (!browse().isOpen()) throw SqlError(connectError_.isEmpty() ? QStringLiteral("数据库未连接") : connectError_);
  const QString password = typedPassword.trimmed();
  QString matched;
  bool found = false;
  {
    Query q(&browse());
    q.setSql(QStringLiteral("select * from jxc_admin where a_sn=? order by id"), {operatorSn});
    q.open();
    while (!found && q.next()) {
      refuseDisabled(q);
      matched = q.str(QStringLiteral("a_pwd"));
      found = passwords::verifyPassword(password, matched);
    }
  }
  if (found && !matched.isEmpty() && !passwords::isHashed(matched)) {
    // An old clear-text password is replaced by its hash as soon as it has matched; hashing
    // is slow on purpose, so it is done before the transaction holds the database.
    const QString hashed = passwords::hashPassword(password);
    Transaction tx(browse());
    browse().exec(QStringLiteral("update jxc_admin set a_pwd=? where a_sn=? and a_pwd=?"), {hashed, operatorSn, matched});
    tx.commit();
  }
  return found;
}

void LoginSession::signIn(const QString& accountSetName, const QString& dbName, const QString& operatorSn) {
  const LoginState previous = loginState();
  const QString previousSet = currentProgramSet();
  // This program leaves the set it worked in (its presence row goes with it).
  try {
    presence::signOut();
  } catch (...) {
    // A set that cannot be written to keeps a row that turns stale by itself.
  }
  try {
    connectProgram(dbName);
    LoginState& state = loginState();
    state.localIp = localIpAddress();
    {
      Query q(&dm().ADOConn);
      q.setSql(QStringLiteral("select * from jxc_admin where a_sn=? order by id"), {operatorSn});
      q.open();
      if (!q.next()) throw SqlError(wrongPasswordText());
      refuseDisabled(q);
      state.operatorName = q.str(QStringLiteral("a_name"));
      state.operatorSn = q.str(QStringLiteral("a_sn"));
      state.roleSn = q.str(QStringLiteral("r_sn"));
    }
    state.accountSetDbFile = dbName;
    state.accountSetName = accountSetName;
    writeLog(signInLogText());
    try {
      loadSystemSettings();
    } catch (...) {
      // The snapshot keeps what it could read; the sign-in goes on.
    }
    DBO::upgradeSchema();
    creditScheduledMemberBonus();
    presence::signIn(state.operatorName, platform::clock::now());
  } catch (...) {
    // Back to the operator and the set that were signed in before (none at the first login).
    loginState() = previous;
    const QString back = !previous.accountSetDbFile.isEmpty() ? previous.accountSetDbFile : previousSet;
    try {
      if (!back.isEmpty()) {
        connectProgram(back);
        if (!previous.accountSetDbFile.isEmpty()) {
          loadSystemSettings();
          presence::signIn(previous.operatorName, platform::clock::now());
        }
      }
    } catch (...) {
    }
    throw;
  }
}

}  // namespace shell
