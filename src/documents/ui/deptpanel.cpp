/*
 * Lays a searchable department list over a host widget and reports the chosen row by signal
 * instead of returning it. Opening, typing and reloading lead to applyFilter, which refills the
 * grid from the search text and makes the first row current. The button, the grid and the search
 * keys lead to confirm, which reads the current row, hides the panel and emits `chosen`. Adding
 * runs a department list dialog and ends in `listClosed`. The same widget serves one opening after
 * another, so open() resets what the last one left.
 */
#include "documents/ui/deptpanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ui/adminui.h"
#include "documents/departments.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/screenfill.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/searchkeys.h"

using platform::grid::GridColumn;

namespace documents::ui {

DeptPanel::DeptPanel(QWidget* parent, std::function<DeptPickResult(QWidget*)> openList)
    : QFrame(parent), openList_(std::move(openList)) {
  setObjectName(QStringLiteral("cxPanelDept"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  auto* main = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  search->addWidget(new QLabel(QStringLiteral("查找部门(F2)："), this));
  tbmkey = adminui::lineEdit(QStringLiteral("tbmkey"), 32, this);
  search->addWidget(tbmkey, 1);
  main->addLayout(search);
  cxGridDept = adminui::grid(QStringLiteral("cxGridDept"),
                             {GridColumn(QStringLiteral("de_sn"), QStringLiteral("编号"), 90),
                              GridColumn(QStringLiteral("de_name"), QStringLiteral("部门名称"), 180)},
                             this);
  main->addWidget(cxGridDept, 1);
  auto* buttons = new QHBoxLayout;
  btnAdd = adminui::button(QStringLiteral("添加(F8)"), QStringLiteral("btnDeptAdd"), this);
  btnOk = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnDeptOk"), this);
  btnExit = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnDeptExit"), this);
  buttons->addWidget(btnAdd);
  buttons->addStretch(1);
  buttons->addWidget(btnOk);
  buttons->addWidget(btnExit);
  main->addLayout(buttons);
  connect(tbmkey, &QLineEdit::textChanged, this, [this] { applyFilter(); });
  // The search box's keys as in every picker: Up and Down move in the list, Enter takes the
  // only department left or moves into the list, Enter on a row takes it.
  platform::grid::installSearchKeys(tbmkey, [this] { return cxGridDept; }, [this] { confirm(); });
  connect(cxGridDept, &platform::grid::DataGrid::rowActivated, this, [this] { confirm(); });
  connect(btnOk, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnExit, &QPushButton::clicked, this, &QWidget::hide);
  connect(btnAdd, &QPushButton::clicked, this, [this] { addDepartment(); });
  // A child widget that was never hidden appears together with its parent, so the panel would
  // cover the screen before open().
  hide();
}

void DeptPanel::open(bool allowAdd) {
  btnAdd->setVisible(allowAdd);
  {
    // Clearing emits textChanged, which would fill the grid here and then again in reload().
    QSignalBlocker block(tbmkey);
    tbmkey->clear();
  }
  reload();
  // Comes after reload(), since the height follows from the number of rows.
  placeOverParent();
  show();
  raise();
  tbmkey->setFocus();
}

void DeptPanel::reload() { applyFilter(); }

// As wide as its two columns and as high as its rows (a few at least), centred over the
// screen and never beyond it.
void DeptPanel::placeOverParent() {
  if (!parentWidget()) return;
  const QRect room = parentWidget()->rect().adjusted(20, 20, -20, -20);
  const int rowHeight = cxGridDept->view()->verticalHeader()->defaultSectionSize();
  // 3 departments count as 5 rows, 40 as 16. With rows of 24 pixels and 100 for everything but the
  // grid, the height is 100 + 7 * 24 + 8 = 276 or 100 + 18 * 24 + 8 = 540, cut to the room.
  const int listRows = std::clamp(cxGridDept->rowCount(), 5, 16);
  const int chrome = sizeHint().height() - cxGridDept->sizeHint().height();
  const int width = std::min(room.width(), std::max(360, sizeHint().width()));
  const int height = std::min(room.height(), chrome + (listRows + 2) * rowHeight + 8);
  setGeometry(QRect(QPoint(0, 0), QSize(width, height)).translated(room.center() - QPoint(width / 2, height / 2)));
}

void DeptPanel::applyFilter() {
  fillGrid(cxGridDept, documents::departmentList(tbmkey->text()));
  // confirm() does nothing without a current row; with this, F5 right after typing takes the first
  // match.
  if (cxGridDept->rowCount() > 0) cxGridDept->setCurrentRow(0);
}

bool DeptPanel::handleKey(int key) {
  // While hidden the panel uses no key, so the host may offer its keys here first and still act on
  // them itself.
  if (!isVisible()) return false;
  switch (key) {
    case Qt::Key_F2:
      tbmkey->setFocus();
      return true;
    case Qt::Key_F5:
      confirm();
      return true;
    case Qt::Key_F8:
      // F8 counts as used even when adding is not allowed, so the host does not act on it behind
      // the panel.
      if (btnAdd->isVisible()) addDepartment();
      return true;
    case Qt::Key_Escape:
      hide();
      return true;
    default:
      return false;
  }
}

void DeptPanel::keyPressEvent(QKeyEvent* event) {
  if (handleKey(event->key())) return;
  QFrame::keyPressEvent(event);
}

void DeptPanel::confirm() {
  if (cxGridDept->rowCount() == 0 || cxGridDept->currentRow() < 0) return;
  const QString code = cxGridDept->currentStr(QStringLiteral("de_sn"));
  const QString name = cxGridDept->currentStr(QStringLiteral("de_name"));
  hide();
  {
    // The grid keeps its filtered rows while hidden; the next open() reads them again.
    QSignalBlocker block(tbmkey);
    tbmkey->clear();
  }
  emit chosen(code, name);
}

void DeptPanel::addDepartment() {
  // isVisible() is also false while the whole panel is hidden, so a call then opens nothing.
  if (!btnAdd->isVisible()) return;
  // The registry is asked at each click, so an entry filled after the panel was built still
  // counts.
  const DeptPickResult result = openList_ ? openList_(window()) : dialogHooks().pickDepartment(window());
  if (result.listChanged) reload();
  // Sent after a cancelled list too, so receivers have to look at the flags in the result.
  emit listClosed(result);
}

}  // namespace documents::ui
