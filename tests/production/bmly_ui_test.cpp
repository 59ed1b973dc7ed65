// The department issue screen offscreen, as an operator uses it: a scan and a pick, the save
// that checks, the issue in the query tab's views and the cancel of its check; the screen
// opened by a receipt's whole issue; the line editor; the shell's factory.  Message boxes are
// scripted and dialogs seen by the modal host.
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>

#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/docfixture.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "production/ui/bmly.h"
#include "production/ui/bmly_add.h"
#include "production/ui/bmly_sele.h"
#include "production/ui/bmth.h"
#include "production/ui/productionscreens.h"
#include "purchasing/receipts.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace {

const QString kMain = QStringLiteral("100001");

class BmlyUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", 0);
    testing_support::setSetting("cs_shdj", 1);
    books::exec("update jxc_goods set g_sptm='690111' where g_sn='G1'");
    receipt_ = receive("G1", 20, 8);
    receive("G2", 10, 4);
  }

  static QString receive(const QString& goods, double qty, double price) {
    testing_support::DocHeader h;
    h.date = "2023-05-01";
    h.note = "来料";
    const QString n = testing_support::storePurchaseReceipt(h, {{goods, qty, price}});
    EXPECT_TRUE(checkPurchaseReceipt(n).posted());
    return n;
  }
  static double stock(const QString& goods) {
    return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, kMain});
  }
  // One scan of the screws, saved with the save's question answered Yes.
  static void scanAndSave(TF_Bmly& s, const QString& question) {
    s.barcodePanel->edit()->setText("690111");
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
    ScriptedMessages msgs;
    msgs.expectQuestion(question, true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
  }
  // "领用商品添加(F2)" with the picker driven by `drive`, then confirmed.
  static void pickInto(TF_Bmly& s, const std::function<void(TF_Bmly_Add*)>& drive) {
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_Bmly_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      drive(picker);
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
  }
  // Closing the screen with "否": the entry lines are dropped.
  static void dropUnsaved(TF_Bmly& s) {
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  }
  static int rowOf(platform::grid::DataGrid* g, const QString& goods) {
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->str(r, "g_sn") == goods) return r;
    return -1;
  }

  QString receipt_;
};
VERINTO_ENGINES(BmlyUiTest);

