#pragma once
#include "documents/draftlines.h"
#include "documents/ui/goodspicker.h"

// TF_Wfjg_Add ("添加加工产品"): the products with a bill of materials an outsourcing order may
// take, by type, each staged through the product dialog (TF_Wfjg_Sele) with its material
// lines; a product staged or already on the order is not offered again.  "确定(F5)" copies the
// staged products into the order's rows and their materials into its material lines (through
// the draft: a number another operator took is given up with all the operator's rows).
namespace processing::ui {

class TF_Wfjg_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Wfjg_Add(documents::DraftLines* draft, QWidget* parent = nullptr);
};

}  // namespace processing::ui
