// The outsourcing query offscreen, as an operator uses it: orders searched with the processor
// taken from the supplier panel, the materials of a row's open quantity returned, the return and
// the cancel refused outside the document views, a receipt's check cancelled from the receipts
// page, a stored order viewed and a statistics list printed through the recording sink.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/bookssql.h"
#include "core/docactions.h"
#include "core/documentkinds.h"
#include "documents/docfixture.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/partnerpanel.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/ui/processingscreens.h"
#include "processing/ui/wfcx.h"
#include "shell/screenhelpers.h"

using processing::ui::TF_Wfcx;
using testing_support::num;
using testing_support::ScriptedMessages;

namespace wfcx_ui_test {

// Each test starts from the same books: one posted order of 10 P with one posted receipt of 4
// against it, so 6 stay open. The figures expected below are worked out from these quantities, so
// a change in SetUp changes them too.
class WfcxUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function; without this line
    // the inserts below would still run.
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_cs032", 0);
    testing_support::setSetting("cs_kc", 0);
    testing_support::addGoods("P", QStringLiteral("外壳"), 0, 0);
    // This supplier gets no order, so choosing it as processor must empty the list.
    testing_support::addSupplier("200001", QStringLiteral("甲加工厂"));
    books::exec("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj) values ('G1','100001',100,100,10)");
    // The goods row carries the same 100 as the warehouse row above, so both stock figures start
    // out equal.
    books::exec("update jxc_goods set g_kc=100 where g_sn='G1'");
    // 10 P sent to processor 100001, 2 G1 each at 10; 4 received.
    order_ = QStringLiteral("WF2305050001");
    books::exec("insert into jxc_wfjgd (gl_djh,g_sn,ghs_sn,de_sn,ck_sn,wf_fdrq,wf_sl,wf_dj,wf_yfje,wf_sfje,wf_shsl,"
                "wf_thsl,wf_status,wf_flag,u_sn,a_name) values (?,'P','100001','100001','100001','2023-05-05 09:00',10,"
                "3,30,0,0,0,0,'0','100001','测试员')",
                {order_});
    // Totals follow from the order: 10 P × 2 G1 = 20 in pl_zsl, and 20 × 10 = 200 in pl_zcb.
    books::exec("insert into jxc_wfjgdpl (gl_djh,g_sn,pl_gsn,pl_sl,pl_dj,pl_cb,pl_zsl,pl_zcb,ck_sn,pl_note,a_name) "
                "values (?,'P','G1',2,10,10,20,200,'100001','','测试员')",
                {order_});
    // The order goes in with status 0 and is posted by the real check, which takes the 20 G1 out
    // of stock (100 to 80). A failure here is fatal, so the test body doesn't run on half-made
    // books.
    const docs::ActionResult o = docs::runCheck(docs::kind("WF"), order_, {});
    ASSERT_EQ(o.status, docs::ActionResult::Status::Posted) << o.message.toStdString();
    receipt_ = QStringLiteral("WS2305060001");
    // The receipt is copied from the order row: the order's number goes to gl_djh2 and its id2 is
    // kept, which ties the two together. 4 × 3 gives the 12 in ws_yfje.
    books::exec("insert into jxc_wfshd (gl_djh,g_sn,ck_sn,ws_shrq,ws_sl,ws_dj,ws_yfje,ws_sfje,ws_shbz,gl_djh2,id2,ghs_sn,"
                "ws_kmmc,ws_status,u_sn,a_name) select ?,g_sn,ck_sn,'2023-05-06 09:00',4,3,12,0,0,gl_djh,id2,ghs_sn,"
                "'现金',0,'100001','测试员' from jxc_wfjgd where gl_djh=?",
                {receipt_, order_});
    const docs::ActionResult r = docs::runCheck(docs::kind("WS"), receipt_, {});
    ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
  }
  void TearDown() override {
    // The sink set by the test captures that test's local variables by reference. They are gone by
    // now, so it must not outlive the test, even one that ended early.
    documents::ui::resetPrintSink();
    DocumentsTest::TearDown();
  }
  QString order_, receipt_;
};
VERINTO_ENGINES(WfcxUiTest);

