#pragma once
#include "documents/ui/documentscreen.h"

// What the sales delivery screen shows on the document-screen frame: captions, the entry,
// pending and query grids with their columns and footers, the extra buttons.  The screen
// itself (`TF_Spxs`) is this description plus its overrides of the frame's hooks.
namespace sales::ui {

documents::ui::DocumentScreenDescriptor deliveryScreenDescriptor();
// What every sales document screen shows alike: the kind's captions and tabs, the customer
// edit "tkh" with its panel and the pending and query tabs' customer picker.
documents::ui::DocumentScreenDescriptor salesScreenBase(const docs::DocumentKind& kind, const QString& className);

// The columns of the delivered goods-ledger rows and of the query lists over them, shared by
// the delivery screen's query tab and the sales document query.
QList<platform::grid::GridColumn> deliveredAmounts();  // 单价 … 总金额
QList<platform::grid::GridColumn> deliveredLineColumns();
QList<platform::grid::GridColumn> salesDocumentViewColumns();
// The goods summary of a sales query (商品编号 … 备注), the delivery's and the return's.
QList<platform::grid::GridColumn> salesSummaryColumns();
QList<platform::grid::GridColumn> salesSummaryLowerColumns();
QList<platform::grid::GridColumn> salesDetailColumns();

}  // namespace sales::ui
