// The receipt and return query offscreen: reached from the return screen's "整单退货", it
// hands a receipt over whole, pays against a document, cancels every listed document and
// prints them in a run; its advanced search and supplier picker (both engines).
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "core/doccheck.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/docfixture.h"
#include "documents/ui/classtree.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/datagrid.h"
#include "printrecorder.h"
#include "purchasing/ui/cgth.h"
#include "purchasing/ui/cgth_zdth_search.h"
#include "purchasing/ui/jthcx.h"
#include "purchasing/ui/yfkgl_fk.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"

using documents::ui::DocAction;
using purchasing::KindFilter;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::text;

namespace {

// Runs the receipt and return query as a user would, by clicking its buttons and scripting the
// dialogs and messages that follow, then compares the lists and the stored documents. Tests first
// post their documents through the helpers and only then build the query window, because it reads
// its list when it is created. Modal steps and expected messages have to be queued before the
// click that causes them, since the click returns only after the dialogs have closed. Print jobs
// end up in the recorder, where tests count them and read their template.
class JthcxUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    // A skip or fatal failure in the base SetUp only leaves that function, so it has to be asked
    // for here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    prints_.install();
  }
  // By default 10 pieces at 10, a total of 100, so a paid amount of 30 leaves 70 owing and 100
  // settles the receipt.
  static QString checkedReceipt(const testing_support::DocHeader& h = {}, double qty = 10) {
    const QString n = testing_support::storePurchaseReceipt(h, {{QStringLiteral("G1"), qty, 10}});
    EXPECT_TRUE(checkPurchaseReceipt(n).posted()) << n.toStdString();
    return n;
  }
  // Needs a posted receipt of G1 beforehand, because the goods returned come out of its batch.
  static QString checkedReturn(double qty = 1) {
    const QString n = testing_support::storePurchaseReturn({}, {{QStringLiteral("G1"), qty, 10}});
    EXPECT_TRUE(checkPurchaseReturn(n).posted()) << n.toStdString();
    return n;
  }
  // Locating the number also makes its row the current one, which is the row the buttons act on.
  // The function returns void because ASSERT_GE requires it.
  static void selectNumber(TF_Jthcx& q, const QString& number) {
    ASSERT_GE(q.cxGrid2View->locate(QStringLiteral("djh"), number), 0) << number.toStdString();
  }
  PrintRecorder prints_;
};
VERINTO_ENGINES(JthcxUiTest);

TEST_P(JthcxUiTest, TheReturnScreenPicksAReceiptWholeAndItsSaveMarksTheReceipt) {
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  // The return of 1 takes from the batch received before the receipt returned whole: a line
  // names its batch only for what that batch still holds.
  const QString returned = checkedReceipt();
  // Marks this receipt as already returned whole, without making a return for it.
  books::exec(QStringLiteral("update jxc_jhd set j_th=1 where gl_djh=?"), {returned});
  const QString ret = checkedReturn();
  const QString receipt = checkedReceipt();

  TF_Cgth s;
  QString number;
  ModalScript modal;
  // The outer step is the return screen itself, and the inner script below answers the query
  // window opened from within it.
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d, &s);
    ModalScript inner;
    inner.then([&](QDialog* q) {
      auto* query = qobject_cast<TF_Jthcx*>(q);
      EXPECT_NE(query, nullptr);
      if (!query) return int(QDialog::Rejected);
      // The two receipts and the return.
      EXPECT_EQ(query->cxGrid2View->rowCount(), 3);
      ScriptedMessages msgs;
      msgs.expectInfo(QStringLiteral("单据") + ret + QStringLiteral("不能退货，只有“CJ”开头的单据才能退货！"));
      msgs.expectInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
      // Both refusals leave the query open with nothing chosen, so the third choice can be made in
      // the same window.
      selectNumber(*query, ret);
      query->btnZdth->click();
      selectNumber(*query, returned);
      query->btnZdth->click();
      EXPECT_TRUE(msgs.allConsumed());
      EXPECT_FALSE(query->wholeReturn());
      selectNumber(*query, receipt);
      query->btnZdth->click();
      EXPECT_TRUE(query->wholeReturn());
      return query->result();
    });
    s.trigger(DocAction::HandOffReturn);
    EXPECT_EQ(s.wholeReturnOf(), receipt);
    // Kept now because the saved return is looked up by this number after the screen has closed.
    number = s.jsn->text();
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_FALSE(s.comCk->isEnabled());
    {
      // With a receipt already taken over and not yet saved, a second hand-off is refused instead
      // of replacing it.
      ScriptedMessages msgs;
      msgs.expectInfo(QStringLiteral("请先保存本次的退货单据！"));
      s.trigger(DocAction::HandOffReturn);
      EXPECT_TRUE(msgs.allConsumed());
    }
    ScriptedMessages msgs;
    // The question comes because cs_shdj is 1; answering yes lets the save check the return as
    // well.
    msgs.expectQuestion(QStringLiteral("单据保存后将直接审核"), true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    return int(QDialog::Rejected);
  });
  s.openFromMenu();
  // Saving the return marks the receipt as returned whole and stores the return's number in
  // j_dhdid.
  EXPECT_EQ(text(QStringLiteral("select j_th from jxc_jhd where gl_djh=?"), {receipt}).toInt(), 1);
  EXPECT_EQ(text(QStringLiteral("select j_dhdid from jxc_jhd where gl_djh=?"), {receipt}), number);
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {number}), QStringLiteral("1"));
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

