#pragma once
#include "documents/ui/goodspicker.h"
#include "production/plans.h"

// TF_Plan_Add ("添加计划产品"): the goods with a bill of materials that a production plan may
// take (neither collected nor on the plan), each collected through TF_Plan_Sele with its
// material lines; "确定(F5)" copies the collected products and their materials into the plan
// being entered (through its draft) or into the pending plan.
namespace production::ui {

// Whom the picker serves: the plan being entered (its draft) or a pending plan.
struct PlanPickTarget {
  documents::DraftLines* draft = nullptr;
  QString pendingNumber = {};
  QString number() const { return draft ? draft->number() : pendingNumber; }
};

documents::ui::GoodsPickerVariant planPickerVariant(const PlanPickTarget& target);

class TF_Plan_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  TF_Plan_Add(const PlanPickTarget& target, QWidget* parent = nullptr);
};

}  // namespace production::ui
