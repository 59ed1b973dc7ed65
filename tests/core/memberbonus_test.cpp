// Scheduled member bonuses paid out at sign-in.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include "core/bookssql.h"
#include "core/comm.h"
#include "db/datamodule.h"
#include "support/books.h"
#include "support/failures.h"

using namespace testing_support;

namespace {

// Gives every test two members, M1 and M2, with a zero balance, so a balance read later is exactly
// what the sign-ins credited.
class MemberBonus : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    // A skip in the base SetUp returns only from that function, so it has to be tested here before
    // the database is touched.
    if (IsSkipped()) return;
    dm().execSql("insert into jxc_hyxx (hy_sn,hy_name,hy_zhje) values ('M1','张三',0)");
    dm().execSql("insert into jxc_hyxx (hy_sn,hy_name,hy_zhje) values ('M2','李四',0)");
  }
  void TearDown() override {
    // The failure hook and the fixed clock are reset before the base teardown, so that neither
    // reaches into it or into the next test.
    books::testhooks::failAtStatement(0);
    platform::clock::release();
    BooksTest::TearDown();
  }
  // Signing in is reduced to its bonus step: the clock stands at 8:00 on the given day and the
  // crediting runs directly, without an operator logging in.
  void signInOn(const QDate& day) {
    platform::clock::fix(QDateTime(day, QTime(8, 0)));
    creditScheduledMemberBonus();
  }
  // Stores one schedule row. Kinds 1 and 3 credit the member monthly and daily, while 2 and 4 only
  // run the remaining amount down by month and by day. `paidUpTo` is the date the next run counts
  // from, and `left` is what the instalments are taken out of.
  qlonglong schedule(const QString& member, int kind, const QString& paidUpTo, double instalment, double left,
                     const QString& topUp = "CZ001") {
    dm().execSql("insert into jxc_hyxf (gl_djh,hy_sn,xf_zsrq,hs_zsfs,hs_myje,hs_zsje) values (?,?,?,?,?,?)",
                 {topUp, member, paidUpTo, kind, instalment, left});
    // The highest id is the row just inserted, since nothing else writes at this point.
    return text("select max(id) from jxc_hyxf").toLongLong();
  }
  double balance(const QString& member) { return num("select hy_zhje from jxc_hyxx where hy_sn=?", {member}); }
  // Credits are rows of the same table as the schedules, told apart by the negated kind: -1 for
  // monthly, -3 for daily.
  int credits() { return count("select count(*) from jxc_hyxf where hs_zsfs in (-1,-3)"); }
};

// February to May counts as 3 months although the 15th is not reached on 12 May: 3 x 100 = 300 is
// credited and 1000 - 300 = 700 stays. The sign-in on the 9th, before the tenth, pays nothing and
// must not use up the months.
TEST_P(MemberBonus, MonthlyInstalmentsCatchUpFromTheTenth) {
  const qlonglong s = schedule("M1", 1, "2023-02-15", 100, 1000);
  signInOn(QDate(2023, 5, 9));
  EXPECT_EQ(credits(), 0);
  signInOn(QDate(2023, 5, 12));
  ASSERT_EQ(credits(), 1);
  EXPECT_DOUBLE_EQ(num("select xf_je from jxc_hyxf where hs_zsfs=-1"), 300);
  EXPECT_EQ(text("select xf_note from jxc_hyxf where hs_zsfs=-1"), "CZ001该单据充值按月赠送，本次赠送：3个月");
  EXPECT_EQ(text("select xf_zt from jxc_hyxf where hs_zsfs=-1"), "按月到账");
  EXPECT_EQ(text("select gl_djh from jxc_hyxf where hs_zsfs=-1"), "XF23051210001");
  EXPECT_EQ(text("select xf_rq from jxc_hyxf where hs_zsfs=-1"), "2023-05-12");
  EXPECT_EQ(text("select a_name from jxc_hyxf where hs_zsfs=-1"), "测试员");
  EXPECT_DOUBLE_EQ(num("select hs_zsje from jxc_hyxf where id=?", {s}), 700);
  // The date moves to the day of the sign-in, not to the 15th of a month; the repeated sign-in
  // below finds no month due because of it.
  EXPECT_EQ(text("select xf_zsrq from jxc_hyxf where id=?", {s}), "2023-05-12");
  EXPECT_DOUBLE_EQ(balance("M1"), 300);
  // Signing in again the same day pays nothing more.
  signInOn(QDate(2023, 5, 12));
  EXPECT_EQ(credits(), 1);
  EXPECT_DOUBLE_EQ(balance("M1"), 300);
}

