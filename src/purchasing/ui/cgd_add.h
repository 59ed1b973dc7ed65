#pragma once
#include "documents/ui/goodspicker.h"

// The purchase order's goods picker: staged rows change only through the line editor.
class TF_Cgd_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Cgd_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
