#pragma once
#include "documents/draftlines.h"
#include "documents/ui/orderimportdialog.h"

// "导入销售订单": checked sales orders, or all their lines, with what is still to be delivered; a
// whole order or the chosen lines go into the delivery being entered, through its draft, and
// are costed there.  Afterwards the delivery takes the header the order gives (header(), the
// order of the first chosen line for selected lines); after a whole order also its number as
// source number (wholeOrder()).  The shared order import, with the delivery's names and the
// sales order's rules.
//
// Opened as: TF_Spxs_ImportDD importer(deliveryDraft, parent); platform::showModal(&importer);
class TF_Spxs_ImportDD : public documents::ui::OrderImportDialog {
  Q_OBJECT
 public:
  explicit TF_Spxs_ImportDD(documents::DraftLines& delivery, QWidget* parent = nullptr);

  platform::grid::DataGrid* cxGrid1View = nullptr;   // orders
  platform::grid::DataGrid* cxGrid11View = nullptr;  // the current order's lines
  platform::grid::DataGrid* cxGrid21View = nullptr;  // line view
  QLabel* ghsname = nullptr;
};
