/*
 * Provides the common body of the document query dialogs: a search line, stacked pages of grids, a
 * button row and menus. Everything that changes the criteria ends in `search()`, which fills the
 * grid of the chosen view and then the list below it. That lower list also follows the upper
 * grid's current row. Printing, cancelling, settling and returning take their document number from
 * the grid shown. `buildSearchLine` has to run first because it creates the page layout,
 * `buildLists` before `buildListMenu`, and `openQuery` after all of them.
 */
#include "documents/ui/queryscreen.h"

#include <QAction>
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
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/formats.h"
#include "core/ui/adminui.h"
#include "core/ui/asking.h"
#include "documents/ui/batchreport.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/querysearch.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/grid/numberformat.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/keyfilter.h"
#include "db/datamodule.h"

namespace documents::ui {

using platform::grid::DataGrid;

namespace {

// Draws the document list's cells in the colour the screen gives them (invalid: the default).
class QueryCellColours : public QStyledItemDelegate {
 public:
  // The view is the parent and so deletes the delegate, as `setItemDelegate` takes no ownership.
  // The document grid must therefore exist before this is constructed.
  explicit QueryCellColours(const QueryScreen* screen)
      : QStyledItemDelegate(screen->cxGrid2View->view()), screen_(screen) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    // The base call sets the default palette, so it has to come before the colour is changed.
    QStyledItemDelegate::initStyleOption(option, index);
    const QList<platform::grid::GridColumn>& columns = screen_->cxGrid2View->model()->columns();
    // The colour is looked up by field name, so a model column without a description keeps the
    // default.
    if (index.column() >= columns.size()) return;
    const QColor c = screen_->documentCellColour(index.row(), columns.at(index.column()).field);
    if (c.isValid()) option->palette.setColor(QPalette::Text, c);
  }

 private:
  const QueryScreen* screen_;
};

}  // namespace

DataGrid* queryGrid(const char* name, const QList<platform::grid::GridColumn>& columns, QWidget* parent) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setColumns(columns);
  return g;
}

// ---------------------------------------------------------------------------
// QueryScreen

QueryScreen::QueryScreen(QWidget* parent, Fields fields) : QDialog(parent), fields_(std::move(fields)) {}

QueryScreen::~QueryScreen() = default;

// Creates `page_`, to which `buildLists` and `layButtons` append, and returns the line so that the
// screen can add its view buttons to it.
QHBoxLayout* QueryScreen::buildSearchLine(const char* objectName, const QString& title, const QString& keyCaption) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(title);
  adminui::applyFontSize(this);
  page_ = new QVBoxLayout(this);
  // "查询日期：" from "至" to with the date menu, 开单/审核日期, "日期排列：" 倒序/顺序 and the key
  // edit; each of them searches (the key on Enter).
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(QStringLiteral("查询日期："), this));
  tdate1 = new QDateEdit(this);
  tdate1->setObjectName(QStringLiteral("tdate1"));
  tdate2 = new QDateEdit(this);
  tdate2->setObjectName(QStringLiteral("tdate2"));
  for (QDateEdit* d : {tdate1, tdate2}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
    d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  }
  line->addWidget(tdate1);
  line->addWidget(new QLabel(QStringLiteral("至"), this));
  line->addWidget(tdate2);
  btnMenu = new QToolButton(this);
  btnMenu->setObjectName(QStringLiteral("btnMenu"));
  btnMenu->setText(QStringLiteral("…"));
  dateMenu_ = new DatePresetMenu(this);
  dateMenu_->attach(tdate1, tdate2);
  connect(btnMenu, &QToolButton::clicked, this, [this] { dateMenu_->popupBelow(btnMenu); });
  // One search for a chosen range. The date edits themselves get no connection to `search()` here,
  // so a date typed by hand waits for F2, Enter in the key edit or another trigger.
  connect(dateMenu_, &DatePresetMenu::rangeChosen, this, [this] { search(); });
  line->addWidget(btnMenu);
  comRq = new QComboBox(this);
  comRq->setObjectName(QStringLiteral("comRq"));
  comRq->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
  line->addWidget(comRq);
  line->addWidget(new QLabel(QStringLiteral("日期排列："), this));
  comSort = new QComboBox(this);
  comSort->setObjectName(QStringLiteral("comSort"));
  comSort->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
  line->addWidget(comSort);
  line->addWidget(new QLabel(keyCaption, this));
  tchkKey = new QLineEdit(this);
  tchkKey->setObjectName(QStringLiteral("tchkKey"));
  tchkKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
  tchkKey->setToolTip(QStringLiteral("回车键开始查询"));
  platform::installKeyCharFilter(tchkKey);
  connect(tchkKey, &QLineEdit::returnPressed, this, [this] { search(); });
  line->addWidget(tchkKey, 1);
  // Both combos are connected after their items are added. The first item added changes the index,
  // and a search at that point would find no `pages` yet.
  connect(comSort, &QComboBox::currentIndexChanged, this, [this] { search(); });
  connect(comRq, &QComboBox::currentIndexChanged, this, [this] { search(); });
  page_->addLayout(line);
  return line;
}

