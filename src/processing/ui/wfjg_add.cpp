/*
 * Configures the shared goods picker for outsourcing orders by filling a variant with captions and
 * callbacks. Editing a line opens TF_Wfjg_Sele and reports whether it was accepted; confirming the
 * picker copies the staged products through the draft. The callbacks keep a plain pointer to the
 * draft, which must therefore outlive the dialog.
 */
#include "processing/ui/wfjg_add.h"

#include "core/loginstate.h"
#include "platform/ui/modalhost.h"
#include "processing/outsourcingorders.h"
#include "processing/ui/billpicker.h"
#include "processing/ui/wfjg_sele.h"

namespace processing::ui {

namespace {

documents::ui::GoodsPickerVariant wfjgPickerVariant(documents::DraftLines* draft) {
  // The number is asked from the draft on each call instead of being stored, because the draft may
  // give up a number another operator took.
  documents::ui::GoodsPickerVariant v = billPickerVariant(QStringLiteral("添加加工产品"), QStringLiteral("jxc_wfjgd"),
                                                          [draft] { return draft->number(); });
  v.stagedPriceCaption = QStringLiteral("加工单价");
  v.editLine = [draft](QWidget* parent, const documents::ui::LineEditRequest& r) {
    TF_Wfjg_Sele dialog(r.mode, draft->number(), r.lineId, r.goodsCode, parent);
    return platform::showModal(&dialog) == QDialog::Accepted;
  };
  v.copyStaged = [draft](const documents::ui::GoodsPickRequest&) {
    copyStagedOutsourcing(*draft, loginState().operatorName);
  };
  return v;
}

}  // namespace

TF_Wfjg_Add::TF_Wfjg_Add(documents::DraftLines* draft, QWidget* parent)
    : GoodsPickerDialog(wfjgPickerVariant(draft),
                        documents::ui::GoodsPickRequest(
                            docs::DocTarget{.kind = &outsourcingKind(), .number = draft->number()}, draft),
                        parent) {
  setObjectName(QStringLiteral("TF_Wfjg_Add"));
}

}  // namespace processing::ui
