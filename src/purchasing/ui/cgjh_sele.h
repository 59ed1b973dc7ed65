#pragma once
#include "documents/ui/lineeditor.h"

// The purchase receipt's line editor: receipt lines (jxc_jhsp), history of checked receipts.
class TF_Cgjh_Sele : public documents::ui::LineEditorDialog {
  Q_OBJECT
 public:
  explicit TF_Cgjh_Sele(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);
};
