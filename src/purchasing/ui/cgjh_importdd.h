#pragma once
#include "documents/draftlines.h"
#include "documents/ui/orderimportdialog.h"

// "导入采购订单": checked orders, or all their lines, with what is still to be received; a whole
// order or the chosen lines go into the purchase receipt being entered, through its draft.
// Afterwards the receipt takes the header fields the order gives (header()); after a whole
// order also its number as source number (wholeOrder()).  The shared order import, with the
// receipt's names and the purchase order's rules.
class TF_Cgjh_ImportDD : public documents::ui::OrderImportDialog {
  Q_OBJECT
 public:
  explicit TF_Cgjh_ImportDD(documents::DraftLines& receipt, QWidget* parent = nullptr);

  QComboBox* comCk3 = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // orders
  platform::grid::DataGrid* cxGrid2View = nullptr;  // the selected order's lines
  platform::grid::DataGrid* cxGrid3View = nullptr;  // line view
};
