#pragma once
#include "documents/ui/goodspicker.h"

// The purchase receipt's goods picker: the staged grid is editable in place.
class TF_Cgjh_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Cgjh_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
