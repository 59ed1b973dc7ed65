#include <gtest/gtest.h>

#include "docfixture.h"
#include "core/bookssql.h"
#include "documents/batchactions.h"

using testing_support::count;
using testing_support::storePurchaseReceipt;

namespace {

class BatchActionsTest : public DocumentsTest {};

TEST_P(BatchActionsTest, CheckAllCollectsRefusalsReportsAVanishedHeaderAndGoesOn) {
  const QString first = storePurchaseReceipt({}, {{"G1", 2, 10}});
  // The posting refuses a receipt whose handler does not exist.
  const QString refused = storePurchaseReceipt({.handler = QStringLiteral("999999")}, {{"G1", 1, 10}});
  // A header deleted after the list was read: its lines are still there, nothing may post.
  const QString vanished = storePurchaseReceipt({}, {{"G2", 5, 4}});
  dm().execSql(QStringLiteral("delete from jxc_jhd where gl_djh=?"), {vanished});
  const QString last = storePurchaseReceipt({}, {{"G2", 1, 4}});

  const documents::BatchSummary s = documents::checkAll(receipt(), {first, refused, vanished, last});
  EXPECT_EQ(s.total, 4);
  EXPECT_EQ(s.done, 2);
  ASSERT_EQ(s.refusals.size(), 2u);
  EXPECT_EQ(s.refusals[0].number, refused);
  EXPECT_FALSE(s.refusals[0].result.message.isEmpty());
  EXPECT_EQ(s.refusals[1].number, vanished);
  EXPECT_EQ(s.refusals[1].result.message, documents::vanishedHeaderMessage(vanished));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where j_status=1")), 2);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where j_status=0 and gl_djh=?"), {refused}), 1);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {vanished}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {last}), 1);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty()) << testing_support::booksViolations().join('\n').toStdString();
}

TEST_P(BatchActionsTest, CancelAllAsksNothingPerDocumentAndCountsWhatItCancelled) {
  const QString kept = storePurchaseReceipt({}, {{"G1", 2, 10}});
  const QString cancelled = storePurchaseReceipt({}, {{"G2", 1, 4}});
  ASSERT_EQ(documents::checkAll(receipt(), {kept, cancelled}).done, 2);
  // Stock-in rows entered against a receipt keep it checked.
  dm().execSql(QStringLiteral("insert into jxc_rksp (gl_djh) values (?)"), {kept});

  testing_support::ScriptedMessages noBoxes;  // any box would fail the test
  const documents::BatchSummary s = documents::cancelAll(receipt(), {kept, cancelled});
  EXPECT_EQ(s.total, 2);
  EXPECT_EQ(s.done, 1);
  ASSERT_EQ(s.refusals.size(), 1u);
  EXPECT_TRUE(s.refusals[0].result.message.contains(QStringLiteral("已有入库信息"))) << s.refusals[0].result.message.toStdString();
  const QString message = documents::cancelAllMessage(s);
  EXPECT_TRUE(message.startsWith(QStringLiteral("取消审核完成，共 2 个单据，\r\n\r\n取消审核 1 个单据，")));
  EXPECT_TRUE(message.endsWith(QStringLiteral("请单独取消审核！")));
  EXPECT_EQ(testing_support::text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {cancelled}).toInt(), 0);
  EXPECT_EQ(testing_support::text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {kept}).toInt(), 1);
  EXPECT_TRUE(noBoxes.shown().empty());
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

static int statusOf(const QString& number) {
  return testing_support::text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {number}).toInt();
}

// A database failure in one document rolls back that document only (its savepoint): the walk
// reports it with the number and the driver's message and goes on with the next; the
// documents before and after it are checked, and later cancelled, as if it were not there.
TEST_P(BatchActionsTest, AFailureInOneDocumentLeavesOnlyThatOneUndone) {
  QStringList numbers;
  for (int i = 0; i < 5; ++i) numbers << storePurchaseReceipt({}, {{"G1", 1.0 + i, 10}, {"G2", 1, 4}});
  const QString third = numbers.at(2);
  testing_support::injectDocumentFailure(QStringLiteral("jxc_goodslist"), third);
  const documents::BatchSummary checked = documents::checkAll(receipt(), numbers);
  testing_support::removeDocumentFailure(QStringLiteral("jxc_goodslist"));
  EXPECT_EQ(checked.total, 5);
  EXPECT_EQ(checked.done, 4);
  EXPECT_TRUE(checked.interruption.isEmpty());
  ASSERT_EQ(checked.refusals.size(), 1u);
  EXPECT_EQ(checked.refusals[0].number, third);
  const QString report = documents::refusalReport(checked);
  EXPECT_TRUE(report.contains(third) && report.contains(QStringLiteral("injected failure"))) << report.toStdString();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(statusOf(numbers.at(i)), i == 2 ? 0 : 1) << i;
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {third}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk where gl_djh=?"), {third}), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty()) << testing_support::booksViolations().join('\n').toStdString();

  ASSERT_EQ(documents::checkAll(receipt(), {third}).done, 1);
  const QString second = numbers.at(1);
  testing_support::injectDocumentFailure(QStringLiteral("jxc_goodslist"), second);
  const documents::BatchSummary cancelled = documents::cancelAll(receipt(), numbers);
  testing_support::removeDocumentFailure(QStringLiteral("jxc_goodslist"));
  EXPECT_EQ(cancelled.done, 4) << documents::refusalReport(cancelled).toStdString();
  ASSERT_EQ(cancelled.refusals.size(), 1u);
  EXPECT_EQ(cancelled.refusals[0].number, second);
  EXPECT_TRUE(cancelled.refusals[0].result.message.contains(QStringLiteral("取消审核失败"))) << cancelled.refusals[0].result.message.toStdString();
  for (int i = 0; i < 5; ++i) EXPECT_EQ(statusOf(numbers.at(i)), i == 1 ? 1 : 0) << i;
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {second}), 2);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty()) << testing_support::booksViolations().join('\n').toStdString();
}

