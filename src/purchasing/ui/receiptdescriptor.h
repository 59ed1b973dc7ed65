#pragma once
#include "documents/ui/documentscreen.h"

// What the purchase receipt screen shows on the document-screen frame: captions, the entry,
// pending and query grids with their columns and footers, the extra buttons.  The screen
// itself (`TF_Cgjh`) is this description plus its overrides of the frame's hooks.
namespace purchasing::ui {

documents::ui::DocumentScreenDescriptor receiptScreenDescriptor();

}  // namespace purchasing::ui
