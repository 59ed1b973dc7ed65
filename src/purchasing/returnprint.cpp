/*
 * Prints purchase returns through the receipt's print routines, handing them the return's template
 * and, for an entry, the return's kind.
 */
#include "purchasing/returnprint.h"

#include "core/loginstate.h"
#include "core/printforms.h"
#include "platform/report/report.h"
#include "purchasing/receiptprint.h"
#include "purchasing/returns.h"

namespace purchasing {

QString returnTemplate() {
  // An empty name from the sign-in falls back to the document template of the return kind, so
  // printing still has a template name.
  const QString chosen = loginState().printTemplateNames.purchaseReturn;
  return printTemplateBaseName(chosen.isEmpty() ? QString::fromLatin1(returnKind().templates.document) : chosen);
}

bool prepareReturnEntryPrint(platform::report::Report& report, const QString& number, const documents::TradeEntry& entry) {
  return prepareEntryPrint(report, returnTemplate(), returnKind(), number, entry);
}

bool prepareStoredReturnPrint(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, returnTemplate(), number);
}

}  // namespace purchasing
