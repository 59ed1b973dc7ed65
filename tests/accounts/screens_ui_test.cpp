// The receivable and payable screens offscreen: a document added, checked, previewed,
// cancelled and deleted on the receivable screen; the payable twin's texts; the ledger's
// receipt against one document through a scripted entry and its recomputation.
#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "accounts/accountsfixture.h"
#include "accounts/ui/ledgerscreen.h"
#include "accounts/ui/moneyscreen.h"
#include "documents/ui/documentmoneydialog.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "shell/screenhelpers.h"

using namespace testing_support;
using namespace accounts::ui;

namespace {

// Drives the receivable, payable and ledger screens without a person at them and checks each step
// twice, in the widgets and by SQL in the books. A test queues the messages and dialog answers it
// expects before the click that raises them, because the dialogs are answered while that click is
// still running. The print sink and the receipt dialog are replaceable hooks shared by the whole
// program, so whatever a test puts there has to be taken out again. Documents go into
// jxc_ysyfk_dj, and checking one posts it to the ledger jxc_ysyfk and moves the partner's balance.
class AccountsScreens : public AccountsTest {
 protected:
  void SetUp() override {
    AccountsTest::SetUp();
    // A skip in the base SetUp only leaves that function, so without this test the rest would go
    // on with a fixture that was not set up.
    if (IsSkipped()) return;
    // The shipped templates, as an installed copy has them; prints are recorded.
    installShippedReports({QStringLiteral("ys*.vrt"), QStringLiteral("yf*.vrt")});
    // Keeps two report variables per print, joined by "|", in place of sending anything to a
    // printer. The lambda holds this fixture's pointer, so it must not outlive the test.
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      printed_ << r.variable(QStringLiteral("ysyfje")) + "|" + r.variable(QStringLiteral("yf"));
      return true;
    };
  }
  // The sink goes first, while the fixture it points to still exists. GoogleTest calls TearDown
  // after a skipped SetUp too, so this must also work when no sink was installed.
  void TearDown() override {
    documents::ui::resetPrintSink();
    AccountsTest::TearDown();
  }
  // Looks an item up by object name because its text changes with the document's state: N4 reads
  // "审核" or "取消审核". Only the menu's own actions are searched, not those of submenus.
  static QAction* popupItem(MoneyScreen& s, const char* name) {
    for (QAction* a : s.popup->actions())
      if (a->objectName() == QLatin1String(name)) return a;
    // ADD_FAILURE rather than a fatal assertion, which GoogleTest allows only in functions
    // returning void.
    ADD_FAILURE() << "no item " << name;
    return nullptr;
  }
  QStringList printed_;
};

