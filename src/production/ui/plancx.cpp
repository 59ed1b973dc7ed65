/*
 * Runs a two-tab query dialog over production plans and their materials. Searching reads the
 * filter controls into a PlanQuery or MaterialQuery, asks the production functions for rows and
 * puts them in the grid of the current view; on the first tab the focused row then loads a second
 * grid below. The checked radio button of a tab decides the visible page, the query, the print
 * template and the exported grid, so those choices have to stay in step. Resets change many
 * controls at once and raise activating_ meanwhile, which keeps the signal handlers from starting
 * a search for each change.
 */
#include "production/ui/plancx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/printforms.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "documents/tradeprint.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/pagedquery.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "production/plans.h"
#include "production/ui/plancx_cgjh.h"

using platform::grid::DataGrid;
namespace col = documents::ui::columns;

namespace {

// The range is set after queryDateEdit returns, so it stands over whatever range the shared helper
// left. Dates that can be entered run from 1900-01-01 to 9999-12-31.
QDateEdit* planDateEdit(const char* name, QWidget* parent) {
  QDateEdit* e = documents::ui::queryDateEdit(QString::fromLatin1(name), parent);
  e->setDateRange(QDate(1900, 1, 1), QDate(9999, 12, 31));
  return e;
}

// Shared set-up for the six list grids of the dialog, so that each has its footer row on.
DataGrid* planListGrid(const char* name, const QList<platform::grid::GridColumn>& columns, QWidget* parent) {
  auto* g = documents::ui::named<DataGrid>(name, parent);
  g->setColumns(columns);
  g->setFooterVisible(true);
  return g;
}

// The box is read only, so its text changes only when the department panel reports a choice or
// opening() clears it. departmentFor() relies on that: an empty box means no department was picked
// for the tab. A name over 16 characters is cut by the line edit, which does not affect the query
// because the code is kept apart in deptCode_.
QLineEdit* planDeptBox(const char* name, QWidget* parent) {
  auto* e = documents::ui::named<QLineEdit>(name, parent);
  e->setReadOnly(true);
  e->setMaxLength(16);
  return e;
}

// The clock is read once, so year and month come from the same day even if the month turns during
// the call.
QDate planMonthStart() {
  const QDate today = platform::clock::today();
  return QDate(today.year(), today.month(), 1);
}

// Goes to the first of the next month and back one day, which gets month lengths and year ends
// right without a table. For a day in February 2024: 2024-02-01, then 2024-03-01, then 2024-02-29.
QDate planMonthEnd() { return planMonthStart().addMonths(1).addDays(-1); }

}  // namespace

TF_PlanCx::TF_PlanCx(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_PlanCx"));
  setWindowTitle(QStringLiteral("生产计划查询"));
  // Enter is kept for the key boxes, whose returnPressed starts a search.
  enterMovesFocus_ = false;
  adminui::applyFontSize(this);
  // The grids that resizeEvent() uses do not exist yet at this point. That works because the
  // dialog is still hidden, and Qt holds back the resize event of a hidden widget until it is
  // shown.
  resize(adminui::fittingDesktop(QSize(1000, 650)));
  auto* box = new QVBoxLayout(this);
  PageControl1 = documents::ui::named<QTabWidget>("PageControl1", this);
  box->addWidget(PageControl1, 1);
  buildPlanTab();
  buildMaterialTab();

  // Created after the tab widget, so as a later sibling it lies above it when shown. One panel
  // serves both tabs.
  deptPanel = new documents::ui::DeptPanel(this);
  deptPanel->hide();
  // The code is stored once for the dialog, while the name goes only into the box of the tab that
  // is current when the choice arrives.
  connect(deptPanel, &documents::ui::DeptPanel::chosen, this, [this](const QString& code, const QString& name) {
    deptCode_ = code;
    (PageControl1->currentIndex() == 0 ? tBmmc : tBmmc2)->setText(name);
  });

  // Connected only after both tabs are built: adding the first page to an empty QTabWidget makes
  // it current and emits currentChanged, which would run a reset and a search inside the
  // constructor. The activating_ test matters when opening() switches back from the second tab,
  // since a nested resetPlanTab() would search early and clear the flag before opening() is done.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    if (activating_) return;
    if (page == 0)
      resetPlanTab();
    else
      resetMaterialTab();
  });
}

