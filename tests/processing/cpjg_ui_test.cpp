// The processing order screen offscreen, as an operator uses it: two products picked through
// the bill picker and the expansion dialog, the entry printed and saved pending, the pending
// order re-dated on TF_ModiDateLy (its product and material lines move with it) and printed;
// the closing question whose "是" meets a refused save closes the screen and keeps the lines.
// Message boxes are scripted and dialogs seen by the modal host.
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/loginstate.h"
#include "documents/docfixture.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "processing/bom.h"
#include "processing/processingorders.h"
#include "processing/ui/cpjg.h"
#include "processing/ui/cpjg_add.h"
#include "processing/ui/cpjg_sele.h"
#include "processing/ui/cppl_sele.h"
#include "core/ui/numberedit.h"
#include "processing/ui/processingscreens.h"
#include "production/ui/modidately.h"
#include "production/ui/productionscreens.h"
#include "processing/rolepositions.h"
#include "shell/screenhelpers.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using processing::ui::TF_Cpjg;
using processing::ui::TF_Cpjg_Add;
using processing::ui::TF_Cpjg_Sele;
using testing_support::count;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace cpjg_ui_test {

class CpjgUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", 0);
    testing_support::setSetting("cs_shdj", 0);
    testing_support::setSetting("cs_rgf", 1);
    for (const auto& [code, type] : {std::pair{"P", "成品"}, std::pair{"S", "半成品"}, std::pair{"X", "原材料"},
                                     std::pair{"Y", "原材料"}}) {
      testing_support::addGoods(code, QString::fromUtf8(code) + QStringLiteral("名"), 1, 1);
      books::exec("update jxc_goods set g_lx=? where g_sn=?", {QString::fromUtf8(type), QString::fromUtf8(code)});
    }
    processing::addLine({.product = "P", .material = "X", .warehouse = "100002", .quantity = 1});
    processing::addLine({.product = "P", .material = "Y", .warehouse = "100002", .quantity = 2});
    processing::addLine({.product = "S", .material = "Y", .warehouse = "100002", .quantity = 1});
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_cbj) values ('X','100002',10,4),('Y','100002',100,2)");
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
  // The picker: picks the product (its expansion dialog comes next in the script), then `meanwhile`
  // runs before the picker confirms.
  static ModalScript::Handler pickOne(const QString& product, const std::function<void()>& meanwhile = {}) {
    return [product, meanwhile](QDialog* d) {
      auto* picker = qobject_cast<TF_Cpjg_Add*>(d);
      EXPECT_NE(picker, nullptr);
      if (!picker) return int(QDialog::Rejected);
      platform::grid::DataGrid* list = picker->activeGrid();
      list->setCurrentRow(rowOf(list, product));
      picker->pickSelected();
      if (meanwhile) meanwhile();
      picker->confirm();
      return int(QDialog::Accepted);
    };
  }
  // Picks the product with a quantity of 1 and saves the order pending; its number.
  static QString savePending(TF_Cpjg& s, const QString& product) {
    ModalScript modal;
    modal.then(pickOne(product)).then(expand(product, "1"));
    s.trigger(DocAction::AddOld);
    s.comUser->setCurrentIndex(0);
    const QString number = s.draft().number();
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后处于“未审核”状态，是否确认保存？", true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
    return number;
  }
  // The expansion dialog with a quantity, confirmed.
  static ModalScript::Handler expand(const QString& product, const QString& qty) {
    return [product, qty](QDialog* d) {
      auto* sele = qobject_cast<TF_Cpjg_Sele*>(d);
      EXPECT_NE(sele, nullptr);
      if (!sele) return int(QDialog::Rejected);
      EXPECT_EQ(sele->lgsn->text(), product);
      sele->tsl->setText(qty);
      sele->reloadBill();
      EXPECT_GT(sele->cxGridPl->rowCount(), 0);
      return sele->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
  }
};
VERINTO_ENGINES(CpjgUiTest);

