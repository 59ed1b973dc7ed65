// A pending trading document that a second operator changes, adds goods to and checks: every
// line stays the document's (its operator's), the check posts them all under the document's
// own number, and nothing moves to a new number.
#include <gtest/gtest.h>

#include <functional>

#include "deliveryfixture.h"
#include "documents/lineeditor.h"
#include "documents/orderrules.h"
#include "documents/stagingarea.h"
#include "sales/orders.h"
#include "sales/returnlines.h"
#include "sales/salestaging.h"

using testing_support::count;
using testing_support::DocHeader;
using Status = docs::ActionResult::Status;

namespace {

const QString kOther = QStringLiteral("李四");

// One kind: its pending document of G1 2 at 10 saved by kMe, how its screen adds the other
// operator's staged goods to a pending document, its check, and whether the check posts
// goods ledger rows.
struct PendingCase {
  const char* prefix;
  std::function<QString()> save;
  std::function<void(const QString& number)> addStaged;
  std::function<docs::ActionResult(const QString& number)> check;
  bool posts;
};

// The picker's generic copy (purchase documents and orders).
void copyPicks(const char* prefix, const QString& number) {
  documents::StagingArea(kOther).copyIntoPending(docs::kind(prefix), number);
}

// A pending order of G1 2 at 10 saved by kMe: `header` and `line` each bind the number, then
// the operator.
QString pendingOrder(const QString& number, const char* header, const char* line) {
  dm().execSql(QString::fromUtf8(header), {number, kMe});
  dm().execSql(QString::fromUtf8(line), {number, kMe});
  return number;
}

QString pendingSalesOrder() {
  return pendingOrder(QStringLiteral("XD2023050600001"),
                      "insert into jxc_xsd (gl_djh,kh_sn,ck_sn,u_sn,ls_xsrq,a_name,ls_status,ls_qk) values "
                      "(?,'100001','100001','100001','2023-05-06 09:00',?,0,0)",
                      "insert into jxc_xssp (gl_djh,g_sn,a_name,ls_sl,ls_zsl,ls_cksl,ls_dj,ls_taxdj,ls_tax,ls_dzl,ls_je,"
                      "ls_zje,ls_taxje,ls_qxsl,ls_dhbz,dw_name,g_zhxs,t_zp) values (?,'G1',?,2,2,2,10,10,0,1,20,20,0,0,0,"
                      "'个',1,'')");
}

QString pendingPurchaseOrder() {
  return pendingOrder(QStringLiteral("CD2023050600001"),
                      "insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,u_sn,j_jhrq,a_name,j_status,j_qk) values "
                      "(?,'100001','100001','100001','2023-05-06 09:00',?,0,0)",
                      "insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_sl,jh_zsl,jh_rksl,jh_dj,jh_taxdj,jh_tax,jh_dzl,jh_je,"
                      "jh_zje,jh_taxje,jh_qxsl,dw_name) values (?,'G1',?,2,2,2,10,10,0,1,20,20,0,0,'个')");
}

// The purchase order's check as its screens run it (its rules live with purchasing).
docs::ActionResult checkPurchaseOrder(const QString& n) {
  static const documents::OrderRules rules{.kind = &docs::kind("CD"), .lineReset = "jh_qxsl=0,jh_rksl=0"};
  return documents::checkOrder(rules, n);
}

const std::vector<PendingCase>& cases() {
  static const std::vector<PendingCase> c{
      {"CJ", [] { return testing_support::storePurchaseReceipt({}, {{QStringLiteral("G1"), 2, 10}}); },
       [](const QString& n) { copyPicks("CJ", n); }, [](const QString& n) { return checkPurchaseReceipt(n); }, true},
      {"CT", [] { return testing_support::storePurchaseReturn({}, {{QStringLiteral("G1"), 2, 10}}); },
       [](const QString& n) { copyPicks("CT", n); }, [](const QString& n) { return checkPurchaseReturn(n, true); },
       true},
      {"XS", [] { return testing_support::storeSale({}, {{QStringLiteral("G1"), 2, 10}}); },
       [](const QString& n) { sales::copySaleStagingPending(n, kOther); },
       [](const QString& n) { return checkSale(n, true); }, true},
      {"XT", [] { return testing_support::storeSalesReturn({}, {{QStringLiteral("G1"), 2, 10}}); },
       [](const QString& n) { sales::copyReturnStagingPending(n, kOther); },
       [](const QString& n) { return checkSalesReturn(n); }, true},
      {"XD", pendingSalesOrder, [](const QString& n) { sales::copyOrderStagingPending(n, kOther); },
       [](const QString& n) { return sales::checkSalesOrder(n); }, false},
      {"CD", pendingPurchaseOrder, [](const QString& n) { copyPicks("CD", n); }, checkPurchaseOrder, false},
  };
  return c;
}

class PendingLinesTest : public DeliveryTest {};
VERINTO_ENGINES(PendingLinesTest);

TEST_P(PendingLinesTest, AnotherOperatorsChangeAndAddedGoodsArePostedWithTheDocument) {
  receive(QStringLiteral("G1"), 20, 10);
  receive(QStringLiteral("G2"), 20, 4);
  for (const PendingCase& c : cases()) {
    SCOPED_TRACE(c.prefix);
    const docs::DocumentKind& k = docs::kind(c.prefix);
    testing_support::signIn(kMe);
    const QString n = c.save();
    const qlonglong line =
        testing_support::count(QStringLiteral("select id from ") + k.lines() + QStringLiteral(" where gl_djh=?"), {n});

    // The other operator changes the line to 3 and adds 4 of G2, as his screens do.
    testing_support::signIn(kOther);
    documents::EditedLine edited;
    edited.values = {.price = 10, .qty = 3, .baseQty = 3, .taxPrice = 10, .amount = 30, .total = 30, .received = 3};
    edited.unit = QStringLiteral("个");
    ASSERT_TRUE(documents::rewriteLine(k, line, edited, documents::LinePage::Pending));
    documents::StagingArea(kOther).stageDefault(QStringLiteral("G2"), 4);
    c.addStaged(n);

    const docs::ActionResult r = c.check(n);
    if (r.status != Status::Posted) {
      ADD_FAILURE() << r.message.toStdString();
      continue;
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + k.header() + QStringLiteral(" where gl_djh=? and ") +
                        k.status() + QStringLiteral("=1"),
                    {n}),
              1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + k.header() + QStringLiteral(" where gl_djh<>?"), {n}) -
                  count(QStringLiteral("select count(*) from ") + k.header() + QStringLiteral(" where gl_djh<>? and ") +
                            k.status() + QStringLiteral("=1"),
                        {n}),
              0)
        << "nothing was moved to a number of its own";
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + k.lines() + QStringLiteral(" where gl_djh=? and a_name=?"),
                    {n, kMe}),
              2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ") + k.lines() + QStringLiteral(" where a_name=?"), {kOther}), 0);
    if (c.posts) {
      EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_goodslist where gl_djh=?"), {n}), 2);
      EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select sum(abs(gl_sl)) from jxc_goodslist where gl_djh=?"),
                                            {n}),
                       7);
    }
    expectBooksHold();
  }
}

}  // namespace
