/*
 * Signs in against real databases through LoginSession, once per database engine, and then drives
 * the TF_Login screen with key strokes. The engine tests keep two account sets: the default
 * jxc.mdb and a second one, which they also reach over their own connection to arrange rows and
 * read results behind the session's back. A session selects a set, lists its operators and checks
 * passwords without moving the program; signIn then changes what everything shares, namely
 * loginState(), the dm() connection, the log and the presence row. The checks read that shared
 * state, also after refused or failed sign-ins, which must leave it as it was.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/loginstate.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "db/accountsets.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "shell/presence.h"
#include "shell/signin.h"
#include "shell/ui/login.h"
#include "shellfixture.h"

using namespace shell;

namespace {

// A data root with the default set and a second set on the engine under test.
class SignInEngines : public ::testing::TestWithParam<std::string> {
 protected:
  // The environment has to exist before the rest: the second set is entered in its account-set
  // list, and on SQLite the set's file is opened under its data root.
  void SetUp() override {
    VERINTO_REQUIRE_ENGINE(GetParam());
    env_ = std::make_unique<shelltest::ShellEnv>();
    // On PostgreSQL the set's dbName is a locator that is opened as it stands. On SQLite it is a
    // bare file name, which the open further down turns into a path in the data root. The tests
    // compare with the bare form, because that is what the list and loginState() hold.
    secondDb_ = GetParam() == "postgresql" ? testing_support::freshPostgresLocator() : QStringLiteral("jxc_100002.mdb");
    accountsets::AccountSetEntry entry;
    entry.sn = QStringLiteral("100002");
    entry.name = QStringLiteral("分公司帐套");
    entry.dbName = secondDb_;
    accountsets::addAccountSet(entry);
    second_ = std::make_unique<Connection>(QStringLiteral("second_set"));
    second_->open(GetParam() == "postgresql" ? secondDb_ : platform::paths::data(secondDb_));
  }
  // Reverse order of SetUp: the connection is closed before the environment that holds its set
  // goes away.
  void TearDown() override {
    second_.reset();
    env_.reset();
  }
  std::unique_ptr<shelltest::ShellEnv> env_;
  // A connection to the second set apart from the program's own. Changes made through it reach the
  // session the way another computer's changes would, and it can still read the set after the
  // program has moved elsewhere.
  std::unique_ptr<Connection> second_;
  QString secondDb_;
};

// Who is signed in: presence rows as "operator|machine|sign-in|heartbeat;…", the clock fixed
// at kAt and this program signed out at the end.
const QDateTime kAt(QDate(2024, 3, 5), QTime(14, 7, 9));
// Declared in the test body, so its destructor runs before TearDown takes away the databases that
// the sign-out needs. The fixed clock makes the sign-in and heartbeat times in the rows exact
// strings.
struct PresenceScope {
  PresenceScope() { platform::clock::fix(kAt); }
  ~PresenceScope() {
    // An exception leaving a destructor would end the whole test run, and the clock below has to
    // be released whether or not the sign-out worked.
    try {
      presence::signOut();
    } catch (...) {
    }
    // A clock left fixed would carry over into the tests that follow.
    platform::clock::release();
  }
};
// Puts the whole table into one string in id order, so a single comparison also catches a surplus
// row. An empty table gives an empty string.
QString presenceRows(Connection& c) {
  QStringList out;
  Query q(&c);
  q.setSql(QStringLiteral("select a_name,on_machine,on_login,on_beat from jxc_online order by id"));
  q.open();
  while (q.next()) out << QStringList{q.str(0), q.str(1), q.str(2), q.str(3)}.join(QLatin1Char('|'));
  return out.join(QLatin1Char(';'));
}

}  // namespace

TEST_P(SignInEngines, ListsSetsAndOperatorsAndSignsIn) {
  // Three kinds of operator: one with a hashed password that contains a quote, one switched off by
  // a_jyt=1, and one whose password is still stored as clear text.
  second_->exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100002','张三','100001',?,0)"),
                {passwords::hashPassword(QStringLiteral("a'b"))});
  second_->exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100003','停用','100001','',1)"));
  second_->exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100004','老用户','100001','old',0)"));

  LoginSession session;
  const auto sets = session.accountSets();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].dbName, QStringLiteral("jxc.mdb"));  // the default set first
  EXPECT_EQ(sets[1].name, QStringLiteral("分公司帐套"));
  EXPECT_EQ(sets[1].dbName, secondDb_);

  // The operator list, the hint and the password checks below refer to the set selected here.
  session.selectAccountSet(secondDb_);
  const auto ops = session.operators();
  // The set brings admin itself: 1 + 3 inserted - 1 disabled = 3.
  ASSERT_EQ(ops.size(), 3u);  // the disabled operator is not listed
  EXPECT_EQ(ops[0].name, QStringLiteral("admin"));
  EXPECT_EQ(ops[1].name, QStringLiteral("张三"));
  EXPECT_EQ(ops[1].sn, QStringLiteral("100002"));
  EXPECT_EQ(ops[2].name, QStringLiteral("老用户"));
  // The hint belongs to an operator whose stored password is empty, as admin's is; with a password
  // stored there is no hint.
  EXPECT_EQ(session.passwordHint(QStringLiteral("100001")), QStringLiteral("初始密码为空"));
  EXPECT_EQ(session.passwordHint(QStringLiteral("100002")), QString());

  struct Case {
    const char* op;
    const char* typed;
    bool ok;
  };
  // Typed text is trimmed before it is compared: three blanks count as the empty password and "
  // a'b " matches a'b. Case matters, and the typographic quote in a‘b is a different character
  // from the plain one. An unknown code such as 999999 answers false instead of throwing, unlike a
  // disabled operator.
  for (const Case& c : {Case{"100001", "", true}, Case{"100001", "   ", true}, Case{"100001", "x", false},
                        Case{"100002", "a'b", true}, Case{"100002", " a'b ", true}, Case{"100002", "a‘b", false},
                        Case{"100002", "ab", false}, Case{"100002", "", false}, Case{"100004", "old", true},
                        Case{"100004", "OLD", false}, Case{"999999", "", false}}) {
    EXPECT_EQ(session.passwordMatches(QString::fromUtf8(c.op), QString::fromUtf8(c.typed)), c.ok) << c.op << " / " << c.typed;
  }
  // The old clear-text password that matched is stored as its hash from then on.
  const QString rehashed = second_->scalar(QStringLiteral("select a_pwd from jxc_admin where a_name='老用户'"));
  EXPECT_TRUE(passwords::isHashed(rehashed)) << rehashed.toStdString();
  // The stored form changed during the successful check in the loop above. The hash must go on
  // accepting the same word and still tell "old" from "OLD".
  EXPECT_TRUE(session.passwordMatches(QStringLiteral("100004"), QStringLiteral("old")));
  EXPECT_FALSE(session.passwordMatches(QStringLiteral("100004"), QStringLiteral("OLD")));
  // Browsing another set leaves the program where it was.
  EXPECT_TRUE(dm().ADOConn.target().endsWith(QStringLiteral("jxc.mdb")));

  // From here the program itself moves: signIn switches the shared connection, fills loginState()
  // and writes the log line.
  session.signIn(QStringLiteral("分公司帐套"), secondDb_, QStringLiteral("100002"));
  const LoginState& s = loginState();
  EXPECT_EQ(s.operatorName, QStringLiteral("张三"));
  EXPECT_EQ(s.operatorSn, QStringLiteral("100002"));
  EXPECT_EQ(s.roleSn, QStringLiteral("100001"));
  EXPECT_EQ(s.accountSetName, QStringLiteral("分公司帐套"));
  EXPECT_EQ(s.accountSetDbFile, secondDb_);
  EXPECT_FALSE(s.localIp.isEmpty());
  EXPECT_FALSE(s.systemSettings.isEmpty());  // the settings snapshot was loaded
  EXPECT_EQ(dm().ADOConn.engine(), GetParam() == "postgresql" ? Engine::PostgreSQL : Engine::SQLite);
  // Exactly one line: the password checks before it, failed ones included, logged nothing.
  EXPECT_EQ(shelltest::logLines(), QStringList{QStringLiteral("张三|登录系统")});
  // cs_employdate holds the schema level of a set. Signing in leaves the second set at the level
  // this program expects.
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select cs_employdate from jxc_xtcs")), QString::fromLatin1(DBO::kSchemaLevel));
}

// The first sign-in makes the state that must come back. The second one fails partway, and its
// SqlError still reaches the caller after set, operator and connection have been put back.
TEST_P(SignInEngines, FailingStepPutsTheFormerSignInBack) {
  LoginSession session;
  session.selectAccountSet(QStringLiteral("jxc.mdb"));
  session.signIn(QStringLiteral("默认帐套"), QStringLiteral("jxc.mdb"), QStringLiteral("100001"));
  ASSERT_EQ(loginState().accountSetDbFile, QStringLiteral("jxc.mdb"));
  // The second set cannot be upgraded: its settings table is gone.
  second_->exec(QStringLiteral("drop table jxc_xtcs"));
  EXPECT_THROW(session.signIn(QStringLiteral("分公司帐套"), secondDb_, QStringLiteral("100001")), SqlError);
  EXPECT_EQ(loginState().accountSetDbFile, QStringLiteral("jxc.mdb"));
  EXPECT_EQ(loginState().accountSetName, QStringLiteral("默认帐套"));
  EXPECT_EQ(loginState().operatorName, QStringLiteral("admin"));
  // The default set is a SQLite file in both engine runs, so when PostgreSQL is under test this
  // also shows that the connection returned to the other engine.
  EXPECT_TRUE(dm().ADOConn.isSqlite());
  EXPECT_TRUE(dm().ADOConn.target().endsWith(QStringLiteral("jxc.mdb")));
  // The failed attempt leaves no log line of its own in the set that is in use again.
  EXPECT_EQ(shelltest::logLines(), QStringList{QStringLiteral("admin|登录系统")});
}

// zt_forbid=1 takes a set off the list. The list is reached through a separate connection,
// ADOConnZT, opened just for this update and closed again before the session reads the list.
TEST_P(SignInEngines, DisabledSetIsNotListed) {
  dm().connectAccountSetList();
  dm().ADOConnZT.exec(QStringLiteral("update jxc_xtzt set zt_forbid=1 where zt_sn='100002'"));
  dm().closeAccountSetList();
  LoginSession session;
  const auto sets = session.accountSets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].dbName, QStringLiteral("jxc.mdb"));
}

TEST_P(SignInEngines, PresenceSignInWritesTheRowReloginMovesItHeartbeatKeepsItSignOutRemovesIt) {
  PresenceScope scope;
  // The default set needs its own connection here: after the second sign-in dm() points at the
  // other set, and the first set's table still has to be read to see that its row is gone.
  Connection first(QStringLiteral("first_set"));
  first.open(platform::paths::data(QStringLiteral("jxc.mdb")));
  const QString machine = presence::machineName();
  ASSERT_FALSE(machine.isEmpty());
  LoginSession session;
  session.signIn(QStringLiteral("默认帐套"), QStringLiteral("jxc.mdb"), QStringLiteral("100001"));
  EXPECT_TRUE(presence::signedIn());
  EXPECT_EQ(presenceRows(first), "admin|" + machine + "|2024-03-05 14:07:09|2024-03-05 14:07:09");

  // Into the second set: the first set's row goes, the second set gets one.
  platform::clock::fix(kAt.addSecs(30));
  // A new row starts with sign-in and heartbeat at the same moment, here 14:07:09 + 30 s =
  // 14:07:39.
  session.signIn(QStringLiteral("分公司帐套"), secondDb_, QStringLiteral("100001"));
  EXPECT_EQ(presenceRows(first), "");
  EXPECT_EQ(presenceRows(*second_), "admin|" + machine + "|2024-03-05 14:07:39|2024-03-05 14:07:39");

  // The beat takes its time from the argument, not from the clock, which stays at 14:07:39. It
  // moves the last column to 14:07:09 + 90 s = 14:08:39 and leaves the sign-in time alone.
  presence::heartbeat(kAt.addSecs(90));
  EXPECT_EQ(presenceRows(*second_), "admin|" + machine + "|2024-03-05 14:07:39|2024-03-05 14:08:39");
  // A clearing or a restore took the row away: the next beat writes it again.
  second_->exec(QStringLiteral("delete from jxc_online"));
  presence::heartbeat(kAt.addSecs(150));
  // A row written again by a beat carries that beat's time in both columns, 14:07:09 + 150 s =
  // 14:09:39; the earlier sign-in time is not restored.
  EXPECT_EQ(presenceRows(*second_), "admin|" + machine + "|2024-03-05 14:09:39|2024-03-05 14:09:39");
  // Its own row never counts as another sign-in.
  EXPECT_TRUE(presence::othersPresent(kAt.addSecs(150)).isEmpty());

  presence::signOut();
  EXPECT_FALSE(presence::signedIn());
  EXPECT_EQ(presenceRows(*second_), "");
  presence::heartbeat(kAt.addSecs(210));  // signed out: nothing is written
  EXPECT_EQ(presenceRows(*second_), "");
}

// The limit is three beats of 60 s and excludes its end: at 179 s the other desk still counts, at
// 180 s it no longer does. An age of -30 is a heartbeat ahead of this clock, as when two
// computers' clocks differ, and counts as present.
TEST_P(SignInEngines, PresenceAnotherSignInCountsForThreeHeartbeats) {
  PresenceScope scope;
  LoginSession session;
  session.signIn(QStringLiteral("分公司帐套"), secondDb_, QStringLiteral("100001"));
  struct Case {
    int ageSeconds;  // of the other row's heartbeat
    bool present;
  };
  for (const Case& c : {Case{0, true}, Case{60, true}, Case{179, true}, Case{180, false}, Case{181, false},
                        Case{86400, false}, Case{-30, true}}) {
    SCOPED_TRACE(c.ageSeconds);
    // Takes away the row of the case before, so each age is judged alone. This program's own row
    // stays in the table and must not turn up in the answer.
    second_->exec(QStringLiteral("delete from jxc_online where a_name='小王'"));
    second_->exec(QStringLiteral("insert into jxc_online (a_name,on_machine,on_login,on_beat,on_key) values ('小王','前台',?,?,'k2')"),
                  {QStringLiteral("2024-03-05 08:00:00"),
                   kAt.addSecs(-c.ageSeconds).toString(platform::kDateTimeFormat)});
    const QStringList others = presence::othersPresent(kAt);
    EXPECT_EQ(others, c.present ? QStringList{QStringLiteral("小王(前台)")} : QStringList{});
  }
}

// An operator disabled on another computer after this login screen filled its list is taken
// by its code and refused at the password check and at the sign-in itself: nothing signs in
// and no log line is written.  Another operator of the same name is not taken for it.
TEST_P(SignInEngines, AnOperatorDisabledAfterTheListWasFilledIsRefused) {
  // Two operators share one name, so a lookup by name could pick the wrong one; the code in a_sn
  // tells them apart.
  second_->exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100002','张三','100001','',0)"));
  second_->exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jyt) values ('100003','张三','100001','x',0)"));
  LoginSession session;
  session.selectAccountSet(secondDb_);
  ASSERT_EQ(session.operators().size(), 3u);
  second_->exec(QStringLiteral("update jxc_admin set a_jyt=1 where a_sn='100002'"));
  // A copy, because loginState() itself is what a sign-in that got through would change.
  const LoginState before = loginState();
  // The sign-in is tried on its own as well, since an operator can be disabled after his password
  // was accepted; both steps must refuse him with the same message.
  for (int step = 0; step < 2; ++step) {
    SCOPED_TRACE(step == 0 ? "password check" : "sign-in");
    try {
      if (step == 0)
        session.passwordMatches(QStringLiteral("100002"), QString());
      else
        session.signIn(QStringLiteral("分公司帐套"), secondDb_, QStringLiteral("100002"));
      // Reached when the step returned without throwing, which is the failure this test looks for.
      ADD_FAILURE() << "a disabled operator got through";
    } catch (const SqlError& e) {
      EXPECT_EQ(e.message(), QStringLiteral("该操作员已被禁用！"));
    }
  }
  EXPECT_EQ(loginState().operatorName, before.operatorName);
  EXPECT_EQ(loginState().accountSetDbFile, before.accountSetDbFile);
  EXPECT_TRUE(shelltest::logLines().isEmpty());
  EXPECT_FALSE(session.passwordMatches(QStringLiteral("100003"), QString()));  // its namesake's password is its own
  EXPECT_TRUE(session.passwordMatches(QStringLiteral("100003"), QStringLiteral("x")));
  session.signIn(QStringLiteral("分公司帐套"), secondDb_, QStringLiteral("100003"));
  EXPECT_EQ(loginState().operatorSn, QStringLiteral("100003"));
}

// Runs every SignInEngines test once for each engine that testEngines() returns, with the engine
// in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, SignInEngines, ::testing::ValuesIn(testing_support::testEngines()),
                         testing_support::EngineName());

namespace {

// Works on the default set alone: these tests are about the screen's own behaviour, not about
// differences between engines.
class LoginScreen : public ::testing::Test {
 protected:
  void SetUp() override { env_ = std::make_unique<shelltest::ShellEnv>(); }
  void TearDown() override { env_.reset(); }
  std::unique_ptr<shelltest::ShellEnv> env_;
};

}  // namespace

TEST_F(LoginScreen, ShowsSetsOperatorsAndTheEmptyPasswordHint) {
  shelltest::addOperator(QStringLiteral("100002"), QStringLiteral("李四"), QStringLiteral("100001"), QStringLiteral("pw"));
  TF_Login login;
  login.show();
  EXPECT_EQ(login.windowTitle(), QStringLiteral("QuillmarVerinto管理系统 ---- 操作员登录"));
  EXPECT_EQ(login.comZt()->count(), 1);
  EXPECT_EQ(login.comZt()->currentText(), QStringLiteral("默认帐套"));
  EXPECT_EQ(login.comAdmin()->count(), 2);
  EXPECT_EQ(login.comAdmin()->currentText(), QStringLiteral("admin"));
  EXPECT_EQ(login.lMsg()->text(), QStringLiteral("初始密码为空"));
  // Choosing another operator refreshes the hint at once: 李四 has a password, so the text for an
  // empty one goes.
  login.comAdmin()->setCurrentIndex(1);
  EXPECT_EQ(login.lMsg()->text(), QString());
  EXPECT_EQ(login.btnOK()->text(), QStringLiteral("确定(F5)"));
  EXPECT_EQ(login.btnCancel()->text(), QStringLiteral("取消(Esc)"));
  EXPECT_TRUE(login.btnOK()->isEnabled());
  EXPECT_EQ(login.tpwd2()->echoMode(), QLineEdit::Password);
  login.hide();
}

TEST_F(LoginScreen, WrongPasswordKeepsTheScreenOpen) {
  testing_support::ScriptedMessages messages;
  // Has to be scripted before the key is pressed, because the box is shown and answered while
  // keyClick is still running.
  messages.expectInfo(QStringLiteral("用户密码不正确，请重新输入！"));
  TF_Login login;
  login.show();
  login.tpwd2()->setText(QStringLiteral("wrong"));
  QTest::keyClick(login.tpwd2(), Qt::Key_Return);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].title, QStringLiteral("系统提示"));
  EXPECT_EQ(messages.shown()[0].text, QStringLiteral("用户密码不正确，请重新输入！"));
  EXPECT_TRUE(login.isVisible());
  EXPECT_FALSE(login.signedIn());
  EXPECT_TRUE(login.tpwd2()->text().isEmpty());
  EXPECT_TRUE(login.btnOK()->isEnabled());
  EXPECT_TRUE(shelltest::logLines().isEmpty());
  // Enter signs in with the right (empty) password.
  QTest::keyClick(login.tpwd2(), Qt::Key_Return);
  EXPECT_TRUE(login.signedIn());
  EXPECT_FALSE(login.isVisible());
  EXPECT_EQ(shelltest::logLines(), QStringList{QStringLiteral("admin|登录系统")});
}

// The screen says so and fills its list again, without the operator disabled meanwhile.
TEST_F(LoginScreen, AnOperatorDisabledMeanwhileIsSaidAndTheListFilledAgain) {
  shelltest::addOperator(QStringLiteral("100002"), QStringLiteral("李四"), QStringLiteral("100001"), QString());
  TF_Login login;
  login.show();
  ASSERT_EQ(login.comAdmin()->count(), 2);
  login.comAdmin()->setCurrentIndex(1);
  // Switched off in the database while the screen still shows him. His password is empty and would
  // match, so the refusal below comes from the flag and not from the password.
  dm().execSql(QStringLiteral("update jxc_admin set a_jyt=1 where a_sn='100002'"));
  testing_support::ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("该操作员已被禁用！"));
  QTest::keyClick(login.tpwd2(), Qt::Key_Return);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_FALSE(login.signedIn());
  EXPECT_TRUE(login.isVisible());
  EXPECT_EQ(login.comAdmin()->count(), 1);
  EXPECT_EQ(login.comAdmin()->currentText(), QStringLiteral("admin"));
  EXPECT_TRUE(shelltest::logLines().isEmpty());
  login.hide();
}

TEST_F(LoginScreen, F5IsGuardedLikeTheButton) {
  TF_Login login;
  login.show();
  // F5 does not pass through the button, so the key's handler has to look at the button's state
  // itself; otherwise a sign-in could start while the button is off.
  login.btnOK()->setEnabled(false);
  QTest::keyClick(login.tpwd2(), Qt::Key_F5);
  EXPECT_FALSE(login.signedIn());
  EXPECT_TRUE(shelltest::logLines().isEmpty());
  login.btnOK()->setEnabled(true);
  QTest::keyClick(login.comAdmin(), Qt::Key_F5);
  EXPECT_TRUE(login.signedIn());
  // The button stays off after a successful sign-in, so by the same guard a further F5 starts
  // nothing and the log keeps its one line.
  EXPECT_FALSE(login.btnOK()->isEnabled());
  EXPECT_EQ(shelltest::logLines().size(), 1);
}

TEST_F(LoginScreen, LeavingTheFirstLoginEndsTheProgramLeavingAReloginDoesNot) {
  {
    TF_Login first;
    first.show();
    QTest::keyClick(first.tpwd2(), Qt::Key_Escape);
    EXPECT_FALSE(first.isVisible());
    EXPECT_FALSE(first.signedIn());
    EXPECT_TRUE(first.closeEndsProgram());
  }
  {
    // This shared mode is what makes the login a re-login. It is cleared before the checks, so the
    // screen must have settled closeEndsProgram() by the time it closed.
    loginState().dialogMode = QStringLiteral("hb");
    TF_Login again;
    again.show();
    again.close();  // the close box
    loginState().dialogMode.clear();
    EXPECT_FALSE(again.signedIn());
    EXPECT_FALSE(again.closeEndsProgram());
  }
}
