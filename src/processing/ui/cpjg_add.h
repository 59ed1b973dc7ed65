#pragma once
#include "documents/ui/goodspicker.h"
#include "processing/processingorders.h"

// TF_Cpjg_Add ("添加加工产品"): the products with a bill of materials that a processing order
// may take, each staged through the expansion dialog (TF_Cpjg_Sele) with its material lines;
// "确定(F5)" copies the staged products and their materials into the order being entered
// (through its draft) or into the pending order.
namespace processing::ui {

// Whom the picker serves: the order being entered (its draft) or a pending order; the order's
// receiving warehouse and date price a product without bill lines.
struct ProcessingTarget {
  documents::DraftLines* draft = nullptr;
  QString pendingNumber = {};
  QString warehouse = {};
  QString date = {};
  QString number() const { return draft ? draft->number() : pendingNumber; }
};

class TF_Cpjg_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  TF_Cpjg_Add(const ProcessingTarget& target, QWidget* parent = nullptr);
};

}  // namespace processing::ui
