#pragma once
#include <QDialog>
#include <QString>
#include <optional>

#include "processing/outsourcingreceipts.h"
#include "processing/ui/billpreview.h"

class QLabel;
class QLineEdit;

// TF_Wfsh_Sele ("添加产品"): one line of an outsourcing receipt, for the order row it receives:
// the quantity received, the processing price, the amount paid and a remark, beside the row's
// outsourced and received quantities.  Typing the quantity or the price sets the paid amount
// to quantity × price.  "确定(F5)" refuses a quantity not above 0, asks before receiving more
// than the row's open quantity (what was returned counts as closed), and writes the line the
// target names (a staged line, a line of the receipt being entered, or a pending line).
namespace processing::ui {

class TF_Wfsh_Sele : public QuantityDialog {
  Q_OBJECT
 public:
  explicit TF_Wfsh_Sele(ReceiptLineTarget target, QWidget* parent = nullptr);

  // "确定(F5)": false (after saying why) when refused or the question was answered "否".
  bool confirm() override;

  QLineEdit* tdj = nullptr;
  QLineEdit* tyfje = nullptr;
  QLineEdit* tbz = nullptr;
  QLineEdit* tshsl = nullptr;
  QLineEdit* twfsl = nullptr;

 private:
  void proposePaid();
  ReceiptLineTarget target_;
  std::optional<ReceiptLineStart> start_;
};

}  // namespace processing::ui
