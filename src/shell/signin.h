#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "db/database.h"

// The rules of signing an operator into an account set, without the screen.
//
// The login browses the account sets on a connection of its own, so that picking sets in
// the list never moves the program's account-set connection: that one is switched only
// when a sign-in succeeds.  Leaving a re-login therefore leaves the program connected to
// the set it was working in.
namespace shell {

struct AccountSetItem {
  QString name;    // zt_name, shown
  QString dbName;  // zt_dbname, the key
};

struct OperatorItem {
  QString name;  // a_name, shown
  QString sn;    // a_sn, the key
};

// The texts of the login.
QString wrongPasswordText();   // "用户密码不正确，请重新输入！"
QString emptyPasswordHint();   // "初始密码为空"
QString signInLogText();       // "登录系统"
QString signOutLogText();      // "退出系统"
QString disabledOperatorText();  // "该操作员已被禁用！"

// The workstation's local address (the first non-loopback IPv4 address).
QString localIpAddress();

class LoginSession {
 public:
  LoginSession();
  ~LoginSession();
  LoginSession(const LoginSession&) = delete;
  LoginSession& operator=(const LoginSession&) = delete;

  // The account sets that are not disabled, the default one first, then by set code.
  // Opens the account-set list and closes it again.
  std::vector<AccountSetItem> accountSets();

  // Opens the set for browsing.  A failure is kept, not raised: the next read reports it.
  void selectAccountSet(const QString& dbName);
  const QString& selectedDbName() const { return selected_; }

  // True when the selected set lives on a PostgreSQL server that refused the login for
  // want of the right password (none in the client's password file, none typed yet).
  bool needsServerPassword() const;
  // Takes the password typed for the selected set's server, for the rest of this run (and
  // into the client's password file when `remember`), and opens the set again.  Raises
  // SqlError when the password file cannot be written.
  void supplyServerPassword(const QString& password, bool remember);

  // The set's operators that are not disabled, in the order they were made (every
  // operator when the set has no disabled flag).  Raises the connection's failure.
  std::vector<OperatorItem> operators();

  // "初始密码为空" when the operator (by its code, a_sn) has no password, else "".
  QString passwordHint(const QString& operatorSn);

  // Whether the typed password (trimmed, never sanitised) is the operator's (by its code).
  // An old clear-text password that matches is stored as its hash from then on.  An operator
  // disabled since the list was filled (on another computer) raises disabledOperatorText().
  bool passwordMatches(const QString& operatorSn, const QString& typedPassword);

  // Signs in, in this order: switches the program's connection to the set, stores the
  // login state (address, operator, code, role, set), writes "登录系统" to the log, loads
  // the settings snapshot (its errors are ignored), runs the dated schema upgrade and
  // credits the scheduled member bonuses and writes the sign-in's presence row (the row of
  // the set left behind is removed first).  The password must have been checked.
  // When a step fails the login state and the connection are put back as they were
  // before, and the error is raised.  The operator is taken by its code and must still be
  // enabled (disabledOperatorText() otherwise, before anything is written).
  void signIn(const QString& accountSetName, const QString& dbName, const QString& operatorSn);

 private:
  Connection& browse();
  std::unique_ptr<Connection> browse_;
  QString selected_;
  QString connectError_;
  bool loginRefused_ = false;  // the selected set's server refused the login
};

}  // namespace shell