TEST_P(WfcxUiTest, SearchReturnCancelViewAndPrint) {
  testing_support::installShippedReports({QStringLiteral("wf*.vrt")});
  QStringList printed;
  QHash<QString, QString> variables;
  // Takes the place of real printing: it records each template's base name but keeps only the
  // variables of the last report.
  documents::ui::printSink() = [&](const platform::report::Report& r, documents::ui::PrintWay, QWidget*) {
    printed << QFileInfo(r.templateFile()).baseName();
    variables = r.variables();
    return true;
  };
  // Made without a parent, so the unique_ptr is the sole owner; `s` below only borrows it.
  std::unique_ptr<QDialog> made(processing::processingScreens().value("TF_Wfcx")(nullptr));
  auto* s = qobject_cast<TF_Wfcx*>(made.get());
  ASSERT_NE(s, nullptr);
  s->activate();
  EXPECT_EQ(s->windowTitle(), "外发加工查询");
  EXPECT_EQ(s->comBm1->itemText(0), "所有部门");
  EXPECT_FALSE(s->chkAllWf->isVisibleTo(s));
  EXPECT_EQ(s->page(TF_Wfcx::Orders).date1->date(), QDate(2023, 4, 1));
  // Good for this page and view only. Later steps ask for viewGrid() again, because another page
  // brings another grid.
  platform::grid::DataGrid* rows = s->viewGrid();
  ASSERT_EQ(rows->objectName(), "cxGrid1View");
  ASSERT_EQ(rows->rowCount(), 1);
  EXPECT_EQ(rows->str(0, "gl_djh"), order_);
  // The 4 were written to the order by the receipt's check; SetUp inserted 0.
  EXPECT_NEAR(rows->num(0, "wf_shsl"), 4, 1e-8);
  ASSERT_EQ(s->detailGrid()->rowCount(), 1);
  EXPECT_EQ(s->detailGrid()->str(0, "djlx"), "原始配料");

  // A processor chosen in the panel filters the orders page.
  s->chooseProcessor("200001", "甲加工厂");
  EXPECT_EQ(s->page(TF_Wfcx::Orders).supplier->text(), "甲加工厂");
  EXPECT_EQ(s->viewGrid()->rowCount(), 0);
  s->chooseProcessor("100001", "供货商");
  ASSERT_EQ(s->viewGrid()->rowCount(), 1);

  // The return and the cancel only from "单据表".
  s->chooseView(1);
  EXPECT_EQ(s->viewGrid()->rowCount(), 1) << "G1 issued";
  {
    ScriptedMessages msgs;
    // Both texts are queued before the calls, in the order the calls show them.
    msgs.expectInfo("退回配料操作只能在“单据表”进行。");
    msgs.expectInfo("取消审核操作只能在“单据表”进行。");
    s->returnMaterials();
    s->cancelCurrentCheck();
    EXPECT_TRUE(msgs.allConsumed());
  }

  // The materials of the 6 not received go back.
  s->chooseView(0);
  {
    ScriptedMessages msgs;
    // The 6 is 10 ordered less 4 received, with nothing returned so far.
    msgs.expectQuestion("您的操作将会退回单据：" + order_ +
                            "，产品编号：P \r\n\r\n剩余未收货的外发产品的配料，未收货的商品数量：6，\r\n\r\n该产品数量对应的"
                            "配料将退回。确认吗？",
                        true);
    s->returnMaterials();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_NEAR(num("select wf_thsl from jxc_wfjgd where gl_djh=?", {order_}), 6, 1e-8);
  // The check issued 10 × 2 = 20 and the return brings back 6 × 2 = 12, which leaves 92.
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='G1' and ck_sn='100001'"), 100 - 20 + 12, 1e-8);
  EXPECT_NEAR(s->viewGrid()->num(0, "wf_thsl"), 6, 1e-8) << "the list reloaded";
  EXPECT_EQ(s->detailGrid()->rowCount(), 2) << "the return line among the order's materials";

  // The stored order viewed in the preview.
  {
    ModalScript modal;
    QString title;
    modal.then([&title](QDialog* d) {
      title = d->windowTitle();
      // Closes the preview without printing; the recorded list at the end has room for the
      // statistics report alone.
      return int(QDialog::Rejected);
    });
    s->viewCurrentDocument();
    EXPECT_EQ(modal.shown(), QStringList{"dlgReportPreview"});
  }

  // The receipts page: "单据" lists the receipt, the pending views offer every row.
  s->choosePage(TF_Wfcx::Receipts);
  ASSERT_EQ(s->viewGrid()->objectName(), "cxGrid4View");
  ASSERT_EQ(s->viewGrid()->rowCount(), 1);
  EXPECT_EQ(s->viewGrid()->str(0, "gl_djh"), receipt_);
  s->chooseView(2);
  EXPECT_TRUE(s->chkAllWf->isVisibleTo(s));
  EXPECT_EQ(s->viewGrid()->rowCount(), 1);
  // Nothing is open any more, 10 - 4 - 6 = 0, yet the row is still listed in this view.
  EXPECT_NEAR(s->viewGrid()->num(0, "dssl"), 0, 1e-8) << "6 returned, 4 received";
  s->chooseView(0);
  EXPECT_FALSE(s->chkAllWf->isVisibleTo(s));
  {
    ScriptedMessages msgs;
    msgs.expectQuestion("您的操作将取消当前选中的已审核单据：" + receipt_, true);
    s->cancelCurrentCheck();
    EXPECT_TRUE(msgs.allConsumed());
  }
  EXPECT_EQ(testing_support::text("select ws_status from jxc_wfshd where gl_djh=?", {receipt_}), "0");
  // Cancelling the receipt's check takes its 4 off the order again, back to 0.
  EXPECT_NEAR(num("select wf_shsl from jxc_wfjgd where gl_djh=?", {order_}), 0, 1e-8);
  EXPECT_EQ(s->viewGrid()->rowCount(), 0) << "the list reloaded";

  // A statistics list printed with the page's dates and without the company note.
  s->choosePage(TF_Wfcx::Departments);
  EXPECT_EQ(s->viewGrid()->rowCount(), 1);
  s->printView();
  EXPECT_EQ(printed, QStringList{"wfjgbmcp"});
  EXPECT_EQ(variables.value("date1"), "2023-04-01");
  EXPECT_EQ(variables.value("date2"), "2023-05-06");
  EXPECT_FALSE(variables.contains("comNote"));
  s->page(TF_Wfcx::Departments).dates->choose(documents::DatePreset::Today);
  // No search is triggered by hand. The order is dated 2023-05-05 and falls outside the single day
  // chosen.
  EXPECT_EQ(s->viewGrid()->rowCount(), 0) << "a preset searches";
}

}  // namespace wfcx_ui_test
