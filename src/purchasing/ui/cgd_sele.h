#pragma once
#include "documents/ui/lineeditor.h"

// The purchase order's line editor: order lines (jxc_cgsp), history of checked orders, the
// tax price kept unrounded and the received quantity always the quantity.
class TF_Cgd_Sele : public documents::ui::LineEditorDialog {
  Q_OBJECT
 public:
  explicit TF_Cgd_Sele(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);
};
