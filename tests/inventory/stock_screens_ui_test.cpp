// The stock query, the stock check, the alarm screen and the opening-stock screen, offscreen.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/ui/classpanel.h"
#include "documents/ui/classtree.h"
#include "inventory/ui/kcbj.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/kccx_hd.h"
#include "inventory/ui/qcjz.h"
#include "inventory/ui/qcjz_dialogs.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/modalhost.h"
#include "support/books.h"
#include "support/fixedclock.h"

namespace stock_screens_tests {

using namespace testing_support;

// Fixture whose clock stands still at 2026-03-10 09:00, so date defaults are predictable. SetUp
// leaves one warehouse, SS1, and adds two goods, SSA and SSB, under moving average (cs_cs032 = 0).
// Each test drives a screen through its widgets, then reads back the grids or the books tables.
class StockScreens : public testing_support::FixedClockTest<BooksTest> {
 protected:
  StockScreens() : FixedClockTest(QDateTime(QDate(2026, 3, 10), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    // The base SetUp may skip or fail, and returning from it does not stop this one, so the test
    // is asked before the books are touched.
    if (IsSkipped() || HasFatalFailure()) return;
    setSetting("cs_cs032", 0);
    dm().execSql("delete from jxc_ckxx");
    addWarehouse("SS1", "甲仓");
    addGoods("SSA", "扳手", 4);
    addGoods("SSB", "钳子", 6);
    // Dialogs are answered with Rejected unless a test sets its own hook. Tests drop the return
    // value when they do, so previous_ keeps the hook from before the fixture.
    previous_ = platform::setModalHook([](QDialog*) { return int(QDialog::Rejected); });
  }
  void TearDown() override {
    // Two tests install hooks that capture their locals by reference. Those locals are gone by
    // now, so the hook has to be replaced here.
    platform::setModalHook(previous_);
    FixedClockTest::TearDown();
  }
  platform::ModalHook previous_;
};

TEST_P(StockScreens, StockQuerySearchesHistoryAndOpensTheCheck) {
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values ('SSA','SS1',5,5,4,0,20)");
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values ('SSB','SS1',3,3,6,0,18)");
  // The two ledger rows lie on either side of 31 January, the date used for the history page
  // below. SSA's running stock of 5 equals its stock row, while SSB's 2 differs from its 3.
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ck_name,gl_sl,gl_kc,gl_pjjj,gl_kczje) "
               "values ('cj','CJ1','2026-01-05','SSA','SS1','甲仓',5,5,4,20)");
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,ck_name,gl_sl,gl_kc,gl_pjjj,gl_kczje) "
               "values ('cj','CJ2','2026-02-05','SSB','SS1','甲仓',2,2,6,12)");
  dm().execSql("update jxc_goods set g_zdkc=6 where g_sn='SSA'");
  dm().execSql("update jxc_goods set g_zdkc=3 where g_sn='SSB'");
  TF_Kccx screen;
  screen.show();
  EXPECT_EQ(screen.comCk->itemText(0), "所有仓库");
  EXPECT_FALSE(screen.cxPage->isTabVisible(2));  // no batch page under moving average
  screen.cxGrid1View->fetchAll();
  EXPECT_EQ(screen.cxGrid1View->rowCount(), 2);
  EXPECT_EQ(screen.cxGrid1View->footerText("kcsl").toDouble(), 8);
  // Below its minimum (5 against 6) in the warning colour; at it (3 against 3) not.
  const auto colourOf = [&](const QString& goods) {
    platform::grid::GridModel* m = screen.cxGrid1View->model();
    for (int r = 0; r < screen.cxGrid1View->rowCount(); ++r)
      if (screen.cxGrid1View->str(r, "g_sn") == goods) return m->data(m->index(r, 1), Qt::ForegroundRole).value<QColor>();
    return QColor();
  };
  EXPECT_EQ(colourOf("SSA"), QColor(245, 143, 152));
  EXPECT_FALSE(colourOf("SSB").isValid());
  screen.tkey->setText("钳");
  QTest::mouseClick(screen.btnCx1, Qt::LeftButton);
  screen.cxGrid1View->fetchAll();
  ASSERT_EQ(screen.cxGrid1View->rowCount(), 1);
  EXPECT_EQ(screen.cxGrid1View->str(0, "g_sn"), "SSB");

  // The date is set before the page is opened, and no query button is pressed. SSA is expected
  // although its name lacks the "钳" still in tkey, so that text must not narrow this page.
  screen.tdate1->setDate(QDate(2026, 1, 31));
  screen.cxPage->setCurrentIndex(1);
  screen.cxGrid2View->fetchAll();
  ASSERT_EQ(screen.cxGrid2View->rowCount(), 1);  // SSB's first ledger row is later
  EXPECT_EQ(screen.cxGrid2View->str(0, "g_sn"), "SSA");

  // The check lists SSB: its stock 3 against a running 2.
  TF_kccx_Hd check;
  EXPECT_EQ(check.cxGrid1View->rowCount(), 1);
  ASSERT_EQ(check.rows().size(), 1);
  EXPECT_EQ(check.rows()[0].goods, "SSB");
  QStringList opened;
  // Notes the name of whichever dialog is opened; comparing the whole list below also proves that
  // no second one was.
  platform::setModalHook([&](QDialog* d) {
    opened << d->objectName();
    return int(QDialog::Rejected);
  });
  screen.cxPage->setCurrentIndex(0);
  QTest::mouseClick(screen.btnKchd, Qt::LeftButton);
  EXPECT_EQ(opened, QStringList{"TF_kccx_Hd"});
}

