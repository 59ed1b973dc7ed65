#include "production/ui/scrk_import.h"

#include "production/productionreceipts.h"

TF_Scrk_Import::TF_Scrk_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : ExcelLinesDialog({.caption = QStringLiteral("采购单据导入"),
                        .templateFile = QStringLiteral("采购进货单模板.xlsx"),
                        .copy = [draft = request.draft] { production::importStagedReceiptLines(*draft); }},
                       request, parent) {
  setObjectName(QStringLiteral("TF_Scrk_Import"));
}
