// The price-level button of the order and return line editors offscreen: it opens the chooser
// on the editor's goods, the price picked becomes the line's price (and is what OK writes),
// Esc keeps the price, and without the right to change prices price and button are locked.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "core/loginstate.h"
#include "sales/orders.h"
#include "sales/returns.h"
#include "sales/ui/price.h"
#include "sales/ui/spdd_sele.h"
#include "sales/ui/xsth_sele.h"
#include "shell/screenhelpers.h"
#include "support/testsupport.h"
#include "deliveryfixture.h"

using documents::ui::LineEditMode;
using testing_support::count;
using testing_support::setSetting;

namespace {

struct PriceButtonEditor {
  const char* name;
  const docs::DocumentKind& (*kind)();
  const char* storedPrice;  // the line's price as OK writes it
};

const PriceButtonEditor kPriceButtonEditors[] = {
    {"TF_Spdd_Sele", &sales::salesOrderKind, "select count(*) from jxc_xssp where g_sn='G1' and ls_dj=8 and ls_sl=1"},
    {"TF_Xsth_Sele", &sales::returnKind, "select count(*) from jxc_xsthsp where g_sn='G1' and th_dj=8 and th_sl=1"},
};

class LinesPriceButton : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    loginState().canSeeSalePrice = true;
    setSetting(QStringLiteral("cs_xgdj"), 1);
    dm().execSql(QStringLiteral("update jxc_goods set g_jj=1,g_pjjj=1,g_sj=10,g_sj1=9.5,g_sj2=8 where g_sn='G1'"));
  }
  // An editor for a new line of G1 on a draft of the editor's kind.
  std::unique_ptr<QDialog> editor(const PriceButtonEditor& e) {
    draftOf_ = std::make_unique<documents::DraftLines>(e.kind(), kMe, QStringLiteral("2023-05-06"));
    documents::ui::LineEditRequest r;
    r.target = {&e.kind(), draftOf_->number(), QStringLiteral("100001"), QStringLiteral("100001"),
                docs::DocTarget::Page::Entry};
    r.mode = LineEditMode::NewGoods;
    r.goodsCode = QStringLiteral("G1");
    r.draft = draftOf_.get();
    if (QLatin1String(e.name) == QLatin1String("TF_Spdd_Sele")) return std::make_unique<TF_Spdd_Sele>(r);
    return std::make_unique<TF_Xsth_Sele>(r);
  }
  std::unique_ptr<documents::DraftLines> draftOf_;
};
VERINTO_ENGINES(LinesPriceButton);

TEST_P(LinesPriceButton, OpensTheChooserAndTakesThePickedPrice) {
  for (const PriceButtonEditor& e : kPriceButtonEditors) {
    SCOPED_TRACE(e.name);
    const std::unique_ptr<QDialog> d = editor(e);
    auto* tgsj = child<QLineEdit>(d.get(), "tgsj");
    auto* button = child<QPushButton>(d.get(), "btnSpsj");
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isVisibleTo(d.get()));
    const QString before = tgsj->text();
    {
      // Left with Esc: the price stays.
      ModalScript modal;
      modal.then([](QDialog* chooser) {
        EXPECT_EQ(chooser->objectName(), QStringLiteral("TF_Price"));
        QTest::keyClick(chooser, Qt::Key_Escape);
        return chooser->result();
      });
      button->click();
    }
    EXPECT_EQ(tgsj->text(), before);
    {
      ModalScript modal;
      modal.then([](QDialog* chooser) {
        EXPECT_EQ(chooser->objectName(), QStringLiteral("TF_Price"));
        EXPECT_EQ(child<QLabel>(chooser, "gsn")->text(), QStringLiteral("G1"));
        EXPECT_EQ(child<QLabel>(chooser, "gname")->text(), QStringLiteral("螺丝"));
        click(chooser, "btnSpsj2");
        return chooser->result();
      });
      button->click();
    }
    EXPECT_EQ(tgsj->text(), QStringLiteral("8"));
    // OK writes the line at the price picked.
    QTest::keyClick(d.get(), Qt::Key_F5);
    EXPECT_EQ(count(QString::fromLatin1(e.storedPrice)), 1);
  }
}

TEST_P(LinesPriceButton, LockedWithoutTheRightToChangePrices) {
  setSetting(QStringLiteral("cs_xgdj"), 0);
  for (const PriceButtonEditor& e : kPriceButtonEditors) {
    SCOPED_TRACE(e.name);
    const std::unique_ptr<QDialog> d = editor(e);
    EXPECT_FALSE(child<QPushButton>(d.get(), "btnSpsj")->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(d.get(), "tgsj")->isEnabled());
    // The order's tax price stays open: a typed tax price still sets the price.
    if (QLatin1String(e.name) == QLatin1String("TF_Spdd_Sele")) {
      EXPECT_TRUE(child<QLineEdit>(d.get(), "ttaxdj")->isEnabled());
    }
  }
  // Without the right to see sale prices the button goes with the price.
  setSetting(QStringLiteral("cs_xgdj"), 1);
  loginState().canSeeSalePrice = false;
  for (const PriceButtonEditor& e : kPriceButtonEditors) {
    SCOPED_TRACE(e.name);
    const std::unique_ptr<QDialog> d = editor(e);
    EXPECT_FALSE(child<QPushButton>(d.get(), "btnSpsj")->isVisibleTo(d.get()));
    EXPECT_FALSE(child<QLineEdit>(d.get(), "tgsj")->isVisibleTo(d.get()));
  }
}

}  // namespace
