// The production plan screen offscreen, as an operator uses it: two products collected through
// the plan picker and its line dialog, the save's refusals in order and its question, the
// pending plan's product changed, re-dated (its number kept, the date without a time),
// viewed, listed, printed and checked; a product removed from a pending plan (the last takes
// the plan with it); a workbook imported into the plan being entered; the check gated by its
// right.  Message boxes are scripted and dialogs seen by the modal host.
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "documents/docfixture.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/modidate.h"
#include "documents/ui/printsink.h"
#include "platform/excel/tableexport.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "processing/bom.h"
#include "production/ui/plan.h"
#include "production/ui/plan_add.h"
#include "production/ui/plan_import.h"
#include "production/ui/plan_sele.h"
#include "production/ui/productionscreens.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using production::ui::TF_Plan;
using production::ui::TF_Plan_Add;
using production::ui::TF_Plan_Import;
using production::ui::TF_Plan_Sele;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;
using testing_support::text;

namespace plan_ui_test {

struct PlanSheet : platform::excel::ExportRows {
  QList<QStringList> rows;
  int rowCount() const override { return static_cast<int>(rows.size()); }
  QVariant value(int row, int column) const override { return rows[row].value(column); }
};

class PlanUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // P: 2 X (bill warehouse 100002) and 0.5 Y (100001); S: 1 Y.  X costs 4 on average and 3
    // by reference, Y 10 and 8.
    testing_support::addGoods("P", "成品P", 0, 0);
    testing_support::addGoods("S", "半成品S", 0, 0);
    testing_support::addGoods("X", "材料X", 3, 4);
    testing_support::addGoods("Y", "材料Y", 8, 10);
    processing::addLine({.product = "P", .material = "X", .warehouse = "100002", .quantity = 2});
    processing::addLine({.product = "P", .material = "Y", .warehouse = "100001", .quantity = 0.5});
    processing::addLine({.product = "S", .material = "Y", .warehouse = "100001", .quantity = 1});
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('X','100002',5,4),('Y','100001',100,10)");
    documents::ui::resetDialogHooks();
    production::installProductionDialogs();
  }
  void TearDown() override {
    documents::ui::resetDialogHooks();
    documents::ui::resetPrintSink();
    DocumentsTest::TearDown();
  }
  static int rowOf(platform::grid::DataGrid* g, const QString& goods) {
    g->fetchAll();
    for (int r = 0; r < g->rowCount(); ++r)
      if (g->str(r, "g_sn") == goods) return r;
    return -1;
  }
  // The line dialog with a quantity, confirmed.
  static ModalScript::Handler plan(const QString& product, const QString& qty) {
    return [product, qty](QDialog* d) {
      auto* sele = qobject_cast<TF_Plan_Sele*>(d);
      EXPECT_NE(sele, nullptr);
      if (!sele) return int(QDialog::Rejected);
      EXPECT_EQ(sele->lgsn->text(), product);
      sele->tsl->setText(qty);
      sele->reloadRequirement();
      EXPECT_GT(sele->cxGridPl->rowCount(), 0);
      return sele->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
  }
  // "产品添加(F2)" collecting the products in order, each through the line dialog.
  static void collect(TF_Plan& s, const std::vector<std::pair<QString, QString>>& products) {
    ModalScript modal;
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_Plan_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return int(QDialog::Rejected);
      for (const auto& [product, qty] : products) {
        platform::grid::DataGrid* list = picker->activeGrid();
        const int row = rowOf(list, product);
        EXPECT_GE(row, 0) << product.toStdString();
        list->setCurrentRow(row);
        picker->pickSelected();
        EXPECT_EQ(rowOf(picker->activeGrid(), product), -1) << "a collected product leaves the candidates";
      }
      picker->confirm();
      return int(QDialog::Accepted);
    });
    for (const auto& [product, qty] : products) modal.then(plan(product, qty));
    s.trigger(DocAction::AddOld);
  }
  // Saves the plan being entered under the order number with the first handler.
  static QString save(TF_Plan& s, const QString& orderNo) {
    s.tddh->setText(orderNo);
    s.comUser->setCurrentIndex(0);
    const QString number = s.draft().number();
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后不能再修改，是否确认保存？\r\n\r\n可以在计划查询中整单删除错误的单据！", true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
    return number;
  }
};
VERINTO_ENGINES(PlanUiTest);

