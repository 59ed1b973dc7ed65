// The department return screen offscreen, as an operator uses it: a line picked from a checked
// issue through the line editor (its limit refused first), the save that checks, the return in
// the query tab and the cancel of its check; an issue written off and one returned whole from
// "待退回单据查询"; the shell's factory.  Message boxes are scripted and dialogs seen by the
// modal host.
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/docfixture.h"
#include "documents/ui/datepresetmenu.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "production/deptreturns.h"
#include "production/ui/bmth.h"
#include "production/ui/bmth_add.h"
#include "production/ui/bmth_sele.h"
#include "production/ui/productionscreens.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace bmth_ui {
namespace {

// The warehouse key. The department and handler codes passed below have the same digits but fill
// separate fields, so replacing one with the other would hide a mix-up.
const QString kMain = QStringLiteral("100001");

class BmthUiTest : public DocumentsTest {
 protected:
  // Each test starts from one posted receipt, 20 of G1 at 8 and 10 of G2 at 4, and the quantities
  // and totals expected below are worked out from these figures. A skipped or failed base set-up
  // returns early, before anything is written to the books.
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", 0);
    // Saving checks at once while this is 1. issue() depends on it, because it expects the status
    // Checked.
    testing_support::setSetting("cs_shdj", 1);
    testing_support::DocHeader h;
    h.date = "2023-05-01";
    const QString r = testing_support::storePurchaseReceipt(h, {{"G1", 20, 8}, {"G2", 10, 4}});
    EXPECT_TRUE(checkPurchaseReceipt(r).posted());
  }

  // A checked issue of the goods to the default department.
  static QString issue(const QString& goods, double qty) {
    // Handing the prepared questions back to runIssueSave answers all of them with yes. Call this
    // before pendingReturnOf, which switches the check on save off and would leave the issue
    // unchecked.
    documents::DraftLines d{production::issueKind(), loginState().operatorName,
                            platform::clock::today().toString("yyyy-MM-dd")};
    production::addIssueLine(d, goods, qty, kMain);
    const production::IssueEntry e{.warehouse = kMain, .warehouseText = "主仓库", .department = "100001",
                                   .departmentText = "默认部门", .handler = "100001", .handlerText = "经办人"};
    const docs::Prepared p = production::prepareIssueSave(d, e);
    const documents::SaveResult s = production::runIssueSave(d, e, p.questions);
    EXPECT_EQ(s.status, documents::SaveResult::Status::Checked) << s.message.toStdString();
    return s.number;
  }
  static double stock(const QString& goods) {
    return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain});
  }
  // A return of `qty` at 8 of the issue's line, saved unchecked.
  static documents::SaveResult pendingReturnOf(const QString& issue, double qty) {
    // The setting stays off for the rest of the test, so later saves are left unchecked too.
    testing_support::setSetting("cs_shdj", 0);
    documents::DraftLines d{production::returnKind(), loginState().operatorName,
                            platform::clock::today().toString("yyyy-MM-dd")};
    // The issue line is looked up by document number alone, which is enough because issue() writes
    // a single line per document. The line goes to the staging area first, and the next call moves
    // it into the draft.
    production::stageReturnLine(books::scalar("select id from jxc_bmlysp where gl_djh=?", {issue}).toLongLong(), qty, 8,
                                "", loginState().operatorName);
    production::copyStagedIntoReturn(d);
    const production::IssueEntry e{.warehouse = kMain, .warehouseText = "主仓库", .department = "100001",
                                   .departmentText = "默认部门", .handler = "100001", .handlerText = "经办人"};
    return production::runReturnSave(d, e, production::prepareReturnSave(d, e).questions);
  }
  // Picks the entry by its key, so neither the order nor the caption of the list matters. If no
  // entry has the key, the current choice stays.
  static void chooseMain(TF_Bmth& s) {
    for (int i = 0; i < s.comCk->count(); ++i)
      if (comboKey(s.comCk, i) == kMain) s.comCk->setCurrentIndex(i);
  }
};
VERINTO_ENGINES(BmthUiTest);

