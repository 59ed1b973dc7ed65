#pragma once
#include <QDate>
#include <QHash>
#include <QString>

#include "documents/tradeprint.h"
#include "purchasing/receipts.h"

namespace platform::report {
class Report;
}

// Printing a purchase receipt.  Mode 1 prints the document being entered with the values the
// entry tab shows (nothing of it is saved yet); mode 2 prints a stored receipt through the
// core's document print.  Both use the receipt template the operator's rights and the
// template chooser left in the login state ("cgjh.fr3" or "cgjh2.fr3").  The screen offers the
// chooser before either (documents::templateChooserWanted), never during a continuous print.
namespace purchasing {

// The template name of the next receipt print.
QString receiptTemplate();

// The variables of mode 1: the company's, the supplier's contact, the entry's values and the
// amounts in capitals; checker, check date and discount are empty.
QHash<QString, QString> entryPrintVariables(const QString& number, const documents::TradeEntry& entry);

// The variables of the screen's list prints: the company's, and the query's range ("date1",
// "date2"); the document list also gets its title ("bTitle").
QHash<QString, QString> listPrintVariables(const QDate& from, const QDate& to, bool withTitle);

// Loads the template and fills it for the document being entered under `number` (its lines as
// stored so far).  False, with the message shown, when the template cannot be loaded.
bool prepareEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry);
// The same on a given template with the print lines of the kind (the purchase return's print).
bool prepareEntryPrint(platform::report::Report& report, const QString& templ, const docs::DocumentKind& kind,
                       const QString& number, const documents::TradeEntry& entry);
// Mode 2: a stored receipt (core prepareDocumentPrint).
bool prepareStoredPrint(platform::report::Report& report, const QString& number);

}  // namespace purchasing
