// The ledgers a shop reads on its first day, posted through the real checks: every row in the
// order it happened (a purchase return after the receipt it followed, with running balances
// from the right row), and a statement whose lines add up to its closing line, which comes
// last (money taken or paid back with a sale or a return, a sale settled by what was paid).
#include <gtest/gtest.h>

#include <functional>

#include "accounts/cashjournal.h"
#include "accounts/ledgerviews.h"
#include "accountsfixture.h"
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "db/datamodule.h"

using namespace testing_support;
using namespace accounts;

namespace {

class FirstDayLedgers : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addGoods(QStringLiteral("20000001"), QStringLiteral("商品甲"));
  }
};
VERINTO_ENGINES(FirstDayLedgers);

void firstDayPosted(const docs::ActionResult& r) {
  ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
}

DocHeader firstDayAt(const QString& moment, double paid, int settlement = 1) {
  DocHeader h;
  h.date = moment;
  h.paid = paid;
  h.settlement = settlement;
  return h;
}

struct FirstDayLedgerCase {
  const char* name;
  const LedgerSide& (*side)();
  std::function<void()> post;
  QStringList detailKinds;  // the detail view's kinds in order, closing last
  QList<double> runningBalances;  // k_ljje of the document view's rows in order
  QStringList cashOrder = {};     // the kinds of the day's cash rows in the journal's order
};

}  // namespace

TEST_P(FirstDayLedgers, RowsInOrderAndStatementsAddUpToTheirClosingLine) {
  const FirstDayLedgerCase cases[] = {
      {"a purchase return after the receipt it followed", payablesLedger,
       [] {
         // 100 received, 30 paid: 70 owed; 50 sent back, 20 of it refunded: 40 owed.
         firstDayPosted(checkPurchaseReceipt(storePurchaseReceipt(firstDayAt("2023-05-06 09:00", 30), {{"20000001", 10, 10}})));
         firstDayPosted(checkPurchaseReturn(storePurchaseReturn(firstDayAt("2023-05-06 15:20", 20), {{"20000001", 5, 10}})));
       },
       {"采购进货", "采购付款", "采购退货", "退货收款", "期末应付"},
       {70, 40},
       {"CJ", "CT"}},
      {"a sale paid in part and a refunded return", receivablesLedger,
       [] {
         firstDayPosted(checkPurchaseReceipt(storePurchaseReceipt(firstDayAt("2023-05-06 08:00", 0), {{"20000001", 10, 5}})));
         firstDayPosted(checkSale(storeSale(firstDayAt("2023-05-06 10:00", 10), {{"20000001", 3, 10}})));
         firstDayPosted(checkSalesReturn(storeSalesReturn(firstDayAt("2023-05-06 11:00", 10), {{"20000001", 1, 10}})));
       },
       {"商品销售", "销售收款", "顾客退货", "退货退款", "期末应收"},
       {20, 20}},
      {"a sale settled by the amount paid", receivablesLedger,
       [] {
         firstDayPosted(checkPurchaseReceipt(storePurchaseReceipt(firstDayAt("2023-05-06 08:00", 0), {{"20000001", 10, 5}})));
         firstDayPosted(checkSale(storeSale(firstDayAt("2023-05-06 10:00", 20, 0), {{"20000001", 3, 10}})));
       },
       {"商品销售", "销售收款", "结算差额", "期末应收"},
       {0}},
  };
  for (const FirstDayLedgerCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* table : {"jxc_ysyfk", "jxc_xjyh", "jxc_goodslist", "jxc_cklist", "jxc_rklist"})
      dm().execSql(QStringLiteral("delete from ") + QLatin1String(table) +
                   (QLatin1String(table) == QLatin1String("jxc_xjyh") ? QStringLiteral(" where xj_dlx<>'期初金额'")
                                                                       : QString()));
    c.post();
    if (HasFatalFailure()) return;
    const LedgerFilter f{.start = "2023-05-06", .end = "2023-05-06", .partner = "100001"};
    const LedgerSide& side = c.side();

    // The document view: in the order of the day, each balance following from the row before.
    const books::Rows docs = books::select(ledgerDocuments(side, f).sql, ledgerDocuments(side, f).params);
    QList<double> balances;
    double running = 0;
    for (int i = 0; i < docs.size(); ++i) {
      const double b = docs.num(i, "k_ljje");
      if (docs.integer(i, "dsort") != 1) {
        running += docs.num(i, "k_qcje") + docs.num(i, "k_yfje") - docs.num(i, "k_sfje");
        EXPECT_NEAR(b, running, 1e-8) << "row " << i;
        balances << b;
      }
      running = b;
    }
    EXPECT_EQ(balances, c.runningBalances);

    // The detail view: opening, the day's lines, the closing line last, adding up.
    const Statement detail = ledgerDetail(side, f);
    const books::Rows lines = books::select(detail.sql, detail.params);
    QStringList kinds;
    double sum = 0;
    for (int i = 0; i < lines.size(); ++i) {
      const QString kind = lines.str(i, "djlx");
      if (lines.integer(i, "dsort") == 3) {
        EXPECT_EQ(i, lines.size() - 1);
        EXPECT_NEAR(lines.num(i, "gl_zje"), sum, 1e-8) << "the lines add up to the closing line";
      } else {
        sum += lines.num(i, "gl_zje");
      }
      if (lines.integer(i, "dsort") != 1) kinds << kind;
    }
    EXPECT_EQ(kinds, c.detailKinds);
    EXPECT_NEAR(sum, c.runningBalances.last(), 1e-8);

    // The cash journal lists a return's refund after the payment of the receipt it followed.
    if (!c.cashOrder.isEmpty()) {
      const Statement cash = cashCheckedDetail({.start = "2023-05-06", .end = "2023-05-06", .account = "现金"});
      const books::Rows rows = books::select(cash.sql, cash.params);
      QStringList order;
      for (int i = 0; i < rows.size(); ++i)
        if (!rows.str(i, "gl_djh").isEmpty()) order << rows.str(i, "gl_djh").left(2);
      EXPECT_EQ(order, c.cashOrder);
    }
  }
}

// A purchase return's money, ledger and invoice rows carry its date and time.
TEST_P(FirstDayLedgers, APurchaseReturnIsDatedWithItsTimeInEveryLedger) {
  setSetting(QStringLiteral("cs_kp"), 1);
  firstDayPosted(checkPurchaseReceipt(storePurchaseReceipt(firstDayAt("2023-05-06 09:00", 0), {{"20000001", 10, 10}})));
  const QString n = storePurchaseReturn(firstDayAt("2023-05-06 15:20", 20), {{"20000001", 5, 10}});
  firstDayPosted(checkPurchaseReturn(n));
  for (const char* sql : {"select xj_rq from jxc_xjyh where gl_djh=?", "select k_rq from jxc_ysyfk where gl_djh=?",
                          "select fp_rq from jxc_fpdjb where gl_djh=?", "select gl_kdrq from jxc_goodslist where gl_djh=?"})
    EXPECT_EQ(text(QString::fromLatin1(sql), {n}), QStringLiteral("2023-05-06 15:20")) << sql;
  expectBooksHold();
}
