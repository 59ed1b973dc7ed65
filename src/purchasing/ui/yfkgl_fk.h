#pragma once
#include <optional>

#include "documents/ui/documentmoneydialog.h"

namespace purchasing::ui {

// Opens the payment dialog TF_Yfkgl_Fk for a receipt or return number; the amount paid, or
// nullopt when the operator closed it without saving.  The caller tests first whether the
// document still owes anything and reopens its list after a payment.
inline std::optional<double> payAgainstDocument(QWidget* parent, const QString& documentNumber) {
  return documents::ui::moneyAgainstDocument(parent, documentNumber);
}

}  // namespace purchasing::ui
