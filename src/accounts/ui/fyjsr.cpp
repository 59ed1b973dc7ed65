#include "accounts/ui/fyjsr.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "accounts/expenses.h"
#include "accounts/moneydocs.h"
#include "accounts/ui/dept.h"
#include "accounts/ui/fyjsrentry.h"
#include "accounts/ui/moneyscreen.h"
#include "accounts/ui/registerkit.h"
#include "accounts/ui/xjyhentry.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::ColumnKind;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace accounts::ui {

namespace {

QList<GridColumn> fyUncheckedColumns() {
  return {registerCounted("gl_djh", "单据号", 120), registerColumn("fy_rq", "日期", 120),      registerMoney("fy_je", "金额", true),
          registerColumn("de_name", "部门", 100),       registerColumn("fy_kmmc", "账户名称", 100), registerColumn("fy_lx", "费用类型", 100),
          registerColumn("u_name", "经办人", 70),       registerColumn("a_name", "操作员", 70),     registerColumn("fy_note", "备注", 200),
          registerColumn("id", "id", 40, false),        registerColumn("fy_sc", "fy_sc", 40, false), registerColumn("u_sn", "u_sn", 40, false),
          registerColumn("fy_flag", "fy_flag", 40, false)};
}

QList<GridColumn> fyDetailColumns() {
  return {registerCounted("gl_djh", "单据号", 120),   registerColumn("fy_rq", "日期", 120),        registerMoney("fy_je", "金额", true),
          registerColumn("de_name", "部门名称", 100),     registerColumn("fy_kmmc", "账户名称", 100),   registerColumn("fy_lx", "费用类型", 100),
          registerColumn("a_name", "操作员", 70),         registerColumn("u_name", "经办人", 70),       registerColumn("fy_note", "备注", 200),
          registerColumn("id", "id", 40, false),          registerColumn("u_sn", "u_sn", 40, false),    registerColumn("fy_sc", "fy_sc", 40, false),
          registerColumn("fy_flag", "fy_flag", 40, false), registerColumn("fy_chk", "fy_chk", 40, false)};
}

QList<GridColumn> fySummaryColumns() {
  return {registerCounted("de_name", "部门名称", 120), registerColumn("fy_lx", "项目名称", 120), registerMoney("fyje", "总金额", true),
          registerColumn("fy_note", "附加说明", 200), registerColumn("fysc", "项目类型", 40, false)};
}

ExpenseListFilter fyFilterOf(const FyjsrSearchLine& l) {
  const QString dept = l.dept->currentIndex() < 0 ? QString() : comboKey(l.dept, l.dept->currentIndex());
  return ExpenseListFilter{.start = l.from->date().toString(platform::kDateFormat),
                           .end = l.to->date().toString(platform::kDateFormat),
                           .type = l.type->currentIndex() <= 0 ? QString() : l.type->currentText(),
                           .department = dept == QLatin1String("-1") ? QString() : dept,
                           .key = l.key ? l.key->text() : QString()};
}

}  // namespace