TEST_P(PlanUiTest, CollectSaveChangeRedatePrintAndCheck) {
  testing_support::installShippedReports({QStringLiteral("plan*.vrt")});
  QStringList printed;
  QHash<QString, QString> entryVariables;
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    if (printed.size() == 1) entryVariables = r.variables();
    return true;
  };
  TF_Plan s;
  QString saved;
  showFromMenu(s, [&] {
    EXPECT_EQ(s.windowTitle(), "计划制定");
    EXPECT_EQ(s.cxPage->count(), 2) << "no query tab";
    EXPECT_EQ(s.cxPage->tabText(0), "生产计划单");
    EXPECT_EQ(s.cxPage->tabText(1), "待审核计划单");
    EXPECT_EQ(s.comUser->currentIndex(), -1) << "no handler is chosen";
    EXPECT_EQ(s.tBmmc->text(), "默认部门");
    EXPECT_EQ(s.tJhrq->date(), QDate(2023, 5, 16)) << "delivery today + 10";
    EXPECT_TRUE(s.draft().number().startsWith("PL230506"));
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), "产品添加(F2)");
    ASSERT_NE(s.button(DocAction::CheckPending), nullptr);
    EXPECT_EQ(s.button(DocAction::CheckPending)->text(), "审核");
    collect(s, {{"P", "3"}, {"S", "2"}});
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    // P: 2 × 4 + 0.5 × 10 per unit; S: 1 × 10.
    EXPECT_NEAR(s.lineGrid()->num(0, "jg_cb"), 13, 1e-8);
    EXPECT_NEAR(s.lineGrid()->num(0, "jg_zcb"), 39, 1e-8);
    EXPECT_NEAR(s.lineGrid()->num(1, "jg_zcb"), 20, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and a_name=?", {s.draft().number(), kMe}), 3);
    EXPECT_NEAR(num("select pl_zsl from jxc_planpl where gl_djh=? and g_sn='P' and pl_gsn='X'", {s.draft().number()}),
                6, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {kMe}), 0) << "the staging is emptied";
    s.trigger(DocAction::PreviewDocument);
    // The refusals in order, then the question.
    {
      ScriptedMessages msgs;
      msgs.expectInfo("订单号必须输入！");
      s.trigger(DocAction::Save);
      s.tddh->setText("DD-1");
      msgs.expectInfo("请选择经办人！");
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    saved = save(s, "DD-1");
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_NE(s.draft().number(), saved);
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?",
                    QVariantList{QString(QStringLiteral("增加生产计划单") + saved + QStringLiteral("，共2种商品"))}),
              1);
    EXPECT_EQ(text("select jg_jhrq from jxc_plan where gl_djh=?", {saved}), "2023-05-16");
    EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=? and jg_status=0", {saved}), 1);
    // The same order number again is refused.
    collect(s, {{"P", "1"}});
    {
      s.tddh->setText("DD-1");
      s.comUser->setCurrentIndex(0);
      ScriptedMessages msgs;
      msgs.expectInfo("产品订单号已存在，请重新输入！");
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    // The pending tab: one row per product line, the materials of the current one below.
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    s.cxGrid2View->setCurrentRow(rowOf(s.cxGrid2View, "P"));
    EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh"), saved);
    EXPECT_EQ(s.cxGrid2View->currentStr("jg_ddh"), "DD-1");
    EXPECT_EQ(s.cxGrid3View->rowCount(), 2);
    EXPECT_EQ(s.lPlansh2->text(), "产品配料信息：成品P");
    // "修改商品": 3 → 4 rebuilds the materials; the unit cost stays.
    books::exec("update jxc_goods set g_pjjj=100 where g_sn='X'");
    {
      ModalScript modal;
      modal.then(plan("P", "4"));
      s.trigger(DocAction::PendingModifyLine);
    }
    EXPECT_EQ(s.cxGrid2View->currentStr("g_sn"), "P");
    EXPECT_NEAR(s.cxGrid2View->currentValue("jg_sl").toDouble(), 4, 1e-8);
    EXPECT_NEAR(num("select jg_zcb from jxc_planlb where gl_djh=? and g_sn='P'", {saved}), 52, 1e-8);
    EXPECT_NEAR(num("select pl_zsl from jxc_planpl where gl_djh=? and g_sn='P' and pl_gsn='X'", {saved}), 8, 1e-8);
    // "更改": the number is kept, the date stored without a time, the note cleaned.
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
    EXPECT_EQ(text("select jg_rq from jxc_plan where gl_djh=?", {saved}), "2023-05-04");
    EXPECT_EQ(text("select jg_note from jxc_plan where gl_djh=?", {saved}), "改期");
    ASSERT_EQ(s.cxGrid2View->rowCount(), 2);
    EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh"), saved);
    s.trigger(DocAction::ViewPending);
    s.trigger(DocAction::PrintPendingList);
    // "审核": the plan leaves the list, its lines marked.
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要审核该单据吗！", true);
      s.trigger(DocAction::CheckPending);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
    // Closing with the unsaved line: "否" drops it.
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
  EXPECT_EQ(printed, QStringList({"plan", "plan", "plandsh"}));
  const auto value = [&](const char* name) { return entryVariables.value(name).remove('\'').toDouble(); };
  EXPECT_NEAR(value("zsl"), 5, 1e-8);
  EXPECT_NEAR(value("zcb"), 59, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=? and jg_status=1 and jg_checker=?", {saved, kMe}), 1);
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and id2=id and jg_scsl=0", {saved}), 2);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and pl_jgzsl=0", {saved}), 3);
  EXPECT_EQ(count("select count(*) from jxc_planlb where a_name=? and gl_djh<>?", {kMe, saved}), 0);
}