QRadioButton* QueryScreen::addViewButton(QHBoxLayout* line, const char* name, const QString& caption) {
  auto* r = new QRadioButton(caption, this);
  r->setObjectName(QString::fromLatin1(name));
  // The position at which a button is added is its view index, which `viewGrid` and `pages` share:
  // 0 documents, 1 goods, 2 ledger. From 3 on there is no grid, and `search()` calls
  // `showOther()`. The buttons must be added in that order.
  const int index = int(viewButtons_.size());
  viewButtons_ << r;
  if (index == 0) r->setChecked(true);
  line->addWidget(r);
  connect(r, &QRadioButton::clicked, this, [this, index] { showView(index); });
  return r;
}

// Adds the pages in the order of the view indexes. The first two hold an upper list and the rows
// behind its current row; the ledger page is a single grid.
void QueryScreen::buildLists(const QueryListColumns& columns) {
  pages = new QStackedWidget(this);
  auto* documentsPage = new QWidget(pages);
  auto* box = new QVBoxLayout(documentsPage);
  cxGrid2View = queryGrid("cxGrid2View", columns.documents, documentsPage);
  box->addWidget(cxGrid2View, 3);
  auto* title = new QHBoxLayout;
  title->addWidget(new QLabel(QStringLiteral("单据详细信息："), documentsPage));
  ghsname = new QLabel(documentsPage);
  ghsname->setObjectName(QStringLiteral("ghsname"));
  title->addWidget(ghsname, 1);
  box->addLayout(title);
  cxGrid3View = queryGrid("cxGrid3View", columns.documentLines, documentsPage);
  box->addWidget(cxGrid3View, 2);
  pages->addWidget(documentsPage);

  auto* summaryPage = new QWidget(pages);
  box = new QVBoxLayout(summaryPage);
  cxGrid4View = queryGrid("cxGrid4View", columns.goods, summaryPage);
  box->addWidget(cxGrid4View, 3);
  gname = new QLabel(summaryPage);
  gname->setObjectName(QStringLiteral("gname"));
  box->addWidget(gname);
  cxGrid1View = queryGrid("cxGrid1View", columns.goodsRows, summaryPage);
  box->addWidget(cxGrid1View, 2);
  pages->addWidget(summaryPage);

  cxGrid5View = queryGrid("cxGrid5View", columns.ledger, pages);
  pages->addWidget(cxGrid5View);

  connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { loadDocumentLines(); });
  connect(cxGrid4View, &DataGrid::currentRowChanged, this, [this] { loadGoodsRows(); });
  // These are the three lists from which `currentNumber()` reads a document number, so activating
  // a row can open its document.
  for (DataGrid* g : {cxGrid2View, cxGrid1View, cxGrid5View})
    connect(g, &DataGrid::rowActivated, this, [this] { viewDocument(); });
  cxGrid2View->view()->setItemDelegate(new QueryCellColours(this));
  page_->addWidget(pages, 1);
}

QPushButton* QueryScreen::addButton(const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), this);
  b->setObjectName(QString::fromLatin1(name));
  // Keeps Enter in the key edit for searching; an auto-default button of the dialog would be
  // pressed by it as well.
  b->setAutoDefault(false);
  buttonRow_ << b;
  return b;
}

// Places the buttons collected by `addButton` in the order they were added. It runs once after the
// last of them, and after `buildLists` if the row is to stand below the lists.
void QueryScreen::layButtons() {
  auto* row = new QHBoxLayout;
  page_->addLayout(row);
  for (QPushButton* b : buttonRow_) row->addWidget(b);
  row->addStretch();
}

