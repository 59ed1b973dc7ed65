// What a shop's first day with discounts and opening stock meets on the sales lines: a return
// tied to a discounted sale line refunds what was paid on it, whichever way the line comes in
// (editor, picker, scan); a delivery line of goods whose stock came from the goods dialog's
// opening stock carries the cost its check uses.
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "core/loginstate.h"
#include "masterdata/goods.h"
#include "sales/salescan.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/xsth_sele.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "returnlinesfixture.h"

using documents::ui::LineEditMode;
using testing_support::num;
using testing_support::setSetting;
using testing_support::text;

namespace {

class FirstDayLines : public ReturnLinesTest {
 protected:
  void SetUp() override {
    ReturnLinesTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    loginState().canSeeSalePrice = true;
    loginState().canSeeCostPrice = true;
    setSetting(QStringLiteral("cs_jhzk"), 1);
  }
  documents::ui::LineEditRequest returnRequest() const {
    documents::ui::LineEditRequest r;
    r.target = {&salesReturn(), returnDraft_->number(), QStringLiteral("100001"), QStringLiteral("100001")};
    r.mode = LineEditMode::StageAdd;
    r.goodsCode = QStringLiteral("G1");
    return r;
  }
  documents::ui::LineEditRequest deliveryRequest(const QString& goods) const {
    documents::ui::LineEditRequest r;
    r.target = {&sale(), draft_->number(), QStringLiteral("100001"), QStringLiteral("100001")};
    r.mode = LineEditMode::NewGoods;
    r.goodsCode = goods;
    r.draft = draft_.get();
    return r;
  }
  // A checked sale of two G1 at 15 with the discount 0.9: the customer paid 27.
  static QString discountedSale() {
    testing_support::DocHeader h;
    h.date = QStringLiteral("2023-05-02");
    const QString n = testing_support::storeSale(h, {{QStringLiteral("G1"), 2, 15}});
    dm().execSql(QStringLiteral("update jxc_lsxssp set ls_dzl=0.9,ls_je=ls_je*0.9,ls_zje=ls_zje*0.9 where gl_djh=?"),
                 {n});
    dm().execSql(QStringLiteral("update jxc_lsxsd set ls_yfje=27 where gl_djh=?"), {n});
    const docs::ActionResult r = checkSale(n);
    EXPECT_EQ(r.status, docs::ActionResult::Status::Posted) << r.message.toStdString();
    return n;
  }
  // Goods entered in the goods dialog with opening stock in the main warehouse.
  static void goodsWithOpeningStock(const QString& code, double qty, double price) {
    testing_support::addGoods(code, QStringLiteral("期初商品") + code);
    // The goods dialog stores the goods with its opening quantity and preset prices.
    dm().execSql(QStringLiteral("update jxc_goods set g_kc=?,g_jj=?,g_sj=20 where g_sn=?"), {qty, price, code});
    masterdata::goods::writeOpeningStock({.code = code,
                                   .name = QStringLiteral("期初商品") + code,
                                   .unit = QStringLiteral("个"),
                                   .warehouseSn = QStringLiteral("100001"),
                                   .warehouseName = QStringLiteral("主仓库"),
                                   .price = price,
                                   .qty = qty});
  }
};
VERINTO_ENGINES(FirstDayLines);

}  // namespace

