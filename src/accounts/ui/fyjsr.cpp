/*
 * Runs the register of expenses and income on top of RegisterScreen, which gets its columns,
 * buttons and filters through RegisterParts. Each tab has its own search line, which fyFilterOf
 * turns into the filter for that tab's query. Adding, modifying, deleting and checking work on the
 * unchecked grid and then read it again; cancelling works on the checked detail and refreshes that
 * tab. Rows are edited, deleted and printed by id, but checked and cancelled by document number.
 */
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

// The columns passed with false still carry data the commands need: modifyRow() and deleteRow()
// read id and fy_flag from the current row, so these must stay in the list.
QList<GridColumn> fyUncheckedColumns() {
  return {registerCounted("gl_djh", "单据号", 120), registerColumn("fy_rq", "日期", 120),      registerMoney("fy_je", "金额", true),
          registerColumn("de_name", "部门", 100),       registerColumn("fy_kmmc", "账户名称", 100), registerColumn("fy_lx", "费用类型", 100),
          registerColumn("u_name", "经办人", 70),       registerColumn("a_name", "操作员", 70),     registerColumn("fy_note", "备注", 200),
          registerColumn("id", "id", 40, false),        registerColumn("fy_sc", "fy_sc", 40, false), registerColumn("u_sn", "u_sn", 40, false),
          registerColumn("fy_flag", "fy_flag", 40, false)};
}

// unCheck() reads gl_djh and fy_flag from this grid, and the voucher button reads id.
QList<GridColumn> fyDetailColumns() {
  return {registerCounted("gl_djh", "单据号", 120),   registerColumn("fy_rq", "日期", 120),        registerMoney("fy_je", "金额", true),
          registerColumn("de_name", "部门名称", 100),     registerColumn("fy_kmmc", "账户名称", 100),   registerColumn("fy_lx", "费用类型", 100),
          registerColumn("a_name", "操作员", 70),         registerColumn("u_name", "经办人", 70),       registerColumn("fy_note", "备注", 200),
          registerColumn("id", "id", 40, false),          registerColumn("u_sn", "u_sn", 40, false),    registerColumn("fy_sc", "fy_sc", 40, false),
          registerColumn("fy_flag", "fy_flag", 40, false), registerColumn("fy_chk", "fy_chk", 40, false)};
}

// Summary rows have neither an id nor a document number, so vouchers and cancelling need the
// detail grid. The sum is named fyje here, not fy_je as in the other two grids.
QList<GridColumn> fySummaryColumns() {
  return {registerCounted("de_name", "部门名称", 120), registerColumn("fy_lx", "项目名称", 120), registerMoney("fyje", "总金额", true),
          registerColumn("fy_note", "附加说明", 200), registerColumn("fysc", "项目类型", 40, false)};
}

// Turns a search line into a filter in which an empty string means no restriction. The first type
// item stands for all types, so index 0 gives "" just like no selection, while index 2 gives that
// item's text. A department key of "-1" also becomes "". The key edit is null on the unchecked tab
// and then counts as empty.
ExpenseListFilter fyFilterOf(const FyjsrSearchLine& l) {
  const QString dept = l.dept->currentIndex() < 0 ? QString() : comboKey(l.dept, l.dept->currentIndex());
  return ExpenseListFilter{.start = l.from->date().toString(platform::kDateFormat),
                           .end = l.to->date().toString(platform::kDateFormat),
                           .type = l.type->currentIndex() <= 0 ? QString() : l.type->currentText(),
                           .department = dept == QLatin1String("-1") ? QString() : dept,
                           .key = l.key ? l.key->text() : QString()};
}

}  // namespace

const RegisterTexts kFyjsrTexts{.className = "TF_Fyjsr",
                                .title = "费用及收入",
                                .uncheckedTab = "费用及收入",
                                .checkedTab = "费用及收入统计",
                                .exportName = "费用及收入",
                                .uncheckedPrint = "fyjsrdsh",
                                .detailPrint = "fyjsrmxb",
                                .summaryPrint = "fyjsrhzb",
                                .checkRight = 14};

