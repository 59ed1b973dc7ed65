#pragma once
#include "documents/ui/excellines.h"

// TF_Plan_Import ("生产计划单据导入"): products and planned quantities from a workbook (code,
// name, quantity by position) into the plan being entered, each with the material lines of its
// bill; a product already on the plan or earlier in the sheet is not imported.
namespace production::ui {

class TF_Plan_Import : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Plan_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};

}  // namespace production::ui
