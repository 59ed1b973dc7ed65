// A plan's materials converted for a supplier on TF_Plancx_Cgjh offscreen: the staging question,
// the default supplier, the supplier typed and confirmed on the panel, a line left out with
// "选", the refusals, a conversion that keeps the dialog open and the last one that closes it.
// Message boxes are scripted and dialogs seen by the modal host.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "core/lookups.h"
#include "documents/docfixture.h"
#include "documents/ui/partnerpanel.h"
#include "platform/ui/grid/datagrid.h"
#include "production/planconvert.h"
#include "production/ui/plancx_cgjh.h"
#include "shell/screenhelpers.h"
#include "support/planrows.h"

using production::ui::TF_Plancx_Cgjh;
using testing_support::count;
using testing_support::ScriptedMessages;
using testing_support::text;

namespace plancx_cgjh_ui {

const QString kPlan = QStringLiteral("PL230506001");

class PlancxCgjhUiTest : public DocumentsTest {
 protected:
  void SetUp() override {
    DocumentsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::addGoods(QStringLiteral("P"), QStringLiteral("成品"));
    testing_support::addSupplier(QStringLiteral("100077"), QStringLiteral("乙材料行"));
    // G1 in the main warehouse, G2 in the second one.
    testing_support::storePlanRows({.number = kPlan,
                                    .products = {{QStringLiteral("P"), 5, 0, 30}},
                                    .materials = {{QStringLiteral("P"), QStringLiteral("G1"), QStringLiteral("100001"), 2, 10},
                                                  {QStringLiteral("P"), QStringLiteral("G2"), QStringLiteral("100002"), 3, 4}}});
  }
  // Clicks the "选" cell of a row.
  static void clickChoice(TF_Plancx_Cgjh* d, int row) {
    QTableView* v = d->cxGridView->view();
    int column = -1;
    for (int c = 0; c < v->model()->columnCount(); ++c)
      if (v->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("选")) column = c;
    ASSERT_GE(column, 0);
    const QModelIndex index = v->model()->index(row, column);
    v->scrollTo(index);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(index).center());
  }
};

TEST_P(PlancxCgjhUiTest, ConvertsThePlansMaterialsForASupplier) {
  ScriptedMessages messages;
  messages.expectQuestion(production::stagingQuestion(kPlan), true)
      .expectInfo(production::kChooseSupplier)
      .expectQuestion(production::kConversionQuestion, true)
      .expectInfo(QStringLiteral("单据导入成功，共导入 1 个单据，"))
      .expectInfo(production::kChooseMaterials)
      .expectQuestion(production::kConversionQuestion, true)
      .expectInfo(QStringLiteral("单据导入成功，共导入 1 个单据，"));
  ModalScript modal;
  modal.then([](QDialog* dialog) {
    auto* d = qobject_cast<TF_Plancx_Cgjh*>(dialog);
    EXPECT_NE(d, nullptr);
    if (!d) return int(QDialog::Rejected);
    d->show();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("生产计划配料转采购单"));
    EXPECT_EQ(d->tkey->text(), defaultSupplierName());
    EXPECT_EQ(d->supplierSn(), defaultSupplierSn());
    EXPECT_TRUE(d->supplierPanel->isHidden());
    EXPECT_EQ(d->cxGridView->rowCount(), 2);

    // No supplier typed: refused.
    d->tkey->clear();
    QTest::mouseClick(d->btn_Import, Qt::LeftButton);
    // Typing filters the panel; F5 confirms the supplier found.
    QTest::keyClicks(d->tkey, QStringLiteral("10007"));
    EXPECT_FALSE(d->supplierPanel->isHidden());
    EXPECT_EQ(d->supplierPanel->grid()->rowCount(), 1);
    d->supplierPanel->grid()->setCurrentRow(0);
    QTest::keyClick(d, Qt::Key_F5);
    EXPECT_TRUE(d->supplierPanel->isHidden());
    EXPECT_EQ(d->tkey->text(), QStringLiteral("乙材料行"));
    EXPECT_EQ(d->supplierSn(), QStringLiteral("100077"));

    // G2 left out: one receipt for the main warehouse, the dialog stays open with G2.
    clickChoice(d, 1);
    EXPECT_EQ(d->cxGridView->value(1, QStringLiteral("pl_sele")).toInt(), 0);
    QTest::mouseClick(d->btn_Import, Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->cxGridView->rowCount(), 1);
    EXPECT_EQ(d->cxGridView->str(0, QStringLiteral("pl_gsn")), QStringLiteral("G2"));

    // Nothing chosen: refused; all chosen: the last receipt, and the dialog closes.
    QTest::mouseClick(d->btn_Import, Qt::LeftButton);
    QTest::mouseClick(d->chkAll, Qt::LeftButton);
    EXPECT_EQ(d->cxGridView->value(0, QStringLiteral("pl_sele")).toInt(), 1);
    QTest::mouseClick(d->btn_Import, Qt::LeftButton);
    EXPECT_EQ(d->result(), int(QDialog::Accepted));
    return d->result();
  });
  production::ui::openPlanMaterialsToPurchase(nullptr, kPlan);
  EXPECT_TRUE(messages.allConsumed());

  EXPECT_EQ(count("select count(*) from jxc_jhd where ghs_sn='100077' and j_status=0 and gl_djh2=?", {kPlan}), 2);
  EXPECT_EQ(text("select ck_sn from jxc_jhd order by gl_djh limit 1"), QStringLiteral("100001"));
  EXPECT_EQ(count("select count(*) from jxc_jhsp where jh_bz=?", {QString(QStringLiteral("生产计划单") + kPlan + QStringLiteral("导入"))}),
            2);
  EXPECT_EQ(production::stagedCount(), 0);
}

TEST_P(PlancxCgjhUiTest, NoToTheQuestionStagesNothingAndDeleteTakesTheChosenLines) {
  {
    ScriptedMessages messages;
    messages.expectQuestion(production::stagingQuestion(kPlan), false);
    production::ui::openPlanMaterialsToPurchase(nullptr, kPlan);
  }
  EXPECT_EQ(production::stagedCount(), 0);

  ScriptedMessages messages;
  messages.expectQuestion(production::stagingQuestion(kPlan), true)
      .expectQuestion(production::kDeleteChosenQuestion, true);
  ModalScript modal;
  modal.then([](QDialog* dialog) {
    auto* d = qobject_cast<TF_Plancx_Cgjh*>(dialog);
    EXPECT_NE(d, nullptr);
    if (!d) return int(QDialog::Rejected);
    d->show();
    clickChoice(d, 0);
    QTest::mouseClick(d->btnDel, Qt::LeftButton);
    EXPECT_EQ(d->cxGridView->rowCount(), 1);
    EXPECT_EQ(d->cxGridView->str(0, QStringLiteral("pl_gsn")), QStringLiteral("G1"));
    QTest::keyClick(d, Qt::Key_Escape);
    return d->result();
  });
  production::ui::openPlanMaterialsToPurchase(nullptr, kPlan);
  EXPECT_EQ(production::stagedCount(), 1);
  EXPECT_EQ(count("select count(*) from jxc_jhd"), 0);
}

VERINTO_ENGINES(PlancxCgjhUiTest);

}  // namespace plancx_cgjh_ui
