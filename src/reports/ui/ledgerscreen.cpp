/*
 * Turns a report description into a working screen: build() creates only the filters, buttons and
 * grids that the description asks for. activate() resets everything under guard_ and then
 * searches; search() builds a statement for the current view, keeps it in last_ with its view
 * number and streams the rows into that view's grid. Printing runs the kept statement again, while
 * exporting takes the grid's rows. The chosen party and class live as codes in party_ and
 * classCode_, beside text fields that show only their names. The grids, the radio buttons and the
 * description's views share one index.
 */
#include "reports/ui/ledgerscreen.h"

#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/dateranges.h"
#include "documents/documentview.h"
#include "documents/tradeprint.h"
#include "documents/ui/classpanel.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/viewdocument.h"
#include "platform/clock.h"
#include "platform/report/report.h"
#include "platform/grid/numberformat.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/keyfilter.h"
#include "reports/stocksummary.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using platform::grid::GridFilter;
using reports::Shown;

namespace {

GridColumn gridColumn(const reports::LedgerColumn& c) {
  using platform::grid::ColumnKind;
  // Indexed by the integer value of reports::ColumnType, so the order must follow that enum, and a
  // type added there needs an entry here.
  static const ColumnKind kinds[] = {ColumnKind::Text, ColumnKind::Quantity, ColumnKind::Money, ColumnKind::Number};
  GridColumn g(QString::fromLatin1(c.field), QString::fromUtf8(c.caption), c.width, kinds[int(c.type)]);
  // The ledger's plain numbers are rates in percent, shown with two decimals.
  if (c.type == reports::ColumnType::Number) g.displayFormat = QStringLiteral("0.00;-0.00");
  if (c.summed) g.summary = platform::grid::SummaryKind::Sum;
  g.visible = c.visible;
  return g;
}

// The number columns wide enough for a six-digit negative amount in the grid's font (the
// designed widths cut "-￥1,010.00" short), never narrower than designed.
void fitNumberColumns(DataGrid* g) {
  using platform::grid::ColumnKind;
  // Measured in the view's own font, since widths from another font would not fit the text drawn.
  const QFontMetrics fm(g->view()->font());
  // The loop walks its own list, so setting widths on the grid does not disturb the column that
  // col refers to.
  const QList<GridColumn> columns = g->model()->columns();
  for (int c = 0; c < columns.size(); ++c) {
    const GridColumn& col = columns.at(c);
    if (col.kind != ColumnKind::Money && col.kind != ColumnKind::Quantity && col.kind != ColumnKind::Number) continue;
    // The sample goes through the column's own display pattern, so a currency sign or thousands
    // separators count towards the width.
    const QString widest = platform::grid::formatFloat(g->model()->displayPattern(c), -999999.99);
    // Adds 16 pixels of room around the text. If the sample measures 80, a column designed at 70
    // grows to 96 and one designed at 120 stays at 120.
    g->setColumnWidth(col.field, std::max(col.width, fm.horizontalAdvance(widest) + 16));
  }
}

QList<GridColumn> gridColumns(const reports::LedgerView& v) {
  QList<GridColumn> out;
  for (const reports::LedgerColumn& c : v.grid) {
    GridColumn g = gridColumn(c);
    const QLatin1String field(c.field);
    if (field == QLatin1String(v.countField)) {
      // Replaces a sum that gridColumn() may have set: a column carries one summary, and the count
      // wins.
      g.summary = platform::grid::SummaryKind::Count;
      // The count behind its label, or under its own column beside the label's.
      g.summaryFormat = QLatin1String(v.countField) == QLatin1String(v.countLabelField) ? QStringLiteral("记录数：0")
                                                                                         : QStringLiteral("0");
    }
    out << g;
  }
  return out;
}

}  // namespace

// Only a reference to the description is kept, so it must outlive the screen.
LedgerLineScreen::LedgerLineScreen(const reports::LedgerReport& report, QWidget* parent)
    : ReportScreen(parent), report_(report) {
  build();
}

