// The outsourcing order screen offscreen, as an operator uses it: a product picked through the
// bill picker and the product dialog (a second pick of it not offered), the order saved and
// checked at once; an order saved pending, a material added to it, a material's quantity
// changed, the order re-dated on TF_ModiDate with both tables; a pending action on an order
// checked meanwhile refused (the product dialog and the material editor close on it, checked
// by a second operator in another copy of the program); the closing question whose "是"
// meets a refused save closes the screen and keeps the rows.  Message boxes are scripted and dialogs seen by the modal host.
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "db/datamodule.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "documents/docfixture.h"
#include "documents/pendingguard.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/modidate.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/bom.h"
#include "processing/outsourcingorders.h"
#include "processing/ui/processingscreens.h"
#include "processing/ui/wfjg.h"
#include "processing/ui/wfjg_add.h"
#include "processing/ui/wfjg_add2.h"
#include "processing/ui/wfjg_modi.h"
#include "processing/ui/wfjg_sele.h"
#include "processing/closequestion.h"
#include "processing/rolepositions.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::LineEditMode;
using processing::ui::TF_Wfjg;
using processing::ui::TF_Wfjg_Add;
using processing::ui::TF_Wfjg_Add2;
using processing::ui::TF_Wfjg_Modi;
using processing::ui::TF_Wfjg_Sele;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace wfjg_ui_test {

// The other copy's order: the books and the outsourcing order it checks, as "target|number".
const char* kOtherCopy = "VERINTO_STALE_OUTSOURCING_CHECKER";

// The other copy of the program: the administrator checks the order; run only by the screen
// tests below, with its order in the environment.
TEST(WfjgOtherCopy, DISABLED_Check) {
  const QStringList order = qEnvironmentVariable(kOtherCopy).split(QLatin1Char('|'));
  ASSERT_EQ(order.size(), 2) << "started without an order";
  dm().ADOConn.open(order[0]);
  testing_support::signIn(QStringLiteral("admin"));
  const docs::ActionResult r = docs::runCheck(processing::outsourcingKind(), order[1]);
  std::fprintf(stdout, "@@ %s %s\n", r.posted() ? "posted" : "refused", r.message.toUtf8().constData());
  std::fflush(stdout);
  dm().ADOConn.close();
}

class WfjgUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", 0);
    testing_support::setSetting("cs_shdj", 0);
    for (const auto& [code, type] : {std::pair{"P", "成品"}, std::pair{"S", "半成品"}, std::pair{"X", "原材料"},
                                     std::pair{"Y", "原材料"}, std::pair{"W", "原材料"}}) {
      testing_support::addGoods(code, QString::fromUtf8(code) + QStringLiteral("名"), 1, 1);
      books::exec("update jxc_goods set g_lx=? where g_sn=?", {QString::fromUtf8(type), QString::fromUtf8(code)});
    }
    processing::addLine({.product = "P", .material = "X", .warehouse = "100002", .quantity = 1});
    processing::addLine({.product = "P", .material = "Y", .warehouse = "100002", .quantity = 2});
    processing::addLine({.product = "S", .material = "Y", .warehouse = "100002", .quantity = 1});
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('X','100002',10,4),"
                "('Y','100002',100,2),('W','100002',50,3)");
    books::exec("insert into jxc_rklist (gl_flag,gl_djh,gl_kdrq,g_sn,gl_dj,gl_sl,gl_zje,gl_sysl,gl_dqkc,ck_sn,id2) values "
                "('cg','CG1','2023-05-01','X',4,10,40,10,0,'100002',1),('cg','CG2','2023-05-01','Y',2,100,200,100,0,"
                "'100002',2),('cg','CG3','2023-05-01','W',3,50,150,50,0,'100002',3)");
    documents::ui::resetDialogHooks();
  }
  void TearDown() override {
    documents::ui::resetDialogHooks();
    DocumentsTest::TearDown();
  }
  static int rowOf(platform::grid::DataGrid* g, const QString& field, const QString& value) {
    g->fetchAll();
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->str(r, field) == value) return r;
    return -1;
  }
  // The product dialog with a quantity and a price, confirmed.
  static ModalScript::Handler product(const QString& code, const QString& qty, const QString& price) {
    return [code, qty, price](QDialog* d) {
      auto* sele = qobject_cast<TF_Wfjg_Sele*>(d);
      EXPECT_NE(sele, nullptr);
      if (!sele) return int(QDialog::Rejected);
      EXPECT_EQ(sele->lgsn->text(), code);
      sele->tsl->setText(qty);
      sele->tdj->setText(price);
      sele->reloadBill();
      EXPECT_GT(sele->cxGridPl->rowCount(), 0);
      return sele->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
  }
  // Picks P (× 2 at 5) on the entry tab; a staged product is not offered a second time.
  static void pickP(TF_Wfjg& s) {
    ModalScript modal;
    modal
        .then([&](QDialog* d) {
          auto* picker = qobject_cast<TF_Wfjg_Add*>(d);
          EXPECT_NE(picker, nullptr);
          if (!picker) return int(QDialog::Rejected);
          EXPECT_EQ(picker->windowTitle(), "添加加工产品");
          platform::grid::DataGrid* list = picker->activeGrid();
          list->setCurrentRow(rowOf(list, "g_sn", "P"));
          picker->pickSelected();
          EXPECT_EQ(rowOf(picker->activeGrid(), "g_sn", "P"), -1) << "a second pick of P is not offered";
          picker->confirm();
          return int(QDialog::Accepted);
        })
        .then(product("P", "2", "5"));
    s.trigger(DocAction::AddOld);
  }
  // Picks P and saves the order pending; answers its number.
  static QString savePendingP(TF_Wfjg& s) {
    pickP(s);
    const QString saved = s.draft().number();
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后处于“未审核”状态", true);
    s.trigger(DocAction::Save);
    return saved;
  }
  // The administrator checks the order in his own copy of the program.
  void checkedByAnother(const QString& number) {
    const QString out = testing_support::runOtherCopy(QStringLiteral("WfjgOtherCopy.DISABLED_Check"), kOtherCopy,
                                                      target_ + QLatin1Char('|') + number);
    ASSERT_TRUE(out.contains(QStringLiteral("@@ posted"))) << out.toStdString();
  }
};
VERINTO_ENGINES(WfjgUiTest);