TEST_P(JthcxUiTest, PaysAgainstAReceiptAndShowsThePaidAmountInTheList) {
  testing_support::setSetting(QStringLiteral("cs_barunique"), 1);
  testing_support::setSetting(QStringLiteral("cs_shdj"), 1);
  const QString receipt = checkedReceipt({.due = 1000, .paid = 300}, 100);
  // Leaves 1000 - 300 - 200 = 500 to pay, the amount the dialog must offer.
  books::exec(QStringLiteral("update jxc_jhd set j_hkje=200 where gl_djh=?"), {receipt});
  const QString settled = checkedReceipt({.paid = 100});
  // Without the right to change payment dates the payment is dated today.
  books::exec(QStringLiteral("update jxc_role set wlzk=? where r_sn=?"),
              {QStringLiteral("1111111111011111111111111"), loginState().roleSn});

  TF_Jthcx q;
  EXPECT_TRUE(q.btnPay->isVisibleTo(&q));
  selectNumber(q, settled);
  {
    // Paid 100 of 100, so the refusal comes as a message and no payment dialog opens.
    ScriptedMessages msgs;
    msgs.expectInfo(QStringLiteral("该单据不需要付款！"));
    q.btnPay->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  selectNumber(q, receipt);
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* pay = qobject_cast<TF_Yfkgl_Fk*>(d);
    EXPECT_NE(pay, nullptr);
    if (!pay) return int(QDialog::Rejected);
    EXPECT_EQ(pay->gldjh->text(), receipt);
    EXPECT_NEAR(pay->tje->value(), 500, 1e-8);
    EXPECT_FALSE(pay->dateCg->isEnabled());
    EXPECT_EQ(pay->comYhzh->currentText(), QStringLiteral("现金"));
    pay->tnote->setText(QStringLiteral("尾款"));
    QTest::keyClick(pay, Qt::Key_F5);
    // The dialog keeps the amount after saving, so the caller can tell a payment from a dialog
    // that was merely closed.
    EXPECT_EQ(pay->paidAmount(), std::optional<double>(500));
    return pay->result();
  });
  q.btnPay->click();
  // The list keeps the paid receipt as its current row, so the new amount can be read there: 200 +
  // 500 = 700.
  EXPECT_EQ(q.cxGrid2View->currentStr(QStringLiteral("djh")), receipt);
  EXPECT_NEAR(q.cxGrid2View->num(q.cxGrid2View->currentRow(), QStringLiteral("hkje")), 700, 1e-8);
  EXPECT_EQ(q.documentCellColour(q.cxGrid2View->currentRow(), QStringLiteral("hkje")), QColor(Qt::blue));
  EXPECT_NEAR(num(QStringLiteral("select j_hkje from jxc_jhd where gl_djh=?"), {receipt}), 700, 1e-8);
  // The stored date carries a time, hence the pattern; k_check=1 shows that the payment was posted
  // with the save.
  EXPECT_EQ(count(QStringLiteral(
                      "select count(*) from jxc_ysyfk_dj where gl_djh2=? and k_check=1 and k_rq like '2023-05-06%'"),
                  {receipt}),
            1);
}

