// The outsourcing receipt screen offscreen, as an operator uses it: a processor chosen, two
// order rows picked through the picker and the line dialog (a picked row not offered again),
// the receipt saved and checked at once; a receipt saved pending, re-dated on TF_ModiDate and
// deleted.  Message boxes are scripted and dialogs seen by the modal host.
#include <QAction>
#include <QApplication>
#include <QPalette>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/numberedit.h"
#include "documents/docfixture.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/modidate.h"
#include "documents/ui/printsink.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/ui/processingscreens.h"
#include "processing/ui/wfsh.h"
#include "processing/ui/wfsh_add.h"
#include "processing/ui/wfsh_sele.h"
#include "processing/closequestion.h"
#include "processing/rolepositions.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using processing::ui::TF_Wfsh;
using processing::ui::TF_Wfsh_Add;
using processing::ui::TF_Wfsh_Sele;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace wfsh_ui_test {

const QString kCheckedSave =
    QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“外发查询”功能中取消审核！");
const QString kPendingSave = QStringLiteral(
    "单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的外发收货单，可以在“待审核外发\r\n\r\n收货单”面板中，进行审核操作！");

class WfshUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_shdj", 0);
    testing_support::setSetting("cs_zjews", 0);
    testing_support::setSetting("cs_cs024", 0);
    documents::ui::resetDialogHooks();
    // Two checked order rows of the default processor, and one of another processor.
    orderRow("WF2305040001", "G1", defaultSupplierSn(), 10, 5);
    orderRow("WF2305040002", "G2", defaultSupplierSn(), 6, 3);
    books::exec("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_forbid) values ('ZZ','别家厂商',0)");
    orderRow("WF2305040003", "G1", "ZZ", 7, 2);
  }
  void TearDown() override {
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  static void orderRow(const QString& order, const QString& goods, const QString& processor, double qty, double price) {
    books::exec("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,wf_fdrq,wf_sl,wf_shsl,wf_thsl,wf_dj,wf_cb,wf_status,a_name,"
                "u_sn,de_sn) values (?,?,?,'2023-05-04',?,0,0,?,2,1,'下单员','100001','100001')",
                {order, goods, processor, qty, price});
    books::exec("update jxc_wfjgd set id2=id where gl_djh=?", {order});
  }
  static int rowOf(platform::grid::DataGrid* g, const QString& field, const QString& value) {
    g->fetchAll();
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->str(r, field) == value) return r;
    return -1;
  }
  // The line dialog: the proposal checked, then `qty` typed (the paid amount follows) and
  // confirmed.
  static ModalScript::Handler line(const QString& goods, double proposed, const QString& qty, double paid) {
    return [goods, proposed, qty, paid](QDialog* d) {
      auto* sele = qobject_cast<TF_Wfsh_Sele*>(d);
      EXPECT_NE(sele, nullptr);
      if (!sele) return int(QDialog::Rejected);
      EXPECT_EQ(sele->lgsn->text(), goods);
      EXPECT_NEAR(sele->tsl->text().toDouble(), proposed, 1e-8);
      sele->tsl->setText(qty);
      emit sele->tsl->textEdited(sele->tsl->text());
      EXPECT_NEAR(sele->tyfje->text().toDouble(), paid, 1e-8);
      return sele->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
  }
  // Picks the order rows of G1 (4 of 10 at 5) and, when `both`, of G2 (all 6 at 3).
  static void pick(TF_Wfsh& s, bool both) {
    ModalScript modal;
    modal.then([both](QDialog* d) {
      auto* picker = qobject_cast<TF_Wfsh_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return int(QDialog::Rejected);
      EXPECT_EQ(picker->windowTitle(), "添加收货产品");
      platform::grid::DataGrid* list = picker->cxGridView;
      EXPECT_EQ(list->rowCount(), 2) << "the default processor's open rows only";
      list->setCurrentRow(rowOf(list, "g_sn", "G1"));
      picker->pickSelected();
      EXPECT_EQ(rowOf(picker->cxGridView, "g_sn", "G1"), -1) << "a staged row is not offered again";
      if (both) {
        picker->cxGridView->setCurrentRow(rowOf(picker->cxGridView, "g_sn", "G2"));
        picker->pickSelected();
      }
      EXPECT_EQ(picker->cxGrid1View->rowCount(), both ? 2 : 1);
      picker->confirm();
      return int(QDialog::Accepted);
    });
    modal.then(line("G1", 10, "4", 20));
    if (both) modal.then(line("G2", 6, "6", 18));
    s.trigger(DocAction::AddOld);
  }
  // A material of G1's order, then G1 and G2 picked and saved pending, the pending tab searched;
  // the number saved.
  static QString savePendingWithAMaterial(TF_Wfsh& s) {
    books::exec("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_zsl,pl_cb,pl_zcb,a_name) values "
                "('WF2305040001','G1','G2',2,20,1,20,'下单员')");
    pick(s, true);
    const QString saved = s.draft().number();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(kPendingSave, true);
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    return saved;
  }
};
VERINTO_ENGINES(WfshUiTest);