// Saving with cs_shdj on checks the order: the materials leave their warehouse.
TEST_P(WfjgUiTest, PickAProductAndSaveWithCheck) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Wfjg s;
  QString number;
  showFromMenu(s, [&] {
    EXPECT_EQ(s.windowTitle(), "外发加工");
    EXPECT_EQ(s.tghs->text(), defaultSupplierName());
    EXPECT_EQ(s.currentSupplierSn, defaultSupplierSn());
    ASSERT_GE(s.comDept->count(), 2);
    EXPECT_EQ(s.comDept->itemText(s.comDept->count() - 1), "添加新部门...");
    EXPECT_EQ(s.comDept->currentIndex(), 0);
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), "加工产品添加(F2)");
    pickP(s);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_NEAR(s.lineGrid()->num(0, "wf_cb"), 8, 1e-8);   // X 1 × 4 + Y 2 × 2
    EXPECT_NEAR(s.lineGrid()->num(0, "wf_zcb"), 16, 1e-8);
    EXPECT_NEAR(s.lineGrid()->num(0, "wf_yfje"), 10, 1e-8);
    number = s.draft().number();
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and a_name=?", {number, kMe}), 2);
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“外发查询”功能中取消审核！", true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
  });
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status=1 and ghs_sn=? and ck_sn=''",
                  {number, defaultSupplierSn()}),
            1);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='X' and ck_sn='100002'"), 10 - 2, 1e-8);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='Y' and ck_sn='100002'"), 100 - 4, 1e-8);
}

