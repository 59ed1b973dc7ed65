/*
 * Extends the stock document frame with a department field, a cost total in the header, a third
 * search key and an optional period tab. The constructor rearranges layouts the base class has
 * already built; a derived screen may then call addPeriodTab() and override searchPeriodTab().
 * startNewDocument() refills the header, creates a fresh draft and ends in reloadLines(), which
 * locks the warehouse and recomputes the total from the grid. entryValues() finally gathers the
 * header for the callers. The period tab's pointers stay null until it is added, so shared code
 * tests them first.
 */
#include "documents/ui/barcodepanel.h"
#include "production/ui/deptscreen.h"

#include <QMenu>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookssql.h"
#include "core/figurerights.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/listfilters.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"

namespace production::ui {

DeptDocumentScreen::DeptDocumentScreen(documents::ui::DocumentScreenDescriptor desc,
                                       const documents::ui::StockDocumentRules& rules, const QString& deptCaption,
                                       QWidget* parent)
    : StockDocumentScreen(std::move(desc), rules, parent) {
  // The line menu as the department documents name it: no print in it (the print button has it).
  setMenuCaptions(lineMenu, {{documents::ui::DocAction::AddOld, QStringLiteral("添加商品(&W)")},
                             {documents::ui::DocAction::ModifyLine, QStringLiteral("修改商品(&X)")},
                             {documents::ui::DocAction::DeleteLine, QStringLiteral("删除商品(&Y)")}});
  // The submenu's entry in the line menu is its menuAction(), so that is what gets hidden; hiding
  // the menu widget would leave the entry in place.
  linePrintMenu->menuAction()->setVisible(false);
  dept_ = documents::ui::makeDeptField(this, cxTab1, [this](const QString& code, const QString&) { selectedDeptSn = code; });
  tBmmc = dept_.name;
  btnBm = dept_.button;
  deptPanel = dept_.panel;
  lzje = new QLabel(QStringLiteral("总成本："), cxTab1);
  // The department after the warehouse, the total cost at the end of the header.
  if (auto* header = qobject_cast<QBoxLayout*>(cxTab1->layout()->itemAt(0)->layout())) {
    // The three inserts below all use this one position, so they run in reverse: with the
    // warehouse combo at 3, each goes in at 4 and pushes the earlier ones right, ending as caption
    // 4, name 5, button 6.
    const int at = header->indexOf(comCk) + 1;
    header->insertWidget(at, btnBm);
    header->insertWidget(at, tBmmc);
    header->insertWidget(at, new QLabel(deptCaption, cxTab1));
    header->addWidget(lzje);
    header->addWidget(tsfje);
  }
  dropBottomCaption(tsfje);
  tsfje->show();
  tsfje->setReadOnly(true);
  lKey3 = new QLabel(cxTab3);
  tkey3 = new QLineEdit(cxTab3);
  tkey3->setObjectName(QStringLiteral("tkey3"));
  tkey3->setMinimumWidth(120);
  if (auto* search = qobject_cast<QBoxLayout*>(cxTab3->layout()->itemAt(0)->layout())) {
    // Here the position advances instead: with the button at 5, the label lands at 5, the input at
    // 6 and the button moves to 7. If the button is not in this row, indexOf() gives -1 and both
    // widgets are appended in the same order.
    int at = search->indexOf(button(documents::ui::DocAction::SearchQuery));
    for (QWidget* w : {static_cast<QWidget*>(lKey3), static_cast<QWidget*>(tkey3)})
      search->insertWidget(at < 0 ? search->count() : at++, w);
  }
  connect(tkey3, &QLineEdit::returnPressed, this, [this] { trigger(documents::ui::DocAction::SearchQuery); });
  connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
    // An empty key means there is no filter to drop, so this handler starts no search of its own.
    // Otherwise the key is cleared first, so that the search runs without it.
    if (index != int(documents::ui::DocTab::Query) || tkey3->text().isEmpty()) return;
    tkey3->clear();
    trigger(documents::ui::DocAction::SearchQuery);
  });
}

QPushButton* DeptDocumentScreen::addTabButton(const QString& name, const QString& caption) {
  auto* b = new QPushButton(caption, cxTab4);
  b->setObjectName(name);
  // Inside a dialog an auto-default button could take the Enter key from the input fields.
  b->setAutoDefault(false);
  return b;
}

