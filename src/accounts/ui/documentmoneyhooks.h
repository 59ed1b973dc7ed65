#pragma once
#include "documents/ui/documentmoneydialog.h"

// The ledgers open the money dialogs against one document through the documents' entries.
namespace accounts::ui {

using documents::ui::DocumentMoneyDialog;
using documents::ui::documentPaymentDialog;
using documents::ui::documentReceiptDialog;

}  // namespace accounts::ui
