// The purchase screens and rules, case by case on fresh books (both engines): the date the next
// document starts on after a save, the receipt screen's rights, the invoice a whole return from
// the receipt and return query takes, a pending return's totals with its balancing line, and
// the automatic print after a save offering the template chooser.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/doccheck.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/docfixture.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/partnerpanel.h"
#include "platform/ui/grid/datagrid.h"
#include "printrecorder.h"
#include "purchasing/returns.h"
#include "purchasing/ui/cgd.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/jthcx.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

using documents::ui::DocAction;
using documents::ui::PrintWay;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::setSetting;
using testing_support::text;

namespace {

const QDate kPartToday(2023, 5, 6);
const QDate kPartEarlier(2023, 5, 1);
const QString kPartSaveQuestion = QStringLiteral("单据保存后处于“未审核”状态");

class PurchasePartFixes : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm().execSql(QStringLiteral("update jxc_goods set g_sptm='6901' where g_sn='G1'"));
    prints_.install();
  }
  // Fresh books for the next case of a table.
  void restart() {
    TearDown();
    SetUp();
  }
  static QString checkedReceipt(const testing_support::DocHeader& h = {}) {
    const QString n = testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), 10, 10}});
    EXPECT_TRUE(checkPurchaseReceipt(n).posted()) << n.toStdString();
    return n;
  }
  static void scan(documents::ui::DocumentScreen& s) {
    s.barcodePanel->edit()->setText(QStringLiteral("6901"));
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
  }
  static void save(QWidget& s) {
    ScriptedMessages msgs;
    msgs.expectQuestion(kPartSaveQuestion, true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
  }
  static void setRight(const char* module, int position, bool on) {
    const QString m = QString::fromLatin1(module);
    dm().execSql(QStringLiteral("update jxc_role set ") + m + QStringLiteral("=substr(") + m + QStringLiteral(",1,?)||?||substr(") +
                     m + QStringLiteral(",?) where r_sn='100001'"),
                 {position - 1, on ? QStringLiteral("1") : QStringLiteral("0"), position + 1});
  }
  PrintRecorder prints_;
};
VERINTO_ENGINES(PurchasePartFixes);

// A document saved on an earlier date: the next receipt or order starts on today under "系统日期"
// (cs_djrq "0") and keeps the date under "上单日期"; the next return starts on today whatever the
// setting says.
TEST_P(PurchasePartFixes, TheNextDocumentAfterASaveStartsOnTheRightDate) {
  enum class Screen { Receipt, Order, Return };
  struct Case {
    const char* name;
    Screen screen;
    const char* djrq;
    QDate next;
  };
  const Case cases[] = {
      {"receipt, today by default", Screen::Receipt, "0", kPartToday},
      {"receipt, previous date kept", Screen::Receipt, "1", kPartEarlier},
      {"order, today by default", Screen::Order, "0", kPartToday},
      {"return, always today", Screen::Return, "1", kPartToday},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) restart();
    first = false;
    setSetting(QStringLiteral("cs_djrq"), QString::fromLatin1(c.djrq).toInt());
    QString saved;
    const auto drive = [&](documents::ui::DraftScreen& s) {
      s.dateCg->setDate(kPartEarlier);
      EXPECT_EQ(s.acceptedDate(), kPartEarlier);
      saved = s.jsn->text();
      EXPECT_TRUE(saved.contains(QStringLiteral("230501"))) << saved.toStdString();
      if (c.screen == Screen::Return) {
        dm().execSql(QStringLiteral("insert into jxc_thsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_zsl,th_dzl,th_je,th_zje,th_tax,"
                                    "th_taxdj,th_taxje) values (?,?,'G1',10,2,2,1,20,20,0,10,0)"),
                     {saved, kMe});
        s.reloadLines();
      } else {
        scan(s);
      }
      ASSERT_EQ(s.lineGrid()->rowCount(), 1);
      save(s);
      EXPECT_EQ(s.lineGrid()->rowCount(), 0);
      EXPECT_EQ(s.dateCg->date(), c.next);
      EXPECT_EQ(s.acceptedDate(), c.next);
      EXPECT_TRUE(s.jsn->text().contains(c.next.toString(QStringLiteral("yyMMdd")))) << s.jsn->text().toStdString();
    };
    switch (c.screen) {
      case Screen::Receipt: {
        TF_Cgjh s;
        showFromMenu(s, [&] { drive(s); });
        EXPECT_EQ(text(QStringLiteral("select j_jhrq from jxc_jhd where gl_djh=?"), {saved}).left(10),
                  QStringLiteral("2023-05-01"));
        break;
      }
      case Screen::Order: {
        TF_Cgd s;
        showFromMenu(s, [&] { drive(s); });
        EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgd where gl_djh=?"), {saved}), 1);
        break;
      }
      case Screen::Return: {
        checkedReceipt();
        TF_Cgth s;
        showFromMenu(s, [&] { drive(s); });
        EXPECT_EQ(text(QStringLiteral("select th_thrq from jxc_thd where gl_djh=?"), {saved}).left(10),
                  QStringLiteral("2023-05-01"));
        break;
      }
    }
  }
}

