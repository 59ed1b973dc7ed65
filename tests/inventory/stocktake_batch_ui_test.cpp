// The batch stocktake screen offscreen, as an operator uses it: two batches of one goods
// picked through the line editor, saved with the check, the document viewed and its check
// cancelled from the query tab; the check of all pending stocktakes showing only the refusal;
// the list prints on their templates.
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "documents/ui/printsink.h"
#include "inventory/stocktakesxc.h"
#include "inventory/ui/kcpdxc.h"
#include "inventory/ui/kcpdxc_dialogs.h"
#include "platform/ui/grid/datagrid.h"
#include "stockuifixture.h"
#include "transferfixture.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using namespace stockui;
using namespace transfertest;

namespace {

// Each test starts from the same three receipts and drives the real screen through its own
// actions, keys and dialogs, then checks the result with SQL. Modal dialogs and message boxes are
// answered by scripts queued before the action that opens them, so the order of script and trigger
// matters. Prints are caught by a replaced sink that records template names in printed_, which
// tests compare after the screen is done. storeCounted bypasses the screen to prepare pending
// documents, while stageThroughEditor does one pick through the picker's line editor.
class KcpdXcUiTest : public TransferTest {
 protected:
  void SetUp() override {
    TransferTest::SetUp();
    // A skip or fatal failure inside the base SetUp returns only from that function, so without
    // this test the receipts below would still run against a fixture that isn't ready.
    if (IsSkipped() || HasFatalFailure()) return;
    costMethod(1);
    // The order of receipts is relied on: picker rows 0 and 1 are G1's batches of 10 and 5, and
    // row 2 is G2's batch of 4. G1's stock is thus 15.
    receive("G1", 10, 2.5);
    receive("G1", 5, 3);
    receive("G2", 4, 4);
    testing_support::installShippedReports();
    // The sink captures this, so TearDown has to reset it before the fixture is destroyed. It
    // keeps only the template's base name, without folder or extension, and returning true reports
    // the print as done.
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      printed_ << QFileInfo(r.templateFile()).baseName();
      return true;
    };
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    TransferTest::TearDown();
  }
  // A saved, unchecked stocktake counting the first batch of G1 at `counted`.
  static QString storeCounted(double counted, const QString& date) {
    // Ordering by id makes row 0 the earliest G1 batch, the one received at 2.5. That is why the
    // same price is passed with the count below, leaving only the quantity changed.
    const books::Rows b = books::select("select gl_djh,id2 from jxc_rklist where g_sn='G1' and ck_sn=? order by id", {kMain});
    inventory::applyBatchCount({.mode = inventory::StocktakeEditMode::Stage,
                                .batch = {"G1", b.str(0, 0), b.integer(0, 1)},
                                .warehouse = kMain},
                               counted, 2.5, kMe);
    documents::DraftLines d(inventory::stocktakeKind(), kMe, date);
    inventory::copyStagedStocktake(&d, {}, kMe, true);
    // Set to 0 before saving so that the document stays pending. This overrides whatever the
    // calling test had set.
    testing_support::setSetting("cs_shdj", 0);
    return inventory::runStocktakeSave(d, {kMain, "主仓库", "100001", "默认员工", ""}, {}, true).number;
  }
  // Stages the current batch of the picker through the line editor, counted `counted`.
  static void stageThroughEditor(TF_KcpdXc_Add* picker, int row, const QString& counted) {
    // The script must exist before pickSelected, which opens the editor as a modal dialog and
    // doesn't return until it is answered.
    ModalScript editor;
    editor.then([&](QDialog* d) {
      auto* e = qobject_cast<TF_KcpdXc_Sele*>(d);
      // EXPECT with an explicit return is used because gtest's ASSERT macros return no value and
      // so can't be used in a lambda that returns a dialog result.
      EXPECT_NE(e, nullptr);
      if (!e) return QDialog::Rejected;
      EXPECT_EQ(e->tdjh->text(), picker->cxGridView->str(row, "gl_djh"));
      e->tsl->setText(counted);
      e->btnOK->click();
      return QDialog::Accepted;
    });
    // pickSelected works on the current row, so the row is chosen first.
    picker->cxGridView->setCurrentRow(row);
    picker->pickSelected();
  }
  QStringList printed_;
};
VERINTO_ENGINES(KcpdXcUiTest);

