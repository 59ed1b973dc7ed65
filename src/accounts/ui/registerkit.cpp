#include "accounts/ui/registerkit.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

#include "core/ui/adminui.h"
#include "core/ui/gridmsg.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace accounts::ui {

GridColumn registerColumn(const char* field, const char* caption, int width, bool visible) {
  GridColumn c(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  c.visible = visible;
  return c;
}

GridColumn registerMoney(const char* field, const char* caption, bool summed) {
  GridColumn c(QString::fromLatin1(field), QString::fromUtf8(caption), 100, ColumnKind::Money);
  if (summed) c.summary = SummaryKind::Sum;
  return c;
}

GridColumn registerCounted(const char* field, const char* caption, int width) {
  GridColumn c = registerColumn(field, caption, width);
  c.summary = SummaryKind::Count;
  c.summaryFormat = QStringLiteral("记录数：0");
  return c;
}

QPushButton* registerTool(QWidget* page, QHBoxLayout* row, const char* caption, const char* name) {
  QPushButton* b = adminui::button(QString::fromUtf8(caption), QString::fromLatin1(name), page);
  row->addWidget(b);
  return b;
}

void addRegisterDateRange(QWidget* page, QHBoxLayout* row, const QString& suffix, QDateEdit*& from, QDateEdit*& to,
                          QPushButton*& btnDate) {
  const auto date = [page](const QString& name) {
    auto* e = new QDateEdit(page);
    e->setObjectName(name);
    e->setDisplayFormat(platform::kDateFormat);
    e->setCalendarPopup(true);
    return e;
  };
  row->addWidget(new QLabel(QStringLiteral("日期："), page));
  from = date(QStringLiteral("dateEdit1") + suffix);
  to = date(QStringLiteral("dateEdit2") + suffix);
  row->addWidget(from);
  row->addWidget(new QLabel(QStringLiteral("至"), page));
  row->addWidget(to);
  btnDate = adminui::button(QStringLiteral("▼"), QStringLiteral("btnDate") + suffix, page);
  row->addWidget(btnDate);
}

QMenu* registerPopup(QWidget* owner, platform::grid::DataGrid* grid, const QString& name, const QString& text,
                     const std::function<void()>& slot, const std::function<void()>& layout) {
  auto* menu = new QMenu(owner);
  menu->setObjectName(name);
  QAction* check = menu->addAction(text);
  check->setObjectName(name + QStringLiteral("_check"));
  QObject::connect(check, &QAction::triggered, owner, slot);
  QAction* layoutAction = nullptr;
  if (layout) {
    layoutAction = menu->addAction(QStringLiteral("定义列表布局(&B)"));
    layoutAction->setObjectName(name + QStringLiteral("_layout"));
    QObject::connect(layoutAction, &QAction::triggered, owner, layout);
  }
  grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid->view(), &QWidget::customContextMenuRequested, owner,
                   [grid, menu, layoutAction](const QPoint& at) {
                     if (grid->rowCount() == 0) return;
                     if (layoutAction) layoutAction->setText(gridLayoutCommandCaption());
                     menu->popup(grid->view()->viewport()->mapToGlobal(at));
                   });
  return menu;
}

}  // namespace accounts::ui
