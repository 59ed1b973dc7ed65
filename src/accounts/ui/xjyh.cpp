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

QList<GridColumn> xjUncheckedColumns() {
  return {registerCounted("xj_rq", "日期", 120), registerColumn("gl_djh", "单据号", 120), registerColumn("xj_dlx", "单据类型", 100),
          registerMoney("xj_je", "发生金额", true), registerColumn("xj_kmmc", "账户名称", 100), registerColumn("ghs_name", "往来单位", 140),
          registerColumn("u_name", "经办人", 70), registerColumn("a_name", "操作员", 70), registerColumn("xj_note", "备注", 200),
          registerMoney("xj_ljje", "期末余额", false), registerColumn("id", "id", 40, false), registerColumn("ck_name", "ck_name", 40, false)};
}

QList<GridColumn> xjDetailColumns() {
  GridColumn balance = registerMoney("xj_ljje", "累计余额", false);
  return {registerCounted("xj_rq", "日期", 120), registerColumn("gl_djh", "单据号", 120), registerColumn("xj_dlx", "单据类型", 100),
          registerMoney("xj_je", "发生金额", true), balance, registerColumn("xj_kmmc", "账户名称", 100),
          registerColumn("ghs_name", "往来单位", 140), registerColumn("u_name", "经办人", 70), registerColumn("a_name", "操作员", 70),
          registerColumn("xj_note", "备注", 200), registerColumn("id", "id", 40, false), registerColumn("ghs_sn", "ghs_sn", 40, false),
          registerColumn("ck_name", "ck_name", 40, false), registerColumn("xj_chk", "xj_chk", 40, false)};
}

QList<GridColumn> xjSummaryColumns() {
  return {registerCounted("xj_kmmc", "账户名称", 160), registerMoney("sfje", "发生金额", true), registerMoney("ljje", "累计余额", true)};
}

}  // namespace

