// What the stock screens show a shop on its first day, kept as the books define it and said on
// the screen: the receivable reminder lists a customer's whole balance beside the latest
// document (an opening debt beside a paid delivery); opening stock entered with the goods is
// dated the opening date, stays on the opening screen's goods list, and the batch list shows
// each batch's opening quantity.
#include <gtest/gtest.h>

#include <QLabel>
#include <functional>

#include "core/balances.h"
#include "core/doccheck.h"
#include "db/datamodule.h"
#include "inventory/ui/kcbj.h"
#include "inventory/ui/qcjz.h"
#include "masterdata/goods.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/modalhost.h"
#include "support/books.h"
#include "support/fixedclock.h"

namespace firstday_stock_tests {

using namespace testing_support;

class FirstDayStock : public testing_support::FixedClockTest<BooksTest> {
 protected:
  FirstDayStock() : FixedClockTest(QDateTime(QDate(2026, 12, 13), QTime(9, 0))) {}
  void SetUp() override {
    FixedClockTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    setSetting("cs_kc", 1);
    previous_ = platform::setModalHook([](QDialog*) { return int(QDialog::Rejected); });
  }
  void TearDown() override {
    platform::setModalHook(previous_);
    FixedClockTest::TearDown();
  }
  // Goods entered in the goods dialog with opening stock in the main warehouse.
  static void goodsWithOpeningStock(const QString& code, double qty, double price) {
    addGoods(code, QStringLiteral("期初") + code, price);
    // The goods dialog stores the goods with its opening quantity and preset prices.
    dm().execSql(QStringLiteral("update jxc_goods set g_kc=?,g_jj=?,g_sj=20 where g_sn=?"), {qty, price, code});
    masterdata::goods::writeOpeningStock({.code = code,
                                   .name = QStringLiteral("期初") + code,
                                   .unit = QStringLiteral("个"),
                                   .warehouseSn = QStringLiteral("100001"),
                                   .warehouseName = QStringLiteral("主仓库"),
                                   .price = price,
                                   .qty = qty});
  }
  platform::ModalHook previous_;
};
VERINTO_ENGINES(FirstDayStock);

}  // namespace firstday_stock_tests

using namespace firstday_stock_tests;

TEST_P(FirstDayStock, ScreensShowAndSayWhatTheBooksHold) {
  const struct {
    const char* item;
    std::function<void()> run;
  } cases[] = {
      {"receivable reminder: an opening debt beside a paid delivery",
       [] {
         dm().execSql(QStringLiteral(
             "insert into jxc_ysyfk (gl_djh,k_rq,k_ghskh,k_type,k_djlx,k_djtxt,k_fkfs,k_yfje,k_sfje,k_yhje,k_qcje,"
             "k_ljje,k_flag,k_note,u_sn,a_name) values ('YS26121300001','2026-12-13','100001','kh','YS','期初应收',"
             "'期初应收',100,0,0,0,100,1,'','100001','测试员')"));
         recalcPartnerLedger(QStringLiteral("100001"), QStringLiteral("kh"), QStringLiteral("2000-01-01"));
         goodsWithOpeningStock(QStringLiteral("FD1"), 10, 5);
         DocHeader h;
         h.date = QStringLiteral("2026-12-13 10:00");
         h.paid = 24;
         const QString sale = storeSale(h, {{QStringLiteral("FD1"), 2, 12}});
         const docs::ActionResult r = checkSale(sale);
         ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
         TF_Kcbj screen;
         screen.searchReceivables();
         ASSERT_EQ(screen.cxGrid2View->rowCount(), 1);
         // The latest row is the paid delivery; its balance is the opening debt, as the
         // reminder defines it, and the tab says what the amount is.
         EXPECT_EQ(screen.cxGrid2View->str(0, "gl_djh"), sale);
         EXPECT_NEAR(screen.cxGrid2View->num(0, "k_ljje"), 100, 1e-8);
         EXPECT_EQ(screen.lblQkHint->text(), TF_Kcbj::debtHint());
         EXPECT_TRUE(TF_Kcbj::debtHint().contains(QStringLiteral("期初应收")));
       }},
      {"opening stock of the goods dialog under FIFO",
       [] {
         setSetting("cs_cs032", 1);
         goodsWithOpeningStock(QStringLiteral("FD2"), 10, 5);
         // Dated the opening date: five years before the current year, 1 January.
         EXPECT_EQ(text("select gl_kdrq from jxc_rklist where g_sn='FD2'"), QStringLiteral("2021-01-01"));
         EXPECT_EQ(text("select gl_kdrq from jxc_goodslist where g_sn='FD2' and gl_flag='qc'"),
                   QStringLiteral("2021-01-01"));
         // Part of it sold: the batch list still shows the batch's opening quantity.
         DocHeader h;
         h.date = QStringLiteral("2026-12-13 10:00");
         const docs::ActionResult r = checkSale(storeSale(h, {{QStringLiteral("FD2"), 3, 12}}));
         ASSERT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
         TF_QcjzXc screen;
         ASSERT_TRUE(screen.activate());
         int goodsRow = -1;
         for (int i = 0; i < screen.cxGridGoods->rowCount(); ++i)
           if (screen.cxGridGoods->str(i, "g_sn") == QStringLiteral("FD2")) goodsRow = i;
         ASSERT_GE(goodsRow, 0) << "a goods with opening stock stays on the goods list";
         platform::grid::GridModel* m = screen.cxGridGoods->model();
         EXPECT_EQ(m->data(m->index(goodsRow, 1), Qt::ForegroundRole).value<QColor>(), QColor(245, 143, 152));
         int batchRow = -1;
         for (int i = 0; i < screen.cxGridStock->rowCount(); ++i)
           if (screen.cxGridStock->str(i, "g_sn") == QStringLiteral("FD2")) batchRow = i;
         ASSERT_GE(batchRow, 0);
         EXPECT_NEAR(screen.cxGridStock->num(batchRow, "gl_sl"), 10, 1e-8);
         EXPECT_EQ(screen.cxGridStock->str(batchRow, "gl_kdrq"), QStringLiteral("2021-01-01"));
         EXPECT_EQ(screen.lblGoodsHint->text(), TF_Qcjz::goodsListHint(true));
         EXPECT_EQ(screen.lblStockHint->text(), TF_Qcjz::stockListHint(true));
         EXPECT_TRUE(TF_Qcjz::stockListHint(true).contains(QStringLiteral("期初数量")));
         EXPECT_TRUE(TF_Qcjz::stockListHint(true).contains(QStringLiteral("1月1日")));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    c.run();
    if (HasFatalFailure()) return;
  }
  const QStringList v = booksViolations();
  EXPECT_TRUE(v.isEmpty()) << v.join("\n").toStdString();
}