// Saving means checking and negative stock is allowed: short of X, the save asks the check's
// shortage question after its own; "否" leaves the order saved and pending, "是" checks it.
TEST_P(WfjgUiTest, SaveWithCheckAsksTheShortage) {
  testing_support::setSetting("cs_shdj", 1);
  testing_support::setSetting("cs_kc", 1);
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    books::exec("update jxc_kcsp set kc_sl=10 where g_sn='X' and ck_sn='100002'");
    TF_Wfjg s;
    QString number;
    showFromMenu(s, [&] {
      pickP(s);
      ASSERT_EQ(s.lineGrid()->rowCount(), 1);
      books::exec("update jxc_kcsp set kc_sl=1 where g_sn='X' and ck_sn='100002'");
      number = s.draft().number();
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
      msgs.expectQuestion("该单据中至少一种配料库存不足，\r\n\r\n“X名（X）”：配料将会出现负库存，是否继续？", yes);
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
      EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    });
    EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status=?", {number, yes ? 1 : 0}), 1);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {number}), yes ? 2 : 0);
    EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='X' and ck_sn='100002'"), yes ? -1 : 1, 1e-8);
  }
}

// Saved pending, a material added by hand and another's quantity changed (each recomputing
// the product's cost), then the order re-dated: both tables move, the entry keeps its number.
// An order checked meanwhile by another operator refuses the pending actions.
TEST_P(WfjgUiTest, AddAMaterialToAPendingOrderAndRedateIt) {
  TF_Wfjg s;
  showFromMenu(s, [&] {
    pickP(s);
    const QString saved = s.draft().number();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的外发加工单，可以在“待审核外发"
                          "\r\n\r\n加工单”面板中，进行审核操作！",
                          true);
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    const QString logged = QStringLiteral("增加待审核外发加工单") + saved + QStringLiteral("，共1种材料");
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {logged}), 1);
    const QString entryNumber = s.draft().number();
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh"), saved);
    ASSERT_EQ(s.cxGrid3View->rowCount(), 2) << "the materials of the current product";
    EXPECT_EQ(s.button(DocAction::PendingAddLine)->text(), "新增配料");
    expectMaterialCaptionOf(s, saved);
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        auto* add = qobject_cast<TF_Wfjg_Add2*>(d);
        EXPECT_NE(add, nullptr);
        if (!add) return int(QDialog::Rejected);
        EXPECT_EQ(rowOf(add->cxGrid, "g_sn", "P"), -1);
        EXPECT_EQ(rowOf(add->cxGrid, "g_sn", "X"), -1);
        EXPECT_EQ(rowOf(add->cxGrid, "g_sn", "Y"), -1);
        add->cxGrid->setCurrentRow(rowOf(add->cxGrid, "g_sn", "W"));
        add->tsl->setText("2");
        return add->addSelected() ? int(QDialog::Accepted) : int(QDialog::Rejected);
      });
      s.trigger(DocAction::PendingAddLine);
    }
    EXPECT_EQ(s.cxGrid3View->rowCount(), 3);
    EXPECT_NEAR(num("select wf_cb from jxc_wfjgd where gl_djh=?", {saved}), 4 + 4 + 6, 1e-8);
    EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=?", {saved}), 8 + 8 + 6, 1e-8);
    // The quantity of X: 0 refused, 3 taken.
    s.cxGrid3View->setCurrentRow(rowOf(s.cxGrid3View, "pl_gsn", "X"));
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        auto* modi = qobject_cast<TF_Wfjg_Modi*>(d);
        EXPECT_NE(modi, nullptr);
        if (!modi) return int(QDialog::Rejected);
        EXPECT_EQ(modi->lgsn->text(), "X");
        ScriptedMessages msgs;
        msgs.expectInfo("数量必须大于0，重新输入！");
        modi->tsl->setText("0");
        EXPECT_FALSE(modi->confirm());
        EXPECT_TRUE(msgs.allConsumed());
        modi->tsl->setText("3");
        return modi->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
      });
      s.trigger(DocAction::PendingModifyLine);
    }
    EXPECT_EQ(s.cxGrid3View->currentStr("pl_gsn"), "X") << "the same line again";
    EXPECT_NEAR(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_gsn='X'", {saved}), 3, 1e-8);
    EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=?", {saved}), 12 + 8 + 6, 1e-8);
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
    EXPECT_TRUE(moved.startsWith("WF230504")) << moved.toStdString();
    EXPECT_EQ(s.cxGrid2View->currentStr("wf_fdrq"), "2023-05-04");
    EXPECT_EQ(s.cxGrid2View->currentStr("wf_note"), "改期");
    EXPECT_EQ(s.cxGrid3View->rowCount(), 3);
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=?", {moved}), 3);
    EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=?", {saved}), 0);
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=?", {saved}), 0);
    EXPECT_EQ(s.draft().number(), entryNumber) << "the entry keeps its number";

    // Another operator checks the order meanwhile: deleting a material is refused.
    books::exec("update jxc_wfjgd set wf_status=1 where gl_djh=?", {moved});
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除当前选中的配料吗！", true);
      msgs.expectInfo("该单据已审核，不能修改！");
      s.trigger(DocAction::PendingDeleteLine);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=?", {moved}), 3);
  });
}

