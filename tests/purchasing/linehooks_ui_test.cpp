/*
 * Drives the purchasing dialogs through the shared document hooks and checks both what they show
 * and the rows they leave in the database. Each test queues a handler in ModalScript before it
 * calls a hook, because the hook returns only once the dialog it opened has finished. Checks
 * inside the handler look at the open dialog; those after the call look at the hook's bool and the
 * stored lines. The hooks are global state, so the fixture installs them for each test and resets
 * them afterwards.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>

#include "documents/ui/dialoghooks.h"
#include "documents/ui/goodspicker.h"
#include "platform/ui/grid/datagrid.h"
#include "core/ui/combos.h"
#include "documents/ui/lineeditor.h"
#include "purchasing/ui/purchasedialogs.h"
#include "receiptfixture.h"
#include "shell/screenhelpers.h"

using documents::ui::LineEditMode;
using documents::ui::LineEditRequest;
using testing_support::count;
using testing_support::ScriptedMessages;

namespace {


class LineHooksTest : public ReceiptTest {
 protected:
  void SetUp() override {
    ReceiptTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // tested here before the database is touched.
    if (IsSkipped() || HasFatalFailure()) return;
    // Brings the goods to the three rows that the picker test expects to list and stage.
    testing_support::addGoods(QStringLiteral("G3"), QStringLiteral("垫片"), 2, 2);
    purchasing::installDocumentDialogs();
  }
  // GoogleTest runs this even when SetUp stopped early, so the reset also happens when no dialogs
  // were installed. Without it the purchasing dialogs would stay hooked for later tests.
  void TearDown() override {
    documents::ui::resetDialogHooks();
    ReceiptTest::TearDown();
  }
  // Points at the current draft. Tests on an order or a stored receipt take this copy and
  // overwrite the kind, number or page; the kind is held by pointer, so it must outlive the
  // target.
  docs::DocTarget target() const {
    docs::DocTarget t;
    t.kind = &receipt();
    t.number = draft_->number();
    t.warehouse = QStringLiteral("100001");
    t.partner = QStringLiteral("100001");
    return t;
  }
  int myLines() const { return linesOf(draft_->number(), kMe); }
};
VERINTO_ENGINES(LineHooksTest);

// Uses EXPECT because ASSERT needs a function returning void: a dialog of another type is recorded
// as a failure and null is returned.
template <typename Dialog>
Dialog* as(QDialog* d) {
  auto* dialog = dynamic_cast<Dialog*>(d);
  EXPECT_NE(dialog, nullptr);
  return dialog;
}

TEST_P(LineHooksTest, EditorEntersANewLineAndRefusesAZeroQuantity) {
  ScriptedMessages messages;
  messages.expectInfo(QStringLiteral("数量不能为0或负数，重新输入！"));
  ModalScript modal;
  modal.then([this](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgjh_Sele"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("商品信息(采购进货)"));
    auto* qty = d->findChild<QLineEdit*>(QStringLiteral("tsl"));
    auto* price = d->findChild<QLineEdit*>(QStringLiteral("tgpjjj"));
    EXPECT_EQ(price->text(), QStringLiteral("10"));  // the proposed (average) price
    // The selection makes the typed digit replace the proposed quantity instead of being added to
    // it.
    qty->selectAll();
    QTest::keyClicks(qty, "0");
    QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    // Rejected is also the result of a dialog nobody has accepted yet, so this shows that OK did
    // not go through. The same dialog then takes the corrected quantity.
    EXPECT_EQ(d->result(), QDialog::Rejected);  // still open, nothing written
    EXPECT_EQ(myLines(), 0);
    qty->selectAll();
    QTest::keyClicks(qty, "3");
    // The total follows the typing, before anything is saved: 3 at the proposed price of 10 gives
    // 30.
    EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("tzje"))->text(), QStringLiteral("30"));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  LineEditRequest request{target(), LineEditMode::NewGoods, QStringLiteral("G1"), 0, draft_.get()};
  EXPECT_TRUE(documents::ui::dialogHooks().editLine(nullptr, request));
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and a_name=? and jh_sl=3 and jh_zje=30"),
                  {draft_->number(), kMe}),
            1);
}

TEST_P(LineHooksTest, ModifyOpensTheStoredLineAndRewritesIt) {
  addLine(QStringLiteral("G1"), 2, 10);
  // The line just added has the highest id, which is how the test finds the row to modify.
  const qlonglong id = count(QStringLiteral("select max(id) from jxc_jhsp"));
  ModalScript modal;
  modal.then([](QDialog* d) {
    auto* qty = d->findChild<QLineEdit*>(QStringLiteral("tsl"));
    EXPECT_EQ(qty->text(), QStringLiteral("2"));
    auto* total = d->findChild<QLineEdit*>(QStringLiteral("tzje"));
    total->selectAll();
    QTest::keyClicks(total, "50");  // the price follows the typed total
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  EXPECT_TRUE(documents::ui::dialogHooks().editLine(nullptr, {target(), LineEditMode::Modify, QStringLiteral("G1"), id}));
  // The total typed over the old one is 50 for 2 pieces, so the price becomes 25 while the
  // quantity stays 2. Matching on the id proves the row was rewritten in place.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where id=? and jh_dj=25 and jh_zje=50 and jh_sl=2"), {id}), 1);
}

TEST_P(LineHooksTest, PickerStagesThreeGoodsAndConfirmsThemIntoTheDraft) {
  ModalScript modal;
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgjh_Add"));
    auto* picker = as<documents::ui::GoodsPickerDialog>(d);
    QTableView* list = picker->activeList();
    EXPECT_EQ(list->model()->rowCount(), 3);
    list->selectAll();
    auto* qty = d->findChild<QLineEdit*>(QStringLiteral("tsl"));
    // One quantity is entered for the whole selection; the last query finds it on all three lines.
    qty->setText(QStringLiteral("2"));
    QTest::keyClick(d, Qt::Key_F8);
    EXPECT_EQ(d->findChild<platform::grid::DataGrid*>(QStringLiteral("cxGrid1View"))->rowCount(), 3);
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  EXPECT_TRUE(documents::ui::dialogHooks().pickGoods(nullptr, {target(), draft_.get()}));
  EXPECT_EQ(myLines(), 3);
  // Confirming must also empty the operator's staging rows, not just copy them into the draft.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {kMe}), 0);
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh=? and jh_sl=2"), {draft_->number()}), 3);
}

TEST_P(LineHooksTest, ClosingWithPicksAsksAndCancelKeepsThem) {
  ScriptedMessages messages;
  // The answers are used in order: Cancel on the first close keeps the dialog and its three picks,
  // No on the second closes it and drops them.
  messages.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::Cancel);
  messages.expect(platform::BoxKind::YesNoCancel, QStringLiteral("当前单据还未保存，是否保存？"), platform::Answer::No);
  ModalScript modal;
  modal.then([](QDialog* d) {
    auto* picker = as<documents::ui::GoodsPickerDialog>(d);
    picker->activeList()->selectAll();
    picker->pickSelected();
    picker->reject();
    EXPECT_EQ(d->findChild<platform::grid::DataGrid*>(QStringLiteral("cxGrid1View"))->rowCount(), 3);
    picker->reject();
    return d->result();
  });
  EXPECT_FALSE(documents::ui::dialogHooks().pickGoods(nullptr, {target(), draft_.get()}));
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_tempspxf2 where a_name=?"), {kMe}), 0);
  EXPECT_EQ(myLines(), 0);
}

TEST_P(LineHooksTest, OrderEditorShowsTheSuppliersQuotationsAndWritesAnOrderLine) {
  // The quotation is for G1 from supplier 100001, the partner set by target(), so the editor has
  // exactly one row to show.
  dm().execSql(QStringLiteral("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn,a_name,gb_note) "
                              "values ('G1',8.5,'100001','2023-05-01','100001','测试员','春季报价')"));
  documents::DraftLines order(docs::kind("CD"), kMe, QStringLiteral("2023-05-06"));
  ModalScript modal;
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgd_Sele"));
    auto* quotes = d->findChild<QTableWidget*>(QStringLiteral("quotations"));
    EXPECT_EQ(quotes->rowCount(), 1);
    EXPECT_TRUE(quotes->isVisibleTo(d));
    // Emitting the signal stands in for a double click on the first quotation and takes over its
    // price: 2 at 8.5 gives the 17 checked below.
    emit quotes->cellDoubleClicked(0, 1);
    auto* qty = d->findChild<QLineEdit*>(QStringLiteral("tsl"));
    qty->selectAll();
    QTest::keyClicks(qty, "2");
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  // The request carries the address of the local order, so that order has to live until editLine
  // returns.
  docs::DocTarget t = target();
  t.kind = &docs::kind("CD");
  t.number = order.number();
  EXPECT_TRUE(documents::ui::dialogHooks().editLine(nullptr, {t, LineEditMode::NewGoods, QStringLiteral("G1"), 0, &order}));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_cgsp where gl_djh=? and jh_dj=8.5 and jh_sl=2 and jh_rksl=2 "
                                 "and jh_zje=17"),
                  {order.number()}),
            1);
}

TEST_P(LineHooksTest, HeaderChangeKeepsAStoredHandlerMissingFromTheListAndMovesTheReceipt) {
  const QString n = testing_support::storePurchaseReceipt({.handler = QStringLiteral("999")}, {{"G1", 1, 10}});
  ModalScript modal;
  modal.then([&](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_ModiDateJh"));
    auto* handler = d->findChild<QComboBox*>(QStringLiteral("comUser"));
    // The stored handler must stay selected although the list lacks it; otherwise saving would
    // replace 999 with someone else.
    EXPECT_EQ(comboKey(handler, handler->currentIndex()), QStringLiteral("999"));
    d->findChild<QDateEdit*>(QStringLiteral("dateCg"))->setDate(QDate(2023, 5, 2));
    // The number previews the chosen date: 2 May 2023 appears as 230502 after the CJ prefix.
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("gldjh"))->text(), QStringLiteral("CJ23050210001"));
    d->findChild<QDateEdit*>(QStringLiteral("dateCg"))->setDate(QDate(2023, 5, 6));
    EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("gldjh"))->text(), n);  // the stored date, the stored number
    d->findChild<QDateEdit*>(QStringLiteral("dateCg"))->setDate(QDate(2023, 5, 2));
    QTest::keyClick(d, Qt::Key_F5);
    return d->result();
  });
  docs::DocTarget t = target();
  t.number = n;
  t.page = docs::DocTarget::Page::Pending;
  EXPECT_TRUE(documents::ui::dialogHooks().changeHeader(nullptr, t));
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhd where gl_djh='CJ23050210001' and u_sn='999'")), 1);
  // The goods line has to move to the new number together with the header, or it would be
  // orphaned.
  EXPECT_EQ(count(QStringLiteral("select count(*) from jxc_jhsp where gl_djh='CJ23050210001'")), 1);
}

}  // namespace