TEST_P(BmlyUiTest, ScanPickSaveWithCheckViewAndCancel) {
  TF_Bmly s;
  QString number;
  showFromMenu(s, [&] {
    for (int i = 0; i < s.comCk->count(); ++i)
      if (comboKey(s.comCk, i) == kMain) s.comCk->setCurrentIndex(i);
    EXPECT_EQ(s.tBmmc->text(), "默认部门");
    // A scan adds one piece of the screws.
    s.barcodePanel->edit()->setText("690111");
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_EQ(s.lineGrid()->str(0, "dw_name"), "个");
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), "领用商品添加(F2)");
    EXPECT_TRUE(s.button(DocAction::KitReceipt)->isVisibleTo(&s));
    // The picker adds 2 nuts.
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* picker = qobject_cast<TF_Bmly_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return QDialog::Rejected;
      const int row = rowOf(picker->cxGridView, "G2");
      EXPECT_GE(row, 0);
      picker->cxGridView->selectRows({row});
      // One goods goes through the line editor, which stages it.
      ModalScript editor;
      editor.then([](QDialog* e) {
        auto* sele = qobject_cast<TF_Bmly_Sele*>(e);
        EXPECT_NE(sele, nullptr);
        if (!sele) return QDialog::Rejected;
        EXPECT_EQ(sele->tsl->text(), "1");
        sele->tsl->setText("2");
        EXPECT_TRUE(sele->confirm());
        return QDialog::Accepted;
      });
      QTest::keyClick(picker, Qt::Key_F8);  // "加入所选商品"
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
      picker->confirm();
      return QDialog::Accepted;
    });
    s.trigger(DocAction::AddOld);
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_FALSE(s.comCk->isEnabled());
    EXPECT_DOUBLE_EQ(s.tsfje->value(), 8 + 8);
    number = s.draft().number();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
      QTest::keyClick(&s, Qt::Key_F5);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_EQ(count("select count(*) from jxc_bmlyd where gl_djh=? and ly_status=1", {number}), 1);
    EXPECT_DOUBLE_EQ(stock("G1"), 19);
    EXPECT_DOUBLE_EQ(stock("G2"), 8);

    // The query tab lists it in every view: two goods of one department.
    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    for (auto [view, rows] : {std::pair{QueryView::Summary, 2}, {QueryView::Detail, 2}, {QueryView::Departments, 1}}) {
      s.setQueryView(view);
      s.trigger(DocAction::SearchQuery);
      EXPECT_EQ(s.queryGrid(view)->rowCount(), rows) << int(view);
    }
    s.setQueryView(QueryView::Documents);
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 1);
    EXPECT_EQ(s.queryLowerGrid(QueryView::Documents)->rowCount(), 2);
    // "综合查询" of the month: 1 + 2 issued, nothing returned or written off.
    s.cxPage->setCurrentWidget(s.cxTab4);
    s.btnCx4->click();
    ASSERT_EQ(s.cxGrid8View->rowCount(), 2);
    EXPECT_DOUBLE_EQ(s.cxGrid8View->num(rowOf(s.cxGrid8View, "G2"), "sl"), 2);
    EXPECT_DOUBLE_EQ(s.cxGrid8View->num(rowOf(s.cxGrid8View, "G2"), "xhsl"), 0);
    s.showTab(DocTab::Query);
    // The cancel asked for off the document list.
    s.setQueryView(QueryView::Summary);
    {
      ScriptedMessages msgs;
      msgs.expectInfo("批量取消只能在单据表进行！");
      s.trigger(DocAction::CancelCheck);
      EXPECT_TRUE(msgs.allConsumed());
    }
    s.setQueryView(QueryView::Documents);
    // Filtered by another department it is not listed.
    s.comBm3->setCurrentIndex(s.comBm3->findText("生产部"));
    s.trigger(DocAction::SearchQuery);
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
    s.comBm3->setCurrentIndex(0);
    s.trigger(DocAction::SearchQuery);
    // The cancel of its check.
    ScriptedMessages msgs;
    msgs.expectQuestion(number, true);
    s.trigger(DocAction::CancelCheck);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.queryGrid(QueryView::Documents)->rowCount(), 0);
  });
  EXPECT_EQ(count("select count(*) from jxc_bmlyd where gl_djh=? and ly_status=0", {number}), 1);
  EXPECT_DOUBLE_EQ(stock("G1"), 20);
  EXPECT_DOUBLE_EQ(stock("G2"), 10);
  EXPECT_EQ(count("select count(*) from jxc_yyfy where gl_djh=?", {number}), 0);
  EXPECT_TRUE(testing_support::booksViolations().isEmpty());
}

// Under moving average a save the stock guard stops closes the screen, whose close question
// follows ("取消" keeps it open with its lines, "否" drops them); under FIFO the screen stays.
TEST_P(BmlyUiTest, AStockRefusalOnSavingClosesTheScreenUnderMovingAverage) {
  struct Case {
    int fifo;
    int negativeStock;
    platform::Answer close;  // the close question's answer; Yes: not asked
  };
  for (const Case& c : {Case{0, 0, platform::Answer::Cancel}, Case{0, 1, platform::Answer::No},
                        Case{1, 0, platform::Answer::Yes}}) {
    SCOPED_TRACE(testing::Message() << c.fifo << c.negativeStock);
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", c.negativeStock);
    TF_Bmly s;
    int closings = 0;
    QObject::connect(&s, &QDialog::rejected, [&] { ++closings; });
    showFromMenu(s, [&] {
      s.barcodePanel->edit()->setText("690111");
      QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
      books::exec("update jxc_bmlysp set ly_sl=50,ly_zsl=50");
      testing_support::setSetting("cs_cs032", c.fifo);
      s.reloadLines();
      ASSERT_EQ(s.lineGrid()->rowCount(), 1);
      ScriptedMessages msgs;
      if (c.negativeStock)
        msgs.expectQuestion("", false);
      else
        msgs.expectInfo("");
      if (c.close != platform::Answer::Yes)
        msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", c.close);
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
      const bool closed = c.close == platform::Answer::No;
      EXPECT_EQ(closings, closed ? 1 : 0);
      EXPECT_EQ(count("select count(*) from jxc_bmlysp"), closed ? 0 : 1);
      if (!closed) dropUnsaved(s);
    });
    EXPECT_EQ(count("select count(*) from jxc_bmlyd"), 0);
  }
}

