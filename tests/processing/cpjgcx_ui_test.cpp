// The processing query offscreen, as an operator uses it: the pages and their views searched,
// a line scrapped from the document view through TF_Cpjg_Bf and its scrap taken back from the
// scrap view, the scrap and the cancel refused outside the document view, the order's cancel
// refused while the scrap stands and run after its reversal, a list printed through the
// recording sink, and the columns and buttons that follow the rights and settings.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/dateranges.h"
#include "documents/docfixture.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/ui/cpjg_bf.h"
#include "processing/ui/cpjgcx.h"
#include "processing/ui/processingscreens.h"
#include "shell/screenhelpers.h"

using processing::ui::TF_Cpjg_Bf;
using processing::ui::TF_Cpjgcx;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace cpjgcx_ui_test {

class CpjgcxUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", 0);
    testing_support::setSetting("cs_rgf", 1);
    testing_support::addGoods("P", QStringLiteral("支架"), 0, 0);
    testing_support::addGoods("X", QStringLiteral("钢材"), 4, 4);
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values ('X','100001',100,100,4)");
    books::exec("update jxc_goods set g_kc=100 where g_sn='X'");
    // An order of 10 P of 1 X each, dated in the month, checked.
    order_ = QStringLiteral("JG2305050001");
    books::exec("insert into jxc_scjgdlb (gl_djh,g_sn,jg_sl,jg_rksl,jg_bfsl,jg_cb,jg_zcb,jg_rgf,jg_zrgf,pl_flag,a_name) "
                "values (?,'P',10,10,0,4,40,2,20,'1','测试员')",
                {order_});
    books::exec("insert into jxc_scjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,jg_rksl,ck_sn,pl_flag,"
                "a_name) values (?,'P','X',1,4,4,10,40,10,'100001','1','测试员')",
                {order_});
    books::exec("insert into jxc_scjgd (gl_djh,ck_sn,de_sn,jg_scrq,jg_note,jg_status,jg_checker,jg_chkrq,u_sn,a_name) "
                "values (?,'100001','100002','2023-05-05 09:00','夜班',0,'','','100001','测试员')",
                {order_});
    ASSERT_EQ(docs::runCheck(docs::kind("JG"), order_, {}).status, docs::ActionResult::Status::Posted);
  }
  void TearDown() override {
    documents::ui::resetPrintSink();
    DocumentsTest::TearDown();
  }
  QString order_;
};
VERINTO_ENGINES(CpjgcxUiTest);

