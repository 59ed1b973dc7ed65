/*
 * Lists importable plan lines above and the materials of the focused line below, and hands a
 * chosen plan to the processing screen. search() fills the upper grid from the dates and the key,
 * and both it and a change of row lead to loadMaterials(). importFocusedPlan() asks first, then
 * passes the plan number to the screen given at construction, which does the import itself.
 */
#include "processing/ui/cpjg_import.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "processing/planimport.h"
#include "processing/ui/cpjg.h"

namespace processing::ui {

using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;


// The field names are also lookup keys: loadMaterials() reads gl_djh, g_sn and g_name from the
// focused row and importFocusedPlan() reads gl_djh, so renaming one here must be followed there.
QList<platform::grid::GridColumn> planLineColumns() {
  return {counted(text("gl_djh", "计划单号", 110)), text("jg_ddh", "订单号", 100), text("g_sn", "产品编号", 90),
          text("g_name", "产品名称", 140), text("dw_name", "单位", 50), number("jg_sl", "计划数", Q),
          number("jg_scsl", "已加工数", Q), text("jg_jhrq", "交货日期", 86), text("jg_rq", "开单日期", 120),
          text("de_name", "部门名称", 90), text("u_name", "经办人", 70), text("a_name", "操作员", 70),
          text("jg_note", "备注", 140)};
}

QList<platform::grid::GridColumn> materialColumns() {
  return {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), number("pl_sl", "单位配料", Q),
          number("pl_zsl", "配料总数量", Q), number("pl_jgzsl", "已加工数", Q), number("g_kc", "当前库存", Q),
          text("dw_name", "单位", 50), text("gg_name", "规格型号"), text("pl_note", "备注", 140)};
}

QDateEdit* importDateEdit(const char* name, const QDate& date, QWidget* parent) {
  auto* e = documents::ui::named<QDateEdit>(name, parent);
  e->setDisplayFormat(platform::kDateFormat);
  e->setCalendarPopup(true);
  // The range is set before the date, because QDateEdit forces a date into the range in force at
  // that moment.
  e->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  e->setDate(date);
  return e;
}

}  // namespace

TF_Cpjg_Import::TF_Cpjg_Import(TF_Cpjg* screen) : QDialog(screen), screen_(screen) {
  setObjectName(QStringLiteral("TF_Cpjg_Import"));
  setWindowTitle(QStringLiteral("生产计划单导入"));
  resize(980, 600);
  const QDate today = platform::clock::today();
  const QDate first(today.year(), today.month(), 1);
  tdate1 = importDateEdit("tdate1", first, this);
  // The last day of the month is found by going one month on from the first and one day back,
  // which copes with months of any length: 2024-02-01 becomes 2024-03-01 and then 2024-02-29.
  tdate2 = importDateEdit("tdate2", first.addMonths(1).addDays(-1), this);
  btnDate = documents::ui::namedButton("btnDate", "▼", this);
  btnDate->setMaximumWidth(28);
  dateMenu = new documents::ui::DatePresetMenu(this);
  dateMenu->attach(tdate1, tdate2);
  // Keeps the menu's range for this month in line with the opening range above, which also runs to
  // the end of the month and not just to today.
  dateMenu->setThisMonthToMonthEnd(true);
  tKey = documents::ui::named<QLineEdit>("tKey", this);
  btnSearch = documents::ui::namedButton("btnSearch", "查询(F2)", this);
  btnImport = documents::ui::namedButton("btnImport", "单据导出", this);
  btnExport = documents::ui::namedButton("btnExport", "导出", this);
  btnExit = documents::ui::namedButton("btnExit", "退出", this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("开单日期："), this));
  bar->addWidget(tdate1);
  bar->addWidget(new QLabel(QStringLiteral("至"), this));
  bar->addWidget(tdate2);
  bar->addWidget(btnDate);
  bar->addWidget(new QLabel(QStringLiteral("单号或产品信息："), this));
  bar->addWidget(tKey, 1);
  for (QPushButton* b : {btnSearch, btnImport, btnExport, btnExit}) bar->addWidget(b);

  cxGrid1View = documents::ui::named<DataGrid>("cxGrid1View", this);
  cxGrid1View->setColumns(planLineColumns());
  cxGrid2View = documents::ui::named<DataGrid>("cxGrid2View", this);
  cxGrid2View->setColumns(materialColumns());
  lblProduct = documents::ui::named<QLabel>("lblProduct", this);
  auto* materialsBar = new QHBoxLayout;
  materialsBar->addWidget(new QLabel(QStringLiteral("产品配料信息："), this));
  materialsBar->addWidget(lblProduct, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(cxGrid1View, 3);
  layout->addLayout(materialsBar);
  layout->addWidget(cxGrid2View, 2);

  connect(btnDate, &QPushButton::clicked, this, [this] { dateMenu->popupBelow(btnDate); });
  // A range picked from the menu searches at once; dates typed into the two edits wait for the
  // search button or F2.
  connect(dateMenu, &documents::ui::DatePresetMenu::rangeChosen, this, [this] { search(); });
  connect(btnSearch, &QPushButton::clicked, this, [this] { search(); });
  connect(cxGrid1View, &DataGrid::currentRowChanged, this, [this](int) { loadMaterials(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { importFocusedPlan(); });
  connect(btnExport, &QPushButton::clicked, this, [this] {
    if (cxGrid1View->rowCount() > 0) cxGrid1View->exportWithDialog();
  });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  // The first search comes last because it reads the date edits and the key and fills both grids,
  // all of which must exist by then.
  search();
}

void TF_Cpjg_Import::search() {
  documents::ui::fillGrid(cxGrid1View, importablePlanLines(tdate1->date().toString(platform::kDateFormat), tdate2->date().toString(platform::kDateFormat),
                                                           tKey->text()));
  // Called directly so that a search that finds nothing also empties the product label and the
  // materials of the line focused before.
  loadMaterials();
}

void TF_Cpjg_Import::loadMaterials() {
  lblProduct->clear();
  // Both tests are needed: the grid may be empty, or it may hold rows with none of them current.
  if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0) {
    cxGrid2View->clear();
    return;
  }
  lblProduct->setText(cxGrid1View->currentStr(QStringLiteral("g_name")));
  // The materials are looked up by plan number and product code together, since a plan can hold
  // several products.
  documents::ui::fillGrid(cxGrid2View, planProductMaterials(cxGrid1View->currentStr(QStringLiteral("gl_djh")),
                                                            cxGrid1View->currentStr(QStringLiteral("g_sn"))));
}

// Imports the whole plan the focused line belongs to, not just that line: its number is all that
// is passed on. Answering no leaves the dialog open on the same line, so another plan can be
// chosen.
void TF_Cpjg_Import::importFocusedPlan() {
  if (cxGrid1View->rowCount() == 0 || cxGrid1View->currentRow() < 0) return;
  const QString plan = cxGrid1View->currentStr(QStringLiteral("gl_djh"));
  if (!platform::ask(planImportQuestion(plan))) return;
  screen_->importPlan(plan);
  accept();
}

void TF_Cpjg_Import::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_F2: search(); return;
    case Qt::Key_Escape: reject(); return;
    default: QDialog::keyPressEvent(event);
  }
}

}  // namespace processing::ui
