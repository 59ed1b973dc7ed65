#pragma once
#include "documents/ui/headerchange.h"
#include "sales/orders.h"

class QComboBox;
class QLineEdit;

// "修改开单日期" of a pending sales order: date (a new date gives a new number, the lines
// follow in the same transaction), customer, warehouse (refused while a goods of the order has
// no stock row there), handler, remark, settlement, receiving account and received amount.  A
// stored value missing from its list is kept; an order checked meanwhile is refused.  The
// order screen's entry tab keeps its own number and draft lines.
class TF_Spdd_Modi : public documents::ui::TradeHeaderDialog {
  Q_OBJECT
 public:
  TF_Spdd_Modi(const sales::SalesOrderHeader& header, QWidget* parent = nullptr);

  // The number the order has after a save.
  const QString& savedNumber() const { return savedNumber_; }

 protected:
  bool saveHeader() override;

 private:
  sales::SalesOrderHeader stored_;
  QString savedNumber_;
  QComboBox* comKh = nullptr;
  QComboBox* comCk2 = nullptr;
};
