// The purchase return's line editor and goods picker offscreen, reached through the shared
// dialog entries as the return screen reaches them.
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "documents/stagingarea.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/goodspicker.h"
#include "purchasing/ui/cgth_sele.h"
#include "purchasing/ui/purchasedialogs.h"
#include "returnfixture.h"
#include "shell/screenhelpers.h"

using documents::ui::LineEditMode;
using documents::ui::LineEditRequest;
using testing_support::count;
using testing_support::ScriptedMessages;
using testing_support::setSetting;

namespace {

// Drives the dialogs through the hooks that SetUp installs, with stock booked by receipts and
// settings stored beforehand. Each test queues a handler in ModalScript before it calls editLine
// or pickGoods, because the call opens a modal dialog and the handler must be waiting to type into
// it. The handler hands back the dialog's own result, which the hook's return value then reflects.
// Expected message boxes are queued in the same way, and the rows in jxc_tempspxf2 or the lines of
// the draft show what a dialog wrote.
class CgthDialogsTest : public ReturnTest {
 protected:
  // The early return in the base SetUp leaves only that function, so a skipped or failed setup has
  // to be tested for again here before the dialogs are installed.
  void SetUp() override {
    ReturnTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    purchasing::installDocumentDialogs();
  }
  // The hooks are reached through a free function and not held by the fixture, so they are reset
  // here, before the base tears down.
  void TearDown() override {
    documents::ui::resetDialogHooks();
    ReturnTest::TearDown();
  }
  docs::DocTarget target() const {
    return {&returnKind(), returnDraft_->number(), QStringLiteral("100001"), QStringLiteral("100001"),
            docs::DocTarget::Page::Entry};
  }
  // Selecting all first makes the typed keys replace the old quantity; without it a 5 typed after
  // a 6 would join it instead of replacing it.
  static void typeQty(QDialog* d, const char* qty) {
    auto* field = d->findChild<QLineEdit*>(QStringLiteral("tsl"));
    field->selectAll();
    QTest::keyClicks(field, qty);
  }
  // Counts the whole staging table without a filter on the return's number, so rows staged earlier
  // in the same test are included.
  static int staged() { return count(QStringLiteral("select count(*) from jxc_tempspxf2")); }
};
VERINTO_ENGINES(CgthDialogsTest);

// Moving average, 5 in stock: 6 is refused, 5 passes; with negative stock 6 is a question.
TEST_P(CgthDialogsTest, TheEditorTestsTheStock) {
  setSetting(QStringLiteral("cs_cs032"), 0);
  receive({{QStringLiteral("G1"), 5, 10}});
  setSetting(QStringLiteral("cs_kc"), 0);
  ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("库存数量小于退货数量，不能退货！"));
  ModalScript modal;
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgth_Sele"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("商品信息(采购退货)"));
    EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("tzje"))->isHidden());
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("tnote"))->maxLength(), 60);
    typeQty(d, "6");
    // 6 against a stock of 5 brings the refusal and stages nothing; the dialog stays usable, so
    // the 5 is typed into the same one.
    QTest::keyClick(d, Qt::Key_F5);
    EXPECT_EQ(staged(), 0);
    typeQty(d, "5");
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  EXPECT_TRUE(documents::ui::dialogHooks().editLine(nullptr, {target(), LineEditMode::StageAdd, QStringLiteral("G1"), 0}));
  EXPECT_EQ(staged(), 1);
  EXPECT_TRUE(messages.allConsumed());

  // The line of 5 staged above is still there, so accepting 6 brings the count to 2: a second row
  // for G1, not a merged one.
  setSetting(QStringLiteral("cs_kc"), 1);
  messages.expectQuestion(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"), true);
  modal.then([](QDialog* d) {
    typeQty(d, "6");
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  EXPECT_TRUE(documents::ui::dialogHooks().editLine(nullptr, {target(), LineEditMode::StageAdd, QStringLiteral("G1"), 0}));
  EXPECT_EQ(staged(), 2);
}

// FIFO: the oldest batch is preselected with its price; a click on another takes its price,
// number and remainder; the batch is written with the line and limits its quantity.
TEST_P(CgthDialogsTest, TheEditorTakesABatchUnderFifo) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  setSetting(QStringLiteral("cs_kc"), 0);
  const QString older = receive({{QStringLiteral("G1"), 3, 8}}, QStringLiteral("2023-05-01"));
  const QString newer = receive({{QStringLiteral("G1"), 10, 12}});
  ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("当前批次可用数量小于退货数量，不能退货！"));
  ModalScript modal;
  modal.then([&](QDialog* d) {
    auto* editor = dynamic_cast<TF_Cgth_Sele*>(d);
    // EXPECT with a manual return stands in for ASSERT, which cannot be used in a lambda that
    // returns a value. The cast gives both returns the type int, as the deduced return type
    // requires.
    EXPECT_NE(editor, nullptr);
    if (!editor) return static_cast<int>(QDialog::Rejected);
    EXPECT_EQ(editor->lot().number, older);
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("tgpjjj"))->text(), QStringLiteral("8"));
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("tsysl"))->text(), QStringLiteral("3"));
    typeQty(d, "4");
    QTest::keyClick(d, Qt::Key_F5);  // 4 > 3 left in the older batch
    // Index 1 is the newer batch, since the older one comes first. The typed 4 is left in place,
    // so the next F5 tests 4 against 10 and passes.
    editor->takeLot(1);
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("pcdjh"))->text(), newer);
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("tgpjjj"))->text(), QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(editor->available(), 10);
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  EXPECT_TRUE(documents::ui::dialogHooks().editLine(nullptr, {target(), LineEditMode::StageAdd, QStringLiteral("G1"), 0}));
  EXPECT_TRUE(messages.allConsumed());
  const books::Rows r = books::select(QStringLiteral("select gl_djh2,ts_dj,ts_sl from jxc_tempspxf2"));
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r.str(0, 0), newer);
  EXPECT_NEAR(r.num(0, 1), 12, 1e-8);
  EXPECT_NEAR(r.num(0, 2), 4, 1e-8);
}

