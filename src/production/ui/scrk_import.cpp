/*
 * Opens the shared Excel line dialog set up for production receipts, with importStagedReceiptLines
 * as its copy step.
 */
#include "production/ui/scrk_import.h"

#include "production/productionreceipts.h"

// The copy step captures the draft pointer and not the request, so the draft must still exist when
// the copy runs.
TF_Scrk_Import::TF_Scrk_Import(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : ExcelLinesDialog({.caption = QStringLiteral("采购单据导入"),
                        .templateFile = QStringLiteral("采购进货单模板.xlsx"),
                        .copy = [draft = request.draft] { return production::importStagedReceiptLines(*draft); },
                        // The title is the purchase import's: say what this one fills.
                        .notes = QStringLiteral("本窗口把Excel表中的商品导入为当前生产入库单的产品行（使用采购进货单的模板："
                                                "商品编号、商品名称、单价作为成本价、数量、批号）。")},
                       request, parent) {
  setObjectName(QStringLiteral("TF_Scrk_Import"));
}