void LedgerLineScreen::build() {
  QHBoxLayout* bar = nullptr;
  QVBoxLayout* box = setUpScreen(report_.className, report_.caption, &bar);
  // Built on its own first, because the description decides whether it ends up in the top bar or
  // in the filter row below the hint.
  auto* party = new QHBoxLayout;
  party->addWidget(new QLabel(QString::fromUtf8(report_.partyLabel), this));
  tGhsName = documents::ui::named<QLineEdit>("tGhsName", this);
  platform::installKeyCharFilter(tGhsName);
  party->addWidget(tGhsName);
  btnGhs = adminui::button(QStringLiteral("..."), QStringLiteral("btnGhs"), this);
  party->addWidget(btnGhs);
  if (report_.partyInTopBar) bar->addLayout(party);
  if (report_.handlerFilter) {
    bar->addWidget(new QLabel(QStringLiteral("经办人："), this));
    comUser = documents::ui::named<QComboBox>("comUser", this);
    bar->addWidget(comUser);
  }
  btnChakan = barButton(bar, "查看单据", "btnChakan");
  btn_Prin = barButton(bar, "打印", "btn_Prin");
  btnFilter = barButton(bar, "数据过滤", "btnFilter");
  PopupMenu_Filter = new QMenu(this);
  PopupMenu_Filter->setObjectName(QStringLiteral("PopupMenu_Filter"));
  for (int i = 0; i < int(report_.rowFilter.size()); ++i) {
    QAction* a = PopupMenu_Filter->addAction(QString::fromUtf8(report_.rowFilter[i].caption));
    // The index is captured by value and must match the entry's place in report_.rowFilter, where
    // applyRowFilter() looks up the code.
    connect(a, &QAction::triggered, this, [this, i] { applyRowFilter(i); });
  }
  btnFilter->setMenu(PopupMenu_Filter);
  btn_Export = barButton(bar, "导出", "btn_Export");
  btn_Exit = barButton(bar, "退出", "btn_Exit");
  connect(btnChakan, &QPushButton::clicked, this, &LedgerLineScreen::viewCurrent);
  connect(btn_Prin, &QPushButton::clicked, this, &LedgerLineScreen::printList);
  connect(btn_Export, &QPushButton::clicked, this, [this] { exportList(); });
  connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
  // A report with a single view gets no radio buttons; viewButtons stays empty and currentView()
  // then answers 0.
  if (report_.views.size() > 1) {
    // There are two object names, so a description may have at most two views.
    static const char* const names[] = {"rDjb", "rHzb"};
    for (int v = 0; v < int(report_.views.size()); ++v) {
      auto* r = new QRadioButton(QString::fromUtf8(report_.views[v].caption), this);
      r->setObjectName(QString::fromLatin1(names[v]));
      // clicked answers the user only. activate() can therefore check the first button without
      // starting a search.
      connect(r, &QRadioButton::clicked, this, [this, v] {
        showView(v);
        search();
      });
      viewButtons << r;
      bar->addWidget(r);
    }
  }
  bar->addStretch();

  // The hint must be a valid string even when there is none; an empty one leaves lNote null.
  if (*report_.hint) {
    lNote = documents::ui::named<QLabel>("lNote", this);
    lNote->setText(QString::fromUtf8(report_.hint));
    lNote->setStyleSheet(QStringLiteral("color: blue;"));
    lNote->setWordWrap(true);
    box->addWidget(lNote);
  }
  auto* filters = new QHBoxLayout;
  box->addLayout(filters);
  buildDates(filters);
  // Relies on buildDates() having put its label first in a row that was still empty. The text is
  // set as a property because the layout item gives a plain QWidget.
  filters->itemAt(0)->widget()->setProperty("text", QStringLiteral("查询时间："));
  if (!report_.partyInTopBar) filters->addLayout(party);
  filters->addWidget(new QLabel(QString::fromUtf8(report_.keyLabel), this));
  tkey = documents::ui::named<QLineEdit>("tKey", this);
  platform::installKeyCharFilter(tkey);
  filters->addWidget(tkey);
  // Created for every report, even where it stays hidden, because activate() clears it without
  // asking; the same goes for loading the class panel.
  tsplb = documents::ui::named<QLineEdit>("tsplb", this);
  tsplb->setReadOnly(true);
  RzPanel_GClass = new documents::ui::ClassPanel(this);
  if (report_.classMatch != reports::ClassMatch::None) {
    filters->addWidget(new QLabel(QStringLiteral("商品类别："), this));
    filters->addWidget(tsplb);
    RzPanel_GClass->openOnClick(tsplb);
    connect(RzPanel_GClass, &documents::ui::ClassPanel::classChosen, this,
            [this](const QString& code, const QString& name) {
              // The code is what the search uses and the name is what the user sees, so the two
              // are set together before searching.
              classCode_ = code;
              tsplb->setText(name);
              search();
            });
    box->addWidget(RzPanel_GClass);
  } else {
    tsplb->hide();
  }
  comCk = documents::ui::named<QComboBox>("comCk", this);
  if (report_.warehouseFilter) {
    filters->addWidget(new QLabel(QStringLiteral("仓库："), this));
    filters->addWidget(comCk);
  } else {
    comCk->hide();
  }
  btnSearch2 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), this);
  connect(btnSearch2, &QPushButton::clicked, this, &LedgerLineScreen::search);
  filters->addWidget(btnSearch2);
  filters->addStretch();

  // Placed between the filters and the grids, so that the opened party list pushes the grids down
  // instead of covering them.
  buildPartyPicker(box);

  PopupMenu_Copy = new QMenu(this);
  QAction* copy = PopupMenu_Copy->addAction(QStringLiteral("复制单据号(&Z)"));
  connect(copy, &QAction::triggered, this, &LedgerLineScreen::copyNumber);
  for (int v = 0; v < int(report_.views.size()); ++v) {
    auto* g = new DataGrid(this);
    g->setObjectName(QStringLiteral("cxGrid%1View").arg(v + 1));
    g->setColumns(gridColumns(report_.views[v]));
    // Must follow setColumns(), as it reads the columns and their patterns back from the grid's
    // model.
    fitNumberColumns(g);
    g->setFooterVisible(true);
    const QString label = QString::fromLatin1(report_.views[v].countLabelField);
    // The label needs its own column only when it differs from the counted one. Where the two are
    // the same, gridColumns() has already put the label into the count's format.
    if (label != QLatin1String(report_.views[v].countField)) g->setFooterText(label, QStringLiteral("记录数："));
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this, [this, g](const QPoint& at) {
      // The number is the line list's; the menu needs rows there.
      if (grids.first()->rowCount() == 0) return;
      PopupMenu_Copy->popup(g->mapToGlobal(at));
    });
    // The view's rowFilter flag marks the list whose rows are documents, so a double click opens
    // something only there.
    if (report_.views[v].rowFilter) connect(g, &DataGrid::rowActivated, this, &LedgerLineScreen::viewCurrent);
    grids << g;
    box->addWidget(g, 1);
  }
}

