#pragma once
#include <QString>

class QWidget;

// Printing a stored document from a screen: the template is loaded, the header variables
// and the lines are filled (core/printforms.h), then the report is shown, printed or
// exported.  Every dialog goes through platform::showModal.
enum class PrintMode {
  Preview,  // the modal preview (zoom, pages, print, export)
  Print,    // the print dialog, then the printer
  Pdf,      // a PDF file: `pdfFile`, or one the operator chooses when it is empty
};

// False when nothing was shown or written: no such document or template (the operator
// was told), the dialog was cancelled, or printing or writing failed.
bool printDocument(const QString& templateName, const QString& docNumber, PrintMode mode,
                   QWidget* parent = nullptr, const QString& pdfFile = {});

// Opens the template editor on a shipped template, with the variables and line columns its
// kind provides, so that it can be checked, and previewed with the company's own data and
// sample values.  A missing file starts a new template titled with the form's caption (or
// `caption` for a template that is no known form).
void designPrintTemplate(const QString& templateName, QWidget* parent = nullptr, const QString& caption = {});
