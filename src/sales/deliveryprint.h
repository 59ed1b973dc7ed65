#pragma once
#include <QDate>
#include <QHash>
#include <QString>

#include "documents/tradeprint.h"
#include "sales/deliveries.h"

namespace platform::report {
class Report;
}

// Printing deliveries.  Mode 1 prints the delivery being entered with the values the entry tab
// shows (nothing of it is saved yet); mode 2 prints a stored delivery through the core's
// document print.  Both use the sales template of the login state or of the template chooser
// ("spxs.fr3", "spxs2.fr3" with retail prices, "spxs4.fr3" without sale prices).  The screen
// offers the chooser before either (documents::templateChooserWanted), never during a
// continuous print.
namespace sales {

// The template of the next delivery print.
QString deliveryTemplate();

// The variables of mode 1: the company's, the customer's, the entry's values, the amounts in
// capitals and the customer's balance after this delivery; checker, check date and discount
// empty.
QHash<QString, QString> entryPrintVariables(const QString& number, const documents::TradeEntry& entry);
bool prepareEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry);
bool prepareStoredPrint(platform::report::Report& report, const QString& number);

// The variables of the screen's list prints: the company's and, except on the pending list,
// the query's range; the document list also its title from the customer key.
enum class DeliveryList { Pending, Documents, Summary, Detail };
QHash<QString, QString> listPrintVariables(DeliveryList list, const QDate& from, const QDate& to,
                                           const QString& customerKey);

}  // namespace sales