// Builds the tab in one go and hands back the two layouts for the derived screen to extend. The
// signal handlers call the virtual searchPeriodTab() when they fire, so the override of the
// finished screen runs. Its members are single pointers: a second call would overwrite those of
// the first tab.
DeptDocumentScreen::PeriodTab DeptDocumentScreen::addPeriodTab(const QString& caption,
                                                               const QList<platform::grid::GridColumn>& columns,
                                                               const QString& keyCaption) {
  cxTab4 = new QWidget(cxPage);
  cxTab4->setObjectName(QStringLiteral("cxTab4"));
  tdate3 = new QDateEdit(cxTab4);
  tdate3->setObjectName(QStringLiteral("tdate3"));
  tdate4 = new QDateEdit(cxTab4);
  tdate4->setObjectName(QStringLiteral("tdate4"));
  for (QDateEdit* d : {tdate3, tdate4}) {
    d->setCalendarPopup(true);
    d->setDisplayFormat(platform::kDateFormat);
  }
  btnCx4 = addTabButton(QStringLiteral("btnCx4"), QStringLiteral("查询(F2)"));
  cxGrid8View = new platform::grid::DataGrid(cxTab4);
  cxGrid8View->setObjectName(QStringLiteral("cxGrid8View"));
  cxGrid8View->setColumns(columns);
  tkey4 = new QLineEdit(cxTab4);
  tkey4->setObjectName(QStringLiteral("tkey4"));
  tkey4->setMinimumWidth(120);
  tBmmc4 = new QLineEdit(cxTab4);
  tBmmc4->setObjectName(QStringLiteral("tBmmc4"));
  tBmmc4->setMaxLength(16);
  tBmmc4->setMinimumWidth(90);
  btnMenu4 = addTabButton(QStringLiteral("btnMenu4"), QStringLiteral("▼"));
  btnMenu4->setMaximumWidth(28);
  btnDc4 = addTabButton(QStringLiteral("btnDc4"), QStringLiteral("导出"));
  dateMenu4 = new documents::ui::DatePresetMenu(this);
  dateMenu4->attach(tdate3, tdate4);
  PeriodTab t;
  t.top = new QHBoxLayout;
  t.top->addWidget(new QLabel(QStringLiteral("查询时间："), cxTab4));
  t.top->addWidget(tdate3);
  t.top->addWidget(new QLabel(QStringLiteral("至"), cxTab4));
  t.top->addWidget(tdate4);
  t.top->addWidget(btnMenu4);
  t.top->addWidget(new QLabel(keyCaption, cxTab4));
  t.top->addWidget(tkey4);
  t.top->addWidget(new QLabel(QStringLiteral("部门："), cxTab4));
  t.top->addWidget(tBmmc4);
  t.top->addWidget(btnCx4);
  t.top->addWidget(btnDc4);
  t.top->addStretch();
  t.page = new QVBoxLayout(cxTab4);
  t.page->addLayout(t.top);
  t.page->addWidget(cxGrid8View, 2);
  cxPage->addTab(cxTab4, caption);
  connect(btnMenu4, &QPushButton::clicked, this, [this] { dateMenu4->popupBelow(btnMenu4); });
  // Choosing a preset searches at once, without a press of the query button.
  connect(dateMenu4, &documents::ui::DatePresetMenu::rangeChosen, this, [this] { searchPeriodTab(); });
  connect(btnDc4, &QPushButton::clicked, this, [this] {
    // An empty grid opens no export dialog.
    if (cxGrid8View->rowCount() > 0) cxGrid8View->exportWithDialog();
  });
  connect(btnCx4, &QPushButton::clicked, this, [this] { searchPeriodTab(); });
  connect(cxPage, &QTabWidget::currentChanged, this, [this](int) {
    // The signal comes for every tab change, so the current page is compared before searching.
    if (cxPage->currentWidget() == cxTab4) searchPeriodTab();
  });
  return t;
}

void DeptDocumentScreen::keyPressEvent(QKeyEvent* event) {
  // F2 searches on the fourth tab too; the frame's keys serve the other three.
  if (event->key() == Qt::Key_F2 && cxTab4 && cxPage->currentWidget() == cxTab4) {
    searchPeriodTab();
    event->accept();
    return;
  }
  StockDocumentScreen::keyPressEvent(event);
}

void DeptDocumentScreen::startNewDocument() {
  const LoginState& s = loginState();
  // Refilling the combo can lose the selection, so the handler's name is remembered and looked up
  // again afterwards. If it is gone the first entry is taken, and an empty list gives index -1.
  // The warehouse below falls back the same way, but starts from the operator's default.
  const QString handler = comUser->currentText();
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  const int u = comUser->findText(handler);
  comUser->setCurrentIndex(u >= 0 ? u : (comUser->count() > 0 ? 0 : -1));
  documents::ui::fillCombo(comCk, documents::visibleWarehouses());
  const int ck = comCk->findText(defaultWarehouseName());
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  // The department last chosen stays; the first one on first use.
  selectedDeptSn = documents::ui::startDepartment(dept_, selectedDeptSn);
  tnote->clear();
  if (tdate3) {
    const QDate today = platform::clock::today();
    // On 17 May the period becomes 1 May to 17 May.
    tdate3->setDate(QDate(today.year(), today.month(), 1));
    tdate4->setDate(today);
  }
  // Replaces the previous draft object and must precede reloadLines(), which does nothing without
  // one. The number shown comes from this new draft.
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName,
                                                   entryDay());
  jsn->setText(draft_->number());
  const bool cost = s.canSeeCostPrice;
  // Issues, returns and scrap show the same figures: the issue's rule answers for each.
  applyColumnRule([](const QString& field) { return figures::shown(QStringLiteral("LY"), field); });
  // Caption and amount are switched together, since lzje is a separate label beside the field.
  tsfje->setVisible(cost);
  lzje->setVisible(cost);
  reloadLines();
}

void DeptDocumentScreen::reloadLines() {
  // Guards calls made before the first document has been started.
  if (!draft_) return;
  StockDocumentScreen::reloadLines();
  // Depends on the base class having refilled the grid just before. Removing the last line frees
  // the warehouse choice again.
  comCk->setEnabled(cxGridView->rowCount() == 0);
  double total = 0;
  // Summed from the displayed rows, not asked of the draft: rows of 12.5 and 30 show 42.5, and an
  // empty grid shows 0.
  for (int r = 0; r < cxGridView->rowCount(); ++r) total += cxGridView->num(r, QStringLiteral("ly_zje"));
  tsfje->setValue(total);
}

// Collects each choice as code plus displayed text and checks nothing. The department's code comes
// from selectedDeptSn and its text from the read-only field, so the two must be changed together.
production::IssueEntry DeptDocumentScreen::entryValues() const {
  return {.warehouse = comboKey(comCk, comCk->currentIndex()), .warehouseText = comCk->currentText(),
          .department = selectedDeptSn, .departmentText = tBmmc->text(),
          .handler = comboKey(comUser, comUser->currentIndex()), .handlerText = comUser->currentText(),
          .note = tnote->text()};
}

}  // namespace production::ui
