/*
 * Opens the shared Excel import with the order target, so that workbook rows are staged and copied
 * as order lines rather than delivery lines.
 */
#include "sales/ui/spdd_import.h"

#include "sales/ui/salesimportvariant.h"

TF_Spdd_Import::TF_Spdd_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : ExcelLinesDialog(sales::ui::salesExcelVariant(sales::SalesImportTarget::Order, QStringLiteral("销售订单数据导入"),
                                                    request),
                       request, parent) {
  setObjectName(QStringLiteral("TF_Spdd_Import"));
}
