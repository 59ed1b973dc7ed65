// The delivery line editor offscreen: the customer's price, the cost and batch written with
// the line, the OK chain's refusals and questions, and the hook that opens it for a delivery.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/bookslinks.h"
#include "documents/ui/dialoghooks.h"
#include "sales/ui/salesdialogs.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/spxs_sele2.h"
#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "deliveryfixture.h"

using documents::ui::LineEditMode;
using testing_support::ScriptedMessages;
using testing_support::num;
using testing_support::setSetting;

namespace {

// Drives the delivery line editor and the gift line editor without a visible screen, by typing
// into their fields, pressing F5 and reading back the rows written. A test first builds stock with
// receive, then opens an editor on a request for G1, and checks either the saved delivery lines in
// jxc_lsxssp or the staged ones in jxc_tempspxf2, depending on the request's mode. Message boxes
// are answered by ScriptedMessages and nested dialogs by ModalScript, both set up before the
// action that triggers them. Settings and login rights are shared state, so they are set before
// the editor that must see them is constructed.
class LinesEditorUi : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The four prices differ on purpose, so that a value found in a field or a column shows which
    // goods price it came from.
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=20,g_jj=4,g_pjjj=5,g_lsj=30 where g_sn='G1'"));
    setSetting(QStringLiteral("cs_kc"), 0);
  }
  // The id stays 0 for modes that create a line; Modify needs the id of an existing jxc_lsxssp
  // row. The request points at draft_ without owning it, so the draft must outlive the editor.
  documents::ui::LineEditRequest request(LineEditMode mode, qlonglong id = 0) {
    documents::ui::LineEditRequest r;
    r.target = {&sale(), draft_->number(), QStringLiteral("100001"), QStringLiteral("100001")};
    r.mode = mode;
    r.goodsCode = QStringLiteral("G1");
    r.lineId = id;
    r.draft = draft_.get();
    return r;
  }
  // Real key clicks are needed because QLineEdit emits textEdited for typing but not for setText.
  // The field is cleared first, as the clicks would otherwise add to the text already there.
  static void type(QDialog* d, const char* field, const QString& text) {
    auto* e = child<QLineEdit>(d, field);
    e->clear();
    QTest::keyClicks(e, text);
  }
};
VERINTO_ENGINES(LinesEditorUi);

TEST_P(LinesEditorUi, NewLineTakesCustomerPriceAndCost) {
  receive(QStringLiteral("G1"), 5, 6);  // stock 5 at cost 6
  TF_Spxs_Sele editor(request(LineEditMode::NewGoods));
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("商品信息(商品销售)"));
  EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("20"));
  EXPECT_EQ(child<QLabel>(&editor, "lzhj")->text(), QStringLiteral("20"));  // undiscounted
  EXPECT_EQ(child<QLineEdit>(&editor, "tlsj")->text(), QStringLiteral("30"));
  type(&editor, "tsl", QStringLiteral("5"));
  // F5 runs the OK chain. The dialog was never started with exec, so its outcome is read from
  // result() afterwards.
  QTest::keyClick(&editor, Qt::Key_F5);
  EXPECT_EQ(editor.result(), QDialog::Accepted);
  const QString n = draft_->number();
  EXPECT_NEAR(num(QStringLiteral("select ls_sl from jxc_lsxssp where gl_djh=?"), {n}), 5, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_dj from jxc_lsxssp where gl_djh=?"), {n}), 20, 1e-8);
  // The 6 is the receipt's cost; the goods row was given 4 and 5 in g_jj and g_pjjj, so neither of
  // those can pass for it.
  EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where gl_djh=?"), {n}), 6, 1e-8);
  // Total cost is quantity times unit cost, 5 * 6 = 30. The 30 in ls_lsj below is a different
  // value, the goods' retail price.
  EXPECT_NEAR(num(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh=?"), {n}), 30, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_lsj from jxc_lsxssp where gl_djh=?"), {n}), 30, 1e-8);
  EXPECT_NEAR(num(QStringLiteral("select ls_zhje from jxc_lsxssp where gl_djh=?"), {n}), 20, 1e-8);
  // The accepted dialog is hidden but still alive, so its fields can be read. The discount is
  // shown with four decimals.
  EXPECT_EQ(child<QLineEdit>(&editor, "tdzl")->text(), QStringLiteral("1.0000"));
}