// Builds the first tab in three steps: controls, then initial states, then connections. Setting
// rDjb before its toggled signal is connected means no query runs while the dialog is being built;
// the first search comes from opening().
void TF_PlanCx::buildPlanTab() {
  auto* tab = documents::ui::named<QWidget>("TabSheet1", this);
  auto* v = new QVBoxLayout(tab);
  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("开单日期："), tab));
  tdate1 = planDateEdit("tdate1", tab);
  filters->addWidget(tdate1);
  filters->addWidget(new QLabel(QStringLiteral("至"), tab));
  tdate2 = planDateEdit("tdate2", tab);
  filters->addWidget(tdate2);
  btnMenu1 = adminui::button(QStringLiteral("…"), QStringLiteral("btnMenu1"), tab);
  filters->addWidget(btnMenu1);
  // The callback lets the date menu start the same search as the button and F2.
  dateMenu1 = documents::ui::attachDateMenu(btnMenu1, tdate1, tdate2, this, [this] { searchPlans(); });
  dateMenu1->setThisMonthToMonthEnd(true);
  filters->addWidget(new QLabel(QStringLiteral("单号或产品信息："), tab));
  tKey = documents::ui::named<QLineEdit>("tKey", tab);
  adminui::dropSymbolKeys(tKey);
  filters->addWidget(tKey);
  filters->addWidget(new QLabel(QStringLiteral("生产部门："), tab));
  tBmmc = planDeptBox("tBmmc", tab);
  filters->addWidget(tBmmc);
  btnBm = adminui::button(QStringLiteral("..."), QStringLiteral("btnBm"), tab);
  filters->addWidget(btnBm);
  btnSearch1 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), tab);
  filters->addWidget(btnSearch1);
  filters->addStretch();
  v->addLayout(filters);

  auto* options = new QHBoxLayout;
  chkJh = new QCheckBox(QStringLiteral("查看已交货的单据"), tab);
  chkJh->setObjectName(QStringLiteral("chkJh"));
  chkJhrq = new QCheckBox(QStringLiteral("按照交货日期查询"), tab);
  chkJhrq->setObjectName(QStringLiteral("chkJhrq"));
  rHzb = new QRadioButton(QStringLiteral("汇总表"), tab);
  rHzb->setObjectName(QStringLiteral("rHzb"));
  rDjb = new QRadioButton(QStringLiteral("单据表"), tab);
  rDjb->setObjectName(QStringLiteral("rDjb"));
  // The two radio buttons share the parent tab, so Qt makes them exclusive and checking one
  // unchecks the other.
  rDjb->setChecked(true);
  for (QWidget* w : QList<QWidget*>{chkJh, chkJhrq, rHzb, rDjb}) options->addWidget(w);
  options->addStretch();
  v->addLayout(options);

  // Page order matters: the plan list is added first and gets index 0, the product summary index
  // 1, and showPlanView() selects by those numbers.
  pages1 = documents::ui::named<QStackedWidget>("pages1", tab);
  // 单据表: the plan lines over the focused line's materials.
  auto* djb = new QWidget(pages1);
  auto* dv = new QVBoxLayout(djb);
  dv->setContentsMargins(0, 0, 0, 0);
  // The field names gl_djh, g_sn and g_name are also read by name from this grid's current row, to
  // load the materials, fill the label and identify the plan for viewing, cancelling and
  // conversion. Renaming one means changing those methods too.
  cxGridDjb = planListGrid("cxGridDjb",
                       {col::counted(col::text("gl_djh", "计划单号", 120)), col::text("jg_ddh", "订单号", 100),
                        col::text("g_sn", "产品编号", 90), col::text("g_name", "产品名称", 140),
                        col::text("dw_name", "单位", 50), col::number("jg_sl", "计划数", col::Q, true),
                        col::number("jg_scsl", "已加工数", col::Q, true), col::number("sysl", "剩余数量", col::Q, true),
                        col::text("jg_jhrq", "交货日期", 90), col::text("jg_rq", "开单日期", 120),
                        col::text("de_name", "部门名称", 90), col::text("u_name", "经办人", 70),
                        col::text("a_name", "操作员", 70), col::text("jg_note", "备注", 140)},
                       djb);
  dv->addWidget(cxGridDjb, 3);
  auto* djbBar = new QHBoxLayout;
  djbBar->addWidget(new QLabel(QStringLiteral("产品配料信息："), djb));
  lDjbProduct = documents::ui::named<QLabel>("lDjbProduct", djb);
  djbBar->addWidget(lDjbProduct);
  djbBar->addStretch();
  btnImport = adminui::button(QStringLiteral("本单据的配料转入采购进货单"), QStringLiteral("btnImport"), djb);
  djbBar->addWidget(btnImport);
  dv->addLayout(djbBar);
  cxGridDjbPl = planListGrid("cxGridDjbPl",
                         {col::counted(col::text("pl_gsn", "配料编号", 90)), col::text("g_name", "配料名称", 140),
                          col::number("pl_sl", "单位配料", col::Q), col::number("pl_zsl", "配料总数量", col::Q, true),
                          col::number("pl_jgzsl", "已加工数", col::Q, true), col::number("sysl", "剩余数量", col::Q, true),
                          col::number("g_kc", "当前库存", col::Q), col::text("dw_name", "单位", 50),
                          col::text("gg_name", "规格型号", 90), col::text("ck_name", "所在仓库", 90),
                          col::text("pl_note", "备注", 140)},
                         djb);
  dv->addWidget(cxGridDjbPl, 2);
  pages1->addWidget(djb);
  // 汇总表: the products summed over the focused product's material lines.
  auto* hzb = new QWidget(pages1);
  auto* hv = new QVBoxLayout(hzb);
  hv->setContentsMargins(0, 0, 0, 0);
  cxGridHzb = planListGrid("cxGridHzb",
                       {col::counted(col::text("g_sn", "产品编号", 90)), col::text("g_name", "产品名称", 160),
                        col::number("jgsl", "计划数", col::Q, true), col::number("jhsl", "已生产", col::Q, true),
                        col::number("wjsl", "未生产", col::Q, true), col::text("dw_name", "单位", 50),
                        col::text("gg_name", "规格型号", 100), col::text("g_sccs", "生产厂商", 120)},
                       hzb);
  hv->addWidget(cxGridHzb, 3);
  auto* hzbBar = new QHBoxLayout;
  hzbBar->addWidget(new QLabel(QStringLiteral("产品配料明细："), hzb));
  lHzbProduct = documents::ui::named<QLabel>("lHzbProduct", hzb);
  hzbBar->addWidget(lHzbProduct);
  hzbBar->addStretch();
  hv->addLayout(hzbBar);
  // The plan number column is what viewPlan() uses in the summary view, because a summed product
  // row in the grid above carries no plan number.
  cxGridHzbPl = planListGrid("cxGridHzbPl",
                         {col::counted(col::text("pl_gsn", "配料编号", 90)), col::text("g_name", "配料名称", 140),
                          col::number("pl_sl", "单位数量", col::Q), col::number("pl_zsl", "配料总数", col::Q, true),
                          col::number("pl_jgzsl", "已生产", col::Q, true), col::number("wjsl", "未生产", col::Q, true),
                          col::number("g_kc", "当前库存", col::Q), col::text("gl_djh", "计划单号", 120)},
                         hzb);
  hv->addWidget(cxGridHzbPl, 2);
  pages1->addWidget(hzb);
  v->addWidget(pages1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btn_ChaKan = adminui::button(QStringLiteral("查看单据"), QStringLiteral("btn_ChaKan"), tab);
  btn_UnChk = adminui::button(QStringLiteral("取消审核"), QStringLiteral("btn_UnChk"), tab);
  btnPrint1 = adminui::button(QStringLiteral("打印"), QStringLiteral("btnPrint1"), tab);
  btnExport1 = adminui::button(QStringLiteral("导出"), QStringLiteral("btnExport1"), tab);
  auto* exit1 = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit1"), tab);
  for (QPushButton* b : {btn_ChaKan, btn_UnChk, btnPrint1, btnExport1, exit1}) buttons->addWidget(b);
  v->addLayout(buttons);
  PageControl1->addTab(tab, QStringLiteral("生产计划查询"));

  connect(btnSearch1, &QPushButton::clicked, this, &TF_PlanCx::searchPlans);
  connect(tKey, &QLineEdit::returnPressed, this, &TF_PlanCx::searchPlans);
  connect(btnBm, &QPushButton::clicked, this, &TF_PlanCx::openDepartments);
  // Both options act at once on a click, while a change of date or key waits for a search to be
  // started.
  for (QCheckBox* c : {chkJh, chkJhrq})
    connect(c, &QCheckBox::toggled, this, [this] {
      if (!activating_) searchPlans();
    });
  // Only one button of the pair is connected. Its toggled signal fires both when it is checked and
  // when it is unchecked, so each switch gives exactly one search; connecting rHzb as well would
  // double it. The page is switched even during a reset, and only the search is held back.
  connect(rDjb, &QRadioButton::toggled, this, [this] {
    showPlanView();
    if (!activating_) searchPlans();
  });
  // Moving through either upper grid reloads the grid below it, so the lower rows belong to the
  // focused row.
  connect(cxGridDjb, &DataGrid::currentRowChanged, this, [this] { followPlanLine(); });
  connect(cxGridHzb, &DataGrid::currentRowChanged, this, [this] { followProduct(); });
  connect(cxGridDjb, &DataGrid::rowActivated, this, [this] { viewPlan(); });
  connect(btnImport, &QPushButton::clicked, this, &TF_PlanCx::convertMaterials);
  connect(btn_ChaKan, &QPushButton::clicked, this, &TF_PlanCx::viewPlan);
  connect(btn_UnChk, &QPushButton::clicked, this, &TF_PlanCx::cancelCheck);
  connect(btnPrint1, &QPushButton::clicked, this, &TF_PlanCx::printList);
  connect(btnExport1, &QPushButton::clicked, this, [this] { exportList(); });
  connect(exit1, &QPushButton::clicked, this, &QDialog::reject);
}

