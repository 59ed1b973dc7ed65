#pragma once
#include <QString>

#include "accounts/ui/registerkit.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The cash and bank journal: tab "现金银行" lists the unchecked rows (entries are added,
// modified, deleted, checked and their vouchers shown there), tab "现金银行统计" the checked
// rows as a detail or a per-account summary (cancel and recalculation there).
namespace accounts::ui {

// The search line of one tab.
struct XjyhSearchLine : RegisterSearchLine {
  QComboBox* account = nullptr;
  QLineEdit* key = nullptr;
};

class TF_Xjyh : public RegisterScreen {
  Q_OBJECT
 public:
  explicit TF_Xjyh(QWidget* parent = nullptr);

  XjyhSearchLine line1, line2;

  QPushButton *btnView = nullptr, *btnCk = nullptr, *btnJk = nullptr, *btnZz = nullptr, *btnModi = nullptr,
              *btnDel = nullptr, *btnCheck = nullptr, *btnQcjz = nullptr;
  QPushButton* btnRecalc = nullptr;

  void searchUnchecked() override;
  void searchChecked() override;
  // Opens an entry dialog in add mode ("XC", "XJ", "XZ").
  void addEntry(const QString& prefix);
  void modifyEntry();
  void deleteEntry();
  void checkSelected() override;
  // Checks a number (every row of it) and refreshes the unchecked list.
  void checkDj(const QString& number);
  void unCheck() override;
  void recalc();
  void viewVoucher();
  void openAccounts();

 protected:
  void resetFilters(int tab) override;
  QPushButton* checkButton() const override { return btnCheck; }
};

}  // namespace accounts::ui