// The product dialog opened from the picker: the price of the newest order row when the
// goods' processing price is 0; a quantity of 0 refused, by F5 as by its button.
TEST_P(WfjgUiTest, ProductDialogPriceAndQuantity) {
  books::exec("insert into jxc_wfjgd (gl_djh,g_sn,wf_dj,wf_status,a_name) values ('WF23050100001','P',3,1,?),"
              "('WF23050200001','P',6.5,1,?)",
              {kMe, kMe});
  books::exec("update jxc_goods set g_rgf=0 where g_sn='P'");
  TF_Wfjg_Sele d(LineEditMode::StageAdd, "WF23050610001", 0, "P");
  EXPECT_NEAR(d.tdj->text().toDouble(), 6.5, 1e-8);
  EXPECT_EQ(d.tsl->text(), "1");
  EXPECT_EQ(d.twcrq->date(), QDate(2023, 6, 5));
  d.tsl->setText("0");
  ScriptedMessages msgs;
  msgs.expectInfo("数量必须大于0，重新输入！");
  EXPECT_FALSE(d.confirm());
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2"), 0);
  // F5 confirms as "确定(F5)" does: refused, the dialog stays; Enter moves to the next field.
  msgs.expectInfo("数量必须大于0，重新输入！");
  QTest::keyClick(&d, Qt::Key_F5);
  EXPECT_TRUE(msgs.allConsumed());
  EXPECT_NE(d.result(), int(QDialog::Accepted));
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.tsl->setFocus();
  QTest::keyClick(d.tsl, Qt::Key_Return);
  EXPECT_FALSE(d.tsl->hasFocus());
  d.tsl->setText("1");
  QTest::keyClick(&d, Qt::Key_F5);
  EXPECT_EQ(d.result(), int(QDialog::Accepted));
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where g_sn='P'"), 1);
}

// "是" to the closing question, but the save is refused (no department): the screen closes
// all the same, and its product row and material lines stay stored unsaved.
TEST_P(WfjgUiTest, CloseYesWithRefusedSaveClosesAndKeepsTheRows) {
  TF_Wfjg s;
  QString number;
  int materials = 0;
  showFromMenu(s, [&] {
    pickP(s);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    number = s.draft().number();
    materials = count("select count(*) from jxc_wfjgdpl where gl_djh=? and a_name=?", {number, kMe});
    ASSERT_GT(materials, 0);
    s.comDept->setCurrentIndex(-1);
    expectRefusedSaveClosesTheScreen(s, QStringLiteral("请选择外发部门！"));
  });
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and a_name=? and wf_status is null", {number, kMe}), 1);
  EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and a_name=?", {number, kMe}), materials);
}

