#pragma once
#include <QString>

#include "core/ui/adminui.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace documents::ui {
class DatePresetMenu;
}
namespace platform::grid {
class DataGrid;
}

// The expense and income register: tab "费用及收入" lists the unchecked rows (add, modify,
// delete, check, voucher), tab "费用及收入统计" the checked rows as a detail or a summary per
// type and department (cancel there).
namespace accounts::ui {

struct FyjsrSearchLine {
  QDateEdit* from = nullptr;
  QDateEdit* to = nullptr;
  QPushButton* btnDate = nullptr;
  QComboBox* type = nullptr;
  QComboBox* dept = nullptr;
  QLineEdit* key = nullptr;  // checked tab only
  QPushButton* btnSearch = nullptr;
};

class TF_Fyjsr : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Fyjsr(QWidget* parent = nullptr);

  QTabWidget* pages = nullptr;
  FyjsrSearchLine line1, line2;
  platform::grid::DataGrid* gridDj = nullptr;
  platform::grid::DataGrid* gridDetail = nullptr;
  platform::grid::DataGrid* gridSummary = nullptr;
  QRadioButton* rMxb = nullptr;
  QRadioButton* rHzb = nullptr;
  documents::ui::DatePresetMenu* presetMenu = nullptr;

  QPushButton *btnAddFy = nullptr, *btnAddSr = nullptr, *btnModi = nullptr, *btnDel = nullptr,
              *btnCheckAll = nullptr, *btnView1 = nullptr, *btnExport1 = nullptr, *btnPrint1 = nullptr,
              *btnExit1 = nullptr;
  QPushButton *btnUnCheck = nullptr, *btnView2 = nullptr, *btnExport2 = nullptr, *btnPrint2 = nullptr,
              *btnExit2 = nullptr;
  QMenu* popup1 = nullptr;
  QMenu* popup2 = nullptr;

  void search();
  void searchUnchecked();
  void searchChecked();
  // "增加费用" / "增加收入".
  void addRow(bool income);
  void modifyRow();
  void deleteRow();
  void checkSelected();
  void checkAll();
  void unCheck();
  void viewVoucher(qlonglong rowId);
  void printList();
  void exportList();

 protected:
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  bool summaryShown() const;
  void afterEntry(const QString& saved, qlonglong printRequest);
};

}  // namespace accounts::ui
