/*
 * Configures the shared line editor for purchase orders: orderVariant selects its order behaviour,
 * and the remaining options only label the window and the goods' history list.
 */
#include "purchasing/ui/cgd_sele.h"

TF_Cgd_Sele::TF_Cgd_Sele(const documents::ui::LineEditRequest& request, QWidget* parent)
    : LineEditorDialog({.caption = QStringLiteral("商品信息(采购订单)"),
                        .historyTab = QStringLiteral("该商品订货记录"),
                        .historyDate = QStringLiteral("订货日期"),
                        .historyPrice = QStringLiteral("单价"),
                        .orderVariant = true},
                       request, parent) {
  setObjectName(QStringLiteral("TF_Cgd_Sele"));
}