// The position of a caption becomes the kind index, so the order of `captions` must match what the
// screen's statements expect.
QMenu* QueryScreen::addKindFilter(QPushButton* button, const QStringList& captions) {
  auto* menu = new QMenu(button);
  for (int i = 0; i < captions.size(); ++i)
    connect(menu->addAction(captions.at(i)), &QAction::triggered, this, [this, i] { setKindIndex(i); });
  connect(button, &QPushButton::clicked, menu,
          [menu, button] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
  return menu;
}

void QueryScreen::setKindIndex(int index) {
  // Stored before the search, so that the statements built by it can take the new kind into
  // account.
  kindIndex_ = index;
  search();
}

// The order of the three actions is fixed: `applyActionRights` addresses them by position, 0
// cancel, 1 whole return, 2 settle. An action inserted between them would receive another one's
// rights.
QMenu* QueryScreen::buildListMenu(const QString& settleCaption, const std::function<void()>& settle) {
  auto* menu = new QMenu(this);
  connect(menu->addAction(QStringLiteral("取消审核(&W)")), &QAction::triggered, this, &QueryScreen::cancelCurrent);
  connect(menu->addAction(QStringLiteral("整单退货(&X)")), &QAction::triggered, this, &QueryScreen::pickWholeReturn);
  connect(menu->addAction(settleCaption), &QAction::triggered, this, [settle] { settle(); });
  cxGrid2View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid2View->view(), &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
    // The position of a scroll area's context menu signal is relative to the viewport, hence the
    // mapping from there. An empty list opens no menu.
    if (cxGrid2View->rowCount() > 0) menu->popup(cxGrid2View->view()->viewport()->mapToGlobal(at));
  });
  actions_.listMenu = menu;
  return menu;
}

// Copies the buttons' enabled state into the menu, so it must run after the buttons' rights are
// set and after `buildListMenu`. It does not follow later changes by itself.
void QueryScreen::applyActionRights(bool settles) {
  actions_.listMenu->actions().at(0)->setEnabled(actions_.unChk->isEnabled());
  actions_.listMenu->actions().at(1)->setEnabled(actions_.zdth->isEnabled());
  actions_.settle->setVisible(settles);
  actions_.listMenu->actions().at(2)->setVisible(settles);
}

void QueryScreen::openQuery() {
  const QDate today = platform::clock::today();
  // Starts at the first day of the previous month: on 15 March the range is 1 February to 15
  // March, and in January it starts on 1 December of the year before.
  tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
  tdate2->setDate(today);
  resize(1000, 680);
  search();
}

// ---------------------------------------------------------------------------
// Searching

int QueryScreen::viewIndex() const {
  // With no button checked, or none added, the document list counts as the view.
  for (int i = 0; i < viewButtons_.size(); ++i)
    if (viewButtons_.at(i)->isChecked()) return i;
  return 0;
}

void QueryScreen::showView(int index) {
  // Comes before the search, which reads the view back from the buttons. `setChecked` does not
  // emit `clicked`, so this does not call itself again.
  viewButtons_.at(index)->setChecked(true);
  pages->setCurrentIndex(index);
  search();
}

DataGrid* QueryScreen::viewGrid() const {
  switch (viewIndex()) {
    case 0:
      return cxGrid2View;
    case 1:
      return cxGrid4View;
    case 2:
      return cxGrid5View;
    default:
      return nullptr;
  }
}

void QueryScreen::search() {
  // Taken from the buttons at each search, so the page shown and the grid filled cannot differ.
  pages->setCurrentIndex(viewIndex());
  DataGrid* g = viewGrid();
  if (!g) {
    showOther();
    return;
  }
  if (g == cxGrid2View) {
    fillDocumentList();
    // Called directly as well as through `currentRowChanged`, so the lower list is refreshed or
    // cleared even if the new rows bring no such signal.
    loadDocumentLines();
  } else {
    fillGrid(g, listRows());
  }
  if (g == cxGrid4View) loadGoodsRows();
  g->setFocus();
}

// The document list: its first rows at once and the rest read meanwhile; its footer from the
// totals statement (first column the count, then one sum per summed field).
void QueryScreen::fillDocumentList() {
  const Statement list = listRows();
  // On the heap because the grid takes it over and goes on reading from it after this function
  // returns. The totals query below is read at once and can stay on the stack.
  auto rows = std::make_unique<Query>(&dm().ADOConn);
  rows->setSql(list.sql, list.params);
  rows->open();
  cxGrid2View->adoptQuery(std::move(rows));
  const Statement totals = listTotals();
  Query t(&dm().ADOConn);
  t.setSql(totals.sql, totals.params);
  t.open();
  const bool any = t.next();
  platform::grid::GridModel* model = cxGrid2View->model();
  const QStringList fields = QStringList{fields_.number} + fields_.summed;
  for (int i = 0; i < fields.size(); ++i) {
    const QString& f = fields.at(i);
    // The count is taken by position and the sums by name, so the totals statement must return its
    // sums under the field names of the list. Without a totals row every footer shows 0 in its
    // column's format.
    const double value = any ? t.value(i == 0 ? 0 : t.fieldIndex(f)).toDouble() : 0;
    cxGrid2View->setFooterText(f, platform::grid::formatFloat(model->summaryPatternOf(model->columnIndex(f)), value));
  }
}

