// The repair dialogs and the stock query filter: typed inputs and results, keys, questions.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/closedbooks.h"
#include "core/loginstate.h"
#include "db/bookstatements.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "inventory/ui/kccx_cx.h"
#include "inventory/ui/repairdialogs.h"
#include "ledgerfixture.h"
#include "platform/ui/grid/datagrid.h"
#include "support/fixedclock.h"

namespace repair_dialogs_tests {

using namespace testing_support;
using namespace ledgerfix;

// Every case runs with the clock held at 2023-05-20 09:00, so the dates written out in the
// expectations, such as the closing on "today", hold whenever the tests run.
class RepairDialogs : public testing_support::FixedClockTest<BooksTest> {
 protected:
  RepairDialogs() : FixedClockTest(QDateTime(QDate(2023, 5, 20), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // 0 keeps the books off FIFO. With 1 the rules refuse the average cost edit and the outbound
    // cost sync, which the cases below expect to succeed.
    setSetting("cs_cs032", 0);
  }
  // Goods A: 10 received in the main warehouse at 5, its stock row then says 12.
  inventory::StockCheckRow dialogDiffering() {
    addGoods(kA, "螺丝", 5);
    DocHeader h;
    h.date = "2023-05-01";
    expectPosted(checkPurchaseReceipt(storePurchaseReceipt(h, {{kA, 10, 5}})));
    // Written straight to the stock row, past the ledger, which keeps its one receipt row: 10 at
    // 5, worth 50. The row returned below must repeat both sides, 12 against 10, because the sync
    // dialog is handed it as its input.
    dm().execSql("update jxc_kcsp set kc_sl=12,kc_zsl=12 where g_sn=?", {kA});
    return {.goods = kA, .warehouse = kMain, .warehouseName = "主仓库", .current = 12, .book = 12, .balance = 10,
            .balanceValue = 50};
  }
};

// Each block builds a new dialog, so no choice carries over between the ways of closing it: F5,
// the button and Esc.
TEST_P(RepairDialogs, StockFilterHandsBackWhatWasChosenAndEscChoosesNothing) {
  addSupplier("200001", "东方五金");
  addSupplier("200002", "西山钢材");
  {
    TF_Kccx_Cx d;
    d.show();
    EXPECT_TRUE(d.RzPanel_Ghs->isHidden());
    EXPECT_EQ(d.comCk->itemText(0), "所有仓库");
    d.tGhs->setText("西山");
    QTest::keyClick(d.tGhs, Qt::Key_End);
    EXPECT_FALSE(d.RzPanel_Ghs->isHidden());
    // Row 0 has to be 西山钢材 although it was added second: the typed 西山 is expected to have narrowed
    // the list.
    d.cxGridGhsView->setCurrentRow(0);
    d.btnOk2->click();
    EXPECT_EQ(d.tGhs->text(), "西山钢材");
    d.comKc->setCurrentText(">=");
    d.tkc->setValue(3);
    // The outcome hands back the list position, not the warehouse code, and position 0 is "所有仓库",
    // so 2 means the second warehouse listed.
    d.comCk->setCurrentIndex(2);
    QTest::keyClick(&d, Qt::Key_F5);
    const TF_Kccx_Cx::Result r = d.outcome();
    EXPECT_TRUE(r.confirmed);
    EXPECT_EQ(r.supplierSn, "200002");
    EXPECT_TRUE(r.filtersSupplier());
    EXPECT_EQ(r.comparison, ">=");
    EXPECT_EQ(r.quantity, 3);
    EXPECT_EQ(r.warehouseIndex, 2);
  }
  {
    // A name typed without picking leaves the code empty; no comparison, no stock condition.
    TF_Kccx_Cx d;
    d.show();
    d.tGhs->setText("东方");
    d.tkc->setValue(7);
    d.btnOk->click();
    // The typed name alone counts as a supplier filter, so an empty supplierSn must not be read as
    // "no supplier chosen".
    EXPECT_TRUE(d.outcome().filtersSupplier());
    EXPECT_EQ(d.outcome().supplierSn, "");
    EXPECT_FALSE(d.outcome().filtersStock());
  }
  {
    TF_Kccx_Cx d;
    d.show();
    d.comKc->setCurrentText("=");
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.outcome().confirmed);
    // The "=" picked before Esc must not reach the outcome.
    EXPECT_EQ(d.outcome().comparison, "");
  }
}

TEST_P(RepairDialogs, BoundOperatorsRepairTheirOwnWarehousesOnly) {
  setSetting("cs_cgyh", 1);
  // The login and the warehouse's operator are set before any dialog is built, since the lists are
  // checked right after construction.
  loginState().roleSn = "100002";
  loginState().operatorSn = "007";
  dm().execSql("update jxc_ckxx set ck_asn='007' where ck_sn=?", {kSecond});
  TF_Jxctj_Tb sync;
  ASSERT_EQ(sync.comCk->count(), 1);
  EXPECT_EQ(comboKey(sync.comCk, 0), kSecond);
  TF_Kccx_Js recompute;
  EXPECT_EQ(recompute.comCk->count(), 1);
  // The start date offered is the first day of the month before the fixed clock's.
  EXPECT_EQ(recompute.tdate1->date(), QDate(2023, 4, 1));
  TF_Kccx_Cx filter;  // lists as the stock query does: "所有仓库" first
  ASSERT_EQ(filter.comCk->count(), 2);
  EXPECT_EQ(comboKey(filter.comCk, 1), kSecond);
}

TEST_P(RepairDialogs, StockSyncConfirmsWithF5AndNoChangesNothing) {
  const inventory::StockCheckRow row = dialogDiffering();
  ASSERT_FALSE(HasFatalFailure());
  const QString before = booksSnapshot();
  {
    TF_Kccx_Tb d({row});
    // Two ways are offered while book stock is not kept separately; with cs_sprk on there are
    // four.
    ASSERT_EQ(d.comKctb->count(), 2);
    ScriptedMessages messages;
    messages.expectQuestion(QString::fromUtf8(inventory::kStockSyncQuestion), false);
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(messages.allConsumed());
    // Rejected is also the result of a dialog that has not been closed, so this shows only that
    // nothing was accepted; the snapshot comparison shows that nothing was written.
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_EQ(booksSnapshot(), before);
  {
    TF_Kccx_Tb d({row});
    d.comKctb->setCurrentIndex(1);  // 用当前库存数量替换结存数量
    ScriptedMessages messages;
    messages.expectQuestion(QString::fromUtf8(inventory::kStockSyncQuestion), true).expectInfo("同步完成！");
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.outcome().openingRows, 1);
  }
  // The ledger keeps its receipt of 10 and gains one opening row for the difference, 12 - 10 = 2,
  // so its quantities add up to 12.
  EXPECT_NEAR(num("select sum(gl_sl) from jxc_goodslist where g_sn=? and ck_sn=?", {kA, kMain}), 12, 1e-8);
}

TEST_P(RepairDialogs, AverageCostRefusesNegativeAndWritesWithF5) {
  dialogDiffering();
  ASSERT_FALSE(HasFatalFailure());
  TF_Kccx_Jj d({.goodsCode = kA, .goodsName = "螺丝", .warehouseText = "主仓库", .warehouseKey = kMain, .currentCost = 5});
  EXPECT_EQ(d.gsn->text(), kA);
  EXPECT_EQ(d.RSN->text(), kMain);
  EXPECT_NEAR(d.txjj->value(), 5, 1e-8);
  d.txjj->setValue(-1);
  {
    ScriptedMessages messages;
    messages.expectInfo("商品均价不能为负数！");
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(messages.allConsumed());
  }
  EXPECT_NE(d.result(), QDialog::Accepted);
  // The same dialog goes on after the refusal: a corrected value can be confirmed without opening
  // it again.
  d.txjj->setValue(6);
  QTest::keyClick(&d, Qt::Key_F5);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_NEAR(num("select kc_cbj from jxc_kcsp where g_sn=?", {kA}), 6, 1e-8);
}

// Books closed on today: the stock sync (dated today) and the average cost edit (its last row is
// closed) show the closing-date message instead of their question and change nothing.
TEST_P(RepairDialogs, AClosedTodayRefusesTheSyncAndTheAverageBeforeAsking) {
  const inventory::StockCheckRow row = dialogDiffering();
  ASSERT_FALSE(HasFatalFailure());
  {
    Transaction tx(books::conn());
    books::closing::recordClosingDate(QStringLiteral("2023-05-20"), QStringLiteral("2023-05-20"));
    tx.commit();
  }
  // Taken after the closing date is committed, so the comparison at the end covers only what the
  // two dialogs do.
  const QString before = booksSnapshot();
  {
    TF_Kccx_Tb d({row});
    ScriptedMessages messages;
    messages.expectInfo("该日期已结算（结算日期：2023-05-20），不能保存！");
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  {
    TF_Kccx_Jj d({.goodsCode = kA, .goodsName = "螺丝", .warehouseText = "主仓库", .warehouseKey = kMain, .currentCost = 5});
    d.txjj->setValue(6);
    ScriptedMessages messages;
    // The edit's refusal ends in 不能修改, the sync's in 不能保存; the script expects each wording
    // exactly.
    messages.expectInfo("该日期已结算（结算日期：2023-05-20），不能修改！");
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_TRUE(messages.allConsumed());
    EXPECT_NE(d.result(), QDialog::Accepted);
  }
  EXPECT_EQ(booksSnapshot(), before);
}

TEST_P(RepairDialogs, CostSyncAndRecomputeAskFirstAndReport) {
  dialogDiffering();
  ASSERT_FALSE(HasFatalFailure());
  // Both declined runs are checked against this one snapshot before the accepted ones, which do
  // write to the books.
  const QString before = booksSnapshot();
  {
    TF_Jxctj_Tb d;
    ScriptedMessages messages;
    messages.expectQuestion(QString::fromUtf8(inventory::kOutboundSyncQuestion), false);
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  {
    TF_Kccx_Js d;
    ScriptedMessages messages;
    messages.expectQuestion(QString::fromUtf8(inventory::kRecomputeQuestion), false);
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  }
  EXPECT_EQ(booksSnapshot(), before);
  {
    TF_Kccx_Js d;
    d.tdate1->setDate(QDate(2023, 5, 1));
    ScriptedMessages messages;
    messages.expectQuestion(QString::fromUtf8(inventory::kRecomputeQuestion), true).expectInfo("重新计算完成！");
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The one pair is goods A in the main warehouse, the only goods and warehouse with ledger
    // rows.
    EXPECT_EQ(d.outcome().pairsWalked, 1);
  }
  {
    TF_Jxctj_Tb d;
    ScriptedMessages messages;
    // The ledger holds only a receipt, so there is no outbound row to reprice; the sync still
    // reports completion and the dialog accepts.
    messages.expectQuestion(QString::fromUtf8(inventory::kOutboundSyncQuestion), true).expectInfo("单价同步完成！");
    QTest::keyClick(&d, Qt::Key_F5);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  }
}

// TEST_P bodies run only once their suite is instantiated with parameters, here the engines.
VERINTO_ENGINES(RepairDialogs);

}  // namespace repair_dialogs_tests