TF_Xjyh::TF_Xjyh(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Xjyh"));
  setWindowTitle(QStringLiteral("现金银行"));
  enterMovesFocus_ = false;
  auto* main = new QVBoxLayout(this);
  pages = new QTabWidget(this);
  pages->setObjectName(QStringLiteral("PageControl1"));
  main->addWidget(pages);

  const auto makeLine = [this](QWidget* page, XjyhSearchLine& l, const QString& suffix) {
    auto* row = new QHBoxLayout;
    addRegisterDateRange(page, row, suffix, l.from, l.to, l.btnDate);
    row->addWidget(new QLabel(QStringLiteral("账户："), page));
    l.account = new QComboBox(page);
    l.account->setObjectName(QStringLiteral("comYhzh") + suffix);
    row->addWidget(l.account);
    l.key = adminui::lineEdit(QStringLiteral("tkey") + suffix, 64, page);
    l.key->setPlaceholderText(QStringLiteral("单据号、单据类型、往来单位、备注信息进行查询"));
    row->addWidget(l.key, 1);
    l.btnSearch = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch") + suffix, page);
    row->addWidget(l.btnSearch);
    connect(l.btnSearch, &QPushButton::clicked, this, [this] { search(); });
    connect(l.btnDate, &QPushButton::clicked, this, [this, &l] {
      presetMenu->attach(l.from, l.to);
      presetMenu->popupBelow(l.btnDate);
    });
    return row;
  };
  // Tab 1: the unchecked rows.
  auto* page1 = new QWidget(pages);
  auto* v1 = new QVBoxLayout(page1);
  auto* tools1 = new QHBoxLayout;
  btnView = registerTool(page1, tools1, "查看单据", "btnView");
  btnCk = registerTool(page1, tools1, "出款", "btnCk");
  btnJk = registerTool(page1, tools1, "进款", "btnJk");
  btnZz = registerTool(page1, tools1, "银行转账", "btnZz");
  btnModi = registerTool(page1, tools1, "修改", "btnModi");
  btnDel = registerTool(page1, tools1, "删除", "btnDel");
  btnCheck = registerTool(page1, tools1, "审核", "btnCheck");
  btnQcjz = registerTool(page1, tools1, "期初建账", "btnQcjz");
  btnExport1 = registerTool(page1, tools1, "导出", "btnExport1");
  btnPrint1 = registerTool(page1, tools1, "打印", "btnPrint1");
  btnExit1 = registerTool(page1, tools1, "退出", "btnExit1");
  tools1->addStretch(1);
  v1->addLayout(tools1);
  v1->addLayout(makeLine(page1, line1, QStringLiteral("1")));
  gridDj = adminui::grid(QStringLiteral("cxGrid1"), xjUncheckedColumns(), page1);
  v1->addWidget(gridDj, 1);
  pages->addTab(page1, QStringLiteral("现金银行"));

  // Tab 2: the checked rows.
  auto* page2 = new QWidget(pages);
  auto* v2 = new QVBoxLayout(page2);
  auto* tools2 = new QHBoxLayout;
  btnUnCheck = registerTool(page2, tools2, "取消审核", "btnUnCheck");
  btnRecalc = registerTool(page2, tools2, "重新计算", "btnRecalc");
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
  v2->addLayout(makeLine(page2, line2, QStringLiteral("2")));
  gridDetail = adminui::grid(QStringLiteral("cxGrid2"), xjDetailColumns(), page2);
  gridSummary = adminui::grid(QStringLiteral("cxGrid3"), xjSummaryColumns(), page2);
  v2->addWidget(gridDetail, 1);
  v2->addWidget(gridSummary, 1);
  pages->addTab(page2, QStringLiteral("现金银行统计"));

  presetMenu = new documents::ui::DatePresetMenu(this);
  connect(presetMenu, &documents::ui::DatePresetMenu::rangeChosen, this, [this] { search(); });

  // Right-click menus: the check item and the layout command of each grid.
  popup1 = registerPopup(this, gridDj, QStringLiteral("PopupMenu1"), QStringLiteral("审核(&Z)"),
                         [this] { checkSelected(); }, [this] { layoutCommand(false); });
  popup2 = registerPopup(this, gridDetail, QStringLiteral("PopupMenu2"), QStringLiteral("取消审核(&Z)"),
                         [this] { unCheck(); }, [this] { layoutCommand(true); });

  connect(btnView, &QPushButton::clicked, this, [this] { viewVoucher(); });
  connect(btnCk, &QPushButton::clicked, this, [this] { addEntry(QStringLiteral("XC")); });
  connect(btnJk, &QPushButton::clicked, this, [this] { addEntry(QStringLiteral("XJ")); });
  connect(btnZz, &QPushButton::clicked, this, [this] { addEntry(QStringLiteral("XZ")); });
  connect(btnModi, &QPushButton::clicked, this, [this] { modifyEntry(); });
  connect(gridDj, &platform::grid::DataGrid::rowActivated, this, [this] { modifyEntry(); });
  connect(btnDel, &QPushButton::clicked, this, [this] { deleteEntry(); });
  connect(btnCheck, &QPushButton::clicked, this, [this] { checkSelected(); });
  connect(btnQcjz, &QPushButton::clicked, this, [this] { openAccounts(); });
  connect(btnUnCheck, &QPushButton::clicked, this, [this] { unCheck(); });
  connect(btnRecalc, &QPushButton::clicked, this, [this] { recalc(); });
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

void TF_Xjyh::showEvent(QShowEvent* event) {
  AdminDialog::showEvent(event);
  if (event->spontaneous()) return;
  const QDate today = platform::clock::today();
  QSignalBlocker blockPages(pages);
  QSignalBlocker blockDetail(rMxb);
  for (XjyhSearchLine* l : {&line1, &line2}) {
    l->from->setDate(QDate(today.year(), today.month(), 1));
    l->to->setDate(today);
    l->key->clear();
    documents::ui::fillCombo(l->account, cashAccounts());
    l->account->insertItem(0, QStringLiteral("全部账户"));
    l->account->setCurrentIndex(0);
  }
  pages->setCurrentIndex(1);
  rMxb->setChecked(true);
  gridDetail->setVisible(true);
  gridSummary->setVisible(false);
  loadGridLayout(QStringLiteral("xjyh"), *gridDj);
  loadGridLayout(QStringLiteral("xjyhtj"), *gridDetail);
  const bool mayCheck = hasPermission(QStringLiteral("wlzk"), 15);
  btnCheck->setEnabled(mayCheck);
  btnUnCheck->setEnabled(mayCheck);
  popup1->actions().first()->setEnabled(mayCheck);
  popup2->actions().first()->setEnabled(mayCheck);
  searchChecked();
}

bool TF_Xjyh::onKey(int key) {
  if (key == Qt::Key_F2) {
    search();
    return true;
  }
  return AdminDialog::onKey(key);
}

XjyhSearchLine& TF_Xjyh::activeLine() { return pages->currentIndex() == 0 ? line1 : line2; }

bool TF_Xjyh::summaryShown() const { return rHzb->isChecked(); }

namespace {
CashListFilter xjFilterOf(const XjyhSearchLine& l) {
  return CashListFilter{.start = l.from->date().toString(platform::kDateFormat),
                        .end = l.to->date().toString(platform::kDateFormat),
                        .account = l.account->currentIndex() <= 0 ? QString() : l.account->currentText(),
                        .key = l.key->text()};
}
}  // namespace

void TF_Xjyh::search() {
  if (pages->currentIndex() == 0)
    searchUnchecked();
  else
    searchChecked();
}

void TF_Xjyh::searchUnchecked() { documents::ui::fillGrid(gridDj, cashUncheckedList(xjFilterOf(line1))); }

void TF_Xjyh::searchChecked() {
  if (summaryShown())
    documents::ui::fillGrid(gridSummary, cashCheckedSummary(xjFilterOf(line2)));
  else
    documents::ui::fillGrid(gridDetail, cashCheckedDetail(xjFilterOf(line2)));
}

void TF_Xjyh::addEntry(const QString& prefix) {
  QString saved;
  if (prefix == QLatin1String("XZ")) {
    TF_Xjyh_Zz dialog(this);
    platform::showModal(&dialog);
    saved = dialog.savedNumber();
  } else {
    CashEntryDialog dialog(prefix == QLatin1String("XC") ? CashEntryKind::Payment : CashEntryKind::Receipt, 0, this);
    platform::showModal(&dialog);
    saved = dialog.savedNumber();
  }
  searchUnchecked();
  if (!saved.isEmpty() && saveChecks()) checkDj(saved);
}

void TF_Xjyh::modifyEntry() {
  if (gridDj->rowCount() == 0 || gridDj->currentRow() < 0) return;
  const CashEntrySide* side = cashEntrySideOfNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  if (!side) {
    platform::info(QStringLiteral("只能修改出款和入款信息！"));
    return;
  }
  CashEntryDialog dialog(side->kind, gridDj->currentValue(QStringLiteral("id")).toLongLong(), this);
  platform::showModal(&dialog);
  searchUnchecked();
}

void TF_Xjyh::deleteEntry() {
  if (gridDj->rowCount() == 0 || gridDj->currentRow() < 0) return;
  if (!platform::askDestructive(QStringLiteral("您确定要删除该信息吗！"))) return;
  const QString refusal = deleteCashNumber(gridDj->currentStr(QStringLiteral("gl_djh")));
  if (!refusal.isEmpty()) platform::info(refusal);
  searchUnchecked();
}

void TF_Xjyh::checkSelected() {
  if (!btnCheck->isEnabled() || gridDj->rowCount() == 0 || gridDj->currentRow() < 0) return;
  if (!platform::ask(QStringLiteral("您确定要审核当前信息吗！"))) return;
  checkDj(gridDj->currentStr(QStringLiteral("gl_djh")));
}

void TF_Xjyh::checkDj(const QString& number) {
  checkCashNumber(number);
  searchUnchecked();
}

void TF_Xjyh::unCheck() {
  if (!btnUnCheck->isEnabled() || summaryShown() || gridDetail->rowCount() == 0 || gridDetail->currentRow() < 0)
    return;
  const QString number = gridDetail->currentStr(QStringLiteral("gl_djh"));
  const QString refusal = cashCancelRefusal(number);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!platform::ask(QStringLiteral("您确定要取消审核当前信息吗！"))) return;
  cancelCashNumber(number);
  searchChecked();
}

