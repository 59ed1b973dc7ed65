#pragma once
#include <QString>

#include "accounts/ui/registerkit.h"

class QComboBox;
class QLineEdit;
class QPushButton;

// The expense and income register: tab "费用及收入" lists the unchecked rows (add, modify,
// delete, check, voucher), tab "费用及收入统计" the checked rows as a detail or a summary per
// type and department (cancel there).
namespace accounts::ui {

struct FyjsrSearchLine : RegisterSearchLine {
  QComboBox* type = nullptr;
  QComboBox* dept = nullptr;
  QLineEdit* key = nullptr;  // checked tab only
};

class TF_Fyjsr : public RegisterScreen {
  Q_OBJECT
 public:
  explicit TF_Fyjsr(QWidget* parent = nullptr);

  FyjsrSearchLine line1, line2;

  QPushButton *btnAddFy = nullptr, *btnAddSr = nullptr, *btnModi = nullptr, *btnDel = nullptr,
              *btnCheckAll = nullptr, *btnView1 = nullptr;
  QPushButton* btnView2 = nullptr;

  void searchUnchecked() override;
  void searchChecked() override;
  // "增加费用" / "增加收入".
  void addRow(bool income);
  void modifyRow();
  void deleteRow();
  void checkSelected() override;
  void checkAll();
  void unCheck() override;
  void viewVoucher(qlonglong rowId);

 protected:
  void resetFilters(int tab) override;
  QPushButton* checkButton() const override { return btnCheckAll; }

 private:
  void afterEntry(const QString& saved, qlonglong printRequest);
};

}  // namespace accounts::ui
