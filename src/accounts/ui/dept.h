#pragma once
#include <QString>

#include "core/ui/adminui.h"
#include "documents/ui/deptpanel.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// The department list (administration screen and picker) and its add/modify dialog.
// Instead of a shared caller tag, the list hands its caller a typed result
// (documents::ui::DeptPickResult), and each caller refreshes its own list or combo from that.
namespace accounts::ui {

using DeptPickResult = documents::ui::DeptPickResult;

class TF_Dept : public adminui::AdminDialog {
  Q_OBJECT
 public:
  explicit TF_Dept(QWidget* parent = nullptr);

  // Opens the list modally and answers what the caller refreshes from.
  static DeptPickResult pick(QWidget* parent);

  QLineEdit* txtKey = nullptr;
  QPushButton* btnQuery = nullptr;
  platform::grid::DataGrid* cxGrid = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnModi = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnExit = nullptr;

  void refresh();
  void addDepartment();
  void modifyDepartment();
  void deleteDepartment();
  void confirm();
  const DeptPickResult& result() const { return result_; }

 protected:
  void showEvent(QShowEvent* event) override;
  bool onKey(int key) override;

 private:
  void select(const QString& code);
  DeptPickResult result_;
};

// Add (code "") or modify the department `code`.
class TF_Dept_Sele : public adminui::AdminDialog {
  Q_OBJECT
 public:
  TF_Dept_Sele(const QString& code, QWidget* parent = nullptr);

  QLineEdit* txtName = nullptr;

  void confirm();
  // The code saved ("" until saved).
  const QString& savedCode() const { return saved_; }

 private:
  QString code_;
  QString saved_;
};

// Fills a department combo: names in id order keyed by code, then "添加新部门..." when asked,
// and selects `code` (no selection when absent or empty).
void fillDepartmentCombo(QComboBox* combo, bool withAddItem, const QString& code = {});

}  // namespace accounts::ui
