/*
 * Builds a small set of stock books with posted documents, then drives documents through posting,
 * cancelling and posting again. The baseline fills the database and hands back the numbers and
 * line ids that a test needs later. The checks compare text snapshots of tables taken before and
 * after an action, so they need the baseline, and an unposted document, in place first.
 */
#include "cancelbooks.h"

#include "core/ui/asking.h"

#include <gtest/gtest.h>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/cancelframe.h"
#include "db/datamodule.h"
#include "support/failures.h"

using namespace testing_support;

namespace cancelbooks {

// ASSERT_EQ leaves only this helper, so after a failed posting the caller carries on unless it
// tests for fatal failures itself.
void expectPosted(const docs::ActionResult& r) {
  ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
}

// Returns the number it was given, so the call can wrap the expression that stores a document.
// Table and column names are spliced in as text because SQL placeholders bind values only; the
// number is bound.
QString settledZero(const QString& number, const char* header, const char* column) {
  dm().execSql(QStringLiteral("update %1 set %2=0 where gl_djh=?").arg(QLatin1String(header), QLatin1String(column)),
               {number});
  return number;
}

Baseline makeBaseline(int costMethod) {
  Baseline b;
  setSetting("cs_cs032", costMethod);
  setSetting("cs_kp", 1);
  setSetting("cs_cs007", 1);
  setSetting("cs_cs008", 1);
  addGoods(kA, "螺丝", 5);
  addGoods(kB, "螺母", 3);
  addGoods(kC, "垫片", 8);
  addGoods(kD, "钢板", 2);
  addGoods(kE, "支架", 20);
  dm().execSql("update jxc_goods set g_rgf=1.5 where g_sn=?", {kE});
  // The documents below are all dated in May 2023, the month these zero rows cover.
  for (const QString& w : {kMain, kSecond})
    dm().execSql("insert into jxc_kcjs (js_rq,ck_sn,js_sl,js_zje) values ('2023-05',?,0,0)", {w});

  DocHeader h;
  h.date = "2023-05-02";
  h.paid = 100;
  b.receiptMain = storePurchaseReceipt(h, {{kA, 100, 5}, {kB, 100, 3}, {kC, 50, 8}, {kD, 100, 2}, {kE, 10, 20}});
  expectPosted(checkPurchaseReceipt(b.receiptMain));
  // The header is reused: the date carries over, and without the reset below the 100 paid would
  // too.
  h.warehouse = kSecond;
  h.paid = 0;
  b.receiptSecond = storePurchaseReceipt(h, {{kA, 30, 5}, {kB, 20, 3}, {kC, 10, 8}, {kD, 20, 2}, {kE, 5, 20}});
  expectPosted(checkPurchaseReceipt(b.receiptSecond));

  DocHeader s;
  // Dated 10 May but posted before the documents of 3 and 4 May, so those go into books that
  // already hold a later sale.
  s.date = "2023-05-10";
  s.paid = 20;
  b.laterSale = storeSale(s, {{kA, 5, 9}, {kB, 2, 4}});
  expectPosted(checkSale(b.laterSale));

  b.production = checkfix::storeProductionReceipt("2023-05-03", kMain, {{kE, 10, 20}});
  expectPosted(docs::runCheck(docs::kind("SC"), b.production));
  b.issue = checkfix::storeDeptIssue("2023-05-04", kMain, {{kA, 10, 5}, {kB, 5, 3}});
  expectPosted(docs::runCheck(docs::kind("LY"), b.issue));
  b.loan = checkfix::storeCustomerLoan("2023-05-04", kMain, {{kA, 6, 5}, {kB, 4, 3}});
  checkfix::checkCustomerLoan(b.loan);
  b.outsourcing = checkfix::storeOutsourcingOrder("2023-05-04", kMain, {kC, 10, 4}, {{kD, 20, 2}}, 5);
  expectPosted(docs::runCheck(docs::kind("WF"), b.outsourcing));
  dm().execSql("insert into jxc_cgsp (gl_djh,g_sn,jh_sl,jh_rksl,jh_qxsl) values ('CD23050100001',?,20,0,0)", {kA});
  dm().execSql("update jxc_cgsp set id2=id");
  // The highest id is the line just inserted only as long as ids grow with each insert.
  b.purchaseOrderLine = num("select max(id) from jxc_cgsp");
  dm().execSql("insert into jxc_xssp (gl_djh,g_sn,ls_sl,ls_cksl,ls_dhbz,t_jhrq) values ('XD23050100001',?,20,0,0,'')",
               {kA});
  dm().execSql("update jxc_xssp set id2=id");
  b.salesOrderLine = num("select max(id) from jxc_xssp");
  return b;
}

View everyTable() {
  View out;
  const checkfix::Snapshot all = checkfix::snapshotAll();
  for (auto it = all.constBegin(); it != all.constEnd(); ++it) out.insert(it.key(), it.value().join(QLatin1Char('\n')));
  return out;
}

// An empty question stands for the standard one for this number; yes is the scripted answer. The
// result tells whether the document was cancelled, so a refusal can be tested too.
bool cancelConfirmed(const docs::DocumentKind& kind, const QString& number, const QString& question, bool yes) {
  ScriptedMessages messages;
  messages.expectQuestion(question.isEmpty() ? books::cancel::standardQuestion(number) : question, yes);
  const docs::ActionResult r = docs::cancelAsking(kind, number);
  EXPECT_TRUE(messages.allConsumed()) << "the confirmation was not asked";
  return r.cancelled();
}

bool cancelInBatch(const docs::DocumentKind& kind, const QString& number) {
  ScriptedMessages messages;  // no box expected
  return docs::cancelAsking(kind, number, /*batch=*/true).cancelled();
}

// An empty tables function means every table is watched. The last posting shows that the document
// can still be posted after the failed attempts.
void expectEveryFailedStatementLeavesNothing(const docs::DocumentKind& kind, const QString& number,
                                             const std::function<QString()>& tables) {
  const FailingAction check{
      .action = [&] { expectPosted(docs::runCheck(kind, number)); },
      .watched = [&] { return tables ? View{{QStringLiteral("the books"), tables()}} : everyTable(); },
  };
  ASSERT_NO_FATAL_FAILURE(expectFailureAtEveryStatement(check, 5));
  expectPosted(docs::runCheck(kind, number));
}

void expectCheckTwiceCancelAndCheckAgain(const docs::DocumentKind& kind, const QString& number) {
  const checkfix::Snapshot before = checkfix::snapshotAll();
  expectPosted(docs::runCheck(kind, number));
  const checkfix::Snapshot checked = checkfix::snapshotAll();
  EXPECT_EQ(docs::runCheck(kind, number).status, docs::ActionResult::Status::AlreadyChecked);
  EXPECT_EQ(checkfix::describeDifferences(checked, checkfix::snapshotAll()).toStdString(), "");
  // Stops here if the cancel fails, since comparing with the state before posting would then mean
  // nothing.
  ASSERT_TRUE(cancelConfirmed(kind, number));
  EXPECT_EQ(checkfix::describeDifferences(before, checkfix::snapshotAll()).toStdString(), "");
  expectPosted(docs::runCheck(kind, number));
}

}  // namespace cancelbooks