TF_Fyjsr::TF_Fyjsr(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Fyjsr"));
  setWindowTitle(QStringLiteral("费用及收入"));
  enterMovesFocus_ = false;
  auto* main = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  main->addWidget(pages);

  const auto makeLine = [this](QWidget* page, FyjsrSearchLine& l, const QString& suffix, bool withKey) {
    auto* row = new QHBoxLayout;
    addRegisterDateRange(page, row, suffix, l.from, l.to, l.btnDate);
    row->addWidget(new QLabel(QStringLiteral("项目类型："), page));
    l.type = new QComboBox(page);
    l.type->setObjectName(QStringLiteral("comLx") + suffix);
    row->addWidget(l.type);
    row->addWidget(new QLabel(QStringLiteral("部门名称："), page));
    l.dept = new QComboBox(page);
    l.dept->setObjectName(QStringLiteral("comDept") + suffix);
    row->addWidget(l.dept);
    if (withKey) {
      row->addWidget(new QLabel(QStringLiteral("单据号/账户/备注："), page));
      l.key = adminui::lineEdit(QStringLiteral("tkey") + suffix, 64, page);
      l.key->setPlaceholderText(QStringLiteral("回车键开始查询"));
      l.key->setToolTip(QStringLiteral("明细表可以查询经办人"));
      row->addWidget(l.key, 1);
      connect(l.key, &QLineEdit::returnPressed, this, [this] { search(); });
    } else {
      row->addStretch(1);
    }
    l.btnSearch = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch") + suffix, page);
    row->addWidget(l.btnSearch);
    connect(l.btnSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(l.btnDate, &QPushButton::clicked, this, [this, &l] {
      presetMenu->attach(l.from, l.to);
      presetMenu->popupBelow(l.btnDate);
    });
    return row;
  };
  auto* page1 = new QWidget(pages);
  auto* v1 = new QVBoxLayout(page1);
  auto* tools1 = new QHBoxLayout;
  btnAddFy = registerTool(page1, tools1, "增加费用", "btnAddFy");
  btnAddSr = registerTool(page1, tools1, "增加收入", "btnAddSr");
  btnModi = registerTool(page1, tools1, "修改", "btnModi");
  btnDel = registerTool(page1, tools1, "删除", "btnDel");
  btnCheckAll = registerTool(page1, tools1, "审核全部", "btnCheckAll");
  btnView1 = registerTool(page1, tools1, "查看单据", "btnView1");
  btnExport1 = registerTool(page1, tools1, "导出", "btnExport1");
  btnPrint1 = registerTool(page1, tools1, "打印", "btnPrint1");
  btnExit1 = registerTool(page1, tools1, "退出", "btnExit1");
  tools1->addStretch(1);
  v1->addLayout(tools1);
  v1->addLayout(makeLine(page1, line1, QStringLiteral("1"), false));
  gridDj = adminui::grid(QStringLiteral("cxGrid1"), fyUncheckedColumns(), page1);
  v1->addWidget(gridDj, 1);
  pages->addTab(page1, QStringLiteral("费用及收入"));

  auto* page2 = new QWidget(pages);
  auto* v2 = new QVBoxLayout(page2);
  auto* tools2 = new QHBoxLayout;
  btnUnCheck = registerTool(page2, tools2, "取消审核", "btnUnCheck");
  btnView2 = registerTool(page2, tools2, "查看单据", "btnView2");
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
  v2->addLayout(makeLine(page2, line2, QStringLiteral("2"), true));
  gridDetail = adminui::grid(QStringLiteral("cxGrid2"), fyDetailColumns(), page2);
  gridSummary = adminui::grid(QStringLiteral("cxGrid3"), fySummaryColumns(), page2);
  v2->addWidget(gridDetail, 1);
  v2->addWidget(gridSummary, 1);
  pages->addTab(page2, QStringLiteral("费用及收入统计"));

  presetMenu = new documents::ui::DatePresetMenu(this);
  connect(presetMenu, &documents::ui::DatePresetMenu::rangeChosen, this, [this] { search(); });

  popup1 = registerPopup(this, gridDj, QStringLiteral("PopupMenu1"), QStringLiteral("审核(&Z)"),
                         [this] { checkSelected(); });
  popup2 = registerPopup(this, gridDetail, QStringLiteral("PopupMenu2"), QStringLiteral("取消审核(&Z)"),
                         [this] { unCheck(); });

  connect(btnAddFy, &QPushButton::clicked, this, [this] { addRow(false); });
  connect(btnAddSr, &QPushButton::clicked, this, [this] { addRow(true); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyRow(); });
  connect(gridDj, &platform::grid::DataGrid::rowActivated, this, [this] { modifyRow(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteRow(); });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { checkAll(); });
  connect(btnUnCheck, &QPushButton::clicked, this, [this] { unCheck(); });
  connect(btnView1, &QPushButton::clicked, this, [this] {
    if (gridDj->rowCount() > 0 && gridDj->currentRow() >= 0)
      viewVoucher(gridDj->currentValue(QStringLiteral("id")).toLongLong());
  });
  connect(btnView2, &QPushButton::clicked, this, [this] {
    if (!summaryShown() && gridDetail->rowCount() > 0 && gridDetail->currentRow() >= 0)
      viewVoucher(gridDetail->currentValue(QStringLiteral("id")).toLongLong());
  });
  for (QPushButton* b : {btnExport1, btnExport2}) connect(b, &QPushButton::clicked, this, [this] { exportList(); });
  for (QPushButton* b : {btnPrint1, btnPrint2}) connect(b, &QPushButton::clicked, this, [this] { printList(); });
  for (QPushButton* b : {btnExit1, btnExit2}) connect(b, &QPushButton::clicked, this, &QDialog::reject);
  for (QRadioButton* r : {rMxb, rHzb})
    connect(r, &QRadioButton::toggled, this, [this](bool on) {
      if (!on) return;
      gridDetail->setVisible(!summaryShown());
      gridSummary->setVisible(summaryShown());
      searchChecked();
    });
  connect(pages, &QTabWidget::currentChanged, this, [this] { search(); });
  adminui::applyFontSize(this);
  adminui::applyFormBounds(this);
}

void TF_Fyjsr::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  if (event->spontaneous()) return;
  const QDate today = platform::clock::today();
  QSignalBlocker blockPages(pages);
  QSignalBlocker blockDetail(rMxb);
  for (FyjsrSearchLine* l : {&line1, &line2}) {
    l->from->setDate(QDate(today.year(), today.month(), 1));
    l->to->setDate(today);
    if (l->key) l->key->clear();
    // Expense and income types alike, in id order; departments keyed by code.
    fillComboItems(l->type, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("全部项目"),
                   QStringLiteral("0"), QStringLiteral("id"));
    fillKeyedCombo(l->dept, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("所有部门"),
                   QStringLiteral("id"), QStringLiteral("de_sn"));
    l->type->setCurrentIndex(0);
    l->dept->setCurrentIndex(0);
  }
  pages->setCurrentIndex(1);
  rMxb->setChecked(true);
  gridDetail->setVisible(true);
  gridSummary->setVisible(false);
  const bool mayCheck = hasPermission(QStringLiteral("wlzk"), 14);
  btnCheckAll->setEnabled(mayCheck);
  btnUnCheck->setEnabled(mayCheck);
  popup1->actions().first()->setEnabled(mayCheck);
  popup2->actions().first()->setEnabled(mayCheck);
  searchChecked();
}

