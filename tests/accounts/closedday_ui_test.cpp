// The books settled on the day the clock stands at: every money dialog with a date box proposes
// the day after the closing date, also to an operator who may not change the date, and such an
// operator records a receipt on it.
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "accounts/accountsfixture.h"
#include "accounts/ui/fyjsrentry.h"
#include "accounts/ui/moneyscreen.h"
#include "accounts/ui/xjyhentry.h"
#include "accounts/ui/yhzh.h"
#include "core/closedbooks.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "db/bookstatements.h"
#include "db/datamodule.h"
#include "documents/ui/documentmoneydialog.h"
#include "support/books.h"

using namespace testing_support;
using namespace accounts::ui;

namespace {

// Closes the books on 2023-05-06 and logs in under a role that may not change money dates, then
// looks at what the money dialogs do with their date boxes. One test opens each dialog and reads
// the proposed date, the other types a receipt in by keyboard and reads the stored row. Both rely
// on SetUp having committed the closing date and switched the login's role before a dialog is
// built.
class SettledToday : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    // A fatal failure in the base SetUp returns only from there, so it is tested here as well as a
    // skip.
    if (IsSkipped() || HasFatalFailure()) return;
    Transaction tx(books::conn());
    books::closing::recordClosingDate(QStringLiteral("2023-05-06"), QStringLiteral("2023-05-06"));
    tx.commit();
    // An operator whose role holds every right of the money screens but 修改收付款日期.
    QString rights(15, QLatin1Char('1'));
    // Index 10 is the eleventh flag. The string is bound fourth below and so lands in wlzk, while
    // the other columns get sixty ones.
    rights[10] = QLatin1Char('0');
    const QString all(60, QLatin1Char('1'));
    dm().execSql(QStringLiteral("insert into jxc_role (r_sn,r_name,cggl,xsgl,kcgl,wlzk,tjgl,scjg,qtcz) "
                                "values ('200001','收款员',?,?,?,?,?,?,?)"),
                 {all, all, all, rights, all, all, all});
    loginState().roleSn = QStringLiteral("200001");
  }
};
VERINTO_ENGINES(SettledToday);

TEST_P(SettledToday, DateBoxesProposeTheDayAfterTheClosingDate) {
  const QDate next(2023, 5, 7);
  for (MoneyKind kind : {MoneyKind::Receivable, MoneyKind::Payable, MoneyKind::Receipt, MoneyKind::Payment}) {
    const MoneyScreenDescriptor& desc = moneyScreenDescriptor(kind);
    SCOPED_TRACE(QString(desc.caption).toStdString());
    MoneyEntryDialog dialog(desc, QStringLiteral("100001"), QString(), nullptr);
    EXPECT_EQ(dialog.dateEdit->date(), next);
  }
  // Pairs a factory with a reader of the date box. The reader casts statically, so it must name a
  // type that its own factory really builds.
  struct Box {
    const char* what;
    std::function<std::unique_ptr<QDialog>()> open;
    std::function<QDateEdit*(QDialog*)> date;
  };
  // Both documents are dated after the closing date and have nothing paid, so the last two dialogs
  // have 100 open to work on.
  const QString sale = storeSale({.date = "2023-05-07", .due = 100, .paid = 0}, {});
  const QString receipt = storePurchaseReceipt({.date = "2023-05-07", .due = 100, .paid = 0}, {});
  const Box boxes[] = {
      {"现金存款", [] { return std::make_unique<TF_Xjyh_Ck>(); },
       [](QDialog* d) { return static_cast<CashEntryDialog*>(d)->dateEdit; }},
      {"现金取款", [] { return std::make_unique<TF_Xjyh_Jk>(); },
       [](QDialog* d) { return static_cast<CashEntryDialog*>(d)->dateEdit; }},
      {"费用", [] { return std::make_unique<TF_Fyjsr_Add>(); },
       [](QDialog* d) { return static_cast<FyjsrEntryDialog*>(d)->dateEdit; }},
      {"收入", [] { return std::make_unique<TF_Fyjsr_Add1>(); },
       [](QDialog* d) { return static_cast<FyjsrEntryDialog*>(d)->dateEdit; }},
      {"银行账户", [] { return std::make_unique<TF_Yhzh_Add>(); },
       [](QDialog* d) { return static_cast<TF_Yhzh_Add*>(d)->dateEdit; }},
      {"单据收款", [&] { return std::make_unique<TF_Yskgl_Sk>(sale); },
       [](QDialog* d) { return static_cast<documents::ui::MoneyAgainstDocumentDialog*>(d)->dateCg; }},
      {"单据付款", [&] { return std::make_unique<TF_Yfkgl_Fk>(receipt); },
       [](QDialog* d) { return static_cast<documents::ui::MoneyAgainstDocumentDialog*>(d)->dateCg; }},
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(b.what);
    // Each dialog is destroyed at the end of its round, before the next one opens.
    std::unique_ptr<QDialog> dialog = b.open();
    EXPECT_EQ(b.date(dialog.get())->date(), next);
  }
}

TEST_P(SettledToday, AnOperatorWhoMayNotChangeTheDateRecordsAReceipt) {
  ScriptedMessages messages;  // a refusal would show a box and fail the test
  MoneyEntryDialog dialog(moneyScreenDescriptor(MoneyKind::Receipt), QStringLiteral("100001"), QString(), nullptr);
  // Shows that the role's missing right took effect: the operator has to save with whatever date
  // the dialog proposes.
  EXPECT_FALSE(dialog.dateEdit->isEnabled());
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  dialog.tje->setFocus();
  // Selecting the old content makes the typed 85 replace it instead of being added to it.
  dialog.tje->selectAll();
  QTest::keyClicks(dialog.tje, QStringLiteral("85"));
  QTest::keyClick(dialog.tje, Qt::Key_F5);
  // Fatal on failure, because the queries below look the row up by the number of the saved
  // document.
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // Only the first ten characters, the date, are compared, so a time stored after it does not
  // matter.
  EXPECT_EQ(text("select k_rq from jxc_ysyfk_dj where gl_djh=?", {dialog.savedNumber()}).left(10),
            QStringLiteral("2023-05-07"));
  EXPECT_NEAR(num("select k_sfje from jxc_ysyfk_dj where gl_djh=?", {dialog.savedNumber()}), 85, 1e-8);
}

}  // namespace