// Saving with cs_shdj on checks the receipt: both rows carry the header fields, the orders
// count what came in and the products are in stock.
TEST_P(WfshUiTest, PickTwoOrderRowsAndSaveWithCheck) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Wfsh s;
  QString number;
  showFromMenu(s, [&] {
    EXPECT_EQ(s.windowTitle(), "外发收货");
    EXPECT_EQ(s.currentSupplierSn, defaultSupplierSn());
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), "选择外发加工单(F2)");
    EXPECT_TRUE(s.tghs->isEnabled());
    pick(s, true);
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_FALSE(s.tghs->isEnabled()) << "the processor is fixed while lines exist";
    EXPECT_NEAR(s.tyfje->value(), 20 + 18, 1e-8);
    EXPECT_NEAR(s.tsfje->value(), 20 + 18, 1e-8);
    number = s.draft().number();
    EXPECT_TRUE(number.startsWith("WS")) << number.toStdString();
    ScriptedMessages msgs;
    msgs.expectQuestion(kCheckedSave, true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_TRUE(s.tghs->isEnabled());
    EXPECT_NE(s.draft().number(), number);
  });
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {number}), 2);
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and ws_status=1 and ws_shbz=0 and ws_bfsl=0 and "
                  "ck_sn=? and u_sn<>'' and ws_shrq='2023-05-06 10:00'",
                  {number, defaultWarehouseSn()}),
            2);
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh='WF2305040001'"), 4, 1e-8);
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh='WF2305040002'"), 6, 1e-8);
  EXPECT_NEAR(num("select sum(kc_sl) from jxc_kcsp where g_sn='G1'"), 4, 1e-8);
}

// Saved pending, re-dated on TF_ModiDate (the rows take the new number, date and note), then
// deleted from the pending list; a receipt checked meanwhile is not deleted.
TEST_P(WfshUiTest, RedateAndDeleteAPendingReceipt) {
  TF_Wfsh s;
  showFromMenu(s, [&] {
    pick(s, false);
    const QString saved = s.draft().number();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(kPendingSave, true);
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {QVariant(QStringLiteral("增加未审核外发收货单") + saved)}), 1);
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh"), saved);
    EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh2"), "WF2305040001");
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        auto* m = qobject_cast<TF_ModiDate*>(d);
        EXPECT_NE(m, nullptr);
        if (!m) return int(QDialog::Rejected);
        m->dateCg->setDate(QDate(2023, 5, 4));
        m->tnote->setText("改期");
        m->btnSave->click();
        EXPECT_TRUE(m->saved());
        return int(QDialog::Accepted);
      });
      s.trigger(DocAction::ChangeHeader);
    }
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    const QString moved = s.cxGrid2View->currentStr("gl_djh");
    EXPECT_TRUE(moved.startsWith("WS230504")) << moved.toStdString();
    EXPECT_EQ(s.cxGrid2View->currentStr("ws_shrq"), "2023-05-04");
    EXPECT_EQ(s.cxGrid2View->currentStr("ws_note"), "改期");
    EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {saved}), 0);

    // Checked meanwhile by another operator: the delete is refused and changes nothing.
    books::exec("update jxc_wfshd set ws_status=1 where gl_djh=?", {moved});
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除“待审核”单据吗！", true);
      msgs.expectInfo("该单据已审核，不能修改！");
      s.trigger(DocAction::DeletePending);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {moved}), 1);
    books::exec("update jxc_wfshd set ws_status=0 where gl_djh=?", {moved});
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除“待审核”单据吗！", true);
      s.trigger(DocAction::DeletePending);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
    EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=?", {moved}), 0);
  });
}

