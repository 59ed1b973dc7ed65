// The purchase receipt screen offscreen: opened from the menu as the main window opens it,
// driven through its buttons, keys and grids, with the message boxes scripted, the modal
// dialogs seen by the modal host and the prints recorded instead of printed.
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "core/ui/placeholder.h"
#include "documents/docfixture.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "documents/ui/spxs_clsele.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"
#include "documents/ui/goodspicker.h"
#include "masterdata/ui/documenthooks.h"
#include "masterdata/ui/user.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/purchasedialogs.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "printrecorder.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::PrintWay;
using documents::ui::QueryView;
using platform::Answer;
using platform::BoxKind;
using testing_support::ScriptedMessages;

namespace {

const QString kSaveAndCheck = QStringLiteral("单据保存后将直接审核，是否确认保存？");
const QString kUnsaved = QStringLiteral("当前单据还未保存，是否保存？");

class CgjhUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm().execSql(QStringLiteral("update jxc_goods set g_sptm='6901' where g_sn='G1'"));
    prints_.install();
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  // Opens the screen from the menu and runs `drive` while it is shown; the screen is then
  // closed as Esc closes it (the close question is the test's to script).
  void open(TF_Cgjh& s, const std::function<void()>& drive) { showFromMenu(s, drive); }
  static void scan(TF_Cgjh& s, const QString& code) {
    s.barcodePanel->edit()->setText(code);
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
  }
  static int headerStatus(const QString& number) {
    return testing_support::count(QStringLiteral("select max(j_status) from jxc_jhd where gl_djh=?"), {number});
  }
  static int headers(const QString& number) {
    return testing_support::count(QStringLiteral("select count(*) from jxc_jhd where gl_djh=?"), {number});
  }
  // A saved, unchecked receipt of one line.
  static QString pendingReceipt(double qty = 2) {
    testing_support::DocHeader h;
    return testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), qty, 10}});
  }
  PrintRecorder prints_;
  std::vector<Printed>& printed_ = prints_.printed;
};
VERINTO_ENGINES(CgjhUiTest);

// Scan a barcode, change the quantity in the grid, save with its check: the receipt is
// posted and the books hold; the next document starts empty under a fresh number.
TEST_P(CgjhUiTest, ScanEditAndSaveWithCheck) {
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  TF_Cgjh s;
  QString number;
  open(s, [&] {
    EXPECT_FALSE(s.barcodePanel->isHidden());
    number = s.jsn->text();
    EXPECT_TRUE(number.startsWith(QStringLiteral("CJ230506")));
    scan(s, QStringLiteral("6901"));
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("jh_sl")), 1);
    emit s.lineGrid()->cellEdited(s.lineGrid()->value(0, QStringLiteral("id")), QStringLiteral("jh_sl"),
                                  QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("jh_sl")), 5);
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 50);
    EXPECT_DOUBLE_EQ(s.tsfje->value(), 50);  // the paid amount follows the payable by default

    ScriptedMessages msgs;
    msgs.expectQuestion(kSaveAndCheck, true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_NE(s.jsn->text(), number);
    EXPECT_TRUE(s.btnOK->isEnabled());
  });
  EXPECT_EQ(headerStatus(number), 1);
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select sum(gl_sl) from jxc_goodslist where gl_djh=?"), {number}), 5);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty()) << testing_support::booksViolations().join("\n").toStdString();
}

// Another desk's lines under the number a fresh entry opens on (staged meanwhile, or left by a
// desk that ended without saving) are not this entry's: its 应付/实付 sum the lines its grid
// shows.
TEST_P(CgjhUiTest, AFreshEntrysTotalsAreItsOwnLines) {
  draftLine(QStringLiteral("CJ23050610001"), QStringLiteral("别人"), QStringLiteral("G2"), 1, 4);
  TF_Cgjh s;
  open(s, [&] {
    EXPECT_EQ(s.jsn->text(), QStringLiteral("CJ23050610001"));
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 0);
    EXPECT_DOUBLE_EQ(s.tsfje->value(), 0);
  });
}

