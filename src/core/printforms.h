#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::report {
class Report;
}

// The shipped print forms of stored documents: which template prints which document, with
// which print kind (its header variables) and which line prefix (its line dataset).
// Screens choose the template ("cgjh" or "cgjh2" by the operator's right to see prices,
// "spxs.fr3" from the settings) and print through printDocument (core/ui/printdocument.h)
// or prepareDocumentPrint.
struct PrintForm {
  QString templateName;  // "cgjh": report/cgjh.vrt
  QString caption;       // "采购进货单"
  QString printKind;     // setDocumentPrintVariables kind; "pos" for the ticket, "" for lists
  QString linePrefix;    // printLinesSql prefix
  bool list = false;     // a screen's list print, not a document's form
};

// Every shipped template: the document forms, the POS ticket "posxsd", the barcode labels
// "txm", the low-stock list "sjtxkc", the goods list "spxxgl" with its price tags "goodsprice",
// and the master lists "user" (staff) and "ckgl"
// (warehouses).
const QList<PrintForm>& printForms();

// The template's base name: "cgjh.fr3", "cgjh.vrt" and "report/cgjh.vrt" all give "cgjh".
QString printTemplateBaseName(const QString& templateName);

// The form of a template, with the print kind and prefix for this document: the loss and
// overflow form "bsby" prints loss reports (BS…) and overflow reports (BY…).  False for a
// template that is no form.
bool findPrintForm(const QString& templateName, const QString& docNumber, PrintForm* form);

// What a template's kind provides: the variables the program sets (the kind's and "djh" for
// documents) and the columns of its line dataset (reading the column names needs the account set).  False for an unknown
// template.
bool printFormProvides(const QString& templateName, QStringList* variables, QStringList* columns);

// The values a template is previewed with when no document is printed: the company's own
// data, as every form prints it.
QHash<QString, QString> printFormSampleValues();

// Loads the template and fills it for the stored document: header variables, the variable
// "djh" (the document number), then the lines.
// Shows a message and returns false when the template is no document form, when no header
// is stored under the number ("单据…不存在，无法打印！") or when the template cannot be
// loaded ("报表模板文件不存在：…").
bool prepareDocumentPrint(platform::report::Report& report, const QString& templateName, const QString& docNumber);

// Prints a stored document to a PDF file without any dialog; false (with the message of
// prepareDocumentPrint) when it cannot be prepared or the file cannot be written.
bool printDocumentToPdf(const QString& templateName, const QString& docNumber, const QString& pdfFile);

// The message shown for a number without stored header.
QString missingDocumentMessage(const QString& docNumber);