bool TF_Fyjsr::onKey(int key) {
  if (key == Qt::Key_F2) {
    search();
    return true;
  }
  return AdminDialog::onKey(key);
}

bool TF_Fyjsr::summaryShown() const { return rHzb->isChecked(); }

void TF_Fyjsr::search() {
  if (pages->currentIndex() == 0)
    searchUnchecked();
  else
    searchChecked();
}

void TF_Fyjsr::searchUnchecked() { documents::ui::fillGrid(gridDj, expenseUncheckedList(fyFilterOf(line1))); }

void TF_Fyjsr::searchChecked() {
  if (summaryShown())
    documents::ui::fillGrid(gridSummary, expenseCheckedSummary(fyFilterOf(line2)));
  else
    documents::ui::fillGrid(gridDetail, expenseCheckedDetail(fyFilterOf(line2)));
}

void TF_Fyjsr::afterEntry(const QString& saved, qlonglong printRequest) {
  if (!saved.isEmpty() && saveChecks()) {
    checkExpenseNumber(saved);
    platform::info(QStringLiteral("数据审核结束，在费用及收入统计界面查询！"));
  }
  if (printRequest != 0) viewVoucher(printRequest);
  searchUnchecked();
}

void TF_Fyjsr::addRow(bool income) {
  FyjsrEntryDialog dialog(income ? ExpenseKind::Income : ExpenseKind::Expense, 0, this);
  platform::showModal(&dialog);
  afterEntry(dialog.savedNumber(), dialog.printRequest());
}

