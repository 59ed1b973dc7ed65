#pragma once
#include "documents/ui/documentscreen.h"

// What the purchase order screen shows on the document-screen frame: captions, the entry,
// pending and query grids (the query's document view with each line's ordered, received and
// remaining quantities, and its detail view).  The screen itself is `TF_Cgd`.
namespace purchasing::ui {

documents::ui::DocumentScreenDescriptor orderScreenDescriptor();

}  // namespace purchasing::ui