// "添加新部门..." opens the department list: closed with "确定" the combo is filled again with
// the department chosen there; closed otherwise no department is chosen.  Deleting the entry's
// product takes its material lines.
TEST_P(WfjgUiTest, AddDepartmentItemAndEntryDelete) {
  documents::ui::DeptPickResult answer;
  documents::ui::dialogHooks().pickDepartment = [&](QWidget*) { return answer; };
  TF_Wfjg s;
  showFromMenu(s, [&] {
    books::exec("insert into jxc_dept (de_sn,de_name) values ('D9','外协部')");
    answer = {.confirmed = true, .code = "D9", .name = "外协部", .listChanged = true};
    emit s.comDept->activated(s.comDept->count() - 1);
    EXPECT_EQ(s.comDept->currentText(), "外协部");
    EXPECT_EQ(s.comDept->itemText(s.comDept->count() - 1), "添加新部门...");
    answer = {};
    emit s.comDept->activated(s.comDept->count() - 1);
    EXPECT_EQ(s.comDept->currentIndex(), -1);
    EXPECT_EQ(s.entryValues().department, "");

    pickP(s);
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    ScriptedMessages msgs;
    msgs.expectQuestion("您确定要删除当前选中的产品吗！", true);
    s.trigger(DocAction::DeleteLine);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where a_name=?", {kMe}), 0);
  });
}

// Tried without the check right, neither "单据审核" nor "审核全部" checks; with it "审核全部"
// checks an order of two products once (it is listed once per product), without a refusal
// for its second row; the materials of both products leave their warehouse.
TEST_P(WfjgUiTest, CheckAllChecksAnOrderOfTwoProductsOnce) {
  TF_Wfjg s;
  QString saved;
  showFromMenu(s, [&] {
    {
      ModalScript modal;
      modal
          .then([&](QDialog* d) {
            auto* picker = qobject_cast<TF_Wfjg_Add*>(d);
            EXPECT_NE(picker, nullptr);
            if (!picker) return int(QDialog::Rejected);
            for (const char* code : {"P", "S"}) {
              platform::grid::DataGrid* list = picker->activeGrid();
              list->setCurrentRow(rowOf(list, "g_sn", code));
              picker->pickSelected();
            }
            picker->confirm();
            return int(QDialog::Accepted);
          })
          .then(product("P", "2", "5"))
          .then(product("S", "3", "1"));
      s.trigger(DocAction::AddOld);
    }
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    saved = s.draft().number();
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后处于“未审核”状态", true);
      s.trigger(DocAction::Save);
    }
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    processing_fixture::tryTheChecksWithoutTheRight(s, 6, 8, 7);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {saved}), 0);
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）", true);
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
  });
  EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status=1", {saved}), 2);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='Y' and ck_sn='100002'"), 100 - 4 - 3, 1e-8);
}

// "修改商品(&W)" on a pending product replaces all its material lines, those added by hand
// included, by a fresh expansion for the new quantity.
TEST_P(WfjgUiTest, ModifyPendingProductExpandsAgain) {
  TF_Wfjg s;
  showFromMenu(s, [&] {
    const QString saved = savePendingP(s);
    EXPECT_TRUE(processing::addExtraMaterial({.number = saved, .product = "P", .material = "W", .warehouse = "100002"})
                    .done());
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(s.cxGrid3View->rowCount(), 3);
    {
      ModalScript modal;
      modal.then(product("P", "3", "4"));
      s.actModiProduct->trigger();
    }
    EXPECT_EQ(s.cxGrid3View->rowCount(), 2);
    EXPECT_NEAR(num("select wf_sl from jxc_wfjgd where gl_djh=?", {saved}), 3, 1e-8);
    EXPECT_NEAR(num("select wf_yfje from jxc_wfjgd where gl_djh=?", {saved}), 12, 1e-8);
    EXPECT_NEAR(num("select wf_zcb from jxc_wfjgd where gl_djh=?", {saved}), 24, 1e-8);
    EXPECT_NEAR(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_gsn='Y'", {saved}), 6, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_wfjgdpl where gl_djh=? and pl_gsn='W'", {saved}), 0);
  });
}

