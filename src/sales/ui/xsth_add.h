#pragma once
#include "documents/ui/goodspicker.h"

// "增加商品(销售退货)": the goods a customer brings back (with cs_xt on only the goods of his
// checked deliveries from the return's warehouse), each staged once with quantity 1 at the
// price and cost of the sale it comes back from, tied to that sale's line; one goods through
// the return line editor; the staged rows copied into the return being entered or a pending
// one.  No stock and no duplicate test.
class TF_Xsth_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Xsth_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