TEST_P(CpjgUiTest, PickTwoSavePendingRedateAndPrint) {
  testing_support::installShippedReports({QStringLiteral("cpjg*.vrt")});
  QStringList printed;
  QHash<QString, QString> entryVariables;
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    if (printed.size() == 1) entryVariables = r.variables();
    return true;
  };
  TF_Cpjg s;
  QString saved;
  showFromMenu(s, [&] {
    EXPECT_EQ(s.windowTitle(), "产品加工");
    EXPECT_EQ(s.comUser->currentIndex(), -1) << "no handler is chosen";
    EXPECT_EQ(s.tBmmc->text(), "默认部门");
    EXPECT_EQ(s.button(DocAction::AddOld)->text(), "加工产品添加(F2)");
    {
      ModalScript modal;
      modal
          .then([&](QDialog* d) {
            auto* picker = qobject_cast<TF_Cpjg_Add*>(d);
            EXPECT_NE(picker, nullptr);
            if (!picker) return int(QDialog::Rejected);
            platform::grid::DataGrid* list = picker->activeGrid();
            // The candidates by type, without prices, new goods or a default quantity.
            EXPECT_EQ(picker->windowTitle(), "添加加工产品");
            EXPECT_FALSE(list->isColumnVisible("g_jj"));
            EXPECT_FALSE(picker->findChild<QPushButton*>("btnAdd")->isVisibleTo(picker));
            EXPECT_FALSE(picker->findChild<QLineEdit*>("tsl")->isVisibleTo(picker));
            EXPECT_TRUE(picker->findChild<platform::grid::DataGrid*>("cxGridPlView")->isVisibleTo(picker));
            list->setCurrentRow(rowOf(list, "P"));
            picker->pickSelected();
            // A staged product leaves the candidates.
            EXPECT_EQ(rowOf(picker->activeGrid(), "P"), -1);
            list = picker->activeGrid();
            list->setCurrentRow(rowOf(list, "S"));
            picker->pickSelected();
            picker->confirm();
            return int(QDialog::Accepted);
          })
          .then(expand("P", "2"))
          .then(expand("S", "3"));
      s.trigger(DocAction::AddOld);
    }
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    // P: X 1 × 4 + Y 2 × 2 per unit; S: Y 1 × 2.
    EXPECT_NEAR(s.lineGrid()->num(0, "jg_cb"), 8, 1e-8);
    EXPECT_NEAR(s.lineGrid()->num(0, "jg_zcb"), 16, 1e-8);
    EXPECT_NEAR(s.lineGrid()->num(1, "jg_zcb"), 6, 1e-8);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=?", {s.draft().number(), kMe}), 3);
    s.trigger(DocAction::PreviewDocument);
    s.comUser->setCurrentIndex(0);
    {
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后处于“未审核”状态，是否确认保存？", true);
      saved = s.draft().number();
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    EXPECT_NE(s.draft().number(), saved);
    const QString logged = QStringLiteral("增加未审核生产加工单") + saved + QStringLiteral("，共2种商品");
    EXPECT_EQ(count("select count(*) from jxc_log where log_note=?", {logged}), 1);
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    EXPECT_EQ(s.cxGrid2View->currentStr("gl_djh"), saved);
    EXPECT_NEAR(s.cxGrid2View->num(0, "zsl"), 5, 1e-8);
    EXPECT_NEAR(s.cxGrid2View->num(0, "zcb"), 22, 1e-8);
    EXPECT_EQ(s.cxGrid3View->rowCount(), 2);
    {
      ModalScript modal;
      modal.then([](QDialog* d) {
        auto* m = qobject_cast<TF_ModiDateLy*>(d);
        EXPECT_NE(m, nullptr);
        if (!m) return int(QDialog::Rejected);
        m->findChild<QDateEdit*>()->setDate(QDate(2023, 5, 4));
        m->save();
        EXPECT_TRUE(m->saved());
        return int(QDialog::Accepted);
      });
      s.trigger(DocAction::ChangeHeader);
    }
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    const QString moved = s.cxGrid2View->currentStr("gl_djh");
    EXPECT_TRUE(moved.startsWith("JG230504")) << moved.toStdString();
    EXPECT_EQ(s.cxGrid2View->currentStr("jg_scrq"), "2023-05-04") << "the date alone";
    EXPECT_EQ(s.cxGrid3View->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {moved}), 2);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {moved}), 3);
    EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {saved}), 0);
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=?", {saved}), 0);
    s.trigger(DocAction::ViewPending);
    s.trigger(DocAction::PrintPendingList);
  });
  EXPECT_EQ(printed, QStringList({"cpjgd", "cpjgd", "cpjgdsh"}));
  const auto value = [&](const char* name) { return entryVariables.value(name).remove('\'').toDouble(); };
  EXPECT_NEAR(value("zsl"), 5, 1e-8);
  EXPECT_NEAR(value("zcb"), 22, 1e-8);
  EXPECT_NEAR(value("bfsl"), 0, 1e-8);
  loginState().canSeeCostPrice = false;
  EXPECT_EQ(processing::orderTemplate(), "cpjgd2");
  loginState().canSeeCostPrice = true;
}

