#include "production/ui/deptfield.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/bookssql.h"
#include "documents/ui/deptpanel.h"
#include "production/deptissues.h"

namespace production::ui {

DeptField makeDeptField(QWidget* host, QWidget* tab, const std::function<void(const QString&, const QString&)>& chosen) {
  DeptField f;
  f.name = new QLineEdit(tab);
  f.name->setObjectName(QStringLiteral("tBmmc"));
  f.name->setReadOnly(true);
  f.name->setMaxLength(16);
  f.button = new QPushButton(QStringLiteral("..."), tab);
  f.button->setObjectName(QStringLiteral("btnBm"));
  f.button->setAutoDefault(false);
  f.panel = new documents::ui::DeptPanel(host);
  documents::ui::DeptPanel* panel = f.panel;
  QLineEdit* name = f.name;
  QObject::connect(f.button, &QPushButton::clicked, panel, [panel] { panel->open(true); });
  QObject::connect(panel, &documents::ui::DeptPanel::chosen, name, [name, chosen](const QString& code, const QString& text) {
    name->setText(text);
    chosen(code, text);
  });
  return f;
}

QString startDepartment(const DeptField& f, const QString& lastCode) {
  f.panel->hide();
  const Statement st = production::departments();
  const books::Rows depts = books::select(st.sql, st.params);
  int dept = -1;
  for (int i = 0; i < depts.size(); ++i)
    if (depts.str(i, 1) == lastCode) dept = i;
  if (dept < 0 && depts.size() > 0) dept = 0;
  f.name->setText(dept < 0 ? QString() : depts.str(dept, 0));
  return dept < 0 ? QString() : depts.str(dept, 1);
}

}  // namespace production::ui
