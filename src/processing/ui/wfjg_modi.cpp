#include "processing/ui/wfjg_modi.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/bookssql.h"
#include "documents/ui/dialogparts.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "processing/outsourcingorders.h"

namespace processing::ui {

TF_Wfjg_Modi::TF_Wfjg_Modi(qlonglong lineId, QWidget* parent) : QuantityDialog(parent), lineId_(lineId) {
  enterMovesFocus_ = false;
  const DialogParts parts(this, QStringLiteral("TF_Wfjg_Modi"), QStringLiteral("材料信息"), materialLineRecord(lineId_));
  auto* form = new QFormLayout;
  addGoodsRows(form, parts, parts.field("g_sn"), "g_kc");
  tsl = new QLineEdit(platform::shownNumber(parts.number("pl_zsl")), this);
  tsl->setObjectName(QStringLiteral("tsl"));
  form->addRow(QStringLiteral("需要数量："), tsl);
  auto* root = new QVBoxLayout(this);
  root->addLayout(form);
  root->addLayout(confirmRow(QStringLiteral("btnOK"), QStringLiteral("btnCancel")).row);
  tsl->setFocus();
  tsl->selectAll();
}

bool TF_Wfjg_Modi::confirm() {
  const PendingChange c = changeMaterialQty(lineId_, quantity());
  // Checked or deleted by another operator since the list was read: the editor closes on why,
  // and the screen reads its list again.  Any other refusal leaves the quantity to be mended.
  if (documents::ui::closeOnRefusal(this, c.staleRefusal())) return false;
  if (!c.done()) {
    platform::info(c.refusal);
    return false;
  }
  return true;
}

}  // namespace processing::ui