// The strip "同时选择付款账户" comes up once the paid amount has the focus and, on a 1366×768
// desktop, covers neither the number and the supplier at the top nor the amounts, the lines'
// footer or the barcode panel.
TEST_P(CgjhUiTest, ThePaymentAccountStripCoversNothing) {
  TF_Cgjh s;
  open(s, [&] {
    s.resize(1366 - 209, 768 - 190);
    s.show();
    s.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s));
    s.tsfje->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(s.RzPanel_Yhzh->isVisible());
    const auto place = [&](const QWidget* w) { return QRect(w->mapTo(&s, QPoint()), w->size()); };
    const QRect strip = place(s.RzPanel_Yhzh);
    EXPECT_TRUE(QRect(QPoint(), s.size()).contains(strip));
    for (const QWidget* w : std::initializer_list<const QWidget*>{s.jsn, s.tghs, s.comCk, s.dateCg, s.tyfje, s.tsfje,
                                                                  s.comJsfs, s.comUser, s.tnote, s.btnOK})
      EXPECT_FALSE(strip.intersects(place(w))) << w->objectName().toStdString();
    // It lies over the lines, clear of their footer and of the barcode panel.
    EXPECT_TRUE(place(s.lineGrid()->view()).contains(strip));
    EXPECT_FALSE(strip.intersects(place(s.lineGrid()->footerWidget())));
    if (s.barcodePanel->isVisible()) { EXPECT_FALSE(strip.intersects(place(s.barcodePanel))); }
    // Another field takes it away again.
    s.tnote->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(s.RzPanel_Yhzh->isVisible());
  });
}

// The save's four refusals come first, in order; a refused save changes nothing.
TEST_P(CgjhUiTest, SaveRefusalsAndTheCloseQuestion) {
  TF_Cgjh s;
  QString number;
  open(s, [&] {
    number = s.jsn->text();
    {
      ScriptedMessages msgs;
      msgs.expectInfo(QStringLiteral("单据中没有业务发生，不能保存！"));
      s.trigger(DocAction::Save);
    }
    scan(s, QStringLiteral("6901"));
    s.tghs->clear();
    {
      ScriptedMessages msgs;
      msgs.expectInfo(QStringLiteral("请选择供货商！"));
      s.trigger(DocAction::Save);
    }
    // "Yes" to the close question whose save is refused closes the screen; the lines stay.
    ScriptedMessages msgs;
    msgs.expect(BoxKind::YesNoCancel, kUnsaved, Answer::Yes).expectInfo(QStringLiteral("请选择供货商！"));
    EXPECT_TRUE(s.requestClose());
  });
  EXPECT_EQ(linesOf(number, QStringLiteral("测试员")), 1);
  EXPECT_EQ(headers(number), 0);
  // Opened again, the number shows its lines; "No" deletes the operator's lines.
  open(s, [&] {
    EXPECT_EQ(s.jsn->text(), number);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    ScriptedMessages msgs;
    msgs.expect(BoxKind::YesNoCancel, kUnsaved, Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
  EXPECT_EQ(linesOf(number, QStringLiteral("测试员")), 0);
  EXPECT_EQ(headers(number), 0);
}

// With printing on save, the saved receipt goes to the printer at once (mode 2, no dialog)
// and the next document starts.
TEST_P(CgjhUiTest, PrintOnSavePrintsTheStoredReceipt) {
  testing_support::setSetting(QStringLiteral("cs_cs016"), 1);
  testing_support::setSetting(QStringLiteral("cs_shdj"), 0);
  TF_Cgjh s;
  QString number;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    number = s.jsn->text();
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("单据保存后处于“未审核”状态"), true);
    s.trigger(DocAction::Save);
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
  });
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0].way, PrintWay::Direct);
  EXPECT_EQ(printed_[0].number, number);
  EXPECT_EQ(headerStatus(number), 0);
}

