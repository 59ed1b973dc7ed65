// Checks and cancels find their rows by index: none reads through a table that grows with the
// books.  Every document of the every-kind books is cancelled (the latest first) and checked
// again, under the moving average and under FIFO, with each statement they send recorded;
// SQLite's plan of each (EXPLAIN QUERY PLAN) may scan only the small tables (support/plans.h).
// The indexes are the same on PostgreSQL.
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "core/bookslinks.h"
#include "core/docactions.h"
#include "everykind.h"
#include "support/plans.h"

namespace {

using testing_support::scansOfGrowingTables;
using testing_support::statementsRunBy;

class SeekPlans : public everykind::MayBooks {
 protected:
  // Cancels every document, the latest first, then checks again those it cancelled; the
  // statements both sent; a production plan is checked and cancelled beside them.  Every kind
  // with a check is among them.
  std::set<std::string> cancelAndCheckEveryKind(int costMethod) {
    const everykind::EveryKind k = everykind::makeEveryKind(costMethod);
    const everykind::Baseline& b = k.base;
    const QStringList numbers{b.receiptMain,  b.receiptSecond,       b.production,   b.issue,         b.loan,
                              b.outsourcing,  b.laterSale,           k.purchaseReturn, k.salesReturn, k.sale,
                              k.exchange,     k.transfer,            k.stocktake,    k.loss,          k.overflow,
                              k.split,        k.bundle,              k.productionReturn, k.deptReturn, k.processing,
                              k.outsourcingReceipt, k.loanReturn};
    // A production plan, pending: checked first.
    const QString plan = QStringLiteral("PL23050800001");
    dm().execSql("insert into jxc_plan (gl_djh,jg_ddh,kh_sn,de_sn,u_sn,a_name,jg_jhrq,jg_rq,jg_note,jg_status,"
                 "jg_checker,jg_chkrq) values (?,'DD-1','','100002','100001',?,'2023-05-08','2023-05-08','',0,'','')",
                 {plan, books::operatorName()});
    dm().execSql("insert into jxc_planlb (gl_djh,g_sn,jg_sl,jg_cb,jg_zcb,a_name) values (?,?,2,10,20,?)",
                 {plan, everykind::kE, books::operatorName()});
    dm().execSql("insert into jxc_planpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,pl_note,ck_sn,a_name) "
                 "values (?,?,?,2,5,10,4,20,'',?,?)",
                 {plan, everykind::kE, everykind::kA, everykind::kMain, books::operatorName()});
    QStringList cancelled;
    std::set<std::string> statements = statementsRunBy([&] {
      const docs::Prepared p = docs::prepareCheck(docs::kind("PL"), plan);
      EXPECT_TRUE(docs::runCheck(docs::kind("PL"), plan, {.accepted = p.questions, .prepared = true}).posted());
      const docs::Prepared c = docs::prepareCancel(docs::kind("PL"), plan, /*batch=*/true);
      EXPECT_TRUE(docs::runCancel(docs::kind("PL"), plan, {.accepted = c.questions, .batch = true}).cancelled());
      for (qsizetype i = numbers.size() - 1; i >= 0; --i) {
        const docs::DocumentKind& kind = *docs::kindOfNumber(numbers[i]);
        const docs::Prepared p = docs::prepareCancel(kind, numbers[i], /*batch=*/true);
        if (!p.refused() && docs::runCancel(kind, numbers[i], {.accepted = p.questions, .batch = true}).cancelled())
          cancelled.prepend(numbers[i]);
      }
      for (const QString& n : cancelled) {
        const docs::DocumentKind& kind = *docs::kindOfNumber(n);
        if (!kind.checkable()) continue;
        const docs::Prepared p = docs::prepareCheck(kind, n);
        docs::runCheck(kind, n, {.accepted = p.questions, .prepared = true});
      }
    });
    // A receipt (later documents drew on its stock) and the outsourcing order (its receipt
    // stands) keep their checks; every other document was cancelled, and checked again but
    // the stocktake, which later business voids.
    EXPECT_EQ(cancelled.size(), numbers.size() - 2);
    return statements;
  }
};

TEST_P(SeekPlans, UnderTheMovingAverage) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  const std::set<std::string> statements = cancelAndCheckEveryKind(0);
  EXPECT_GT(statements.size(), 300u);
  EXPECT_EQ(scansOfGrowingTables(statements), "");
}

TEST_P(SeekPlans, UnderFifo) {
  if (!dm().ADOConn.isSqlite()) GTEST_SKIP() << "the plans are read on SQLite";
  const std::set<std::string> statements = cancelAndCheckEveryKind(1);
  EXPECT_GT(statements.size(), 300u);
  EXPECT_EQ(scansOfGrowingTables(statements), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, SeekPlans, ::testing::ValuesIn(testing_support::testEngines()),
                         testing_support::EngineName());

}  // namespace
