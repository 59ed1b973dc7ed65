#pragma once
#include <QString>

#include "purchasing/receipts.h"

namespace platform::report {
class Report;
}

// Printing a purchase return: the template follows the cost-price right ("cgth" with it,
// "cgth2" without, as the sign-in chose); no template chooser.  Mode 1 prints the return being
// entered with the entry tab's values (the receipt's entry variables), mode 2 a stored return.
namespace purchasing {

QString returnTemplate();
bool prepareReturnEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry);
bool prepareStoredReturnPrint(platform::report::Report& report, const QString& number);

}  // namespace purchasing