// The staff picker's choice refills the handler combo when it says so; the remark picker
// writes the note.  Both get the receipt as their document.
TEST_P(CgjhUiTest, StaffAndRemarkPickersFillTheHeader) {
  auto& hooks = documents::ui::dialogHooks();
  hooks.pickStaff = [](QWidget*, const docs::DocTarget& t) -> std::optional<documents::ui::StaffChoice> {
    EXPECT_EQ(t.kind, &docs::kind("CJ"));
    documents::ui::StaffChoice c;
    c.code = QStringLiteral("200002");
    c.name = QStringLiteral("李四");
    c.refill = true;
    c.handlers = {{QStringLiteral("200001"), QStringLiteral("张三")}, {QStringLiteral("200002"), QStringLiteral("李四")}};
    c.selected = 1;
    return c;
  };
  hooks.pickRemark = [](QWidget*, const docs::DocTarget&) { return std::optional<QString>(QStringLiteral("月结")); };
  TF_Cgjh s;
  open(s, [&] {
    s.trigger(DocAction::PickStaff);
    EXPECT_EQ(s.comUser->count(), 2);
    EXPECT_EQ(s.comUser->currentText(), QStringLiteral("李四"));
    EXPECT_EQ(s.entryValues().handlerSn, QStringLiteral("200002"));
    s.trigger(DocAction::PickRemark);
    EXPECT_EQ(s.tnote->text(), QStringLiteral("月结"));
  });
}

// A save that fails is rolled back and shown; the lines stay and "保存(F5)" works again.
TEST_P(CgjhUiTest, AFailedSaveKeepsTheLinesAndTheSaveButton) {
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  TF_Cgjh s;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    const QString number = s.jsn->text();
    testing_support::injectTableFailure(QStringLiteral("jxc_jhd"));
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(kSaveAndCheck, true).expect(BoxKind::Info, QString());
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    testing_support::removeTableFailure(QStringLiteral("jxc_jhd"));
    EXPECT_EQ(s.jsn->text(), number);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_TRUE(s.btnOK->isEnabled());
    EXPECT_EQ(headers(number), 0);
    ScriptedMessages msgs;
    msgs.expectQuestion(kSaveAndCheck, true);
    s.trigger(DocAction::Save);
    EXPECT_EQ(headerStatus(number), 1);
  });
}

// A date after today is asked about ("No" keeps number, date and lines); an earlier date
// moves the operator's lines to a number of that date.
TEST_P(CgjhUiTest, ChangingTheDateMovesTheLines) {
  TF_Cgjh s;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    const QString number = s.jsn->text();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(QStringLiteral("大于计算机的当前日期：2023-05-06"), false);
      s.dateCg->setDate(QDate(2023, 5, 9));
    }
    EXPECT_EQ(s.dateCg->date(), QDate(2023, 5, 6));
    EXPECT_EQ(s.jsn->text(), number);
    s.dateCg->setDate(QDate(2023, 5, 1));
    EXPECT_TRUE(s.jsn->text().startsWith(QStringLiteral("CJ230501"))) << s.jsn->text().toStdString();
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_EQ(linesOf(number, QStringLiteral("测试员")), 0);
    EXPECT_EQ(linesOf(s.jsn->text(), QStringLiteral("测试员")), 1);
    ScriptedMessages msgs;
    msgs.expect(BoxKind::YesNoCancel, kUnsaved, Answer::No);
    s.requestClose();
  });
}

