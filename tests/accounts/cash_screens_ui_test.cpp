// The cash and bank journal offscreen: a payment entered, checked, its voucher printed
// through the recording target and its check cancelled; a transfer refused on the same
// account; the account list's add dialog.
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "accounts/ui/xjyh.h"
#include "accounts/ui/xjyhentry.h"
#include "accounts/ui/yhzh.h"
#include "core/ui/numberedit.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"
#include "support/books.h"
#include "support/fixedclock.h"

using namespace testing_support;
using namespace accounts::ui;

namespace {

// Drives the cash journal screen and its dialogs from code: queued callbacks stand in for the user
// in each modal dialog, expected message boxes are scripted ahead, and results are read from both
// the grids and jxc_xjyh. The fixture holds the clock at 2024-05-06 09:30, starts with save-checks
// off and replaces the print sink with one that fills cashPrinted_. A callback or message has to
// be queued before the click that needs it, because the click returns only after the dialog has
// closed.
class CashScreens : public testing_support::FixedClockTest<BooksTest> {
 protected:
  CashScreens() : FixedClockTest(QDateTime(QDate(2024, 5, 6), QTime(9, 30))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so this one has to return by itself
    // before it touches the books.
    if (IsSkipped()) return;
    // With 0 a new entry stays unchecked, which the check step of the payment test depends on.
    setSetting(QStringLiteral("cs_shdj"), 0);
    testing_support::installShippedReports({QStringLiteral("xjyh*.vrt")});
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      // One line per voucher: title, number, then the hundreds, tens and units cells run together,
      // so 120 ends in "120".
      cashPrinted_ << r.variable(QStringLiteral("bTitle")) + "|" + r.variable(QStringLiteral("gldjh")) + "|" +
                          r.variable(QStringLiteral("bai")) + r.variable(QStringLiteral("shi")) +
                          r.variable(QStringLiteral("yuan"));
      return true;
    };
  }
  void TearDown() override {
    // The sink's lambda holds this fixture's pointer, so it must not stay installed after the
    // fixture is gone.
    documents::ui::resetPrintSink();
    FixedClockTest::TearDown();
  }
  QStringList cashPrinted_;
};

TEST_P(CashScreens, PaymentEnteredCheckedPrintedCancelled) {
  ScriptedMessages messages;
  TF_Xjyh screen;
  screen.show();
  EXPECT_EQ(screen.pages->currentIndex(), 1);
  EXPECT_TRUE(screen.rMxb->isChecked());
  EXPECT_EQ(screen.line1.account->itemText(0), "全部账户");
  screen.pages->setCurrentIndex(0);
  {
    ModalScript modal;
    // Callbacks are used up in order, one per dialog. This one never confirms, so the result stays
    // at QDialog's rejected value.
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Xjyh_Ck");
      auto* dialog = static_cast<CashEntryDialog*>(d);
      dialog->comYhzh->setCurrentIndex(dialog->comYhzh->findText("现金"));
      dialog->tje->setValue(0);
      return d->result();
    });
    modal.then([](QDialog* d) {
      auto* dialog = static_cast<CashEntryDialog*>(d);
      dialog->comYhzh->setCurrentIndex(dialog->comYhzh->findText("现金"));
      dialog->tje->setValue(120);
      dialog->tnote->setText("买纸");
      dialog->confirm();
      return d->result();
    });
    screen.btnCk->click();  // Esc: nothing written
    EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_chk='0'"), 0);
    screen.btnCk->click();
  }
  ASSERT_EQ(screen.gridDj->rowCount(), 1);
  const QString number = screen.gridDj->str(0, "gl_djh");
  // The number carries the fixed clock's day as yyMMdd, 240506; the serial after it is left open.
  EXPECT_TRUE(number.startsWith("XC240506"));
  screen.gridDj->setCurrentRow(0);

  screen.btnView->click();
  ASSERT_EQ(cashPrinted_.size(), 1);
  // Only the end is compared, so text in front of 付款单 in the title does not matter.
  EXPECT_TRUE(cashPrinted_[0].endsWith("付款单|" + number + "|120")) << cashPrinted_[0].toStdString();

  messages.expectQuestion("您确定要审核当前信息吗！", true);
  screen.btnCheck->click();
  // Checking takes the row out of this grid, so the entry has to be found again on the other page
  // before it can be cancelled.
  EXPECT_EQ(screen.gridDj->rowCount(), 0);
  EXPECT_EQ(text("select xj_chk from jxc_xjyh where gl_djh=?", {number}), "1");

  screen.pages->setCurrentIndex(1);
  // Moves the start of the period back so that the entry of 6 May falls inside it.
  screen.line2.from->setDate(QDate(2024, 5, 1));
  screen.search();
  const int row = screen.gridDetail->locate("gl_djh", number);
  ASSERT_GE(row, 0);
  screen.gridDetail->setCurrentRow(row);
  messages.expectQuestion("您确定要取消审核当前信息吗！", true);
  screen.btnUnCheck->click();
  EXPECT_EQ(text("select xj_chk from jxc_xjyh where gl_djh=?", {number}), "0");
  EXPECT_TRUE(messages.allConsumed());
}

