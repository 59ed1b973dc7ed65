#pragma once
#include "sales/ui/spxs_sele.h"

// The gift line editor: a gift ("(赠品)") in the goods' base unit at price 0, undiscounted and
// untaxed; only quantity and note are entered and, under FIFO costing, the batch chosen on the
// batch tab.  On OK the gift checks (stock refused or asked by cs_kc; a short batch always
// asked), then the line goes where the request says with its cost.
class TF_Spxs_Sele2 : public SaleLineEditor {
  Q_OBJECT
 public:
  explicit TF_Spxs_Sele2(const documents::ui::LineEditRequest& request, QWidget* parent = nullptr);

 protected:
  bool acceptLine(documents::EditedLine& line, double need) override;
};