TEST_P(JthcxUiTest, APaymentWithoutAnAccountIsRefused) {
  // Nothing is paid yet, so there is an amount to pay and the missing account is the only
  // obstacle.
  const QString receipt = checkedReceipt({.paid = 0});
  // The receipt names an account that the list does not offer. The box must then stay without a
  // choice rather than fall back to its first entry, or the money would leave the wrong account.
  books::exec(QStringLiteral("update jxc_jhd set j_kmmc='旧账户' where gl_djh=?"), {receipt});
  TF_Yfkgl_Fk pay(receipt);
  EXPECT_EQ(pay.comYhzh->currentIndex(), -1);
  ScriptedMessages msgs;
  msgs.expectInfo(QStringLiteral("请选择付款账户！"));
  pay.btnSave->click();
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_FALSE(pay.paidAmount());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_ysyfk_dj where gl_djh2=?"), {receipt}), 0);
}

TEST_P(JthcxUiTest, CancelAllAsksOnceAndCountsWhatEachOwnCancelDid) {
  // The receipts a day before the return: newest first, the return is cancelled first, so
  // nothing it took back stands in the way of the receipts' cancels.
  const QString r1 = checkedReceipt({.date = QStringLiteral("2023-05-05")});
  const QString kept = checkedReceipt({.date = QStringLiteral("2023-05-05")});
  const QString ret = checkedReturn();
  // A row in this table counts as stock-in information for the receipt, which makes its cancel
  // refuse.
  books::exec(QStringLiteral("insert into jxc_rksp (gl_djh) values (?)"), {kept});
  TF_Jthcx q;
  ASSERT_EQ(q.cxGrid2View->rowCount(), 3);
  EXPECT_EQ(q.cxGrid2View->footerText(QStringLiteral("djh")), QStringLiteral("记录数：3"));
  ScriptedMessages msgs;
  // One question covers the whole run; the documents are not asked about one by one.
  msgs.expectQuestion(QStringLiteral("您的操作将取消当前界面中所有已审核的单据"), true);
  // Why one was not cancelled comes first, then the totals.
  msgs.expectInfo(QStringLiteral("该单据") + kept + QStringLiteral("已有入库信息"));
  // Three documents were listed and two cancelled: the refused one does not stop the others.
  msgs.expectInfo(QStringLiteral("取消审核完成，共 3 个单据，\r\n\r\n取消审核 2 个单据，"));
  q.btnUnChkAll->click();
  EXPECT_TRUE(msgs.allConsumed());
  // Cancelled documents drop out of the list, which leaves the refused receipt.
  EXPECT_EQ(q.cxGrid2View->rowCount(), 1);
  EXPECT_EQ(q.cxGrid2View->str(0, QStringLiteral("djh")), kept);
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {ret}).toInt(), 0);
  EXPECT_EQ(text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {r1}).toInt(), 0);
}