// The entry tab: "修改" 3 → 4 rebuilds the product's materials from the old unit cost; a later
// plan date is asked, and a new date carries the lines to its number; "删除" takes a product
// with its materials; "是" to the closing question with a refused save closes the screen and
// keeps the lines.
TEST_P(PlanUiTest, EntryLinesDateAndClosing) {
  TF_Plan s;
  int materials = 0;
  showFromMenu(s, [&] {
    collect(s, {{"P", "3"}, {"S", "1"}});
    books::exec("update jxc_goods set g_pjjj=100 where g_sn='X'");
    s.lineGrid()->setCurrentRow(rowOf(s.lineGrid(), "P"));
    {
      ModalScript modal;
      modal.then(plan("P", "4"));
      s.trigger(DocAction::ModifyLine);
    }
    const int p = rowOf(s.lineGrid(), "P");
    EXPECT_NEAR(s.lineGrid()->num(p, "jg_sl"), 4, 1e-8);
    EXPECT_NEAR(s.lineGrid()->num(p, "jg_zcb"), 52, 1e-8) << "4 × the unit cost taken when collected";
    EXPECT_NEAR(num("select pl_dj from jxc_planpl where gl_djh=? and g_sn='P' and pl_gsn='X'", {s.draft().number()}),
                100, 1e-8) << "the materials are priced again";
    EXPECT_NEAR(num("select pl_zsl from jxc_planpl where gl_djh=? and g_sn='P' and pl_gsn='X'", {s.draft().number()}), 8,
                1e-8);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您选择的日期：2023-05-07，\r\n\r\n大于计算机的当前日期：2023-05-06，\r\n\r\n确认继续吗？", false);
      s.dateCg->setDate(QDate(2023, 5, 7));
      EXPECT_EQ(s.dateCg->date(), QDate(2023, 5, 6));
      s.dateCg->setDate(QDate(2023, 5, 2));
      EXPECT_TRUE(msgs.allConsumed());
    }
    const QString moved = s.draft().number();
    EXPECT_TRUE(moved.startsWith("PL230502")) << moved.toStdString();
    EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=? and a_name=?", {moved, kMe}), 2);
    EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and a_name=?", {moved, kMe}), 3);
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    s.lineGrid()->setCurrentRow(rowOf(s.lineGrid(), "P"));
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除当前选中的产品吗！", true);
      s.trigger(DocAction::DeleteLine);
      EXPECT_TRUE(msgs.allConsumed());
    }
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and g_sn='P'", {moved}), 0);
    materials = count("select count(*) from jxc_planpl where gl_djh=? and a_name=?", {moved, kMe});
    ASSERT_GT(materials, 0);
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::Yes);
    msgs.expectInfo("订单号必须输入！");
    EXPECT_TRUE(s.requestClose()) << "the screen closes whether or not the save passed its tests";
    EXPECT_TRUE(msgs.allConsumed());
  });
  // Nothing was saved; the unsaved product and its materials stay stored.
  EXPECT_EQ(count("select count(*) from jxc_plan"), 0);
  EXPECT_EQ(count("select count(*) from jxc_planlb where a_name=?", {kMe}), 1);
  EXPECT_EQ(count("select count(*) from jxc_planpl where a_name=?", {kMe}), materials);
}

