#pragma once
#include "documents/ui/goodspicker.h"

// The gift picker: the gift goods of the delivery's warehouse, one at a time through the gift
// line editor, or quick-added (one unit, costed by the oldest whole batch or the date's cost
// price); the staged gifts are copied into the delivery as the delivery picker copies its
// lines.
class TF_Spxs_Add2 : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Spxs_Add2(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