// Takes one receivable of 120 through its whole life; each stage needs the state left by the one
// before, so the blocks cannot be reordered.
TEST_P(AccountsScreens, ReceivableDocumentFromAddToDelete) {
  ScriptedMessages messages;
  TF_Yskdj screen;
  screen.show();
  EXPECT_EQ(screen.windowTitle(), "应收款登记");
  EXPECT_EQ(screen.cxGrid->column("k_yfje")->caption, "应收金额");
  EXPECT_EQ(screen.cxGrid->rowCount(), 0);

  messages.expectInfo("请选择客户！");
  screen.btnAdd->click();
  screen.takePartner("100001", "普通客户");
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Yskdj_Sele");
      EXPECT_EQ(d->windowTitle(), "增加应收款");
      auto* dialog = static_cast<MoneyEntryDialog*>(d);
      // The number is the prefix YS, the day as 230506 and then 10001 for the first document of
      // that day.
      EXPECT_EQ(dialog->lblNumber->text(), "YS23050610001");
      EXPECT_EQ(dialog->lblPartner->text(), "普通客户");
      dialog->tje->setValue(120);
      dialog->tnote->setText("旧欠款");
      dialog->confirm();
      return d->result();
    });
    screen.btnAdd->click();
  }
  // Fatal, since everything below reads row 0.
  ASSERT_EQ(screen.cxGrid->rowCount(), 1);
  EXPECT_EQ(screen.cxGrid->str(0, "gl_djh"), "YS23050610001");
  EXPECT_EQ(screen.cxGrid->str(0, "kh_name"), "普通客户");
  EXPECT_EQ(screen.cxGrid->str(0, "u_name"), "默认员工");
  screen.cxGrid->setCurrentRow(0);

  // 审核(&Z) after its question.
  screen.preparePopup();
  EXPECT_EQ(popupItem(screen, "N4")->text(), "审核(&Z)");
  messages.expectQuestion("您确定要审核该应收款信息吗！", true);
  popupItem(screen, "N4")->trigger();
  // Checking sets the flag on the document and raises the customer's balance to 120.
  EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh='YS23050610001'"), "1");
  EXPECT_NEAR(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), 120, 1e-8);
  // Selected again so that the menu is prepared for this document whatever the check did to the
  // list. preparePopup must run again as well, as it sets N4's text and N2's state from the
  // current row.
  screen.cxGrid->setCurrentRow(0);
  screen.preparePopup();
  EXPECT_EQ(popupItem(screen, "N4")->text(), "取消审核(&Z)");
  EXPECT_FALSE(popupItem(screen, "N2")->isEnabled());
  // The menu item is disabled for a checked document, but the button still answers, with a refusal
  // and no question. An unexpected question would not match the script.
  messages.expectInfo("该单据已审核，不能删除！");
  screen.btnDel->click();

  // The preview: the balance and the amount in capitals.
  screen.btnView->click();
  // Must hold before printed_[0] is read. The entry has the form "balance|amount", so "120|" at
  // the start pins the balance as exactly 120 and not, say, 1200.
  ASSERT_EQ(printed_.size(), 1);
  EXPECT_TRUE(printed_[0].startsWith("120|")) << printed_[0].toStdString();
  EXPECT_TRUE(printed_[0].contains("壹佰贰拾")) << printed_[0].toStdString();

  messages.expectQuestion("您确定要取消审核该应收款信息吗！", true);
  // The menu was last prepared for the checked document, so the same N4 now cancels the check.
  popupItem(screen, "N4")->trigger();
  EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh='YS23050610001'"), "0");
  // Cancelling removes the ledger posting, while the document itself stays with k_check 0 and can
  // then be deleted.
  EXPECT_EQ(count("select count(*) from jxc_ysyfk where gl_djh='YS23050610001'"), 0);

  screen.cxGrid->setCurrentRow(0);
  messages.expectQuestion("您确定要删除该应收款信息吗！", true);
  screen.btnDel->click();
  EXPECT_EQ(screen.cxGrid->rowCount(), 0);
  EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj"), 0);
  EXPECT_TRUE(messages.allConsumed());
}

// Saving with save-checks on checks the new document even when the list does not show it.
TEST_P(AccountsScreens, SaveChecksTheNewDocumentOutsideTheList) {
  // With cs_shdj on, saving also checks the document, with no question to script.
  setSetting(QStringLiteral("cs_shdj"), 1);
  ScriptedMessages messages;
  TF_Ysksk screen;
  screen.show();
  screen.takePartner("100001", "普通客户");
  screen.keyEdit->setText("别的单据");  // the new receipt does not match
  ModalScript modal;
  modal.then([](QDialog* d) {
    auto* dialog = static_cast<MoneyEntryDialog*>(d);
    EXPECT_EQ(d->windowTitle(), "增加收款");
    EXPECT_EQ(dialog->comYhzh->currentText(), "现金");
    dialog->tje->setValue(80);
    dialog->tmlje->setValue(5);
    dialog->confirm();
    return d->result();
  });
  screen.btnAdd->click();
  // The filter keeps the new receipt out of the list, so the check that follows cannot have gone
  // through a list row.
  EXPECT_EQ(screen.cxGrid->rowCount(), 0);
  EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where k_djlx='SK'"), "1");
  // The checked receipt also leaves exactly one movement in the account book jxc_xjyh.
  EXPECT_EQ(count("select count(*) from jxc_xjyh where gl_djh like 'SK%'"), 1);
  expectBooksHold();
}

// Builds the screen straight from the descriptor for both payable kinds, so a text fixed in the
// shared screen code for the customer side would show up here.
TEST_P(AccountsScreens, PayableTwinTakesItsTextsFromTheDescriptor) {
  struct Case {
    MoneyKind kind;
    const char* caption;
    const char* noPartner;
    const char* dialogCaption;
    const char* partnerColumn;
  };
  const Case cases[] = {{MoneyKind::Payable, "应付款登记", "请选择供货商！", "增加应付款", "ghs_name"},
                        {MoneyKind::Payment, "付款登记", "请选择供货商！", "增加付款", "ghs_name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ScriptedMessages messages;
    MoneyScreen screen(moneyScreenDescriptor(c.kind), nullptr);
    screen.show();
    EXPECT_EQ(screen.windowTitle(), c.caption);
    EXPECT_NE(screen.cxGrid->column(c.partnerColumn), nullptr);
    EXPECT_EQ(screen.cxGrid->column("k_yfje")->caption, "应付金额");
    EXPECT_NE(screen.findChild<QLineEdit*>("tkey2"), nullptr);
    messages.expectInfo(c.noPartner);
    screen.btnAdd->click();
    screen.takePartner("100001", "普通供货商");
    ModalScript modal;
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), c.dialogCaption);
      // Queued inside the dialog, after the missing-partner message has been used up. The refused
      // confirm leaves nothing saved, and the script then rejects the dialog.
      messages.expectInfo(moneySide(c.kind).zeroAmount);
      static_cast<MoneyEntryDialog*>(d)->confirm();  // no amount
      return QDialog::Rejected;
    });
    screen.btnAdd->click();
    EXPECT_TRUE(messages.allConsumed());
  }
}

