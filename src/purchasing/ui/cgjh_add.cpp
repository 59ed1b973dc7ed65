/*
 * Sets up the shared goods picker for receipts: staged rows may be edited in the grid, everything
 * else is inherited behaviour.
 */
#include "purchasing/ui/cgjh_add.h"

TF_Cgjh_Add::TF_Cgjh_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog({.caption = QStringLiteral("增加商品(采购进货)"),
                         .editableStaging = true,
                         .hintLines = documents::ui::kPurchaseSteps,
                         .newGoodsHint = true},
                        request, parent) {
  setObjectName(QStringLiteral("TF_Cgjh_Add"));
}
