#pragma once
#include <QFrame>
#include <QString>

#include "accounts/ui/dept.h"

class QComboBox;
class QLineEdit;
class QPushButton;
namespace platform::grid {
class DataGrid;
}

// The department panel the production, processing, outsourcing and plan screens lay over
// their pages: a search on name or code, the departments, "确定(F5)", "退出(Esc)" and
// "添加(F8)" (the department list).  The host forwards its keys while the panel shows
// (handleKey) and takes the choice from `chosen`.
namespace accounts::ui {

class DeptPanel : public QFrame {
  Q_OBJECT
 public:
  explicit DeptPanel(QWidget* parent = nullptr);

  QLineEdit* tbmkey = nullptr;
  platform::grid::DataGrid* cxGridDept = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnExit = nullptr;
  QPushButton* btnAdd = nullptr;

  // Shows the panel over its parent with the filter cleared and the list read again;
  // "添加(F8)" only when adding is allowed (the entry page of the host).
  void open(bool allowAdd);
  // F2 focuses the search, F5 confirms, F8 adds (while shown), Esc hides; true when used.
  bool handleKey(int key);
  void confirm();
  void addDepartment();
  // The departments read again (after a change elsewhere), filter kept.
  void reload();

 signals:
  // "确定(F5)" or a double-click on a row.
  void chosen(const QString& code, const QString& name);
  // The department list opened by "添加(F8)" closed; the panel's own list is already read
  // again when it changed.
  void listClosed(const accounts::ui::DeptPickResult& result);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void applyFilter();
};

// What a document screen's department combo does with the department list's result: when
// the list was closed with "确定" the combo is filled again (names in id order, then
// "添加新部门...") and the chosen department selected; otherwise it is left as it is.
void refreshDepartmentCombo(QComboBox* combo, const DeptPickResult& result);

}  // namespace accounts::ui
