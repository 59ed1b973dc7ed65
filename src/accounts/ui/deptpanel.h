#pragma once
#include "accounts/ui/dept.h"
#include "documents/ui/deptpanel.h"

class QComboBox;

// The accounts' screens use the shared department panel; here "添加(F8)" opens this
// subsystem's department list directly.
namespace accounts::ui {

class DeptPanel : public documents::ui::DeptPanel {
  Q_OBJECT
 public:
  explicit DeptPanel(QWidget* parent = nullptr) : documents::ui::DeptPanel(parent, &TF_Dept::pick) {}
};

// What a document screen's department combo does with the department list's result: when
// the list was closed with "确定" the combo is filled again (names in id order, then
// "添加新部门...") and the chosen department selected; otherwise it is left as it is.
void refreshDepartmentCombo(QComboBox* combo, const DeptPickResult& result);

// Fills the registry's department list entry with TF_Dept.
void installDepartmentDialogs();

}  // namespace accounts::ui
