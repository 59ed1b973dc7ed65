#include "accounts/ui/documentmoneyhooks.h"

#include "core/ui/placeholder.h"
#include "platform/ui/modalhost.h"
#include "purchasing/ui/yfkgl_fk.h"

namespace accounts::ui {

namespace {

DocumentMoneyDialog placeholderDialog(const QString& className, const QString& caption) {
  return [className, caption](QWidget* parent, const QString&) -> std::optional<double> {
    TF_Placeholder screen(className, caption, parent);
    platform::showModal(&screen);
    return std::nullopt;
  };
}

}  // namespace

DocumentMoneyDialog& documentReceiptDialog() {
  static DocumentMoneyDialog entry = placeholderDialog(QStringLiteral("TF_Yskgl_Sk"), QStringLiteral("单据收款"));
  return entry;
}

DocumentMoneyDialog& documentPaymentDialog() {
  static DocumentMoneyDialog entry = &purchasing::ui::payAgainstDocument;
  return entry;
}

}  // namespace accounts::ui
