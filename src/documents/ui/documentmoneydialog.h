#pragma once
#include <QDialog>
#include <functional>
#include <optional>

#include "core/documentmoney.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class NumberEdit;

namespace documents::ui {

// Money against one stored document ("单据收款" / "单据付款", core/documentmoney.h).  It opens
// with what the document still owes as the amount, its handler (or the first staff member)
// and its account (none when that is not in the list) preselected; the date may be changed
// only with the right to change receipt and payment dates (wlzk 11).  F5 saves, Esc closes,
// Enter moves on.  The receipt and payment dialogs are this class with their texts, chosen
// by the money document's prefix ("SK" or "FK").
class MoneyAgainstDocumentDialog : public QDialog {
  Q_OBJECT
 public:
  MoneyAgainstDocumentDialog(const QString& moneyPrefix, const QString& documentNumber, QWidget* parent = nullptr);
  ~MoneyAgainstDocumentDialog() override;

  // The amount saved; nullopt while nothing was saved.
  const std::optional<double>& paidAmount() const { return paid_; }
  const docs::DocumentMoneyProposal& proposal() const { return proposal_; }

  QLineEdit* gldjh = nullptr;
  QDateEdit* dateCg = nullptr;
  QLineEdit* partnerName = nullptr;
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

  // "保存(F5)": refusals are shown and the dialog stays; saved money closes it.
  void save();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  docs::DocumentMoneyProposal proposal_;
  std::optional<double> paid_;
  QString waiting_;  // the saved money document waits for its check in the register
};

// Opens the dialog of the number's side (TF_Yskgl_Sk for a sale or sales return, TF_Yfkgl_Fk
// for a purchase receipt or return); the amount recorded, or nullopt when the operator closed
// it without saving.  The caller tests first whether the document still has money open and
// reopens its list after money was recorded.
std::optional<double> moneyAgainstDocument(QWidget* parent, const QString& documentNumber);

// The receipt against one sales document (TF_Yskgl_Sk) and the payment against one purchase
// document (TF_Yfkgl_Fk) that the ledgers and the document queries open for the focused row.
// Each entry is given the document number and answers the amount recorded (nothing when the
// dialog was left without saving); both start as moneyAgainstDocument, and tests put their
// own here.
using DocumentMoneyDialog = std::function<std::optional<double>(QWidget* parent, const QString& documentNumber)>;
DocumentMoneyDialog& documentReceiptDialog();  // TF_Yskgl_Sk
DocumentMoneyDialog& documentPaymentDialog();  // TF_Yfkgl_Fk

}  // namespace documents::ui

// "单据收款": money received from the customer against one sale (XS) or sales return (XT).
class TF_Yskgl_Sk : public documents::ui::MoneyAgainstDocumentDialog {
  Q_OBJECT
 public:
  explicit TF_Yskgl_Sk(const QString& documentNumber, QWidget* parent = nullptr);
};

// "单据付款": money paid to the supplier against one purchase receipt (CJ) or return (CT).
class TF_Yfkgl_Fk : public documents::ui::MoneyAgainstDocumentDialog {
  Q_OBJECT
 public:
  explicit TF_Yfkgl_Fk(const QString& documentNumber, QWidget* parent = nullptr);
};
