/*
 * Builds and runs the frame of a two-tab register screen, with unchecked rows on the first tab and
 * checked rows, as detail or summary, on the second. A derived screen hands its columns, buttons,
 * filters and search lines to buildRegister, which has to run before the screen is shown because
 * showEvent uses the widgets made there. Tab changes, F2, the search buttons and the preset menu
 * lead to search(), which picks the derived query by the current tab. Printing and export choose
 * their grid from the same tab and radio-button state, so no separate record of the visible list
 * is kept.
 */
#include "accounts/ui/registerkit.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "accounts/ui/moneyscreen.h"
#include "core/gridlayout.h"
#include "core/rights.h"
#include "core/ui/adminui.h"
#include "core/ui/gridmsg.h"
#include "documents/tradeprint.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridprint.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace accounts::ui {

// Field names are plain ASCII keys, while captions hold Chinese text and so must be decoded as
// UTF-8. A column built with visible = false still belongs to the grid's column list, which lets a
// screen carry row keys the operator does not see.
GridColumn registerColumn(const char* field, const char* caption, int width, bool visible) {
  GridColumn c(QString::fromLatin1(field), QString::fromUtf8(caption), width);
  c.visible = visible;
  return c;
}

// Pass summed = false for running balances: they already accumulate, so adding them down the
// column would give a meaningless footer.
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

// The combo is returned empty; its items come later, from the screen's resetFilters on each
// activation.
QComboBox* registerFilter(QWidget* page, QHBoxLayout* row, const char* caption, const QString& name) {
  row->addWidget(new QLabel(QString::fromUtf8(caption), page));
  auto* combo = new QComboBox(page);
  combo->setObjectName(name);
  row->addWidget(combo);
  return combo;
}