// The database goes out of reach while the operator answers a question: the walk stops there,
// the documents committed before the question stay checked, and the report says which.
TEST_P(BatchActionsTest, ALostConnectionStopsTheWalkAndNamesWhatWasDone) {
  QStringList numbers;
  for (int i = 0; i < 5; ++i) numbers << storePurchaseReceipt({}, {{"G1", 1.0 + i, 10}});
  Connection& c = dm().ADOConn;
  const QString target = c.target();
  int asked = 0;
  const documents::BatchSummary s = documents::checkAll(
      receipt(), numbers,
      [&](const QString&) {
        ++asked;
        c.close();
        return true;
      },
      [&](const QString& n) { return n == numbers.at(2) ? QStringList{QStringLiteral("继续审核吗？")} : QStringList(); });
  c.open(target);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(s.done, 2);
  EXPECT_EQ(s.doneNumbers, numbers.mid(0, 2));
  EXPECT_TRUE(s.interruption.contains(QStringLiteral("已完成 2 个单据"))) << s.interruption.toStdString();
  EXPECT_TRUE(s.interruption.contains(numbers.at(1))) << s.interruption.toStdString();
  EXPECT_EQ(documents::refusalReport(s), s.interruption);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(statusOf(numbers.at(i)), i < 2 ? 1 : 0) << i;
  EXPECT_TRUE(testing_support::booksViolations().isEmpty()) << testing_support::booksViolations().join('\n').toStdString();
}

// The connection breaks while a run's commit waits for the server's flush: the run's
// documents may stand, so the report gives the one message of such a commit and names them
// apart from those done and those left as they were.
TEST_P(BatchActionsTest, ARunWhoseCommitMayStandIsNamedSo) {
  if (!isPostgres()) GTEST_SKIP() << "SQLite's commit is made in the process: nothing can cut it";
  QStringList numbers;
  for (int i = 0; i < 3; ++i) numbers << storePurchaseReceipt({}, {{"G1", 1.0 + i, 10}});
  Connection& c = dm().ADOConn;
  const QString target = c.target();
  c.exec(testing_support::flushMessageReplaced(QString::fromUtf8(testing_support::kCutWhileWaitingForTheFlush)));
  testing_support::openFlushingCommits(c, target);
  ASSERT_TRUE(c.commitsEarly());
  const documents::BatchSummary s = documents::checkAll(receipt(), numbers);
  c.open(target);
  EXPECT_EQ(s.done, 0);
  // The first run's commit is cut: it holds the first documents (all three unless the machine
  // is so slow that a run closed early), which stand; the walk stopped there.
  int standing = 0;
  while (standing < numbers.size() && statusOf(numbers.at(standing)) == 1) ++standing;
  ASSERT_GE(standing, 1);
  for (int i = standing; i < numbers.size(); ++i) EXPECT_EQ(statusOf(numbers.at(i)), 0) << i;
  EXPECT_TRUE(s.interruption.startsWith(commitOutcomeUnknownMessage())) << s.interruption.toStdString();
  EXPECT_TRUE(s.interruption.contains(QStringLiteral("可能已经入账的 %1 个单据：").arg(standing) +
                                      numbers.mid(0, standing).join(QStringLiteral("，"))))
      << s.interruption.toStdString();
  EXPECT_TRUE(s.interruption.endsWith(
      QStringLiteral("已完成 0 个单据，其余 %1 个单据保持原状。").arg(numbers.size() - standing)))
      << s.interruption.toStdString();
  EXPECT_TRUE(testing_support::booksViolations().isEmpty()) << testing_support::booksViolations().join('\n').toStdString();
}

// One refusal is shown as the single action shows it; several each under its number.
TEST_P(BatchActionsTest, TheReportShowsEveryRefusalUnderItsNumber) {
  const auto refused = [](const char* message) {
    docs::ActionResult r;
    r.status = docs::ActionResult::Status::Refused;
    r.message = QString::fromUtf8(message);
    return r;
  };
  documents::BatchSummary s;
  s.refusals.push_back({QStringLiteral("XS2305060001"), refused("不允许其他人取消审核！")});
  EXPECT_EQ(documents::refusalReport(s), QStringLiteral("不允许其他人取消审核！"));
  s.refusals.push_back({QStringLiteral("XS2305060002"), refused("单据XS2305060002已有出库信息")});
  EXPECT_EQ(documents::refusalReport(s), QStringLiteral("XS2305060001：不允许其他人取消审核！\r\n\r\n单据XS2305060002已有出库信息"));
  EXPECT_EQ(documents::refusalReport({}), QString());
}

VERINTO_ENGINES(BatchActionsTest);

}  // namespace