// Three goods picked at once, two without stock: one question for the pick; the picks are
// copied into the return being entered.
TEST_P(CgthDialogsTest, ThePickerStagesSeveralGoodsAfterOneQuestion) {
  setSetting(QStringLiteral("cs_ct"), 0);
  setSetting(QStringLiteral("cs_kc"), 1);
  testing_support::addGoods(QStringLiteral("G3"), QStringLiteral("垫圈"), 1, 1);
  receive({{QStringLiteral("G1"), 5, 10}});
  ScriptedMessages messages;
  messages.expectQuestion(QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?"), true);
  ModalScript modal;
  modal.then([](QDialog* d) {
    auto* picker = dynamic_cast<documents::ui::GoodsPickerDialog*>(d);
    EXPECT_NE(picker, nullptr);
    if (!picker) return static_cast<int>(QDialog::Rejected);
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgth_Add"));
    EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("tsl"))->isHidden());
    QTableView* list = picker->activeList();
    int goods = 0;
    // Select without Clear adds each row to the selection, so the three goods end up selected
    // together.
    for (int r = 0; r < list->model()->rowCount(); ++r)
      if (list->model()->index(r, 0).data().toString().startsWith(QLatin1Char('G'))) {
        list->selectionModel()->select(list->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ++goods;
      }
    EXPECT_EQ(goods, 3);
    // F8 stages the selection while the picker stays open; F5 then confirms it, and the lines
    // reach the draft passed to pickGoods.
    QTest::keyClick(d, Qt::Key_F8);
    EXPECT_EQ(staged(), 3);
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  EXPECT_TRUE(documents::ui::dialogHooks().pickGoods(nullptr, {target(), returnDraft_.get()}));
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_EQ(returnDraft_->lineCount(), 3);
}

}  // namespace
