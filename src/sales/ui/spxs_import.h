#pragma once
#include "documents/ui/excellines.h"

// "销售单数据导入": delivery lines from Excel (goods code, name, price, discount, quantity,
// remark).  A price of 0 takes the customer's price; the lines are costed for the delivery's
// warehouse on its date (under FIFO from the oldest batch).
class TF_Spxs_Import : public documents::ui::ExcelLinesDialog {
  Q_OBJECT
 public:
  explicit TF_Spxs_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};
