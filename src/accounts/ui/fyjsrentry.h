#pragma once
#include <QString>

#include "accounts/expenses.h"
#include "core/ui/adminui.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QToolButton;
class NumberEdit;

// The expense and income twins: a new row, or one unchecked row modified.  Each lives for
// one use; after it closes the register reads what was saved and whether a voucher was asked.
namespace accounts::ui {

class FyjsrEntryDialog : public adminui::AdminDialog {
  Q_OBJECT
 public:
  // rowId 0: a new row; otherwise the unchecked row to modify.
  FyjsrEntryDialog(ExpenseKind kind, qlonglong rowId, QWidget* parent);

  QComboBox* comLx = nullptr;
  QToolButton* btnLx = nullptr;
  NumberEdit* tje = nullptr;
  QComboBox* comUser = nullptr;
  QComboBox* comYhzh = nullptr;
  QComboBox* comDept = nullptr;
  QLineEdit* tnote = nullptr;
  QDateEdit* dateEdit = nullptr;
  QPushButton* btnPrint = nullptr;

  // The number saved ("" when nothing was saved).
  const QString& savedNumber() const { return saved_; }
  // The row whose voucher the register prints after closing (0: none).
  qlonglong printRequest() const { return printRequest_; }

  // "确定(F5)": true when saved (the dialog closes).
  bool confirm();
  // "打印(F4)": saves, then closes asking for the voucher; a refused save keeps the dialog
  // open with what was typed.
  void saveAndPrint();
  // The type button: the type list of this side, then the type combo refilled.
  void openTypes();
  // "添加新部门...": the department list, then the combo refilled with its choice.
  void addDepartment();

 protected:
  bool onKey(int key) override;

 private:
  void fillTypes();
  const ExpenseSide& side_;
  qlonglong rowId_;
  QString saved_;
  qlonglong printRequest_ = 0;
};

class TF_Fyjsr_Add : public FyjsrEntryDialog {
  Q_OBJECT
 public:
  explicit TF_Fyjsr_Add(qlonglong rowId = 0, QWidget* parent = nullptr);
};
class TF_Fyjsr_Add1 : public FyjsrEntryDialog {
  Q_OBJECT
 public:
  explicit TF_Fyjsr_Add1(qlonglong rowId = 0, QWidget* parent = nullptr);
};

}  // namespace accounts::ui
