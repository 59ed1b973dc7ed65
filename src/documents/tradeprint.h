#pragma once
#include <QDate>
#include <QHash>
#include <QString>

#include "core/documentkinds.h"
#include "documents/tradeentry.h"

namespace platform::report {
class Report;
}

// The print of a trading document being entered, purchase or sales side: the variables both
// sides fill from the entry tab and the report filled with them and the lines stored so far.
namespace documents {

// The company's variables of every print (comName, comTele, comLxr, comNote, comAddress).
QHash<QString, QString> companyPrintVariables();

// A list's print variables: the company's and the listed period (date1, date2).
QHash<QString, QString> listPrintVariables(const QDate& from, const QDate& to);

// Whether a document print of the kind offers the template chooser first: by the kind's
// setting, never during a continuous print.
bool templateChooserWanted(const docs::DocumentKind& kind, bool continuousPrint);

// The company's variables and the entry's that both sides print: warehouse, date, note,
// operator, source number, handler, account, freight and packing, invoice number, the amounts
// due and settled (also in capitals) and the number; checker, check date and discount empty.
QHash<QString, QString> tradeEntryPrintVariables(const QString& number, const TradeEntry& entry);

// Loads the template and fills it with `variables` and the kind's print lines stored under
// `number`; false, with the message shown, when the template cannot be loaded.
bool fillEntryReport(platform::report::Report& report, const QString& templ, const docs::DocumentKind& kind,
                     const QString& number, const QHash<QString, QString>& variables);

}  // namespace documents
