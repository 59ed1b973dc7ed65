#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The receipt against one sales document ("单据收款") and the payment against one purchase
// document ("单据付款") that the ledgers open for the focused row.  Their dialogs belong to the
// sales and purchasing screens; the main window's start-up puts them here.  Each entry is
// given the document number and answers the amount recorded (nothing when the dialog was
// left without saving).  Until they are filled the entries show the "not built yet" screen.
namespace accounts::ui {

using DocumentMoneyDialog = std::function<std::optional<double>(QWidget* parent, const QString& documentNumber)>;

DocumentMoneyDialog& documentReceiptDialog();  // TF_Yskgl_Sk
DocumentMoneyDialog& documentPaymentDialog();  // TF_Yfkgl_Fk

}  // namespace accounts::ui
