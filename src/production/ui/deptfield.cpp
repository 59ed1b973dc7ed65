#include "production/ui/deptfield.h"

#include <QLineEdit>
#include <QPushButton>

#include "documents/ui/deptpanel.h"
#include "documents/ui/draftscreen.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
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
  const std::vector<production::DepartmentRow> depts = production::departmentRows();
  const production::DepartmentRow* dept = depts.empty() ? nullptr : &depts.front();
  for (const production::DepartmentRow& d : depts)
    if (d.code == lastCode) dept = &d;
  f.name->setText(dept ? dept->name : QString());
  return dept ? dept->code : QString();
}

void deleteEntryGoods(documents::ui::DraftScreen& screen) {
  const platform::grid::DataGrid* grid = screen.lineGrid();
  if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的产品吗！"))) return;
  production::removeEntryGoods(screen.draft(), grid->currentStr(QStringLiteral("g_sn")));
  screen.reloadLines();
}

}  // namespace production::ui
