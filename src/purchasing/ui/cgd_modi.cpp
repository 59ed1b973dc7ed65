/*
 * Lets the user change a pending order's header in the shared purchase header dialog, whose
 * saveHeader is overridden to write through the order's own rules.
 */
#include "purchasing/ui/cgd_modi.h"

#include "core/errors.h"
#include "platform/messages.h"
#include "purchasing/orders.h"

TF_Cgd_Modi::TF_Cgd_Modi(const documents::StoredHeader& h, QWidget* parent)
    : PurchaseHeaderDialog(purchasing::orderKind(), h, parent) {
  setObjectName(QStringLiteral("TF_Cgd_Modi"));
  setWindowTitle(QStringLiteral("修改开单日期"));
}

bool TF_Cgd_Modi::saveHeader() {
  try {
    // The stored number identifies the order.
    purchasing::changeOrderHeader(stored_.number, shownValues());
    return true;
  } catch (const CoreError& refusal) {
    platform::info(QString::fromUtf8(refusal.what()));
    return false;
  }
}