// A pending line changed in the line dialog (over the order row's open quantity only after
// "是") and deleted with the pending menu; the materials of the current line's order product
// are shown below.
TEST_P(WfshUiTest, ChangeAndDeleteAPendingLine) {
  TF_Wfsh s;
  showFromMenu(s, [&] {
    const QString saved = savePendingWithAMaterial(s);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    s.cxGrid2View->setCurrentRow(rowOf(s.cxGrid2View, "g_sn", "G1"));
    s.trigger(DocAction::SearchPending);
    s.cxGrid2View->setCurrentRow(rowOf(s.cxGrid2View, "g_sn", "G1"));
    EXPECT_EQ(s.cxGrid3View->rowCount(), 1) << "the order product's material";
    expectMaterialCaptionOf(s, saved);
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        auto* sele = qobject_cast<TF_Wfsh_Sele*>(d);
        EXPECT_NE(sele, nullptr);
        if (!sele) return int(QDialog::Rejected);
        EXPECT_NEAR(sele->tsl->text().toDouble(), 4, 1e-8) << "the line's own quantity";
        sele->tsl->setText("11");
        emit sele->tsl->textEdited(sele->tsl->text());
        {
          ScriptedMessages msgs;
          msgs.expectQuestion("收货数量与已收数量之和大于加工数量！，继续吗？", false);
          EXPECT_FALSE(sele->confirm());
          EXPECT_TRUE(msgs.allConsumed());
        }
        sele->tsl->setText("5");
        emit sele->tsl->textEdited(sele->tsl->text());
        return sele->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
      });
      s.actModiProduct->trigger();
    }
    EXPECT_NEAR(num("select ws_sl from jxc_wfshd where gl_djh=? and g_sn='G1'", {saved}), 5, 1e-8);
    EXPECT_NEAR(num("select ws_yfje from jxc_wfshd where gl_djh=? and g_sn='G1'", {saved}), 25, 1e-8);
    EXPECT_NEAR(num("select ws_sfje from jxc_wfshd where gl_djh=? and g_sn='G1'", {saved}), 25, 1e-8);
    s.cxGrid2View->setCurrentRow(rowOf(s.cxGrid2View, "g_sn", "G2"));
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除选中的“待收货商品”信息吗！", true);
      s.actDeleProduct->trigger();
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and g_sn='G2'", {saved}), 0);
    EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and g_sn='G1'", {saved}), 1);
  });
}

// The materials under a pending receipt belong to its order: the lower grid's add and delete
// are never offered (a delete would reach no rule), its change opens the product's dialog.
TEST_P(WfshUiTest, PendingMaterialsAreNeitherAddedNorDeleted) {
  TF_Wfsh s;
  showFromMenu(s, [&] {
    savePendingWithAMaterial(s);
    s.cxGrid2View->setCurrentRow(rowOf(s.cxGrid2View, "g_sn", "G1"));
    ASSERT_EQ(s.cxGrid3View->rowCount(), 1);
    EXPECT_FALSE(s.button(DocAction::PendingAddLine)->isEnabled());
    EXPECT_FALSE(s.button(DocAction::PendingDeleteLine)->isEnabled());
    {
      ScriptedMessages msgs;  // nothing is asked
      s.trigger(DocAction::PendingDeleteLine);
      s.trigger(DocAction::PendingAddLine);
    }
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh='WF2305040001'"), 1);
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        EXPECT_NE(qobject_cast<TF_Wfsh_Sele*>(d), nullptr) << "the pending product's dialog";
        return int(QDialog::Rejected);
      });
      s.trigger(DocAction::PendingModifyLine);
    }
  });
}

// "是" to the closing question, but the save is refused (no warehouse): the screen closes
// whatever the save decided, and its line stays stored unsaved.
TEST_P(WfshUiTest, CloseYesWithRefusedSaveClosesAndKeepsTheLines) {
  TF_Wfsh s;
  QString number;
  showFromMenu(s, [&] {
    pick(s, false);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    number = s.draft().number();
    s.comCk->setCurrentIndex(-1);
    expectRefusedSaveClosesTheScreen(s, QStringLiteral("请选择仓库！"));
  });
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and a_name=? and ws_status is null", {number, kMe}), 1);
}

