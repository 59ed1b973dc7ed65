#pragma once
#include "documents/ui/documentscreen.h"

// What the purchase return screen shows on the document-screen frame: captions, the entry,
// pending and query grids.  The screen itself (`TF_Cgth`) is this description plus its
// overrides of the frame's hooks.
namespace purchasing::ui {

documents::ui::DocumentScreenDescriptor returnScreenDescriptor();

}  // namespace purchasing::ui
