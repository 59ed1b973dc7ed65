// A number typed into a money dialog and F5 pressed at once saves the number typed: every
// money dialog, the stand-alone documents and the money against one stored document.
#include <QApplication>
#include <QDateEdit>
#include <QTest>
#include <functional>

#include "accounts/accountsfixture.h"
#include "accounts/ui/moneyscreen.h"
#include "core/numbering.h"
#include "core/ui/numberedit.h"
#include "documents/ui/documentmoneydialog.h"
#include "support/books.h"

using namespace testing_support;
using namespace accounts::ui;

namespace {

// Types `digits` over the edit's text, as a person does after clicking into it, then F5.
void typeThenF5(QDialog* dialog, NumberEdit* edit, const QString& digits) {
  dialog->show();
  QApplication::setActiveWindow(dialog);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, digits);
  QTest::keyClick(edit, Qt::Key_F5);
}

class TypedF5Test : public AccountsTest {};
VERINTO_ENGINES(TypedF5Test);

TEST_P(TypedF5Test, EachEntryDialogSavesTheAmountTypedBeforeF5) {
  struct Case {
    MoneyKind kind;
    const char* partner;
    const char* amountColumn;
  };
  const Case cases[] = {{MoneyKind::Receivable, "100001", "k_yfje"},
                        {MoneyKind::Payable, "100001", "k_yfje"},
                        {MoneyKind::Receipt, "100001", "k_sfje"},
                        {MoneyKind::Payment, "100001", "k_sfje"}};
  for (const Case& c : cases) {
    const MoneyScreenDescriptor& desc = moneyScreenDescriptor(c.kind);
    SCOPED_TRACE(QString(desc.caption).toStdString());
    ScriptedMessages messages;  // "收款不能为0！" or any other box fails the case
    MoneyEntryDialog dialog(desc, QString::fromLatin1(c.partner), QString(), nullptr);
    typeThenF5(&dialog, dialog.tje, QStringLiteral("85"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NEAR(num(QStringLiteral("select ") + QString::fromLatin1(c.amountColumn) +
                    QStringLiteral(" from jxc_ysyfk_dj where gl_djh=?"),
                    {dialog.savedNumber()}),
                85, 1e-8);
  }
}

TEST_P(TypedF5Test, MoneyAgainstADocumentSavesTheAmountTypedBeforeF5) {
  setSetting(QStringLiteral("cs_zerocost"), 1);
  struct Case {
    const char* label;
    std::function<QString()> store;
    std::function<documents::ui::MoneyAgainstDocumentDialog*(const QString&)> open;
  };
  const Case cases[] = {
      {"单据收款", [] { return storeSale({.due = 100, .paid = 0}, {}); },
       [](const QString& n) -> documents::ui::MoneyAgainstDocumentDialog* { return new TF_Yskgl_Sk(n); }},
      {"单据付款", [] { return storePurchaseReceipt({.due = 100, .paid = 0}, {}); },
       [](const QString& n) -> documents::ui::MoneyAgainstDocumentDialog* { return new TF_Yfkgl_Fk(n); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ScriptedMessages messages;
    const QString number = c.store();
    std::unique_ptr<documents::ui::MoneyAgainstDocumentDialog> dialog(c.open(number));
    ASSERT_NEAR(dialog->tje->value(), 100, 1e-8);  // the open amount is proposed
    // Saving does not check here: the dialog says where the money document waits.
    const bool receipt = QString::fromUtf8(c.label) == QStringLiteral("单据收款");
    const QString moneyNumber =
        nextDocNumberForDate(QStringLiteral("jxc_ysyfk_dj"), QStringLiteral("gl_djh"),
                             receipt ? QStringLiteral("SK") : QStringLiteral("FK"),
                             dialog->dateCg->date().toString(platform::kDateFormat));
    messages.expectInfo(receipt ? QStringLiteral("收款单%1已保存，在“收款登记”中审核后才计入客户的应收款和收款账户。").arg(moneyNumber)
                                : QStringLiteral("付款单%1已保存，在“付款登记”中审核后才计入供货商的应付款和付款账户。").arg(moneyNumber));
    typeThenF5(dialog.get(), dialog->tje, QStringLiteral("40"));
    EXPECT_EQ(dialog->paidAmount(), std::optional<double>(40));
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj where gl_djh=? and k_check=0", {moneyNumber}), 1);
  }
}

// The dialogs keep their two amounts under one caption ("应收金额：" twice); the hints tell them
// apart: the partner's balance and the document's own amount.
TEST_P(TypedF5Test, TheTwoAmountsOfOneCaptionAreToldApartByTheirHints) {
  for (MoneyKind kind : {MoneyKind::Receivable, MoneyKind::Payable}) {
    const MoneyScreenDescriptor& desc = moneyScreenDescriptor(kind);
    SCOPED_TRACE(QString(desc.caption).toStdString());
    EXPECT_EQ(QString(desc.balanceLabel), QString(desc.amountLabel));
    MoneyEntryDialog dialog(desc, QStringLiteral("100001"), QString(), nullptr);
    EXPECT_TRUE(dialog.lblBalance->toolTip().contains(QStringLiteral("当前"))) << dialog.lblBalance->toolTip().toStdString();
  }
  setSetting(QStringLiteral("cs_zerocost"), 1);
  const QString sale = storeSale({.due = 100, .paid = 0}, {});
  TF_Yskgl_Sk receipt(sale);
  EXPECT_EQ(receipt.kh_ye->toolTip(), QStringLiteral("该客户当前的应收款余额"));
  EXPECT_EQ(receipt.tyfje->toolTip(), QStringLiteral("本单据的应收金额"));
}

}  // namespace
