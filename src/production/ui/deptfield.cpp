#include "production/ui/deptfield.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookssql.h"
#include "documents/ui/deptpanel.h"
#include "production/deptissues.h"

namespace production::ui {

DeptField installDeptField(QWidget* screen, QWidget* entryTab, QBoxLayout* header, QComboBox* warehouse, QWidget* total,
                           const QString& caption, QString* selected) {
  DeptField f;
  f.name = new QLineEdit(entryTab);
  f.name->setObjectName(QStringLiteral("tBmmc"));
  f.name->setReadOnly(true);
  f.name->setMaxLength(16);
  f.button = new QPushButton(QStringLiteral("..."), entryTab);
  f.button->setObjectName(QStringLiteral("btnBm"));
  f.totalCaption = new QLabel(QStringLiteral("总成本："), entryTab);
  if (header) {
    const int at = header->indexOf(warehouse) + 1;
    header->insertWidget(at, f.button);
    header->insertWidget(at, f.name);
    header->insertWidget(at, new QLabel(caption, entryTab));
    header->addWidget(f.totalCaption);
    header->addWidget(total);
  }
  // The panel over the tabs; "添加(F8)" only from the entry tab.
  f.panel = new documents::ui::DeptPanel(screen);
  QObject::connect(f.button, &QPushButton::clicked, f.panel, [panel = f.panel] { panel->open(true); });
  QLineEdit* name = f.name;
  QObject::connect(f.panel, &documents::ui::DeptPanel::chosen, name, [name, selected](const QString& code, const QString& n) {
    *selected = code;
    name->setText(n);
  });
  return f;
}

void keepDepartment(QLineEdit* name, QString& selected) {
  const books::Rows depts = books::select(production::departments().sql);
  int dept = -1;
  for (int i = 0; i < depts.size(); ++i)
    if (depts.str(i, 1) == selected) dept = i;
  if (dept < 0 && depts.size() > 0) dept = 0;
  selected = dept < 0 ? QString() : depts.str(dept, 1);
  name->setText(dept < 0 ? QString() : depts.str(dept, 0));
}

}  // namespace production::ui