// Saving checks the order: the materials leave their warehouse, the products come into the
// receiving one, the order is checked.
TEST_P(CpjgUiTest, PickAndSaveWithCheck) {
  testing_support::setSetting("cs_shdj", 1);
  TF_Cpjg s;
  QString number;
  showFromMenu(s, [&] {
    {
      ModalScript modal;
      modal
          .then([&](QDialog* d) {
            auto* picker = qobject_cast<TF_Cpjg_Add*>(d);
            EXPECT_NE(picker, nullptr);
            if (!picker) return int(QDialog::Rejected);
            platform::grid::DataGrid* list = picker->activeGrid();
            list->setCurrentRow(rowOf(list, "P"));
            picker->pickSelected();
            list = picker->activeGrid();
            list->setCurrentRow(rowOf(list, "S"));
            picker->pickSelected();
            picker->confirm();
            return int(QDialog::Accepted);
          })
          .then(expand("P", "2"))
          .then(expand("S", "3"));
      s.trigger(DocAction::AddOld);
    }
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    s.comUser->setCurrentIndex(0);
    number = s.draft().number();
    ScriptedMessages msgs;
    msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
    s.trigger(DocAction::Save);
    EXPECT_TRUE(msgs.allConsumed());
    EXPECT_EQ(s.lineGrid()->rowCount(), 0);
  });
  EXPECT_EQ(count("select count(*) from jxc_scjgd where gl_djh=? and jg_status=1", {number}), 1);
  const auto stock = [](const char* goods, const char* warehouse) {
    return num("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {goods, warehouse});
  };
  // P: 2 × (X 1 + Y 2); S: 3 × Y 1.
  EXPECT_NEAR(stock("X", "100002"), 10 - 2, 1e-8);
  EXPECT_NEAR(stock("Y", "100002"), 100 - 4 - 3, 1e-8);
  const QString receiving = testing_support::text("select ck_sn from jxc_scjgd where gl_djh=?", {number});
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='P' and ck_sn=?", {receiving}), 2, 1e-8);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='S' and ck_sn=?", {receiving}), 3, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='pl'", {number}), 3);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='jg'", {number}), 2);
}