TEST_P(StockScreens, TheClassPanelFiltersThePageItWasOpenedFrom) {
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values ('SSA','SS1',5,5,4,0,20)");
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_cbj,kc_xssl,kc_zcb) values ('SSB','SS1',3,3,6,0,18)");
  // The class has two identifiers: goods point to it by gc_sn ('91'), while the tree item is found
  // by gc_key (90).
  dm().execSql("insert into jxc_goodsclass (gc_sn,gc_name,gc_key,gc_pid,gc_cid) values ('91','五金',90,1,1)");
  dm().execSql("update jxc_goods set gc_sn='91' where g_sn='SSB'");
  TF_Kccx screen;
  screen.show();
  EXPECT_TRUE(screen.RzPanel_GClass->isHidden());
  QTest::mouseClick(screen.tsplb, Qt::LeftButton);
  EXPECT_FALSE(screen.RzPanel_GClass->isHidden());
  screen.DBTreeView->setCurrentItem(screen.DBTreeView->itemOfKey(90));
  screen.RzPanel_GClass->btnOk2->click();
  EXPECT_TRUE(screen.RzPanel_GClass->isHidden());
  EXPECT_EQ(screen.tsplb->text(), "五金");
  screen.cxGrid1View->fetchAll();
  ASSERT_EQ(screen.cxGrid1View->rowCount(), 1);
  EXPECT_EQ(screen.cxGrid1View->str(0, "g_sn"), "SSB");
  // The other pages keep "所有类别".
  EXPECT_EQ(screen.tsplb2->text(), "所有类别");
}

TEST_P(StockScreens, TheDetailButtonFollowsTheRightThatOpensTheDetailScreen) {
  struct Case {
    const char* rights;
    bool enabled;
  };
  // The second string does hold a 1, but only in its last place, so the button must depend on a
  // particular place and not on having some right.
  for (const Case& c : {Case{"10000000", true}, Case{"0000000000001", false}}) {
    dm().execSql("update jxc_role set tjgl=? where r_sn='100001'", {QString(c.rights)});
    TF_Kccx screen;
    screen.show();
    EXPECT_EQ(screen.btn_Ckmx->isEnabled(), c.enabled) << c.rights;
  }
}