namespace {

// Fills from, to and btnDate of the line but leaves btnSearch null, because the screen's filters
// go between them and makeLine adds the search button last. The suffix is appended to names that
// already end in a digit: tab 2 gives dateEdit12, dateEdit22 and btnDate2.
void addRegisterDateRange(QWidget* page, QHBoxLayout* row, const QString& suffix, RegisterSearchLine& l) {
  const auto date = [page](const QString& name) {
    auto* e = new QDateEdit(page);
    e->setObjectName(name);
    e->setDisplayFormat(platform::kDateFormat);
    e->setCalendarPopup(true);
    return e;
  };
  row->addWidget(new QLabel(QStringLiteral("日期："), page));
  l.from = date(QStringLiteral("dateEdit1") + suffix);
  l.to = date(QStringLiteral("dateEdit2") + suffix);
  row->addWidget(l.from);
  row->addWidget(new QLabel(QStringLiteral("至"), page));
  row->addWidget(l.to);
  l.btnDate = adminui::button(QStringLiteral("▼"), QStringLiteral("btnDate") + suffix, page);
  row->addWidget(l.btnDate);
}

// The grid's right-click menu: one action (name + "_check") running `slot`, and the layout
// command when `layout` is given; shown only while the grid has rows.
QMenu* registerPopup(QWidget* owner, platform::grid::DataGrid* grid, const QString& name, const QString& text,
                     const std::function<void()>& slot, const std::function<void()>& layout) {
  // The check action is added first, and showEvent relies on that when it enables or disables
  // actions().first().
  auto* menu = new QMenu(owner);
  menu->setObjectName(name);
  QAction* check = menu->addAction(text);
  check->setObjectName(name + QStringLiteral("_check"));
  QObject::connect(check, &QAction::triggered, owner, slot);
  QAction* layoutAction = nullptr;
  // An empty std::function tests false, so a screen without saved layouts gets no second action
  // and layoutAction stays null for the handler below.
  if (layout) {
    layoutAction = menu->addAction(QStringLiteral("定义列表布局(&B)"));
    layoutAction->setObjectName(name + QStringLiteral("_layout"));
    QObject::connect(layoutAction, &QAction::triggered, owner, layout);
  }
  grid->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(grid->view(), &QWidget::customContextMenuRequested, owner,
                   [grid, menu, layoutAction](const QPoint& at) {
                     if (grid->rowCount() == 0) return;
                     // The caption is asked for at each opening, not once at construction, so the
                     // menu shows the text that applies at that moment.
                     if (layoutAction) layoutAction->setText(gridLayoutCommandCaption());
                     // For a scroll area such as the table view, the requested position is in
                     // viewport coordinates; mapping from the view itself would shift the menu by
                     // the header's size.
                     menu->popup(grid->view()->viewport()->mapToGlobal(at));
                   });
  return menu;
}

QString registerText(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace

// Keeps only a reference to texts, so the object passed in must outlive the screen. The tabs are
// not built here: the derived members that the parts write to do not exist until the derived
// constructor body runs.
RegisterScreen::RegisterScreen(const RegisterTexts& texts, QWidget* parent) : AdminDialog(parent), texts_(texts) {
  setObjectName(QString::fromLatin1(texts.className));
  setWindowTitle(registerText(texts.title));
  enterMovesFocus_ = false;
  auto* main = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  main->addWidget(pages);
}

void RegisterScreen::buildRegister(const RegisterParts& parts) {
  // Stored first because makeLine dereferences them. Both pointers must be non-null and point to
  // objects that live as long as the screen, since later searches and button clicks go through
  // them.
  lines_[0] = parts.line1;
  lines_[1] = parts.line2;
  const auto makeLine = [this, &parts](QWidget* page, int tab) {
    RegisterSearchLine& l = *lines_[tab - 1];
    const QString suffix = QString::number(tab);
    auto* row = new QHBoxLayout;
    addRegisterDateRange(page, row, suffix, l);
    parts.filters(page, row, tab);
    l.btnSearch = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch") + suffix, page);
    row->addWidget(l.btnSearch);
    connect(l.btnSearch, &QPushButton::clicked, this, [this] { search(); });
    // Capturing l by reference is sound after makeLine returns, as it refers to the screen's own
    // line and not to a local. presetMenu is still null at this point; it is read at the click,
    // when it has been created below.
    connect(l.btnDate, &QPushButton::clicked, this, [this, &l] {
      // Both tabs share one menu, so it has to be attached to this line's edits before each
      // opening, or it would set the dates of the line used last.
      presetMenu->attach(l.from, l.to);
      presetMenu->popupBelow(l.btnDate);
    });
    return row;
  };
  // Tab 1: the unchecked rows.
  auto* page1 = new QWidget(pages);
  auto* v1 = new QVBoxLayout(page1);
  auto* tools1 = new QHBoxLayout;
  parts.tools1(page1, tools1);
  btnExport1 = registerTool(page1, tools1, "导出", "btnExport1");
  btnPrint1 = registerTool(page1, tools1, "打印", "btnPrint1");
  btnExit1 = registerTool(page1, tools1, "退出", "btnExit1");
  tools1->addStretch(1);
  v1->addLayout(tools1);
  v1->addLayout(makeLine(page1, 1));
  gridDj = adminui::grid(QStringLiteral("cxGrid1"), parts.unchecked, page1);
  v1->addWidget(gridDj, 1);
  pages->addTab(page1, registerText(texts_.uncheckedTab));

  // Tab 2: the checked rows.
  auto* page2 = new QWidget(pages);
  auto* v2 = new QVBoxLayout(page2);
  auto* tools2 = new QHBoxLayout;
  btnUnCheck = registerTool(page2, tools2, "取消审核", "btnUnCheck");
  parts.tools2(page2, tools2);
  btnExport2 = registerTool(page2, tools2, "导出", "btnExport2");
  btnPrint2 = registerTool(page2, tools2, "打印", "btnPrint2");
  btnExit2 = registerTool(page2, tools2, "退出", "btnExit2");
  rMxb = new QRadioButton(QStringLiteral("明细表"), page2);
  rMxb->setObjectName(QStringLiteral("rMxb"));
  rHzb = new QRadioButton(QStringLiteral("汇总表"), page2);
  rHzb->setObjectName(QStringLiteral("rHzb"));
  tools2->addWidget(rMxb);
  tools2->addWidget(rHzb);
  tools2->addStretch(1);
  v2->addLayout(tools2);
  v2->addLayout(makeLine(page2, 2));
  gridDetail = adminui::grid(QStringLiteral("cxGrid2"), parts.detail, page2);
  gridSummary = adminui::grid(QStringLiteral("cxGrid3"), parts.summary, page2);
  v2->addWidget(gridDetail, 1);
  v2->addWidget(gridSummary, 1);
  pages->addTab(page2, registerText(texts_.checkedTab));

  presetMenu = new documents::ui::DatePresetMenu(this);
  connect(presetMenu, &documents::ui::DatePresetMenu::rangeChosen, this, [this] { search(); });

  // Right-click menus: the check item, and the layout command of each grid where layouts are
  // kept.
  const bool layouts = *texts_.uncheckedLayout != '\0';
  popup1 = registerPopup(this, gridDj, QStringLiteral("PopupMenu1"), QStringLiteral("审核(&Z)"),
                         [this] { checkSelected(); },
                         layouts ? std::function<void()>([this] { layoutCommand(false); }) : nullptr);
  popup2 = registerPopup(this, gridDetail, QStringLiteral("PopupMenu2"), QStringLiteral("取消审核(&Z)"),
                         [this] { unCheck(); },
                         layouts ? std::function<void()>([this] { layoutCommand(true); }) : nullptr);

  connect(btnUnCheck, &QPushButton::clicked, this, [this] { unCheck(); });
  for (QPushButton* b : {btnExport1, btnExport2}) connect(b, &QPushButton::clicked, this, [this] { exportList(); });
  for (QPushButton* b : {btnPrint1, btnPrint2}) connect(b, &QPushButton::clicked, this, [this] { printList(); });
  for (QPushButton* b : {btnExit1, btnExit2}) connect(b, &QPushButton::clicked, this, &QDialog::reject);
  for (QRadioButton* r : {rMxb, rHzb})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      // Switching between the two buttons emits toggled twice, once off and once on. Reacting to
      // the on signal only gives one search per switch.
      if (!on) return;
      gridDetail->setVisible(!summaryShown());
      gridSummary->setVisible(summaryShown());
      searchChecked();
    });
  // Connected after both addTab calls, because adding the first tab changes the current index and
  // would otherwise start a search while the screen is still being built.
  connect(pages, &QTabWidget::currentChanged, this, [this] { search(); });
  adminui::applyFontSize(this);
  adminui::applyFormBounds(this);
}

