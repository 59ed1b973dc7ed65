#pragma once
#include <QString>
#include <functional>

#include "documents/ui/deptpanel.h"
#include "documents/ui/stockscreen.h"

// The department of a stock document's entry tab (the production receipt's, order's and plan's
// producing one, the department issue's receiving one): its name, read-only ("tBmmc", at most 16
// characters), the button ("btnBm") that shows the department panel over the screen with
// "添加(F8)", and the panel.
namespace documents::ui {

struct DeptField {
  QLineEdit* name = nullptr;
  QPushButton* button = nullptr;
  DeptPanel* panel = nullptr;
};

// Builds the field on the entry tab `tab` and its panel over `host`; each choice on the panel
// shows its name and goes to `chosen` (code, name).
DeptField makeDeptField(QWidget* host, QWidget* tab, const std::function<void(const QString&, const QString&)>& chosen);

// A new document's department: the one chosen last (`lastCode`) while it still exists, else
// the first in list order; the panel hidden and the name shown.  Answers its code ("" without
// departments).
QString startDepartment(const DeptField& field, const QString& lastCode);

// A stock document screen whose entry tab starts with the producing department ("生产部门："
// before the warehouse): the field, and the chosen department's code in currentDeptSn.
class DeptStockScreen : public StockDocumentScreen {
  Q_OBJECT
 public:
  DeptStockScreen(DocumentScreenDescriptor desc, const StockDocumentRules& rules, QWidget* parent = nullptr);

  QLineEdit* tBmmc = nullptr;
  QPushButton* btnBm = nullptr;
  DeptPanel* deptPanel = nullptr;
  QString currentDeptSn;

 protected:
  // A choice on the panel (its name already shown): the entry's department.
  virtual void departmentChosen(const QString& code, const QString& name);
  // A new document keeps the department chosen last while it exists, else takes the first.
  void startDepartment();

 private:
  DeptField dept_;
};

}  // namespace documents::ui