// The title is cleared first, so an empty list or one without a current row leaves neither title
// nor lines of the previous document.
void QueryScreen::loadDocumentLines() {
  ghsname->clear();
  if (cxGrid2View->rowCount() == 0 || cxGrid2View->currentRow() < 0) {
    cxGrid3View->clear();
    return;
  }
  const QString number = cxGrid2View->currentStr(fields_.number);
  ghsname->setText(number + QStringLiteral("  ") + cxGrid2View->currentStr(fields_.partner));
  fillGrid(cxGrid3View, documentLines(number));
}

// The goods counterpart of `loadDocumentLines`: `g_name` gives the title and `g_sn` selects the
// rows, so the goods statement has to return both.
void QueryScreen::loadGoodsRows() {
  gname->clear();
  if (cxGrid4View->rowCount() == 0 || cxGrid4View->currentRow() < 0) {
    cxGrid1View->clear();
    return;
  }
  gname->setText(cxGrid4View->currentStr(QStringLiteral("g_name")));
  fillGrid(cxGrid1View, goodsRows(cxGrid4View->currentStr(QStringLiteral("g_sn"))));
}

// Without criteria nothing changes and no search runs. Otherwise dates, key text and `advanced_`
// are all set before the single search at the end; setting the key text does not search, because
// only Enter is connected. `advanced_` is replaced whole, so nothing of an earlier choice remains.
void QueryScreen::applyCriteria(const std::optional<QuerySearchCriteria>& c) {
  if (!c) return;
  tdate1->setDate(c->from);
  tdate2->setDate(c->to);
  tchkKey->setText(c->partnerText);
  advanced_ = {.warehouseSn = c->warehouseSn, .operatorName = c->operatorName, .classCode = c->classCode};
  search();
}

// Colours by field, not by row: with `hkje` 50 and `wfje` 0, the first cell is blue and the second
// keeps the default. `gtype` turns red for a row that `returnedInFull` reports.
QColor QueryScreen::documentCellColour(int row, const QString& field) const {
  if (field == QLatin1String("gtype")) return returnedInFull(row) ? QColor(Qt::red) : QColor();
  if (field == QLatin1String("hkje") && !books::isZero(cxGrid2View->num(row, field))) return QColor(Qt::blue);
  if (field == QLatin1String("wfje") && !books::isZero(cxGrid2View->num(row, field))) return QColor(Qt::red);
  return {};
}

// ---------------------------------------------------------------------------
// Printing and exporting

QString QueryScreen::currentNumber() const {
  // In the goods view the number comes from the lower list, since the upper one lists goods. A
  // view without rows, or without a grid, gives an empty string.
  switch (viewIndex()) {
    case 0:
      return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentStr(fields_.number) : QString();
    case 1:
      return cxGrid1View->rowCount() > 0 ? cxGrid1View->currentStr(QStringLiteral("gl_djh")) : QString();
    case 2:
      return cxGrid5View->rowCount() > 0 ? cxGrid5View->currentStr(QStringLiteral("gl_djh")) : QString();
    default:
      return {};
  }
}

void QueryScreen::viewDocument() { printDocument(currentNumber()); }