void TF_Xjyh::recalc() {
  const QString from = line2.from->date().toString(platform::kDateFormat);
  if (!platform::ask(QStringLiteral("当前账户：") + line2.account->currentText() + QStringLiteral("，") +
                     QStringLiteral("开始计算日期：") + from + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("重新计算可能会修改期末金额，") + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("并且不可恢复。现在是否重新计算？")))
    return;
  recalcCashAccounts(line2.account->currentIndex() <= 0 ? QString() : line2.account->currentText(), from);
  platform::info(QStringLiteral("重新计算完成！"));
  searchChecked();
}

void TF_Xjyh::viewVoucher() {
  if (gridDj->rowCount() == 0 || gridDj->currentRow() < 0) return;
  previewCashVoucher(cashVoucherValues(gridDj->currentValue(QStringLiteral("id")).toLongLong()), true, this);
}

void TF_Xjyh::openAccounts() {
  {
    TF_Yhzh accounts(this);
    platform::showModal(&accounts);
  }
  searchUnchecked();
}

void TF_Xjyh::printList() {
  const bool first = pages->currentIndex() == 0;
  const XjyhSearchLine& l = activeLine();
  platform::grid::DataGrid* grid = first ? gridDj : (summaryShown() ? gridSummary : gridDetail);
  if (grid->rowCount() == 0) return;
  QHash<QString, QString> vars = companyVariables();
  vars.insert(QStringLiteral("date1"), l.from->date().toString(platform::kDateFormat));
  vars.insert(QStringLiteral("date2"), l.to->date().toString(platform::kDateFormat));
  documents::ui::printGridList(first ? QStringLiteral("xjyhdsh") : (summaryShown() ? QStringLiteral("xjyhhzb")
                                                                                    : QStringLiteral("xjyhmxb")),
                               grid, vars, this);
}

void TF_Xjyh::exportList() {
  platform::grid::DataGrid* grid =
      pages->currentIndex() == 0 ? gridDj : (summaryShown() ? gridSummary : gridDetail);
  if (grid->rowCount() == 0) return;
  grid->exportWithDialog(QStringLiteral("现金银行"));
}

void TF_Xjyh::layoutCommand(bool checkedGrid) {
  gridLayoutCommand(checkedGrid ? QStringLiteral("xjyhtj") : QStringLiteral("xjyh"),
                    checkedGrid ? *gridDetail : *gridDj);
}

}  // namespace accounts::ui
