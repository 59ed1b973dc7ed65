// The price level chooser offscreen: the six prices of a goods, picked by button or by a
// double-click, nothing when left with Esc.
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "core/ui/numberedit.h"
#include "sales/ui/price.h"
#include "shell/screenhelpers.h"
#include "deliveryfixture.h"

namespace {

// Opens the price chooser through choosePriceLevel for one goods and leaves it in six ways: by
// four of the buttons, by a double-click on a price field and by Esc. SetUp gives G1 prices that
// include null and 0, so the cases also cover levels without a price. The chosen value comes back
// as an optional, which is empty only in the Esc case.
class LinesPriceChooser : public DeliveryTest {
 protected:
  void SetUp() override {
    DeliveryTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dm().execSql(QStringLiteral("update jxc_goods set g_sj=10,g_sj1=9.5,g_sj2=8,g_sj3=null,g_sj4=0,g_sj5=null where g_sn='G1'"));
  }
};
VERINTO_ENGINES(LinesPriceChooser);

TEST_P(LinesPriceChooser, ShowsSixPricesAndPicksOne) {
  const struct {
    const char* how;
    // A level stored as null is shown and picked as 0, which is still a choice; nullopt is
    // expected only when the chooser is left without one.
    std::optional<double> expected;
  } cases[] = {{"btnSpsj", 10}, {"btnSpsj1", 9.5}, {"dbl:tspsj2", 8}, {"btnSpsj3", 0}, {"btnSpsj5", 0}, {"esc", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ModalScript modal;
    // Capturing c by reference is sound because the step runs inside choosePriceLevel, within the
    // same pass of the loop.
    modal.then([&](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), QStringLiteral("商品售价选择"));
      EXPECT_EQ(child<QLabel>(d, "gsn")->text(), QStringLiteral("G1"));
      EXPECT_EQ(child<QLabel>(d, "gname")->text(), QStringLiteral("螺丝"));
      EXPECT_NEAR(child<NumberEdit>(d, "tspsj")->value(), 10, 1e-8);
      EXPECT_NEAR(child<NumberEdit>(d, "tspsj2")->value(), 8, 1e-8);
      EXPECT_NEAR(child<NumberEdit>(d, "tspsj5")->value(), 0, 1e-8);
      const QString how = QString::fromLatin1(c.how);
      if (how == QLatin1String("esc")) {
        QTest::keyClick(d, Qt::Key_Escape);
      } else if (how.startsWith(QLatin1String("dbl:"))) {
        auto* edit = child<NumberEdit>(d, how.mid(4).toLatin1().constData());
        // The double-click is sent to the line edit inside the NumberEdit, the child widget that
        // receives the mouse in real use.
        QTest::mouseDClick(edit->findChild<QLineEdit*>(), Qt::LeftButton);
      } else {
        click(d, c.how);
      }
      return d->result();
    });
    const std::optional<double> picked = choosePriceLevel(nullptr, QStringLiteral("G1"), QStringLiteral("螺丝"));
    ASSERT_EQ(picked.has_value(), c.expected.has_value());
    if (picked) { EXPECT_NEAR(*picked, *c.expected, 1e-8); }
  }
}

}  // namespace