// Saving means checking and negative stock is allowed: an order short of X asks the check's
// shortage question after the save's own; "是" checks it, "否" leaves it saved and pending (no
// box telling the question again).  The pending order is then tried without the check right
// (scjg 3): nothing is asked or written; with it the check asks the shortage again.
TEST_P(CpjgUiTest, SaveWithCheckAsksTheShortageAndTheCheckNeedsItsRight) {
  testing_support::setSetting("cs_shdj", 1);
  testing_support::setSetting("cs_kc", 1);
  const QString shortage =
      QStringLiteral("该单据中至少一种配料库存不足，\r\n\r\n“X名（X）”：配料将会出现负库存，是否继续？");
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    const double held = num("select kc_sl from jxc_kcsp where g_sn='X' and ck_sn='100002'");
    TF_Cpjg s;
    QString number;
    showFromMenu(s, [&] {
      number = s.draft().number();
      books::exec("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,pl_flag,"
                  "a_name) values (?,'P',11,11,0,4,44,0,0,'1',?)",
                  {number, kMe});
      books::exec("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_flag,a_name) "
                  "values (?,'P','X',1,4,4,11,44,'100002','1',?)",
                  {number, kMe});
      s.reloadLines();
      s.comUser->setCurrentIndex(0);
      ScriptedMessages msgs;
      msgs.expectQuestion("单据保存后将直接审核，是否确认保存？", true);
      msgs.expectQuestion(shortage, yes);
      s.trigger(DocAction::Save);
      EXPECT_TRUE(msgs.allConsumed());
      EXPECT_EQ(s.lineGrid()->rowCount(), 0);
    });
    EXPECT_EQ(count("select count(*) from jxc_scjgd where gl_djh=? and jg_status=?", {number, yes ? 1 : 0}), 1);
    EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=?", {number}), yes ? 2 : 0);
    EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='X' and ck_sn='100002'"), yes ? held - 11 : held, 1e-8);
    if (yes) continue;
    showFromMenu(s, [&] {
      s.showTab(DocTab::Pending);
      s.trigger(DocAction::SearchPending);
      ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
      processing_fixture::tryTheChecksWithoutTheRight(s, 2, 4, 3);
      EXPECT_EQ(count("select count(*) from jxc_scjgd where gl_djh=? and jg_status=0", {number}), 1);
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要审核当前选中的单据吗！", true);
      msgs.expectQuestion(shortage, true);
      s.trigger(DocAction::CheckPending);
      EXPECT_TRUE(msgs.allConsumed());
    });
    EXPECT_EQ(count("select count(*) from jxc_scjgd where gl_djh=? and jg_status=1", {number}), 1);
    EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='X' and ck_sn='100002'"), held - 11, 1e-8);
  }
}

// Two operators on one pending order, on their own screens: 测试员 picks P and saves it
// pending; 李四 adds S with "新增商品" and changes P to 2 with "修改商品"; 测试员 checks it from
// the pending tab: every product and material line posts once under the number and nothing
// is moved, renumbered or left for 李四's next entry to delete.
TEST_P(CpjgUiTest, TwoOperatorsAddToOnePendingOrderAndItPostsWhole) {
  QString number;
  {
    TF_Cpjg a;
    showFromMenu(a, [&] { number = savePending(a, "P"); });
  }
  loginState().operatorName = QStringLiteral("李四");
  {
    TF_Cpjg b;
    showFromMenu(b, [&] {
      b.showTab(DocTab::Pending);
      b.trigger(DocAction::SearchPending);
      ASSERT_EQ(b.cxGrid2View->rowCount(), 1);
      {
        ModalScript modal;
        modal.then(pickOne("S")).then(expand("S", "3"));
        b.trigger(DocAction::PendingAddLine);
      }
      ASSERT_EQ(b.cxGrid3View->rowCount(), 2);
      b.cxGrid3View->setCurrentRow(rowOf(b.cxGrid3View, "P"));
      ModalScript modal;
      modal.then(expand("P", "2"));
      b.trigger(DocAction::PendingModifyLine);
    });
  }
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and a_name=?", {number, kMe}), 2);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=?", {number, kMe}), 3);
  loginState().operatorName = kMe;
  {
    TF_Cpjg a;
    showFromMenu(a, [&] {
      a.showTab(DocTab::Pending);
      a.trigger(DocAction::SearchPending);
      ASSERT_EQ(a.cxGrid2View->rowCount(), 1);
      ScriptedMessages msgs;
      msgs.expectQuestion("您确定要审核当前选中的单据吗！", true);
      a.trigger(DocAction::CheckPending);
      EXPECT_TRUE(msgs.allConsumed());
      EXPECT_EQ(a.cxGrid2View->rowCount(), 0);
    });
  }
  EXPECT_EQ(count("select count(*) from jxc_scjgd where gl_djh=? and jg_status=1", {number}), 1);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='jg'", {number}), 2);
  EXPECT_EQ(count("select count(*) from jxc_goodslist where gl_djh=? and gl_flag='pl'", {number}), 3);
  // P 2 × (X 1 + Y 2), S 3 × Y 1.
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='X' and ck_sn='100002'"), 10 - 2, 1e-8);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='Y' and ck_sn='100002'"), 100 - 4 - 3, 1e-8);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh<>?", {number}), 0);
  EXPECT_EQ(count("select count(*) from jxc_djh_moves"), 0);
}