// Builds the party list as a panel inside the screen, not as a dialog. The button and typing open
// it; choosing, leaving or searching closes it. Customers and suppliers share the fields, and only
// the name caption and the searched fields differ.
void LedgerLineScreen::buildPartyPicker(QVBoxLayout* box) {
  RzPanel_Ghs = documents::ui::named<QFrame>("RzPanel_Ghs", this);
  RzPanel_Ghs->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(RzPanel_Ghs);
  cxGridGhsView = new DataGrid(RzPanel_Ghs);
  cxGridGhsView->setObjectName(QStringLiteral("cxGridGhsView"));
  const bool customers = report_.partySide == reports::PartySide::Customers;
  cxGridGhsView->setColumns({GridColumn(QStringLiteral("sn"), QStringLiteral("编号"), 90),
                             GridColumn(QStringLiteral("name"), customers ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 160),
                             GridColumn(QStringLiteral("lxr"), QStringLiteral("联系人"), 70),
                             GridColumn(QStringLiteral("tele"), QStringLiteral("联系电话"), 100),
                             GridColumn(QStringLiteral("address"), QStringLiteral("联系地址"), 180)});
  panel->addWidget(cxGridGhsView);
  auto* buttons = new QHBoxLayout;
  btnGhsOk = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnGhsOk"), RzPanel_Ghs);
  btnGhsExit = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnGhsExit"), RzPanel_Ghs);
  buttons->addStretch();
  buttons->addWidget(btnGhsOk);
  buttons->addWidget(btnGhsExit);
  panel->addLayout(buttons);
  box->addWidget(RzPanel_Ghs);
  RzPanel_Ghs->hide();
  connect(btnGhs, &QPushButton::clicked, this, [this] { showPartyList(true); });
  connect(btnGhsExit, &QPushButton::clicked, this, [this] { showPartyList(false); });
  connect(btnGhsOk, &QPushButton::clicked, this, &LedgerLineScreen::takeParty);
  connect(cxGridGhsView, &DataGrid::rowActivated, this, &LedgerLineScreen::takeParty);
  // Suppliers are also found by their code.
  QStringList searched = {QStringLiteral("name"), QStringLiteral("jm")};
  if (!customers) searched << QStringLiteral("sn");
  // textEdited comes from typing only, so the name that takeParty() writes does not filter and
  // reopen the list.
  connect(tGhsName, &QLineEdit::textEdited, this, [this, searched](const QString& text) {
    cxGridGhsView->filterContains(searched, text.trimmed());
    showPartyList(true);
  });
  // The confirm key belongs to the party list and does nothing while the list is closed.
  setConfirmKey([this] {
    if (RzPanel_Ghs->isVisible()) takeParty();
  });
}

