#pragma once
#include "purchasing/ui/modidatejh.h"

// "修改开单日期" of a pending purchase order: date (a new date gives a new number, the lines
// follow), warehouse, supplier, handler, remark, settlement, payment account and paid amount.
// A stored value missing from its list is kept; an order checked meanwhile is refused.
class TF_Cgd_Modi : public purchasing::ui::PurchaseHeaderDialog {
  Q_OBJECT
 public:
  TF_Cgd_Modi(const documents::StoredHeader& header, QWidget* parent = nullptr);

 protected:
  bool saveHeader() override;
};