// What the screen shows follows the cost-price right and the settings of tax, discount,
// freight, invoice, colour and source number.
TEST_P(CgjhUiTest, DisplayFollowsTheRightAndTheSettings) {
  struct Case {
    bool prices;
    int tax, discount, freight, invoice, colour, source;
  } cases[] = {{true, 1, 1, 1, 1, 1, 1}, {true, 0, 0, 0, 0, 0, 0}, {false, 1, 1, 1, 1, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prices << c.tax << c.discount);
    testing_support::setSetting(QStringLiteral("cs_hs"), c.tax);
    testing_support::setSetting(QStringLiteral("cs_jhzk"), c.discount);
    testing_support::setSetting(QStringLiteral("cs_kddy"), c.freight);
    testing_support::setSetting(QStringLiteral("cs_kp"), c.invoice);
    testing_support::setSetting(QStringLiteral("cs_cs026"), c.colour);
    testing_support::setSetting(QStringLiteral("cs_ysdh"), c.source);
    loginState().canSeeCostPrice = c.prices;
    TF_Cgjh s;
    open(s, [&] {
      auto* g = s.lineGrid();
      EXPECT_EQ(g->isColumnVisible(QStringLiteral("jh_dj")), c.prices);
      EXPECT_EQ(g->isColumnVisible(QStringLiteral("jh_zje")), c.prices);
      EXPECT_EQ(g->isColumnVisible(QStringLiteral("jh_taxdj")), c.prices && c.tax);
      EXPECT_EQ(g->isColumnVisible(QStringLiteral("jh_dzl")), c.prices && c.discount);
      EXPECT_EQ(g->isColumnVisible(QStringLiteral("dj")), c.prices && c.discount);
      EXPECT_EQ(g->isColumnVisible(QStringLiteral("color_name")), bool(c.colour));
      EXPECT_EQ(s.tyfje->isVisibleTo(&s), c.prices);
      EXPECT_EQ(s.tyf->isVisibleTo(&s), bool(c.freight));
      EXPECT_EQ(s.tfpno->isVisibleTo(&s), bool(c.invoice));
      EXPECT_EQ(s.tsn2->isVisibleTo(&s), bool(c.source));
      // A field the settings hide takes its caption with it; the others keep theirs.
      for (const QLabel* l : s.findChildren<QLabel*>())
        if (l->buddy()) { EXPECT_EQ(l->isVisibleTo(&s), l->buddy()->isVisibleTo(&s)) << l->text().toStdString(); }
      const auto captionOf = [&](const QWidget* field) {
        for (const QLabel* l : s.findChildren<QLabel*>())
          if (l->buddy() == field) return l;
        return static_cast<const QLabel*>(nullptr);
      };
      for (const QWidget* field : std::initializer_list<const QWidget*>{s.tyfje, s.tyf, s.tbzf, s.tfpno, s.tsn2}) {
        ASSERT_NE(captionOf(field), nullptr);
        EXPECT_EQ(captionOf(field)->isVisibleTo(&s), field->isVisibleTo(&s)) << captionOf(field)->text().toStdString();
      }
      EXPECT_EQ(s.cxGrid2View->isColumnVisible(QStringLiteral("j_yfje")), c.prices);
      EXPECT_EQ(s.cxGrid2View->isColumnVisible(QStringLiteral("j_yf")), bool(c.freight));
      EXPECT_EQ(s.button(DocAction::PrintPendingList)->isEnabled(), c.prices);
    });
  }
}

// Without the entry right (cggl 1) the entry buttons are disabled, no barcode panel is
// offered and F2 and F9 do nothing.
TEST_P(CgjhUiTest, WithoutTheEntryRightNothingIsEntered) {
  dm().execSql(QStringLiteral("update jxc_role set cggl='0'||substr(cggl,2) where r_sn='100001'"));
  documents::ui::dialogHooks().pickGoods = [](QWidget*, const documents::ui::GoodsPickRequest&) {
    ADD_FAILURE() << "the goods picker opened";
    return false;
  };
  TF_Cgjh s;
  open(s, [&] {
    EXPECT_TRUE(s.barcodePanel->isHidden());
    for (DocAction a : {DocAction::AddOld, DocAction::AddNew, DocAction::KitReceipt})
      EXPECT_FALSE(s.button(a)->isEnabled()) << int(a);
    QTest::keyClick(&s, Qt::Key_F2);
    QTest::keyClick(&s, Qt::Key_F9);
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
  });
}

// Printing from the entry keeps the document: same number, same lines, and the print
// carries the entry's number (mode 1, from the screen's values).
TEST_P(CgjhUiTest, PrintingKeepsTheEntry) {
  TF_Cgjh s;
  open(s, [&] {
    scan(s, QStringLiteral("6901"));
    const QString number = s.jsn->text();
    s.trigger(DocAction::PrintDocument);
    s.trigger(DocAction::PreviewDocument);
    ASSERT_EQ(printed_.size(), 2u);
    EXPECT_EQ(printed_[0].way, PrintWay::Dialog);
    EXPECT_EQ(printed_[1].way, PrintWay::Preview);
    EXPECT_EQ(printed_[0].number, number);
    EXPECT_TRUE(printed_[0].templateFile.contains(QStringLiteral("cgjh")));
    EXPECT_EQ(s.jsn->text(), number);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    ScriptedMessages msgs;
    msgs.expect(BoxKind::YesNoCancel, kUnsaved, Answer::No);
    s.requestClose();
  });
}

