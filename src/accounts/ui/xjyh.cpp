/*
 * Fills the register frame for the cash and bank journal: it supplies columns, buttons and
 * filters, turns each search line into a list filter and shows the rows it gets back. New entries
 * appear on the unchecked tab, checking takes them to the checked tab, and cancelling acts on the
 * detail rows there. Actions find their entry through the grid's current row, by the number in
 * gl_djh or the hidden id, and those that change data read the affected list again afterwards.
 */
#include "accounts/ui/xjyh.h"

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
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "accounts/cashjournal.h"
#include "accounts/moneylists.h"
#include "accounts/ui/moneyscreen.h"
#include "accounts/ui/registerkit.h"
#include "accounts/ui/xjyhentry.h"
#include "accounts/ui/yhzh.h"
#include "core/gridlayout.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/gridmsg.h"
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

// The hidden id is what modifyEntry and viewVoucher read from the current row, and gl_djh is what
// checking and deleting read, so neither field can be dropped. The amount is summed, the balance
// is not.
QList<GridColumn> xjUncheckedColumns() {
  return {registerCounted("xj_rq", "日期", 120), registerColumn("gl_djh", "单据号", 120), registerColumn("xj_dlx", "单据类型", 100),
          registerMoney("xj_je", "发生金额", true), registerColumn("xj_kmmc", "账户名称", 100), registerColumn("ghs_name", "往来单位", 140),
          registerColumn("u_name", "经办人", 70), registerColumn("a_name", "操作员", 70), registerColumn("xj_note", "备注", 200),
          registerMoney("xj_ljje", "期末余额", false), registerColumn("id", "id", 40, false), registerColumn("ck_name", "ck_name", 40, false)};
}

// Places the running balance straight after the amount, unlike the unchecked list, where it
// follows the note. unCheck reads gl_djh from this grid.
QList<GridColumn> xjDetailColumns() {
  GridColumn balance = registerMoney("xj_ljje", "累计余额", false);
  return {registerCounted("xj_rq", "日期", 120), registerColumn("gl_djh", "单据号", 120), registerColumn("xj_dlx", "单据类型", 100),
          registerMoney("xj_je", "发生金额", true), balance, registerColumn("xj_kmmc", "账户名称", 100),
          registerColumn("ghs_name", "往来单位", 140), registerColumn("u_name", "经办人", 70), registerColumn("a_name", "操作员", 70),
          registerColumn("xj_note", "备注", 200), registerColumn("id", "id", 40, false), registerColumn("ghs_sn", "ghs_sn", 40, false),
          registerColumn("ck_name", "ck_name", 40, false), registerColumn("xj_chk", "xj_chk", 40, false)};
}

// Here the balance is summed as well: a row stands for an account, not a movement, so the footer
// is the total held across the accounts listed.
QList<GridColumn> xjSummaryColumns() {
  return {registerCounted("xj_kmmc", "账户名称", 160), registerMoney("sfje", "发生金额", true), registerMoney("ljje", "累计余额", true)};
}

}  // namespace

// Lives at namespace scope because the base class keeps a reference to it. Both layout names are
// set, which turns on the layout command in the right-click menus and the loading of saved
// layouts.
const RegisterTexts kXjyhTexts{.className = "TF_Xjyh",
                               .title = "现金银行",
                               .uncheckedTab = "现金银行",
                               .checkedTab = "现金银行统计",
                               .exportName = "现金银行",
                               .uncheckedPrint = "xjyhdsh",
                               .detailPrint = "xjyhmxb",
                               .summaryPrint = "xjyhhzb",
                               .uncheckedLayout = "xjyh",
                               .checkedLayout = "xjyhtj",
                               .checkRight = 15};