// Three months are due but 150 covers only one whole instalment of 100, so 50 stays. The date
// still moves to 12 May, and in August the 50 left is less than an instalment, so no further
// credit is written.
TEST_P(MemberBonus, OnlyTheCoveredInstalmentsArePaid) {
  const qlonglong s = schedule("M1", 1, "2023-02-15", 100, 150);
  signInOn(QDate(2023, 5, 12));
  EXPECT_DOUBLE_EQ(num("select xf_je from jxc_hyxf where hs_zsfs=-1"), 100);
  EXPECT_DOUBLE_EQ(num("select hs_zsje from jxc_hyxf where id=?", {s}), 50);
  EXPECT_EQ(text("select xf_zsrq from jxc_hyxf where id=?", {s}), "2023-05-12");
  signInOn(QDate(2023, 8, 12));
  EXPECT_EQ(credits(), 1);
}

TEST_P(MemberBonus, DailyInstalmentsAndTheirRunDown) {
  schedule("M1", 3, "2023-05-11", 5, 100);
  // A run-down of M2 beside a daily credit of M1: the credit falling due for one member sets off
  // the run-down of the other.
  const qlonglong expiring = schedule("M2", 4, "2023-05-01", 2, 100);
  signInOn(QDate(2023, 5, 12));
  ASSERT_EQ(credits(), 1);
  EXPECT_DOUBLE_EQ(num("select xf_je from jxc_hyxf where hs_zsfs=-3"), 5);
  EXPECT_EQ(text("select xf_note from jxc_hyxf where hs_zsfs=-3"), "CZ001该单据充值按天赠送，本次赠送：1天");
  EXPECT_EQ(text("select xf_zt from jxc_hyxf where hs_zsfs=-3"), "按天到账");
  // A daily credit was due, so the daily run-down ran to yesterday: 10 days of 2.
  EXPECT_DOUBLE_EQ(num("select hs_zsje from jxc_hyxf where id=?", {expiring}), 80);
  EXPECT_EQ(text("select xf_zsrq from jxc_hyxf where id=?", {expiring}), "2023-05-11");
  // On the second sign-in no daily credit is due. M2's balance stays 0 throughout, because a
  // run-down lowers the schedule's remainder and not the member's balance.
  signInOn(QDate(2023, 5, 12));
  EXPECT_EQ(credits(), 1);
  EXPECT_DOUBLE_EQ(balance("M1"), 5);
  EXPECT_DOUBLE_EQ(balance("M2"), 0);
}

// Monthly run-downs go through without any credit being due, unlike the daily one. They stop a
// month behind the sign-in: from 12 February to 12 April is 2 months, 1000 - 200 = 800. The small
// one owes 3 x 100 from January against 150.
TEST_P(MemberBonus, RunDownsWithoutCredits) {
  const qlonglong expiring = schedule("M2", 4, "2023-05-01", 2, 100);
  const qlonglong monthly = schedule("M2", 2, "2023-02-12", 100, 1000);
  const qlonglong small = schedule("M2", 2, "2023-01-12", 100, 150);
  signInOn(QDate(2023, 5, 12));
  EXPECT_EQ(credits(), 0);
  EXPECT_DOUBLE_EQ(num("select hs_zsje from jxc_hyxf where id=?", {expiring}), 100);  // no daily credit was due
  EXPECT_DOUBLE_EQ(num("select hs_zsje from jxc_hyxf where id=?", {monthly}), 800);
  EXPECT_EQ(text("select xf_zsrq from jxc_hyxf where id=?", {monthly}), "2023-04-12");
  EXPECT_DOUBLE_EQ(num("select hs_zsje from jxc_hyxf where id=?", {small}), 0);  // floored at 0
  EXPECT_DOUBLE_EQ(balance("M2"), 0);
}

// One month of 100 and two months of 30 are due. Each schedule gets its own credit row, but both
// rows share one document number, and the balance takes the sum of 160.
TEST_P(MemberBonus, TwoSchedulesOfOneMemberUnderOneNumber) {
  schedule("M1", 1, "2023-04-12", 100, 1000, "CZ001");
  schedule("M1", 1, "2023-03-12", 30, 1000, "CZ002");
  signInOn(QDate(2023, 5, 12));
  EXPECT_EQ(credits(), 2);
  EXPECT_EQ(count("select count(distinct gl_djh) from jxc_hyxf where hs_zsfs=-1"), 1);
  EXPECT_DOUBLE_EQ(balance("M1"), 100 + 60);
}

TEST_P(MemberBonus, NothingScheduledNothingWritten) {
  const QString before = booksSnapshot();
  signInOn(QDate(2023, 5, 12));
  EXPECT_TRUE(booksSnapshot() == before);
}

TEST_P(MemberBonus, AFailureLeavesNothingHalfDone) {
  schedule("M1", 1, "2023-02-15", 100, 1000);
  schedule("M2", 3, "2023-05-10", 5, 100);
  const FailingAction signIn{
      .action = [&] { signInOn(QDate(2023, 5, 12)); },
      .watched = &booksTables,
      .raises = Raises::Nothing,  // the error is dropped: sign-in goes on
  };
  // A fatal failure inside a helper only leaves the helper; the wrapper makes it end this test
  // too.
  ASSERT_NO_FATAL_FAILURE(expectFailureAtEveryStatement(signIn, 4));
  ASSERT_NO_FATAL_FAILURE(expectFailureOnEachTable(signIn, {"jxc_hyxx", "jxc_hyxf"}));
  // After all the failed runs one undisturbed sign-in must still pay in full, 3 x 100 and 2 x 5. A
  // failed run that had moved a date or credited a part would show in these balances.
  signInOn(QDate(2023, 5, 12));
  EXPECT_DOUBLE_EQ(balance("M1"), 300);
  EXPECT_DOUBLE_EQ(balance("M2"), 10);
}

