/*
 * Configures the shared goods picker for purchase orders and adds no behaviour of its own. Staged
 * rows are shown with price, discount and tax columns but cannot be edited in place, because
 * editableStaging is false.
 */
#include "purchasing/ui/cgd_add.h"

namespace {
using S = documents::ui::StagedColumn;
}

TF_Cgd_Add::TF_Cgd_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog({.caption = QStringLiteral("增加商品(采购订单)"),
                         .editableStaging = false,
                         .stagedColumns = {S::Name, S::Unit, S::Spec, S::Colour, S::Price, S::Discount, S::NetPrice,
                                           S::TaxRate, S::TaxPrice, S::Qty, S::Total},
                         .hintLines = documents::ui::kPurchaseSteps,
                         .newGoodsHint = true},
                        request, parent) {
  setObjectName(QStringLiteral("TF_Cgd_Add"));
}
