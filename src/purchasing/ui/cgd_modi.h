#pragma once
#include "documents/ui/headerchange.h"
#include "purchasing/pendingheader.h"

class QComboBox;
class QLineEdit;

// "修改开单日期" of a pending purchase order: date (a new date gives a new number, the lines
// follow), warehouse, supplier, handler, remark, settlement, payment account and paid amount.
// A stored value missing from its list is kept; an order checked meanwhile is refused.
class TF_Cgd_Modi : public documents::ui::HeaderChangeDialog {
  Q_OBJECT
 public:
  TF_Cgd_Modi(const purchasing::StoredHeader& header, QWidget* parent = nullptr);

 protected:
  bool saveHeader() override;

 private:
  purchasing::StoredHeader stored_;
  QComboBox* comCk2 = nullptr;
  QComboBox* comGhs = nullptr;
  QComboBox* comUser = nullptr;
  QComboBox* comJsfs = nullptr;
  QComboBox* comYhzh = nullptr;
  QLineEdit* tnote = nullptr;
  QLineEdit* tyfje = nullptr;
  QLineEdit* tsfje = nullptr;
};
