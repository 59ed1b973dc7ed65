/*
 * Gives the shared Excel import dialog the order's caption and its workbook template, adding no
 * logic.
 */
#include "purchasing/ui/cgd_import.h"

TF_Cgd_Import::TF_Cgd_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : ExcelLinesDialog({.caption = QStringLiteral("采购单据导入"), .templateFile = QStringLiteral("采购进货单模板.xlsx")},
                       request, parent) {
  setObjectName(QStringLiteral("TF_Cgd_Import"));
}