// Built in the same order as the first tab, with rHzb2 checked before its signal is connected.
// Nothing is searched here and the dates are not set: resetMaterialTab() does both when the user
// changes to this tab.
void TF_PlanCx::buildMaterialTab() {
  auto* tab = documents::ui::named<QWidget>("TabSheet2", this);
  auto* v = new QVBoxLayout(tab);
  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("开单日期："), tab));
  tdate3 = planDateEdit("tdate3", tab);
  filters->addWidget(tdate3);
  filters->addWidget(new QLabel(QStringLiteral("至"), tab));
  tdate4 = planDateEdit("tdate4", tab);
  filters->addWidget(tdate4);
  btnMenu2 = adminui::button(QStringLiteral("…"), QStringLiteral("btnMenu2"), tab);
  filters->addWidget(btnMenu2);
  dateMenu2 = documents::ui::attachDateMenu(btnMenu2, tdate3, tdate4, this, [this] { searchMaterials(); });
  // Gives the second date menu an object name of its own, so the two can be told apart by name.
  dateMenu2->setObjectName(QStringLiteral("PopupMenu_Date2"));
  dateMenu2->setThisMonthToMonthEnd(true);
  comCxlx = documents::ui::named<QComboBox>("comCxlx", tab);
  // The order of the entries is part of the logic: materialQuery() treats index 1 as a search by
  // material class and any other index as a search by plan or material.
  comCxlx->addItems({QStringLiteral("单号或配料信息"), QStringLiteral("配料类型")});
  filters->addWidget(comCxlx);
  tKey2 = documents::ui::named<QLineEdit>("tKey2", tab);
  adminui::dropSymbolKeys(tKey2);
  filters->addWidget(tKey2);
  filters->addWidget(new QLabel(QStringLiteral("生产部门："), tab));
  tBmmc2 = planDeptBox("tBmmc2", tab);
  filters->addWidget(tBmmc2);
  btnBm2 = adminui::button(QStringLiteral("..."), QStringLiteral("btnBm2"), tab);
  filters->addWidget(btnBm2);
  btnSearch2 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), tab);
  filters->addWidget(btnSearch2);
  filters->addStretch();
  v->addLayout(filters);

  auto* options = new QHBoxLayout;
  chkKc = new QCheckBox(QStringLiteral("只显示库存不足的配料"), tab);
  chkKc->setObjectName(QStringLiteral("chkKc"));
  rHzb2 = new QRadioButton(QStringLiteral("汇总表"), tab);
  rHzb2->setObjectName(QStringLiteral("rHzb2"));
  rHzb2->setChecked(true);
  rMxb2 = new QRadioButton(QStringLiteral("明细表"), tab);
  rMxb2->setObjectName(QStringLiteral("rMxb2"));
  for (QWidget* w : QList<QWidget*>{chkKc, rHzb2, rMxb2}) options->addWidget(w);
  options->addStretch();
  v->addLayout(options);

  // As on the first tab, the summary must be added before the detail grid, since
  // showMaterialView() picks index 0 or 1.
  pages2 = documents::ui::named<QStackedWidget>("pages2", tab);
  cxGridNeeds = planListGrid("cxGridNeeds",
                         {col::counted(col::text("pl_gsn", "配料编号", 90)), col::text("g_name", "配料名称", 140),
                          col::text("gg_name", "规格型号", 90), col::text("gc_name", "配料类别", 80),
                          col::text("dw_name", "单位", 50), col::number("zsl", "需求总数", col::Q, true),
                          col::number("jhsl", "已交货", col::Q, true), col::number("wjsl", "未交货", col::Q, true),
                          col::number("g_kc", "当前库存", col::Q), col::text("g_sccs", "生产厂商", 100),
                          col::text("g_bz", "备注", 120)},
                         pages2);
  // The colour is worked out per row by needColour() from the row's own figures, so no colour has
  // to be stored with the data.
  cxGridNeeds->model()->setRowTextColour([this](const platform::grid::GridModel&, int row) { return needColour(row); });
  pages2->addWidget(cxGridNeeds);
  cxGridPlLines = planListGrid("cxGridPlLines",
                           {col::counted(col::text("gl_djh", "计划单号", 120)), col::text("jg_ddh", "订单号", 100),
                            col::text("jg_rq", "开单日期", 120), col::text("jg_jhrq", "交货日期", 90),
                            col::text("gname", "所属商品", 120), col::text("pl_gsn", "配料编号", 90),
                            col::text("g_name", "配料名称", 120), col::text("gc_name", "配料类型", 80),
                            col::text("ck_name", "所在仓库", 90), col::number("pl_sl", "单位数量", col::Q),
                            col::number("pl_zsl", "配料总数", col::Q, true),
                            col::number("pl_jgzsl", "已交货数", col::Q, true), col::number("wjsl", "未交货", col::Q, true),
                            col::text("u_name", "经办人", 70), col::text("a_name", "操作员", 70),
                            col::text("pl_note", "备注", 120)},
                           pages2);
  pages2->addWidget(cxGridPlLines);
  v->addWidget(pages2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btnPrint2 = adminui::button(QStringLiteral("打印"), QStringLiteral("btnPrint2"), tab);
  btnExport2 = adminui::button(QStringLiteral("导出"), QStringLiteral("btnExport2"), tab);
  auto* exit2 = adminui::button(QStringLiteral("退出"), QStringLiteral("btnExit2"), tab);
  for (QPushButton* b : {btnPrint2, btnExport2, exit2}) buttons->addWidget(b);
  v->addLayout(buttons);
  PageControl1->addTab(tab, QStringLiteral("配料信息查询"));

  connect(btnSearch2, &QPushButton::clicked, this, &TF_PlanCx::searchMaterials);
  connect(tKey2, &QLineEdit::returnPressed, this, &TF_PlanCx::searchMaterials);
  connect(btnBm2, &QPushButton::clicked, this, &TF_PlanCx::openDepartments);
  connect(chkKc, &QCheckBox::toggled, this, [this] {
    if (!activating_) searchMaterials();
  });
  // One connection covers both directions of the switch, as for rDjb. showMaterialView() also
  // shows or hides chkKc, so it has to run even while a reset holds the search back.
  connect(rHzb2, &QRadioButton::toggled, this, [this] {
    showMaterialView();
    if (!activating_) searchMaterials();
  });
  connect(btnPrint2, &QPushButton::clicked, this, &TF_PlanCx::printList);
  connect(btnExport2, &QPushButton::clicked, this, [this] { exportList(); });
  connect(exit2, &QPushButton::clicked, this, &QDialog::reject);
}