// "修改商品(&W)" on an order another operator checked since the list was read: the product
// dialog's "确定" is refused with the system's text, the dialog closes, the list is read again
// (the checked order leaves it) and the order keeps its quantity.
TEST_P(WfjgUiTest, AStaleProductChangeClosesTheDialogAndReadsTheListAgain) {
  TF_Wfjg s;
  showFromMenu(s, [&] {
    const QString saved = savePendingP(s);
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    books::exec("update jxc_wfjgd set wf_status=1 where gl_djh=?", {saved});
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1) << "the list is stale";
    bool closed = false;
    {
      ModalScript modal;
      modal.then([&](QDialog* d) {
        auto* sele = qobject_cast<TF_Wfjg_Sele*>(d);
        EXPECT_NE(sele, nullptr);
        if (!sele) return int(QDialog::Rejected);
        QObject::connect(d, &QDialog::rejected, [&] { closed = true; });
        sele->tsl->setText("3");
        ScriptedMessages msgs;
        msgs.expectInfo("该单据已审核，不能修改！");
        EXPECT_FALSE(sele->confirm());
        EXPECT_TRUE(msgs.allConsumed());
        return d->result();
      });
      s.actModiProduct->trigger();
    }
    EXPECT_TRUE(closed) << "the dialog closed on the refusal";
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0) << "the list was read again";
  });
  EXPECT_NEAR(num("select wf_sl from jxc_wfjgd where gl_djh<>'' and wf_status=1"), 2, 1e-8);
}

// "修改配料" while the administrator checks the order in his own copy of the program: checked
// while the material editor is open, its F5 is refused with the system's text and the editor
// closes; checked before, the editor does not open.  Either way the list is read again (the
// checked order leaves it) and the order issued the quantity it had, not the one typed.
TEST_P(WfjgUiTest, AStaleMaterialChangeClosesTheEditorAndReadsTheListAgain) {
  struct Case {
    const char* name;
    bool editorOpen;  // checked while the editor is open, else before it opens
  };
  TF_Wfjg s;
  showFromMenu(s, [&] {
    for (const Case c : {Case{"checked while the editor is open", true}, Case{"checked before the editor opens", false}}) {
      SCOPED_TRACE(c.name);
      const QString saved = savePendingP(s);
      s.showTab(DocTab::Pending);
      s.trigger(DocAction::SearchPending);
      ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
      ASSERT_EQ(s.cxGrid3View->rowCount(), 2);
      s.cxGrid3View->setCurrentRow(rowOf(s.cxGrid3View, "pl_gsn", "X"));
      bool opened = false, closed = false;
      ScriptedMessages msgs;
      msgs.expectInfo(documents::kAlreadyChecked);
      {
        ModalScript modal;
        if (c.editorOpen)
          modal.then([&](QDialog* d) {
            opened = true;
            auto* modi = qobject_cast<TF_Wfjg_Modi*>(d);
            EXPECT_NE(modi, nullptr);
            if (!modi) return int(QDialog::Rejected);
            QObject::connect(d, &QDialog::rejected, [&] { closed = true; });
            checkedByAnother(saved);
            modi->tsl->setText("3");
            QTest::keyClick(d, Qt::Key_F5);
            EXPECT_TRUE(msgs.allConsumed());
            return d->result();
          });
        else
          checkedByAnother(saved);
        ASSERT_EQ(s.cxGrid2View->rowCount(), 1) << "the list is stale";
        s.trigger(DocAction::PendingModifyLine);
      }
      EXPECT_TRUE(msgs.allConsumed());
      EXPECT_EQ(opened, c.editorOpen);
      if (c.editorOpen) { EXPECT_TRUE(closed) << "the editor closed on the refusal"; }
      EXPECT_EQ(s.cxGrid2View->rowCount(), 0) << "the list was read again";
      EXPECT_EQ(s.cxGrid3View->rowCount(), 0);
      EXPECT_EQ(count("select count(*) from jxc_wfjgd where gl_djh=? and wf_status=1", {saved}), 1);
      EXPECT_NEAR(num("select pl_zsl from jxc_wfjgdpl where gl_djh=? and pl_gsn='X'", {saved}), 2, 1e-8);
      EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where gl_djh=? and g_sn='X'", {saved}), -2, 1e-8)
          << "the check issued the order's own quantity";
    }
  });
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='X' and ck_sn='100002'"), 10 - 2 - 2, 1e-8);
}