TEST_P(BmlyUiTest, SavingWithoutLinesIsRefused) {
  TF_Bmly s;
  showFromMenu(s, [&] {
    ScriptedMessages msgs;
    msgs.expectInfo("单据中没有业务发生，不能保存！");
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count("select count(*) from jxc_bmlyd"), 0);
}

// The department button shows the panel with "添加(F8)"; a filtered choice becomes the issue's
// department.
TEST_P(BmlyUiTest, TheDepartmentPanelChoosesTheDepartment) {
  books::exec("insert into jxc_dept (de_sn,de_name) values ('100002','总装车间')");
  TF_Bmly s;
  showFromMenu(s, [&] {
    EXPECT_EQ(s.selectedDeptSn, "100001");
    ASSERT_TRUE(s.btnBm->isVisibleTo(&s));
    s.btnBm->click();
    ASSERT_TRUE(s.deptPanel->isVisibleTo(&s));
    EXPECT_TRUE(s.deptPanel->btnAdd->isVisibleTo(s.deptPanel));
    s.deptPanel->tbmkey->setText("总装");
    ASSERT_EQ(s.deptPanel->cxGridDept->rowCount(), 1);
    s.deptPanel->btnOk->click();
    EXPECT_FALSE(s.deptPanel->isVisibleTo(&s));
    EXPECT_EQ(s.tBmmc->text(), "总装车间");
    EXPECT_EQ(s.entryValues().department, "100002");
  });
}

TEST_P(BmlyUiTest, TheReceiptsWholeIssueOpensTheScreenWithItsLines) {
  docs::DocTarget target;
  ASSERT_EQ(purchasing::wholeIssue(receipt_, &target), "");
  loginState().handOvers = {target};
  TF_Bmly s;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d, &s);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 20);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_dj"), 8);
    EXPECT_EQ(s.tnote->text(), "来料");
    // The line editor changes its quantity.
    ModalScript editor;
    editor.then([](QDialog* e) {
      auto* sele = qobject_cast<TF_Bmly_Sele*>(e);
      EXPECT_NE(sele, nullptr);
      if (!sele) return QDialog::Rejected;
      sele->tsl->setText("5");
      EXPECT_TRUE(sele->confirm());
      return QDialog::Accepted;
    });
    s.trigger(DocAction::ModifyLine);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 5);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_zje"), 40);
    // Closing without saving: "否" drops the lines.
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
    return QDialog::Rejected;
  });
  s.openHandedOver();
  loginState().handOvers.clear();
  EXPECT_EQ(count("select count(*) from jxc_bmlysp"), 0);
}

// Every list of the screen prints on the issue's own template.
TEST_P(BmlyUiTest, ListsPrintOnTheIssueTemplates) {
  testing_support::installShippedReports({QStringLiteral("bmly*.vrt")});
  QStringList printed;
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    return true;
  };
  testing_support::setSetting("cs_shdj", 0);
  TF_Bmly s;
  showFromMenu(s, [&] {
    scanAndSave(s, "单据保存后处于“未审核”状态，是否确认保存？");
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    s.trigger(DocAction::ViewPending);
    s.trigger(DocAction::PrintPendingList);
    ASSERT_TRUE(docs::runCheck(docs::kind("LY"), s.cxGrid2View->currentStr("gl_djh")).posted());
    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    for (auto view : {QueryView::Documents, QueryView::Summary, QueryView::Detail, QueryView::Departments}) {
      s.setQueryView(view);
      s.trigger(DocAction::SearchQuery);
      s.trigger(DocAction::PrintQueryList);
    }
    // "综合查询" prints its list, and its "查看单据" the line's issue.
    s.cxPage->setCurrentWidget(s.cxTab4);
    s.tdate3->setDate(QDate(2023, 5, 1));
    s.btnCx4->click();
    ASSERT_EQ(s.cxGrid8View->rowCount(), 1);
    s.btnDy4->click();
    s.btnCkdj4->click();
  });
  documents::ui::resetPrintSink();
  EXPECT_EQ(printed, QStringList({"bmlyd", "bmlydsh", "bmlydjb", "bmlyhzb", "bmlymxb", "bmlyhzbbm", "bmlycx", "bmlyd"}));
}

