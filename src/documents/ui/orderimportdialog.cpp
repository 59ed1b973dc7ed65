/*
 * Lets the operator pick from importable orders and copies the choice into a document's draft. Two
 * stacked views share one set of filters: search() fills the shown one, and a new current order
 * reloads the lines beneath it. confirm() takes the whole order or the selected lines, depending
 * on the view. Both ways write to the draft first, then record the header and whether the order
 * was whole, and close the dialog as accepted, so the caller reads the outcome afterwards. The
 * constructor does not search; showPrices() ends with a search.
 */
#include "documents/ui/orderimportdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/documentkinds.h"
#include "core/ui/combos.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"

namespace documents::ui {

using platform::grid::DataGrid;

namespace {

DataGrid* orderImportGrid(const QString& name, const QList<platform::grid::GridColumn>& columns, QWidget* parent) {
  auto* g = new DataGrid(parent);
  g->setObjectName(name);
  g->setColumns(columns);
  return g;
}

QPushButton* orderImportButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // Push buttons in a QDialog are auto-default, so without this Enter in the key field would press
  // one of them.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// The draft, the import and its rules are kept as references and must outlive the dialog.
// import.rules is dereferenced here, so it may not be null. The layout is needed only during
// construction, as the one field used later is copied.
OrderImportDialog::OrderImportDialog(const OrderImportLayout& layout, const OrderImport& import, DraftLines& draft,
                                     QWidget* parent)
    : QDialog(parent),
      draft_(draft),
      rules_(*import.rules),
      import_(import),
      orderLabelField_(layout.orderLabelField) {
  setObjectName(layout.objectName);
  setWindowTitle(layout.caption);
  auto* page = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  rDjb = new QRadioButton(QStringLiteral("单据表"), this);
  rDjb->setObjectName(QStringLiteral("rDjb"));
  rMxb = new QRadioButton(QStringLiteral("明细表"), this);
  rMxb->setObjectName(QStringLiteral("rMxb"));
  chkYs = new QCheckBox(QStringLiteral("导入单据的原始数量"), this);
  chkYs->setObjectName(QStringLiteral("chkYs"));
  QPushButton* ok = orderImportButton(layout.okName, QStringLiteral("确定"), this);
  QPushButton* exportButton = orderImportButton(layout.exportName, QStringLiteral("导出"), this);
  QPushButton* exit = orderImportButton(layout.exitName, QStringLiteral("退出"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{rDjb, rMxb, chkYs, ok, exportButton, exit}) top->addWidget(w);
  top->addStretch();
  page->addLayout(top);
  page->addWidget(new QLabel(QStringLiteral("明细表可以按住[CTRL]或[Shift]键,用鼠标点击列表中的商品实现多选，"), this));
  page->addWidget(new QLabel(QStringLiteral("点击【确定】按钮或者右键添加     明细表可以查询商品信息"), this));

  auto* filters = new QHBoxLayout;
  // Without a label the combo stays null, and filter() then passes an empty warehouse. Code that
  // uses the combo has to test it first.
  if (!layout.warehouseLabel.isEmpty()) {
    filters->addWidget(new QLabel(layout.warehouseLabel, this));
    warehouseCombo_ = new QComboBox(this);
    filters->addWidget(warehouseCombo_);
  }
  filters->addWidget(new QLabel(layout.keyLabel, this));
  keyEdit_ = new QLineEdit(this);
  keyEdit_->setObjectName(layout.keyName);
  platform::installKeyCharFilter(keyEdit_);
  filters->addWidget(keyEdit_, 1);
  filters->addWidget(new QLabel(QStringLiteral("查询时间："), this));
  fromDate_ = new QDateEdit(this);
  fromDate_->setObjectName(layout.fromName);
  toDate_ = new QDateEdit(this);
  toDate_->setObjectName(layout.toName);
  for (QDateEdit* d : {fromDate_, toDate_}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
    // A date set outside this range is clamped to the nearer end.
    d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  }
  filters->addWidget(fromDate_);
  filters->addWidget(new QLabel(QStringLiteral("至"), this));
  filters->addWidget(toDate_);
  btnMenu_ = new QToolButton(this);
  btnMenu_->setObjectName(layout.menuName);
  btnMenu_->setText(QStringLiteral("…"));
  dateMenu_ = new DatePresetMenu(this);
  dateMenu_->attach(fromDate_, toDate_);
  dateMenu_->setAllTimeFrom(layout.allTimeFrom);
  filters->addWidget(btnMenu_);
  chkDr = new QCheckBox(QStringLiteral("显示已完成单据"), this);
  chkDr->setObjectName(QStringLiteral("chkDr"));
  filters->addWidget(chkDr);
  QPushButton* find = orderImportButton(layout.searchName, QStringLiteral("查询(F2)"), this);
  filters->addWidget(find);
  page->addLayout(filters);

  views_ = new QStackedWidget(this);
  auto* documentsView = new QWidget(views_);
  auto* box = new QVBoxLayout(documentsView);
  ordersGrid_ = orderImportGrid(layout.ordersGridName, layout.orderColumns, documentsView);
  box->addWidget(ordersGrid_, 3);
  auto* title = new QHBoxLayout;
  title->addWidget(new QLabel(layout.linesTitle, documentsView));
  orderLabel_ = new QLabel(documentsView);
  orderLabel_->setObjectName(layout.orderLabelName);
  title->addWidget(orderLabel_, 1);
  box->addLayout(title);
  orderLinesGrid_ = orderImportGrid(layout.orderLinesGridName, layout.orderLineColumns, documentsView);
  box->addWidget(orderLinesGrid_, 2);
  // Added first, so this is index 0 and the line list added below is index 1. lineView() and
  // setLineView() depend on that order.
  views_->addWidget(documentsView);
  linesGrid_ = orderImportGrid(layout.linesGridName, layout.lineColumns, views_);
  linesGrid_->setMultiSelect(true);
  linesGrid_->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  auto* popup = new QMenu(this);
  QAction* add = popup->addAction(QStringLiteral("添加选中商品(&Z)"));
  add->setObjectName(QStringLiteral("btnRAdd"));
  views_->addWidget(linesGrid_);
  page->addWidget(views_, 1);

  // The radios are connected by clicked, not toggled, because setLineView() checks them itself.
  // setChecked() does not emit clicked, so a switch made in code runs one search and does not come
  // back here.
  connect(rDjb, &QRadioButton::clicked, this, [this] { setLineView(false); });
  connect(rMxb, &QRadioButton::clicked, this, [this] { setLineView(true); });
  connect(ok, &QPushButton::clicked, this, &OrderImportDialog::confirm);
  connect(exportButton, &QPushButton::clicked, this, [this] {
    if (ordersGrid_->rowCount() > 0) ordersGrid_->exportWithDialog();
  });
  connect(exit, &QPushButton::clicked, this, &QDialog::reject);
  connect(find, &QPushButton::clicked, this, &OrderImportDialog::search);
  connect(btnMenu_, &QToolButton::clicked, this, [this] { dateMenu_->popupBelow(btnMenu_); });
  connect(dateMenu_, &DatePresetMenu::rangeChosen, this, &OrderImportDialog::search);
  connect(ordersGrid_, &DataGrid::currentRowChanged, this, &OrderImportDialog::loadOrderLines);
  connect(ordersGrid_, &DataGrid::rowActivated, this, &OrderImportDialog::confirm);
  connect(add, &QAction::triggered, this, &OrderImportDialog::addSelectedLines);
  // The point arrives in the viewport's coordinates, as for every scroll area, so it is mapped
  // through the viewport and not through the view.
  connect(linesGrid_->view(), &QWidget::customContextMenuRequested, this,
          [this, popup](const QPoint& at) { popup->popup(linesGrid_->view()->viewport()->mapToGlobal(at)); });

  // Activation: this month, the document view (the kind searches once it is set up).
  const QDate today = platform::clock::today();
  // The period ends today, not at the end of the month: opened on the 17th, it runs from the 1st
  // to the 17th.
  fromDate_->setDate(QDate(today.year(), today.month(), 1));
  toDate_->setDate(today);
  // This only marks the radio. The stack already shows index 0, and no search starts because
  // clicked is not emitted.
  rDjb->setChecked(true);
  resize(900, 600);
}

OrderImportDialog::~OrderImportDialog() = default;

bool OrderImportDialog::lineView() const { return views_->currentIndex() == 1; }

// Checks the radio as well, since the call may come from code and not from a click. The search at
// the end is needed because the list being shown may have been filled under older filters, or not
// at all.
void OrderImportDialog::setLineView(bool lines) {
  (lines ? rMxb : rDjb)->setChecked(true);
  views_->setCurrentIndex(lines ? 1 : 0);
  search();
}

void OrderImportDialog::showPrices(bool prices) {
  const docs::DocumentKind& k = *rules_.kind;
  ordersGrid_->setColumnVisible(docs::DocumentKind::col(k.head.payable), prices);
  ordersGrid_->setColumnVisible(QStringLiteral("gl_djh2"), books::settingOn(QStringLiteral("cs_ysdh")));
  // Discounts need both the price right and the setting. With the right but cs_jhzk off, price and
  // total show and the discount is hidden; without the right all three are hidden, whatever the
  // setting.
  const bool discounts = prices && books::settingOn(QStringLiteral("cs_jhzk"));
  for (platform::grid::DataGrid* g : {orderLinesGrid_, linesGrid_}) {
    g->setColumnVisible(docs::DocumentKind::col(k.line.price), prices);
    g->setColumnVisible(docs::DocumentKind::col(k.line.total), prices);
    g->setColumnVisible(docs::DocumentKind::col(k.line.discount), discounts);
  }
  // This runs the search, so whatever filter() reads has to be in place before showPrices() is
  // called.
  setLineView(false);
}

// Reads the controls anew on each call, so a changed filter takes effect at the next search.
OrderImportFilter OrderImportDialog::filter() const {
  return {.range = {fromDate_->date(), toDate_->date()},
          .warehouse = warehouseCombo_ ? comboKey(warehouseCombo_, warehouseCombo_->currentIndex()) : QString(),
          .key = keyEdit_->text(),
          .showCompleted = chkDr->isChecked()};
}

// Refreshes only the shown view; the other keeps its old rows until setLineView() switches to it
// and searches again.
void OrderImportDialog::search() {
  if (lineView()) {
    fillGrid(linesGrid_, importableOrderLines(rules_, filter()));
    return;
  }
  fillGrid(ordersGrid_, importableOrders(rules_, filter()));
  // Called directly so that an empty result also clears the lower list and the label, without
  // relying on the grid to signal a row change.
  loadOrderLines();
}

void OrderImportDialog::loadOrderLines() {
  if (ordersGrid_->rowCount() == 0) {
    orderLinesGrid_->clear();
    orderLabel_->clear();
    return;
  }
  // The label is the order number, a space and the layout's field; with ck_name that is the number
  // followed by the warehouse name.
  orderLabel_->setText(ordersGrid_->currentStr(QStringLiteral("gl_djh")) + QLatin1Char(' ') +
                       ordersGrid_->currentStr(orderLabelField_));
  fillGrid(orderLinesGrid_, importOrderLines(rules_, ordersGrid_->currentStr(QStringLiteral("gl_djh"))));
}

void OrderImportDialog::confirm() {
  if (!lineView()) {
    importCurrentOrder();
    return;
  }
  addSelectedLines();
}

void OrderImportDialog::importCurrentOrder() {
  if (ordersGrid_->rowCount() == 0) return;
  const QString order = ordersGrid_->currentStr(QStringLiteral("gl_djh"));
  // The lines already on the document are replaced only when the operator agrees.
  const QString question = wholeOrderQuestion(draft_);
  // An empty question means there is nothing to confirm. A refusal returns before the draft is
  // touched and leaves the dialog open for another choice.
  if (!question.isEmpty() && !platform::ask(question)) return;
  importWholeOrder(draft_, rules_, import_.copy(draft_), order, {.original = chkYs->isChecked()});
  // The header and the whole-order flag are set before accept(), so they are ready when the caller
  // gets control back.
  header_ = orderHeader(rules_, order);
  whole_ = true;
  accept();
}

void OrderImportDialog::addSelectedLines() {
  const QList<int> rows = linesGrid_->selectedRows();
  // Besides skipping an empty choice, this guarantees that ids.first() below has an element.
  if (linesGrid_->rowCount() == 0 || rows.isEmpty()) return;
  QList<qlonglong> ids;
  // The line grid's columns must supply id; a value that is missing or not a number would become
  // 0.
  for (int r : rows) ids << linesGrid_->value(r, QStringLiteral("id")).toLongLong();
  importSelectedLines(draft_, rules_, import_.copy(draft_), ids, {.original = chkYs->isChecked()});
  // One import has one header even when the lines come from several orders: if the first selected
  // row belongs to order A and the second to order B, the document gets A's header.
  header_ = orderHeader(rules_, orderOfLine(rules_, ids.first()));
  whole_ = false;
  accept();
}

void OrderImportDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    // F2 is handled here because the button's caption only mentions the key and sets no shortcut.
    // Other keys go on to QDialog, where Escape rejects the dialog.
    search();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace documents::ui
