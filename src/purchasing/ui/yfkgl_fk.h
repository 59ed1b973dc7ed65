#pragma once
#include <QDialog>
#include <optional>

#include "purchasing/documentpayment.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class NumberEdit;

// "单据付款": a payment to the supplier against one purchase receipt, or a refund against one
// purchase return (purchasing/documentpayment.h).  It opens with what the document still owes
// as the amount, its handler and account preselected; the payment date may be changed only
// with the right to change payment dates (wlzk 11).  F5 saves, Esc closes, Enter moves on.
class TF_Yfkgl_Fk : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Yfkgl_Fk(const QString& documentNumber, QWidget* parent = nullptr);
  ~TF_Yfkgl_Fk() override;

  // The amount saved; nullopt while nothing was saved.
  const std::optional<double>& paidAmount() const { return paid_; }
  const purchasing::PaymentProposal& proposal() const { return proposal_; }

  QLineEdit* gldjh = nullptr;
  QDateEdit* dateCg = nullptr;
  QLineEdit* ghs_name = nullptr;
  NumberEdit* kh_ye = nullptr;
  NumberEdit* tyfje = nullptr;
  NumberEdit* tsfje = nullptr;
  NumberEdit* thkje = nullptr;
  NumberEdit* tje = nullptr;
  QComboBox* comUser = nullptr;
  QComboBox* comYhzh = nullptr;
  QLineEdit* tnote = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnExit = nullptr;

  // "保存(F5)": refusals are shown and the dialog stays; a saved payment closes it.
  void save();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  purchasing::PaymentProposal proposal_;
  std::optional<double> paid_;
};

namespace purchasing::ui {

// Opens the payment dialog for a receipt or return number; the amount paid, or nullopt when
// the operator closed it without saving.  The caller tests first whether the document still
// owes anything and reopens its list after a payment.
std::optional<double> payAgainstDocument(QWidget* parent, const QString& documentNumber);

}  // namespace purchasing::ui
