// The payables and receivables, case by case (both engines): a payment saved against a receipt
// moves its paid-later amount by the whole amount, only a delete stops at 0; the ledgers'
// "查看单据" shows a return on the template the operator may see.
#include <gtest/gtest.h>

#include "accounts/accountsfixture.h"
#include "accounts/moneydocs.h"
#include "accounts/ui/ledgerscreen.h"
#include "core/documentmoney.h"
#include "core/loginstate.h"
#include "db/datamodule.h"

using namespace testing_support;

namespace {

class AccountsPartFixes : public AccountsTest {
 protected:
  static double receiptPaidLater(const QString& n) {
    return num(QStringLiteral("select j_hkje from jxc_jhd where gl_djh=?"), {n});
  }
};
VERINTO_ENGINES(AccountsPartFixes);

// A receipt already paid `before` later; a payment of `amount` saved against it counts whole,
// its delete takes it back (a take-back that would go below 0 stops there: paidlater_test).
TEST_P(AccountsPartFixes, APaymentAgainstAReceiptMovesItsPaidLaterAmountWhole) {
  struct Case {
    const char* name;
    double before, amount;
    double afterSave, afterDelete;
  };
  const Case cases[] = {
      {"a negative payment from nothing", 0, -30, -30, 0},
      {"a negative payment larger than what was paid", 50, -80, -30, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString n = storePurchaseReceipt({.due = 200, .paid = 0, .status = 1}, {});
    books::exec(QStringLiteral("update jxc_jhd set j_hkje=? where gl_djh=?"), {c.before, n});
    const docs::DocumentMoneySaved saved = docs::saveDocumentMoney({.documentNumber = n,
                                                                    .date = QStringLiteral("2023-05-06"),
                                                                    .amount = c.amount,
                                                                    .handlerSn = QStringLiteral("100001"),
                                                                    .account = QStringLiteral("现金")});
    EXPECT_NEAR(receiptPaidLater(n), c.afterSave, 1e-8);
    EXPECT_EQ(accounts::deleteMoneyDocument(accounts::moneySide(accounts::MoneyKind::Payment), saved.number), QString());
    EXPECT_NEAR(receiptPaidLater(n), c.afterDelete, 1e-8);
  }
}

// Without the right to see purchase prices (qtcz 16) the payables show a purchase return on
// "cgth2", without the right to see sale prices (qtcz 18) the receivables show a sales return on
// "xsth4", as the return screens print them; with the rights on the full templates.
TEST_P(AccountsPartFixes, TheLedgersShowAReturnOnTheTemplateTheOperatorMaySee) {
  struct Case {
    int right;
    bool payables;
    const char* number;
    const char* withRight;
    const char* without;
  };
  for (const Case& c : {Case{16, true, "CT23050610001", "cgth", "cgth2"},
                        Case{18, false, "XT23050610001", "xsth", "xsth4"}}) {
    SCOPED_TRACE(c.number);
    for (const bool granted : {true, false}) {
      dm().execSql(QStringLiteral("update jxc_role set qtcz=substr(qtcz,1,?)||?||substr(qtcz,?) where r_sn='100001'"),
                   {c.right - 1, granted ? QStringLiteral("1") : QStringLiteral("0"), c.right + 1});
      signIn();
      std::unique_ptr<accounts::ui::LedgerScreen> screen;
      if (c.payables)
        screen = std::make_unique<accounts::ui::TF_Yfkgl>();
      else
        screen = std::make_unique<accounts::ui::TF_Yskgl>();
      EXPECT_EQ(screen->viewTemplate(QString::fromLatin1(c.number)),
                QString::fromLatin1(granted ? c.withRight : c.without));
    }
  }
}

}  // namespace
