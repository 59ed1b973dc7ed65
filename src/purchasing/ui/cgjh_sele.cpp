/*
 * The shared line editor with the receipt's captions; it is not the order variant and names no
 * history kind, so that stays at its default.
 */
#include "purchasing/ui/cgjh_sele.h"

TF_Cgjh_Sele::TF_Cgjh_Sele(const documents::ui::LineEditRequest& request, QWidget* parent)
    : LineEditorDialog({.caption = QStringLiteral("商品信息(采购进货)"),
                        .historyTab = QStringLiteral("该商品进货记录"),
                        .historyDate = QStringLiteral("供货日期"),
                        .historyPrice = QStringLiteral("采购单价"),
                        .orderVariant = false},
                       request, parent) {
  setObjectName(QStringLiteral("TF_Cgjh_Sele"));
}
