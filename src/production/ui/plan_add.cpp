/*
 * Configures the shared goods picker for production plans by supplying callbacks for listing,
 * previewing, staging, removing and copying products. Products are first staged under the
 * operator's name, and copyStaged then moves them into the draft or the pending plan. The same
 * target runs through every step and decides which of the two is served.
 */
#include "production/ui/plan_add.h"

#include "core/loginstate.h"
#include "documents/ui/billpickervariant.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"
#include "processing/billpicker.h"
#include "production/ui/plan_sele.h"

namespace production::ui {

// The callbacks keep their own copy of the target, but the draft inside it is only pointed to, so
// it must outlive the picker.
documents::ui::GoodsPickerVariant planPickerVariant(const PlanPickTarget& t) {
  documents::ui::BillPickerSource source;
  // The goods types above the lists filter nothing here.
  source.candidates = [t](const documents::GoodsListQuery& q) {
    return planCandidates(q.goodsClass, t.number(), loginState().operatorName);
  };
  source.previewRows = [](const QString& goods) { return processing::billPreviewRows(goods); };
  source.removeStaged = [](qlonglong id) { removeStagedPlanProduct(id, loginState().operatorName); };
  documents::ui::GoodsPickerVariant v = documents::ui::billPickerVariant(QStringLiteral("添加计划产品"), source);
  v.stagingTable = QStringLiteral("jxc_tempspxf");
  v.editLine = [t](QWidget* parent, const documents::ui::LineEditRequest& r) {
    // A product being added has no staged line yet, so its id is 0; a change passes the id of the
    // existing line.
    const bool add = r.mode == documents::ui::LineEditMode::StageAdd;
    TF_Plan_Sele dialog({.mode = add ? PlanLineMode::Collect : PlanLineMode::ChangeCollected, .number = t.number(),
                         .id = add ? 0 : r.lineId},
                        r.goodsCode, parent);
    return platform::showModal(&dialog) == QDialog::Accepted;
  };
  v.copyStaged = [t](const documents::ui::GoodsPickRequest&) {
    PlanCopy c;
    // An exception is turned into a refusal text, so both kinds of failure reach the operator
    // through the one message below.
    try {
      c = copyStagedPlanProducts(t.draft, t.pendingNumber, loginState().operatorName);
    } catch (const std::exception& e) {
      c.refusal = QString::fromUtf8(e.what());
    }
    if (!c.refusal.isEmpty()) platform::info(c.refusal);
  };
  return v;
}

namespace {

// A target without a draft means a stored plan, hence the pending page.
docs::DocTarget pickTarget(const PlanPickTarget& t) {
  docs::DocTarget d{.kind = &planKind(), .number = t.number()};
  if (!t.draft) d.page = docs::DocTarget::Page::Pending;
  return d;
}

}  // namespace

TF_Plan_Add::TF_Plan_Add(const PlanPickTarget& target, QWidget* parent)
    : GoodsPickerDialog(planPickerVariant(target), documents::ui::GoodsPickRequest(pickTarget(target), target.draft),
                        parent) {
  setObjectName(QStringLiteral("TF_Plan_Add"));
}

}  // namespace production::ui
