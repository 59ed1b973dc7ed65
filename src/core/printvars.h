#pragma once
#include <QString>
#include <QStringList>

namespace platform::report {
class Report;
}

// The header of a stored document as named variables of its print template.
//
// A print kind names the document type whose header is read ("cgjh" purchase receipt,
// "spxs" sales delivery, "kcdb" transfer, "JG" processing order …; the codes are compared
// exactly, letter case included).  The variable names, letter case included, are the
// contract with every template the users have designed: "Kmmc", "Note", "de_name" beside
// "deName" and "chker" beside "checker" are all distinct names in use.
//
// Values are the stored texts: dates as stored, numbers as their plain decimal text (not
// rounded to the configured decimals, not grouped), NULL as "".  Amounts in words use
// amountInCapitals.  Company values come from the settings snapshot (loginState()).
//
// Headers are read with outer joins: a document whose warehouse, staff member, department
// or partner was deleted since still prints, with those names empty.

// Every print kind, in the order of the documents they print.
const QStringList& documentPrintKinds();

// Fills the variables of the loaded template `report` from the stored header of the
// document.  The kinds of purchase and sales documents and customer loans first empty the
// template's variables; the others overwrite or add theirs and leave the template's own.
// A kind that is none of the codes sets nothing.  Returns true when the document's header
// was found (its variables are set either way, empty for a missing document).
bool setDocumentPrintVariables(platform::report::Report& report, const QString& docNumber,
                               const QString& printKind);

// Sets the company variables from the settings snapshot: comName, comTele, comAddress and,
// with `all`, comLxr and comNote.  Lists and tickets use them too.
void setCompanyPrintVariables(platform::report::Report& report, bool all = true);

// The variables a print kind sets, in the order it sets them ("" kind: none).
QStringList printKindVariables(const QString& printKind);
// The table holding the kind's headers ("jxc_jhd" for "cgjh"; "" for an unknown kind).
QString printKindHeaderTable(const QString& printKind);
// True when a header of that kind is stored under the number.
bool documentHeaderExists(const QString& printKind, const QString& docNumber);
