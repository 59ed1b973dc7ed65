#pragma once
#include "documents/ui/goodspicker.h"

// The delivery goods picker: several goods staged with the default quantity, priced for the
// customer and costed for the warehouse (under FIFO from the oldest batch with a unit left),
// the stock question once per pick; one goods through the delivery line editor; the staged
// rows copied with their costs into the delivery.
class TF_Spxs_Add : public documents::ui::GoodsPickerDialog {
  Q_OBJECT
 public:
  explicit TF_Spxs_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent = nullptr);
};

// The delivery pickers' confirmation: the staged rows into the delivery being entered (through
// its draft) or into the pending delivery the request names.
void copyDeliveryStaging(const documents::ui::GoodsPickRequest& request);

// The goods list of the delivery pickers, which the order picker shares: the customer's and the
// warehouse's goods on their check boxes ("显示当前客户的商品", "显示当前仓库的商品").
void useDeliveryGoodsList(documents::ui::GoodsPickerVariant& variant);
