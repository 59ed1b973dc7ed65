#pragma once
#include "documents/ui/documentscreen.h"

namespace sales::ui {

// What the sales order screen shows on the document-screen frame: captions, the entry lines,
// the customer panel, the pending list and its lines, the query's document and detail views
// with ordered, delivered and remaining quantities.
documents::ui::DocumentScreenDescriptor salesOrderScreenDescriptor();

}  // namespace sales::ui