TEST_P(JthcxUiTest, CancelsOneDocumentByItsOwnKindAfterItsQuestion) {
  const QString receipt = checkedReceipt({.date = QStringLiteral("2023-05-05")});
  const QString ret = checkedReturn();
  TF_Jthcx q;
  selectNumber(q, ret);
  {
    ScriptedMessages msgs;
    // The question has to contain the number of the selected document.
    msgs.expectQuestion(ret, true);
    q.btnUnChk->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(text(QStringLiteral("select th_status from jxc_thd where gl_djh=?"), {ret}).toInt(), 0);
  // The cancelled return has left the list, so the receipt is the only row and the next click acts
  // on it without a new selection.
  ASSERT_EQ(q.cxGrid2View->rowCount(), 1);
  EXPECT_EQ(q.cxGrid2View->str(0, QStringLiteral("djh")), receipt);
  {
    ScriptedMessages msgs;
    // Answered no, so the receipt must still be checked afterwards.
    msgs.expectQuestion(receipt, false);
    q.btnUnChk->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(text(QStringLiteral("select j_status from jxc_jhd where gl_djh=?"), {receipt}).toInt(), 1);
  // Outside the document view both actions answer with a message and change nothing.
  q.setView(purchasing::QueryView::Summary);
  ScriptedMessages msgs;
  msgs.expectInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
  msgs.expectInfo(QStringLiteral("付款只能在“单据表”进行！"));
  q.btnUnChk->click();
  q.payCurrent();
  EXPECT_TRUE(msgs.allConsumed());
}

TEST_P(JthcxUiTest, ContinuousPrintGoesStraightToThePrinterAndViewingPreviewsAgain) {
  const QString receipt = checkedReceipt();
  const QString ret = checkedReturn();
  TF_Jthcx q;
  {
    ScriptedMessages msgs;
    msgs.expectQuestion(QStringLiteral("您的操作将打印当前查询中的所有单据"), true);
    q.btnPrintAll->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  // Asserted rather than expected, because the checks below read the recorder by position.
  ASSERT_EQ(prints_.printed.size(), 2u);
  for (const Printed& p : prints_.printed) EXPECT_EQ(p.way, documents::ui::PrintWay::Direct);
  // Printing directly applies to the run only; viewing a single document afterwards must preview
  // again.
  selectNumber(q, ret);
  q.btnView->click();
  ASSERT_EQ(prints_.printed.size(), 3u);
  EXPECT_EQ(prints_.printed.back().way, documents::ui::PrintWay::Preview);
  EXPECT_TRUE(prints_.printed.back().templateFile.contains(QStringLiteral("cgth")));
  // The list prints of the three views.
  for (auto view : {purchasing::QueryView::Documents, purchasing::QueryView::Summary, purchasing::QueryView::Detail}) {
    q.setView(view);
    q.btnPrint->click();
  }
  // Two from the run, one from the view and three lists make six, so the lists stand at positions
  // 3 to 5 in the order the views were set.
  ASSERT_EQ(prints_.printed.size(), 6u);
  EXPECT_TRUE(prints_.printed[3].templateFile.endsWith(QStringLiteral("jthcxdjb.vrt")));
  EXPECT_TRUE(prints_.printed[4].templateFile.endsWith(QStringLiteral("jthcxhzb.vrt")));
  EXPECT_TRUE(prints_.printed[5].templateFile.endsWith(QStringLiteral("jthmxb.vrt")));
  // Outside the document view the run is refused.
  ScriptedMessages msgs;
  msgs.expectInfo(QStringLiteral("连续打印只能在“单据表”进行。"));
  q.btnPrintAll->click();
  EXPECT_TRUE(msgs.allConsumed());
  Q_UNUSED(receipt);
}

TEST_P(JthcxUiTest, AReceiptOffersTheTemplateChooserExceptDuringARun) {
  // Switches on the template chooser for receipts.
  testing_support::setSetting(QStringLiteral("cs_cs011"), 1);
  const QString receipt = checkedReceipt();
  const QString ret = checkedReturn();
  TF_Jthcx q;
  ModalScript modal;
  // Only one step is queued, as the chooser may open once in the whole test.
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_PrinSele"));
    return int(QDialog::Accepted);
  });
  selectNumber(q, receipt);
  q.btnView->click();
  selectNumber(q, ret);
  q.btnView->click();  // a return has no chooser
  ScriptedMessages msgs;
  msgs.expectQuestion(QStringLiteral("您的操作将打印当前查询中的所有单据"), true);
  q.btnPrintAll->click();  // no chooser during the run
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_EQ(modal.shown(), QStringList{QStringLiteral("TF_PrinSele")});
  // One receipt viewed, one return viewed and two documents from the run.
  EXPECT_EQ(prints_.printed.size(), 4u);
}

TEST_P(JthcxUiTest, TheAdvancedSearchHandsBackItsCriteriaAndAnErasedClassNoLongerFilters) {
  books::exec(
      QStringLiteral("insert into jxc_goodsclass (gc_sn,gc_name,gc_jm,gc_key,gc_pid,gc_cid) values "
                     "('1001100','五金','WJ',900,1,900)"));
  // The receipt below does not belong to this warehouse, so searching in it must find nothing.
  testing_support::addWarehouse(QStringLiteral("100009"), QStringLiteral("九号仓"));
  checkedReceipt();
  TF_Jthcx q;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* s = qobject_cast<TF_Cgth_Zdth_Search*>(d);
    EXPECT_NE(s, nullptr);
    if (!s) return int(QDialog::Rejected);
    EXPECT_EQ(s->comCk->itemText(0), QStringLiteral("所有仓库"));
    EXPECT_EQ(s->comAdmin->itemText(0), QStringLiteral("所有操作员"));
    EXPECT_EQ(s->tdate1->date(), QDate(2023, 4, 1));
    // The supplier picker fills the supplier.
    ModalScript picker;
    // The picker is modal inside the search dialog, so its script is queued before the button is
    // clicked.
    picker.then([&](QDialog* p) {
      auto* g = qobject_cast<TF_Cgth_Zdth_Search_GhsSele*>(p);
      EXPECT_NE(g, nullptr);
      if (!g) return int(QDialog::Rejected);
      // Typing the key is enough to filter the list; no further key is pressed before counting.
      g->tkey->setText(QStringLiteral("100001"));
      EXPECT_EQ(g->cxGridGhsView->rowCount(), 1);
      // F9 modifies the supplier through the shared dialog, then the list is read again.
      QString modified;
      // Stands in for the shared supplier dialog and reports a change. The hook is global and
      // refers to a local variable, so it is reset as soon as F9 has been handled.
      documents::ui::dialogHooks().modifyPartner = [&](QWidget*, const docs::DocTarget&, const QString& code) {
        modified = code;
        return true;
      };
      QTest::keyClick(g, Qt::Key_F9);
      documents::ui::resetDialogHooks();
      EXPECT_EQ(modified, QStringLiteral("100001"));
      EXPECT_EQ(g->cxGridGhsView->rowCount(), 1);
      QTest::keyClick(g, Qt::Key_F5);
      return g->result();
    });
    s->btnGhs->click();
    EXPECT_FALSE(s->tghs->text().isEmpty());
    // Empties the supplier again so that it does not narrow the search as well.
    s->tghs->clear();
    // A class chosen, then erased by hand.
    QTreeWidgetItem* item =
        s->DBTreeView->findItems(QStringLiteral("五金"), Qt::MatchExactly | Qt::MatchRecursive).value(0);
    EXPECT_NE(item, nullptr);
    s->DBTreeView->setCurrentItem(item);
    // Takes over the selected tree node: the box shows its name while the criteria carry its code.
    s->takeCurrentClass();
    EXPECT_EQ(s->tsplb->text(), QStringLiteral("五金"));
    EXPECT_EQ(s->criteria().classCode, QStringLiteral("1001100"));
    // Clearing the text by hand has to drop the class code behind it too, otherwise an invisible
    // class would go on filtering.
    s->tsplb->clear();
    s->comCk->setCurrentIndex(s->comCk->findText(QStringLiteral("九号仓")));
    QTest::keyClick(s, Qt::Key_F5);
    return s->result();
  });
  q.btnSearch->click();
  // The criteria reach the query window only through F5 in the search dialog, and the list is read
  // again with them.
  EXPECT_EQ(q.advancedFilter().warehouseSn, QStringLiteral("100009"));
  EXPECT_TRUE(q.advancedFilter().classCode.isEmpty());
  EXPECT_TRUE(q.advancedFilter().operatorName.isEmpty());
  EXPECT_EQ(q.tdate1->date(), QDate(2023, 4, 1));
  EXPECT_EQ(q.cxGrid2View->rowCount(), 0);
}