// Tried without the check right, neither "单据审核" nor "审核全部" checks; with it "审核全部"
// over a receipt listed once per line checks it once: each order row counts its quantity once.
TEST_P(WfshUiTest, CheckAllChecksAReceiptOfTwoLinesOnce) {
  TF_Wfsh s;
  QString saved;
  showFromMenu(s, [&] {
    pick(s, true);
    saved = s.draft().number();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(kPendingSave, true);
      s.trigger(DocAction::Save);
    }
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    processing_fixture::tryTheChecksWithoutTheRight(s, 9, 11, 10);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {saved}), 0);
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）", true);
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
  });
  EXPECT_EQ(count("select count(*) from jxc_wfshd where gl_djh=? and ws_status=1", {saved}), 2);
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh='WF2305040001'"), 4, 1e-8);
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh='WF2305040002'"), 6, 1e-8);
}

// The rights: scjg 9 the picker, 10 the check; cost prices the prices and the list print; the
// document date right the re-dating.
TEST_P(WfshUiTest, RightsGateEntryCheckPrintAndRedate) {
  struct Case {
    const char* name;
    int removed;  // a position of scjg taken away (0: none)
    bool cost, docDate;
    bool entry, check, print, redate;
  };
  const Case cases[] = {
      {"all", 0, true, true, true, true, true, true},
      {"no entry", 9, true, true, false, true, true, true},
      {"no check", 10, true, true, true, false, true, true},
      {"no cost prices", 0, false, true, true, true, false, true},
      {"no date change", 0, true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    processing_fixture::grantProductionPositions(9, 11, c.removed);
    loginState().canSeeCostPrice = c.cost;
    loginState().canChangeDocDate = c.docDate;
    TF_Wfsh s;
    showFromMenu(s, [&] {
      EXPECT_EQ(s.button(DocAction::AddOld)->isEnabled(), c.entry);
      EXPECT_EQ(s.button(DocAction::CheckAll)->isEnabled(), c.check);
      EXPECT_EQ(s.button(DocAction::PrintPendingList)->isEnabled(), c.print);
      EXPECT_EQ(s.button(DocAction::ChangeHeader)->isEnabled(), c.redate);
      EXPECT_EQ(s.lineGrid()->isColumnVisible("ws_sfje"), c.cost);
      EXPECT_EQ(!s.tsfje->isHidden(), c.cost);
    });
  }
  loginState().canSeeCostPrice = true;
  loginState().canChangeDocDate = true;
}

TEST_P(WfshUiTest, TheShellOpensTheScreen) {
  const auto screens = processing::processingScreens();
  ASSERT_TRUE(screens.contains("TF_Wfsh"));
  std::unique_ptr<QDialog> d(screens.value("TF_Wfsh")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Wfsh");
  EXPECT_EQ(d->windowTitle(), "外发收货");
}

// The entry's line changed in the line dialog (the totals follow) and deleted: without lines
// the processor can be chosen again.
TEST_P(WfshUiTest, ChangeAndDeleteAnEntryLine) {
  TF_Wfsh s;
  showFromMenu(s, [&] {
    pick(s, false);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_FALSE(s.btnSeleGhs->isEnabled());
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        auto* sele = qobject_cast<TF_Wfsh_Sele*>(d);
        EXPECT_NE(sele, nullptr);
        if (!sele) return int(QDialog::Rejected);
        EXPECT_NEAR(sele->tsl->text().toDouble(), 4, 1e-8);
        sele->tsl->setText("3");
        emit sele->tsl->textEdited(sele->tsl->text());
        return sele->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
      });
      s.trigger(DocAction::ModifyLine);
    }
    EXPECT_NEAR(s.lineGrid()->num(0, "ws_sl"), 3, 1e-8);
    EXPECT_NEAR(s.tyfje->value(), 15, 1e-8);
    EXPECT_NEAR(s.tsfje->value(), 15, 1e-8);
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要删除当前选中的产品吗！", true);
    s.trigger(DocAction::DeleteLine);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_TRUE(s.btnSeleGhs->isEnabled());
    EXPECT_TRUE(s.tghs->isEnabled());
  });
  EXPECT_EQ(count("select count(*) from jxc_wfshd"), 0);
}

// The entry's preview: the receipt's template with the processor's and the warehouse's
// variables.
TEST_P(WfshUiTest, PreviewTheReceiptBeingEntered) {
  testing_support::installShippedReports({QStringLiteral("wfsh*.vrt")});
  QStringList printed;
  QHash<QString, QString> variables;
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    variables = r.variables();
    return true;
  };
  TF_Wfsh s;
  showFromMenu(s, [&] {
    pick(s, false);
    s.trigger(DocAction::PreviewDocument);
    EXPECT_EQ(variables.value("gldjh"), s.draft().number());
  });
  documents::ui::resetPrintSink();
  EXPECT_EQ(printed, QStringList{"wfshd"});
  EXPECT_EQ(variables.value("ghsName"), defaultSupplierName());
  EXPECT_EQ(variables.value("ckName"), defaultWarehouseName());
  EXPECT_FALSE(variables.contains("de_name"));
}