// The state is reset on every showing and not in the constructor, so a dialog object that is
// hidden and shown again starts afresh.
void TF_PlanCx::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  opening();
}

// Fixes the height of the two lower grids, leaving the rest of the page to the lists above. For a
// dialog 900 pixels high, (900 - 260) / 2 gives 320, and 36 less makes each lower grid 284 pixels
// high.
void TF_PlanCx::resizeEvent(QResizeEvent* event) {
  AdminDialog::resizeEvent(event);
  const int panel = height() <= 650 ? 245 : (height() - 260) / 2;
  for (DataGrid* g : {cxGridDjbPl, cxGridHzbPl}) g->setFixedHeight(panel - 36);
}

// Resets the dialog under activating_ and then searches exactly once. The second tab's key and
// dates are left alone here: since this always ends on the first tab, the second can only be
// reached by a tab change, and that runs resetMaterialTab().
void TF_PlanCx::opening() {
  activating_ = true;
  PageControl1->setCurrentIndex(0);
  tKey->clear();
  rDjb->setChecked(true);
  tdate1->setDate(planMonthStart());
  tdate2->setDate(planMonthEnd());
  chkJh->setChecked(false);
  chkJhrq->setChecked(false);
  chkKc->setChecked(true);
  rHzb2->setChecked(true);
  // Called outright because a radio button that is already checked emits no toggled signal, so the
  // page can't depend on the handler.
  showPlanView();
  showMaterialView();
  deptPanel->hide();
  tBmmc->clear();
  tBmmc2->clear();
  // "-1" is the same value that departmentFor() returns for an empty box, so the stored code
  // agrees with the two boxes just cleared.
  deptCode_ = QStringLiteral("-1");
  comCxlx->setCurrentIndex(0);
  // The rights are looked up at each showing, so the buttons follow the login state of that
  // moment.
  btn_UnChk->setEnabled(hasPermission(QStringLiteral("scjg"), 15));
  // Printing from either tab is tied to the right to see cost prices.
  const bool mayPrint = loginState().canSeeCostPrice;
  btnPrint1->setEnabled(mayPrint);
  btnPrint2->setEnabled(mayPrint);
  // The search may run with the flag still up, because searchPlans() itself does not test it; only
  // the signal handlers do.
  searchPlans();
  activating_ = false;
}

