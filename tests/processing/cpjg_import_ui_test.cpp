// A checked plan imported into the processing order on TF_Cpjg offscreen: "导入生产计划单"
// opens TF_Cpjg_Import on this month's first to last day, the focused line's materials follow
// the cursor, "所有时间" lists older plans, and "单据导出" after its question fills the order's
// department, handler and note and adds the plan's products with their materials.  Message
// boxes are scripted and dialogs seen by the modal host.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/bookssql.h"
#include "documents/docfixture.h"
#include "documents/ui/datepresetmenu.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/planimport.h"
#include "processing/ui/cpjg.h"
#include "processing/ui/cpjg_import.h"
#include "shell/screenhelpers.h"
#include "support/planrows.h"

using documents::ui::DocAction;
using processing::ui::TF_Cpjg;
using processing::ui::TF_Cpjg_Import;
using testing_support::count;
using testing_support::ScriptedMessages;

namespace cpjg_import_ui_test {

class CpjgImportUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::setSetting("cs_scjh", 1);
    testing_support::setSetting("cs_shdj", 0);
    books::exec("update jxc_user set u_cg=1 where u_sn='100001'");  // the plan's handler buys
    testing_support::addGoods("P", "成品P");
    testing_support::addGoods("S", "成品S");
    // Delivered later this month, dated the 20th: listed from the opening range to the month's end.
    testing_support::storePlanRows({.number = "PL230520001", .orderNo = "DD-7", .date = "2023-05-20 08:00",
                                    .department = "100002", .note = "加急",
                                    .products = {{"P", 4, 0, 12}, {"S", 2, 0, 5}},
                                    .materials = {{"P", "G1", "100001", 2, 3}, {"S", "G2", "100002", 1, 4}}});
    testing_support::storePlanRows({.number = "PL230410001", .orderNo = "DD-1", .date = "2023-04-10 08:00",
                                    .products = {{"S", 1, 0, 5}}});
  }
};

TEST_P(CpjgImportUiTest, ImportsAPlanIntoTheOrderBeingEntered) {
  TF_Cpjg s;
  showFromMenu(s, [&] {
    ASSERT_TRUE(s.button(DocAction::ImportOrder)->isVisibleTo(&s));
    {
      ScriptedMessages msgs;
      msgs.expectQuestion(processing::planImportQuestion("PL230520001"), true);
      ModalScript modal;
      modal.then([](QDialog* dialog) {
        auto* d = qobject_cast<TF_Cpjg_Import*>(dialog);
        EXPECT_NE(d, nullptr);
        if (!d) return int(QDialog::Rejected);
        EXPECT_EQ(d->windowTitle(), "生产计划单导入");
        EXPECT_EQ(d->tdate1->date(), QDate(2023, 5, 1));
        EXPECT_EQ(d->tdate2->date(), QDate(2023, 5, 31));
        EXPECT_EQ(d->cxGrid1View->rowCount(), 2);
        EXPECT_EQ(d->cxGrid1View->currentStr("g_sn"), "P");
        EXPECT_EQ(d->lblProduct->text(), "成品P");
        EXPECT_EQ(d->cxGrid2View->rowCount(), 1);
        EXPECT_EQ(d->cxGrid2View->currentStr("pl_gsn"), "G1");
        EXPECT_NEAR(d->cxGrid2View->num(0, "pl_zsl"), 8, 1e-8);
        d->cxGrid1View->setCurrentRow(1);
        EXPECT_EQ(d->cxGrid2View->currentStr("pl_gsn"), "G2");
        // All time: the April plan too; the key narrows by order number.
        d->dateMenu->choose(documents::DatePreset::AllTime);
        EXPECT_EQ(d->cxGrid1View->rowCount(), 3);
        d->tKey->setText("DD-7");
        QTest::keyClick(d, Qt::Key_F2);
        EXPECT_EQ(d->cxGrid1View->rowCount(), 2);
        d->cxGrid1View->setCurrentRow(0);
        QTest::mouseClick(d->btnImport, Qt::LeftButton);
        return d->result();
      });
      s.trigger(DocAction::ImportOrder);
      EXPECT_TRUE(msgs.allConsumed());
    }
    EXPECT_EQ(s.tBmmc->text(), "生产部");
    EXPECT_EQ(s.currentDeptSn, "100002");
    EXPECT_EQ(s.comUser->currentText(), "默认员工");
    EXPECT_EQ(s.tnote->text(), "加急");
    ASSERT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_EQ(s.lineGrid()->str(0, "g_sn"), "P");
    EXPECT_NEAR(s.lineGrid()->num(0, "jg_sl"), 4, 1e-8);
    EXPECT_NEAR(s.lineGrid()->num(0, "jg_zcb"), 48, 1e-8);
    EXPECT_EQ(s.lineGrid()->str(0, "jg_zzdh"), "DD-7");
    EXPECT_EQ(count("select count(*) from jxc_scjgdpl where gl_djh=? and a_name=?", {s.draft().number(), kMe}), 2);
    // Closing with "否" takes the imported lines of both tables.
    ScriptedMessages msgs;
    msgs.expect(platform::BoxKind::YesNoCancel, "当前单据还未保存，是否保存？", platform::Answer::No);
    EXPECT_TRUE(s.requestClose());
  });
  EXPECT_EQ(count("select count(*) from jxc_scjgdlb where a_name=?", {kMe}), 0);
  EXPECT_EQ(count("select count(*) from jxc_scjgdpl where a_name=?", {kMe}), 0);
}

VERINTO_ENGINES(CpjgImportUiTest);

}  // namespace cpjg_import_ui_test
