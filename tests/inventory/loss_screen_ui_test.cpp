// The loss and overflow screen offscreen: the type before goods, picking through the editor,
// saving (the next document keeps its type), the close question and the check's shortage after
// the save, the pending change of date, the editor's quantities and the picker's FIFO quick add.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "documents/ui/modidate.h"
#include "inventory/ui/bsby.h"
#include "inventory/ui/bsby_dialogs.h"
#include "inventory/ui/inventoryscreens.h"
#include "lossfixture.h"
#include "stockuifixture.h"
#include "purchasing/printrecorder.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::text;

namespace loss_screen_tests {

using namespace stockui;
using namespace transfertest;

// Starts each test under cost method 0 with 20 of G1 and 20 of G2 in stock and with prints
// recorded. The tests drive the real screen: pickFirst adds a line through the picker and its
// editor, scripted messages answer the boxes, and the tables are read afterwards for what was
// stored.
class BsbyUiTest : public LossTest {
 protected:
  void SetUp() override {
    LossTest::SetUp();
    // A skip or a fatal failure in the base SetUp ends only that function, so without this line
    // the receipts would run on books that may not be there.
    if (IsSkipped() || HasFatalFailure()) return;
    costMethod(0);
    receive("G1", 20, 8);
    receive("G2", 20, 4);
    bsbyPrints_.install();
  }
  PrintRecorder bsbyPrints_;
  // Picks the first listed goods through the editor with the quantity given.
  static void pickFirst(TF_Bsby& s, const QString& qty) {
    // The answer has to be scripted before the trigger on the last line, since a modal dialog
    // keeps its caller waiting until it closes.
    ModalScript modal;
    modal.then([qty](QDialog* d) {
      auto* picker = qobject_cast<TF_Bsby_Add*>(d);
      EXPECT_NE(picker, nullptr);
      // An EXPECT goes on after it fails, and an ASSERT can't be used in a lambda that returns a
      // value, so the null pointer needs its own way out.
      if (!picker) return QDialog::Rejected;
      picker->cxGridView->setCurrentRow(0);
      // The editor opens from inside the picker, so its script has to be in place before
      // pickSelected.
      ModalScript editor;
      editor.then([qty](QDialog* e) {
        auto* sele = qobject_cast<TF_Bsby_Sele*>(e);
        EXPECT_NE(sele, nullptr);
        if (!sele) return QDialog::Rejected;
        sele->tsl->setText(qty);
        EXPECT_TRUE(sele->confirm());
        return QDialog::Accepted;
      });
      picker->pickSelected();
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
      // Confirming moves the staged line into the screen's document; until then it is in the
      // picker's staging.
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
  }
};
VERINTO_ENGINES(BsbyUiTest);

TEST_P(BsbyUiTest, TheShellOpensTheScreen) {
  const auto screens = inventory::inventoryScreens();
  ASSERT_TRUE(screens.contains("TF_Bsby"));
  std::unique_ptr<QDialog> d(screens.value("TF_Bsby")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Bsby");
  EXPECT_EQ(d->windowTitle(), "商品报损/报溢");
}

// The search dialog takes the screens' font size, with the caption of the kind searched.
TEST_P(BsbyUiTest, TheSearchDialogTakesTheFontSize) {
  // The login state is shared by the whole test program, so the size is put back at the end for
  // the tests that follow.
  const int fontSize = loginState().fontSize;
  loginState().fontSize = 13;
  for (const bool loss : {true, false}) {
    TF_Bsby_Cx dialog(loss);
    EXPECT_EQ(dialog.font().pointSize(), 13);
    EXPECT_EQ(dialog.windowTitle(), loss ? "库存报损查询" : "库存报溢查询");
  }
  loginState().fontSize = fontSize;
}

TEST_P(BsbyUiTest, TheTypeComesFirstAndAnOverflowKeepsItsType) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Bsby s;
  showStockScreen(s, [&] {
    EXPECT_EQ(s.comDjlx->currentIndex(), -1);
    // With no type chosen the number shown already has the loss's prefix, so the prefix alone
    // doesn't tell that a type is set.
    EXPECT_TRUE(s.jsn->text().startsWith("BS"));
    {
      ScriptedMessages msgs;
      msgs.expectInfo("请选择单据类型！");
      s.trigger(DocAction::AddOld);
      EXPECT_TRUE(msgs.allConsumed());
    }
    s.comDjlx->setCurrentIndex(1);
    EXPECT_TRUE(s.jsn->text().startsWith("BY"));
    // Back-dated: the overflow is dated the 2nd, the next one today again.
    s.dateCg->setDate(QDate(2023, 5, 2));
    // The number holds the day as yymmdd, so the 2nd of May gives 230502.
    EXPECT_TRUE(s.jsn->text().startsWith("BY230502")) << s.jsn->text().toStdString();
    pickFirst(s, "2.5");
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    // Type and warehouse are locked once the document has a line; the type is free again after the
    // save, when the next document is empty.
    EXPECT_FALSE(s.comDjlx->isEnabled());
    EXPECT_FALSE(s.comCk->isEnabled());
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
    QTest::keyClick(&s, Qt::Key_F5);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_EQ(s.comDjlx->currentIndex(), 1);
    EXPECT_TRUE(s.jsn->text().startsWith("BY230506")) << s.jsn->text().toStdString();
    EXPECT_EQ(s.dateCg->date(), QDate(2023, 5, 6));
    EXPECT_TRUE(s.comDjlx->isEnabled());
  });
  EXPECT_EQ(count("select count(*) from jxc_byd where by_byrq like '2023-05-02%'"), 1);
  // The save also checked the overflow: 20 + 2.5 = 22.5.
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 22.5);
  EXPECT_EQ(count("select count(*) from jxc_byd where by_status=1"), 1);
  // Opened again, the screen asks for the type anew.
  showStockScreen(s, [&] { EXPECT_EQ(s.comDjlx->currentIndex(), -1); });
}

// A save that checks saves first: the loss's shortage is the check's, so the document stays
// pending whether the check refuses it or its question is answered "否".
TEST_P(BsbyUiTest, CloseYesSavesAndAShortCheckLeavesTheLossPending) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Bsby s;
  showStockScreen(s, [&] {
    s.comDjlx->setCurrentIndex(0);
    pickFirst(s, "50");  // beyond the stock, negative stock off
    ScriptedMessages msgs;
    // The boxes come in this order: yes to saving leads to the save question, and the refused
    // check then names the short goods.
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::Yes);
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
    msgs.expectInfo("G1");
    // The screen may close though the check refused, because the document is stored and nothing
    // entered is lost.
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count("select count(*) from jxc_bsd where bs_status=0"), 1);
  EXPECT_EQ(count("select count(*) from jxc_bssp"), 1);
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 20);
}

