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
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bookssql.h"
#include "core/documentkinds.h"
#include "core/formats.h"
#include "core/ui/adminui.h"
#include "core/ui/asking.h"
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

QuerySearchBar buildQuerySearchBar(QWidget* owner, QHBoxLayout* line, const QString& keyCaption,
                                   const std::function<void()>& search) {
  QuerySearchBar b;
  line->addWidget(new QLabel(QStringLiteral("查询日期："), owner));
  b.tdate1 = new QDateEdit(owner);
  b.tdate1->setObjectName(QStringLiteral("tdate1"));
  b.tdate2 = new QDateEdit(owner);
  b.tdate2->setObjectName(QStringLiteral("tdate2"));
  for (QDateEdit* d : {b.tdate1, b.tdate2}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
    d->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  }
  line->addWidget(b.tdate1);
  line->addWidget(new QLabel(QStringLiteral("至"), owner));
  line->addWidget(b.tdate2);
  b.btnMenu = new QToolButton(owner);
  b.btnMenu->setObjectName(QStringLiteral("btnMenu"));
  b.btnMenu->setText(QStringLiteral("…"));
  b.dateMenu = new DatePresetMenu(owner);
  b.dateMenu->attach(b.tdate1, b.tdate2);
  DatePresetMenu* menu = b.dateMenu;
  QToolButton* button = b.btnMenu;
  QObject::connect(b.btnMenu, &QToolButton::clicked, owner, [menu, button] { menu->popupBelow(button); });
  QObject::connect(b.dateMenu, &DatePresetMenu::rangeChosen, owner, [search] { search(); });
  line->addWidget(b.btnMenu);
  b.comRq = new QComboBox(owner);
  b.comRq->setObjectName(QStringLiteral("comRq"));
  b.comRq->addItems({QStringLiteral("开单日期"), QStringLiteral("审核日期")});
  line->addWidget(b.comRq);
  line->addWidget(new QLabel(QStringLiteral("日期排列："), owner));
  b.comSort = new QComboBox(owner);
  b.comSort->setObjectName(QStringLiteral("comSort"));
  b.comSort->addItems({QStringLiteral("倒序"), QStringLiteral("顺序")});
  line->addWidget(b.comSort);
  line->addWidget(new QLabel(keyCaption, owner));
  b.tchkKey = new QLineEdit(owner);
  b.tchkKey->setObjectName(QStringLiteral("tchkKey"));
  b.tchkKey->setPlaceholderText(QStringLiteral("回车键开始查询"));
  b.tchkKey->setToolTip(QStringLiteral("回车键开始查询"));
  platform::installKeyCharFilter(b.tchkKey);
  QObject::connect(b.tchkKey, &QLineEdit::returnPressed, owner, [search] { search(); });
  line->addWidget(b.tchkKey, 1);
  QObject::connect(b.comSort, &QComboBox::currentIndexChanged, owner, [search] { search(); });
  QObject::connect(b.comRq, &QComboBox::currentIndexChanged, owner, [search] { search(); });
  return b;
}

void openQuerySearchBar(const QuerySearchBar& bar) {
  const QDate today = platform::clock::today();
  bar.tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
  bar.tdate2->setDate(today);
}

platform::grid::DataGrid* queryGrid(const char* name, const QList<platform::grid::GridColumn>& columns,
                                    QWidget* parent) {
  auto* g = new platform::grid::DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setColumns(columns);
  return g;
}