TF_Fyjsr::TF_Fyjsr(QWidget* parent) : RegisterScreen(kFyjsrTexts, parent) {
  // This has to come before the connects below: the callbacks passed here create the buttons,
  // whose pointers are null until then.
  buildRegister(RegisterParts{
      .unchecked = fyUncheckedColumns(),
      .detail = fyDetailColumns(),
      .summary = fySummaryColumns(),
      .tools1 =
          [this](QWidget* page, QHBoxLayout* row) {
            btnAddFy = registerTool(page, row, "增加费用", "btnAddFy");
            btnAddSr = registerTool(page, row, "增加收入", "btnAddSr");
            btnModi = registerTool(page, row, "修改", "btnModi");
            btnDel = registerTool(page, row, "删除", "btnDel");
            btnCheckAll = registerTool(page, row, "审核全部", "btnCheckAll");
            btnView1 = registerTool(page, row, "查看单据", "btnView1");
          },
      .tools2 = [this](QWidget* page,
                       QHBoxLayout* row) { btnView2 = registerTool(page, row, "查看单据", "btnView2"); },
      .filters =
          [this](QWidget* page, QHBoxLayout* row, int tab) {
            FyjsrSearchLine& l = tab == 1 ? line1 : line2;
            // The tab number keeps object names apart, giving comLx1 and comDept1 on the first
            // tab, comLx2 and comDept2 on the second.
            const QString suffix = QString::number(tab);
            l.type = registerFilter(page, row, "项目类型：", QStringLiteral("comLx") + suffix);
            l.dept = registerFilter(page, row, "部门名称：", QStringLiteral("comDept") + suffix);
            // The unchecked tab ends here without a key edit, so line1.key stays null and its
            // users have to test it.
            if (tab == 1) {
              row->addStretch(1);
              return;
            }
            row->addWidget(new QLabel(QStringLiteral("单据号/账户/备注："), page));
            l.key = adminui::lineEdit(QStringLiteral("tkey") + suffix, 64, page);
            l.key->setPlaceholderText(QStringLiteral("回车键开始查询"));
            l.key->setToolTip(QStringLiteral("明细表可以查询经办人"));
            row->addWidget(l.key, 1);
            connect(l.key, &QLineEdit::returnPressed, this, [this] { search(); });
          },
      .line1 = &line1,
      .line2 = &line2});

  connect(btnAddFy, &QPushButton::clicked, this, [this] { addRow(false); });
  connect(btnAddSr, &QPushButton::clicked, this, [this] { addRow(true); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyRow(); });
  connect(gridDj, &platform::grid::DataGrid::rowActivated, this, [this] { modifyRow(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteRow(); });
  connect(btnCheckAll, &QPushButton::clicked, this, [this] { checkAll(); });
  connect(btnView1, &QPushButton::clicked, this, [this] {
    if (uncheckedRowChosen()) viewVoucher(gridDj->currentValue(QStringLiteral("id")).toLongLong());
  });
  connect(btnView2, &QPushButton::clicked, this, [this] {
    // The detail grid can keep a current row while the summary is on display, so the row alone
    // does not show that a voucher was meant.
    if (!summaryShown() && gridDetail->rowCount() > 0 && gridDetail->currentRow() >= 0)
      viewVoucher(gridDetail->currentValue(QStringLiteral("id")).toLongLong());
  });
}

// Reads both combos from the database again, so types and departments added since then appear, and
// returns to the first item, which stands for all.
void TF_Fyjsr::resetFilters(int tab) {
  FyjsrSearchLine& l = tab == 1 ? line1 : line2;
  if (l.key) l.key->clear();
  // Expense and income types alike, in id order; departments keyed by code.
  fillComboItems(l.type, QStringLiteral("jxc_fylx"), QStringLiteral("fy_lx"), QStringLiteral("全部项目"),
                 QStringLiteral("0"), QStringLiteral("id"));
  fillKeyedCombo(l.dept, QStringLiteral("jxc_dept"), QStringLiteral("de_name"), QStringLiteral("所有部门"),
                 QStringLiteral("id"), QStringLiteral("de_sn"));
  l.type->setCurrentIndex(0);
  l.dept->setCurrentIndex(0);
}

void TF_Fyjsr::searchUnchecked() { documents::ui::fillGrid(gridDj, expenseUncheckedList(fyFilterOf(line1))); }

void TF_Fyjsr::searchChecked() {
  if (summaryShown())
    documents::ui::fillGrid(gridSummary, expenseCheckedSummary(fyFilterOf(line2)));
  else
    documents::ui::fillGrid(gridDetail, expenseCheckedDetail(fyFilterOf(line2)));
}

// The order matters: checking comes first, so the voucher is built from the row as it stands after
// the check, and the list is read last, so it reflects that check. An empty number means nothing
// was saved and skips the check; a print request of 0 means no voucher was asked for.
void TF_Fyjsr::afterEntry(const QString& saved, qlonglong printRequest) {
  if (!saved.isEmpty() && saveChecks()) {
    checkExpenseNumber(saved);
    platform::info(QStringLiteral("数据审核结束，在费用及收入统计界面查询！"));
  }
  if (printRequest != 0) viewVoucher(printRequest);
  searchUnchecked();
}

void TF_Fyjsr::addRow(bool income) {
  // Row id 0 opens the dialog for a new row; modifyRow() passes the id of an existing one.
  FyjsrEntryDialog dialog(income ? ExpenseKind::Income : ExpenseKind::Expense, 0, this);
  platform::showModal(&dialog);
  afterEntry(dialog.savedNumber(), dialog.printRequest());
}

void TF_Fyjsr::modifyRow() {
  if (!uncheckedRowChosen()) return;
  const QString flag = gridDj->currentStr(QStringLiteral("fy_flag"));
  const ExpenseSide* side = expenseSideOfNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  // The document number tells the side, and the row's flag must agree with it. A number of no
  // known side, or one whose flag differs, is not opened for editing.
  if (!side || flag != QString::fromLatin1(side->flag)) return;
  FyjsrEntryDialog dialog(side->kind, gridDj->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&dialog);
  // afterEntry() is not used here, so saving a change does not check the document, even when
  // saveChecks() is on.
  if (dialog.printRequest() != 0) viewVoucher(dialog.printRequest());
  searchUnchecked();
}

void TF_Fyjsr::deleteRow() {
  if (!uncheckedRowChosen()) return;
  // Rows without a flag are left alone, before any question is asked.
  if (gridDj->currentStr(QStringLiteral("fy_flag")).isEmpty()) return;
  if (!platform::askDestructive(QStringLiteral("您确定要删除该信息吗！"))) return;
  const QString refusal = deleteExpenseRow(gridDj->currentValue(QStringLiteral("id")).toLongLong());
  if (!refusal.isEmpty()) platform::info(refusal);
  // The list is read again after a refusal too, since the row may have changed since it was last
  // filled.
  searchUnchecked();
}

void TF_Fyjsr::checkSelected() {
  // The enabled state of btnCheckAll also governs checking a single document, which has no button
  // of its own among those created here.
  if (!btnCheckAll->isEnabled() || !uncheckedRowChosen()) return;
  if (!platform::ask(QStringLiteral("您确定要审核当前信息吗！"))) return;
  checkExpenseNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  searchUnchecked();
}

void TF_Fyjsr::checkAll() {
  if (!btnCheckAll->isEnabled() || gridDj->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n"
                                    "（如需审核某个单据，请按右键！）")))
    return;
  // Only the numbers listed in the grid are checked, so the filters of the last search limit what
  // "all" covers: with 3 of 10 documents listed, 3 are checked. The grid is refilled once, after
  // the loop, and not while its numbers are being worked through.
  for (const QString& number : documents::ui::columnValues(gridDj, QStringLiteral("gl_djh")))
    checkExpenseNumber(number);
  searchUnchecked();
}

void TF_Fyjsr::unCheck() {
  if (!detailRowChosen()) return;
  const QString flag = gridDetail->currentStr(QStringLiteral("fy_flag"));
  // Only rows flagged "1" or "2" can be cancelled here; others are passed over without a message.
  if (flag != QLatin1String("1") && flag != QLatin1String("2")) return;
  const QString number = gridDetail->currentStr(QStringLiteral("gl_djh"));
  // The refusal text goes into the confirmation, and a false answer ends the command before
  // anything is cancelled.
  if (!confirmCancel(expenseCancelRefusal(number))) return;
  cancelExpenseNumber(number);
  searchChecked();
}

void TF_Fyjsr::viewVoucher(qlonglong rowId) {
  const auto values = expenseVoucherValues(rowId);
  // A row that yields no values, for instance one deleted in the meantime, opens no preview.
  if (!values.isEmpty()) previewCashVoucher(values, true, this, QStringLiteral("fyd"));
}

}  // namespace accounts::ui
