#pragma once
#include <QString>

#include "processing/outsourcingreceipts.h"
#include "processing/ui/billpreview.h"

class QLabel;
class QLineEdit;
class QPushButton;

// TF_Wfsh_Sele ("添加产品"): one line of an outsourcing receipt, against the order row it
// receives: the quantity received, the processing price, the amount paid and a remark, beside
// the row's outsourced and already received quantities.  Four modes: a new or a staged line of
// the picker (StageAdd, StageModify), a line of the receipt being entered (Modify) and a line
// of a pending receipt (PendingLine).  Typing the quantity or the price proposes the paid
// amount again; "确定(F5)" refuses a quantity not above 0 and asks before receiving more than
// the row still has open.
namespace processing::ui {

class TF_Wfsh_Sele : public ProductDialog {
  Q_OBJECT
 public:
  TF_Wfsh_Sele(ReceiptLineTarget target, QWidget* parent = nullptr);

  // "确定(F5)": false (after saying why) when refused, answered "否" or the line is gone.
  bool confirm() override;
  // The paid amount proposed from the quantity and the price typed.
  void proposePaid();

  QLabel* lgsn = nullptr;
  QLineEdit* tsl = nullptr;
  QLineEdit* tdj = nullptr;
  QLineEdit* tyfje = nullptr;
  QLineEdit* tbz = nullptr;
  QLineEdit* tshsl = nullptr;
  QLineEdit* twfsl = nullptr;

 private:
  ReceiptLineValues values() const;
  ReceiptLineTarget target_;
  OrderRowFacts row_;
};

}  // namespace processing::ui
