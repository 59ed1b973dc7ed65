// The detail view (明细表) of 应付款管理 and 应收款管理, as a shop reads it after a purchase, a
// purchase return and a sale on credit: its footer sums the lines' quantity, amount and tax,
// never the opening and closing balance rows the view lists beside them; the payable's own
// amount footer is the total of its lines.
#include <QRadioButton>
#include <functional>
#include <memory>

#include "accounts/accountsfixture.h"
#include "accounts/ui/ledgerscreen.h"
#include "core/doccheck.h"
#include "platform/ui/grid/datagrid.h"

namespace {

using namespace testing_support;
using accounts::ui::LedgerScreen;
using Status = docs::ActionResult::Status;

class LedgerDetailFooter : public AccountsTest {};

TEST_P(LedgerDetailFooter, SumsTheLinesAndNeverTheBalanceRows) {
  setSetting(QStringLiteral("cs_hs"), 1);  // the amount and tax columns are shown
  addGoods(QStringLiteral("A9000001"), QStringLiteral("螺丝"), 10);
  DocHeader h;
  h.date = QStringLiteral("2023-05-02");
  ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{QStringLiteral("A9000001"), 20, 10}})).status,
            Status::Posted);
  h.date = QStringLiteral("2023-05-03");
  ASSERT_EQ(checkPurchaseReturn(storePurchaseReturn(h, {{QStringLiteral("A9000001"), 6, 12}})).status, Status::Posted);
  h.date = QStringLiteral("2023-05-04");
  ASSERT_EQ(checkSale(storeSale(h, {{QStringLiteral("A9000001"), 2, 10}})).status, Status::Posted);

  struct Case {
    const char* caption;
    std::function<std::unique_ptr<LedgerScreen>()> open;
    const char* closingRow;
    double closing;       // the closing balance row's amount
    double linesAmount;   // the lines' amount (no tax here)
    QString amountFooter;  // under 应付金额 / 应收金额 ("" none)
  };
  const Case cases[] = {
      // 20 × 10 bought, 6 × 12 returned: the supplier is owed 128.00.
      {"应付款管理", [] { return std::make_unique<accounts::ui::TF_Yfkgl>(); }, "期末应付", 128, 128,
       QStringLiteral("128.00")},
      // 2 × 10 sold on credit: the customer owes 20.00.
      {"应收款管理", [] { return std::make_unique<accounts::ui::TF_Yskgl>(); }, "期末应收", 20, 20, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::unique_ptr<LedgerScreen> screen = c.open();
    screen->show();
    EXPECT_EQ(screen->windowTitle(), QString::fromUtf8(c.caption));
    screen->rDetail->setChecked(true);
    platform::grid::DataGrid* grid = screen->cxGrid;
    grid->fetchAll();
    ASSERT_GT(grid->rowCount(), 0);
    // The balance row is listed with the balance, beside the lines.
    double qty = 0, amount = 0, tax = 0;
    bool closingListed = false;
    for (int r = 0; r < grid->rowCount(); ++r) {
      if (grid->str(r, QStringLiteral("djlx")) == QString::fromUtf8(c.closingRow)) {
        closingListed = true;
        EXPECT_NEAR(grid->num(r, QStringLiteral("gl_zje")), c.closing, 1e-8);
      }
      if (grid->num(r, QStringLiteral("dsort")) != 2) continue;
      qty += grid->num(r, QStringLiteral("gl_sl"));
      amount += grid->num(r, QStringLiteral("gl_je"));
      tax += grid->num(r, QStringLiteral("gl_taxje"));
    }
    EXPECT_TRUE(closingListed) << c.closingRow;
    EXPECT_NEAR(amount, c.linesAmount, 1e-8);
    EXPECT_NEAR(grid->summaryValue(QStringLiteral("gl_sl")), qty, 1e-8);
    EXPECT_NEAR(grid->summaryValue(QStringLiteral("gl_je")), c.linesAmount, 1e-8);
    EXPECT_EQ(grid->footerText(QStringLiteral("gl_je")), QString::number(c.linesAmount, 'f', 2));
    EXPECT_NEAR(grid->summaryValue(QStringLiteral("gl_taxje")), tax, 1e-8);
    EXPECT_EQ(grid->footerText(QStringLiteral("gl_zje")), c.amountFooter);
  }
}

VERINTO_ENGINES(LedgerDetailFooter);

}  // namespace
