/*
 * Supplies the parts from which the line editors and goods pickers are assembled. A dialog calls
 * makeLineForm(), adds its own rows to the form, then calls finishLineForm() to lay everything out
 * and connect the buttons. The lot part works in a similar chain: makeLotPart() creates it,
 * fillLotPart() loads the lots and reports a choice, takeLotRow() turns the chosen row back into a
 * lot. LineEditorDialog bundles these steps with shared key handling, while pickRows() and
 * connectDoubleClick() decide between editing one row and staging directly.
 */
#include "production/ui/lineform.h"

#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/ui/gridcolumns.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"

namespace production::ui {

// The inputs belong to the dialog from the start, but the form layout has no owner until
// finishLineForm() puts it into the dialog's layout, so the two calls go together.
LineForm makeLineForm(QDialog* dialog, int remarkLength, const QString& cancelCaption) {
  LineForm f;
  const auto edit = [dialog](const char* name) {
    auto* e = new QLineEdit(dialog);
    e->setObjectName(QLatin1String(name));
    return e;
  };
  f.tsl = edit("tsl");
  f.tdj = edit("tdj");
  f.tbz = edit("tbz");
  f.tbz->setMaxLength(remarkLength);
  f.form = new QFormLayout;
  f.btnOK = new QPushButton(QStringLiteral("确定(F5)"), dialog);
  f.btnOK->setObjectName(QStringLiteral("btnOK"));
  f.btnCancel = new QPushButton(cancelCaption, dialog);
  f.btnCancel->setObjectName(QStringLiteral("btnCancel"));
  return f;
}

// Call it once per dialog, after the rows are added: it installs the dialog's top-level layout.
// The button connections end with the dialog; cancelling goes straight to reject() without running
// confirm.
void finishLineForm(QDialog* dialog, const LineForm& parts, QWidget* below, const std::function<void()>& confirm) {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(parts.btnOK);
  buttons->addWidget(parts.btnCancel);
  auto* layout = new QVBoxLayout(dialog);
  layout->addLayout(parts.form);
  if (below) layout->addWidget(below);
  layout->addLayout(buttons);
  QObject::connect(parts.btnOK, &QPushButton::clicked, dialog, confirm);
  QObject::connect(parts.btnCancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

QLabel* fieldLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

LotPart makeLotPart(QWidget* parent, const documents::OpenLot& shown) {
  LotPart p;
  p.widget = new QWidget(parent);
  p.widget->setObjectName(QStringLiteral("batchPart"));
  p.pcdjh = new QLineEdit(shown.number, p.widget);
  p.pcdjh->setObjectName(QStringLiteral("pcdjh"));
  p.tsysl = new QLineEdit(platform::shownNumber(shown.remaining), p.widget);
  p.tsysl->setObjectName(QStringLiteral("tsysl"));
  for (QLineEdit* e : {p.pcdjh, p.tsysl}) e->setReadOnly(true);
  p.grid = new platform::grid::DataGrid(p.widget);
  p.grid->setObjectName(QStringLiteral("cxGridLots"));
  {
    using namespace documents::ui::columns;
    platform::grid::GridColumn price = number("gl_dj", "单价", M);
    // Only the display is suppressed. The price remains in the rows, where takeLotRow() reads it
    // for operators without the cost right too.
    price.visible = loginState().canSeeCostPrice;
    p.grid->setColumns({text("gl_kdrq", "日期", 90), text("gl_djh", "单据号", 124), price,
                        number("gl_sysl", "当前数量", Q), hidden("id2")});
  }
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("批次单号："), p.pcdjh);
  form->addRow(QStringLiteral("可用数量："), p.tsysl);
  auto* layout = new QVBoxLayout(p.widget);
  layout->addLayout(form);
  layout->addWidget(new QLabel(QStringLiteral("库存批次选择"), p.widget));
  layout->addWidget(p.grid);
  return p;
}

void fillLotPart(const LotPart& part, const QList<documents::OpenLot>& lots, QWidget* receiver,
                 const std::function<void(int)>& taken) {
  QList<QVariantList> rows;
  // The order of values here has to match the list of field names passed to setRows().
  for (const documents::OpenLot& l : lots) rows << QVariantList{l.date, l.number, l.price, l.remaining, l.key};
  part.grid->setRows({QStringLiteral("gl_kdrq"), QStringLiteral("gl_djh"), QStringLiteral("gl_dj"),
                      QStringLiteral("gl_sysl"), QStringLiteral("id2")},
                     rows);
  // Connected after the rows are set, so filling the grid does not itself call the callback. One
  // double click may raise both signals, so the callback must cope with the same row twice. Each
  // call adds connections, so a part should be filled once.
  for (auto signal : {&platform::grid::DataGrid::currentRowChanged, &platform::grid::DataGrid::rowActivated})
    QObject::connect(part.grid, signal, receiver, taken);
}

std::optional<documents::OpenLot> takeLotRow(const LotPart& part, int row) {
  // Covers -1 for no current row as well as rows past the end; the two fields then keep the lot
  // shown before.
  if (row < 0 || row >= part.grid->rowCount()) return std::nullopt;
  // The lot is rebuilt from the grid cells, so the caller need not keep the list it filled the
  // grid with; the hidden id2 column supplies the key.
  const documents::OpenLot lot{.date = part.grid->str(row, QStringLiteral("gl_kdrq")),
                               .number = part.grid->str(row, QStringLiteral("gl_djh")),
                               .price = part.grid->num(row, QStringLiteral("gl_dj")),
                               .remaining = part.grid->num(row, QStringLiteral("gl_sysl")),
                               .key = part.grid->value(row, QStringLiteral("id2")).toLongLong()};
  part.pcdjh->setText(lot.number);
  part.tsysl->setText(platform::shownNumber(lot.remaining));
  return lot;
}

void LineEditorDialog::showGoods(const GoodsFields& g) {
  gsn = fieldLabel(this, "gsn", g.goods);
  gname = fieldLabel(this, "gname", g.name);
  ggname = fieldLabel(this, "ggname", g.spec);
  dwname = fieldLabel(this, "dwname", g.unit);
  gsccs = fieldLabel(this, "gsccs", g.maker);
  colorname = fieldLabel(this, "colorname", g.colour);
  gbz = fieldLabel(this, "gbz", g.note);
  gkc = fieldLabel(this, "gkc", platform::shownNumber(g.stock));
}

void LineEditorDialog::addLotPart(const documents::OpenLot& shown, bool visible,
                                  const std::function<QList<documents::OpenLot>()>& lots,
                                  const std::function<void(int)>& taken) {
  lots_ = makeLotPart(this, shown);
  batchPart = lots_.widget;
  pcdjh = lots_.pcdjh;
  tsysl = lots_.tsysl;
  cxGridLots = lots_.grid;
  // The widgets exist even when the part is hidden, so code may use the pointers either way. The
  // lots function is called only for a visible part, which spares the lookup otherwise.
  batchPart->setVisible(visible);
  if (visible) fillLotPart(lots_, lots(), this, taken);
}

void LineEditorDialog::keyPressEvent(QKeyEvent* event) {
  // Enter steps to the next field here; left to QDialog, it could press the default button and
  // close the editor half filled.
  if (!lineEditorKey(event, [this] { confirm(); }, [this] { focusNextChild(); })) QDialog::keyPressEvent(event);
}

// Returns whether the key was used, so that the caller passes just the remaining keys to its base
// class.
bool lineEditorKey(QKeyEvent* event, const std::function<void()>& confirm, const std::function<void()>& next) {
  switch (event->key()) {
    case Qt::Key_F5:
      confirm();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      next();
      return true;
    default:
      return false;
  }
}

// A selection takes precedence over the current row, which serves only when nothing is selected.
// Selecting row 2 alone opens the editor for it, rows 2 and 5 are staged together, and with
// neither a selection nor a current row nothing happens.
void pickRows(const platform::grid::DataGrid* list, const std::function<void(int)>& editOne,
              const std::function<void(const QList<int>&)>& stageSeveral) {
  QList<int> rows = list->selectedRows();
  if (rows.isEmpty() && list->currentRow() >= 0) rows << list->currentRow();
  if (rows.size() == 1)
    editOne(rows.first());
  else if (!rows.isEmpty())
    stageSeveral(rows);
}

void connectDoubleClick(QObject* context, const QList<platform::grid::DataGrid*>& lists,
                        const std::function<void()>& atOnce, const std::function<void()>& pick) {
  // The callbacks are captured by value, because the references passed in may be gone by the time
  // a row is activated.
  for (platform::grid::DataGrid* g : lists)
    QObject::connect(g, &platform::grid::DataGrid::rowActivated, context, [atOnce, pick] {
      // Read on each double click, so a changed setting applies without reconnecting the grids.
      if (books::settingOn(QStringLiteral("cs_tmzdsc")))
        atOnce();
      else
        pick();
    });
}

}  // namespace production::ui