// With the chooser setting on, a print offers the chooser first; its click changes the
// template name only.  The continuous print of three goes out directly, without it.
TEST_P(CgjhUiTest, ChooserBeforePrintingNeverInContinuousPrint) {
  testing_support::setSetting(QStringLiteral("cs_cs011"), 1);
  const QStringList numbers{pendingReceipt(), pendingReceipt(), pendingReceipt()};
  TF_Cgjh s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 3);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(QStringLiteral("您的操作将打印当前查询中的所有单据"), true);
      s.trigger(DocAction::ContinuousPrint);
    }
    EXPECT_EQ(printed_.size(), 3u);
    for (const Printed& p : printed_) EXPECT_EQ(p.way, PrintWay::Direct);
    QStringList got;
    for (const Printed& p : printed_) got << p.number;
    EXPECT_EQ(got, numbers);
    printed_.clear();
    s.trigger(DocAction::ViewPending);  // the chooser comes next
    return QDialog::Rejected;
  });
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_PrinSele"));
    d->findChild<QRadioButton*>(QStringLiteral("rPrin2"))->click();
    return QDialog::Accepted;
  });
  s.openFromMenu();
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_TRUE(printed_[0].templateFile.contains(QStringLiteral("cgjh2"))) << printed_[0].templateFile.toStdString();
  EXPECT_EQ(printed_[0].number, numbers[0]);
  EXPECT_EQ(headerStatus(numbers[0]), 0);  // viewing changes nothing
}

// The pending tab: check one, check all with a vanished header (reported, the walk goes
// on), delete one.
TEST_P(CgjhUiTest, PendingCheckCheckAllAndDelete) {
  const QString a = pendingReceipt(), b = pendingReceipt(), c = pendingReceipt(), d = pendingReceipt();
  TF_Cgjh s;
  open(s, [&] {
    s.showTab(DocTab::Pending);
    QTest::keyClick(&s, Qt::Key_F2);  // F2 searches on this tab
    ASSERT_EQ(s.cxGrid2View->rowCount(), 4);
    EXPECT_EQ(s.cxGrid3View->rowCount(), 1);  // the lines of the current receipt
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"), true);
      s.trigger(DocAction::CheckPending);
    }
    EXPECT_EQ(headerStatus(a), 1);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 3);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
      s.trigger(DocAction::DeletePending);
    }
    EXPECT_EQ(headers(b), 0);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    dm().execSql(QStringLiteral("delete from jxc_jhd where gl_djh=?"), {c});  // another operator deletes it
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true).expectInfo(c);
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
  });
  EXPECT_EQ(headerStatus(d), 1);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// A line edited on the pending tab rewrites its receipt's totals; the list shows them.
TEST_P(CgjhUiTest, PendingLineEditRewritesTheTotals) {
  const QString a = pendingReceipt(2);
  TF_Cgjh s;
  open(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid3View->rowCount(), 1);
    emit s.cxGrid3View->cellEdited(s.cxGrid3View->value(0, QStringLiteral("id")), QStringLiteral("jh_sl"),
                                   QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(s.cxGrid3View->num(0, QStringLiteral("jh_sl")), 3);
    EXPECT_DOUBLE_EQ(s.cxGrid2View->num(0, QStringLiteral("j_yfje")), 30);
  });
  EXPECT_DOUBLE_EQ(testing_support::num(QStringLiteral("select j_yfje from jxc_jhd where gl_djh=?"), {a}), 30);
}

