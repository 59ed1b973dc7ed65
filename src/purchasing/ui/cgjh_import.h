#pragma once
#include "documents/ui/excellines.h"

// Receipt lines from Excel: a known goods without a price takes its proposed purchase price.
class TF_Cgjh_Import : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Cgjh_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
