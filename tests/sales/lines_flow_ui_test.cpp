// The delivery screen with its line dialogs installed: F2 opens the delivery goods picker,
// several goods picked with the default quantity reach the delivery with prices, costs and
// totals; the closing question of the picker.
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "core/loginstate.h"
#include "core/ui/numberedit.h"
#include "documents/ui/dialoghooks.h"
#include "platform/ui/grid/datagrid.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spxs.h"
#include "sales/ui/spxs_add.h"
#include "documents/ui/spxs_clsele.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "linesuifixture.h"

using testing_support::ScriptedMessages;
using testing_support::num;

namespace {

// Runs the real delivery screen and its goods dialogs together, from opening by menu to the lines
// and totals in the database. ModalScript steps are used up in the order in which dialogs open:
// the first step belongs to the delivery screen, and what it does there opens the next dialog,
// whose step finishes before the first one continues. The scripts must therefore be complete
// before openFromMenu, which blocks until the screen is closed. One test works on the picker alone
// and scripts its message boxes instead.
class LinesFlowUi : public SalesLinesUi {
 protected:
  void SetUp() override {
    SalesLinesUi::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // One sale price of 10 for all goods keeps the expected totals simple; the receipts give each
    // goods its own cost.
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=10,g_lsj=12"));
  }
  void TearDown() override {
    // handOvers sits in the shared login state, so entries left by a delivery screen would reach
    // the next test.
    loginState().handOvers.clear();
    SalesLinesUi::TearDown();
  }
};
VERINTO_ENGINES(LinesFlowUi);

TEST_P(LinesFlowUi, F2PicksSeveralGoodsIntoTheDelivery) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  TF_Spxs s;
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d, &s);
    // The picker opens inside this key click, and the second step runs to its end before the next
    // line does. The checks below therefore see the finished pick.
    QTest::keyClick(&s, Qt::Key_F2);
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
    // Two goods, price 10, quantity 2: 40.
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 2 * 10 * 2);
    // Costs differ by goods, 2 * 4 + 2 * 3 = 14, so a cost taken from the wrong goods would change
    // the sum.
    EXPECT_NEAR(num(QStringLiteral("select sum(ls_zcb) from jxc_lsxssp where a_name=?"), {kMe}), 2 * 4 + 2 * 3, 1e-6);
    EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_lsxssp where gl_djh=?"), {s.jsn->text()}), 2);
    return int(QDialog::Rejected);
  });
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Add"));
    auto* picker = qobject_cast<documents::ui::GoodsPickerDialog*>(d);
    // Returning closes the dialog. Going on with a null picker would crash the run instead of
    // failing the test.
    if (!picker) return int(QDialog::Rejected);
    picker->activeList()->selectAll();
    // The default quantity has to be in place before pickSelected, which applies it to both goods
    // without opening a line editor for either.
    d->findChild<QLineEdit*>(QStringLiteral("tsl"))->setText(QStringLiteral("2"));
    picker->pickSelected();
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  s.openFromMenu();
}

TEST_P(LinesFlowUi, ClosingWithStagedGoodsAsks) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  documents::DraftLines draft(sale(), kMe, QStringLiteral("2023-05-06"));
  documents::ui::GoodsPickRequest req({&sale(), draft.number(), QStringLiteral("100001"), QStringLiteral("100001")}, &draft);
  TF_Spxs_Add picker(req);
  EXPECT_EQ(picker.windowTitle(), QStringLiteral("增加商品(商品销售)"));
  picker.activeList()->selectAll();
  picker.pickSelected();
  ScriptedMessages messages;
  // The same question is expected twice, because the first answer, Cancel, leaves both the picker
  // and its staged rows as they were.
  messages.expect(platform::BoxKind::YesNoCancel, QStringLiteral("所选商品还未保存，是否保存？"), platform::Answer::Cancel)
      .expect(platform::BoxKind::YesNoCancel, QStringLiteral("所选商品还未保存，是否保存？"), platform::Answer::No);
  picker.reject();
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 2);
  // No closes the picker and throws the staged rows away, so nothing is left over for a later
  // pick.
  picker.reject();
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  EXPECT_TRUE(messages.allConsumed());
}

}  // namespace

namespace {

TEST_P(LinesFlowUi, AScanAddsALine) {
  receive(QStringLiteral("G1"), 10, 4);
  dm().execSql(QStringLiteral("update jxc_goods set g_sptm='690001' where g_sn='G1'"));
  TF_Spxs s;
  ModalScript modal;
  // Everything happens inside the screen's own step: a scan opens no dialog, so no second step is
  // scripted.
  modal.then([&](QDialog*) {
    auto* panelEdit = s.findChild<QLineEdit*>(QStringLiteral("tSptm"));
    EXPECT_NE(panelEdit, nullptr);
    if (!panelEdit) return int(QDialog::Rejected);
    panelEdit->setText(QStringLiteral("690001"));
    // Setting the text does nothing yet; Return is what ends a scan, as a scanner sends it after
    // the code.
    QTest::keyClick(panelEdit, Qt::Key_Return);
    EXPECT_EQ(s.lineGrid()->rowCount(), 1);
    // One scan adds a single piece at the sale price of 10.
    EXPECT_DOUBLE_EQ(s.tyfje->value(), 10);
    // The field is emptied so that the next scan does not run on from the old code.
    EXPECT_TRUE(panelEdit->text().isEmpty());
    return int(QDialog::Rejected);
  });
  s.openFromMenu();
}

}  // namespace

namespace {

TEST_P(LinesFlowUi, RecipeSaleAddsTheIngredients) {
  receive(QStringLiteral("G1"), 10, 4);
  receive(QStringLiteral("G2"), 10, 3);
  testing_support::addGoods(QStringLiteral("R1"), QStringLiteral("套装"), 0, 0);
  // One R1 takes 2 of G1 and 0.5 of G2. Three of them need 6 and 1.5, both within the 10 received.
  dm().execSql(QStringLiteral("insert into jxc_plxx (g_sn,pl_gsn,ck_sn,pl_sl) values ('R1','G1','100001',2),('R1','G2','100001',0.5)"));
  TF_Spxs s;
  ModalScript modal;
  modal.then([&](QDialog*) {
    s.trigger(documents::ui::DocAction::KitReceipt);
    // The delivery gets one line for each ingredient and none for R1, which appears only in the
    // note with its quantity of 3.
    EXPECT_EQ(s.lineGrid()->rowCount(), 2);
    EXPECT_EQ(s.findChild<QLineEdit*>(QStringLiteral("tnote"))->text(), QStringLiteral("套装：【数量：3】 配料出库。"));
    return int(QDialog::Rejected);
  });
  modal.then([](QDialog* d) {
    auto* kit = qobject_cast<TF_Spxs_Clsele*>(d);
    EXPECT_NE(kit, nullptr);
    if (!kit) return int(QDialog::Rejected);
    kit->selectRow(0);
    // The quantity counts finished R1 and not ingredients; the recipe multiplies it.
    kit->tsl->setValue(3);
    kit->confirm();
    return d->result();
  });
  s.openFromMenu();
}

}  // namespace