// A line tied to a sale line takes that line's price and discount: 2 × 15 × 0.9 gives back 27.
TEST_P(FirstDayLines, AReturnTiedToADiscountedSaleRefundsWhatWasPaid) {
  setSetting(QStringLiteral("cs_cs032"), 1);
  receiveOn(QStringLiteral("G1"), 100, 5, QStringLiteral("2023-05-01"));
  struct Case {
    const char* route;
    std::function<void()> bring;  // the line of G1, quantity 2
    const char* table;
    const char* prefix;
  };
  const Case cases[] = {
      {"editor",
       [this] {
         TF_Xsth_Sele editor(returnRequest());
         auto* qty = child<QLineEdit>(&editor, "tsl");
         qty->clear();
         QTest::keyClicks(qty, QStringLiteral("2"));
         QTest::keyClick(&editor, Qt::Key_F5);
         ASSERT_EQ(editor.result(), QDialog::Accepted);
       },
       "jxc_tempspxf2", "ts"},
      {"picker",
       [] {
         ASSERT_EQ(sales::stageReturnPicks(context(), kMe, {QStringLiteral("G1")}), 1);
         dm().execSql(QStringLiteral("update jxc_tempspxf2 set ts_sl=2,ts_zsl=2,ts_je=2*ts_je,ts_zje=2*ts_zje"));
       },
       "jxc_tempspxf2", "ts"},
      {"scan",
       [this] {
         sales::SaleScanResult r = sales::scanReturnBarcode(*returnDraft_, context(), QStringLiteral("6901"), {});
         ASSERT_EQ(r.status, sales::SaleScanResult::Status::Added) << r.message.toStdString();
         dm().execSql(QStringLiteral("update jxc_xsthsp set th_sl=2,th_zsl=2,th_je=2*th_je,th_zje=2*th_zje"));
       },
       "jxc_xsthsp", "th"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    const QString sold = discountedSale();
    c.bring();
    if (HasFatalFailure()) return;
    const QString cols = QStringLiteral("select %1_dj,%1_dzl,%1_je,%1_zje,gl_djh2 from %2")
                             .arg(QLatin1String(c.prefix), QLatin1String(c.table));
    const books::Rows r = books::select(cols);
    ASSERT_EQ(r.size(), 1);
    EXPECT_NEAR(r.num(0, 0), 15, 1e-8);
    EXPECT_NEAR(r.num(0, 1), 0.9, 1e-8);
    EXPECT_NEAR(r.num(0, 2), 27, 1e-8);
    EXPECT_NEAR(r.num(0, 3), 27, 1e-8);
    EXPECT_EQ(r.str(0, 4), sold);
    dm().execSql(QStringLiteral("delete from ") + QLatin1String(c.table));
  }
}

// The delivery entry shows the cost the check uses, also for goods whose stock is the opening
// stock of the goods dialog (an opening batch has no document number).
TEST_P(FirstDayLines, ADeliveryLineOfOpeningStockCarriesTheCostOfItsCheck) {
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "fifo" : "moving average");
    setSetting(QStringLiteral("cs_cs032"), fifo ? 1 : 0);
    const QString goods = fifo ? QStringLiteral("Q1") : QStringLiteral("Q2");
    goodsWithOpeningStock(goods, 10, 6);
    {
      TF_Spxs_Sele editor(deliveryRequest(goods));
      auto* qty = child<QLineEdit>(&editor, "tsl");
      qty->clear();
      QTest::keyClicks(qty, QStringLiteral("2"));
      QTest::keyClick(&editor, Qt::Key_F5);
      ASSERT_EQ(editor.result(), QDialog::Accepted);
    }
    const QString n = draft_->number();
    EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where gl_djh=? and g_sn=?"), {n, goods}), 6, 1e-8);
    EXPECT_NEAR(num(QStringLiteral("select ls_zcb from jxc_lsxssp where gl_djh=? and g_sn=?"), {n, goods}), 12, 1e-8);
    dm().execSql(QStringLiteral("delete from jxc_lsxssp where g_sn<>? and gl_djh=?"), {goods, n});
    const documents::SaveResult saved = save(entry(40, 0));
    ASSERT_EQ(saved.number, n);
    const docs::ActionResult checked = checkSale(n);
    ASSERT_EQ(checked.status, docs::ActionResult::Status::Posted) << checked.message.toStdString();
    // What the check took out of stock is what the entry showed.
    EXPECT_NEAR(num(QStringLiteral("select ls_cbj from jxc_lsxssp where gl_djh=? and g_sn=?"), {n, goods}), 6, 1e-8);
    if (fifo) {
      EXPECT_NEAR(num(QStringLiteral("select sum(gl_sl*gl_cbj) from jxc_cklist where gl_djh=? and g_sn=?"), {n, goods}),
                  12, 1e-8);
    }
    draft_ = std::make_unique<documents::DraftLines>(sale(), kMe, QStringLiteral("2023-05-06"));
  }
}