// "新商品添加(F9)" needs cggl 17 besides cggl 1; the supplier panel's "添加(F8)" and "修改(F9)"
// need "供货商设置" (qtcz 2).
TEST_P(PurchasePartFixes, TheReceiptScreenFollowsTheNewGoodsAndSupplierRights) {
  struct Case {
    const char* module;
    int position;
    bool newGoods, suppliers;
  };
  for (const Case& c : {Case{"cggl", 17, false, true}, Case{"qtcz", 2, true, false}, Case{"cggl", 0, true, true}}) {
    SCOPED_TRACE(std::string(c.module) + " " + std::to_string(c.position));
    if (c.position > 0) setRight(c.module, c.position, false);
    TF_Cgjh s;
    showFromMenu(s, [&] {
      EXPECT_EQ(s.button(DocAction::AddNew)->isHidden(), !c.newGoods);
      EXPECT_EQ(s.partnerPanel->findChild<QPushButton*>(QStringLiteral("btnGhsAdd"))->isHidden(), !c.suppliers);
      EXPECT_EQ(s.partnerPanel->findChild<QPushButton*>(QStringLiteral("btnGhsModi"))->isHidden(), !c.suppliers);
      if (!c.newGoods) {
        // F9 adds no goods: no dialog opens (the modal script would fail on one).
        QTest::keyClick(&s, Qt::Key_F9);
        EXPECT_EQ(s.lineGrid()->rowCount(), 0);
      }
    });
    if (c.position > 0) setRight(c.module, c.position, true);
  }
}

// The receipt and return query's "整单退货" takes the receipt's invoice into the return, which
// saves it (negated, as its amounts); the receipt screen's hand-over leaves it out.
TEST_P(PurchasePartFixes, AWholeReturnFromTheQueryTakesTheReceiptsInvoice) {
  setSetting(QStringLiteral("cs_kp"), 1);
  testing_support::DocHeader h;
  h.invoiceNo = QStringLiteral("FP-0042");
  h.invoice = 88;
  const QString receipt = checkedReceipt(h);
  TF_Cgth s;
  QString number;
  showFromMenu(s, [&] {
    ModalScript inner;
    inner.then([&](QDialog* q) {
      auto* query = qobject_cast<TF_Jthcx*>(q);
      EXPECT_NE(query, nullptr);
      if (!query) return int(QDialog::Rejected);
      EXPECT_GE(query->cxGrid2View->locate(QStringLiteral("djh"), receipt), 0);
      query->btnZdth->click();
      return query->result();
    });
    s.trigger(DocAction::HandOffReturn);
    EXPECT_EQ(s.wholeReturnOf(), receipt);
    EXPECT_EQ(s.tfpno->text(), QStringLiteral("FP-0042"));
    EXPECT_DOUBLE_EQ(s.tfpje->value(), 88);
    number = s.jsn->text();
    save(s);
  });
  EXPECT_EQ(text(QStringLiteral("select th_fpno from jxc_thd where gl_djh=?"), {number}), QStringLiteral("FP-0042"));
  EXPECT_NEAR(num(QStringLiteral("select th_fpje from jxc_thd where gl_djh=?"), {number}), -88, 1e-8);
}

