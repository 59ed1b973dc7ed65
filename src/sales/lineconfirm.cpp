/*
 * Tests a sales line against its discount, quantity, stock and price limits. The early tests each
 * return at once with a refusal, while the later ones gather questions and let the run go on.
 * Every figure comes in with the check except the minimum discount, which is read from the books'
 * settings.
 */
#include "sales/lineconfirm.h"

#include <cmath>

#include "core/bookslinks.h"
#include "platform/numbers.h"
#include "sales/deliveries.h"
#include "sales/linearithmetic.h"

namespace sales {

namespace {

// Both sides of a price comparison: rounded half away from zero, without the books' offset.
double plainRound(double x, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(x * scale) / scale;
}

}  // namespace

QString minimumDiscountRefusal() {
  QString text = books::setting(QString::fromLatin1(deliveryKind().settings.minDiscount)).trimmed();
  if (text.isEmpty()) text = QStringLiteral("0");
  return QStringLiteral("商品的最低折扣为：“") + text + QStringLiteral("”，") + QStringLiteral("\r\n\r\n") +
         QStringLiteral("打折率不能低于最低折扣！");
}

SaleLineVerdict checkSaleLine(const SaleLineCheck& l) {
  SaleLineVerdict v;
  if (l.discount <= 0) {
    v.refusal = QStringLiteral("打折率错误，重新输入！");
    return v;
  }
  if (l.qty <= 0) {
    v.refusal = QStringLiteral("数量不能为0或负数，重新输入！");
    return v;
  }
  // The tiny slack lets a discount through that binary arithmetic left a hair under the minimum.
  if (l.discount < minimumDiscount() - 1e-12) {
    v.refusal = minimumDiscountRefusal();
    return v;
  }
  const double need = l.qty * l.factor;
  if (need > l.available + platform::kQuantityTolerance) {
    if (!l.negativeStock) {
      v.refusal = kSaleShortRefusal;
      return v;
    }
    v.questions << (l.fifo ? kSaleBatchQuestion : kSaleShortQuestion);
    v.shortage = true;
  }
  // Sold is per unit of the line, so the base-unit prices are scaled by the factor first: 10 at
  // 0.85 gives 8.50, which passes against 0.70 × 12 = 8.40.
  const double sold = plainRound(l.price * l.discount, l.moneyDecimals);
  if (sold < plainRound(l.purchasePrice * l.factor, l.moneyDecimals))
    v.questions << QStringLiteral("打折后售价小于进价，继续销售吗?");
  if (sold < plainRound(l.cost * l.factor, l.moneyDecimals))
    v.questions << QStringLiteral("该商品销售价格低于其成本价格，是否继续销售?");
  return v;
}

}  // namespace sales