// Runs when the user comes back to the first tab. Key, view and dates return to their starting
// values, while the two check boxes and the department stay as the user left them until the next
// opening().
void TF_PlanCx::resetPlanTab() {
  activating_ = true;
  tKey->clear();
  rDjb->setChecked(true);
  showPlanView();
  tdate1->setDate(planMonthStart());
  tdate2->setDate(planMonthEnd());
  activating_ = false;
  searchPlans();
}

// Counterpart of resetPlanTab() for the second tab. The kind of key, chkKc and the department
// survive a tab change, so the key box is emptied but still searches the kind last chosen.
void TF_PlanCx::resetMaterialTab() {
  activating_ = true;
  tKey2->clear();
  rHzb2->setChecked(true);
  showMaterialView();
  tdate3->setDate(planMonthStart());
  tdate4->setDate(planMonthEnd());
  activating_ = false;
  searchMaterials();
}

// 0 and 1 are the positions in which buildPlanTab() added the pages.
void TF_PlanCx::showPlanView() { pages1->setCurrentIndex(rDjb->isChecked() ? 0 : 1); }

// The filter for short materials is offered only for the summary. Hiding the box does not uncheck
// it, so the choice applies again when the user returns to the summary.
void TF_PlanCx::showMaterialView() {
  pages2->setCurrentIndex(rHzb2->isChecked() ? 0 : 1);
  chkKc->setVisible(rHzb2->isChecked());
}

