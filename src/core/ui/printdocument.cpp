/*
 * Fills a report from a stored document and hands it to the preview, the printer or a PDF file.
 * The template editor is a separate path that works from sample values, with no document number.
 */
#include "core/ui/printdocument.h"

#include <QDir>

#include "core/printforms.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/modalhost.h"
#include "platform/ui/report/reportdesigner.h"
#include "platform/ui/report/reportpreview.h"

namespace {

bool output(const platform::report::Report& report, PrintMode mode, QWidget* parent, const QString& pdfFile) {
  switch (mode) {
    case PrintMode::Preview:
      return platform::previewReport(report, parent);
    case PrintMode::Print:
      return platform::printReport(report, true, parent);
    case PrintMode::Pdf:
      if (pdfFile.isEmpty()) return platform::exportDocumentPdf(report.render(), parent);
      // A failure to write the named file is told here, with its path in the system's own
      // separators.
      if (report.exportPdf(pdfFile)) return true;
      platform::info(QStringLiteral("导出失败：") + QDir::toNativeSeparators(pdfFile));
      return false;
  }
  // Reached only by a value outside the enum, since each case above returns.
  return false;
}

}  // namespace

bool printDocument(const QString& templateName, const QString& docNumber, PrintMode mode, QWidget* parent,
                   const QString& pdfFile) {
  platform::report::Report report;
  if (!prepareDocumentPrint(report, templateName, docNumber)) return false;
  return output(report, mode, parent, pdfFile);
}

void designPrintTemplate(const QString& templateName, QWidget* parent, const QString& caption) {
  platform::ReportDesignerDialog dialog(parent);
  QStringList variables;
  QStringList columns;
  if (printFormProvides(templateName, &variables, &columns)) dialog.setProvided(variables, columns);
  PrintForm form;
  // The form's caption is read only after the lookup succeeds; otherwise the caller's is used.
  dialog.openTemplate(templateName, findPrintForm(templateName, QString(), &form) ? form.caption : caption);
  dialog.setSample(printFormSampleValues(), {});
  platform::showModal(&dialog);
}