// Two operators signing in at the same moment: each run happens in a program of its own.
TEST_P(MemberBonus, CreditedOnceWhenTwoOperatorsSignInAtOnce) {
  schedule("M1", 1, "2023-02-15", 100, 1000);
  schedule("M2", 3, "2023-05-09", 5, 100);
  // Starts this same test program again, filtered to the one worker test, with the database,
  // operator and day passed in the environment. The caller owns the returned process and deletes
  // it.
  auto worker = [this](const QString& op, const QString& day) {
    auto* p = new QProcess;
    QProcessEnvironment env = testing_support::childProcessEnvironment();
    env.insert("VERINTO_BONUS_TARGET", target_);
    env.insert("VERINTO_BONUS_OPERATOR", op);
    env.insert("VERINTO_BONUS_DAY", day);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    // The worker carries the DISABLED_ prefix to stay out of normal runs, so the flag is needed
    // for the filter to reach it.
    p->start(QCoreApplication::applicationFilePath(), {"--gtest_also_run_disabled_tests", "--gtest_filter=MemberBonusWorker.DISABLED_SignIn"});
    return p;
  };
  // First: one sign-in holds its transaction open while the other starts.
  {
    platform::clock::fix(QDateTime(QDate(2023, 5, 12), QTime(8, 0)));
    // The outer transaction keeps the first run's credits uncommitted while the second program
    // starts.
    Transaction held(dm().ADOConn);
    creditScheduledMemberBonus();
    QProcess* other = worker("opB", "2023-05-12");
    ASSERT_TRUE(other->waitForStarted(10000));
    // Gives the other program time to reach the books while the transaction is still open. The
    // commit has to come before the wait for its end, as a program waiting for this transaction
    // could not finish otherwise.
    QThread::msleep(700);
    held.commit();
    ASSERT_TRUE(other->waitForFinished(60000));
    EXPECT_EQ(other->exitCode(), 0) << other->readAllStandardOutput().toStdString();
    delete other;
  }
  // One credit per member: 3 months of 100, and 3 days of 5 from 9 to 12 May. A second payment
  // would double both figures.
  EXPECT_EQ(credits(), 2);
  EXPECT_DOUBLE_EQ(balance("M1"), 300);
  EXPECT_DOUBLE_EQ(balance("M2"), 15);
  // Then: two sign-ins started together on the next day.
  dm().execSql("update jxc_hyxf set xf_zsrq='2023-05-12' where hs_zsfs=3");
  // The dates are set so that 13 May owes exactly one month of 100 and one day of 5, which brings
  // the credits from 2 to 4.
  dm().execSql("update jxc_hyxf set xf_zsrq='2023-04-13' where hs_zsfs=1");
  // Both are started before either is waited for, so that their runs can overlap.
  QProcess* a = worker("opA", "2023-05-13");
  QProcess* b = worker("opB", "2023-05-13");
  ASSERT_TRUE(a->waitForFinished(60000));
  ASSERT_TRUE(b->waitForFinished(60000));
  EXPECT_EQ(a->exitCode(), 0) << a->readAllStandardOutput().toStdString();
  EXPECT_EQ(b->exitCode(), 0) << b->readAllStandardOutput().toStdString();
  delete a;
  delete b;
  EXPECT_EQ(credits(), 4);
  EXPECT_DOUBLE_EQ(balance("M1"), 300 + 100);
  EXPECT_DOUBLE_EQ(balance("M2"), 15 + 5);
}

VERINTO_ENGINES(MemberBonus);

// Run by the test above in a program of its own: one operator signing in on the given day.
TEST(MemberBonusWorker, DISABLED_SignIn) {
  // Without a target there is no database to open, so running disabled tests by hand skips this
  // one.
  const QString target = qEnvironmentVariable("VERINTO_BONUS_TARGET");
  if (target.isEmpty()) GTEST_SKIP() << "started only by CreditedOnceWhenTwoOperatorsSignInAtOnce";
  dm().ADOConn.open(target);
  signIn(qEnvironmentVariable("VERINTO_BONUS_OPERATOR"));
  // The clock is fixed per process, so the worker has to set the day itself.
  platform::clock::fix(QDateTime(QDate::fromString(qEnvironmentVariable("VERINTO_BONUS_DAY"), "yyyy-MM-dd"), QTime(8, 0, 1)));
  creditScheduledMemberBonus();
  platform::clock::release();
  dm().ADOConn.close();
}

}  // namespace