// Rights: scjg 6 the entry's products, 7 the check of one and all; the pending list's print
// needs cost prices, the re-date the document date right; the materials need nothing.
TEST_P(WfjgUiTest, RightsGateEntryCheckPrintAndRedate) {
  struct Case {
    const char* name;
    int removed;  // a position of scjg taken away (0: none)
    bool cost, docDate;
    bool entry, check, print, redate;
  };
  const Case cases[] = {
      {"all", 0, true, true, true, true, true, true},
      {"no entry", 6, true, true, false, true, true, true},
      {"no check", 7, true, true, true, false, true, true},
      {"no cost prices", 0, false, true, true, true, false, true},
      {"no date change", 0, true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    processing_fixture::grantProductionPositions(6, 8, c.removed);
    loginState().canSeeCostPrice = c.cost;
    loginState().canChangeDocDate = c.docDate;
    TF_Wfjg s;
    showFromMenu(s, [&] {
      EXPECT_EQ(s.button(DocAction::AddOld)->isEnabled(), c.entry);
      EXPECT_EQ(s.button(DocAction::CheckAll)->isEnabled(), c.check);
      EXPECT_EQ(s.button(DocAction::PrintPendingList)->isEnabled(), c.print);
      EXPECT_EQ(s.button(DocAction::ChangeHeader)->isEnabled(), c.redate);
      EXPECT_TRUE(s.button(DocAction::DeletePending)->isEnabled());
      EXPECT_EQ(s.lineGrid()->isColumnVisible("wf_zcb"), c.cost);
    });
  }
  loginState().canSeeCostPrice = true;
  loginState().canChangeDocDate = true;
}

// "导出配料" writes the bill shown to an .xlsx workbook.
TEST_P(WfjgUiTest, ExportMaterialsWritesAWorkbook) {
  QTemporaryDir dir;
  const QString path = dir.filePath("bill.xlsx");
  const auto previous =
      platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString&) { return path; });
  TF_Wfjg_Sele d(LineEditMode::StageAdd, "WF23050610001", 0, "P");
  d.tsl->setText("2");
  d.reloadBill();
  ASSERT_EQ(d.cxGridPl->rowCount(), 2);
  d.findChild<QPushButton*>("btnExport")->click();
  platform::grid::DataGrid::setSaveFileChooser(previous);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.read(2), QByteArray("PK")) << "an .xlsx is a zip package";
}

TEST_P(WfjgUiTest, TheShellOpensTheScreen) {
  const auto screens = processing::processingScreens();
  ASSERT_TRUE(screens.contains("TF_Wfjg"));
  std::unique_ptr<QDialog> d(screens.value("TF_Wfjg")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Wfjg");
  EXPECT_EQ(d->windowTitle(), "外发加工");
}

}  // namespace wfjg_ui_test