// A box that is empty or holds only blanks gives "-1", otherwise the code from the panel is
// returned. The displayed name is never used to look up the code.
QString TF_PlanCx::departmentFor(const QLineEdit* box) const {
  return box->text().trimmed().isEmpty() ? QStringLiteral("-1") : deptCode_;
}

// Reads the controls afresh at each call and keeps no copy. The fields have to be listed in the
// order in which PlanQuery declares them, as C++ demands of designated initialisers. The key is
// passed on as typed, without trimming.
production::PlanQuery TF_PlanCx::planQuery() const {
  return {.from = tdate1->date(),
          .to = tdate2->date(),
          .key = tKey->text(),
          .department = departmentFor(tBmmc),
          .delivered = chkJh->isChecked(),
          .byDeliveryDate = chkJhrq->isChecked()};
}

// Takes the second tab's own dates, key and department box, so the two tabs can be filtered
// differently. The order of the fields is bound to the declaration here too.
production::MaterialQuery TF_PlanCx::materialQuery() const {
  return {.from = tdate3->date(),
          .to = tdate4->date(),
          .key = tKey2->text(),
          .keyKind = comCxlx->currentIndex() == 1 ? production::MaterialKey::MaterialClass
                                                  : production::MaterialKey::PlanOrMaterial,
          .department = departmentFor(tBmmc2),
          .shortOnly = chkKc->isChecked()};
}

