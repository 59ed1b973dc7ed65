#pragma once
#include "documents/ui/excellines.h"

// "销售订单数据导入": sales order lines from Excel (the delivery's workbook layout).  A price
// must be given and above 0; the lines carry no tax and the cost price of the order's date.
// It writes into the order being entered through the request's draft.
class TF_Spdd_Import : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Spdd_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