void LedgerLineScreen::showPartyList(bool on) { RzPanel_Ghs->setVisible(on); }

// Takes the code into party_ and the name into the field, in that order before search(): an empty
// name field there would drop the party again. With no row or no current row the old party stays.
void LedgerLineScreen::takeParty() {
  if (cxGridGhsView->rowCount() == 0 || cxGridGhsView->currentRow() < 0) return;
  party_ = cxGridGhsView->currentStr(QStringLiteral("sn"));
  tGhsName->setText(cxGridGhsView->currentStr(QStringLiteral("name")));
  showPartyList(false);
  search();
}

// Puts the screen back to its starting state. The steps before the final search run with guard_
// up, so that signals from the filled widgets do not query with old and new values mixed.
void LedgerLineScreen::activate() {
  guard_ = true;
  const documents::DateRange month = documents::monthToDate(platform::clock::today());
  tdate1->setDate(month.from);
  tdate2->setDate(month.to);
  tGhsName->clear();
  tkey->clear();
  tsplb->clear();
  party_.clear();
  classCode_.clear();
  showPartyList(false);
  RzPanel_GClass->hide();
  RzPanel_GClass->load(reports::summaryClassNodes());
  documents::ui::fillGrid(cxGridGhsView, reports::ledgerPartyList(report_));
  if (report_.warehouseFilter) documents::ui::fillWarehouseFilter(comCk);
  // comUser exists only where the report filters by handler.
  if (comUser) {
    fillKeyedComboWhere(comUser, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QStringLiteral("所有经办人"),
                        QStringLiteral("where u_jy=0"), QStringLiteral("id"), QStringLiteral("u_sn"));
    // The starting entry is the last one here, not the first; an empty combo gives -1, which means
    // no selection.
    comUser->setCurrentIndex(comUser->count() - 1);
  }
  if (!viewButtons.isEmpty()) viewButtons.first()->setChecked(true);
  // Checking the button in code does not emit clicked, so the grid has to be switched here as
  // well.
  showView(0);
  applyRights();
  guard_ = false;
  search();
}

// Translates a description's visibility rule into the operator's rights. Colour depends on a
// setting instead of a right, and Always ends in true.
bool LedgerLineScreen::allowed(Shown shown) const {
  const LoginState& s = loginState();
  switch (shown) {
    case Shown::Sale:
      return s.canSeeSalePrice;
    case Shown::Cost:
      return s.canSeeCostPrice;
    case Shown::CostAndSale:
      return s.canSeeCostPrice && s.canSeeSalePrice;
    case Shown::Colour:
      return isTrue(s.setting(QStringLiteral("cs_cs026")));
    case Shown::Always:
      break;
  }
  return true;
}

// Only columns the description shows are touched, so one hidden by design stays hidden whatever
// the rights. Runs at each showing and so follows a change of operator.
void LedgerLineScreen::applyRights() {
  for (int v = 0; v < int(report_.views.size()); ++v)
    for (const reports::LedgerColumn& c : report_.views[v].grid)
      if (c.visible) grids[v]->setColumnVisible(QString::fromLatin1(c.field), allowed(c.shown));
  btn_Prin->setEnabled(allowed(report_.printShown));
}

void LedgerLineScreen::showView(int view) {
  for (int v = 0; v < grids.size(); ++v) grids[v]->setVisible(v == view);
}

// The radio buttons are the only record of the current view; nothing else stores it.
int LedgerLineScreen::currentView() const {
  for (int v = 0; v < viewButtons.size(); ++v)
    if (viewButtons[v]->isChecked()) return v;
  return 0;
}

DataGrid* LedgerLineScreen::shownGrid() const { return grids[currentView()]; }

reports::LedgerSearch LedgerLineScreen::currentSearch() const {
  reports::LedgerSearch s;
  s.range = {tdate1->date(), tdate2->date()};
  s.party = party_;
  s.key = tkey->text();
  s.classCode = classCode_;
  if (report_.warehouseFilter) {
    const QString w = comboKey(comCk, comCk->currentIndex());
    // The key "-1" stands for no restriction, and s.warehouse is then left as it was constructed.
    if (w != QLatin1String("-1")) s.warehouse = w;
  }
  if (comUser) {
    const QString h = comboKey(comUser, comUser->currentIndex());
    // The key only tells whether a handler was chosen; the search itself gets the displayed name.
    if (h != QLatin1String("-1")) s.handler = comUser->currentText();
  }
  return s;
}

