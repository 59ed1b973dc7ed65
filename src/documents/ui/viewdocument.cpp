/*
 * Turns a document number into a previewed report, stopping with false at the first step that
 * yields nothing, before anything is sent to the preview.
 */
#include "documents/ui/viewdocument.h"

#include "core/loginstate.h"
#include "core/printforms.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/printsink.h"
#include "platform/report/report.h"

namespace documents::ui {

bool viewDocument(const QString& number, const DocumentViewOptions& options, QWidget* parent) {
  DocumentView v = documentView(number, loginState().canSeeCostPrice, options);
  if (v.isEmpty()) return false;
  // The operator's choice replaces the template name documentView gave; an empty name counts as no
  // choice.
  if (!v.chooserKind.isEmpty()) {
    v.templateName = printTemplateBaseName(choosePrintTemplate(v.chooserKind, parent));
    if (v.templateName.isEmpty()) return false;
  }
  platform::report::Report report;
  if (!prepareDocumentPrint(report, v.templateName, number)) return false;
  sendReport(report, PrintWay::Preview, parent);
  return true;
}

}  // namespace documents::ui