TEST_P(KcpdXcUiTest, PickTwoBatchesSaveWithTheCheckViewAndCancel) {
  testing_support::setSetting("cs_shdj", 1);
  TF_KcpdXc s;
  QString number;
  showStockScreen(s, [&] {
    selectWarehouse(s.comCk, kMain);
    // Passes both when the screen has no such button and when it has one that is hidden.
    EXPECT_FALSE(s.button(DocAction::ImportExcel) && s.button(DocAction::ImportExcel)->isVisible());
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_KcpdXc_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      EXPECT_EQ(picker->cxGridView->rowCount(), 3);
      stageThroughEditor(picker, 0, "8");
      stageThroughEditor(picker, 1, "6");
      {
        // Picking row 0 again must give the notice instead of the editor, so no editor script is
        // queued here. The staged grid stays at two rows.
        ScriptedMessages msgs;
        msgs.expectInfo("该商品已加入，不能重复加入！");
        picker->cxGridView->setCurrentRow(0);
        picker->pickSelected();
        EXPECT_TRUE(msgs.allConsumed());
      }
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 2);
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
    // A failed ASSERT leaves only this lambda; the checks after showStockScreen still run.
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    // Booked stock is 10 + 5 = 15 and the counted total is 8 + 6 = 14.
    EXPECT_EQ(s.tkcsl->text().toStdString(), "15.00");
    EXPECT_EQ(s.tpdsl->text().toStdString(), "14.00");
    // Read before F5, because saving empties the entry and the number is needed for the queries
    // below.
    number = s.jsn->text();
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {number}), 1);
    EXPECT_DOUBLE_EQ(stock("G1", kMain), 14);
    // The check leaves one batch row per counted line under the document's number; the cancel at
    // the end must remove both.
    EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=? and gl_flag='pd'", {number}), 2);

    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    // The Documents view gives one row per document with its lines in the lower grid, while the
    // Detail view further down gives a row per line, hence 1 here and 2 there.
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 2);
    EXPECT_FALSE(s.queryLowerGrid(QueryView::Documents)->str(0, "gl_djh2").isEmpty());
    s.trigger(DocAction::ViewQueried);
    s.trigger(DocAction::PrintQueryList);
    s.setQueryView(QueryView::Detail);
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Detail)->rowCount(), 2);
    s.trigger(DocAction::PrintQueryList);
    {
      // Cancelling is refused from the Detail view, so the test has to return to Documents and
      // search again before the cancel that succeeds.
      ScriptedMessages refused;
      refused.expectInfo("取消审核操作只能在“单据表”进行。");
      s.trigger(DocAction::CancelCheck);
      EXPECT_TRUE(refused.allConsumed());
    }
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ScriptedMessages cancel;
    cancel.expectQuestion("您的操作将取消当前的单据，确认吗？", true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(cancel.allConsumed());
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
  });
  // The names follow the order of the triggers: viewing the document, then printing the document
  // list, then the detail list.
  EXPECT_EQ(printed_, (QStringList{"kcpdd", "kcpddjb", "kcpdmxb"}));
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 15);
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {number}), 0);
  EXPECT_EQ(count("select count(*) from jxc_rklist where gl_djh=?", {number}), 0);
  // The remaining quantity over the batches must come back to 15 as well, so that batches and
  // stock agree after the cancel.
  EXPECT_DOUBLE_EQ(num("select sum(gl_sysl) from jxc_rklist where g_sn='G1' and ck_sn=?", {kMain}), 15);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// A count that changes a batch's price, as a shop enters it: G2's batch (4 at 4) counted as