TEST_P(LinesEditorUi, StockRefusalAndQuestions) {
  receive(QStringLiteral("G1"), 5, 6);
  {
    // The script lives in its own block, so its expectations end before the next block sets up
    // different ones.
    ScriptedMessages messages;
    messages.expectInfo(QStringLiteral("库存数量小于销售数量，不能出库！"));
    TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
    // Just above the 5 in stock, so the refusal is tested close to its limit; the first test sells
    // exactly 5 and is accepted.
    type(&editor, "tsl", QStringLiteral("5.01"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
  }
  // A refusal must come before the write, so the staging table is still empty.
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
  {
    // Below the purchase price and the cost: both asked, No keeps the editor open.
    ScriptedMessages messages;
    // The bool is the scripted answer. Yes to the first question lets the chain go on to the
    // second, and No there stops it.
    messages.expectQuestion(QStringLiteral("打折后售价小于进价，继续销售吗?"), true)
        .expectQuestion(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?"), false);
    TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
    // 3 lies below the goods' purchase price of 4 as well as the received cost of 6, so both
    // comparisons fail in one run.
    type(&editor, "tgsj", QStringLiteral("3"));
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
  }
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);
}

TEST_P(LinesEditorUi, FifoStagesTheOldestWholeBatch) {
  // Must be set before the editor is built, since the checks below read the batch it has already
  // chosen.
  setSetting(QStringLiteral("cs_cs032"), 1);
  receive(QStringLiteral("G1"), 4, 7);
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  // Here the available quantity is that of the chosen batch, the 4 pieces of the one receipt.
  EXPECT_NEAR(editor.available(), 4, 1e-8);
  type(&editor, "tsl", QStringLiteral("2"));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_NEAR(num(QStringLiteral("select ts_cbj from jxc_tempspxf2")), 7, 1e-8);
  // The staged cost is that of the batch: 2 pieces at 7 make 14.
  EXPECT_NEAR(num(QStringLiteral("select ts_zcb from jxc_tempspxf2")), 14, 1e-8);
  EXPECT_EQ(testing_support::text(QStringLiteral("select gl_djh2 from jxc_tempspxf2")), editor.lot().number);
  // Without this check the comparison above would also pass with no batch chosen and both texts
  // empty.
  EXPECT_FALSE(editor.lot().number.isEmpty());
  // Number and key are both stored, so the staged line stays tied to the very stock row the editor
  // picked.
  EXPECT_EQ(num(QStringLiteral("select idck from jxc_tempspxf2")), editor.lot().key);
}

TEST_P(LinesEditorUi, HookOpensTheDeliveryEditorForADelivery) {
  // The hooks are shared by the whole process. Clearing them first means the editor opened below
  // can only come from installLineDialogs.
  documents::ui::resetDialogHooks();
  sales::installLineDialogs();
  ModalScript modal;
  // The step runs while editLine is blocked in the modal dialog, and the value it returns becomes
  // the dialog's result.
  modal.then([](QDialog* d) {
    EXPECT_EQ(d->objectName(), QStringLiteral("TF_Spxs_Sele"));
    return int(QDialog::Rejected);
  });
  // A rejected dialog makes the hook return false, which tells the caller that no line was
  // written.
  EXPECT_FALSE(documents::ui::dialogHooks().editLine(nullptr, request(LineEditMode::NewGoods)));
  documents::ui::resetDialogHooks();
}

// The shipped quantity follows the delivery's own setting (cs_spck), never the receipt's
// (cs_sprk), in both editors; a gift line is written undiscounted at price 0 whatever it held.
TEST_P(LinesEditorUi, ShippedQuantityFollowsTheDeliverySetting) {
  receive(QStringLiteral("G1"), 10, 6);
  struct Case {
    bool spck;
    bool gift;
    double shipped;
  };
  // Quantity 3 is shipped at once with cs_spck off and stays at 0 with it on; the gift flag
  // changes nothing about that.
  const Case cases[] = {{true, false, 0}, {false, false, 3}, {true, true, 0}, {false, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cs_spck " << c.spck << " gift " << c.gift);
    setSetting(QStringLiteral("cs_spck"), c.spck ? 1 : 0);
    // Set to the opposite of cs_spck, so an editor that read the receipt's setting would store 3
    // where 0 is expected, and the reverse.
    setSetting(QStringLiteral("cs_sprk"), c.spck ? 0 : 1);
    const qlonglong id = addLine(QStringLiteral("G1"), 1, 10);
    // Values that no default would give: 0.8 instead of an undiscounted 1, and 12 instead of the
    // 30 on the goods. They show what an edit keeps and what it overwrites.
    dm().execSql(QStringLiteral("update jxc_lsxssp set ls_dzl=0.8,ls_lsj=12 where id=?"), {id});
    std::unique_ptr<documents::ui::LineEditorDialog> editor;
    if (c.gift) editor = std::make_unique<TF_Spxs_Sele2>(request(LineEditMode::Modify, id));
    else editor = std::make_unique<TF_Spxs_Sele>(request(LineEditMode::Modify, id));
    // The line was added with quantity 1, so a shipped quantity of 3 must come from this edit and
    // not from the old row.
    type(editor.get(), "tsl", QStringLiteral("3"));
    QTest::keyClick(editor.get(), Qt::Key_F5);
    ASSERT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_NEAR(num(QStringLiteral("select ls_cksl from jxc_lsxssp where id=?"), {id}), c.shipped, 1e-8);
    // The sale line keeps its own 0.8 and price 10, while the gift editor replaces them with 1 and
    // 0.
    EXPECT_NEAR(num(QStringLiteral("select ls_dzl from jxc_lsxssp where id=?"), {id}), c.gift ? 1 : 0.8, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ls_dj from jxc_lsxssp where id=?"), {id}), c.gift ? 0 : 10, 1e-8);
    // An edited line keeps the retail price it was written with.
    if (!c.gift) {
      EXPECT_NEAR(num(QStringLiteral("select ls_lsj from jxc_lsxssp where id=?"), {id}), 12, 1e-8);
    }
  }
}

// Price 0 and a typed total: the chain sees the fields as typed (price 0, the typed discount),
// a No leaves them as they were, and only then is the line priced from the total.
TEST_P(LinesEditorUi, ChecksRunBeforeTheTotalBecomesAPrice) {
  setSetting(QStringLiteral("cs_jhzk"), 1);
  setSetting(QStringLiteral("cs_xgdj"), 1);
  setSetting(QStringLiteral("cs_zdzk"), QStringLiteral("0.85"));
  receive(QStringLiteral("G1"), 10, 6);
  const QString minimum = QStringLiteral("商品的最低折扣为：“0.85”，\r\n\r\n打折率不能低于最低折扣！");
  struct Case {
    const char* qty;
    const char* discount;
    QString refusal;
  };
  // The first case is wrong in both fields, so its message proves the order of the checks. In the
  // last one the quantity is valid and 0.5 falls below the minimum of 0.85.
  const Case refusals[] = {
      {"0", "0", QStringLiteral("打折率错误，重新输入！")},  // the discount before the quantity
      {"0", "1", QStringLiteral("数量不能为0或负数，重新输入！")},
      {"4", "0.5", minimum},
  };
  // The total is typed last, so that no later edit of another field can change it before F5.
  const auto fill = [](QDialog* d, const char* qty, const char* discount) {
    type(d, "tsl", QLatin1String(qty));
    type(d, "tgsj", QStringLiteral("0"));
    type(d, "tdzl", QLatin1String(discount));
    type(d, "tzje", QStringLiteral("100"));
  };
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.refusal.toStdString());
    ScriptedMessages messages;
    messages.expectInfo(c.refusal);
    TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
    fill(&editor, c.qty, c.discount);
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.allConsumed());
  }
  EXPECT_EQ(testing_support::count(QStringLiteral("select count(*) from jxc_tempspxf2")), 0);

  // One editor serves both rounds below: the second F5 works on whatever the first one left in the
  // fields.
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  fill(&editor, "4", "1");
  for (bool yes : {false, true}) {
    ScriptedMessages messages;
    // Both questions come up because the chain sees price 0. The price later derived from the
    // total, 100 / 4 = 25, is above the purchase price and the cost and would have raised neither.
    messages.expectQuestion(QStringLiteral("打折后售价小于进价，继续销售吗?"), true)
        .expectQuestion(QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?"), yes);
    QTest::keyClick(&editor, Qt::Key_F5);
    EXPECT_TRUE(messages.allConsumed());
    // The checks that follow describe an editor still open after No; after Yes the line is already
    // staged.
    if (yes) break;
    EXPECT_NE(editor.result(), QDialog::Accepted);
    // If the total had been turned into a price before the questions, this field would now show
    // 25.
    EXPECT_EQ(child<QLineEdit>(&editor, "tgsj")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(&editor, "tzje")->text(), QStringLiteral("100"));
  }
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  // Reads without a filter, which works because exactly one row has been staged by now.
  const auto staged = [](const char* column) {
    return num(QStringLiteral("select %1 from jxc_tempspxf2").arg(QLatin1String(column)));
  };
  // The total of 100 spread over 4 pieces. The discount stays at 1, so the whole amount went into
  // the price.
  EXPECT_NEAR(staged("ts_dj"), 25, 1e-8);
  EXPECT_NEAR(staged("ts_dzl"), 1, 1e-8);
  EXPECT_NEAR(staged("ts_tax"), 0, 1e-8);
  EXPECT_NEAR(staged("ts_taxdj"), 25, 1e-8);
  EXPECT_NEAR(staged("ts_je"), 100, 1e-8);
  EXPECT_NEAR(staged("ts_taxje"), 0, 1e-8);
  EXPECT_NEAR(staged("ts_zje"), 100, 1e-8);
}

// The tax price follows the price unrounded; only a typed tax rate rounds it to the money
// decimals (10.01 at 13 %: 11.3113, or 11.31 after the rate).
TEST_P(LinesEditorUi, TaxPriceRoundsOnlyForATypedRate) {
  receive(QStringLiteral("G1"), 100, 6);
  struct Case {
    bool rateFirst;
    double total;
  };
  // 10.01 * 1.13 = 11.3113, which times 100 pieces gives 1131.13. Rounded first to 11.31 it gives
  // 1131.00. The large quantity turns the lost fraction into a visible 0.13.
  for (const Case& c : {Case{true, 1131.13}, Case{false, 1131.00}}) {
    SCOPED_TRACE(c.rateFirst ? "rate, then price" : "price, then rate");
    // The queries below read the table without a filter, so the row of the previous pass has to
    // go.
    dm().execSql(QStringLiteral("delete from jxc_tempspxf2"));
    TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
    // The typing order is the point of the test: the last field edited decides whether the tax
    // price ends up rounded.
    if (c.rateFirst) type(&editor, "ttax", QStringLiteral("13"));
    type(&editor, "tgsj", QStringLiteral("10.01"));
    if (!c.rateFirst) type(&editor, "ttax", QStringLiteral("13"));
    type(&editor, "tsl", QStringLiteral("100"));
    QTest::keyClick(&editor, Qt::Key_F5);
    ASSERT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_NEAR(num(QStringLiteral("select ts_zje from jxc_tempspxf2")), c.total, 1e-8);
    // The stored unit price is 11.31 in both orders, so the total alone shows which tax price was
    // used in the calculation.
    EXPECT_NEAR(num(QStringLiteral("select ts_taxdj from jxc_tempspxf2")), 11.31, 1e-8);
  }
  // A new discount re-derives the tax price from the price.
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  type(&editor, "tgsj", QStringLiteral("10.01"));
  type(&editor, "ttax", QStringLiteral("13"));
  type(&editor, "tdzl", QStringLiteral("0.9"));
  // Typing the rate had rounded the tax price to 11.31, and the discount edit brings the fraction
  // back. The discount itself is not in it: 10.01 * 1.13 = 11.3113, not 9.009 * 1.13.
  EXPECT_NEAR(editor.model().taxPrice(), 11.3113, 1e-9);
  // A typed tax price stays as typed; the price follows it.
  type(&editor, "ttaxdj", QStringLiteral("11.3"));
  // Compared exactly, because a typed value must not go through any calculation. Going back, 11.3
  // / 1.13 gives the price of 10.
  EXPECT_EQ(editor.model().taxPrice(), 11.3);
  EXPECT_NEAR(editor.model().price(), 10, 1e-9);
}

// A typed total acts on the discount by the sale-price right, not the cost-price right.
TEST_P(LinesEditorUi, TypedTotalSetsTheDiscountByTheSaleRight) {
  setSetting(QStringLiteral("cs_jhzk"), 1);
  // The two rights are set apart, so that a check of the wrong one would change the outcome.
  loginState().canSeeCostPrice = false;
  loginState().canSeeSalePrice = true;
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  type(&editor, "tsl", QStringLiteral("10"));
  type(&editor, "tgsj", QStringLiteral("10"));
  // With no tax the amount is simply 10 * 10 = 100, and the typed 90 gives a discount of 90 / 100
  // = 0.9 with the price left at 10.
  type(&editor, "ttax", QStringLiteral("0"));
  type(&editor, "tzje", QStringLiteral("90"));
  // loginState is shared with the other tests, so the right is given back as soon as the typing is
  // done.
  loginState().canSeeCostPrice = true;
  EXPECT_NEAR(editor.model().discount(), 0.9, 1e-9);
  EXPECT_NEAR(editor.model().price(), 10, 1e-9);
}

// A new unit brings its retail price; a changed unit is what is written.
TEST_P(LinesEditorUi, RetailPriceFollowsTheUnit) {
  setSetting(QStringLiteral("cs_fzdw"), 1);
  // Exactly one 箱 of 12, so the sale of one box below stays within stock while cs_kc is 0.
  receive(QStringLiteral("G1"), 12, 6);
  // The unit has prices of its own. Its 130 is not 12 * 30 = 360, so a retail price converted from
  // the base unit would be noticed.
  dm().execSql(QStringLiteral("insert into jxc_goodsdw (g_sn,dw_name,g_zhxs,g_sj,g_lsj,g_sptm) "
                              "values ('G1','箱',12,100,130,'690012')"));
  TF_Spxs_Sele editor(request(LineEditMode::StageAdd));
  EXPECT_EQ(child<QLineEdit>(&editor, "tlsj")->text(), QStringLiteral("30"));
  auto* unit = child<QComboBox>(&editor, "comDw");
  // Changing the index from code still emits currentIndexChanged, so the editor reacts as it would
  // to a choice by the user.
  unit->setCurrentIndex(unit->findText(QStringLiteral("箱")));
  EXPECT_EQ(child<QLineEdit>(&editor, "tlsj")->text(), QStringLiteral("130"));
  QTest::keyClick(&editor, Qt::Key_F5);
  ASSERT_EQ(editor.result(), QDialog::Accepted);
  EXPECT_NEAR(num(QStringLiteral("select ts_lsj from jxc_tempspxf2")), 130, 1e-8);
}

// Without the sale-price right the customer's history stays with its dates, numbers and
// quantities (summed under it); only the price and total columns go.
TEST_P(LinesEditorUi, HistoryWithoutTheSaleRightHidesOnlyPrices) {
  setSetting(QStringLiteral("cs_activate"), 0);
  receive(QStringLiteral("G1"), 10, 5);
  // Two separate deliveries, of 2 and 3 pieces at 10, give the customer a history of two rows.
  for (double qty : {2.0, 3.0}) {
    addLine(QStringLiteral("G1"), qty, 10);
    save(entry(qty * 10, qty * 10));
    // The saved lines now belong to a delivery, so the next round needs a fresh draft with its own
    // number.
    draft_ = std::make_unique<documents::DraftLines>(sale(), kMe, QStringLiteral("2023-05-06"));
  }
  // The deliveries are moved on from status 0, the one pending deliveries carry, so that they
  // count as history.
  dm().execSql(QStringLiteral("update jxc_lsxsd set ls_status=1"));
  for (bool right : {true, false}) {
    SCOPED_TRACE(right ? "with the right" : "without the right");
    // Set before the editors are built. The pass with the right is the baseline that shows columns
    // 2 and 4 visible.
    loginState().canSeeSalePrice = right;
    for (bool gift : {false, true}) {
      std::unique_ptr<documents::ui::LineEditorDialog> editor;
      if (gift) editor = std::make_unique<TF_Spxs_Sele2>(request(LineEditMode::StageAdd));
      else editor = std::make_unique<TF_Spxs_Sele>(request(LineEditMode::StageAdd));
      auto* history = child<QTableWidget>(editor.get(), "history");
      auto* pages = editor->findChild<QTabWidget*>();
      // The page itself must stay: losing the right hides columns, not the whole tab.
      EXPECT_TRUE(pages->isTabVisible(pages->indexOf(history->parentWidget())));
      EXPECT_EQ(history->rowCount(), 2);
      EXPECT_EQ(history->isColumnHidden(2), !right);
      EXPECT_EQ(history->isColumnHidden(4), !right);
      EXPECT_FALSE(history->isColumnHidden(3));
      // The footer's sum of quantities, 2 + 3 = 5, is there with and without the right.
      EXPECT_TRUE(child<QLabel>(editor.get(), "historyFooter")->text().endsWith(QStringLiteral("5")));
    }
  }
  // The loop ends with the right withdrawn, and loginState would carry that into later tests.
  loginState().canSeeSalePrice = true;
}

}  // namespace
