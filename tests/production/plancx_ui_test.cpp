// The plan query screen offscreen, on both engines: it opens on this month's first and last
// day with the plan lines and the focused line's materials; the views switch, the delivery
// date and the department filter the lists; the cancel of a check is refused off the plan line
// list and runs on it after its question; the material needs show the shortage in red; each
// view prints on its list template through the recording print sink with the dates and the
// company, and exports; the plan itself is viewed on its form; the shell's factory builds it.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "production/ui/plancx.h"
#include "production/ui/plancx_cgjh.h"
#include "production/ui/productionscreens.h"
#include "support/books.h"
#include "support/planrows.h"
#include "shell/screenhelpers.h"
#include "support/fixedclock.h"

using testing_support::count;
using testing_support::ScriptedMessages;

namespace plancx_ui_test {

const QString kMain = QStringLiteral("100001");
const QString kFirst = QStringLiteral("PL23050210001");
const QString kSecond = QStringLiteral("PL23050810001");

class PlanCxUiTest : public testing_support::FixedClockTest<testing_support::BooksTest> {
 protected:
  PlanCxUiTest() : FixedClockTest(QDateTime(QDate(2023, 5, 8), QTime(10, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::installShippedReports({QStringLiteral("plan*.vrt")});
    testing_support::addGoods("P1", "书柜", 0, 0);
    testing_support::addGoods("M1", "板材", 20, 20);
    testing_support::addGoods("M2", "合页", 1, 1);
    // Five boards in stock; the two plans need 2 × 2 and 3 × 1 of them.
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_zcb,kc_xssl) values ('M1',?,5,5,20,100,0)", {kMain});
    books::exec("update jxc_goods set g_kc=5 where g_sn='M1'");
    testing_support::storePlanRows({.number = kFirst, .orderNo = "HT01", .date = "2023-05-02 09:00",
                                    .delivery = "2023-05-25",
                                    .products = {{.product = "P1", .qty = 2, .unitCost = 42}},
                                    .materials = {{.product = "P1", .material = "M1", .warehouse = kMain, .perUnit = 2,
                                                   .unitCost = 20},
                                                  {.product = "P1", .material = "M2", .warehouse = kMain, .perUnit = 2,
                                                   .unitCost = 1}}});
    testing_support::storePlanRows({.number = kSecond, .orderNo = "HT02", .date = "2023-05-08 09:00",
                                    .delivery = "2023-05-12",
                                    .products = {{.product = "P1", .qty = 3, .unitCost = 42}},
                                    .materials = {{.product = "P1", .material = "M1", .warehouse = kMain, .perUnit = 1,
                                                   .unitCost = 20}}});
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    platform::grid::DataGrid::setSaveFileChooser({});
    FixedClockTest::TearDown();
  }
  // Every print goes to `printed` instead of the preview.
  static void recordPrints(std::vector<platform::report::Report>& printed) {
    documents::ui::printSink() = [&printed](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
      printed.push_back(r);
      return true;
    };
  }
  static QString templateOf(const platform::report::Report& r) { return QFileInfo(r.templateFile()).baseName(); }
};
VERINTO_ENGINES(PlanCxUiTest);

TEST_P(PlanCxUiTest, QueryViewsCancelOnlyFromTheListAndPrint) {
  std::vector<platform::report::Report> printed;
  recordPrints(printed);
  TF_PlanCx s;
  s.show();  // each showing starts afresh
  EXPECT_EQ(s.windowTitle(), "生产计划查询");
  EXPECT_EQ(s.tdate1->date(), QDate(2023, 5, 1));
  EXPECT_EQ(s.tdate2->date(), QDate(2023, 5, 31));
  EXPECT_TRUE(s.rDjb->isChecked());
  EXPECT_TRUE(s.btn_UnChk->isEnabled());
  ASSERT_EQ(s.cxGridDjb->rowCount(), 2);
  EXPECT_EQ(s.cxGridDjb->str(0, "gl_djh"), kSecond);  // newest number first
  EXPECT_DOUBLE_EQ(s.cxGridDjb->num(0, "sysl"), 3);
  // The focused line's materials with the stock of their warehouse.
  ASSERT_EQ(s.cxGridDjbPl->rowCount(), 1);
  EXPECT_DOUBLE_EQ(s.cxGridDjbPl->num(0, "g_kc"), 5);
  EXPECT_EQ(s.lDjbProduct->text(), "书柜");
  s.cxGridDjb->setCurrentRow(1);
  ASSERT_EQ(s.cxGridDjbPl->rowCount(), 2);
  EXPECT_EQ(s.cxGridDjbPl->str(1, "g_name"), "合页");
  EXPECT_TRUE(s.cxGridDjbPl->value(1, "g_kc").isNull());  // no stock row: listed, empty

  // Deliveries up to the 20th: the first plan delivers on the 25th.
  s.tdate2->setDate(QDate(2023, 5, 20));
  s.chkJhrq->setChecked(true);
  ASSERT_EQ(s.cxGridDjb->rowCount(), 1);
  EXPECT_EQ(s.cxGridDjb->str(0, "gl_djh"), kSecond);
  s.dateMenu1->choose(documents::DatePreset::ThisMonth);  // to the month's last day
  EXPECT_EQ(s.tdate2->date(), QDate(2023, 5, 31));
  EXPECT_EQ(s.cxGridDjb->rowCount(), 2);
  s.chkJh->setChecked(true);  // nothing is delivered yet
  EXPECT_EQ(s.cxGridDjb->rowCount(), 0);
  s.chkJh->setChecked(false);

  // The department chosen on the panel filters the list; an empty box lists every one.
  s.openDepartments();
  ASSERT_TRUE(s.deptPanel->isVisible());
  ASSERT_GE(s.deptPanel->cxGridDept->locate("de_sn", "100003"), 0);
  s.deptPanel->confirm();
  EXPECT_EQ(s.tBmmc->text(), "设备部");
  s.searchPlans();
  EXPECT_EQ(s.cxGridDjb->rowCount(), 0);
  s.tBmmc->clear();
  s.searchPlans();
  ASSERT_EQ(s.cxGridDjb->rowCount(), 2);

  // 汇总表: the product summed, with its material lines in both plans.
  s.rHzb->setChecked(true);
  ASSERT_EQ(s.cxGridHzb->rowCount(), 1);
  EXPECT_DOUBLE_EQ(s.cxGridHzb->num(0, "jgsl"), 5);
  EXPECT_EQ(s.cxGridHzbPl->rowCount(), 3);
  EXPECT_EQ(s.lHzbProduct->text(), "书柜");
  {
    ScriptedMessages msgs;
    msgs.expectInfo("取消审核必须在单据表中进行！");
    s.cancelCheck();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(count("select count(*) from jxc_plan where jg_status=1"), 2);
  s.printList();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(templateOf(printed[0]), "planhzb");
  EXPECT_EQ(printed[0].variable("date1"), "2023-05-01");
  EXPECT_EQ(printed[0].variable("date2"), "2023-05-31");
  EXPECT_EQ(printed[0].variable("comName"), loginState().companyName);
  EXPECT_EQ(printed[0].lines().rowCount(), 1);
  // The plan of the focused material line is viewed on its form.
  s.viewPlan();
  ASSERT_EQ(printed.size(), 2u);
  EXPECT_EQ(templateOf(printed[1]), "plan");

  // Back on the list the cancel asks, then the plan leaves the list.
  s.rDjb->setChecked(true);
  ASSERT_EQ(s.cxGridDjb->rowCount(), 2);
  s.printList();
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_EQ(templateOf(printed[2]), "plandjb");
  EXPECT_EQ(printed[2].lines().rowCount(), 2);
  s.cxGridDjb->setCurrentRow(0);
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将取消该单据的审核，确定取消吗？", true);
    s.cancelCheck();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(count("select count(*) from jxc_plan where gl_djh=? and jg_status=0", {kSecond}), 1);
  ASSERT_EQ(s.cxGridDjb->rowCount(), 1);
  EXPECT_EQ(s.cxGridDjb->str(0, "gl_djh"), kFirst);

  // The second tab starts on this month too, with the shortage check box ticked.
  s.tdate1->setDate(QDate(2023, 5, 3));
  s.PageControl1->setCurrentIndex(1);
  EXPECT_EQ(s.tdate3->date(), QDate(2023, 5, 1));
  EXPECT_EQ(s.tdate4->date(), QDate(2023, 5, 31));
  EXPECT_TRUE(s.chkKc->isChecked());
  EXPECT_FALSE(s.chkKc->isHidden());
  EXPECT_EQ(s.comCxlx->currentText(), "单号或配料信息");
  // The first plan alone needs 4 boards of 5 (enough) and 4 hinges, none in stock.
  ASSERT_EQ(s.cxGridNeeds->rowCount(), 1);
  EXPECT_EQ(s.cxGridNeeds->str(0, "pl_gsn"), "M2");
  s.chkKc->setChecked(false);
  ASSERT_EQ(s.cxGridNeeds->rowCount(), 2);
  EXPECT_FALSE(s.needColour(0).isValid());
  EXPECT_EQ(s.needColour(1), QColor(Qt::red));  // 4 hinges, none in stock
  EXPECT_EQ(s.cxGridNeeds->str(1, "pl_gsn"), "M2");
  s.printList();
  ASSERT_EQ(printed.size(), 4u);
  EXPECT_EQ(templateOf(printed[3]), "planplhzb");
  EXPECT_EQ(printed[3].variable("date2"), "2023-05-31");
  s.rMxb2->setChecked(true);
  EXPECT_TRUE(s.chkKc->isHidden());
  ASSERT_EQ(s.cxGridPlLines->rowCount(), 2);
  EXPECT_EQ(s.cxGridPlLines->str(0, "gname"), "书柜");
  s.printList();
  ASSERT_EQ(printed.size(), 5u);
  EXPECT_EQ(templateOf(printed[4]), "planpldjb");
  QTemporaryDir dir;
  const QString file = dir.filePath("配料.xlsx");
  platform::grid::DataGrid::setSaveFileChooser([&file](QWidget*, const QString&) { return file; });
  EXPECT_TRUE(s.exportList());
  EXPECT_TRUE(QFileInfo::exists(file));

  // Back on the first tab it starts afresh.
  s.PageControl1->setCurrentIndex(0);
  EXPECT_EQ(s.tdate1->date(), QDate(2023, 5, 1));
  s.close();
}

TEST_P(PlanCxUiTest, BothPlansShortTogetherAndTheFactoryBuildsTheScreen) {
  const auto factories = production::productionScreens();
  ASSERT_TRUE(factories.contains("TF_PlanCx"));
  std::unique_ptr<QDialog> d(factories.value("TF_PlanCx")(nullptr));
  auto* s = qobject_cast<TF_PlanCx*>(d.get());
  ASSERT_NE(s, nullptr);
  s->show();
  s->PageControl1->setCurrentIndex(1);
  // 4 + 3 boards needed, 5 in stock: short; the hinges have no stock at all.
  ASSERT_EQ(s->cxGridNeeds->rowCount(), 2);
  EXPECT_EQ(s->cxGridNeeds->str(0, "pl_gsn"), "M1");
  EXPECT_DOUBLE_EQ(s->cxGridNeeds->num(0, "wjsl"), 7);
  EXPECT_DOUBLE_EQ(s->cxGridNeeds->num(0, "g_kc"), 5);
  EXPECT_EQ(s->needColour(0), QColor(Qt::red));
  // By material class: the boards' class code.
  books::exec("update jxc_goods set gc_sn='1000' where g_sn='M1'");
  s->comCxlx->setCurrentIndex(1);
  s->tKey2->setText("默认类别");
  s->searchMaterials();
  ASSERT_EQ(s->cxGridNeeds->rowCount(), 1);
  EXPECT_EQ(s->cxGridNeeds->str(0, "pl_gsn"), "M1");
  s->close();
}

TEST_P(PlanCxUiTest, CancelNeedsItsRightAndTheKeysSearchAndHideThePanel) {
  books::exec("update jxc_role set scjg=substr(scjg,1,14)||'0'||substr(scjg,16) where r_sn='100001'");
  TF_PlanCx s;
  s.show();
  EXPECT_FALSE(s.btn_UnChk->isEnabled());
  books::exec("update jxc_role set scjg=substr(scjg,1,14)||'1'||substr(scjg,16) where r_sn='100001'");
  s.hide();
  s.show();  // the right is read at each showing
  EXPECT_TRUE(s.btn_UnChk->isEnabled());
  // F2 searches the active tab; with the department panel shown Esc hides the panel only.
  books::exec("update jxc_plan set jg_status=0 where gl_djh=?", {kFirst});
  EXPECT_EQ(s.cxGridDjb->rowCount(), 2);
  QTest::keyClick(&s, Qt::Key_F2);
  EXPECT_EQ(s.cxGridDjb->rowCount(), 1);
  s.openDepartments();
  ASSERT_TRUE(s.deptPanel->isVisible());
  QTest::keyClick(&s, Qt::Key_Escape);
  EXPECT_FALSE(s.deptPanel->isVisible());
  EXPECT_TRUE(s.isVisible());
  QTest::keyClick(&s, Qt::Key_Escape);
  EXPECT_FALSE(s.isVisible());
}

TEST_P(PlanCxUiTest, TheFocusedPlansMaterialsGoToTheConversionAfterItsQuestion) {
  TF_PlanCx s;
  s.show();
  ASSERT_EQ(s.cxGridDjb->rowCount(), 2);
  s.cxGridDjb->setCurrentRow(1);  // the first plan, with its two materials
  ASSERT_EQ(s.cxGridDjbPl->rowCount(), 2);
  {
    ScriptedMessages msgs;
    msgs.expectQuestion(kFirst, false);  // No: nothing staged, no dialog
    s.btnImport->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  int staged = -1;
  {
    ScriptedMessages msgs;
    msgs.expectQuestion(kFirst, true);
    ModalScript modal;
    modal.then([&staged](QDialog* d) {
      auto* dialog = qobject_cast<production::ui::TF_Plancx_Cgjh*>(d);
      EXPECT_NE(dialog, nullptr);
      if (dialog) staged = dialog->cxGridView->rowCount();
      return QDialog::Rejected;
    });
    s.btnImport->click();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(staged, 2);
  s.close();
}

}  // namespace plancx_ui_test
