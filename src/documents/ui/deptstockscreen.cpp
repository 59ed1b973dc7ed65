/*
 * Gives a stock document's entry tab its department field and keeps the code behind the name shown
 * there. makeDeptField connects the button to the panel and the panel to the name box and the
 * caller's function. A choice ends in currentDeptSn, and the next startDepartment() passes that
 * code back in as the one to prefer.
 */
#include "documents/ui/deptstockscreen.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "documents/departments.h"
#include "documents/ui/deptpanel.h"

namespace documents::ui {

DeptField makeDeptField(QWidget* host, QWidget* tab, const std::function<void(const QString&, const QString&)>& chosen) {
  DeptField f;
  f.name = new QLineEdit(tab);
  f.name->setObjectName(QStringLiteral("tBmmc"));
  f.name->setReadOnly(true);
  f.name->setMaxLength(16);
  f.button = new QPushButton(QStringLiteral("..."), tab);
  f.button->setObjectName(QStringLiteral("btnBm"));
  f.button->setAutoDefault(false);
  f.panel = new DeptPanel(host);
  // The connections capture these two pointers, because `f` is a local that is gone when they run.
  DeptPanel* panel = f.panel;
  QLineEdit* name = f.name;
  QObject::connect(f.button, &QPushButton::clicked, panel, [panel] { panel->open(true); });
  QObject::connect(panel, &DeptPanel::chosen, name, [name, chosen](const QString& code, const QString& text) {
    name->setText(text);
    chosen(code, text);
  });
  return f;
}

QString startDepartment(const DeptField& f, const QString& lastCode) {
  f.panel->hide();
  const std::vector<documents::DepartmentRow> depts = documents::departmentRows();
  // With departments 01, 02, 03 a last code of 02 moves the pointer from 01 to 02; a deleted 05
  // leaves it on 01.
  const documents::DepartmentRow* dept = depts.empty() ? nullptr : &depts.front();
  for (const documents::DepartmentRow& d : depts)
    if (d.code == lastCode) dept = &d;
  f.name->setText(dept ? dept->name : QString());
  return dept ? dept->code : QString();
}

DeptStockScreen::DeptStockScreen(DocumentScreenDescriptor desc, const StockDocumentRules& rules, QWidget* parent)
    : StockDocumentScreen(std::move(desc), rules, parent) {
  // The call is made when a department is chosen, so it reaches a derived screen's override.
  dept_ = makeDeptField(this, cxTab1, [this](const QString& code, const QString& name) { departmentChosen(code, name); });
  tBmmc = dept_.name;
  btnBm = dept_.button;
  deptPanel = dept_.panel;
  // Each insertion goes to index 0, so they run from right to left: the tab shows label, name,
  // button, then what the row held before.
  if (auto* header = qobject_cast<QBoxLayout*>(cxTab1->layout()->itemAt(0)->layout())) {
    header->insertWidget(0, btnBm);
    header->insertWidget(0, tBmmc);
    header->insertWidget(0, new QLabel(QStringLiteral("生产部门："), cxTab1));
  }
}

void DeptStockScreen::departmentChosen(const QString& code, const QString&) { currentDeptSn = code; }

void DeptStockScreen::startDepartment() { currentDeptSn = documents::ui::startDepartment(dept_, currentDeptSn); }

}  // namespace documents::ui
