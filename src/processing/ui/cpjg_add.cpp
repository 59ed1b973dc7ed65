/*
 * Adapts the shared goods picker to processing orders. One helper builds the picker's variant,
 * whose callbacks open the expansion dialog for a single product and copy the staged products
 * over; the other tells the picker which document it works on. Both read the same
 * ProcessingTarget, whose draft pointer separates an order being entered from a pending one.
 */
#include "processing/ui/cpjg_add.h"

#include "core/loginstate.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"
#include "processing/billpicker.h"
#include "processing/ui/billpicker.h"
#include "processing/ui/cpjg_sele.h"

namespace processing::ui {

namespace {

documents::ui::GoodsPickerVariant cpjgPickerVariant(const ProcessingTarget& t) {
  documents::ui::GoodsPickerVariant v =
      billPickerVariant(QStringLiteral("添加加工产品"), QStringLiteral("jxc_scjgdlb"), [t] { return t.number(); });
  v.editLine = [t](QWidget* parent, const documents::ui::LineEditRequest& r) {
    const bool add = r.mode == documents::ui::LineEditMode::StageAdd;
    // A new product has no line yet, so its id is 0; any mode other than StageAdd passes the id of
    // the line being changed.
    TF_Cpjg_Sele dialog({.mode = add ? ExpansionMode::StageAdd : ExpansionMode::StageModify,
                         .number = t.number(), .id = add ? 0 : r.lineId, .warehouse = t.warehouse, .date = t.date},
                        r.goodsCode, parent);
    return platform::showModal(&dialog) == QDialog::Accepted;
  };
  // The target is captured by value but its draft is a bare pointer, so the draft must outlive the
  // picker.
  v.copyStaged = [t](const documents::ui::GoodsPickRequest&) {
    QString refusal;
    copyStagedProducts(t.draft, t.pendingNumber, loginState().operatorName, &refusal);
    if (!refusal.isEmpty()) platform::info(refusal);
  };
  return v;
}

docs::DocTarget pickTarget(const ProcessingTarget& t) {
  docs::DocTarget d{.kind = &processingKind(), .number = t.number(), .warehouse = t.warehouse};
  if (!t.draft) d.page = docs::DocTarget::Page::Pending;
  return d;
}

}  // namespace

TF_Cpjg_Add::TF_Cpjg_Add(const ProcessingTarget& target, QWidget* parent)
    : GoodsPickerDialog(cpjgPickerVariant(target), documents::ui::GoodsPickRequest(pickTarget(target), target.draft),
                        parent) {
  setObjectName(QStringLiteral("TF_Cpjg_Add"));
}

}  // namespace processing::ui
