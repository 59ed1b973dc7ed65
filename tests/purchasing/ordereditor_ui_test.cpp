// The purchase order's line editor offscreen: its order history, newest line first, and the
// supplier's quotations, whose prices only an operator with the cost-price right sees.
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "core/loginstate.h"
#include "documents/ui/dialoghooks.h"
#include "purchasing/ui/purchasedialogs.h"
#include "receiptfixture.h"
#include "shell/screenhelpers.h"

using documents::ui::LineEditMode;

namespace {


class OrderEditorTest : public ReceiptTest {
 protected:
  void SetUp() override {
    ReceiptTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    purchasing::installDocumentDialogs();
    order_ = std::make_unique<documents::DraftLines>(docs::kind("CD"), kMe, QStringLiteral("2023-05-06"));
  }
  void TearDown() override {
    order_.reset();
    documents::ui::resetDialogHooks();
    ReceiptTest::TearDown();
  }
  // A checked order of the default supplier with one line of G1.
  static void checkedOrder(const QString& number, const QString& date, double price) {
    dm().execSql(QStringLiteral("insert into jxc_cgd (gl_djh,ghs_sn,ck_sn,j_jhrq,j_yfje,j_sfje,u_sn,a_name,j_status) "
                                "values (?,'100001','100001',?,?,0,'100001',?,1)"),
                 {number, date, price, kMe});
    dm().execSql(QStringLiteral("insert into jxc_cgsp (gl_djh,g_sn,a_name,jh_dj,jh_sl,jh_zsl,jh_rksl,jh_je,jh_zje,jh_tax,"
                                "jh_taxdj,jh_taxje,jh_dzl,jh_qxsl,dw_name) values (?,'G1',?,?,1,1,1,?,?,0,?,0,1,0,'个')"),
                 {number, kMe, price, price, price, price});
  }
  static void quotation(double price) {
    dm().execSql(QStringLiteral("insert into jxc_ghsbj (g_sn,gb_bj,ghs_sn,gb_bjrq,u_sn,a_name,gb_note) "
                                "values ('G1',?,'100001','2023-05-01','100001',?,'春季报价')"),
                 {price, kMe});
  }
  // Opens the order's editor for a new line of G1 and runs `look` on it; nothing is written.
  void openEditor(const std::function<void(QDialog*)>& look) {
    ModalScript modal;
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d->objectName(), QStringLiteral("TF_Cgd_Sele"));
      look(d);
      return int(QDialog::Rejected);
    });
    docs::DocTarget t;
    t.kind = &docs::kind("CD");
    t.number = order_->number();
    t.warehouse = QStringLiteral("100001");
    t.partner = QStringLiteral("100001");
    EXPECT_FALSE(documents::ui::dialogHooks().editLine(nullptr, {t, LineEditMode::NewGoods, QStringLiteral("G1"), 0, order_.get()}));
  }
  std::unique_ptr<documents::DraftLines> order_;
};
VERINTO_ENGINES(OrderEditorTest);

// The history lists the newest order line first, whatever the order numbers say: a line
// entered later on an order with a smaller number comes before the older line.
TEST_P(OrderEditorTest, HistoryShowsTheNewestOrderLineFirst) {
  checkedOrder(QStringLiteral("CD23050110002"), QStringLiteral("2023-05-01"), 7);
  checkedOrder(QStringLiteral("CD23050110001"), QStringLiteral("2023-05-01"), 9);
  openEditor([](QDialog* d) {
    auto* history = d->findChild<QTableWidget*>(QStringLiteral("history"));
    ASSERT_NE(history, nullptr);
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(history->item(0, 1)->text(), QStringLiteral("CD23050110001"));
    EXPECT_EQ(history->item(1, 1)->text(), QStringLiteral("CD23050110002"));
    auto* footer = d->findChild<QLabel*>(QStringLiteral("historyFooter"));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(), QStringLiteral("数量合计：2"));
  });
}

// With the cost-price right the history and the quotations show every column; without it the
// history tab goes and the quotations stay, without the quoted, purchase and sale prices.
TEST_P(OrderEditorTest, QuotationPricesFollowTheCostPriceRight) {
  checkedOrder(QStringLiteral("CD23050110001"), QStringLiteral("2023-05-01"), 9);
  quotation(8.5);
  for (const bool cost : {true, false}) {
    SCOPED_TRACE(cost);
    loginState().canSeeCostPrice = cost;
    openEditor([&](QDialog* d) {
      auto* page = d->findChild<QTabWidget*>();
      auto* history = d->findChild<QTableWidget*>(QStringLiteral("history"));
      auto* quotes = d->findChild<QTableWidget*>(QStringLiteral("quotations"));
      ASSERT_TRUE(page && history && quotes);
      EXPECT_TRUE(page->isVisibleTo(d));
      EXPECT_EQ(page->isTabVisible(page->indexOf(history->parentWidget())), cost);
      EXPECT_TRUE(page->isTabVisible(page->indexOf(quotes)));
      EXPECT_EQ(page->currentWidget(), quotes);
      ASSERT_EQ(quotes->rowCount(), 1);
      for (int column : {1, 2, 3}) EXPECT_EQ(quotes->isColumnHidden(column), !cost) << column;
      for (int column : {0, 4, 5}) EXPECT_FALSE(quotes->isColumnHidden(column)) << column;
      EXPECT_EQ(quotes->item(0, 5)->text(), QStringLiteral("春季报价"));
      EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("gscjj"))->isVisibleTo(d), cost);
      // The hidden fields take their captions with them.
      const auto captionShown = [d](const QString& caption) {
        for (const QLabel* l : d->findChildren<QLabel*>())
          if (l->text() == caption) return l->isVisibleTo(d);
        return false;
      };
      for (const char* caption : {"总计：", "参考进价：", "上次进价："})
        EXPECT_EQ(captionShown(QString::fromUtf8(caption)), cost) << caption;
      EXPECT_TRUE(captionShown(QStringLiteral("数量：")));
    });
  }
}

// Without the right and without quotations nothing of the lower page shows.
TEST_P(OrderEditorTest, WithoutTheRightAndWithoutQuotationsTheLowerPageIsHidden) {
  checkedOrder(QStringLiteral("CD23050110001"), QStringLiteral("2023-05-01"), 9);
  loginState().canSeeCostPrice = false;
  openEditor([](QDialog* d) { EXPECT_FALSE(d->findChild<QTabWidget*>()->isVisibleTo(d)); });
}

}  // namespace