// Puts the screen back to its starting state at each opening: month to date, filters reset,
// checked tab, detail view. The filters must be ready before the single search at the end, which
// reads them.
void RegisterScreen::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  // A spontaneous show comes from the window system, such as restoring a minimised window;
  // returning here keeps the operator's dates and filters.
  if (event->spontaneous()) return;
  const QDate today = platform::clock::today();
  // Without the blockers, setCurrentIndex and setChecked below could each start a search of their
  // own. rHzb needs none, since its handler ignores the off signal.
  QSignalBlocker blockPages(pages);
  QSignalBlocker blockDetail(rMxb);
  for (int tab : {1, 2}) {
    RegisterSearchLine& l = *lines_[tab - 1];
    // On 17 May, for example, the range becomes 1 May to 17 May.
    l.from->setDate(QDate(today.year(), today.month(), 1));
    l.to->setDate(today);
    resetFilters(tab);
  }
  pages->setCurrentIndex(1);
  rMxb->setChecked(true);
  // The toggled handler that normally swaps the two grids is blocked here, so their visibility is
  // set by hand.
  gridDetail->setVisible(true);
  gridSummary->setVisible(false);
  if (*texts_.uncheckedLayout != '\0') {
    loadGridLayout(QString::fromLatin1(texts_.uncheckedLayout), *gridDj);
    loadGridLayout(QString::fromLatin1(texts_.checkedLayout), *gridDetail);
  }
  // One right governs both checking and cancelling, and the buttons and menu items are set
  // together so that neither route differs from the other.
  const bool mayCheck = hasPermission(QStringLiteral("wlzk"), texts_.checkRight);
  checkButton()->setEnabled(mayCheck);
  btnUnCheck->setEnabled(mayCheck);
  popup1->actions().first()->setEnabled(mayCheck);
  popup2->actions().first()->setEnabled(mayCheck);
  // Only the checked list is read now; the unchecked list is read when its tab is chosen.
  searchChecked();
}