TEST_P(AccountsScreens, CheckAllChecksEveryOpenDocumentOfTheList) {
  const accounts::MoneySide& side = moneySide(MoneyKind::Payable);
  // Saved before the screen is built, so both are in the list when it is first shown, and still
  // unchecked.
  for (double amount : {30.0, 45.0})
    ASSERT_TRUE(
        accounts::saveMoneyDocument(
            side,
            accounts::MoneyEntry{.date = "2023-05-06", .partner = "100001", .handler = "100001", .amount = amount})
            .saved());
  ScriptedMessages messages;
  TF_Yfkdj screen;
  screen.show();
  ASSERT_EQ(screen.cxGrid->rowCount(), 2);
  EXPECT_TRUE(screen.btnCheckAll->isEnabled());
  messages.expectQuestion("您的操作将审核当前列表中所有未审核的单据，确认吗？", true);
  messages.expectInfo("审核完成，共 2 个单据，\r\n\r\n审核成功 2 个单据。");
  screen.btnCheckAll->click();
  EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj where k_djlx='YF' and k_check=1"), 2);
  // Both amounts reach the supplier's balance: 30 + 45 = 75.
  EXPECT_NEAR(num("select ghs_lwje from jxc_ghsxx where ghs_sn='100001'"), 75, 1e-8);
  EXPECT_TRUE(messages.allConsumed());
}

TEST_P(AccountsScreens, LedgerReceiptAgainstOneDocumentAndRecalc) {
  setSetting(QStringLiteral("cs_zerocost"), 1);
  dm().execSql(
      "insert into jxc_lsxsd (gl_djh,kh_sn,ls_yfje,ls_sfje,ls_yhje,ls_hkje) values "
      "('XS23050610001','100001',100,0,0,0)");
  dm().execSql(
      "insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_ljje,"
      "k_flag,k_note,u_sn,a_name) values ('XS23050610001','2023-05-03 "
      "10:00','100001','kh','XS','商品销售','',100,0,0,0,"
      "100,1,'','100001','测试员')");
  QStringList asked;
  DocumentMoneyDialog previous = documentReceiptDialog();
  // Stands in for the receipt dialog: it reports 40 as paid but writes nothing to the books. That
  // is why the summary further down still shows 100 owed.
  documentReceiptDialog() = [&](QWidget*, const QString& number) -> std::optional<double> {
    asked << number;
    return 40.0;
  };
  ScriptedMessages messages;
  TF_Yskgl screen;
  screen.show();
  ASSERT_EQ(screen.cxGrid->rowCount(), 1);
  EXPECT_FALSE(screen.btnMoney->isHidden());
  EXPECT_EQ(screen.cxGrid->column("k_fkfs")->caption, "收款方式");
  EXPECT_EQ(screen.cxGrid->column("k_qcje")->caption, "期初应收");
  // The summary's hint says that customers with an opening balance only need "所有客户".
  EXPECT_TRUE(screen.rSummary->toolTip().contains("勾选“所有客户”")) << screen.rSummary->toolTip().toStdString();
  EXPECT_TRUE(screen.chkAll->toolTip().contains("只有期初余额的客户"));
  screen.cxGrid->setCurrentRow(0);
  screen.btnMoney->click();
  EXPECT_EQ(asked, QStringList({"XS23050610001"}));

  screen.rSummary->setChecked(true);
  ASSERT_EQ(screen.cxGrid->rowCount(), 1);
  EXPECT_NEAR(screen.cxGrid->num(0, "wfje"), 100, 1e-8);
  // Relies on the closing balance being the last column; a column added after it would make this
  // read the wrong cell.
  const int closing = int(screen.cxGrid->columns().size()) - 1;  // 期末应收, red while owed
  EXPECT_EQ(screen.cxGrid->model()->index(0, closing).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  // A summary row stands for a customer and not for one document, so there is nothing to receive
  // against.
  messages.expectInfo("收款只能在“单据表”进行！");
  screen.btnMoney->click();

  // The recomputation after its question.
  dm().execSql("update jxc_ysyfk set k_ljje=0");
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), "TF_Yskgl_Js");
    messages.expectQuestion("重新计算可能会修改期末应收金额", true);
    messages.expectInfo("重新计算完成！");
    static_cast<LedgerRecalcDialog*>(d)->confirm();
    return d->result();
  });
  // Put before the ledger row of 2023-05-03. Its running balance was overwritten with 0 above, so
  // the 100 expected below can only come from the recomputation.
  screen.dateEdit1->setDate(QDate(2023, 1, 1));
  screen.btnRecalc->click();
  EXPECT_NEAR(num("select k_ljje from jxc_ysyfk where gl_djh='XS23050610001'"), 100, 1e-8);
  EXPECT_TRUE(messages.allConsumed());
  // The scripted dialog refers to the local list of asked numbers, so it may not stay installed
  // after the test.
  documentReceiptDialog() = previous;
}