QueryListPages buildQueryListPages(QWidget* owner, const QueryListColumns& columns,
                                   const std::function<void()>& documentChanged,
                                   const std::function<void()>& goodsChanged, const std::function<void()>& open) {
  QueryListPages p;
  p.pages = new QStackedWidget(owner);
  auto* documentsPage = new QWidget(p.pages);
  auto* box = new QVBoxLayout(documentsPage);
  p.cxGrid2View = queryGrid("cxGrid2View", columns.documents, documentsPage);
  box->addWidget(p.cxGrid2View, 3);
  auto* title = new QHBoxLayout;
  title->addWidget(new QLabel(QStringLiteral("单据详细信息："), documentsPage));
  p.ghsname = new QLabel(documentsPage);
  p.ghsname->setObjectName(QStringLiteral("ghsname"));
  title->addWidget(p.ghsname, 1);
  box->addLayout(title);
  p.cxGrid3View = queryGrid("cxGrid3View", columns.documentLines, documentsPage);
  box->addWidget(p.cxGrid3View, 2);
  p.pages->addWidget(documentsPage);

  auto* summaryPage = new QWidget(p.pages);
  box = new QVBoxLayout(summaryPage);
  p.cxGrid4View = queryGrid("cxGrid4View", columns.goods, summaryPage);
  box->addWidget(p.cxGrid4View, 3);
  p.gname = new QLabel(summaryPage);
  p.gname->setObjectName(QStringLiteral("gname"));
  box->addWidget(p.gname);
  p.cxGrid1View = queryGrid("cxGrid1View", columns.goodsRows, summaryPage);
  box->addWidget(p.cxGrid1View, 2);
  p.pages->addWidget(summaryPage);

  p.cxGrid5View = queryGrid("cxGrid5View", columns.ledger, p.pages);
  p.pages->addWidget(p.cxGrid5View);

  using platform::grid::DataGrid;
  QObject::connect(p.cxGrid2View, &DataGrid::currentRowChanged, owner, [documentChanged] { documentChanged(); });
  QObject::connect(p.cxGrid4View, &DataGrid::currentRowChanged, owner, [goodsChanged] { goodsChanged(); });
  for (DataGrid* g : {p.cxGrid2View, p.cxGrid1View, p.cxGrid5View})
    QObject::connect(g, &DataGrid::rowActivated, owner, [open] { open(); });
  return p;
}

QMenu* kindFilterMenu(QPushButton* button, const QStringList& captions, const std::function<void(int)>& choose) {
  auto* menu = new QMenu(button);
  for (int i = 0; i < captions.size(); ++i)
    QObject::connect(menu->addAction(captions.at(i)), &QAction::triggered, button, [choose, i] { choose(i); });
  QObject::connect(button, &QPushButton::clicked, menu,
                   [menu, button] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
  return menu;
}

CellColourDelegate::CellColourDelegate(platform::grid::DataGrid* grid, Colour colour)
    : QStyledItemDelegate(grid->view()), grid_(grid), colour_(std::move(colour)) {}

void CellColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const QList<platform::grid::GridColumn>& columns = grid_->model()->columns();
  if (index.column() >= columns.size()) return;
  const QColor c = colour_(index.row(), columns.at(index.column()).field);
  if (c.isValid()) option->palette.setColor(QPalette::Text, c);
}

void fillListWithTotals(platform::grid::DataGrid* grid, const Statement& list, const Statement& totals,
                        const QString& countField, const QStringList& summed) {
  auto rows = std::make_unique<Query>(&dm().ADOConn);
  rows->setSql(list.sql, list.params);
  rows->open();
  grid->adoptQuery(std::move(rows));
  Query t(&dm().ADOConn);
  t.setSql(totals.sql, totals.params);
  t.open();
  const bool any = t.next();
  platform::grid::GridModel* model = grid->model();
  QStringList fields{countField};
  fields << summed;
  for (int i = 0; i < fields.size(); ++i) {
    const QString& f = fields.at(i);
    const double value = any ? t.value(i == 0 ? 0 : t.fieldIndex(f)).toDouble() : 0;
    grid->setFooterText(f, platform::grid::formatFloat(model->summaryPatternOf(model->columnIndex(f)), value));
  }
}

void popupListExport(QMenu* menu, QPushButton* button, platform::grid::DataGrid* upper, const QString& upperCaption,
                     platform::grid::DataGrid* lower, const QString& lowerCaption) {
  menu->clear();
  QObject::connect(menu->addAction(upperCaption), &QAction::triggered, menu, [upper] {
    if (upper->rowCount() > 0) upper->exportWithDialog();
  });
  QObject::connect(menu->addAction(lowerCaption), &QAction::triggered, menu, [lower] {
    if (lower->rowCount() > 0) lower->exportWithDialog();
  });
  menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

bool askCancelEveryListed() {
  return platform::ask(
      QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
                     "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！"));
}