// The picker: two goods with less than one in stock picked at once are refused once (the second
// skipped without a word); "修改(F9)" opens the line editor on the staged row, which
// changes its quantity.
TEST_P(BmlyUiTest, ThePickerRefusesTheFirstShortageOnceAndEditsAStagedRowOnF9) {
  TF_Bmly s;
  showFromMenu(s, [&] {
    books::exec("update jxc_kcsp set kc_sl=0.5 where g_sn in ('G1','G2')");
    pickInto(s, [](TF_Bmly_Add* picker) {
      picker->cxGridView->selectRows({rowOf(picker->cxGridView, "G1"), rowOf(picker->cxGridView, "G2")});
      {
        ScriptedMessages msgs;
        msgs.expectInfo("领用数量不能大于库存数量，重新输入！");
        picker->pickSelected();
        EXPECT_TRUE(msgs.allConsumed());
      }
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 0);
      // With negative stock allowed the first answer Yes lets both in; each add asks afresh.
      testing_support::setSetting("cs_kc", 1);
      {
        ScriptedMessages msgs;
        msgs.expectQuestion("领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?", true);
        picker->pickSelected();
        EXPECT_TRUE(msgs.allConsumed());
      }
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 2);
      picker->cxGrid1View->setCurrentRow(rowOf(picker->cxGrid1View, "G2"));
      ModalScript editor;
      editor.then([](QDialog* e) {
        auto* sele = qobject_cast<TF_Bmly_Sele*>(e);
        EXPECT_NE(sele, nullptr);
        if (!sele) return QDialog::Rejected;
        EXPECT_EQ(sele->windowTitle(), "领用商品设置");
        EXPECT_EQ(sele->gsn->text(), "G2");
        sele->tsl->setText("3");
        ScriptedMessages msgs;
        msgs.expectQuestion("领用数量不能大于库存数量，领用后将产生负库存，继续领用吗?", true);
        QTest::keyClick(sele, Qt::Key_F5);
        EXPECT_TRUE(msgs.allConsumed());
        return QDialog::Accepted;
      });
      QTest::keyClick(picker, Qt::Key_F9);
      EXPECT_DOUBLE_EQ(picker->cxGrid1View->num(rowOf(picker->cxGrid1View, "G2"), "ts_sl"), 3);
    });
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(rowOf(s.lineGrid(), "G2"), "ly_sl"), 3);
    dropUnsaved(s);
  });
}

// The picker's price is the goods' average cost, captioned "成本价" and hidden under FIFO; a
// quick add of several goods tests the quantity it stages (11 of the 10 plates is refused).
TEST_P(BmlyUiTest, ThePickerShowsTheAverageCostAndQuickAddsTestTheirQuantity) {
  TF_Bmly s;
  showFromMenu(s, [&] {
    pickInto(s, [](TF_Bmly_Add* picker) {
      const auto caption = [picker] {
        for (const auto& c : picker->cxGridView->columns())
          if (c.field == "g_pjjj") return c.caption;
        return QString();
      };
      EXPECT_EQ(caption(), "成本价");
      EXPECT_TRUE(picker->cxGridView->isColumnVisible("g_pjjj"));
      EXPECT_DOUBLE_EQ(picker->cxGridView->num(rowOf(picker->cxGridView, "G2"), "g_pjjj"), 4);
      picker->tsl->setText("11");
      picker->cxGridView->selectRows({rowOf(picker->cxGridView, "G1"), rowOf(picker->cxGridView, "G2")});
      ScriptedMessages msgs;
      msgs.expectInfo("领用数量不能大于库存数量，重新输入！");
      picker->pickSelected();
      EXPECT_TRUE(msgs.allConsumed());
      ASSERT_EQ(picker->cxGrid1View->rowCount(), 1);
      EXPECT_EQ(picker->cxGrid1View->str(0, "g_sn"), "G1");
      EXPECT_DOUBLE_EQ(picker->cxGrid1View->num(0, "ts_sl"), 11);
    });
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 11);
    dropUnsaved(s);
  });
  testing_support::setSetting("cs_cs032", 1);
  TF_Bmly fifo;
  showFromMenu(fifo, [&] {
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* picker = qobject_cast<TF_Bmly_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (picker) { EXPECT_FALSE(picker->cxGridView->isColumnVisible("g_pjjj")); }
      return QDialog::Rejected;
    });
    fifo.trigger(DocAction::AddOld);
  });
}