// The receivables ledger's "销售收款" opens the receipt dialog itself: it proposes what the sale
// still owes, saves the receipt (checked at once here) and the ledger shows it.
TEST_P(AccountsScreens, LedgerReceiptDialogSavesAgainstTheSaleAndReloads) {
  setSetting(QStringLiteral("cs_zerocost"), 1);
  setSetting(QStringLiteral("cs_shdj"), 1);
  dm().execSql(
      "insert into jxc_lsxsd (gl_djh,kh_sn,u_sn,ls_xsrq,ls_yfje,ls_sfje,ls_yhje,ls_hkje,ls_kmmc,ls_note,ls_status) "
      "values ('XS23050310001','100001','100001','2023-05-03 10:00',100,30,0,20,'现金','旧备注',1)");
  dm().execSql(
      "insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,k_ljje,"
      "k_flag,k_note,u_sn,a_name) values ('XS23050310001','2023-05-03 10:00','100001','kh','XS','商品销售','现金',"
      "100,30,0,0,70,1,'','100001','测试员')");
  dm().execSql("update jxc_khxx set kh_lwje=70 where kh_sn='100001'");
  ScriptedMessages messages;
  TF_Yskgl screen;
  screen.show();
  ASSERT_EQ(screen.cxGrid->rowCount(), 1);
  screen.cxGrid->setCurrentRow(0);
  ModalScript modal;
  modal.then([](QDialog* d) {
    auto* sk = qobject_cast<TF_Yskgl_Sk*>(d);
    EXPECT_NE(sk, nullptr);
    // The script must return an int on every path, hence the cast and a plain return instead of a
    // fatal assertion.
    if (!sk) return int(QDialog::Rejected);
    EXPECT_EQ(d->windowTitle(), "单据收款");
    EXPECT_EQ(sk->gldjh->text(), "XS23050310001");
    EXPECT_EQ(sk->partnerName->objectName(), "kh_name");
    EXPECT_EQ(sk->partnerName->text(), "普通客户");
    EXPECT_NEAR(sk->kh_ye->value(), 70, 1e-8);
    EXPECT_NEAR(sk->tyfje->value(), 100, 1e-8);
    EXPECT_NEAR(sk->tsfje->value(), 30, 1e-8);
    EXPECT_NEAR(sk->thkje->value(), 20, 1e-8);
    // Due 100, less 30 paid at the sale and 20 paid later, leaves 50. The customer's balance was
    // set to 70, so a proposal taken from the balance would fail here.
    EXPECT_NEAR(sk->tje->value(), 50, 1e-8);
    EXPECT_EQ(sk->comUser->currentText(), "默认员工");
    EXPECT_EQ(sk->comYhzh->currentText(), "现金");
    EXPECT_TRUE(sk->dateCg->isEnabled());
    sk->dateCg->setDate(QDate(2023, 5, 5));
    sk->tnote->setText("尾款");
    // F5 saves and closes the dialog; paidAmount then carries the 50.
    QTest::keyClick(sk, Qt::Key_F5);
    EXPECT_EQ(sk->paidAmount(), std::optional<double>(50));
    return d->result();
  });
  screen.btnMoney->click();
  EXPECT_TRUE(messages.allConsumed());
  // The sale's paid-later amount grows from 20 to 70, and the customer's balance falls from 70 to
  // 20 because the receipt is checked on saving.
  EXPECT_NEAR(num("select ls_hkje from jxc_lsxsd where gl_djh='XS23050310001'"), 70, 1e-8);
  EXPECT_EQ(text("select ls_note from jxc_lsxsd where gl_djh='XS23050310001'"),
            "旧备注  收款:SK23050510001金额:50，收款日期：2023-05-05 09:30 尾款");
  EXPECT_EQ(text("select k_check from jxc_ysyfk_dj where gl_djh='SK23050510001'"), "1");
  EXPECT_NEAR(num("select kh_lwje from jxc_khxx where kh_sn='100001'"), 20, 1e-8);
  // The ledger was read again: the receipt stands below the sale.
  ASSERT_EQ(screen.cxGrid->rowCount(), 2);
  EXPECT_EQ(screen.cxGrid->str(1, "gl_djh"), "SK23050510001");
}