// booked at 5 through the line editor, saved pending, checked from the pending tab and
// cancelled from the query tab.  The check books the revaluation 4 × (5 − 4) as income; the
// batches' value equals the ledger's stock value throughout.
TEST_P(KcpdXcUiTest, ACountAtAChangedPriceBooksTheRevaluation) {
  testing_support::setSetting("cs_shdj", 0);
  // Returns the latest ledger row's stock value, with id breaking ties on the same date, after
  // comparing it with the sum of quantity times price over the batches. Each call therefore checks
  // that both sides agree.
  const auto ledgerValue = [] {
    const double batches = num("select sum(gl_sysl*gl_dj) from jxc_rklist where g_sn='G2' and ck_sn=?", {kMain});
    const double ledger = num("select gl_kczje from jxc_goodslist where g_sn='G2' and ck_sn=? order by gl_kdrq desc,"
                              "id desc limit 1",
                              {kMain});
    EXPECT_NEAR(batches, ledger, 1e-6);
    return ledger;
  };
  EXPECT_NEAR(ledgerValue(), 16, 1e-8);
  TF_KcpdXc s;
  QString number;
  showStockScreen(s, [&] {
    selectWarehouse(s.comCk, kMain);
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_KcpdXc_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      ModalScript editor;
      editor.then([&](QDialog* e) {
        auto* sele = qobject_cast<TF_KcpdXc_Sele*>(e);
        EXPECT_NE(sele, nullptr);
        if (!sele) return QDialog::Rejected;
        // The editor opens with the booked quantity. It is left at 4, so only the price changes.
        EXPECT_EQ(sele->tsl->text().toDouble(), 4);
        sele->tdj->setText("5");
        sele->btnOK->click();
        return QDialog::Accepted;
      });
      picker->cxGridView->locate("g_sn", "G2");
      picker->pickSelected();
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    number = s.jsn->text();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后处于“未审核”状态，是否确认保存？", true);
      QTest::keyClick(&s, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
    }
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要审核当前选中的单据吗！", true);
      s.trigger(DocAction::CheckPending);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {number}), 1);
    // The value goes from 4 × 4 = 16 to 4 × 5 = 20. The difference of 4 is the income row, and the
    // ledger quantity is 0 because nothing was gained or lost.
    EXPECT_NEAR(ledgerValue(), 20, 1e-8);
    EXPECT_NEAR(num("select fy_je from jxc_yyfy where gl_djh=? and fy_lx='收入'", {number}), 4, 1e-8);
    EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_djh=?", {number}), 0, 1e-8);

    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    ScriptedMessages cancel;
    cancel.expectQuestion("您的操作将取消当前的单据，确认吗？", true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(cancel.allConsumed());
  });
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {number}), 0);
  EXPECT_NEAR(ledgerValue(), 16, 1e-8);
  // Cancelling takes the income row away too, not just the ledger value.
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {number}), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

TEST_P(KcpdXcUiTest, CheckAllShowsOnlyTheRefusal) {
  // Both documents count the same G1 batch and are stored before the sale, whose date falls
  // between theirs.
  const QString early = storeCounted(9, "2023-05-03");
  const QString later = storeCounted(8, "2023-05-06");
  // A sale after the first stocktake's minute refuses it; the second is checked.
  testing_support::DocHeader h;
  h.date = "2023-05-04";
  const QString sale = testing_support::storeSale(h, {{"G1", 1, 12}});
  ASSERT_TRUE(checkSale(sale).posted());
  TF_KcpdXc s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    s.trigger(DocAction::PrintPendingList);
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将审核当前所有未审核的单据，确认吗？", true);
    // The only notice expected names the sale and the refused stocktake; the one that succeeds is
    // not announced.
    msgs.expectInfo("单号为：【" + sale + "】，\r\n\r\n不能盘点，该盘点单 " + early + " 已作废！");
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    // The refused document stays in the pending list, still with status 0 as checked below.
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
  });
  EXPECT_EQ(printed_, (QStringList{"kcpddsh"}));
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {later}), 1);
  EXPECT_EQ(num("select pd_status from jxc_kcpd where gl_djh=?", {early}), 0);
}

// "删除" on the entry tab takes every batch of the line's goods.
TEST_P(KcpdXcUiTest, DeletingAnEntryLineTakesAllTheGoodsBatches) {
  TF_KcpdXc s;
  showStockScreen(s, [&] {
    selectWarehouse(s.comCk, kMain);
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_KcpdXc_Add*>(d);
      if (!picker) return QDialog::Rejected;
      // The counts equal the booked quantities, since this test is about removing lines and not
      // about differences.
      stageThroughEditor(picker, 0, "10");
      stageThroughEditor(picker, 1, "5");
      stageThroughEditor(picker, 2, "4");
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 3);
    // Only one of G1's two lines is made current, yet the delete brings three lines down to one.
    s.lineGrid()->locate("g_sn", "G1");
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要删除当前选中的商品吗！", true);
    s.trigger(DocAction::DeleteLine);
    EXPECT_TRUE(msgs.allConsumed());
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_EQ(s.lineGrid()->str(0, "g_sn"), "G2");
    // Leaving with the G2 line unsaved, answered No, drops it.
    ScriptedMessages leave;
    leave.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(leave.allConsumed());
  });
  // Nothing was saved, so no stocktake lines may be left in the table after the screen closes.
  EXPECT_EQ(count("select count(*) from jxc_kcpdsp"), 0);
}

}  // namespace