TEST_P(BsbyUiTest, TheShortageQuestionComesAfterTheSaveQuestion) {
  testing_support::setSetting("cs_shdj", 1);
  testing_support::setSetting("cs_kc", 1);
  TF_Bsby s;
  showStockScreen(s, [&] {
    // The no comes first: its document stays pending and takes no stock, so the second round meets
    // the same 20 pieces.
    for (const bool checkIt : {false, true}) {
      SCOPED_TRACE(checkIt);
      s.comDjlx->setCurrentIndex(0);
      pickFirst(s, "50");
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
      msgs.expectQuestion("G1", checkIt);
      QTest::keyClick(&s, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
      EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    }
  });
  EXPECT_EQ(count("select count(*) from jxc_bsd where bs_status=0"), 1);
  EXPECT_EQ(count("select count(*) from jxc_bsd where bs_status=1"), 1);
  // One of the two losses was posted, 20 - 50 = -30; both would give -80.
  EXPECT_DOUBLE_EQ(stock("G1", kMain), -30);
}

TEST_P(BsbyUiTest, ThePendingDateChangeKeepsTheEntry) {
  const QString pending = storeLoss({{"G1", 1, 8}, {"G2", 1, 4}});
  TF_Bsby s;
  showStockScreen(s, [&] {
    s.comDjlx->setCurrentIndex(0);
    // This line is being entered while the pending document gets a new date and number, and it
    // must still be there afterwards.
    pickFirst(s, "1");
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    redatePendingKeepingEntry(s, "BS23050410001");
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
  });
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh='BS23050410001'"), 2);
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh=?", {pending}), 0);
  EXPECT_EQ(text("select bs_note from jxc_bsd where gl_djh='BS23050410001'"), "改期");
}

TEST_P(BsbyUiTest, ListPrintsUseTheirTemplates) {
  // One loss stays pending and one is checked, so the pending list and each query view have a
  // single row.
  storeLoss({{"G1", 1, 8}});
  ASSERT_TRUE(checkLoss(storeLoss({{"G2", 2, 4}})).posted());
  TF_Bsby s;
  showStockScreen(s, [&] {
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    s.trigger(DocAction::PrintPendingList);
    s.showTab(DocTab::Query);
    for (documents::ui::QueryView v : {documents::ui::QueryView::Documents, documents::ui::QueryView::Summary,
                                       documents::ui::QueryView::Detail}) {
      s.setQueryView(v);
      s.trigger(DocAction::SearchQuery);
      ASSERT_EQ(s.queryGrid(v)->rowCount(), 1) << int(v);
      s.trigger(DocAction::PrintQueryList);
    }
    // The overflow query finds none; the key is bound.
    s.comType->setCurrentIndex(1);
    // Changing the type is enough to empty the grid; no search is triggered in between.
    EXPECT_EQ(s.queryGrid(documents::ui::QueryView::Detail)->rowCount(), 0);
    s.comType->setCurrentIndex(0);
    // As a wildcard a percent sign would match the loss; it is taken as plain text, which no
    // number or note here contains.
    s.tchkKey3->setText("%");
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(documents::ui::QueryView::Detail)->rowCount(), 0);
  });
  EXPECT_EQ(s.findChild<QLabel*>("LKey3")->text(), "单号或商品备注：");
  QStringList files;
  for (const Printed& p : bsbyPrints_.printed) files << QFileInfo(p.templateFile).baseName();
  // The order is that of the triggers: the pending list, then the documents, summary and detail
  // views.
  EXPECT_EQ(files, (QStringList{"bsbydsh", "bsbydjb", "bsbyhzb", "bsbymxb"}));
}

