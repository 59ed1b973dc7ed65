/*
 * Drives the kit picker dialog against a small bill of materials. SetUp stores two recipe goods
 * and their ingredients, and pick() scripts the modal dialog, lets the test act on it and hands
 * back what pickKit returned. The tests cover choosing, searching, confirming, refusal and
 * leaving. The price column test constructs the picker directly instead, because it needs other
 * callers and changed rights.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/coretest.h"
#include "core/ui/numberedit.h"
#include "documents/kitchoice.h"
#include "documents/ui/spxs_clsele.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include <QTableView>
#include "shell/screenhelpers.h"
#include "support/books.h"

using documents::KitChoice;
using documents::KitPickerCaller;
using testing_support::ScriptedMessages;

namespace {

class KitPickerTest : public CoreDbTest {
 protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    // A skip or fatal failure in the base SetUp does not stop this function by itself; without the
    // return the inserts would run on a database that may not be ready.
    if (IsSkipped() || HasFatalFailure()) return;
    testing_support::addGoods("P1", "木椅", 50);
    testing_support::addGoods("P2", "方桌", 80);
    testing_support::addGoods("M1", "木板", 3);
    testing_support::addGoods("M2", "螺丝", 0.1);
    // P1 has two ingredients and P2 has one, so the row count of the ingredient grid tells which
    // goods is chosen. M1 is in both recipes.
    for (const QVariantList& row : {QVariantList{"P1", "M1", 2}, QVariantList{"P1", "M2", 0.5}, QVariantList{"P2", "M1", 4}})
      exec("insert into jxc_plxx (g_sn,pl_gsn,pl_sl) values (?,?,?)", row);
  }

  // Opens the picker and runs `drive` on it; the picker's result.
  std::optional<KitChoice> pick(const std::function<void(TF_Spxs_Clsele*)>& drive) {
    ModalScript modal;
    // The step is queued before pickKit opens the dialog, because the test gets control back only
    // once the dialog has closed.
    modal.then([&](QDialog* d) {
      auto* picker = qobject_cast<TF_Spxs_Clsele*>(d);
      EXPECT_NE(picker, nullptr);
      if (picker) drive(picker);
      // Called through QDialog, this is the integer dialog code. The picker's own result(), used
      // in the tests, is the optional choice.
      return d->result();
    });
    return documents::ui::pickKit(KitPickerCaller::PurchaseReceipt);
  }
};
VERINTO_ENGINES(KitPickerTest);

TEST_P(KitPickerTest, ListsTheRecipeGoodsAndTheIngredientsOfTheChosenOne) {
  auto kits = documents::openKitGoods();
  QStringList codes;
  while (kits->next()) codes << kits->str("g_sn");
  // P1 is listed once although it has two recipe rows.
  EXPECT_EQ(codes, (QStringList{"P1", "P2"}));
  pick([](TF_Spxs_Clsele* p) {
    EXPECT_EQ(p->gsn->text(), "P1");  // the first goods is chosen at opening
    EXPECT_DOUBLE_EQ(p->tsl->value(), 1);
    EXPECT_EQ(p->cxGrid1View->rowCount(), 2);
    EXPECT_EQ(p->cxGrid1View->footerText("pl_gsn"), "记录数：2");
    p->selectRow(1);
    EXPECT_EQ(p->gname->text(), "方桌");
    EXPECT_EQ(p->cxGrid1View->rowCount(), 1);
    p->reject();
  });
}

TEST_P(KitPickerTest, ConfirmingReturnsTheGoodsLastChosenAndTheSets) {
  const auto choice = pick([](TF_Spxs_Clsele* p) {
    // Rows count from zero, so this chooses P2. The search then leaves only P1 in the grid, yet
    // the confirmation still returns P2 with 2.5 sets, so the result does not come from the
    // visible row.
    p->selectRow(1);
    // A search that hides the chosen goods does not change the choice.
    QTest::keyClicks(p->tkey, "p1");
    EXPECT_EQ(p->cxGridView->rowCount(), 1);
    p->tsl->setValue(2.5);
    QTest::keyClick(p, Qt::Key_F5);
  });
  ASSERT_TRUE(choice.has_value());
  EXPECT_EQ(choice->productCode, "P2");
  EXPECT_EQ(choice->productName, "方桌");
  EXPECT_DOUBLE_EQ(choice->sets, 2.5);
}

TEST_P(KitPickerTest, NoGoodsOrNoPositiveSetsIsRefusedAndThePickerStays) {
  const struct {
    const char* name;
    double sets;
    bool clearGoods;
    const char* message;
  } cases[] = {{"zero sets", 0, false, "套料数量必须大于0！"},
               {"negative sets", -1, false, "套料数量必须大于0！"},
               {"no goods", 1, true, "请选择套料商品！"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto choice = pick([&](TF_Spxs_Clsele* p) {
      ScriptedMessages box;
      // The expected message is set up before the click, since the box appears while the click is
      // being handled.
      box.expectInfo(c.message);
      p->tsl->setValue(c.sets);
      if (c.clearGoods) p->gsn->clear();
      p->btnOK->click();
      EXPECT_TRUE(box.allConsumed());
      EXPECT_EQ(p->result(), std::nullopt);
      EXPECT_EQ(p->result(), std::nullopt);
      // A refused confirmation leaves the dialog open, so the script has to close it itself.
      p->reject();
    });
    EXPECT_FALSE(choice.has_value());
  }
  // An empty refusal text means accepted; any amount above zero will do, even 0.01.
  EXPECT_EQ(documents::kitChoiceRefusal({"P1", "木椅", 0.01}), "");
}

TEST_P(KitPickerTest, ThePriceColumnFollowsTheCallersRight) {
  const struct {
    KitPickerCaller caller;
    bool cost, sale;
    bool costShown, saleShown;
  } cases[] = {{KitPickerCaller::PurchaseReceipt, false, true, false, true},
               {KitPickerCaller::Sales, true, false, true, true},
               {KitPickerCaller::DepartmentIssue, false, false, true, false},
               {KitPickerCaller::DepartmentIssue, false, true, true, true}};
  for (const auto& c : cases) {
    loginState().canSeeCostPrice = c.cost;
    loginState().canSeeSalePrice = c.sale;
    // The rights are set before construction, and the columns are checked without opening the
    // dialog, so their visibility must be settled by then.
    TF_Spxs_Clsele picker(c.caller);
    EXPECT_EQ(!picker.cxGridView->view()->isColumnHidden(picker.cxGridView->model()->columnIndex("g_jj")), c.costShown);
    EXPECT_EQ(!picker.cxGridView->view()->isColumnHidden(picker.cxGridView->model()->columnIndex("g_sj")), c.saleShown);
  }
}

TEST_P(KitPickerTest, EscapeLeavesWithoutAChoice) {
  EXPECT_FALSE(pick([](TF_Spxs_Clsele* p) { QTest::keyClick(p, Qt::Key_Escape); }).has_value());
}

TEST_P(KitPickerTest, AnEmptyBillOfMaterialsListsNothing) {
  // The goods stay in place and only the recipes go, so the empty list shows that a goods needs a
  // recipe row to be offered.
  exec("delete from jxc_plxx");
  pick([](TF_Spxs_Clsele* p) {
    EXPECT_EQ(p->cxGridView->rowCount(), 0);
    EXPECT_EQ(p->gsn->text(), "");
    ScriptedMessages box;
    box.expectInfo("请选择套料商品！");
    p->confirm();
    p->reject();
  });
}

}  // namespace
