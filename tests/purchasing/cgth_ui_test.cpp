// The purchase return screen offscreen: a receipt returned in full from the receipt query's
// hand-off to a checked return, and the pending tab's check and delete, with the message
// boxes scripted and the modal dialogs seen by the modal host.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/doccheck.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/docfixture.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/purchasedialogs.h"
#include "documents/ui/goodspicker.h"
#include <QTableView>
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "printrecorder.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::text;

namespace {

class CgthUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The shipped templates, as an installed copy has them; prints are recorded.
    testing_support::installShippedReports();
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay way, QWidget*) {
      printed_ << QFileInfo(r.templateFile()).baseName();
      EXPECT_EQ(way, documents::ui::PrintWay::Preview);
      return true;
    };
  }
  void TearDown() override {
    loginState().handOvers.clear();
    documents::ui::resetPrintSink();
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  QStringList printed_;
  static QString checkedReceipt(double qty = 10) {
    testing_support::DocHeader h;
    const QString number = testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), qty, 10}});
    EXPECT_TRUE(checkPurchaseReceipt(number).posted());
    return number;
  }
  // Runs `drive` while the screen is shown; the screen then closes as Esc closes it.
  static void show(QDialog& s, const std::function<int()>& open, const std::function<void()>& drive) {
    ModalScript modal;
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d, &s);
      drive();
      return QDialog::Rejected;
    });
    open();
  }
};
VERINTO_ENGINES(CgthUiTest);

TEST_P(CgthUiTest, AReceiptReturnedInFullFromTheReceiptQueryIsSavedAndChecked) {
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  const QString receipt = checkedReceipt();
  loginState().handOvers.clear();
  TF_Cgjh receipts;
  show(receipts, [&] { return receipts.openFromMenu(); }, [&] {
    receipts.showTab(DocTab::Query);
    receipts.trigger(DocAction::SearchQuery);
    receipts.trigger(DocAction::HandOffReturn);
  });
  ASSERT_EQ(loginState().handOvers.size(), 1u);

  TF_Cgth s;
  QString number;
  show(s, [&] { return s.openHandedOver(); }, [&] {
    EXPECT_EQ(s.currentTab(), DocTab::Entry);
    EXPECT_EQ(s.wholeReturnOf(), receipt);
    number = s.jsn->text();
    EXPECT_TRUE(number.startsWith(QStringLiteral("CT230506")));
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_EQ(s.lineGrid()->str(0, QStringLiteral("gl_djh2")), receipt);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("th_sl")), 10);
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 100);
    EXPECT_FALSE(s.comCk->isEnabled());
    EXPECT_FALSE(s.tghs->isEnabled());
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进退货查询”功能中取消审核！"),
                        true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_TRUE(s.wholeReturnOf().isEmpty());
    EXPECT_TRUE(s.comCk->isEnabled());
  });
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {number}), QStringLiteral("1"));
  EXPECT_NEAR(num(QStringLiteral("select th_yfje from jxc_thd where gl_djh=?"), {number}), -100, 1e-8);
  EXPECT_EQ(text(QStringLiteral("select j_dhdid from jxc_jhd where gl_djh=?"), {receipt}), number);
  EXPECT_NEAR(num(QStringLiteral("select sum(kc_sl) from jxc_kcsp where g_sn='G1'")), 0, 1e-8);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());

  // A second hand-off of the same receipt is refused on the receipt screen.
  loginState().handOvers.clear();
  show(receipts, [&] { return receipts.openFromMenu(); }, [&] {
    receipts.showTab(DocTab::Query);
    receipts.trigger(DocAction::SearchQuery);
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    receipts.trigger(DocAction::HandOffReturn);
  });
  EXPECT_TRUE(loginState().handOvers.empty());
}

