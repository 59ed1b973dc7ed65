#pragma once
#include "documents/ui/documentscreen.h"
#include "documents/ui/gridcolumns.h"

// What the purchase receipt screen shows on the document-screen frame: captions, the entry,
// pending and query grids with their columns and footers, the extra buttons.  The screen
// itself (`TF_Cgjh`) is this description plus its overrides of the frame's hooks.
namespace purchasing::ui {

// The column sets the receipt and return queries share, beside the document screens' short
// forms (documents/ui/gridcolumns.h).
namespace columns {
using namespace documents::ui::columns;
// 单价, 数量, 金额, 税率, 含税单价, 税额, 总金额 of goods-ledger rows.
QList<platform::grid::GridColumn> ledgerAmounts();
// The query's lists over the goods ledger: a document's lines, the per-goods summary and its
// lower list of one goods, the detail view.
QList<platform::grid::GridColumn> ledgerLineColumns();
QList<platform::grid::GridColumn> goodsSummaryColumns();
QList<platform::grid::GridColumn> goodsSummaryLowerColumns();
QList<platform::grid::GridColumn> ledgerDetailColumns();
}  // namespace columns


documents::ui::DocumentScreenDescriptor receiptScreenDescriptor();

}  // namespace purchasing::ui