// The line dialog: a quantity not above 0 is told as it is typed and on "确定(F5)"; a material
// short of its requirement, or without a stock row, is drawn red.
TEST_P(PlanUiTest, LineDialogRefusesAndShowsShortMaterials) {
  books::exec("delete from jxc_kcsp where g_sn='Y'");
  TF_Plan_Sele d({.mode = production::PlanLineMode::Collect, .number = "PL230506000001"}, "P");
  EXPECT_EQ(d.windowTitle(), "计划产品设置");
  EXPECT_EQ(d.tsl->text(), "1");
  ASSERT_EQ(d.cxGridPl->rowCount(), 2);
  const auto colourOf = [&](int row) {
    return d.cxGridPl->model()->data(d.cxGridPl->model()->index(row, 0), Qt::ForegroundRole).value<QColor>();
  };
  EXPECT_NE(colourOf(0), QColor(Qt::red)) << "2 of X with 5 in stock";
  EXPECT_EQ(colourOf(1), QColor(Qt::red)) << "Y has no stock row";
  EXPECT_NEAR(d.cxGridPl->num(0, "g_jj"), 3, 1e-8) << "priced at the reference price";
  EXPECT_NEAR(d.cxGridPl->num(0, "zje"), 6, 1e-8);
  d.tsl->setText("3");
  d.reloadRequirement();
  EXPECT_EQ(colourOf(0), QColor(Qt::red)) << "6 of X with 5 in stock";
  {
    ScriptedMessages msgs;
    msgs.expectInfo("数量必须大于0，重新输入！");
    d.tsl->setText("-1");
    EXPECT_FALSE(d.confirm());
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_NEAR(d.cxGridPl->num(0, "sl"), 6, 1e-8) << "the grid stays as it was";
  EXPECT_EQ(count("select count(*) from jxc_tempspxf where a_name=?", {kMe}), 0);
}

// "删除商品" on a pending plan: the product with its materials; the last product takes the plan.
// "删除单据" deletes the plan with its lines and logs it.
TEST_P(PlanUiTest, PendingProductsAndPlansAreDeleted) {
  TF_Plan s;
  QString first, second;
  showFromMenu(s, [&] {
    collect(s, {{"P", "1"}, {"S", "1"}});
    first = save(s, "DD-A");
    collect(s, {{"S", "2"}});
    second = save(s, "DD-B");
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 3);
    s.cxGrid2View->setCurrentRow(0);
    ASSERT_EQ(s.cxGrid2View->currentStr("gl_djh"), first);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除当前选中的产品吗！", true);
      s.trigger(DocAction::PendingDeleteLine);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.cxGrid2View->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=?", {first}), 1);
    EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=?", {first}), 1);
    s.cxGrid2View->setCurrentRow(0);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除当前选中的产品吗！", true);
      s.trigger(DocAction::PendingDeleteLine);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=?", {first}), 0) << "the last product took the plan";
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh"), second);
    // Checked meanwhile by another operator: the change and the delete are refused, nothing
    // changes, and the list no longer shows the plan.
    const auto checkedMeanwhile = [&](bool checked) {
      books::exec("update jxc_plan set jg_status=? where gl_djh=?", {checked ? 1 : 0, second});
      if (!checked) s.trigger(DocAction::SearchPending);
    };
    checkedMeanwhile(true);
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        auto* sele = qobject_cast<TF_Plan_Sele*>(d);
        EXPECT_NE(sele, nullptr);
        if (!sele) return int(QDialog::Rejected);
        sele->tsl->setText("5");
        ScriptedMessages msgs;
        msgs.expectInfo("该单据已审核，不能修改！");
        EXPECT_FALSE(sele->confirm());
        EXPECT_TRUE(msgs.allConsumed());
        return int(QDialog::Rejected);
      });
      s.trigger(DocAction::PendingModifyLine);
    }
    EXPECT_NEAR(num("select jg_sl from jxc_planlb where gl_djh=?", {second}), 2, 1e-8);
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
    checkedMeanwhile(false);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    checkedMeanwhile(true);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除该“待审核”单据吗！", true);
      msgs.expectInfo("该单据已审核，不能修改！");
      s.trigger(DocAction::DeletePending);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh=?", {second}), 1);
    checkedMeanwhile(false);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要删除该“待审核”单据吗！", true);
      s.trigger(DocAction::DeletePending);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
  });
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh in (?,?)", {first, second}), 0);
  EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh in (?,?)", {first, second}), 0);
  EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", QVariantList{QString(QStringLiteral("删除生产计划单") + second)}), 1);
}

