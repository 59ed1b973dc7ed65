#pragma once
#include <QString>

#include "accounts/cashjournal.h"
#include "core/ui/adminui.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QDateEdit;
class QLineEdit;
class QPushButton;
class NumberEdit;

// The cash entry dialogs: the payment-out and receipt-in twins (add, or modify one unchecked
// row) and the transfer.  Each lives for one use; savedNumber() tells the journal what was
// added.
namespace accounts::ui {

// The label-and-field rows of the small cash and account dialogs.
class CashFormRows {
 public:
  explicit CashFormRows(QWidget* owner);
  // Adds a row; returns its label.
  QLabel* add(const QString& label, QWidget* field);
  QGridLayout* grid() const { return grid_; }
  int row() const { return row_; }

 private:
  QWidget* owner_;
  QGridLayout* grid_;
  int row_ = 0;
};

class CashEntryDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  // rowId 0: a new entry; otherwise the unchecked row to modify.
  CashEntryDialog(CashEntryKind kind, qlonglong rowId, QWidget* parent);

  QComboBox* comYhzh = nullptr;
  NumberEdit* tje = nullptr;
  QComboBox* comUser = nullptr;
  QLineEdit* tnote = nullptr;
  QDateEdit* dateEdit = nullptr;
  QPushButton* btnPrint = nullptr;

  // The number of a new entry once saved ("" when nothing was added).
  const QString& savedNumber() const { return saved_; }
  void confirm();
  // The voucher of the typed values, nothing saved.
  void printVoucher();

 protected:
  bool onKey(int key) override;

 private:
  CashEntry entry() const;
  const CashEntrySide& side_;
  qlonglong rowId_;
  QString saved_;
};

class TF_Xjyh_Ck : public CashEntryDialog {
  Q_OBJECT
 public:
  explicit TF_Xjyh_Ck(qlonglong rowId = 0, QWidget* parent = nullptr);
};
class TF_Xjyh_Jk : public CashEntryDialog {
  Q_OBJECT
 public:
  explicit TF_Xjyh_Jk(qlonglong rowId = 0, QWidget* parent = nullptr);
};

class TF_Xjyh_Zz : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Xjyh_Zz(QWidget* parent = nullptr);

  QComboBox* comOut = nullptr;
  QComboBox* comIn = nullptr;
  NumberEdit* tje = nullptr;
  QComboBox* comUser = nullptr;
  QLineEdit* tnote = nullptr;
  QDateEdit* dateEdit = nullptr;

  const QString& savedNumber() const { return saved_; }
  void confirm();

 private:
  QString saved_;
};

// Previews the voucher template with the values given (and the company's, when asked).
void previewCashVoucher(const QList<QPair<QString, QString>>& values, bool withCompany, QWidget* parent,
                        const QString& templ = QStringLiteral("xjyhd"));

}  // namespace accounts::ui