// A second operator changes a line of the first one's pending loss and adds goods to it, then
// checks it: every line stays the document's and is posted.
TEST_P(BsbyUiTest, AnotherOperatorChangesAddsToAndChecksAPendingLoss) {
  const QString pending = storeLoss({{"G1", 1, 8}});
  testing_support::signIn(QStringLiteral("李四"));
  TF_Bsby s;
  showStockScreen(s, [&] {
    changeAddAndCheckPending(s, quantityOf<TF_Bsby_Sele>("3"), pickThrough("G2", quantityOf<TF_Bsby_Sele>("2")));
  });
  EXPECT_EQ(count("select count(*) from jxc_bsd where gl_djh=? and bs_status=1", {pending}), 1);
  EXPECT_EQ(count("select count(*) from jxc_bssp where gl_djh=? and a_name=?", {pending, kMe}), 2);
  // The changed quantity counts, not the stored 1: 20 - 3 = 17, and the added line leaves 20 - 2 =
  // 18.
  EXPECT_DOUBLE_EQ(stock("G1", kMain), 17);
  EXPECT_DOUBLE_EQ(stock("G2", kMain), 18);
}

TEST_P(BsbyUiTest, TheEditorKeepsAQuarterAndRefusesZero) {
  TF_Bsby_Sele e(true, kMain, {.goods = "G1", .qty = 2.5, .price = 8});
  EXPECT_EQ(e.tsl->text(), "2.5");
  EXPECT_TRUE(e.confirm());
  EXPECT_DOUBLE_EQ(e.line().qty, 2.5);
  e.tsl->setText("0");
  ScriptedMessages msgs;
  msgs.expectInfo("数量不能为0或负数，重新输入！");
  EXPECT_FALSE(e.confirm());
  EXPECT_TRUE(msgs.allConsumed());
}

