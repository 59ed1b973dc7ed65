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

// The walk commits in runs; a database failure rolls back the run it happened in (its
// documents stay pending, nothing half-posted) and is thrown to the screen.
TEST_P(BatchActionsTest, AFailureInCheckAllLeavesItsRunPendingAndWholeBooks) {
  const QString first = storePurchaseReceipt({}, {{"G1", 2, 10}});
  const QString second = storePurchaseReceipt({}, {{"G2", 1, 4}});
  const QString before = testing_support::booksSnapshot();
  int firstOnly = 0;  // statements the first document's check runs
  {
    Transaction probe(dm().ADOConn);
    books::testhooks::failAtStatement(0);
    books::testhooks::resetStatementCount();
    ASSERT_EQ(documents::checkAll(receipt(), {first}).done, 1);
    firstOnly = books::testhooks::statementsRun();
    probe.rollback();
  }
  // Fails in the second document, after the first was checked in the same run.
  books::testhooks::failAtStatement(firstOnly + 3);
  EXPECT_THROW(documents::checkAll(receipt(), {first, second}), SqlError);
  books::testhooks::failAtStatement(0);
  EXPECT_EQ(testing_support::booksSnapshot(), before);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where j_status=0")), 2);
  EXPECT_EQ(documents::checkAll(receipt(), {first, second}).done, 2);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

VERINTO_ENGINES(BatchActionsTest);

}  // namespace
