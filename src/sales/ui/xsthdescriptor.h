#pragma once
#include "documents/ui/documentscreen.h"

// What the sales return screen shows on the document-screen frame: captions, the entry,
// pending and query grids with their columns and footers, the entry's "整单退货(F7)".  The
// screen itself (`TF_Xsth`) is this description plus its overrides of the frame's hooks.
namespace sales::ui {

documents::ui::DocumentScreenDescriptor salesReturnScreenDescriptor();

}  // namespace sales::ui
