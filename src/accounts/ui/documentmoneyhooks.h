#pragma once
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The receipt against one sales document ("单据收款", TF_Yskgl_Sk) and the payment against one
// purchase document ("单据付款", TF_Yfkgl_Fk) that the ledgers and the document queries open for
// the focused row.  Each entry is given the document number and answers the amount recorded
// (nothing when the dialog was left without saving); tests put their own here.
namespace accounts::ui {

using DocumentMoneyDialog = std::function<std::optional<double>(QWidget* parent, const QString& documentNumber)>;

DocumentMoneyDialog& documentReceiptDialog();  // TF_Yskgl_Sk
DocumentMoneyDialog& documentPaymentDialog();  // TF_Yfkgl_Fk

}  // namespace accounts::ui
