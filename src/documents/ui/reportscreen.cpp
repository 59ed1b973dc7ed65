/*
 * Builds the filter row that the statistics screens share and carries its values into searches,
 * prints and exports. A screen first calls setUpScreen, then buildFilters, or buildDates when it
 * needs the dates alone. After that, each showing runs its activate(), while a date preset, a
 * chosen class and F2 lead to its search(). The chosen class lives in two places that must agree:
 * its name in tsplb and its code in classCode_. LedgerListScreen adds the grid, which must exist
 * before a list is printed or exported.
 */
#include "documents/ui/reportscreen.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/loginstate.h"
#include "core/ui/combos.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "documents/dateranges.h"
#include "documents/ui/classpanel.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridprint.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"

namespace documents::ui {

using platform::grid::DataGrid;

ReportScreen::ReportScreen(QWidget* parent) : AdminDialog(parent) {}

// Call this once per screen and first: it installs the dialog's only layout, and `*bar` gets its
// owner when it is added to that layout. Names are read as Latin-1, so they must stay plain ASCII,
// while captions may hold Chinese text in UTF-8.
QVBoxLayout* ReportScreen::setUpScreen(const char* name, const char* caption, QHBoxLayout** bar) {
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(QString::fromUtf8(caption));
  enterMovesFocus_ = false;
  adminui::applyFormBounds(this);
  adminui::applyFontSize(this);
  auto* box = new QVBoxLayout(this);
  *bar = new QHBoxLayout;
  box->addLayout(*bar);
  return box;
}

// Buttons stand in the bar in the order of the calls.
QPushButton* ReportScreen::barButton(QHBoxLayout* bar, const char* caption, const char* name) {
  QPushButton* b = adminui::button(QString::fromUtf8(caption), QString::fromLatin1(name), this);
  bar->addWidget(b);
  return b;
}

// The controls go into `line`, but the class panel goes into `box`, so it takes its own place
// below what the box already holds. DBTreeView, btnOk2 and btnExit2 are only shortcuts to the
// panel's own controls.
void ReportScreen::buildFilters(QHBoxLayout* line, QBoxLayout* box) {
  buildDates(line);
  line->addWidget(new QLabel(QStringLiteral("商品类别："), this));
  tsplb = new QLineEdit(this);
  tsplb->setObjectName(QStringLiteral("tsplb"));
  // Typing here would change the shown name without changing classCode_, which is what a search
  // reads.
  tsplb->setReadOnly(true);
  platform::installKeyCharFilter(tsplb);
  line->addWidget(tsplb);
  line->addWidget(new QLabel(QStringLiteral("仓库："), this));
  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  line->addWidget(comCk);
  line->addWidget(new QLabel(QStringLiteral("商品相关信息："), this));
  tkey = new QLineEdit(this);
  tkey->setObjectName(QStringLiteral("tkey"));
  platform::installKeyCharFilter(tkey);
  line->addWidget(tkey);
  RzPanel_GClass = new ClassPanel(this);
  DBTreeView = RzPanel_GClass->DBTreeView;
  btnOk2 = RzPanel_GClass->btnOk2;
  btnExit2 = RzPanel_GClass->btnExit2;
  RzPanel_GClass->openOnClick(tsplb);
  connect(RzPanel_GClass, &ClassPanel::classChosen, this, &ReportScreen::chooseClass);
  box->addWidget(RzPanel_GClass);
}

void ReportScreen::buildDates(QHBoxLayout* line) {
  line->addWidget(new QLabel(QStringLiteral("查询日期："), this));
  tdate1 = new QDateEdit(this);
  tdate1->setObjectName(QStringLiteral("tdate1"));
  tdate2 = new QDateEdit(this);
  tdate2->setObjectName(QStringLiteral("tdate2"));
  for (QDateEdit* d : {tdate1, tdate2}) {
    d->setDisplayFormat(platform::kDateFormat);
    d->setCalendarPopup(true);
  }
  line->addWidget(tdate1);
  line->addWidget(new QLabel(QStringLiteral("至"), this));
  line->addWidget(tdate2);
  btnMenu = adminui::button(QStringLiteral("▼"), QStringLiteral("btnMenu"), this);
  PopupMenu_Date = new DatePresetMenu(this);
  PopupMenu_Date->setObjectName(QStringLiteral("PopupMenu_Date"));
  PopupMenu_Date->attach(tdate1, tdate2);
  connect(btnMenu, &QPushButton::clicked, this, [this] { PopupMenu_Date->popupBelow(btnMenu); });
  // Only a preset searches at once. A date edited by hand is connected to nothing here and counts
  // from the next search on.
  connect(PopupMenu_Date, &DatePresetMenu::rangeChosen, this, [this] { search(); });
  line->addWidget(btnMenu);
}

// The box is not put into a layout; the calling screen places it.
QCheckBox* ReportScreen::checkBox(const char* caption, const char* name) {
  auto* c = new QCheckBox(QString::fromUtf8(caption), this);
  c->setObjectName(QString::fromLatin1(name));
  return c;
}

// Needs the controls of buildFilters, since it writes to tsplb, tkey and the class panel. It
// neither searches nor sets guard_; both are left to the calling screen.
void ReportScreen::resetFilters(const QList<GoodsClassNode>& classes) {
  tsplb->clear();
  tkey->clear();
  // On the 17th of a month the range runs from the 1st to the 17th.
  const DateRange month = monthToDate(platform::clock::today());
  tdate1->setDate(month.from);
  tdate2->setDate(month.to);
  RzPanel_GClass->load(classes);
  // Cleared after the reload, so the filter ends empty like the field tsplb.
  classCode_.clear();
}

// Reads the controls as they stand when it is called and needs comCk, which buildDates alone does
// not make. The warehouse goes in by its caption, whereas a search uses its key.
QHash<QString, QString> ReportScreen::printVariables() const {
  const LoginState& s = loginState();
  return {
      {QStringLiteral("ckName"), comCk->currentText()},
      {QStringLiteral("date1"), tdate1->date().toString(platform::kDateFormat)},
      {QStringLiteral("date2"), tdate2->date().toString(platform::kDateFormat)},
      {QStringLiteral("comName"), s.companyName},
      {QStringLiteral("comTele"), s.companyPhone},
      {QStringLiteral("comLxr"), s.companyContact},
      {QStringLiteral("comAddress"), s.companyAddress},
  };
}

void ReportScreen::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  activate();
}