// Fills only the grid of the visible view; the hidden one keeps the rows of its last search. The
// method therefore has to run again whenever the view changes, which the toggled handler of rDjb
// sees to.
void TF_PlanCx::searchPlans() {
  if (rDjb->isChecked()) {
    documents::ui::fillGrid(cxGridDjb, production::planLines(planQuery()));
    cxGridDjb->setFocus();
    // Called directly, so that the materials are refreshed after a new search without depending on
    // the refill to emit currentRowChanged.
    followPlanLine();
  } else {
    documents::ui::fillGrid(cxGridHzb, production::planProductSummary(planQuery()));
    cxGridHzb->setFocus();
    followProduct();
  }
}

// Hands the shared helper two functions instead of values, so the row is read when the helper asks
// for it. The materials are looked up by plan number and product code together, because one plan
// can hold several products and one product can occur in several plans.
void TF_PlanCx::followPlanLine() {
  documents::ui::followCurrentRow(
      cxGridDjb, cxGridDjbPl, lDjbProduct,
      [this] {
        return production::planLineMaterials(cxGridDjb->currentStr(QStringLiteral("gl_djh")),
                                             cxGridDjb->currentStr(QStringLiteral("g_sn")));
      },
      [this] { return cxGridDjb->currentStr(QStringLiteral("g_name")); });
}

// The product code alone would not carry the filters, so planQuery() goes with it: the request for
// the material lines has the same filter fields as the summary, read when the row changes.
void TF_PlanCx::followProduct() {
  documents::ui::followCurrentRow(
      cxGridHzb, cxGridHzbPl, lHzbProduct,
      [this] { return production::planProductMaterials(cxGridHzb->currentStr(QStringLiteral("g_sn")), planQuery()); },
      [this] { return cxGridHzb->currentStr(QStringLiteral("g_name")); });
}

void TF_PlanCx::searchMaterials() {
  if (rHzb2->isChecked())
    documents::ui::fillGrid(cxGridNeeds, production::materialNeeds(materialQuery()));
  else
    documents::ui::fillGrid(cxGridPlLines, production::materialLines(materialQuery()));
}

// The decision is left to materialShort(), which gets the undelivered quantity first and the stock
// second; swapping the two would compare them the wrong way round. The invalid colour returned
// otherwise is QColor's way of saying that none is set.
QColor TF_PlanCx::needColour(int row) const {
  if (production::materialShort(cxGridNeeds->num(row, QStringLiteral("wjsl")), cxGridNeeds->num(row, QStringLiteral("g_kc"))))
    return QColor(Qt::red);
  return {};
}

