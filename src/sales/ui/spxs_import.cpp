/*
 * Opens the shared Excel line import for a delivery: the constructor picks the sales variant and
 * its caption and adds no behaviour of its own.
 */
#include "sales/ui/spxs_import.h"

#include "sales/ui/salesimportvariant.h"

TF_Spxs_Import::TF_Spxs_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : ExcelLinesDialog(sales::ui::salesExcelVariant(sales::SalesImportTarget::Delivery, QStringLiteral("销售单数据导入"),
                                                    request),
                       request, parent) {
  setObjectName(QStringLiteral("TF_Spxs_Import"));
}
