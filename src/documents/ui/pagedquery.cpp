/*
 * Provides the frame of a tabbed query dialog in which each page has its dates, buttons and one or
 * more list views, some with a detail list below. buildPageWidgets() has to fill a page's slot
 * before any other method touches that page. search() runs the shown view's statement, moves to
 * the first row and has loadDetail() fill the lower list; printing and exporting also work on the
 * shown view. A shared flag, resetting_, keeps radio changes made by code from starting searches.
 */
#include "documents/ui/pagedquery.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include "documents/tradeprint.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"

namespace documents::ui {

using platform::grid::DataGrid;
using platform::grid::GridColumn;

QDateEdit* queryDateEdit(const QString& name, QWidget* parent) {
  auto* e = new QDateEdit(parent);
  e->setObjectName(name);
  e->setDisplayFormat(platform::kDateFormat);
  e->setCalendarPopup(true);
  return e;
}

QLineEdit* queryKeyEdit(const QString& name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  platform::installKeyCharFilter(e);
  return e;
}

DatePresetMenu* attachDateMenu(QAbstractButton* button, QDateEdit* from, QDateEdit* to, QWidget* owner,
                               const std::function<void()>& search) {
  auto* menu = new DatePresetMenu(owner);
  menu->attach(from, to);
  // The menu is the context object, so this connection ends with it. The search function below is
  // captured by copy, because the caller's reference may be gone by the time a preset is chosen.
  QObject::connect(button, &QAbstractButton::clicked, menu, [menu, button] { menu->popupBelow(button); });
  QObject::connect(menu, &DatePresetMenu::rangeChosen, owner, [search] { search(); });
  return menu;
}

void followCurrentRow(const DataGrid* list, DataGrid* detail, QLabel* title, const std::function<Statement()>& rows,
                      const std::function<QString()>& caption) {
  // rows and caption are called only past this test, so they may read the current row without
  // checking for one.
  if (list->rowCount() == 0 || list->currentRow() < 0) {
    detail->clear();
    title->clear();
    return;
  }
  fillGrid(detail, rows());
  title->setText(caption());
}

PagedQueryScreen::PagedQueryScreen(QWidget* parent, int pageCount) : QDialog(parent) {
  resize(1000, 650);
  auto* box = new QVBoxLayout(this);
  RzPageControl1 = named<QTabWidget>("RzPageControl1", this);
  box->addWidget(RzPageControl1);
  // The slots start out empty and are filled page by page in buildPageWidgets(); until then a page
  // allows exporting an empty list.
  pages_.resize(pageCount);
  views_.resize(pageCount);
  exportsEmpty_.resize(pageCount, true);
}

PagedQueryScreen::~PagedQueryScreen() = default;

// Tabs are appended in the order of the calls, while the slots are addressed by p. Pages must
// therefore be built in the order 0, 1, 2, once each, or shownPage() would lead to another page's
// widgets and views.
QueryPageWidgets& PagedQueryScreen::buildPageWidgets(int p, std::unique_ptr<QueryPageWidgets> widgets,
                                                     const QueryPageShape& shape, const QString& caption,
                                                     QWidget* filters, std::vector<View> views) {
  pages_[p] = std::move(widgets);
  QueryPageWidgets& w = *pages_[p];
  views_[p] = std::move(views);
  exportsEmpty_[p] = shape.exportsEmpty;
  w.page = new QWidget(RzPageControl1);
  if (!shape.objectName.isEmpty()) w.page->setObjectName(shape.objectName);
  auto* box = new QVBoxLayout(w.page);
  w.bar = new QHBoxLayout;
  box->addLayout(w.bar);
  // Each button is made where it stands, so that Tab visits them in the order they are shown.
  const auto searchButton = [this, &w] {
    auto* find = new QPushButton(QStringLiteral("查询(F2)"), w.page);
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, &PagedQueryScreen::search);
    return find;
  };
  if (!shape.searchOnFilterLine) w.bar->addWidget(searchButton());
  w.print = new QPushButton(QStringLiteral("打印"), w.page);
  w.print->setObjectName(QStringLiteral("btnPrint") + shape.number);
  w.exportButton = new QPushButton(QStringLiteral("导出"), w.page);
  w.exportButton->setObjectName(QStringLiteral("btnExport") + shape.number);
  auto* exit = new QPushButton(QStringLiteral("退出"), w.page);
  const QList<QPushButton*> barButtons = shape.searchOnFilterLine ? QList<QPushButton*>{exit, w.print, w.exportButton}
                                                                  : QList<QPushButton*>{w.print, w.exportButton, exit};
  for (QPushButton* b : barButtons) {
    b->setAutoDefault(false);
    w.bar->addWidget(b);
  }
  w.bar->addStretch();
  connect(exit, &QPushButton::clicked, this, &QDialog::close);
  connect(w.print, &QPushButton::clicked, this, &PagedQueryScreen::printView);
  connect(w.exportButton, &QPushButton::clicked, this, &PagedQueryScreen::exportView);

