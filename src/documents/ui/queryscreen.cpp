#include "documents/ui/queryscreen.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/formats.h"
#include "documents/ui/datepresetmenu.h"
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
