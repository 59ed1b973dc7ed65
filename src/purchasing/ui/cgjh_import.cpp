/*
 * The shared Excel line import set up for receipts, with its own template and price completion on;
 * the rest is inherited.
 */
#include "purchasing/ui/cgjh_import.h"

TF_Cgjh_Import::TF_Cgjh_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : ExcelLinesDialog({.caption = QStringLiteral("采购单据导入"),
                        .templateFile = QStringLiteral("采购进货单模板.xlsx"),
                        .completePrice = true},
                       request, parent) {
  setObjectName(QStringLiteral("TF_Cgjh_Import"));
}