void TF_Fyjsr::modifyRow() {
  if (gridDj->rowCount() == 0 || gridDj->currentRow() < 0) return;
  const QString flag = gridDj->currentStr(QStringLiteral("fy_flag"));
  const ExpenseSide* side = expenseSideOfNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  if (!side || flag != QString::fromLatin1(side->flag)) return;
  FyjsrEntryDialog dialog(side->kind, gridDj->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&dialog);
  if (dialog.printRequest() != 0) viewVoucher(dialog.printRequest());
  searchUnchecked();
}

void TF_Fyjsr::deleteRow() {
  if (gridDj->rowCount() == 0 || gridDj->currentRow() < 0) return;
  if (gridDj->currentStr(QStringLiteral("fy_flag")).isEmpty()) return;
  if (!platform::askDestructive(QStringLiteral("您确定要删除该信息吗！"))) return;
  const QString refusal = deleteExpenseRow(gridDj->currentValue(QStringLiteral("id")).toLongLong());
  if (!refusal.isEmpty()) platform::info(refusal);
  searchUnchecked();
}

void TF_Fyjsr::checkSelected() {
  if (!btnCheckAll->isEnabled() || gridDj->rowCount() == 0 || gridDj->currentRow() < 0) return;
  if (!platform::ask(QStringLiteral("您确定要审核当前信息吗！"))) return;
  checkExpenseNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  searchUnchecked();
}

void TF_Fyjsr::checkAll() {
  if (!btnCheckAll->isEnabled() || gridDj->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n"
                                    "（如需审核某个单据，请按右键！）")))
    return;
  for (const QString& number : documents::ui::columnValues(gridDj, QStringLiteral("gl_djh")))
    checkExpenseNumber(number);
  searchUnchecked();
}

void TF_Fyjsr::unCheck() {
  if (!btnUnCheck->isEnabled() || summaryShown() || gridDetail->rowCount() == 0 || gridDetail->currentRow() < 0)
    return;
  const QString flag = gridDetail->currentStr(QStringLiteral("fy_flag"));
  if (flag != QLatin1String("1") && flag != QLatin1String("2")) return;
  const QString number = gridDetail->currentStr(QStringLiteral("gl_djh"));
  const QString refusal = expenseCancelRefusal(number);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::ask(QStringLiteral("您确定要取消审核当前信息吗！"))) return;
  cancelExpenseNumber(number);
  searchChecked();
}

void TF_Fyjsr::viewVoucher(qlonglong rowId) {
  const auto values = expenseVoucherValues(rowId);
  if (!values.isEmpty()) previewCashVoucher(values, true, this, QStringLiteral("fyd"));
}

void TF_Fyjsr::printList() {
  const bool first = pages->currentIndex() == 0;
  const FyjsrSearchLine& l = first ? line1 : line2;
  platform::grid::DataGrid* grid = first ? gridDj : (summaryShown() ? gridSummary : gridDetail);
  if (grid->rowCount() == 0) return;
  QHash<QString, QString> vars = companyVariables();
  vars.insert(QStringLiteral("date1"), l.from->date().toString(platform::kDateFormat));
  vars.insert(QStringLiteral("date2"), l.to->date().toString(platform::kDateFormat));
  documents::ui::printGridList(first ? QStringLiteral("fyjsrdsh")
                                     : (summaryShown() ? QStringLiteral("fyjsrhzb") : QStringLiteral("fyjsrmxb")),
                               grid, vars, this);
}

void TF_Fyjsr::exportList() {
  platform::grid::DataGrid* grid = pages->currentIndex() == 0 ? gridDj : (summaryShown() ? gridSummary : gridDetail);
  if (grid->rowCount() == 0) return;
  grid->exportWithDialog(QStringLiteral("费用及收入"));
}

}  // namespace accounts::ui