// True means the key is used up. A screen that overrides this for more keys must still call it, or
// F2 stops searching.
bool ReportScreen::onKey(int key) {
  if (key == Qt::Key_F2) {
    search();
    return true;
  }
  return false;
}

// The code is stored before search() runs, because the search reads it through readFilters.
void ReportScreen::chooseClass(const QString& code, const QString& name) {
  classCode_ = code;
  tsplb->setText(name);
  search();
}

DateRange ReportScreen::dateRange() const { return {tdate1->date(), tdate2->date()}; }

QString ReportScreen::keyText() const { return tkey->text(); }

QString ReportScreen::warehouseKey() const { return comboKey(comCk, comCk->currentIndex()); }

// Every call opens a new query, so a repeated search reads the database again. The grid takes over
// the query, and `q` is empty afterwards.
void ReportScreen::showRows(platform::grid::DataGrid* grid, const Statement& statement) {
  auto q = std::make_unique<Query>(&dm().ADOConn);
  q->setSql(statement.sql, statement.params);
  q->open();
  grid->adoptQuery(std::move(q));
}

// Only the pointer is kept, so the template name must outlive the screen, as a string literal
// does.
LedgerListScreen::LedgerListScreen(const char* listTemplate, QWidget* parent)
    : ReportScreen(parent), listTemplate_(listTemplate) {}

void LedgerListScreen::addList(QBoxLayout* box, const QList<platform::grid::GridColumn>& columns) {
  cxGrid1View = new DataGrid(this);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  cxGrid1View->setColumns(columns);
  cxGrid1View->setBanded(true);
  cxGrid1View->setFooterVisible(true);
  // The stretch of 1 gives the list the height that the bar and filters leave over.
  box->addWidget(cxGrid1View, 1);
}

bool LedgerListScreen::printList() {
  // The button's state is checked here as well, so a call that does not come from a click is
  // refused too.
  if (cxGrid1View->rowCount() == 0 || !btn_Prin->isEnabled()) return false;
  // The grid may still be reading later rows in the background; the print needs all of them.
  cxGrid1View->fetchAll();
  printGridList(QString::fromLatin1(listTemplate_), cxGrid1View, printVariables(), this);
  return true;
}

bool LedgerListScreen::exportList() {
  if (cxGrid1View->rowCount() == 0) return false;
  return cxGrid1View->exportWithDialog(windowTitle());
}

}  // namespace documents::ui