// The query: cancel one, cancel all with the count message; the whole return hands the
// receipt to the return screen (a placeholder yet), the whole issue to the issue screen;
// a receipt returned in full is refused.
TEST_P(CgjhUiTest, QueryCancelsAndHandOffs) {
  const QString a = pendingReceipt(), b = pendingReceipt(), c = pendingReceipt();
  for (const QString& n : {a, b, c}) ASSERT_TRUE(docs::runCheck(receipt(), n).posted());
  TF_Cgjh s;
  open(s, [&] {
    s.showTab(DocTab::Query);
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 3);
    s.queryGrid(QueryView::Documents)->locate(QStringLiteral("djh"), c);
    {
      ScriptedMessages msgs;
      msgs.expect(BoxKind::YesNo, QString(), Answer::Yes);
      s.trigger(DocAction::CancelCheck);
    }
    EXPECT_EQ(headerStatus(c), 0);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 2);
    s.setQueryView(QueryView::Summary);
    {
      ScriptedMessages msgs;
      msgs.expectInfo(QStringLiteral("取消审核只能在单据表进行！"));
      s.trigger(DocAction::CancelAll);
    }
    s.setQueryView(QueryView::Documents);
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("您的操作将取消当前界面中所有已审核的单据"), true)
        .expectInfo(QStringLiteral("取消审核完成，共 2 个单据，\r\n\r\n取消审核 2 个单据"));
    s.trigger(DocAction::CancelAll);
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(headerStatus(a), 0);
  EXPECT_EQ(headerStatus(b), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

TEST_P(CgjhUiTest, HandOffsReachTheReturnAndIssueScreens) {
  const QString a = pendingReceipt();
  ASSERT_TRUE(docs::runCheck(receipt(), a).posted());
  struct Case {
    DocAction action;
    const char* screen;
  } cases[] = {{DocAction::HandOffReturn, "TF_Cgth"}, {DocAction::HandOffIssue, "TF_Bmly"}};
  for (const Case& c : cases) {
    loginState().handOvers.clear();
    TF_Cgjh s;
    open(s, [&] {
      s.showTab(DocTab::Query);
      s.trigger(DocAction::SearchQuery);
      s.trigger(c.action);
    });
    ASSERT_EQ(loginState().handOvers.size(), 1u) << c.screen;
    const docs::DocTarget t = loginState().handOvers.front();
    EXPECT_EQ(t.number, a);
    ASSERT_NE(t.kind, nullptr);
    EXPECT_EQ(QString::fromLatin1(t.kind->screenClass), QString::fromLatin1(c.screen));
  }
  // A receipt already returned in full is refused and the screen stays.
  loginState().handOvers.clear();
  dm().execSql(QStringLiteral("update jxc_jhd set j_th=1 where gl_djh=?"), {a});
  TF_Cgjh s;
  open(s, [&] {
    s.showTab(DocTab::Query);
    s.trigger(DocAction::SearchQuery);
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
    s.trigger(DocAction::HandOffReturn);
    EXPECT_TRUE(s.isVisible() || !s.result());
  });
  EXPECT_TRUE(loginState().handOvers.empty());
}

// The list prints go out on their own templates, with the rows the grid shows.
TEST_P(CgjhUiTest, ListPrintsUseTheirTemplates) {
  const QString a = pendingReceipt();
  const QString b = pendingReceipt();
  ASSERT_TRUE(docs::runCheck(receipt(), b).posted());
  TF_Cgjh s;
  open(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    s.trigger(DocAction::PrintPendingList);
    s.showTab(DocTab::Query);
    printEachQueryView(s);
  });
  QStringList files;
  for (const Printed& p : printed_) files << QFileInfo(p.templateFile).baseName();
  EXPECT_EQ(files, (QStringList{"cgjhdsh", "cgjhdjb", "cgjhhzb", "cgjhmxb"}));
  for (const Printed& p : printed_) EXPECT_EQ(p.way, PrintWay::Preview);
}

// The kit receipt adds the materials times the sets and takes the kit's remark; a kit of
// no sets is refused by the picker's rule and adds nothing.
TEST_P(CgjhUiTest, KitReceiptAddsTheMaterials) {
  dm().execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values ('G2','G1',3)"));
  TF_Cgjh s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    s.trigger(DocAction::KitReceipt);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, QStringLiteral("jh_sl")), 6);
    EXPECT_TRUE(s.tnote->text().contains(QStringLiteral("配料入库")));
    ScriptedMessages msgs;
    msgs.expect(BoxKind::YesNoCancel, kUnsaved, Answer::No);
    s.requestClose();
    return QDialog::Rejected;
  });
  modal.then([&](QDialog* d) {
    auto* picker = qobject_cast<TF_Spxs_Clsele*>(d);
    EXPECT_NE(picker, nullptr);
    if (!picker) return int(QDialog::Rejected);
    picker->selectRow(0);
    picker->tsl->setValue(2);
    picker->confirm();
    return d->result();
  });
  s.openFromMenu();
}