// "新增商品" onto a pending order that another operator checks while the picker is open is
// refused as "修改商品" is: nothing is added and the screen says why.
TEST_P(CpjgUiTest, AddingToAnOrderCheckedMeanwhileIsRefused) {
  QString number;
  TF_Cpjg s;
  showFromMenu(s, [&] {
    number = savePending(s, "P");
    s.showTab(DocTab::Pending);
    s.trigger(DocAction::SearchPending);
    ASSERT_EQ(s.cxGrid2View->rowCount(), 1);
    ScriptedMessages msgs;
    msgs.expectInfo("该单据已审核，不能修改！");
    ModalScript modal;
    modal
        .then(pickOne("S",
                      [&] {
                        // Another operator checks the order meanwhile.
                        EXPECT_EQ(docs::runCheck(processing::processingKind(), number).status,
                                  docs::ActionResult::Status::Posted);
                      }))
        .then(expand("S", "3"));
    s.trigger(DocAction::PendingAddLine);
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=?", {number}), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where gl_djh=? and g_sn='S'", {number}), 0);
}

// "是" to the closing question, but the save is refused (no handler): the screen closes all the
// same, and its product and material lines stay stored unsaved.
TEST_P(CpjgUiTest, CloseYesWithRefusedSaveClosesAndKeepsTheLines) {
  TF_Cpjg s;
  showFromMenu(s, [&] {
    books::exec("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,pl_flag,a_name) "
                "values (?,'P',1,1,0,8,8,0,0,'1',?)",
                {s.draft().number(), kMe});
    books::exec("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_flag,a_name) "
                "values (?,'P','X',1,4,4,1,4,'100002','1',?)",
                {s.draft().number(), kMe});
    s.reloadLines();
    ASSERT_EQ(s.lineGrid()->rowCount(), 1);
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::Yes);
    msgs.expectInfo("请选择经办人！");
    EXPECT_TRUE(s.requestClose());
    EXPECT_TRUE(msgs.allConsumed());
  });
  EXPECT_EQ(count("select count(*) from jxc_scjgd"), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where a_name=?", {kMe}), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where a_name=?", {kMe}), 1);
}