// With immediate staging on (cs_tmzdsc) a double click stages the goods at once, without the
// line editor.
TEST_P(BmlyUiTest, ADoubleClickStagesAtOnceWithImmediateStaging) {
  testing_support::setSetting("cs_tmzdsc", 1);
  TF_Bmly s;
  showFromMenu(s, [&] {
    pickInto(s, [](TF_Bmly_Add* picker) {
      const int row = rowOf(picker->cxGridView, "G2");
      picker->cxGridView->setCurrentRow(row);
      emit picker->cxGridView->rowActivated(row);
      EXPECT_EQ(picker->cxGrid1View->rowCount(), 1);
      EXPECT_EQ(picker->cxGrid1View->str(0, "g_sn"), "G2");
    });
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 1);
    dropUnsaved(s);
  });
}

// Under FIFO the editor lists the goods' open batches; a click takes a batch at its cost and
// more pieces than the warehouse holds are refused (more than the batch alone are topped up
// from the warehouse's other batches at the check); F4 looks for the goods' picture.
TEST_P(BmlyUiTest, TheEditorTakesABatchUnderFifo) {
  testing_support::setSetting("cs_cs032", 1);
  const QString older = receive("G1", 3, 7);
  receive("G1", 5, 9);
  TF_Bmly s;
  showFromMenu(s, [&] {
    s.barcodePanel->edit()->setText("690111");
    QTest::keyClick(s.barcodePanel->edit(), Qt::Key_Return);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    ModalScript modal;
    modal.then([&](QDialog* e) {
      auto* sele = qobject_cast<TF_Bmly_Sele*>(e);
      EXPECT_NE(sele, nullptr);
      if (!sele) return QDialog::Rejected;
      EXPECT_FALSE(sele->batchPart->isHidden());
      EXPECT_EQ(sele->cxGridLots->rowCount(), 2);
      const int row = sele->cxGridLots->str(0, "gl_djh") == older ? 0 : 1;
      sele->setXjxc(row);
      EXPECT_EQ(sele->pcdjh->text(), older);
      EXPECT_EQ(sele->tdj->text(), "7");
      sele->tsl->setText("999");
      {
        ScriptedMessages msgs;
        msgs.expectInfo("当前批次可用数量小于出库数量，重新输入！");
        EXPECT_FALSE(sele->confirm());
        EXPECT_TRUE(msgs.allConsumed());
      }
      {
        // The viewer opens and says the goods has no picture file.
        ScriptedMessages msgs;
        msgs.expectInfo("图片不存在！");
        ModalScript picture;
        picture.then([](QDialog* p) {
          EXPECT_EQ(p->objectName(), "TF_Spxxgl_Pic2");
          return QDialog::Rejected;
        });
        QTest::keyClick(sele, Qt::Key_F4);
        EXPECT_TRUE(msgs.allConsumed());
      }
      sele->tsl->setText("2");
      EXPECT_TRUE(sele->confirm());
      return QDialog::Accepted;
    });
    s.trigger(DocAction::ModifyLine);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_sl"), 2);
    EXPECT_DOUBLE_EQ(s.lineGrid()->num(0, "ly_dj"), 7);
    EXPECT_EQ(s.lineGrid()->str(0, "gl_djh2"), older);
    dropUnsaved(s);
  });
}