TEST_P(CgthUiTest, ThePendingTabChecksDeletesAndNeedsASupplierForGoods) {
  testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  testing_support::setSetting(QStringLiteral("cs_kc"), 0);
  const QString receipt = checkedReceipt(5);
  TF_Cgth s;
  show(s, [&] { return s.openFromMenu(); }, [&] {
    // Without a supplier the picker does not open.
    s.tghs->clear();
    ScriptedMessages none;
    none.expectInfo(QStringLiteral("请选择供货商！"));
    s.trigger(DocAction::AddOld);
    EXPECT_TRUE(none.allConsumed());
  });
  // Two pending returns of 4 each: the stock of 5 covers one.
  QStringList numbers;
  for (int i = 0; i < 2; ++i) {
    testing_support::DocHeader h;
    numbers << testing_support::storePurchaseReturn(h, {{QStringLiteral("G1"), 4, 10}});
  }
  show(s, [&] { return s.openFromMenu(); }, [&] {
    s.showTab(DocTab::Pending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"), true);
    s.cxGrid2View->locate(QStringLiteral("gl_djh"), numbers[0]);
    s.trigger(DocAction::CheckPending);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
    // The other one is short now: the refusal, and it stays pending.
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"), true);
    const QString shortage = documentShortage(QStringLiteral("CT"), numbers[1]);
    ASSERT_FALSE(shortage.isEmpty());
    msgs.expectInfo(shortage);
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
    msgs.expectQuestion(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
    s.trigger(DocAction::DeletePending);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {numbers[0]}), QStringLiteral("1"));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd where gl_djh=?"), {numbers[1]}), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
  Q_UNUSED(receipt);
}

// "是" to the close question with a save that is refused closes the screen and keeps its lines;
// supplier and warehouse stay locked while the return has lines.
TEST_P(CgthUiTest, ARefusedSaveOnClosingClosesTheScreenAndKeepsTheLines) {
  checkedReceipt();
  TF_Cgth s;
  show(s, [&] { return s.openFromMenu(); }, [&] {
    EXPECT_TRUE(s.comCk->isEnabled());
    QStringList items;
    for (const QAction* a : s.findChild<QMenu*>(QStringLiteral("PopupMenu1"))->actions())
      if (!a->text().isEmpty()) items << a->text();
    EXPECT_EQ(items.mid(0, 4), (QStringList{QStringLiteral("增加商品(&W)"), QStringLiteral("修改商品(&X)"),
                                            QStringLiteral("删除商品(&Y)"), QStringLiteral("打印单据(&Z)")}));
    // The dialogs reach the entry's warehouse and supplier through its target.
    EXPECT_EQ(s.entryTarget().warehouse, QStringLiteral("100001"));
    EXPECT_EQ(s.entryTarget().partner, QStringLiteral("100001"));
    dm().execSql(QStringLiteral("insert into jxc_thsp (gl_djh,a_name,g_sn,th_dj,th_sl,th_zsl,th_dzl,th_je,th_zje,th_tax,"
                                "th_taxdj,th_taxje) values (?,'测试员','G1',10,2,2,1,20,20,0,10,0)"),
                 {s.draft().number()});
    s.reloadLines();
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 20);
    EXPECT_FALSE(s.comCk->isEnabled());
    EXPECT_FALSE(s.tghs->isEnabled());
    s.tghs->clear();
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::Yes);
    msgs.expectInfo(QStringLiteral("请选择供货商！"));
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thd")), 0);
  // The refused save closed the screen; its lines stay stored.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp")), 1);
}

// F2 opens the return's picker on the entry's warehouse and supplier; one goods goes through
// the return's line editor, whose line reaches the entry grid and its total.
TEST_P(CgthUiTest, F2PicksAGoodsThroughTheReturnEditor) {
  purchasing::installDocumentDialogs();
  testing_support::setSetting(QStringLiteral("cs_cs032"), 0);
  testing_support::setSetting(QStringLiteral("cs_ct"), 1);
  checkedReceipt();
  TF_Cgth s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    QTest::keyClick(&s, Qt::Key_F2);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("th_sl")), 3);
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 30);
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::No);
    s.requestClose();
    return QDialog::Rejected;
  });
  modal.then([](QDialog* d) {
    auto* picker = qobject_cast<documents::ui::GoodsPickerDialog*>(d);
    EXPECT_NE(picker, nullptr);
    if (!picker) return int(QDialog::Rejected);
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgth_Add"));
    // Only the goods bought from the supplier and in stock in the warehouse.
    EXPECT_EQ(picker->activeList()->model()->rowCount(), 1);
    picker->activeList()->selectRow(0);
    picker->pickSelected();
    picker->confirm();
    return d->result();
  });
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgth_Sele"));
    auto* qty = d->findChild<QLineEdit*>(QStringLiteral("tsl"));
    qty->selectAll();
    QTest::keyClicks(qty, "3");
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  s.openFromMenu();
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_thsp")), 0);  // "否" dropped the lines
}

// Every list prints on its own template; a stored return previews on the return's form.
TEST_P(CgthUiTest, ListsAndStoredReturnsPrint) {
  checkedReceipt();
  testing_support::DocHeader h;
  const QString pending = testing_support::storePurchaseReturn(h, {{QStringLiteral("G1"), 1, 10}});
  const QString checked = testing_support::storePurchaseReturn(h, {{QStringLiteral("G1"), 2, 10}});
  ASSERT_TRUE(checkPurchaseReturn(checked).posted());
  TF_Cgth s;
  show(s, [&] { return s.openFromMenu(); }, [&] {
    s.showTab(DocTab::Pending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    s.trigger(DocAction::PrintPendingList);
    s.trigger(DocAction::ViewPending);
    s.showTab(DocTab::Query);
    printEachQueryView(s);
    // The ledger rows of a return are shown as stored: negative.
    EXPECT_DOUBLE_EQ(s.queryGrid(documents::ui::QueryView::Detail)->num(0, QStringLiteral("gl_sl")), -2);
    s.setQueryView(documents::ui::QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    s.trigger(DocAction::ViewQueried);
  });
  EXPECT_EQ(printed_, (QStringList{"cgthdsh", "cgth", "cgthdjb", "cgthhzb", "cgthmxb", "cgth"}));
  Q_UNUSED(pending);
}

}  // namespace
