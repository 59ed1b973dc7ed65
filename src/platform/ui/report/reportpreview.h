#pragma once
#include <QString>

#include "platform/report/report.h"

class QPrinter;
class QWidget;

// Showing and printing reports.  Every dialog goes through platform::showModal.
namespace platform {

// The modal preview (QPrintPreviewDialog: zoom, page navigation, page setup, print) with
// two more buttons, "导出PDF" and "导出图片".  Returns false, showing nothing, when the
// report has no template (its load already told the operator why).
bool previewReport(const report::Report& report, QWidget* parent = nullptr);
bool previewDocument(const report::ReportDocument& doc, QWidget* parent = nullptr);

// Prints the report; with `choosePrinter` the print dialog comes first and cancelling it
// prints nothing.  False without a template, when cancelled or when printing failed.
bool printReport(const report::Report& report, bool choosePrinter = true, QWidget* parent = nullptr);

// Sets the printer to the document's paper, orientation and full-page mode.
void preparePrinter(QPrinter& printer, const report::ReportDocument& doc);
// Paints the document onto a prepared printer.
bool printDocument(const report::ReportDocument& doc, QPrinter& printer);

// Asks for a file (through showModal) and exports the document as PDF or as pictures;
// false when cancelled or failed (failure is reported to the operator).
bool exportDocumentPdf(const report::ReportDocument& doc, QWidget* parent = nullptr);
bool exportDocumentImages(const report::ReportDocument& doc, QWidget* parent = nullptr);

}  // namespace platform