// The query's department is matched by a part of its name, chosen or typed; "综合查询" has its
// own key and department, lists each line with what came back and what was used, and F2 on
// the tab searches.
TEST_P(BmlyUiTest, TheQueriesMatchATypedDepartmentAndKey) {
  TF_Bmly s;
  showFromMenu(s, [&] {
    scanAndSave(s, "单据保存后将直接审核，是否确认保存？");
    const QString number = books::scalar("select max(gl_djh) from jxc_bmlyd where ly_status=1");
    books::exec("update jxc_bmlysp set ly_hhsl=0.25,ly_qxsl=0.75 where gl_djh=?", {number});
    s.showTab(DocTab::Query);
    s.tdate1->setDate(QDate(2023, 5, 1));
    struct Case {
      const char* department;
      int rows;
    };
    for (const Case& c : {Case{"默认", 1}, Case{"生产", 0}, Case{"", 1}}) {
      s.comBm3->setEditText(c.department);
      for (auto view : {QueryView::Documents, QueryView::Summary, QueryView::Detail, QueryView::Departments}) {
        s.setQueryView(view);
        s.trigger(DocAction::SearchQuery);
        EXPECT_EQ(s.queryGrid(view)->rowCount(), c.rows) << c.department << " " << int(view);
      }
    }
    // The key: the number on the document list (and its caption), the goods on the others.
    s.comBm3->setEditText("");
    struct KeyCase {
      QueryView view;
      QString key;
      int rows;
      const char* caption;
    };
    for (const KeyCase& c : {KeyCase{QueryView::Documents, number.right(5), 1, "单号信息："},
                             KeyCase{QueryView::Documents, "X9", 0, "单号信息："},
                             KeyCase{QueryView::Summary, "G1", 1, "商品信息："}, KeyCase{QueryView::Summary, "G2", 0, "商品信息："},
                             KeyCase{QueryView::Detail, "G2", 0, "商品信息："}}) {
      s.setQueryView(c.view);
      s.tkey3->setText(c.key);
      QTest::keyClick(s.tkey3, Qt::Key_Return);
      EXPECT_EQ(s.queryGrid(c.view)->rowCount(), c.rows) << c.key.toStdString();
      EXPECT_EQ(s.lKey3->text(), c.caption);
    }
    s.tkey3->clear();
    s.cxPage->setCurrentWidget(s.cxTab4);
    s.tdate3->setDate(QDate(2023, 5, 1));
    struct OverviewCase {
      QString key, department;
      int rows;
    };
    const std::vector<OverviewCase> overviewCases = {
        {"", "", 1}, {"G1", "默认", 1}, {number, "", 1}, {"G2", "", 0}, {"", "生产", 0}};
    for (const OverviewCase& c : overviewCases) {
      s.tkey4->setText(c.key);
      s.tBmmc4->setText(c.department);
      QTest::keyClick(s.tkey4, Qt::Key_F2);
      EXPECT_EQ(s.cxGrid8View->rowCount(), c.rows) << c.key.toStdString() << " " << c.department.toStdString();
    }
    s.tkey4->clear();
    s.tBmmc4->clear();
    s.btnCx4->click();
    ASSERT_EQ(s.cxGrid8View->rowCount(), 1);
    EXPECT_EQ(s.cxGrid8View->str(0, "gl_djh"), number);
    EXPECT_DOUBLE_EQ(s.cxGrid8View->num(0, "sl"), 1);
    EXPECT_DOUBLE_EQ(s.cxGrid8View->num(0, "thsl"), 0.25);
    EXPECT_DOUBLE_EQ(s.cxGrid8View->num(0, "xhsl"), 0.75);
  });
}

TEST_P(BmlyUiTest, TheShellOpensTheScreen) {
  const auto screens = production::productionScreens();
  ASSERT_TRUE(screens.contains("TF_Bmly"));
  std::unique_ptr<QDialog> d(screens.value("TF_Bmly")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Bmly");
  EXPECT_EQ(d->windowTitle(), "部门领用");
}

// Every grid of the issue and return screens, the tabs they add of their own (综合查询, the
// outstanding issues and their lines) among them, shows prices and amounts only with the
// cost right.
TEST_P(BmlyUiTest, EveryTabsGridShowsTheFiguresOnlyWithTheCostRight) {
  const QStringList figures = {"ly_dj", "ly_zje", "zje", "gl_dj", "gl_zje"};
  const auto look = [&](QDialog& s, bool cost) {
    int seen = 0;
    for (platform::grid::DataGrid* g : s.findChildren<platform::grid::DataGrid*>())
      for (const auto& c : g->columns())
        if (figures.contains(c.field)) {
          ++seen;
          EXPECT_EQ(g->isColumnVisible(c.field), cost) << g->objectName().toStdString() << " " << c.field.toStdString();
        }
    EXPECT_GE(seen, 6);
  };
  for (const bool cost : {false, true}) {
    SCOPED_TRACE(cost ? "with the cost right" : "without the cost right");
    loginState().canSeeCostPrice = cost;
    {
      TF_Bmly s;
      ASSERT_NE(s.cxGrid8View, nullptr);
      showFromMenu(s, [&] { look(s, cost); });
    }
    {
      TF_Bmth s;
      ASSERT_NE(s.cxGrid9View, nullptr);
      showFromMenu(s, [&] { look(s, cost); });
    }
  }
}

}  // namespace
