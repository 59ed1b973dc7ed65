#include "purchasing/ui/cgd_add.h"

TF_Cgd_Add::TF_Cgd_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog({.caption = QStringLiteral("增加商品(采购订单)"), .editableStaging = false}, request, parent) {
  setObjectName(QStringLiteral("TF_Cgd_Add"));
}
