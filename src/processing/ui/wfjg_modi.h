#pragma once
#include "processing/ui/billpreview.h"

// TF_Wfjg_Modi ("材料信息"): the whole quantity of one material line of a pending outsourcing
// order ("需要数量："), tested against the material's own stock in the line's warehouse and
// refused when not above 0; the line's per-unit quantity and cost stay, the product's cost
// follows.
namespace processing::ui {

class TF_Wfjg_Modi : public QuantityDialog {
  Q_OBJECT
 public:
  explicit TF_Wfjg_Modi(qlonglong lineId, QWidget* parent = nullptr);

  // "确定(F5)": false (after saying why) when refused; the dialog closes rejected when the
  // order was checked or deleted meanwhile.
  bool confirm() override;

 private:
  qlonglong lineId_;
};

}  // namespace processing::ui
