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

// The cash and bank journal: tab "现金银行" lists the unchecked rows (entries are added,
// modified, deleted, checked and their vouchers shown there), tab "现金银行统计" the checked
// rows as a detail or a per-account summary (cancel and recalculation there).
namespace accounts::ui {

// The search line of one tab.
struct XjyhSearchLine {
  QDateEdit* from = nullptr;
  QDateEdit* to = nullptr;
  QPushButton* btnDate = nullptr;
  QComboBox* account = nullptr;
  QLineEdit* key = nullptr;
  QPushButton* btnSearch = nullptr;
};

class TF_Xjyh : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Xjyh(QWidget* parent = nullptr);

  QTabWidget* pages = nullptr;
  XjyhSearchLine line1, line2;
  platform::grid::DataGrid* gridDj = nullptr;      // unchecked rows
  platform::grid::DataGrid* gridDetail = nullptr;  // checked rows
  platform::grid::DataGrid* gridSummary = nullptr;
  QRadioButton* rMxb = nullptr;
  QRadioButton* rHzb = nullptr;
  documents::ui::DatePresetMenu* presetMenu = nullptr;

  QPushButton *btnView = nullptr, *btnCk = nullptr, *btnJk = nullptr, *btnZz = nullptr, *btnModi = nullptr,
              *btnDel = nullptr, *btnCheck = nullptr, *btnQcjz = nullptr, *btnExport1 = nullptr,
              *btnPrint1 = nullptr, *btnExit1 = nullptr;
  QPushButton *btnUnCheck = nullptr, *btnRecalc = nullptr, *btnExport2 = nullptr, *btnPrint2 = nullptr,
              *btnExit2 = nullptr;
  QMenu* popup1 = nullptr;
  QMenu* popup2 = nullptr;

  // The query of the active tab.
  void search();
  void searchUnchecked();
  void searchChecked();
  // Opens an entry dialog in add mode ("XC", "XJ", "XZ").
  void addEntry(const QString& prefix);
  void modifyEntry();
  void deleteEntry();
  void checkSelected();
  // Checks a number (every row of it) and refreshes the unchecked list.
  void checkDj(const QString& number);
  void unCheck();
  void recalc();
  void viewVoucher();
  void openAccounts();
  void printList();
  void exportList();
  // The layout command of a grid ("xjyh" / "xjyhtj").
  void layoutCommand(bool checkedGrid);

 protected:
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  XjyhSearchLine& activeLine();
  bool summaryShown() const;
};

}  // namespace accounts::ui
