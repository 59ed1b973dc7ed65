#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The receipt against one sales document ("单据收款") and the payment against one purchase
// document ("单据付款") that the ledgers open for the focused row.  Their dialogs belong to the
// sales and purchasing screens.  Each entry is given the document number and answers the
// amount recorded (nothing when the dialog was left without saving); tests put their own
// here.  The receipt shows the "not built yet" screen until the sales side fills it.
namespace accounts::ui {

using DocumentMoneyDialog = std::function<std::optional<double>(QWidget* parent, const QString& documentNumber)>;

DocumentMoneyDialog& documentReceiptDialog();  // TF_Yskgl_Sk
DocumentMoneyDialog& documentPaymentDialog();  // TF_Yfkgl_Fk

}  // namespace accounts::ui
