#pragma once
#include "documents/ui/goodspicker.h"

// "增加商品(销售订单)": the sales order's goods picker.  Several goods staged with the default
// quantity, priced for the customer and costed at the order date's cost price, the
// moving-average stock question once per pick under either costing; one goods through the
// order line editor; the staged rows (read-only here) copied into the order being entered or
// into a pending order.  "只显示所选仓库的商品信息" starts ticked.
class TF_Spdd_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Spdd_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
