/*
 * Holds one replaceable dialog entry each for receipts and payments; both start with
 * moneyAgainstDocument, and assigning through the reference changes later calls.
 */
#include "accounts/ui/documentmoneyhooks.h"

#include "documents/ui/documentmoneydialog.h"

namespace accounts::ui {

DocumentMoneyDialog& documentReceiptDialog() {
  static DocumentMoneyDialog entry = &documents::ui::moneyAgainstDocument;
  return entry;
}

DocumentMoneyDialog& documentPaymentDialog() {
  static DocumentMoneyDialog entry = &documents::ui::moneyAgainstDocument;
  return entry;
}

}  // namespace accounts::ui