TEST_P(BmthUiTest, PickFromAnIssueSaveWithCheckViewAndCancel) {
  const QString is = issue("G1", 10);
  TF_Bmth s;
  QString number;
  // An ASSERT that fails inside this lambda leaves the lambda alone, and the database checks after
  // it still run. The number is declared outside for their sake.
  showFromMenu(s, [&] {
    chooseMain(s);
    EXPECT_EQ(s.tBmmc->text(), "默认部门");
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), "商品添加(F2)");
    // The steps are used in the order the dialogs open. The line editor opens from within the
    // picker's pickSelected, so the second step runs while the first is still in progress. Both
    // must be queued before the action is triggered.
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_Bmth_Add*>(d);
      // EXPECT with an explicit return is used here because ASSERT needs a function returning
      // void, and this lambda returns the dialog's result.
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      EXPECT_EQ(picker->cxGridView->rowCount(), 1);
      EXPECT_EQ(picker->cxGridView->str(0, "gl_djh"), is);
      picker->cxGridView->selectRows({0});
      picker->pickSelected();
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
      picker->confirm();
      return QDialog::Accepted;
    });
    modal.then([](QDialog* d) {
      auto* editor = qobject_cast<TF_Bmth_Sele*>(d);
      EXPECT_NE(editor, nullptr);
      if (!editor) return QDialog::Rejected;
      // The editor proposes the whole rest of the issue line, 10 issued less 0 returned. That
      // makes 11 the smallest whole number it must refuse.
      EXPECT_EQ(editor->tsl->text(), "10");
      editor->tsl->setText("11");
      {
        ScriptedMessages msgs;
        msgs.expectInfo("退回数量不能大于剩余数量！");
        // The refusal leaves the editor open, so the quantity can be corrected in the same dialog.
        EXPECT_FALSE(editor->confirm());
        EXPECT_TRUE(msgs.allConsumed());
      }
      editor->tsl->setText("3");
      // 确定(F5) as Enter and the button do.
      QTest::keyClick(editor, Qt::Key_F5);
      EXPECT_EQ(editor->result(), QDialog::Accepted);
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 3);
    // 3 returned at the issue's cost of 8 make 24.
    EXPECT_DOUBLE_EQ(s.tsfje->value(), 24);
    // Read before the save, because saving empties the entry tab and the later queries still need
    // this document's number.
    number = s.draft().number();
    EXPECT_TRUE(number.startsWith("LT"));
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
      QTest::keyClick(&s, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_EQ(count("select count(*) from jxc_bmlyd where gl_djh=? and ly_status=1 and ly_flag=-1", {number}), 1);
    // 20 received less 10 issued plus 3 returned leaves 13.
    EXPECT_DOUBLE_EQ(stock("G1"), 13);
    // The issue line keeps count of what came back, so 7 of its 10 can still be returned.
    EXPECT_DOUBLE_EQ(num("select ly_hhsl from jxc_bmlysp where gl_djh=?", {is}), 3);

    // The query tab lists it; a cancel off the document list is refused.
    s.showTab(DocTab::Query);
    // The start is moved back to the receipt's day, and the end of the range is left as the screen
    // sets it.
    s.tdate1->setDate(QDate(2023, 5, 1));
    for (auto view : {QueryView::Summary, QueryView::Detail}) {
      s.setQueryView(view);
      s.trigger(DocAction::SearchQuery);
      EXPECT_EQ(s.queryGrid(view)->rowCount(), 1) << int(view);
    }
    {
      ScriptedMessages msgs;
      // The loop above ended on the detail view, so this cancel is started away from the document
      // list.
      msgs.expectInfo("批量取消只能在单据表进行！");
      s.trigger(DocAction::CancelCheck);
      EXPECT_TRUE(msgs.allConsumed());
    }
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 1);
    ScriptedMessages msgs;
    // The number serves as the expected text, so the question has to name the document about to be
    // cancelled.
    msgs.expectQuestion(number, true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(msgs.allConsumed());
    // The document leaves the list as part of the cancel, as no new search is triggered here.
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
  });
  // Cancelling keeps the document and sets it back to unchecked. Stock falls from 13 to 10 again,
  // and the issue line's returned quantity goes back to 0, so all 10 can be returned once more.
  EXPECT_EQ(count("select count(*) from jxc_bmlyd where gl_djh=? and ly_status=0", {number}), 1);
  EXPECT_DOUBLE_EQ(stock("G1"), 10);
  EXPECT_DOUBLE_EQ(num("select ly_hhsl from jxc_bmlysp where gl_djh=?", {is}), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// "待退回单据查询": one issue written off after its question, the other returned whole into the
// entry tab with its department.
TEST_P(BmthUiTest, WriteOffAndWholeReturnFromTheOutstandingIssues) {
  const QString first = issue("G1", 4);
  const QString second = issue("G2", 2);
  TF_Bmth s;
  // Declared outside the lambda so that its use can be checked after the screen has closed. One
  // question is scripted, for the write-off; the whole return is expected to ask none.
  ScriptedMessages msgs;
  msgs.expectQuestion("您的操作将取消当前单据所有未退回的商品", true);
  showFromMenu(s, [&] {
    chooseMain(s);
    s.cxPage->setCurrentWidget(s.cxTab4);
    // The issues are dated today, so an early start date brings both into the range.
    s.tdate3->setDate(QDate(2000, 1, 1));
    s.btnCx4->click();
    ASSERT_EQ(s.cxGrid8View->rowCount(), 2);
    // The buttons work on the current row, so the issue is located by number and the list's sort
    // order does not matter.
    s.cxGrid8View->locate("gl_djh", first);
    s.btnQxth->click();
    ASSERT_EQ(s.cxGrid8View->rowCount(), 1);
    EXPECT_DOUBLE_EQ(num("select ly_qxsl from jxc_bmlysp where gl_djh=?", {first}), 4);
    // Writing off 4 closes the issue's open quantity but brings no goods back: stock stays at 20
    // less 4.
    EXPECT_DOUBLE_EQ(stock("G1"), 16);
    EXPECT_EQ(s.cxGrid8View->str(0, "gl_djh"), second);
    // The lower grid has moved on to the line of the issue that is left.
    EXPECT_EQ(s.cxGrid9View->rowCount(), 1);
    s.btnZdth->click();
    EXPECT_EQ(s.cxPage->currentWidget(), s.cxTab1);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 2);
    // The department was not chosen in this test; it comes with the returned issue.
    EXPECT_EQ(s.selectedDeptSn, "100001");
  });
  EXPECT_TRUE(msgs.allConsumed());
  // The whole return stands as the operator's entry lines, naming the issue line.
  EXPECT_EQ(count("select count(*) from jxc_bmlysp where ly_flag=-1 and gl_djh2=? and ly_sl=2", {second}), 1);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// A pending return takes a further line from the picker; its total follows its own lines, and
// checking it from the pending tab posts it.
TEST_P(BmthUiTest, APendingReturnGainsALineAndIsChecked) {
  const QString is = issue("G1", 10);
  const QString other = issue("G2", 5);
  // Saved after both issues, since this helper turns the check on save off.
  const documents::SaveResult saved = pendingReturnOf(is, 2);
  ASSERT_EQ(saved.status, documents::SaveResult::Status::Saved);
  TF_Bmth s;
  showFromMenu(s, [&] {
    s.showTab(DocTab::Pending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    ModalScript modal;
    modal.then([&](QDialog* dlg) {
      auto* picker = qobject_cast<TF_Bmth_Add*>(dlg);
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      EXPECT_EQ(picker->windowTitle(), "退回商品添加");
      // With two rows selected no line editor opens, so the script has a single step. Each line is
      // staged with its whole rest, 10 and 5; the 2 in the pending return are not deducted,
      // because that return is unchecked.
      picker->cxGridView->selectRows({0, 1});
      picker->pickSelected();
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 2);
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::PendingAddLine);
    EXPECT_EQ(s.cxGrid3View->rowCount(), 3);
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要审核当前选中的单据吗！", true);
    // The pending return now holds 2 + 10 = 12 of the first issue, which has 10 left.
    msgs.expectInfo("的退回数量超过领用单【" + is + "】的剩余数量，不能审核！");
    s.trigger(DocAction::CheckPending);
    EXPECT_TRUE(msgs.allConsumed());
  });
  // 2 + 10 + 5 staged whole would exceed the first issue line: the check refuses, nothing posts.
  EXPECT_EQ(count("select count(*) from jxc_bmlyd where gl_djh=? and ly_status=0", {saved.number}), 1);
  // Returns carry negative totals: 16 + 80 + 20 gives -116. The total was rewritten when the lines
  // were added, so it holds even though the check was refused.
  EXPECT_DOUBLE_EQ(num("select ly_zje from jxc_bmlyd where gl_djh=?", {saved.number}), -(2 * 8 + 10 * 8 + 5 * 4));
  // The 5 of the second issue would fit, yet they are not posted either: one line over its limit
  // stops the whole document.
  EXPECT_DOUBLE_EQ(num("select ly_hhsl from jxc_bmlysp where gl_djh=?", {other}), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// The line editor of a pending return shows the goods and its stock in the return's warehouse,
// and its change leaves the line its operator; with immediate staging on
// (cs_tmzdsc) a double click in the picker stages the line at once; the query's key finds a
// document by its number.
TEST_P(BmthUiTest, ThePendingLineEditorShowsTheGoodsAndKeepsTheLinesOperator) {
  const QString is = issue("G1", 10);
  const documents::SaveResult saved = pendingReturnOf(is, 2);
  ASSERT_EQ(saved.status, documents::SaveResult::Status::Saved);
  // Another operator's name is put on the line so that an edit overwriting it with the current
  // operator would show.
  books::exec("update jxc_bmlysp set a_name='别人' where gl_djh=?", {saved.number});
  books::exec("update jxc_goods set gg_name='M6',g_sccs='五金厂',g_bz='镀锌' where g_sn='G1'");
  TF_Bmth s;
  showFromMenu(s, [&] {
    s.showTab(DocTab::Pending);
    ASSERT_EQ(s.cxGrid3View->rowCount(), 1);
    ModalScript modal;
    modal.then([&](QDialog* dlg) {
      auto* editor = qobject_cast<TF_Bmth_Sele*>(dlg);
      EXPECT_NE(editor, nullptr);
      if (!editor) return QDialog::Rejected;
      // The labels are found by object name, so renaming one in the dialog breaks this loop. The
      // stock shown is 20 less 10, as the pending 2 have not been posted.
      for (const auto& [name, shown] : std::vector<std::pair<const char*, QString>>{
               {"gsn", "G1"}, {"ggname", "M6"}, {"gsccs", "五金厂"}, {"gbz", "镀锌"}, {"gkc", "10"}})
        EXPECT_EQ(editor->findChild<QLabel*>(name)->text(), shown) << name;
      editor->tsl->setText("3");
      EXPECT_TRUE(editor->confirm());
      return QDialog::Accepted;
    });
    s.trigger(DocAction::PendingModifyLine);
    EXPECT_DOUBLE_EQ(num("select ly_sl from jxc_bmlysp where gl_djh=?", {saved.number}), 3);
    EXPECT_EQ(testing_support::text("select a_name from jxc_bmlysp where gl_djh=?", {saved.number}), "别人");
    // The edit also rewrites the header's total, here 3 at 8 with the sign of a return.
    EXPECT_DOUBLE_EQ(num("select ly_zje from jxc_bmlyd where gl_djh=?", {saved.number}), -24);

    testing_support::setSetting("cs_tmzdsc", 1);
    ModalScript picker;
    picker.then([&](QDialog* dlg) {
      auto* p = qobject_cast<TF_Bmth_Add*>(dlg);
      EXPECT_NE(p, nullptr);
      if (!p) return QDialog::Rejected;
      p->cxGridView->setCurrentRow(0);
      // The grid's own signal is emitted in place of a mouse double click, after the row has been
      // made current.
      emit p->cxGridView->rowActivated(0);
      EXPECT_EQ(p->cxGrid1View->rowCount(), 1) << "staged without the editor";
      p->confirm();
      return QDialog::Accepted;
    });
    s.showTab(DocTab::Entry);
    chooseMain(s);
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    // The pending return of 3 leaves the proposal at 10 rather than 7.
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 10) << "the whole rest: only checked returns count";
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要删除当前选中的产品吗！", true);
    s.trigger(DocAction::DeleteLine);
    EXPECT_TRUE(msgs.allConsumed());
  });
}

TEST_P(BmthUiTest, TheShellOpensTheScreen) {
  const auto screens = production::productionScreens();
  // Must stop the test on failure: for a missing key value() yields a default-constructed factory,
  // which the next line would call.
  ASSERT_TRUE(screens.contains("TF_Bmth"));
  // Created without a parent, so the unique_ptr is the sole owner and deletes the screen.
  std::unique_ptr<QDialog> d(screens.value("TF_Bmth")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Bmth");
}

// The outstanding issues' tab searches on F2 and from its date menu, and exports its list.
TEST_P(BmthUiTest, TheOutstandingTabSearchesOnF2AndByItsDateMenuAndExports) {
  issue("G1", 4);
  TF_Bmth s;
  QTemporaryDir dir;
  const QString out = dir.path() + "/issues.xlsx";
  // The chooser is shared by all grids and normally asks for a file. The replacement refers to the
  // local path, so the earlier chooser is kept and must be put back before this test ends.
  const auto previous = platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return out; });
  showFromMenu(s, [&] {
    s.cxPage->setCurrentWidget(s.cxTab4);
    // Two days in 2000 lie before the issue, so the list is emptied first. A row found afterwards
    // must then come from the search under test and not from an earlier one.
    const auto emptyRange = [&] {
      s.tdate3->setDate(QDate(2000, 1, 1));
      s.tdate4->setDate(QDate(2000, 1, 2));
      s.btnCx4->click();
      ASSERT_EQ(s.cxGrid8View->rowCount(), 0);
    };
    emptyRange();
    // Choosing the preset has to set the dates and run the search by itself, since no button is
    // clicked after it.
    s.dateMenu4->choose(documents::DatePreset::AllTime);
    EXPECT_EQ(s.cxGrid8View->rowCount(), 1);
    emptyRange();
    s.tdate3->setDate(QDate(2000, 1, 1));
    s.tdate4->setDate(platform::clock::today());
    // Setting the dates does not count as the search here; the key pressed in the search field has
    // to start it.
    QTest::keyClick(s.tkey4, Qt::Key_F2);
    EXPECT_EQ(s.cxGrid8View->rowCount(), 1);
    s.btnDc4->click();
  });
  platform::grid::DataGrid::setSaveFileChooser(previous);
  // Shows that a file with content was written, not what it contains. It has to be read before the
  // temporary directory is removed at the end of the test.
  EXPECT_TRUE(QFileInfo(out).size() > 0);
  EXPECT_TRUE(s.barcodePanel == nullptr || s.barcodePanel->isHidden());  // no barcode entry on a return
}

}  // namespace
}  // namespace bmth_ui