// "导入Excel": three rows (one without a bill) become two product lines of the plan being
// entered, each with its materials; the summary names the refused duplicates.
TEST_P(PlanUiTest, ImportAPlanWorkbook) {
  QTemporaryDir dir;
  const QString path = dir.filePath("plan.xlsx");
  PlanSheet sheet;
  sheet.rows = {{"P", "成品P", "3"}, {"S", "别名", "2"}, {"X", "材料X", "1"}};
  QList<platform::excel::ExportColumn> columns;
  for (const char* caption : {"商品编号", "商品名称", "数量"}) columns.append({QString::fromUtf8(caption), {}, false, 80});
  ASSERT_TRUE(platform::excel::exportXlsx(path, columns, sheet));
  TF_Plan s;
  showFromMenu(s, [&] {
    ModalScript modal;
    modal.then([&path](QDialog* d) {
      auto* import = qobject_cast<TF_Plan_Import*>(d);
      EXPECT_NE(import, nullptr);
      if (!import) return int(QDialog::Rejected);
      EXPECT_EQ(import->windowTitle(), "生产计划单据导入");
      EXPECT_TRUE(import->readWorkbook(path));
      ScriptedMessages msgs;
      msgs.expectInfo("导入完毕\r\n\r\n共3条记录\r\n\r\n成功导入2条\r\n\r\n失败1条\r\n\r\n重复的商品不能导入！");
      EXPECT_TRUE(import->importLines());
      EXPECT_TRUE(msgs.allConsumed());
      return int(QDialog::Accepted);
    });
    auto* importButton = s.findChild<QPushButton*>("btnDrsp");
    ASSERT_NE(importButton, nullptr);
    EXPECT_EQ(importButton->text(), "导入Excel");
    EXPECT_FALSE(s.findChild<QWidget*>("btnInOut")->isVisibleTo(&s));
    importButton->click();
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_NEAR(s.lineGrid()->num(rowOf(s.lineGrid(), "P"), "jg_zcb"), 39, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_planpl where gl_djh=? and a_name=?", {s.draft().number(), kMe}), 3);
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
  EXPECT_EQ(count("select count(*) from jxc_planlb where a_name=?", {kMe}), 0);
}

// "审核全部" checks every listed plan once, though a plan of two products is listed twice.
TEST_P(PlanUiTest, CheckAllChecksEachPlanOnce) {
  TF_Plan s;
  QString first, second;
  showFromMenu(s, [&] {
    collect(s, {{"P", "1"}, {"S", "1"}});
    first = save(s, "DD-A");
    collect(s, {{"S", "2"}});
    second = save(s, "DD-B");
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 3);
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将审核当前列表中所有未审核的单据", true);
    s.trigger(DocAction::CheckAll);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.cxGrid2View->rowCount(), 0);
  });
  EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh in (?,?) and jg_status=1", {first, second}), 2);
  EXPECT_EQ(count("select count(*) from jxc_planlb where gl_djh in (?,?) and id2=id", {first, second}), 3);
}

// Only the check is gated on the screen (scjg 14); the rest is open to whoever the menu let in.
TEST_P(PlanUiTest, TheCheckNeedsItsRight) {
  for (const bool allowed : {true, false}) {
    SCOPED_TRACE(allowed);
    books::exec(QStringLiteral("update jxc_role set scjg=substr(scjg,1,13)||?||substr(scjg,15) where r_sn='100001'"),
                {QString(allowed ? QStringLiteral("1") : QStringLiteral("0"))});
    loginState().canSeeCostPrice = false;
    loginState().canChangeDocDate = false;
    TF_Plan s;
    showFromMenu(s, [&] {
      EXPECT_EQ(s.button(DocAction::CheckPending)->isEnabled(), allowed);
      EXPECT_EQ(s.button(DocAction::CheckAll)->isEnabled(), allowed);
      for (DocAction a : {DocAction::AddOld, DocAction::DeletePending, DocAction::PendingAddLine, DocAction::ChangeHeader,
                          DocAction::ViewPending, DocAction::PrintPendingList})
        EXPECT_TRUE(s.button(a)->isEnabled()) << int(a);
    });
  }
  loginState().canSeeCostPrice = true;
  loginState().canChangeDocDate = true;
}

TEST_P(PlanUiTest, TheShellOpensTheScreen) {
  const auto screens = production::productionScreens();
  ASSERT_TRUE(screens.contains("TF_Plan"));
  std::unique_ptr<QDialog> d(screens.value("TF_Plan")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Plan");
  EXPECT_EQ(d->windowTitle(), "计划制定");
}

}  // namespace plan_ui_test
