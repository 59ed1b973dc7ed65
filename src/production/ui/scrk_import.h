#pragma once
#include "documents/ui/excellines.h"

// TF_Scrk_Import ("采购单据导入"): production receipt lines from a workbook laid out as the
// purchase receipt's template (goods code, name, unit cost, quantity, batch number).  Rows of
// a known goods with a quantity above 0 are added to the receipt being entered (a name that
// differs from the goods' own is imported with its warning), the batch number as the line's
// remark.
class TF_Scrk_Import : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Scrk_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