// The expansion dialog: a quantity not above 0 is told as it is typed and on "确定(F5)"; a
// material short by more than the tolerance is refused under moving average, or asked with
// negative stock allowed; the short bill row is drawn red.
TEST_P(CpjgUiTest, ExpansionDialogRefusesAndAsks) {
  const processing::ProductLineTarget staged{.mode = processing::ExpansionMode::StageAdd, .number = "JG230506000001",
                                            .warehouse = "100001", .date = "2023-05-06"};
  TF_Cpjg_Sele d(staged, "P");
  EXPECT_EQ(d.tsl->text(), "1");
  {
    ScriptedMessages msgs;
    msgs.expectInfo("数量必须大于0，重新输入！");
    d.tsl->clear();
    QTest::keyClicks(d.tsl, "-1");
    EXPECT_TRUE(msgs.allConsumed());
    msgs.expectInfo("数量必须大于0，重新输入！");
    EXPECT_FALSE(d.confirm());
    EXPECT_TRUE(msgs.allConsumed());
  }
  d.tsl->setText("10.000004");
  d.reloadBill();
  ASSERT_EQ(d.cxGridPl->rowCount(), 2);
  const auto colourOf = [&](int row) {
    return d.cxGridPl->model()->data(d.cxGridPl->model()->index(row, 0), Qt::ForegroundRole).value<QColor>();
  };
  EXPECT_EQ(colourOf(0), QColor(Qt::red)) << "10.000004 of X above the 10 in stock";
  EXPECT_NE(colourOf(1), QColor(Qt::red));
  d.tsl->setText("10.00001");
  {
    ScriptedMessages msgs;
    msgs.expectInfo("此产品配料库存不足或没有库存，不能添加生产！");
    EXPECT_FALSE(d.confirm());
    EXPECT_TRUE(msgs.allConsumed());
  }
  testing_support::setSetting("cs_kc", 1);
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("此产品配料库存不足或没有库存，继续生产吗?", false);
    EXPECT_FALSE(d.confirm());
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=?", {kMe}), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=?", {kMe}), 0);
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("此产品配料库存不足或没有库存，继续生产吗?", true);
    EXPECT_TRUE(d.confirm());
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(count("select count(*) from jxc_tempspxf2 where a_name=? and g_sn='P'", {kMe}), 1);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpltmp where a_name=? and g_sn='P'", {kMe}), 2);
  // A double click on a bill row changes the product's bill itself; the demand follows.
  d.tsl->setText("1");
  d.reloadBill();
  d.cxGridPl->setCurrentRow(0);
  ModalScript modal;
  modal.then([](QDialog* dialog) {
    auto* line = qobject_cast<processing::ui::TF_Cppl_Sele*>(dialog);
    EXPECT_NE(line, nullptr);
    if (!line) return int(QDialog::Rejected);
    line->tsl->setValue(3);
    return line->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  d.editBillRow();
  EXPECT_NEAR(num("select pl_sl from jxc_plxx where g_sn='P' and pl_gsn='X'"), 3, 1e-8);
  EXPECT_NEAR(d.cxGridPl->num(0, "sl"), 3, 1e-8);
}

// Rights of the screen: scjg 2 the entry's products, 3 the check of one and all; the view and
// the list print need cost prices; the pending order's lines and deletes need nothing.
TEST_P(CpjgUiTest, RightsGateEntryCheckViewAndRedate) {
  struct Case {
    const char* name;
    int removed;  // a position of scjg taken away (0: none)
    bool cost, docDate;
    bool entry, check, view, redate;
  };
  const Case cases[] = {
      {"all", 0, true, true, true, true, true, true},
      {"no entry", 2, true, true, false, true, true, true},
      {"no check", 3, true, true, true, false, true, true},
      {"no cost prices", 0, false, true, true, true, false, true},
      {"no date change", 0, true, false, true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    processing_fixture::grantProductionPositions(2, 4, c.removed);
    loginState().canSeeCostPrice = c.cost;
    loginState().canChangeDocDate = c.docDate;
    TF_Cpjg s;
    showFromMenu(s, [&] {
      EXPECT_EQ(s.button(DocAction::AddOld)->isEnabled(), c.entry);
      EXPECT_EQ(s.button(DocAction::CheckAll)->isEnabled(), c.check);
      EXPECT_EQ(s.button(DocAction::ViewPending)->isEnabled(), c.view);
      EXPECT_EQ(s.button(DocAction::PrintPendingList)->isEnabled(), c.view);
      EXPECT_EQ(s.button(DocAction::ChangeHeader)->isEnabled(), c.redate);
      EXPECT_TRUE(s.button(DocAction::DeletePending)->isEnabled());
      EXPECT_TRUE(s.button(DocAction::PendingAddLine)->isEnabled());
    });
  }
  loginState().canSeeCostPrice = true;
  loginState().canChangeDocDate = true;
}

TEST_P(CpjgUiTest, TheShellOpensTheScreen) {
  const auto screens = processing::processingScreens();
  ASSERT_TRUE(screens.contains("TF_Cpjg"));
  std::unique_ptr<QDialog> d(screens.value("TF_Cpjg")(nullptr));
  EXPECT_EQ(d->objectName(), "TF_Cpjg");
  EXPECT_EQ(d->windowTitle(), "产品加工");
  // The order neither imports nor exports workbooks from its entry tab.
  EXPECT_EQ(d->findChild<QPushButton*>("btnInOut"), nullptr);
}

}  // namespace cpjg_ui_test