void QueryScreen::continuousPrint() {
  if (viewIndex() != 0) {
    platform::info(QStringLiteral("连续打印只能在“单据表”进行。"));
    return;
  }
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(
          QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？")))
    return;
  // The list may hold only its first rows so far; without this the documents not yet read would be
  // left out. It waits for the confirmation, so a refusal costs no reading.
  cxGrid2View->fetchAll();
  continuousPrinting_ = true;
  for (const QString& number : columnValues(cxGrid2View, fields_.number)) {
    // Set anew for each document, so the next one still prints directly if `printDocument` clears
    // it. Both flags are dropped after the loop, so a later single print is not affected.
    printDirect_ = true;
    printDocument(number);
  }
  continuousPrinting_ = false;
  printDirect_ = false;
}

void QueryScreen::exportView() {
  if (viewIndex() > 2) return;
  if (viewIndex() == 2) {
    if (cxGrid5View->rowCount() > 0) cxGrid5View->exportWithDialog();
    return;
  }
  // The upper list and its lower list, each when it has rows.
  const bool documents = viewIndex() == 0;
  DataGrid* upper = documents ? cxGrid2View : cxGrid4View;
  DataGrid* lower = documents ? cxGrid3View : cxGrid1View;
  QMenu* menu = actions_.exportMenu;
  // The menu is filled again each time, because its captions and grids depend on the view.
  // Clearing deletes the old actions and their connections with them.
  menu->clear();
  connect(menu->addAction(documents ? fields_.documentsExport : QStringLiteral("汇总表(&Y)")), &QAction::triggered,
          menu, [upper] {
            if (upper->rowCount() > 0) upper->exportWithDialog();
          });
  connect(menu->addAction(documents ? QStringLiteral("单据的详细信息(&Z)") : fields_.goodsRowsExport),
          &QAction::triggered, menu, [lower] {
            if (lower->rowCount() > 0) lower->exportWithDialog();
          });
  menu->popup(actions_.exportButton->mapToGlobal(QPoint(0, actions_.exportButton->height())));
}

// ---------------------------------------------------------------------------
// Cancelling, settling, returning

void QueryScreen::cancelCurrent() {
  // The menu action and the button both lead here, so the right is checked again on the button's
  // state.
  if (!actions_.unChk->isEnabled()) return;
  if (viewIndex() != 0) {
    platform::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return;
  }
  const QString number = currentNumber();
  if (number.isEmpty()) return;
  const docs::DocumentKind* k = docs::kindOfNumber(number);
  // A number that belongs to no known kind is left alone, and the list is searched again only if
  // the document was really cancelled.
  if (k && docs::cancelAsking(*k, number).cancelled()) search();
}

void QueryScreen::cancelEvery() {
  if (!actions_.unChk->isEnabled() || !actions_.unChkAll->isEnabled()) return;
  if (viewIndex() != 0) {
    platform::info(QStringLiteral("取消审核只能在单据表进行！"));
    return;
  }
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(
          QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
                         "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
    return;
  cxGrid2View->fetchAll();
  // The numbers are collected before `search()` replaces the rows. Searching before the report
  // puts the new state of the list behind the messages.
  const documents::BatchSummary summary =
      cancelListed(columnValues(cxGrid2View, fields_.number), [](const QString& q) { return platform::ask(q); });
  search();
  showBatchReport(summary);
  platform::info(documents::cancelAllMessage(summary));
}

void QueryScreen::settleCurrent(const QString& viewRefusal, SettleRefusal refusal,
                                const std::function<bool(const QString& number)>& settle) {
  if (viewIndex() != 0) {
    platform::info(viewRefusal);
    return;
  }
  if (cxGrid2View->rowCount() == 0) return;
  const QString number = cxGrid2View->currentStr(fields_.number);
  // An empty answer from `refusal` means the document may be settled; any other text is shown and
  // ends the action.
  const QString refused = refusal(number, cxGrid2View->currentValue(QStringLiteral("yfje")).toDouble(),
                                  cxGrid2View->currentValue(QStringLiteral("sfje")).toDouble(),
                                  cxGrid2View->currentValue(QStringLiteral("yhje")).toDouble(),
                                  cxGrid2View->currentValue(QStringLiteral("hkje")).toDouble());
  if (!refused.isEmpty()) {
    platform::info(refused);
    return;
  }
  if (!settle(number)) return;
  search();
  // The search starts again with the first rows only, so the rest must be read before the settled
  // document can be found and made current again.
  cxGrid2View->fetchAll();
  cxGrid2View->locate(fields_.number, number);
}

void QueryScreen::pickWholeReturn() {
  if (!actions_.zdth->isEnabled()) return;
  if (viewIndex() > 2) {
    platform::info(QStringLiteral("整单退货不能在统计图界面完成！"));
    return;
  }
  const QString number = currentNumber();
  if (number.isEmpty()) return;
  // Filled locally, so a refused pick leaves `wholeReturn_` as it was. It is stored before
  // `accept()`, ready for whoever opened the dialog.
  docs::DocTarget target;
  const QString refusal = wholeReturnPick(number, &target);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  wholeReturn_ = target;
  accept();
}

// ---------------------------------------------------------------------------
// Keys and layout

void QueryScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    search();
    return;
  }
  QDialog::keyPressEvent(event);
}

void QueryScreen::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The lower lists: 245 pixels up to a window of 650, half of what is left above that, less
  // their 36 pixels of title.
  const int panel = height() <= 650 ? 245 : (height() - 260) / 2;
  // At the opening height of 680 the panel is (680 - 260) / 2 = 210, so each lower list gets 174
  // pixels and the upper list the rest. Both grids must exist by the first resize event, so
  // `buildLists` has to run before the dialog is shown.
  for (DataGrid* g : {cxGrid3View, cxGrid1View}) g->setFixedHeight(std::max(60, panel - 36));
}

}  // namespace documents::ui