  auto* line = new QHBoxLayout;
  box->addLayout(line);
  w.date1 = queryDateEdit(shape.from, w.page);
  w.date2 = queryDateEdit(shape.to, w.page);
  w.menuButton = new QToolButton(w.page);
  w.menuButton->setObjectName(QStringLiteral("btnMenu") + shape.number);
  w.menuButton->setArrowType(Qt::DownArrow);
  w.dates = attachDateMenu(w.menuButton, w.date1, w.date2, this, [this] { search(); });
  line->addWidget(new QLabel(QStringLiteral("日期："), w.page));
  line->addWidget(w.date1);
  line->addWidget(new QLabel(QStringLiteral("至"), w.page));
  line->addWidget(w.date2);
  line->addWidget(w.menuButton);
  // Optional fields of the page go in at this point, so they stand between the dates and the
  // filters.
  if (shape.leadingFields) shape.leadingFields(w.page, line);
  line->addWidget(filters);
  // Placed in one of the two lines now and filled with the view radios by the loop further down.
  auto* viewBox = new QHBoxLayout;
  if (shape.searchOnFilterLine) {
    line->addWidget(searchButton());
    line->addLayout(viewBox);
    line->addStretch();
  } else {
    // The views sit at the end of the button bar, so that the filter line fits the window.
    line->addStretch();
    w.bar->addLayout(viewBox);
  }

  w.stack = new QStackedWidget(w.page);
  for (int v = 0; v < int(views_[p].size()); ++v) {
    const View& s = views_[p][v];
    // Radio buttons with the same parent exclude one another, so these form a group by being
    // children of the page. Another radio placed directly on the page would join it.
    auto* r = new QRadioButton(QString::fromUtf8(s.caption), w.page);
    r->setObjectName(QString::fromLatin1(s.radio));
    viewBox->addWidget(r);
    w.radios << r;
    connect(r, &QRadioButton::toggled, this, [this, v](bool on) {
      // toggled fires for the radio being switched off too, so only the one switched on counts.
      // The flag stops changes made by resetView() and chooseView().
      if (on && !resetting_) chooseView(v);
    });
    auto* view = new QWidget(w.stack);
    auto* vb = new QVBoxLayout(view);
    vb->setContentsMargins(0, 0, 0, 0);
    DataGrid* g = named<DataGrid>(s.grid, view);
    g->setColumns(s.columns);
    vb->addWidget(g, shape.listStretch);
    w.grids << g;
    DataGrid* d = nullptr;
    QLabel* title = nullptr;
    if (s.detailGrid) {
      title = new QLabel(view);
      vb->addWidget(title);
      d = named<DataGrid>(s.detailGrid, view);
      d->setColumns(s.detailColumns);
      vb->addWidget(d, 1);
      connect(g, &DataGrid::currentRowChanged, this, [this] { loadDetail(); });
    }
    // Null entries are kept for views without a detail list, so that one index v fits the radios,
    // grids, details, titles and stack alike.
    w.details << d;
    w.detailTitles << title;
    w.stack->addWidget(view);
  }
  box->addWidget(w.stack);
  RzPageControl1->addTab(w.page, caption);
  return w;
}

// QTabWidget answers -1 while it has no tab, so this and the lookups below need at least one built
// page.
int PagedQueryScreen::shownPage() const { return RzPageControl1->currentIndex(); }

int PagedQueryScreen::currentView() const { return pages_[shownPage()]->stack->currentIndex(); }

DataGrid* PagedQueryScreen::viewGrid() const { return pages_[shownPage()]->grids[currentView()]; }

// Null when the shown view has no detail list.
DataGrid* PagedQueryScreen::detailGrid() const { return pages_[shownPage()]->details[currentView()]; }