TEST_P(CashScreens, TransferAndAccountDialogs) {
  ScriptedMessages messages;
  TF_Xjyh screen;
  screen.show();
  // The summary lists accounts with movements in the period only, and says so.
  EXPECT_TRUE(screen.rHzb->toolTip().contains("期间内没有收支的账户"));
  screen.pages->setCurrentIndex(0);
  {
    ModalScript modal;
    // Neither account combo is touched, so the refusal also shows that both start on the same
    // account. The message is queued here, just before the confirm that raises it.
    modal.then([&messages](QDialog* d) {
      auto* dialog = static_cast<TF_Xjyh_Zz*>(d);
      dialog->tje->setValue(5);
      messages.expectInfo("出款、入款不能为同一个账户！");
      dialog->confirm();
      return d->result();
    });
    screen.btnZz->click();
  }
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Yhzh");
      auto* list = static_cast<TF_Yhzh*>(d);
      // The add dialog opens while the list's own callback is still running, so it needs a script
      // of its own, queued before btnAdd is clicked.
      ModalScript inner;
      inner.then([](QDialog* add) {
        auto* a = static_cast<TF_Yhzh_Add*>(add);
        a->tType->setText("农行合计");
        a->tName->setText("农行");
        a->tje->setValue(88);
        a->confirm();
        return add->result();
      });
      list->btnAdd->click();
      EXPECT_GE(list->cxGrid->locate("yh_name", "农行"), 0);
      return 0;
    });
    screen.btnQcjz->click();
  }
  // The opening amount typed in the add dialog becomes a journal row of type 期初金额 for the new
  // account.
  EXPECT_NEAR(num("select xj_ljje from jxc_xjyh where xj_kmmc='农行' and xj_dlx='期初金额'"), 88, 1e-8);
  EXPECT_TRUE(messages.allConsumed());
}

// With save-checks on a new receipt is checked at once; a transfer row cannot be modified
// but can be deleted with its twin while unchecked.
TEST_P(CashScreens, SaveChecksModifyAndDelete) {
  ScriptedMessages messages;
  TF_Xjyh screen;
  screen.show();
  screen.pages->setCurrentIndex(0);
  // Changed after the screen was built: the receipt below must still obey it, so the screen cannot
  // keep a value read at construction.
  setSetting(QStringLiteral("cs_shdj"), 1);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Xjyh_Jk");
      auto* dialog = static_cast<CashEntryDialog*>(d);
      dialog->comYhzh->setCurrentIndex(dialog->comYhzh->findText("现金"));
      dialog->tje->setValue(300);
      dialog->confirm();
      return d->result();
    });
    screen.btnJk->click();
  }
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_dlx='现金银行收款' and xj_chk='1'"), 1);
  EXPECT_EQ(screen.gridDj->rowCount(), 0);
  // Save-checks go off again so that the transfer stays unchecked and can be deleted.
  setSetting(QStringLiteral("cs_shdj"), 0);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* dialog = static_cast<TF_Xjyh_Zz*>(d);
      dialog->comOut->setCurrentIndex(dialog->comOut->findText("现金"));
      dialog->comIn->setCurrentIndex(dialog->comIn->findText("微信"));
      dialog->tje->setValue(300);
      dialog->confirm();
      return d->result();
    });
    screen.btnZz->click();
  }
  // One transfer writes two rows, money out of 现金 and money into 微信; the checked receipt is not
  // among them.
  ASSERT_EQ(screen.gridDj->rowCount(), 2);
  screen.gridDj->setCurrentRow(0);
  messages.expectInfo("只能修改出款和入款信息！");
  screen.btnModi->click();
  messages.expectQuestion("您确定要删除该信息吗！", true);
  screen.btnDel->click();
  // Only row 0 was selected, yet both rows are gone: deleting one half takes the other with it.
  EXPECT_EQ(screen.gridDj->rowCount(), 0);
  EXPECT_EQ(count("select count(*) from jxc_xjyh where xj_dlx='现金银行转账'"), 0);
  EXPECT_TRUE(messages.allConsumed());
}

VERINTO_ENGINES(CashScreens);

}  // namespace