// buildRegister calls the lambdas before it returns, so the buttons they assign exist when the
// connections below are made. Connecting before that call would use unset pointers.
TF_Xjyh::TF_Xjyh(QWidget* parent) : RegisterScreen(kXjyhTexts, parent) {
  buildRegister(RegisterParts{
      .unchecked = xjUncheckedColumns(),
      .detail = xjDetailColumns(),
      .summary = xjSummaryColumns(),
      .tools1 =
          [this](QWidget* page, QHBoxLayout* row) {
            btnView = registerTool(page, row, "查看单据", "btnView");
            btnCk = registerTool(page, row, "出款", "btnCk");
            btnJk = registerTool(page, row, "进款", "btnJk");
            btnZz = registerTool(page, row, "银行转账", "btnZz");
            btnModi = registerTool(page, row, "修改", "btnModi");
            btnDel = registerTool(page, row, "删除", "btnDel");
            btnCheck = registerTool(page, row, "审核", "btnCheck");
            btnQcjz = registerTool(page, row, "期初建账", "btnQcjz");
          },
      .tools2 = [this](QWidget* page,
                       QHBoxLayout* row) { btnRecalc = registerTool(page, row, "重新计算", "btnRecalc"); },
      .filters =
          [this](QWidget* page, QHBoxLayout* row, int tab) {
            // Runs once for each tab and fills the fields that the base class does not know,
            // account and key. Tab 1 gets comYhzh1 and tkey1, tab 2 comYhzh2 and tkey2.
            XjyhSearchLine& l = tab == 1 ? line1 : line2;
            const QString suffix = QString::number(tab);
            l.account = registerFilter(page, row, "账户：", QStringLiteral("comYhzh") + suffix);
            l.key = adminui::lineEdit(QStringLiteral("tkey") + suffix, 64, page);
            l.key->setPlaceholderText(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
            row->addWidget(l.key, 1);
          },
      .line1 = &line1,
      .line2 = &line2});

  // The summary lists accounts with checked movements in the period only: an account whose
  // balance was only carried forward (by a settlement, for one) shows in the detail view.
  rHzb->setToolTip(QStringLiteral("汇总表只列出所选期间内有已审核收支的账户及其余额；期间内没有收支的账户"
                                  "（例如数据结算后只有结转余额的账户）不列出。"));
  connect(btnView, &QPushButton::clicked, this, [this] { viewVoucher(); });
  // The two-letter prefix selects the dialog in addEntry: XC for a payment, XJ for a receipt, XZ
  // for a bank transfer.
  connect(btnCk, &QPushButton::clicked, this, [this] { addEntry(QStringLiteral("XC")); });
  connect(btnJk, &QPushButton::clicked, this, [this] { addEntry(QStringLiteral("XJ")); });
  connect(btnZz, &QPushButton::clicked, this, [this] { addEntry(QStringLiteral("XZ")); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyEntry(); });
  connect(gridDj, &platform::grid::DataGrid::rowActivated, this, [this] { modifyEntry(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteEntry(); });
  connect(btnCheck, &QPushButton::clicked, this, [this] { checkSelected(); });
  connect(btnQcjz, &QPushButton::clicked, this, [this] { openAccounts(); });
  connect(btnRecalc, &QPushButton::clicked, this, [this] { recalc(); });
}

// The accounts are read again on each activation, so ones added since the last opening appear.
void TF_Xjyh::resetFilters(int tab) {
  XjyhSearchLine& l = tab == 1 ? line1 : line2;
  l.key->clear();
  documents::ui::fillCombo(l.account, cashAccounts());
  // Inserted after the fill so that it takes index 0, the position xjFilterOf and recalc treat as
  // no account filter.
  l.account->insertItem(0, QStringLiteral("全部账户"));
  l.account->setCurrentIndex(0);
}

namespace {
// An empty account means all accounts. Index 0 is the 全部账户 item and -1 an empty selection, so both
// give an empty string; index 2 gives that item's own text. The caption 全部账户 therefore never
// reaches the query as an account name.
CashListFilter xjFilterOf(const XjyhSearchLine& l) {
  return CashListFilter{.start = l.from->date().toString(platform::kDateFormat),
                        .end = l.to->date().toString(platform::kDateFormat),
                        .account = l.account->currentIndex() <= 0 ? QString() : l.account->currentText(),
                        .key = l.key->text()};
}
}  // namespace

void TF_Xjyh::searchUnchecked() { documents::ui::fillGrid(gridDj, cashUncheckedList(xjFilterOf(line1))); }

// Fills only the grid in view. The other keeps its old rows until the radio buttons switch to it,
// which searches again.
void TF_Xjyh::searchChecked() {
  if (summaryShown())
    documents::ui::fillGrid(gridSummary, cashCheckedSummary(xjFilterOf(line2)));
  else
    documents::ui::fillGrid(gridDetail, cashCheckedDetail(xjFilterOf(line2)));
}

// Opens the dialog for a new entry, lists the unchecked rows again even if nothing was saved, then
// checks the entry at once when a number came back and saveChecks() says so. A prefix other than
// XZ or XC is taken as a receipt.
void TF_Xjyh::addEntry(const QString& prefix) {
  QString saved;
  if (prefix == QLatin1String("XZ")) {
    TF_Xjyh_Zz dialog(this);
    platform::showModal(&dialog);
    saved = dialog.savedNumber();
  } else {
    // The id 0 stands for a new entry; modifyEntry passes the row's real id instead.
    CashEntryDialog dialog(prefix == QLatin1String("XC") ? CashEntryKind::Payment : CashEntryKind::Receipt, 0, this);
    platform::showModal(&dialog);
    saved = dialog.savedNumber();
  }
  searchUnchecked();
  if (!saved.isEmpty() && saveChecks()) checkDj(saved);
}

// Serves the button and the activation of a row. The number decides whether the entry is a payment
// or a receipt; for any other kind the side is null, and the operator is told that only those two
// can be changed.
void TF_Xjyh::modifyEntry() {
  if (!uncheckedRowChosen()) return;
  const CashEntrySide* side = cashEntrySideOfNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  if (!side) {
    platform::info(QStringLiteral("只能修改出款和入款信息！"));
    return;
  }
  CashEntryDialog dialog(side->kind, gridDj->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&dialog);
  searchUnchecked();
}

// Deletes by number, not by id. A non-empty result is the reason for refusing and is shown; the
// list is read again in either case.
void TF_Xjyh::deleteEntry() {
  if (!uncheckedRowChosen()) return;
  if (!platform::askDestructive(QStringLiteral("您确定要删除该信息吗！"))) return;
  const QString refusal = deleteCashNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  if (!refusal.isEmpty()) platform::info(refusal);
  searchUnchecked();
}

void TF_Xjyh::checkSelected() {
  // The right-click menu also ends here, so the button's state is tested again as the check right.
  if (!btnCheck->isEnabled() || !uncheckedRowChosen()) return;
  if (!platform::ask(QStringLiteral("您确定要审核当前信息吗！"))) return;
  checkDj(gridDj->currentStr(QStringLiteral("gl_djh")));
}

// Asks nothing itself, because addEntry calls it straight after a save; checkSelected puts its
// question first. Listing again takes the newly checked entry out of view.
void TF_Xjyh::checkDj(const QString& number) {
  checkCashNumber(number);
  searchUnchecked();
}

// The number is taken before any message appears, and the same one is used for the refusal test
// and the cancelling. Only the checked list is read again here; the unchecked one follows when its
// tab is chosen.
void TF_Xjyh::unCheck() {
  if (!detailRowChosen()) return;
  const QString number = gridDetail->currentStr(QStringLiteral("gl_djh"));
  if (!confirmCancel(cashCancelRefusal(number))) return;
  cancelCashNumber(number);
  searchChecked();
}

// Works from the second tab's line, using its account and start date; the end date and the key
// play no part. The question names both values because the result cannot be undone.
void TF_Xjyh::recalc() {
  const QString from = line2.from->date().toString(platform::kDateFormat);
  if (!platform::ask(QStringLiteral("当前账户：") + line2.account->currentText() + QStringLiteral("，") +
                     QStringLiteral("开始计算日期：") + from + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("重新计算可能会修改期末金额，") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("并且不可恢复。现在是否重新计算？")))
    return;
  // Same rule as in xjFilterOf: with 全部账户 chosen the question shows that caption, but an empty
  // account is passed on.
  recalcCashAccounts(line2.account->currentIndex() <= 0 ? QString() : line2.account->currentText(), from);
  platform::info(QStringLiteral("重新计算完成！"));
  searchChecked();
}

// Previews the voucher of the current unchecked row, with its values looked up by the hidden id
// and not taken from the grid's cells.
void TF_Xjyh::viewVoucher() {
  if (!uncheckedRowChosen()) return;
  previewCashVoucher(cashVoucherValues(gridDj->currentValue(QStringLiteral("id")).toLongLong()), true, this);
}

void TF_Xjyh::openAccounts() {
  {
    // The inner block destroys the account dialog before the unchecked list is read again.
    TF_Yhzh accounts(this);
    platform::showModal(&accounts);
  }
  searchUnchecked();
}

}  // namespace accounts::ui