void LedgerLineScreen::search() {
  if (guard_) return;
  showPartyList(false);
  // A name typed without choosing keeps the party; an emptied field drops it.
  if (tGhsName->text().trimmed().isEmpty()) party_.clear();
  const int view = currentView();
  DataGrid* grid = grids[view];
  // A row filter left from the previous result would otherwise hide rows of the new one.
  grid->clearFilter();
  // Kept for printList(), which runs the same statement again; lastView_ goes with it so that
  // template and hidden columns belong to the same view.
  last_ = reports::ledgerStatement(report_, view, currentSearch());
  lastView_ = view;
  documents::ui::streamGrid(grid, last_);
}

// Narrows the rows already in the grid without a new query. The summary view and an index outside
// the menu are ignored.
void LedgerLineScreen::applyRowFilter(int index) {
  const int view = currentView();
  if (!report_.views[view].rowFilter || index < 0 || index >= int(report_.rowFilter.size())) return;
  GridFilter f;
  const QString code = QString::fromLatin1(report_.rowFilter[index].code);
  // An entry without a code adds no condition, so an empty filter replaces the earlier one.
  if (!code.isEmpty()) f.add(QStringLiteral("gl_flag"), GridFilter::Op::Equal, code);
  grids[view]->setFilter(f);
}

void LedgerLineScreen::copyNumber() {
  DataGrid* grid = grids.first();
  if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
  QGuiApplication::clipboard()->setText(grid->currentStr(QStringLiteral("gl_djh")));
}

void LedgerLineScreen::viewCurrent() {
  const int view = currentView();
  if (!report_.views[view].rowFilter) return;
  DataGrid* grid = grids[view];
  if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
  const QString number = grid->currentStr(QStringLiteral("gl_djh"));
  // Asks first whether the number leads to a view under the operator's cost right; if not, nothing
  // opens.
  if (reports::ledgerDocumentView(report_, number, loginState().canSeeCostPrice).isEmpty()) return;
  documents::ui::viewDocument(number, reports::kLedgerViewOptions, this);
}

void LedgerLineScreen::printList() {
  // The button's state carries the print right, so it is tested here too for callers that do not
  // come through the button.
  if (!btn_Prin->isEnabled()) return;
  const reports::LedgerView& v = report_.views[lastView_];
  platform::report::Report report;
  // Loaded before the query, so a template that fails to load costs no database work.
  if (!report.load(QString::fromLatin1(v.templateName))) return;
  QHash<QString, QString> vars = documents::companyPrintVariables();
  vars.insert(QStringLiteral("date1"), tdate1->date().toString(platform::kDateFormat));
  vars.insert(QStringLiteral("date2"), tdate2->date().toString(platform::kDateFormat));
  if (v.titleVariable) vars.insert(QStringLiteral("title"), windowTitle());
  for (auto it = vars.cbegin(); it != vars.cend(); ++it) report.setVariable(it.key(), it.value());
  // The rows of the last search, read again: a row filter on the grid does not narrow them.
  Query& q = dm().query(QStringLiteral("Q_Rktj"));
  dm().openQuery(q, last_.sql, last_.params);
  // The rows are copied into the dataset before the query is closed, so the report does not depend
  // on the open query.
  const platform::report::ReportDataset lines = platform::report::ReportDataset::fromQuery(q);
  q.close();
  // An empty result prints only where the view allows it.
  if (lines.rowCount() == 0 && !v.printsEmpty) return;
  // The query returns more than the operator may see; columns hidden in the grid are taken out
  // before the template gets the rows.
  report.setLines(documents::ui::withoutHiddenColumns(lines, grids[lastView_]));
  documents::ui::sendReport(report, documents::ui::PrintWay::Preview, this);
}

bool LedgerLineScreen::exportList() {
  DataGrid* grid = shownGrid();
  if (grid->rowCount() == 0) return false;
  // search() streams the rows, so the rest must be loaded before they are written out.
  grid->fetchAll();
  return grid->exportWithDialog(windowTitle());
}

// Returning true reports the key as handled; other keys are left to the caller.
bool LedgerLineScreen::onKey(int key) {
  if (key == Qt::Key_F2) {
    search();
    return true;
  }
  return false;
}
