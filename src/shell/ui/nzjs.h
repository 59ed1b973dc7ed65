#pragma once
#include "core/ui/adminui.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// "数据结算": closes the books up to a date after a verified copy of the set, and lists the
// summaries of the runs (jxc_nj).  Opened from the system maintenance by the administrator
// role only; the work is shell::settlement::runSettlement.
class TF_Nzjs : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Nzjs(QWidget* parent = nullptr);

  // The date goes to the end of last year, the grid is read again, "确定结算" is enabled.
  void FormActivate();
  void btn_OkClick();     // 确定结算
  void btn_ExportClick(); // 导出
  void btn_DeleClick();   // 删除
  // The label under the date: "将删除： " date " 及该日期之前的全部数据！".
  void refreshHint();

  platform::grid::DataGrid* grid() const { return cxGrid1View_; }

 protected:
  bool onKey(int key) override;

 private:
  void loadGrid();

  QDateEdit* tdate_ = nullptr;
  QLabel* hint_ = nullptr;
  QCheckBox* backupBox_ = nullptr;
  QPushButton* btn_Ok_ = nullptr;
  QPushButton* btn_Export_ = nullptr;
  QPushButton* btn_Dele_ = nullptr;
  QPushButton* btn_Exit_ = nullptr;
  platform::grid::DataGrid* cxGrid1View_ = nullptr;
};