TEST_P(CpjgcxUiTest, ViewsScrapReversalCancelAndPrint) {
  testing_support::installShippedReports({QStringLiteral("cpjg*.vrt")});
  QStringList printed;
  QHash<QString, QString> variables;
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    variables = r.variables();
    return true;
  };
  std::unique_ptr<QDialog> made(processing::processingScreens().value("TF_Cpjgcx")(nullptr));
  auto* s = qobject_cast<TF_Cpjgcx*>(made.get());
  ASSERT_NE(s, nullptr);
  s->activate();
  EXPECT_EQ(s->windowTitle(), "生产加工查询");
  EXPECT_EQ(s->comUser->itemText(0), "所有经办人");
  EXPECT_TRUE(s->findChild<QRadioButton*>("rDjb")->isChecked());
  EXPECT_TRUE(s->RzPageControl1->isTabVisible(TF_Cpjgcx::Wages));
  platform::grid::DataGrid* docs = s->viewGrid();
  ASSERT_EQ(docs->objectName(), "cxGrid2View");
  ASSERT_EQ(docs->rowCount(), 1);
  EXPECT_EQ(docs->str(0, "gl_djh"), order_);
  EXPECT_EQ(s->detailGrid()->rowCount(), 1) << "the materials panel of the line";
  EXPECT_EQ(s->detailGrid()->str(0, "pl_gsn"), "X");

  // Scrap refused outside the document view; the summary with its detail.
  s->chooseView(0);
  EXPECT_EQ(s->viewGrid()->objectName(), "cxGrid1View");
  EXPECT_EQ(s->viewGrid()->rowCount(), 1);
  EXPECT_EQ(s->detailGrid()->rowCount(), 1);
  {
    ScriptedMessages msgs;
    msgs.expectInfo("只能在单据表中进行操作！");
    msgs.expectInfo("取消审核操作只能在“单据表”进行。");
    s->scrapCurrent();
    s->cancelCurrentCheck();
    EXPECT_TRUE(msgs.allConsumed());
  }

  // Scrap 2 from the document view.
  s->chooseView(1);
  {
    ModalScript modal;
    modal.then([](QDialog* d) {
      auto* bf = qobject_cast<TF_Cpjg_Bf*>(d);
      EXPECT_NE(bf, nullptr);
      if (!bf) return int(QDialog::Rejected);
      EXPECT_EQ(bf->windowTitle(), "产品报废");
      EXPECT_DOUBLE_EQ(bf->tsl->value(), 1);
      EXPECT_FALSE(bf->labColor->isVisibleTo(bf));
      bf->tsl->setValue(2);
      return bf->confirm() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    s->scrapCurrent();
  }
  EXPECT_NEAR(num("select jg_bfsl from jxc_scjgdlb where gl_djh=?", {order_}), 2, 1e-8);
  EXPECT_NEAR(num("select gl_sl from jxc_goodslist where gl_flag='bf' and gl_djh=?", {order_}), -2, 1e-8);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='P' and ck_sn='100001'"), 8, 1e-8);
  EXPECT_NEAR(s->viewGrid()->num(0, "jg_bfsl"), 2, 1e-8) << "the view reloaded";

  // The order's cancel waits for the reversal.
  {
    ScriptedMessages msgs;
    msgs.expectInfo("该单据已经出现报废信息，不能取消审核！");
    s->cancelCurrentCheck();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(testing_support::text("select jg_status from jxc_scjgd where gl_djh=?", {order_}), "1");

  // The scrap view lists the line; its pop-up offers the reversal only there.
  s->chooseView(2);
  ASSERT_EQ(s->viewGrid()->rowCount(), 1);
  emit s->popDocuments->aboutToShow();
  const QList<QAction*> entries = s->popDocuments->actions();
  ASSERT_EQ(entries.size(), 3);
  EXPECT_FALSE(entries[0]->isVisible());
  EXPECT_FALSE(entries[1]->isVisible());
  EXPECT_TRUE(entries[2]->isVisible());
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将删除当前选中商品的报废信息：" + order_ + "，确认吗？", true);
    entries[2]->trigger();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(s->viewGrid()->rowCount(), 0);
  EXPECT_NEAR(num("select jg_bfsl from jxc_scjgdlb where gl_djh=?", {order_}), 0, 1e-8);
  EXPECT_EQ(num("select count(*) from jxc_goodslist where gl_flag='bf'"), 0);
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='P' and ck_sn='100001'"), 10, 1e-8);

  // A list printed with the page's dates.
  s->printView();
  EXPECT_TRUE(printed.isEmpty()) << "the scrap view prints nothing without rows";
  s->chooseView(1);
  s->printView();
  ASSERT_EQ(printed, (QStringList{"cpjgdjb"}));
  EXPECT_EQ(variables.value("date1"), "2023-05-01");
  EXPECT_EQ(variables.value("date2"), "2023-05-06");

  // The other pages: materials, departments with a department picked and cleared, wages.
  s->tKey2->setText("钢材");
  s->tKey21->setText("无此产品");
  s->choosePage(TF_Cpjgcx::Materials);
  EXPECT_EQ(s->viewGrid()->objectName(), "cxGrid4View");
  EXPECT_TRUE(s->tKey2->text().isEmpty()) << "the material key is emptied";
  EXPECT_EQ(s->tKey21->text(), "无此产品") << "the product key is kept";
  EXPECT_EQ(s->viewGrid()->rowCount(), 0);
  s->tKey21->clear();
  s->page(TF_Cpjgcx::Materials).dates->choose(documents::DatePreset::AllTime);
  EXPECT_EQ(s->page(TF_Cpjgcx::Materials).date1->date(), QDate(2000, 1, 1));
  EXPECT_EQ(s->viewGrid()->rowCount(), 1) << "a preset searches";
  s->choosePage(TF_Cpjgcx::Departments);
  EXPECT_EQ(s->viewGrid()->rowCount(), 2) << "the product and its material";
  s->findChild<QPushButton*>("btnBm3")->click();
  ASSERT_TRUE(s->deptPanel->isVisibleTo(s));
  ASSERT_GE(s->deptPanel->cxGridDept->locate("de_sn", "100003"), 0);
  s->deptPanel->confirm();
  EXPECT_FALSE(s->deptPanel->isVisibleTo(s));
  EXPECT_EQ(s->tBmmc3->text(), "设备部");
  s->search();
  EXPECT_EQ(s->viewGrid()->rowCount(), 0);
  s->tBmmc3->clear();
  s->search();
  EXPECT_EQ(s->viewGrid()->rowCount(), 2);
  s->chooseView(1);
  EXPECT_EQ(s->detailGrid()->rowCount(), 1);
  s->choosePage(TF_Cpjgcx::Wages);
  EXPECT_EQ(s->viewGrid()->rowCount(), 1) << "a line with a piece rate";
  s->printView();
  ASSERT_EQ(printed.size(), 2);
  EXPECT_EQ(printed.back(), "cpjggzmxb");
  EXPECT_FALSE(variables.contains("comNote"));
  QTemporaryDir dir;
  QStringList asked;
  const auto chooser = platform::grid::DataGrid::setSaveFileChooser([&](QWidget*, const QString& suggested) {
    asked << suggested;
    return dir.filePath("wages.xlsx");
  });
  s->exportView();
  EXPECT_EQ(asked, QStringList{"计件工资统计.xlsx"});
  EXPECT_TRUE(QFile::exists(dir.filePath("wages.xlsx")));

  // The cancel from the document view once the scrap is gone.
  s->choosePage(TF_Cpjgcx::Products);
  s->chooseView(1);
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将取消当前选中的已审核单据：" + order_, true);
    s->cancelCurrentCheck();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(s->viewGrid()->rowCount(), 0);
  EXPECT_EQ(testing_support::text("select jg_status from jxc_scjgd where gl_djh=?", {order_}), "0");
  s->exportView();
  EXPECT_EQ(asked.size(), 1) << "an empty products view exports nothing";
  platform::grid::DataGrid::setSaveFileChooser(chooser);
}

// Without cost prices the cost columns hide and the prints and "查看单据" disable; without
// scjg 4 the cancel and the scrap; without cs_rgf the labour columns and the wage page.
TEST_P(CpjgcxUiTest, RightsAndSettingsShapeTheScreen) {
  testing_support::setSetting("cs_rgf", 0);
  loginState().canSeeCostPrice = false;
  books::exec("update jxc_role set scjg='1110111111111111' where r_sn=?", {loginState().roleSn});
  TF_Cpjgcx s;
  s.activate();
  EXPECT_FALSE(s.viewGrid()->isColumnVisible("jg_cb"));
  EXPECT_FALSE(s.viewGrid()->isColumnVisible("jg_rgf"));
  EXPECT_TRUE(s.viewGrid()->isColumnVisible("jg_sl"));
  EXPECT_FALSE(s.page(TF_Cpjgcx::Products).print->isEnabled());
  EXPECT_FALSE(s.btnView->isEnabled());
  EXPECT_FALSE(s.btnUnChk->isEnabled());
  EXPECT_FALSE(s.btnBf->isEnabled());
  EXPECT_FALSE(s.RzPageControl1->isTabVisible(TF_Cpjgcx::Wages));

  // A double click on a document row still views the order, on the form without costs.
  testing_support::installShippedReports({QStringLiteral("cpjg*.vrt")});
  QStringList printed;
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    return true;
  };
  ASSERT_EQ(s.viewGrid()->rowCount(), 1);
  emit s.viewGrid()->rowActivated(0);
  EXPECT_EQ(printed, QStringList{"cpjgd2"});
}

}  // namespace cpjgcx_ui_test
