#pragma once
#include "documents/ui/goodspicker.h"

// The purchase return's goods picker: what can be returned from the warehouse (by the supplier
// limit and negative stock), several goods staged with quantity 1 after the stock test, under
// FIFO each tied to its oldest batch; one goods through the return's line editor.
class TF_Cgth_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Cgth_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