// A pending return's header follows its lines with the balancing goods counted in both
// amounts: after a line is deleted th_yfje = th_sfje = −(every line left), for a return whose
// paid amount followed its total.
TEST_P(PurchasePartFixes, APendingReturnsTotalsCountTheBalancingLine) {
  const QString number = testing_support::storePurchaseReturn(
      {.due = 24, .paid = 21},
      {{QStringLiteral("G1"), 2, 10}, {QStringLiteral("G2"), 1, 4}, {QStringLiteral("00000000"), 1, -3}});
  const qlonglong g2 =
      testing_support::text(QStringLiteral("select id from jxc_thsp where gl_djh=? and g_sn='G2'"), {number}).toLongLong();
  const purchasing::LineDeletion d = purchasing::deletePendingReturnLine(number, g2);
  EXPECT_FALSE(d.headerDeleted);
  EXPECT_NEAR(num(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {number}), -17, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select th_sfje from jxc_thd where gl_djh=?"), {number}), -17, 1e-8);
}

// "采购单保存时自动打印" with "打印采购单时选择打印格式" on: the save offers the chooser first and
// the saved receipt goes straight to the printer on the template chosen.
TEST_P(PurchasePartFixes, TheAutomaticPrintAfterASaveOffersTheChooser) {
  setSetting(QStringLiteral("cs_cs016"), 1);
  setSetting(QStringLiteral("cs_cs011"), 1);
  TF_Cgjh s;
  QString number;
  showFromMenu(
      s,
      [&] {
        scan(s);
        number = s.jsn->text();
        save(s);
      },
      {[](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("TF_PrinSele"));
        d->findChild<QRadioButton*>(QStringLiteral("rPrin2"))->click();
        return int(QDialog::Accepted);
      }});
  ASSERT_EQ(prints_.printed.size(), 1u);
  EXPECT_EQ(prints_.printed[0].way, PrintWay::Direct);
  EXPECT_EQ(prints_.printed[0].number, number);
  EXPECT_TRUE(prints_.printed[0].templateFile.contains(QStringLiteral("cgjh2"))) << prints_.printed[0].templateFile.toStdString();
}

// Another operator's check gives the number to his receipt and moves the lines this operator
// was entering under it: the next line he adds joins them under the new number, which the
// screen opens with a message.
TEST_P(PurchasePartFixes, AnEntryRenumberedByAnotherOperatorsCheckFollowsItsLines) {
  const QString other = QStringLiteral("其他人");
  TF_Cgjh s;
  showFromMenu(s, [&] {
    scan(s);
    const QString number = s.jsn->text();
    testing_support::DocHeader h;
    h.number = number;
    h.enteredBy = other;
    testing_support::DocLine line(QStringLiteral("G2"), 1, 4);
    line.enteredBy = other;
    testing_support::storePurchaseReceipt(h, {line});
    loginState().operatorName = other;
    EXPECT_TRUE(checkPurchaseReceipt(number).posted());
    loginState().operatorName = kMe;
    const QString moved =
        text(QStringLiteral("select gl_newdjh from jxc_djh_moves where gl_djh=? and a_name=?"), {number, kMe});
    ASSERT_FALSE(moved.isEmpty());
    ASSERT_NE(moved, number);

    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("单据") + number + QStringLiteral("已被重新编号为") + moved);
    scan(s);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.jsn->text(), moved);
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and a_name=?"), {moved, kMe}), 2);
    save(s);
  });
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where a_name=? and gl_djh not in "
                                 "(select gl_djh from jxc_jhd)"),
                  {kMe}),
            0);
}

}  // namespace
