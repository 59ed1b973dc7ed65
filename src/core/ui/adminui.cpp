/*
 * Gives the administration screens their shared widgets and one set of keyboard rules. The free
 * functions either build controls with fixed object names or adjust a screen that already exists,
 * taking font and place from the login state and the form bounds. AdminDialog passes each key
 * press down a chain: the F5 action, then onKey, then the Enter rule, then QDialog.
 */
#include "core/ui/adminui.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include "platform/ui/grid/datagrid.h"

#include "core/loginstate.h"
#include "platform/formbounds.h"

namespace adminui {
namespace {

class SymbolKeyFilter : public QObject {
 public:
  using QObject::QObject;
  // Returning true swallows the press before the box can insert its character. Keys that carry no
  // text, such as the arrows, pass on.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const QString text = static_cast<QKeyEvent*>(event)->text();
      if (!text.isEmpty() && droppedSymbols().contains(text.at(0))) return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void applyFontSize(QWidget* screen) {
  QFont f = screen->font();
  // A size of zero or less counts as not configured and gives 10 points.
  f.setPointSize(loginState().fontSize > 0 ? loginState().fontSize : 10);
  screen->setFont(f);
}

void applyFormBounds(QWidget* screen) {
  const platform::FormBounds& b = platform::formBounds();
  if (b.width > 0 && b.height > 0) screen->setGeometry(b.left, b.top, b.width, b.height);
}

// Each dimension is capped by itself against 1350 x 688, so 1400 x 600 becomes 1350 x 600.
QSize fittingDesktop(QSize wanted) { return wanted.boundedTo(QSize(kDesktopFitWidth, kDesktopFitHeight)); }

QScrollArea* scrolling(QWidget* page) {
  auto* area = new QScrollArea(page->parentWidget());
  // The area is the tab now: it takes the page's name, the page inside is "<name>Page".
  area->setObjectName(page->objectName());
  // Must follow the copy of the name to the area, or both would end in "Page".
  page->setObjectName(page->objectName() + QStringLiteral("Page"));
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(page);
  return area;
}

QPushButton* button(const QString& text, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

QLineEdit* lineEdit(const QString& name, int maxLength, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setMaxLength(maxLength);
  return e;
}

QHBoxLayout* confirmButtons(QDialog* dialog, const QString& confirmText, const QString& cancelText,
                            const std::function<void()>& confirm) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  QPushButton* ok = button(confirmText, QStringLiteral("btnOK"), dialog);
  QPushButton* cancel = button(cancelText, QStringLiteral("btnCancel"), dialog);
  row->addWidget(ok);
  row->addWidget(cancel);
  // Nothing here closes the dialog on OK; `confirm` has to do that itself.
  QObject::connect(ok, &QPushButton::clicked, dialog, confirm);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

platform::grid::DataGrid* grid(const QString& name, const QList<platform::grid::GridColumn>& columns, QWidget* parent) {
  auto* g = new platform::grid::DataGrid(parent);
  g->setObjectName(name);
  g->setColumns(columns);
  return g;
}

void fillGrid(platform::grid::DataGrid* grid, const QStringList& fields, const QList<QVariantList>& rows) {
  const int keep = grid->currentRow();
  grid->setRows(fields, rows);
  // Row 7 kept over three new rows becomes row 2, and a negative row becomes 0. Empty rows are
  // skipped because std::clamp needs its upper bound not below the lower one.
  if (!rows.isEmpty()) grid->setCurrentRow(std::clamp(keep, 0, int(rows.size()) - 1));
}

const QString& droppedSymbols() {
  static const QString symbols = QStringLiteral("!\"%&',=?[\\]^@");
  return symbols;
}

// The box is the filter's parent, so the filter is deleted with it.
void dropSymbolKeys(QLineEdit* box) { box->installEventFilter(new SymbolKeyFilter(box)); }

AdminDialog::AdminDialog(QWidget* parent) : QDialog(parent) {}

void AdminDialog::keyPressEvent(QKeyEvent* event) {
  // Without a confirm action, F5 goes on to onKey like other keys.
  if (event->key() == Qt::Key_F5 && confirmKey_) {
    confirmKey_();
    return;
  }
  if (onKey(event->key())) return;
  if (enterMovesFocus_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}

bool AdminDialog::onKey(int) { return false; }

}  // namespace adminui