// F2 opens the goods picker on the document being entered: every goods of the list picked
// at 2 each becomes a line of the receipt and its payable; "修改" opens the line editor on the
// current line.
TEST_P(CgjhUiTest, F2PicksGoodsIntoTheReceiptAndModifyOpensTheEditor) {
  purchasing::installDocumentDialogs();
  const int goods = testing_support::count(QStringLiteral("select count(*) from jxc_goods where g_sn<>'00000000'"));
  ASSERT_GE(goods, 2);
  TF_Cgjh s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    QTest::keyClick(&s, Qt::Key_F2);
    EXPECT_EQ(s.lineGrid()->rowCount(), goods);
    EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and jh_sl=2"),
                                     {s.jsn->text()}),
              goods);
    double total = 0;
    for (int r = 0; r < s.lineGrid()->rowCount(); ++r) total += s.lineGrid()->num(r, QStringLiteral("jh_zje"));
    EXPECT_GT(total, 0);
    EXPECT_DOUBLE_EQ(s.tyfje->value(), total);
    s.trigger(DocAction::ModifyLine);
    ScriptedMessages msgs;
    msgs.expect(BoxKind::YesNoCancel, kUnsaved, Answer::No);
    s.requestClose();
    return QDialog::Rejected;
  });
  modal.then([](QDialog* d) {
    auto* picker = qobject_cast<documents::ui::GoodsPickerDialog*>(d);
    EXPECT_NE(picker, nullptr);
    if (!picker) return int(QDialog::Rejected);
    picker->activeList()->selectAll();
    d->findChild<QLineEdit*>(QStringLiteral("tsl"))->setText(QStringLiteral("2"));
    picker->pickSelected();
    picker->confirm();
    return d->result();
  });
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgjh_Sele"));
    return int(QDialog::Rejected);
  });
  s.openFromMenu();
}

// With the master-data dialogs installed, the handler button opens the staff picker and the
// handler combo shows the buyer picked there.
TEST_P(CgjhUiTest, TheHandlerButtonOpensTheStaffPickerAndTheComboShowsTheChoice) {
  testing_support::addStaff(QStringLiteral("200009"), QStringLiteral("采购甲"));
  dm().execSql(QStringLiteral("update jxc_user set u_cg=1,u_jy=0,ck_sn='-1' where u_sn='200009'"));
  masterdata::installDocumentDialogs();
  TF_Cgjh s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    s.trigger(DocAction::PickStaff);
    EXPECT_EQ(s.comUser->currentText(), QStringLiteral("采购甲"));
    EXPECT_EQ(s.entryValues().handlerSn, QStringLiteral("200009"));
    return QDialog::Rejected;
  });
  modal.then([](QDialog* d) {
    auto* picker = qobject_cast<TF_User2*>(d);
    EXPECT_NE(picker, nullptr);
    if (!picker || picker->grid()->locate(QStringLiteral("u_name"), QStringLiteral("采购甲")) < 0) return int(QDialog::Rejected);
    picker->confirm();
    return d->result();
  });
  s.openFromMenu();
}


// With money decimals 4 (totals following them) the freight box takes 4 decimals: 10.005 is
// typed as it stands, stored as that figure, and booked as that one figure (the freight's
// cash row at the check).
TEST_P(CgjhUiTest, FreightTakesTheAmountDecimals) {
  testing_support::setSetting(QStringLiteral("cs_xsws"), 4);
  testing_support::setSetting(QStringLiteral("cs_kddy"), 1);
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  TF_Cgjh s;
  QString number;
  open(s, [&] {
    number = s.jsn->text();
    scan(s, QStringLiteral("6901"));
    EXPECT_EQ(s.tyf->decimals(), 4);
    EXPECT_EQ(s.tsfje->decimals(), 4);
    QLineEdit* typed = s.tyf->findChild<QLineEdit*>();
    ASSERT_NE(typed, nullptr);
    typed->clear();
    QTest::keyClicks(typed, QStringLiteral("10.005"));
    EXPECT_EQ(typed->text(), QStringLiteral("10.005"));
    EXPECT_DOUBLE_EQ(s.tyf->figure(), 10.005);
    ScriptedMessages msgs;
    msgs.expectQuestion(kSaveAndCheck, true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_NEAR(testing_support::num(QStringLiteral("select j_yf from jxc_jhd where gl_djh=?"), {number}), 10.005, 1e-9);
  EXPECT_NEAR(testing_support::num(QStringLiteral("select sum(xj_je) from jxc_xjyh where gl_djh=? and xj_dlx='费用付款'"),
                                   {number}),
              -10.005, 1e-9);
}

}  // namespace
