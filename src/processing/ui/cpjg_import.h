#pragma once
#include <QDialog>

class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}
namespace documents::ui {
class DatePresetMenu;
}

namespace processing::ui {

class TF_Cpjg;

// TF_Cpjg_Import ("生产计划单导入"): the product lines of checked plans that still have a
// remaining quantity, dated in the chosen range (this month's first to last day at opening,
// the date menu's ranges), whose plan number, order number or product contains the key, with
// the focused line's material lines; "单据导出" asks and imports the focused line's plan into
// the processing order being entered, then closes; "导出" writes the plan lines to a workbook.
// Keys: F2 searches, Esc closes.
class TF_Cpjg_Import : public QDialog {
  Q_OBJECT
 public:
  explicit TF_Cpjg_Import(TF_Cpjg* screen);

  QDateEdit* tdate1 = nullptr;
  QDateEdit* tdate2 = nullptr;
  QPushButton* btnDate = nullptr;
  documents::ui::DatePresetMenu* dateMenu = nullptr;
  QLineEdit* tKey = nullptr;
  QPushButton* btnSearch = nullptr;
  QPushButton* btnImport = nullptr;
  QPushButton* btnExport = nullptr;
  QPushButton* btnExit = nullptr;
  platform::grid::DataGrid* cxGrid1View = nullptr;  // the plan lines
  QLabel* lblProduct = nullptr;
  platform::grid::DataGrid* cxGrid2View = nullptr;  // the focused line's materials

  void search();
  void importFocusedPlan();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void loadMaterials();
  TF_Cpjg* screen_;
};

}  // namespace processing::ui