TEST_P(JthcxUiTest, AnOperatorBoundToWarehousesSearchesOnlyHisOwn) {
  testing_support::addWarehouse(QStringLiteral("100009"), QStringLiteral("九号仓"));
  // Binds warehouse 100009 to the current operator and leaves the others bound to nobody.
  books::exec(QStringLiteral("update jxc_ckxx set ck_asn=case when ck_sn='100009' then ? else '' end"),
              {loginState().operatorSn});
  testing_support::setSetting(QStringLiteral("cs_cgyh"), 1);
  // The binding, the setting and the role are all in place before the dialog is built, because it
  // fills its warehouse list on creation.
  loginState().roleSn = QStringLiteral("100002");
  TF_Cgth_Zdth_Search s;
  // There is no entry for all warehouses here, so the criteria carry the operator's own warehouse
  // from the start.
  EXPECT_EQ(s.comCk->count(), 1);
  EXPECT_EQ(s.comCk->itemText(0), QStringLiteral("九号仓"));
  EXPECT_EQ(s.criteria().warehouseSn, QStringLiteral("100009"));
  // "退出(Esc)" hands nothing back.
  ModalScript modal;
  modal.then([](QDialog* d) {
    QTest::keyClick(d, Qt::Key_Escape);
    return d->result();
  });
  // Empty criteria mean the search was left, which differs from a search without restrictions.
  EXPECT_FALSE(purchasing::ui::askQueryCriteria(nullptr));
}