TEST_P(StockScreens, FifoEntryOnATakenReceiptDateStaysOpen) {
  setSetting("cs_cs032", 1);
  // The batch carries the fixed clock's own day. The dialog's date is not touched before the first
  // confirm, so its default collides with this batch.
  inventory::opening::addBatch({.goods = "SSA", .warehouse = "SS1", .qty = 2, .cost = 4, .receiptDate = "2026-03-10"});
  ScriptedMessages messages;
  messages.expectInfo("该商品的入库日期信息已经存在");
  TF_QcjzXc_Add add({.fifo = true, .entry = {.goods = "SSA", .warehouse = "SS1", .cost = 4}, .name = "扳手"});
  add.tSl->setValue(3);
  add.confirm();
  EXPECT_NE(add.result(), int(QDialog::Accepted));
  EXPECT_TRUE(messages.allConsumed());
  add.dateRk->setDate(QDate(2026, 3, 11));
  add.confirm();
  EXPECT_EQ(add.result(), int(QDialog::Accepted));
  // The batch of 2 and the 3 entered on the next day add up to 5; the refused confirm added
  // nothing.
  EXPECT_NEAR(num("select kc_sl from jxc_kcsp where g_sn='SSA' and ck_sn='SS1'"), 5, 1e-8);
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

TEST_P(StockScreens, AlarmListsGoodsBelowTheirMinimum) {
  // Stock is given on the goods row itself (g_kc), 5 against a minimum of 6. SSB gets no minimum
  // here, so one row is expected.
  dm().execSql("update jxc_goods set g_zdkc=6,g_kc=5 where g_sn='SSA'");
  TF_Kcbj screen;
  EXPECT_EQ(screen.comCk->itemText(0), "所有仓库");
  EXPECT_EQ(screen.cxGrid1View->rowCount(), 1);
  EXPECT_EQ(screen.lblKc->text(), "1 条");
}

TEST_P(StockScreens, OpeningStockAddAndModifyThroughTheEntryDialog) {
  TF_Qcjz screen;
  ASSERT_TRUE(screen.activate());
  ASSERT_EQ(screen.cxGridGoods->rowCount(), 2);
  screen.cxGridGoods->setCurrentRow(0);
  // Stands in for the user: it fills in the dialog, confirms, and hands back the dialog's own
  // result, so the screen goes on as after a real entry. It must be set before the click that
  // opens the dialog.
  platform::setModalHook([](QDialog* d) {
    auto* add = qobject_cast<TF_Qcjz_Add*>(d);
    if (!add) return int(QDialog::Rejected);
    EXPECT_EQ(add->gsn->text(), "SSA");
    // 4 is the figure SSA was added with in SetUp, offered here as the cost.
    EXPECT_NEAR(add->tCbj->value(), 4, 1e-8);
    add->tSl->setValue(10);
    add->confirm();
    return add->result();
  });
  QTest::mouseClick(screen.btnAdd, Qt::LeftButton);
  ASSERT_EQ(screen.cxGridStock->rowCount(), 1);
  EXPECT_NEAR(screen.cxGridStock->num(0, "kc_sl"), 10, 1e-8);
  // The stocked goods is marked on the goods list; with no other business it is red on the
  // stock list.
  const auto colourAt = [](platform::grid::DataGrid* grid, int row) {
    platform::grid::GridModel* m = grid->model();
    return m->data(m->index(row, 1), Qt::ForegroundRole).value<QColor>();
  };
  for (int r = 0; r < screen.cxGridGoods->rowCount(); ++r)
    EXPECT_EQ(colourAt(screen.cxGridGoods, r),
              screen.cxGridGoods->str(r, "g_sn") == "SSA" ? QColor(245, 143, 152) : QColor());
  EXPECT_EQ(colourAt(screen.cxGridStock, 0), QColor(Qt::red));

  screen.cxGridStock->setCurrentRow(0);
  // The first hook would enter 10 again, so it is replaced before F3 opens the dialog for the
  // current stock row.
  platform::setModalHook([](QDialog* d) {
    auto* add = qobject_cast<TF_Qcjz_Add*>(d);
    if (!add) return int(QDialog::Rejected);
    add->tSl->setValue(4);
    add->confirm();
    return add->result();
  });
  QTest::keyClick(&screen, Qt::Key_F3);
  // Modifying replaces the quantity: 4 remains, not 10 + 4 = 14, and the total on the goods row
  // follows.
  EXPECT_NEAR(screen.cxGridStock->num(0, "kc_sl"), 4, 1e-8);
  EXPECT_NEAR(num("select g_kc from jxc_goods where g_sn='SSA'"), 4, 1e-8);
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}

TEST_P(StockScreens, OpeningStockWithoutWarehousesOpensTheWarehouseList) {
  // Removes the warehouse made in SetUp. The hook then rejects the dialog, so there is still none
  // when activate() answers false.
  dm().execSql("delete from jxc_ckxx");
  QStringList opened;
  platform::setModalHook([&](QDialog* d) {
    opened << d->objectName();
    return int(QDialog::Rejected);
  });
  ScriptedMessages messages;
  messages.expectInfo("没有仓库信息，需要先添加仓库信息！");
  TF_QcjzXc screen;
  EXPECT_FALSE(screen.activate());
  EXPECT_EQ(opened.size(), 1);
  EXPECT_TRUE(messages.allConsumed());
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so the fixture needs this line.
VERINTO_ENGINES(StockScreens);

}  // namespace stock_screens_tests