// Sets the dates without searching; here only a choice from the preset menu is connected to
// search().
void PagedQueryScreen::resetDates(int p) {
  const documents::DateRange r = openingRange();
  pages_[p]->date1->setDate(r.from);
  pages_[p]->date2->setDate(r.to);
}

// Selects a view without searching. The radio's handler does nothing while the flag is set, so the
// stack is switched here by hand. The former flag value is restored, not cleared, so a call made
// from viewChosen() leaves chooseView()'s guard in force.
void PagedQueryScreen::resetView(int p, int view) {
  const bool was = resetting_;
  resetting_ = true;
  pages_[p]->radios[view]->setChecked(true);
  pages_[p]->stack->setCurrentIndex(view);
  resetting_ = was;
}

void PagedQueryScreen::chooseView(int view) {
  QueryPageWidgets& w = *pages_[shownPage()];
  resetting_ = true;
  w.radios[view]->setChecked(true);
  // Runs while the stack still shows the former view, so currentView() gives the old index here.
  // The guard lets it change radios without starting a search.
  viewChosen(view);
  resetting_ = false;
  // The stack has to switch before search(), which finds its view through currentView().
  w.stack->setCurrentIndex(view);
  search();
}

// Goes over every view of every page, so all pages must be built first. Columns are matched by
// caption but switched by field: when shown answers false for "单价", each column with that caption
// is hidden, in lists and detail lists alike. No answer leaves a column as it is.
void PagedQueryScreen::showColumns(const std::function<std::optional<bool>(const QString& caption)>& shown) {
  const auto apply = [&shown](DataGrid* g, const QList<GridColumn>& columns) {
    if (!g) return;
    for (const GridColumn& c : columns) {
      // Columns defined as hidden are passed over, so a matching caption cannot bring them into
      // view.
      if (!c.visible) continue;
      if (const std::optional<bool> on = shown(c.caption)) g->setColumnVisible(c.field, *on);
    }
  };
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    for (int v = 0; v < int(views_[p].size()); ++v) {
      apply(pages_[p]->grids[v], views_[p][v].columns);
      apply(pages_[p]->details[v], views_[p][v].detailColumns);
    }
  }
}

void PagedQueryScreen::setPrintEnabled(bool on) {
  for (const auto& w : pages_) w->print->setEnabled(on);
}

void PagedQueryScreen::search() {
  const View& spec = views_[shownPage()][currentView()];
  DataGrid* g = viewGrid();
  fillGrid(g, spec.rows());
  if (g->rowCount() > 0) g->setCurrentRow(0);
  // Called even when the list is empty, so that the previous row's details and title are cleared.
  loadDetail();
  // A search made before the dialog is shown leaves the focus alone.
  if (isVisible()) g->setFocus();
}

void PagedQueryScreen::loadDetail() {
  const int p = shownPage();
  const int v = currentView();
  const View& spec = views_[p][v];
  DataGrid* d = pages_[p]->details[v];
  // Views without a detail list stop here, so their detail and detailTitle functions are never
  // called from this method.
  if (!d) return;
  const DataGrid* g = pages_[p]->grids[v];
  // Capturing by reference is enough, because both functions are called before followCurrentRow()
  // returns.
  followCurrentRow(
      g, d, pages_[p]->detailTitles[v], [&] { return spec.detail(g); }, [&] { return spec.detailTitle(g); });
}

void PagedQueryScreen::printView() {
  const QueryPageWidgets& w = *pages_[shownPage()];
  const View& spec = views_[shownPage()][currentView()];
  QHash<QString, QString> vars = documents::listPrintVariables(w.date1->date(), w.date2->date());
  // The note is among the variables by default and is taken out for views that do not print one.
  if (!spec.withNote) vars.remove(QStringLiteral("comNote"));
  printGridList(QString::fromLatin1(spec.listTemplate), viewGrid(), vars, this);
}

void PagedQueryScreen::exportView() {
  DataGrid* g = viewGrid();
  // Pages built with exportsEmpty off ignore the button while the list is empty; the others go on
  // to the dialog.
  if (!exportsEmpty_[shownPage()] && g->rowCount() == 0) return;
  // The name passed on is the tab's caption with the extension, so a tab "明细" gives "明细.xlsx".
  g->exportWithDialog(RzPageControl1->tabText(RzPageControl1->currentIndex()) + QStringLiteral(".xlsx"));
}

}  // namespace documents::ui