bool askPrintEveryListed() {
  return platform::ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？"));
}

int lowerListHeight(int windowHeight) {
  const int panel = windowHeight <= 650 ? 245 : (windowHeight - 260) / 2;
  return std::max(60, panel - 36);
}

}  // namespace documents::ui

// ---------------------------------------------------------------------------
// QueryScreen

namespace documents::ui {

using platform::grid::DataGrid;

QueryScreen::QueryScreen(QWidget* parent, Fields fields) : QDialog(parent), fields_(std::move(fields)) {}

QueryScreen::~QueryScreen() = default;

QHBoxLayout* QueryScreen::buildSearchLine(const char* objectName, const QString& title, const QString& keyCaption) {
  setObjectName(QString::fromLatin1(objectName));
  setWindowTitle(title);
  adminui::applyFontSize(this);
  page_ = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  bar_ = buildQuerySearchBar(this, line, keyCaption, [this] { search(); });
  tdate1 = bar_.tdate1;
  tdate2 = bar_.tdate2;
  btnMenu = bar_.btnMenu;
  comRq = bar_.comRq;
  comSort = bar_.comSort;
  tchkKey = bar_.tchkKey;
  page_->addLayout(line);
  return line;
}

QRadioButton* QueryScreen::addViewButton(QHBoxLayout* line, const char* name, const QString& caption) {
  auto* r = new QRadioButton(caption, this);
  r->setObjectName(QString::fromLatin1(name));
  const int index = int(viewButtons_.size());
  viewButtons_ << r;
  if (index == 0) r->setChecked(true);
  line->addWidget(r);
  connect(r, &QRadioButton::clicked, this, [this, index] { showView(index); });
  return r;
}

void QueryScreen::buildLists(const QueryListColumns& columns) {
  const QueryListPages views = buildQueryListPages(
      this, columns, [this] { loadDocumentLines(); }, [this] { loadGoodsRows(); }, [this] { viewDocument(); });
  pages = views.pages;
  cxGrid2View = views.cxGrid2View;
  ghsname = views.ghsname;
  cxGrid3View = views.cxGrid3View;
  cxGrid4View = views.cxGrid4View;
  gname = views.gname;
  cxGrid1View = views.cxGrid1View;
  cxGrid5View = views.cxGrid5View;
  cxGrid2View->view()->setItemDelegate(new CellColourDelegate(
      cxGrid2View, [this](int row, const QString& field) { return documentCellColour(row, field); }));
  page_->addWidget(pages, 1);
}

QPushButton* QueryScreen::addButton(const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromUtf8(caption), this);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  buttonRow_ << b;
  return b;
}

void QueryScreen::layButtons() {
  auto* row = new QHBoxLayout;
  page_->addLayout(row);
  for (QPushButton* b : buttonRow_) row->addWidget(b);
  row->addStretch();
}

QMenu* QueryScreen::buildListMenu(const QString& settleCaption, const std::function<void()>& settle) {
  auto* menu = new QMenu(this);
  connect(menu->addAction(QStringLiteral("取消审核(&W)")), &QAction::triggered, this, &QueryScreen::cancelCurrent);
  connect(menu->addAction(QStringLiteral("整单退货(&X)")), &QAction::triggered, this, &QueryScreen::pickWholeReturn);
  connect(menu->addAction(settleCaption), &QAction::triggered, this, [settle] { settle(); });
  cxGrid2View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid2View->view(), &QWidget::customContextMenuRequested, this, [this, menu](const QPoint& at) {
    if (cxGrid2View->rowCount() > 0) menu->popup(cxGrid2View->view()->viewport()->mapToGlobal(at));
  });
  actions_.listMenu = menu;
  return menu;
}

void QueryScreen::applyActionRights(bool settles) {
  actions_.listMenu->actions().at(0)->setEnabled(actions_.unChk->isEnabled());
  actions_.listMenu->actions().at(1)->setEnabled(actions_.zdth->isEnabled());
  actions_.settle->setVisible(settles);
  actions_.listMenu->actions().at(2)->setVisible(settles);
}

