#pragma once
#include <QString>

#include "documents/tradeentry.h"

namespace testing_support {

// The entry tab of a purchase or sales document as a save sees it: the default partner
// (shown as `partnerText`), the main warehouse, the default handler, the day 2023-05-06 and
// the cash account.
inline documents::TradeEntry tradeEntry(const QString& partnerText, double due, double settled, int settlement) {
  return {.partnerText = partnerText,
          .partnerSn = QStringLiteral("100001"),
          .warehouseSn = QStringLiteral("100001"),
          .warehouseText = QStringLiteral("主仓库"),
          .handlerSn = QStringLiteral("100001"),
          .handlerText = QStringLiteral("默认员工"),
          .date = QStringLiteral("2023-05-06"),
          .due = due,
          .settled = settled,
          .settlement = settlement,
          .account = QStringLiteral("现金")};
}

}  // namespace testing_support