TEST_P(BsbyUiTest, ThePickerListsAClassAndChangesAStagedRow) {
  // The key given to the tree below is gc_key, not gc_sn: key 91 is the class '92', into which G2
  // is put, and not the class numbered '91'.
  books::exec("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1),"
              "('92','配件',91,1,1)");
  books::exec("update jxc_goods set gc_sn='92' where g_sn='G2'");
  const QString pending = storeLoss({{"G1", 1, 8}});
  // With no draft and a document number the picker writes to the stored pending document when it
  // is confirmed.
  TF_Bsby_Add picker(true, kMain, nullptr, pending);
  EXPECT_EQ(picker.windowTitle(), "增加商品(商品报损)");
  // The class tree's choice lists that class's goods on the second tab.
  picker.DBTreeView->setCurrentItem(picker.DBTreeView->itemOfKey(91));
  ASSERT_EQ(picker.cxGridGoods2View->rowCount(), 1);
  EXPECT_EQ(picker.cxGridGoods2View->str(0, "g_sn"), "G2");
  picker.goodsPages->setCurrentIndex(1);
  picker.cxGridGoods2View->setCurrentRow(0);
  const auto editTo = [](const QString& expected, const QString& qty, const QString& note) {
    // Captured by value: the script runs after editTo has returned, when its reference parameters
    // may refer to temporaries already gone.
    return [=](QDialog* d) {
      auto* sele = qobject_cast<TF_Bsby_Sele*>(d);
      EXPECT_NE(sele, nullptr);
      if (!sele) return QDialog::Rejected;
      EXPECT_EQ(sele->tsl->text(), expected);
      sele->tsl->setText(qty);
      sele->tnote->setText(note);
      EXPECT_TRUE(sele->confirm());
      return QDialog::Accepted;
    };
  };
  {
    ModalScript modal;
    // The editor opens with 1 for newly picked goods and with the staged 3 on the change below.
    modal.then(editTo("1", "3", ""));
    picker.pickSelected();
  }
  ASSERT_EQ(picker.cxGrid1View->rowCount(), 1);
  // "修改(F9)" changes the staged row in place through the editor.
  {
    ModalScript modal;
    modal.then(editTo("3", "4.5", "破损"));
    QTest::keyClick(&picker, Qt::Key_F9);
  }
  ASSERT_EQ(picker.cxGrid1View->rowCount(), 1);
  EXPECT_EQ(picker.cxGrid1View->str(0, "ts_note"), "破损");
  EXPECT_EQ(picker.cxGrid1View->footerText("g_name"), "商品数：1");
  QTest::keyClick(&picker, Qt::Key_F5);
  EXPECT_DOUBLE_EQ(num("select bs_sl from jxc_bssp where gl_djh=? and g_sn='G2'", {pending}), 4.5);
  EXPECT_EQ(text("select bs_note from jxc_bssp where gl_djh=? and g_sn='G2'", {pending}), "破损");
  EXPECT_EQ(count("select count(*) from jxc_tempspxf"), 0);
}

TEST_P(BsbyUiTest, FifoQuickAddWithoutABatchIsRefused) {
  costMethod(1);
  // SetUp brought G2 in, so any batch of it is removed to leave the loss nothing to take from.
  books::exec("delete from jxc_rklist where g_sn='G2'");
  testing_support::setSetting("cs_tmzdsc", 1);
  TF_Bsby_Add picker(true, kMain, nullptr, QString());
  ASSERT_GT(picker.cxGridView->rowCount(), 0);
  picker.cxGridView->locate("g_sn", "G2");
  ScriptedMessages msgs;
  msgs.expectInfo("该商品批次可用数量小于报损数量，不能报损！");
  picker.quickAdd();
  EXPECT_TRUE(msgs.allConsumed());
  // A refused quick add must stage nothing, or confirming the picker would write a loss without a
  // batch.
  EXPECT_TRUE(picker.staged().empty());
}

}  // namespace loss_screen_tests