// The paid total is the lines' sum and nothing else: it looks read-only, never holds the focus,
// ignores typing, and the save keeps what the lines pay.  Tab passes it and a click hits it as
// the paying account's way in: the account opens beside the totals and takes the focus.
TEST_P(WfshUiTest, ThePaidTotalIsAReadOnlyTotal) {
  TF_Wfsh s;
  showFromMenu(s, [&] {
    s.resize(1366, 700);
    s.show();
    QCoreApplication::processEvents();
    for (NumberEdit* e : {s.tyfje, s.tsfje}) {
      EXPECT_TRUE(e->isReadOnly());
      EXPECT_FALSE(e->findChild<QLineEdit*>()->focusPolicy() & Qt::ClickFocus);
      EXPECT_FALSE(e->focusPolicy() & Qt::ClickFocus);
      EXPECT_NE(e->palette().color(QPalette::Base), s.tnote->palette().color(QPalette::Base))
          << "not the white of a field that takes typing";
    }
    EXPECT_EQ(s.tyfje->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(s.tyfje->findChild<QLineEdit*>()->focusPolicy(), Qt::NoFocus);
    pick(s, true);
    ASSERT_NEAR(s.tsfje->value(), 38, 1e-8);
    EXPECT_TRUE(s.RzPanel_Yhzh->isHidden());
    // The keys walk the page without ever stopping on a total (Tab runs from the lines' grid
    // to the handler through them, Shift+Tab back): passing the paid total opens the account
    // with the focus on it.
    s.tnote->setFocus();
    for (int i = 0; i < 20; ++i) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &s, Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      EXPECT_TRUE(now != s.tsfje && now != s.tsfje->findChild<QLineEdit*>() && now != s.tyfje &&
                  now != s.tyfje->findChild<QLineEdit*>());
    }
    s.comUser->setFocus();
    QTest::keyClick(s.comUser, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), s.comYhzh);
    EXPECT_FALSE(s.RzPanel_Yhzh->isHidden());
    // Beside the totals, clear of the header's number and processor.
    const QRect panel = s.RzPanel_Yhzh->geometry();
    for (QWidget* header : std::initializer_list<QWidget*>{s.tghs, s.jsn}) {
      const QRect at(header->mapTo(s.cxTab1, QPoint(0, 0)), header->size());
      EXPECT_FALSE(panel.intersects(at)) << header->objectName().toStdString();
    }
    // Entering the note closes it; typing into the total changes nothing; a click opens the
    // account again and gives it the focus, selecting nothing.
    s.tnote->setFocus();
    EXPECT_TRUE(s.RzPanel_Yhzh->isHidden());
    QTest::keyClicks(s.tsfje->findChild<QLineEdit*>(), "0");
    EXPECT_NEAR(s.tsfje->value(), 38, 1e-8);
    QTest::mouseClick(s.tsfje->findChild<QLineEdit*>(), Qt::LeftButton);
    EXPECT_FALSE(s.RzPanel_Yhzh->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), s.comYhzh);
    EXPECT_TRUE(s.tsfje->findChild<QLineEdit*>()->selectedText().isEmpty());
    // Without the cash-and-bank setting no account is offered: the keys go on past the total.
    testing_support::setSetting("cs_xjyh", 0);
    s.RzPanel_Yhzh->hide();
    s.comUser->setFocus();
    QTest::keyClick(s.comUser, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_NE(QApplication::focusWidget(), s.tsfje);
    EXPECT_NE(QApplication::focusWidget(), s.comUser);
    EXPECT_TRUE(s.RzPanel_Yhzh->isHidden());
    testing_support::setSetting("cs_xjyh", 1);
    const QString number = s.draft().number();
    ScriptedMessages msgs;
    msgs.expectQuestion(kPendingSave, true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_NEAR(num("select sum(ws_sfje) from jxc_wfshd where gl_djh=?", {number}), 38, 1e-8);
  });
}

}  // namespace wfsh_ui_test