void QueryScreen::openQuery() {
  openQuerySearchBar(bar_);
  resize(1000, 680);
  search();
}

// ---------------------------------------------------------------------------
// Searching

int QueryScreen::viewIndex() const {
  for (int i = 0; i < viewButtons_.size(); ++i)
    if (viewButtons_.at(i)->isChecked()) return i;
  return 0;
}

void QueryScreen::showView(int index) {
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
  pages->setCurrentIndex(viewIndex());
  DataGrid* g = viewGrid();
  if (!g) {
    showOther();
    return;
  }
  if (g == cxGrid2View) {
    fillListWithTotals(cxGrid2View, listRows(), listTotals(), fields_.number, fields_.summed);
    loadDocumentLines();
  } else {
    fillGrid(g, listRows());
  }
  if (g == cxGrid4View) loadGoodsRows();
  g->setFocus();
}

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

void QueryScreen::loadGoodsRows() {
  gname->clear();
  if (cxGrid4View->rowCount() == 0 || cxGrid4View->currentRow() < 0) {
    cxGrid1View->clear();
    return;
  }
  gname->setText(cxGrid4View->currentStr(QStringLiteral("g_name")));
  fillGrid(cxGrid1View, goodsRows(cxGrid4View->currentStr(QStringLiteral("g_sn"))));
}

void QueryScreen::applyCriteria(const std::optional<QuerySearchCriteria>& c) {
  if (!c) return;
  tdate1->setDate(c->from);
  tdate2->setDate(c->to);
  tchkKey->setText(c->partnerText);
  advanced_ = {.warehouseSn = c->warehouseSn, .operatorName = c->operatorName, .classCode = c->classCode};
  search();
}

QColor QueryScreen::documentCellColour(int row, const QString& field) const {
  if (field == QLatin1String("gtype")) return returnedInFull(row) ? QColor(Qt::red) : QColor();
  if (field == QLatin1String("hkje") && !books::isZero(cxGrid2View->num(row, field))) return QColor(Qt::blue);
  if (field == QLatin1String("wfje") && !books::isZero(cxGrid2View->num(row, field))) return QColor(Qt::red);
  return {};
}

// ---------------------------------------------------------------------------
// Printing and exporting

QString QueryScreen::currentNumber() const {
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
  if (!askPrintEveryListed()) return;
  cxGrid2View->fetchAll();
  continuousPrinting_ = true;
  for (const QString& number : columnValues(cxGrid2View, fields_.number)) {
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
  const bool documents = viewIndex() == 0;
  popupListExport(actions_.exportMenu, actions_.exportButton, documents ? cxGrid2View : cxGrid4View,
                  documents ? fields_.documentsExport : QStringLiteral("汇总表(&Y)"),
                  documents ? cxGrid3View : cxGrid1View,
                  documents ? QStringLiteral("单据的详细信息(&Z)") : fields_.goodsRowsExport);
}

// ---------------------------------------------------------------------------
// Cancelling, settling, returning

void QueryScreen::cancelCurrent() {
  if (!actions_.unChk->isEnabled()) return;
  if (viewIndex() != 0) {
    platform::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return;
  }
  const QString number = currentNumber();
  if (number.isEmpty()) return;
  const docs::DocumentKind* k = docs::kindOfNumber(number);
  if (k && docs::cancelAsking(*k, number).cancelled()) search();
}

void QueryScreen::cancelEvery() {
  if (!actions_.unChk->isEnabled() || !actions_.unChkAll->isEnabled()) return;
  if (viewIndex() != 0) {
    platform::info(QStringLiteral("取消审核只能在单据表进行！"));
    return;
  }
  if (cxGrid2View->rowCount() == 0) return;
  if (!askCancelEveryListed()) return;
  cxGrid2View->fetchAll();
  const documents::BatchSummary summary = cancelListed(columnValues(cxGrid2View, fields_.number));
  search();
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
  for (DataGrid* g : {cxGrid3View, cxGrid1View}) g->setFixedHeight(lowerListHeight(height()));
}

}  // namespace documents::ui