// Without the right to change receipt dates the date stays today; a sale whose account is no
// longer in the list opens with none and is refused until one is chosen; Esc saves nothing.
TEST_P(AccountsScreens, ReceiptDialogRefusalsAndTheDateRight) {
  dm().execSql(
      "insert into jxc_lsxsd (gl_djh,kh_sn,u_sn,ls_yfje,ls_sfje,ls_yhje,ls_hkje,ls_kmmc,ls_status) "
      "values ('XS23050310001','100001','999999',100,0,0,0,'旧账户',1)");
  // The single 0 takes the date right from the role. It takes effect for the dialog built next
  // without a new sign-in.
  dm().execSql("update jxc_role set wlzk=? where r_sn=?",
               {QStringLiteral("1111111111011111111111111"), loginState().roleSn});
  TF_Yskgl_Sk sk("XS23050310001");
  EXPECT_EQ(sk.objectName(), "TF_Yskgl_Sk");
  EXPECT_FALSE(sk.dateCg->isEnabled());
  EXPECT_EQ(sk.dateCg->date(), QDate(2023, 5, 6));
  EXPECT_EQ(sk.comUser->currentIndex(), 0);  // the document's handler is not among the staff
  // Unlike the handler, which falls back to the first entry, an unknown account leaves the box
  // empty.
  EXPECT_EQ(sk.comYhzh->currentIndex(), -1);
  ScriptedMessages messages;
  messages.expectInfo("请选择收款账户！");
  sk.btnSave->click();
  // With the account chosen, the zero amount is the only reason left for the second refusal.
  sk.comYhzh->setCurrentIndex(sk.comYhzh->findText("现金"));
  sk.tje->setValue(0);
  messages.expectInfo("收款不能为0！");
  sk.btnSave->click();
  EXPECT_TRUE(messages.allConsumed());
  QTest::keyClick(&sk, Qt::Key_Escape);
  EXPECT_EQ(sk.result(), int(QDialog::Rejected));
  // Empty, not 0: callers can tell a cancelled dialog from a saved one.
  EXPECT_FALSE(sk.paidAmount());
  EXPECT_EQ(count("select count(*) from jxc_ysyfk_dj"), 0);
  EXPECT_NEAR(num("select ls_hkje from jxc_lsxsd where gl_djh='XS23050310001'"), 0, 1e-8);
}

// "增加" without a customer says so, opens the customer list with the keyboard in it, and the
// choice goes on to the receipt's own form.
TEST_P(AccountsScreens, AddWithoutACustomerAsksForOneAndGoesOnToTheForm) {
  ScriptedMessages messages;
  TF_Ysksk screen;
  screen.show();
  messages.expectInfo("请选择客户！");
  screen.btnAdd->click();
  ASSERT_FALSE(screen.picker->isHidden());
  // Asks the screen for its focus widget, which Qt keeps even when the window is not active, as
  // may be the case offscreen.
  EXPECT_TRUE(screen.picker->isAncestorOf(screen.focusWidget()));
  ASSERT_GT(screen.picker->grid()->rowCount(), 0);
  EXPECT_EQ(screen.picker->grid()->currentRow(), 0);
  const QString first = screen.picker->grid()->currentStr("kh_name");
  QString formPartner;
  {
    // Ready before Enter is pressed, since taking the customer opens the form within that key
    // press.
    ModalScript modal;
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d->objectName(), "TF_Ysksk_Sele");
      formPartner = static_cast<MoneyEntryDialog*>(d)->lblPartner->text();
      return int(QDialog::Rejected);
    });
    // The only customer is taken at once; with several Enter moves into the list first.
    QTest::keyClick(screen.focusWidget(), Qt::Key_Return);
    if (!screen.picker->isHidden()) QTest::keyClick(screen.picker->grid()->view(), Qt::Key_Return);
  }
  EXPECT_EQ(formPartner, first);
  // The chosen customer stays on the screen although the form was rejected.
  EXPECT_EQ(screen.partnerEdit->text(), first);
  EXPECT_TRUE(messages.allConsumed());
}

// TEST_P bodies run only for the parameters a suite is instantiated with, here the database
// engines.
VERINTO_ENGINES(AccountsScreens);

}  // namespace