// The order of the tests shapes what the user sees. With no rows in the plan list it returns
// silently, even in the summary view; with rows there but the summary showing, a message says the
// cancel works only from the list. The plan number comes from the focused line, but the cancel
// concerns the whole plan.
void TF_PlanCx::cancelCheck() {
  if (cxGridDjb->rowCount() == 0) return;
  if (!rDjb->isChecked()) {
    platform::info(production::kPlanCancelOnlyFromList);
    return;
  }
  if (cxGridDjb->currentRow() < 0) return;
  docs::cancelAsking(production::planKind(), cxGridDjb->currentStr(QStringLiteral("gl_djh")));
  // Searches again whatever the outcome, so the list shows the stored state after a cancel as well
  // as after a refusal.
  searchPlans();
}

// In the summary view the plan comes from the focused material line below, not from the product
// row, which may sum several plans. Nothing is shown if no row is focused or the report can't be
// prepared.
void TF_PlanCx::viewPlan() {
  const DataGrid* source = rDjb->isChecked() ? cxGridDjb : cxGridHzbPl;
  if (source->rowCount() == 0 || source->currentRow() < 0) return;
  platform::report::Report report;
  if (!prepareDocumentPrint(report, QStringLiteral("plan"), source->currentStr(QStringLiteral("gl_djh")))) return;
  documents::ui::sendReport(report, documents::ui::PrintWay::Preview, this);
}

// The one place that maps tab and view to a grid. Printing and exporting both go through it, so a
// new view has to be added here, and its template in printList().
DataGrid* TF_PlanCx::activeGrid() const {
  if (PageControl1->currentIndex() == 0) return rDjb->isChecked() ? cxGridDjb : cxGridHzb;
  return rHzb2->isChecked() ? cxGridNeeds : cxGridPlLines;
}

// The template, the grid and the dates must all belong to the same tab, so the tab is tested once
// and reused for the date pair. With the second tab on its detail view, the template is
// "planpldjb", the grid cxGridPlLines and the dates tdate3 and tdate4.
void TF_PlanCx::printList() {
  const bool first = PageControl1->currentIndex() == 0;
  QString templ;
  if (first)
    templ = rDjb->isChecked() ? QStringLiteral("plandjb") : QStringLiteral("planhzb");
  else
    templ = rHzb2->isChecked() ? QStringLiteral("planplhzb") : QStringLiteral("planpldjb");
  const QHash<QString, QString> vars =
      documents::listPrintVariables((first ? tdate1 : tdate3)->date(), (first ? tdate2 : tdate4)->date());
  documents::ui::printGridList(templ, activeGrid(), vars, this);
}

// Returns false for an empty grid without opening the dialog, otherwise the result of the grid's
// own export. The title of the current tab is handed over with the request.
bool TF_PlanCx::exportList() {
  DataGrid* grid = activeGrid();
  if (grid->rowCount() == 0) return false;
  return grid->exportWithDialog(PageControl1->tabText(PageControl1->currentIndex()));
}

// The test looks at the materials of the focused line, but only the plan number is passed on, so
// the conversion is started for the plan and not for that single product.
void TF_PlanCx::convertMaterials() {
  if (cxGridDjbPl->rowCount() == 0 || cxGridDjb->currentRow() < 0) return;
  production::ui::openPlanMaterialsToPurchase(this, cxGridDjb->currentStr(QStringLiteral("gl_djh")));
}

void TF_PlanCx::openDepartments() { deptPanel->open(false); }

// A visible department panel gets the key first, and what it handles goes no further. F2 then
// searches the current tab, and other keys fall through to the base dialog.
bool TF_PlanCx::onKey(int key) {
  if (deptPanel->isVisible() && deptPanel->handleKey(key)) return true;
  if (key == Qt::Key_F2) {
    if (PageControl1->currentIndex() == 0)
      searchPlans();
    else
      searchMaterials();
    return true;
  }
  return AdminDialog::onKey(key);
}
