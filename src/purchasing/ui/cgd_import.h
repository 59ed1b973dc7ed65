#pragma once
#include "documents/ui/excellines.h"

// Order lines from Excel: the receipt's workbook layout; an empty price stays 0 and the batch
// column goes into the line note.
class TF_Cgd_Import : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Cgd_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
