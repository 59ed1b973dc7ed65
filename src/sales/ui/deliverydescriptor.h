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
// The goods summary of a sales query (商品编号 … 备注), the delivery's and the return's.
QList<platform::grid::GridColumn> salesSummaryColumns();

}  // namespace sales::ui