bool RegisterScreen::onKey(int key) {
  if (key == Qt::Key_F2) {
    search();
    return true;
  }
  return AdminDialog::onKey(key);
}

RegisterSearchLine& RegisterScreen::activeLine() { return *lines_[pages->currentIndex() == 0 ? 0 : 1]; }

bool RegisterScreen::summaryShown() const { return rHzb->isChecked(); }

bool RegisterScreen::uncheckedRowChosen() const { return gridDj->rowCount() > 0 && gridDj->currentRow() >= 0; }

// The button's enabled state stands for the check right set in showEvent. The summary test matters
// because the hidden detail grid can still have a current row, which must not be acted on unseen.
bool RegisterScreen::detailRowChosen() const {
  return btnUnCheck->isEnabled() && !summaryShown() && gridDetail->rowCount() > 0 && gridDetail->currentRow() >= 0;
}

// An empty refusal means cancelling is allowed and leads to the question; any other text is shown
// and ends the matter without asking.
bool RegisterScreen::confirmCancel(const QString& refusal) const {
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return false;
  }
  return platform::ask(QStringLiteral("您确定要取消审核当前信息吗！"));
}

void RegisterScreen::search() {
  if (pages->currentIndex() == 0)
    searchUnchecked();
  else
    searchChecked();
}

// Picks the grid and the template name by the same tab and radio state, so the two must be changed
// together. An empty grid prints nothing. The active line's dates are added to the company
// variables as date1 and date2.
void RegisterScreen::printList() {
  const bool first = pages->currentIndex() == 0;
  const RegisterSearchLine& l = activeLine();
  platform::grid::DataGrid* grid = first ? gridDj : (summaryShown() ? gridSummary : gridDetail);
  if (grid->rowCount() == 0) return;
  QHash<QString, QString> vars = documents::companyPrintVariables();
  vars.insert(QStringLiteral("date1"), l.from->date().toString(platform::kDateFormat));
  vars.insert(QStringLiteral("date2"), l.to->date().toString(platform::kDateFormat));
  const char* name = first ? texts_.uncheckedPrint : (summaryShown() ? texts_.summaryPrint : texts_.detailPrint);
  documents::ui::printGridList(QString::fromLatin1(name), grid, vars, this);
}

// The three grids share one export name, and an empty grid opens no dialog.
void RegisterScreen::exportList() {
  platform::grid::DataGrid* grid = pages->currentIndex() == 0 ? gridDj : (summaryShown() ? gridSummary : gridDetail);
  if (grid->rowCount() == 0) return;
  grid->exportWithDialog(registerText(texts_.exportName));
}

// Covers the unchecked and detail grids; the summary grid has no saved layout.
void RegisterScreen::layoutCommand(bool checkedGrid) {
  gridLayoutCommand(QString::fromLatin1(checkedGrid ? texts_.checkedLayout : texts_.uncheckedLayout),
                    checkedGrid ? *gridDetail : *gridDj);
}

}  // namespace accounts::ui