TEST_P(JthcxUiTest, ExportsTheGridsOfEachView) {
  checkedReceipt();
  TF_Jthcx q;
  QTemporaryDir dir;
  QStringList written;
  // Replaces the file dialog with generated names, export0.xlsx, export1.xlsx and so on. The
  // chooser is shared by the grids and refers to locals of this test, so the previous one is put
  // back before the test ends.
  const auto previous = platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString&) {
    written << dir.filePath(QStringLiteral("export%1.xlsx").arg(written.size()));
    return written.last();
  });
  // The document view has two grids, so exporting offers a menu instead of writing at once.
  q.exportView();
  ASSERT_EQ(q.exportMenu->actions().size(), 2);
  EXPECT_EQ(q.exportMenu->actions().at(0)->text(), QStringLiteral("采购单据表(&Y)"));
  EXPECT_EQ(q.exportMenu->actions().at(1)->text(), QStringLiteral("单据的详细信息(&Z)"));
  q.exportMenu->actions().at(0)->trigger();
  q.exportMenu->actions().at(1)->trigger();
  q.exportMenu->hide();
  q.setView(purchasing::QueryView::Summary);
  q.exportView();
  EXPECT_EQ(q.exportMenu->actions().at(0)->text(), QStringLiteral("汇总表(&Y)"));
  // The summary menu is only looked at; closing it without a choice writes no file.
  q.exportMenu->hide();
  q.setView(purchasing::QueryView::Detail);
  // This view has a single grid, so it is exported without a menu.
  q.exportView();  // at once
  platform::grid::DataGrid::setSaveFileChooser(previous);
  // Two files from the document view and one from the detail view.
  ASSERT_EQ(written.size(), 3);
  for (const QString& f : written) EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
}

TEST_P(JthcxUiTest, OwingDocumentsKeepTheirRowsInEveryViewAndOwedAmountsAreRed) {
  // 100 - 30 = 70 is still owed, while the second receipt is settled and must vanish under the
  // filter.
  const QString owing = checkedReceipt({.paid = 30});
  checkedReceipt({.paid = 100});
  TF_Jthcx q;
  q.setKindFilter(KindFilter::Owing);
  ASSERT_EQ(q.cxGrid2View->rowCount(), 1);
  EXPECT_EQ(q.cxGrid2View->str(0, QStringLiteral("djh")), owing);
  EXPECT_EQ(q.documentCellColour(0, QStringLiteral("wfje")), QColor(Qt::red));
  // The caption above the lines follows the current document, here the only one left.
  EXPECT_TRUE(q.ghsname->text().startsWith(owing));
  EXPECT_EQ(q.cxGrid3View->rowCount(), 1);
  q.setView(purchasing::QueryView::Summary);
  ASSERT_EQ(q.cxGrid4View->rowCount(), 1);
  // The settled receipt holds another 10 pieces, so 20 here would mean that the filter was lost
  // when the view changed.
  EXPECT_NEAR(q.cxGrid4View->num(0, QStringLiteral("sl")), 10, 1e-8);
  EXPECT_EQ(q.cxGrid1View->rowCount(), 1);
  q.setView(purchasing::QueryView::Detail);
  EXPECT_EQ(q.cxGrid5View->rowCount(), 1);
}

}  // namespace
