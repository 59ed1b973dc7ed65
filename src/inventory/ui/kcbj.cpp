/*
 * Shows two reminder lists on two tabs, low stock and customer debts, each with its own filters,
 * grid and row counter. The constructor builds and connects the widgets and then fills the stock
 * list; the debt list is read when its tab is opened or searched. Switching tabs clears the
 * filters of the tab being entered and searches again. Debts are filtered by the text in tKh
 * together with customerSn_, which is set by picking a customer in a panel that opens while the
 * operator types. The loading_ flag keeps a refill of the warehouse combo from starting a search.
 */
#include "inventory/ui/kcbj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/formats.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "db/datamodule.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "inventory/ledger.h"
#include "inventory/stockquery.h"
#include "inventory/ui/repairdialogs.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"

using platform::grid::DataGrid;
namespace col = documents::ui::columns;
namespace stock = inventory::stock;


// The order matters in two places: the handlers are connected after the tabs are added, so adding
// them starts no search, and the opening fill runs last because it needs the finished grids and
// labels.
TF_Kcbj::TF_Kcbj(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Kcbj"));
  setWindowTitle(QStringLiteral("今日事件提醒"));
  enterMovesFocus_ = false;
  adminui::applyFontSize(this);
  resize(860, 560);
  auto* box = new QVBoxLayout(this);
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  box->addWidget(PageControl1, 1);

  // 商品库存量报警
  auto* alarm = new QWidget(this);
  auto* a = new QVBoxLayout(alarm);
  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(QStringLiteral("当前仓库："), alarm));
  comCk = new QComboBox(alarm);
  comCk->setObjectName(QStringLiteral("comCk"));
  bar->addWidget(comCk);
  bar->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), alarm));
  tKey = new QLineEdit(alarm);
  tKey->setObjectName(QStringLiteral("tKey"));
  platform::installKeyCharFilter(tKey);
  bar->addWidget(tKey);
  btnSearch1 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), alarm);
  auto* export1 = adminui::button(QStringLiteral("导出"), QStringLiteral("btn_Export"), alarm);
  auto* exit1 = adminui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit"), alarm);
  for (QPushButton* b : {btnSearch1, export1, exit1}) bar->addWidget(b);
  a->addLayout(bar);
  cxGrid1View = new DataGrid(alarm);
  cxGrid1View->setObjectName(QStringLiteral("cxGrid1View"));
  platform::grid::GridColumn code = col::text("g_sn", "商品编号", 90);
  code.summary = platform::grid::SummaryKind::Count;
  cxGrid1View->setColumns({code, col::text("g_name", "商品名称", 140), col::text("dw_name", "单位", 50),
                           col::text("gg_name", "规格型号", 90), col::text("color_name", "颜色", 60),
                           col::number("kc", "当前库存", col::N, true), col::number("g_zdkc", "最低库存", col::N)});
  // Fixes two decimals for stock and minimum alike, with a separate pattern for negatives: 3 shows
  // as 3.00 and -2.5 as -2.50.
  for (const char* f : {"kc", "g_zdkc"}) cxGrid1View->setColumnFormat(QString::fromLatin1(f), QStringLiteral("0.00;-0.00"));
  cxGrid1View->setFooterVisible(true);
  cxGrid1View->setFooterText(QStringLiteral("g_sn"), QStringLiteral("商品合计："));
  a->addWidget(cxGrid1View, 1);
  PageControl1->addTab(alarm, QStringLiteral("商品库存量报警"));

  // 我方收款提醒
  auto* money = new QWidget(this);
  auto* m = new QVBoxLayout(money);
  auto* bar2 = new QHBoxLayout;
  bar2->addWidget(new QLabel(QStringLiteral("客户名称："), money));
  tKh = new QLineEdit(money);
  tKh->setObjectName(QStringLiteral("tKh"));
  tKh->setPlaceholderText(QStringLiteral("回车键开始查询"));
  // Lets eventFilter() see the keys typed in this field, which is how the customer panel opens
  // during typing.
  tKh->installEventFilter(this);
  bar2->addWidget(tKh);
  btnKh = adminui::button(QStringLiteral("…"), QStringLiteral("btnKh"), money);
  btnSearch2 = adminui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch2"), money);
  auto* export2 = adminui::button(QStringLiteral("导出"), QStringLiteral("btn_Export2"), money);
  auto* exit2 = adminui::button(QStringLiteral("退出"), QStringLiteral("btn_Exit2"), money);
  for (QPushButton* b : {btnKh, btnSearch2, export2, exit2}) bar2->addWidget(b);
  m->addLayout(bar2);
  RzPanel_Kh = new QFrame(money);
  RzPanel_Kh->setObjectName(QStringLiteral("RzPanel_Kh"));
  RzPanel_Kh->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(RzPanel_Kh);
  cxGridKhView = new DataGrid(RzPanel_Kh);
  cxGridKhView->setObjectName(QStringLiteral("cxGridKhView"));
  // kh_jm stays out of sight but has to be in the grid, because showCustomerPanel() filters on it
  // besides name and number.
  cxGridKhView->setColumns({col::text("kh_sn", "编号", 70), col::text("kh_name", "客户名称", 140),
                            col::text("kh_lxr", "联系人", 70), col::text("kh_tele", "联系电话", 90),
                            col::text("kh_address", "联系地址", 160), col::hidden("kh_jm")});
  panel->addWidget(cxGridKhView);
  auto* panelBar = new QHBoxLayout;
  chkAll = new QCheckBox(QStringLiteral("查询全部客户"), RzPanel_Kh);
  chkAll->setObjectName(QStringLiteral("chkAll"));
  btnOk3 = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOk3"), RzPanel_Kh);
  btnExit3 = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit3"), RzPanel_Kh);
  panelBar->addWidget(chkAll);
  panelBar->addWidget(btnOk3);
  panelBar->addWidget(btnExit3);
  panel->addLayout(panelBar);
  // The panel sits in the page's layout above the debt grid and starts hidden; onKey() takes its
  // hidden state as the sign of whether the panel gets the keys.
  RzPanel_Kh->hide();
  m->addWidget(RzPanel_Kh);
  cxGrid2View = new DataGrid(money);
  cxGrid2View->setObjectName(QStringLiteral("cxGrid2View"));
  cxGrid2View->setColumns({col::counted(col::text("kh_name", "客户名称", 140)), col::text("gl_djh", "单据号", 120),
                           col::text("k_rq", "开单日期", 110), col::number("k_ljje", "欠款金额", col::M, true),
                           col::text("k_fkfs", "收款方式", 80), col::text("k_djtxt", "单据类型", 90),
                           col::text("k_note", "备注", 140)});
  // The balance as the ledger stores it, in the set's amount decimals.
  cxGrid2View->setColumnFormat(QStringLiteral("k_ljje"), moneyDisplayFormat(amountDecimals(), QStringLiteral("￥")));
  cxGrid2View->setFooterVisible(true);
  m->addWidget(cxGrid2View, 1);
  lblQkHint = new QLabel(debtHint(), money);
  lblQkHint->setObjectName(QStringLiteral("lblQkHint"));
  lblQkHint->setWordWrap(true);
  m->addWidget(lblQkHint);
  PageControl1->addTab(money, QStringLiteral("我方收款提醒"));

  auto* counters = new QHBoxLayout;
  counters->addWidget(new QLabel(QStringLiteral("库存提醒："), this));
  lblKc = new QLabel(this);
  lblKc->setObjectName(QStringLiteral("lblKc"));
  counters->addWidget(lblKc);
  counters->addWidget(new QLabel(QStringLiteral("欠款提醒："), this));
  lblQk = new QLabel(this);
  lblQk->setObjectName(QStringLiteral("lblQk"));
  counters->addWidget(lblQk);
  counters->addStretch();
  box->addLayout(counters);

  connect(btnSearch1, &QPushButton::clicked, this, &TF_Kcbj::searchAlarm);
  connect(btnSearch2, &QPushButton::clicked, this, &TF_Kcbj::searchReceivables);
  connect(tKh, &QLineEdit::returnPressed, this, &TF_Kcbj::searchReceivables);
  for (QPushButton* b : {export1, export2}) connect(b, &QPushButton::clicked, this, [this] { exportList(); });
  for (QPushButton* b : {exit1, exit2}) connect(b, &QPushButton::clicked, this, &QDialog::reject);
  // fillWarehouses() may change the current index while it refills the combo; loading_ separates
  // that from a choice by the operator.
  connect(comCk, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) searchAlarm();
  });
  connect(btnKh, &QPushButton::clicked, this, [this] { showCustomerPanel(false); });
  connect(btnOk3, &QPushButton::clicked, this, &TF_Kcbj::chooseCustomer);
  connect(cxGridKhView, &DataGrid::rowActivated, this, &TF_Kcbj::chooseCustomer);
  // clicked is used instead of toggled because showCustomerPanel() unticks the box from code. With
  // toggled, opening the panel while the box was still ticked would run allCustomers() and hide
  // the panel again.
  connect(chkAll, &QCheckBox::clicked, this, &TF_Kcbj::allCustomers);
  connect(btnExit3, &QPushButton::clicked, RzPanel_Kh, &QWidget::hide);
  // Entering the debt tab drops both the typed name and the picked customer, so no old choice
  // narrows the new list. Entering the stock tab refills the warehouses, which also clears the
  // search text.
  connect(PageControl1, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == 1) {
      tKh->clear();
      customerSn_.clear();
      searchReceivables();
    } else {
      fillWarehouses();
      searchAlarm();
    }
  });

  // Opening.
  fillWarehouses();
  // The customers are read once for the life of the dialog; the panel later filters these loaded
  // rows instead of querying again.
  documents::ui::fillGrid(cxGridKhView, stock::activeCustomersStatement());
  tKh->clear();
  searchAlarm();
  // The debt counter stays blank until the debts have been searched, so a blank does not mean
  // zero.
  lblQk->clear();
  // Without the right the tab is hidden, not removed, so page 0 and page 1 keep their meaning in
  // the handlers that test the index.
  PageControl1->setTabVisible(1, hasPermission(QStringLiteral("wlzk"), 3));
}

// Clearing tKey belongs here as well, so the search that follows starts from a fresh warehouse and
// no text. The caller has to start that search itself.
void TF_Kcbj::fillWarehouses() {
  loading_ = true;
  inventory::fillWarehouseChoice(comCk, inventory::warehouseChoice(true));
  tKey->clear();
  loading_ = false;
}

// An empty combo has no warehouse key to search by, so the grid and the counter are left as they
// were. The counter is read from the grid and therefore has to follow the fill.
void TF_Kcbj::searchAlarm() {
  if (comCk->count() == 0) return;
  documents::ui::fillGrid(cxGrid1View, stock::alarmStatement(comboKey(comCk, comCk->currentIndex()), tKey->text()));
  lblKc->setText(stock::countText(cxGrid1View->rowCount()));
}

// The statement gets the typed text and the picked customer's number. The number is empty until
// chooseCustomer() sets it, and allCustomers() or entering the tab empties it again.
void TF_Kcbj::searchReceivables() {
  documents::ui::fillGrid(cxGrid2View, stock::receivableReminderStatement(tKh->text(), customerSn_));
  lblQk->setText(stock::countText(cxGrid2View->rowCount()));
}

// Typing opens the panel narrowed to the text in tKh, matched against name, kh_jm or number. The
// button opens it with the filter removed, so the loaded customers are listed in full.
void TF_Kcbj::showCustomerPanel(bool filtered) {
  chkAll->setChecked(false);
  RzPanel_Kh->show();
  if (filtered)
    cxGridKhView->filterContains({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")}, tKh->text());
  else
    cxGridKhView->clearFilter();
}

// Filtering can leave the panel without rows or without a current row, and then nothing is chosen
// and the panel stays open. Setting tKh from code sends no key event, so it does not bring the
// panel back.
void TF_Kcbj::chooseCustomer() {
  if (cxGridKhView->rowCount() == 0 || cxGridKhView->currentRow() < 0) return;
  tKh->setText(cxGridKhView->currentStr(QStringLiteral("kh_name")));
  customerSn_ = cxGridKhView->currentStr(QStringLiteral("kh_sn"));
  RzPanel_Kh->hide();
  searchReceivables();
}

void TF_Kcbj::allCustomers() {
  tKh->clear();
  customerSn_.clear();
  RzPanel_Kh->hide();
  searchReceivables();
}

// Both export buttons lead here and the current tab decides the grid. An empty grid returns false
// before a dialog is shown.
bool TF_Kcbj::exportList() {
  DataGrid* grid = PageControl1->currentIndex() == 0 ? cxGrid1View : cxGrid2View;
  if (grid->rowCount() == 0) return false;
  return grid->exportWithDialog(windowTitle());
}

// An open panel gets Escape and F5 first, so Escape closes the panel and not the whole dialog.
// With the panel closed both keys are reported as unhandled, and F2 searches the current tab in
// either case.
bool TF_Kcbj::onKey(int key) {
  if (!RzPanel_Kh->isHidden()) {
    if (key == Qt::Key_Escape) {
      RzPanel_Kh->hide();
      return true;
    }
    if (key == Qt::Key_F5) {
      chooseCustomer();
      return true;
    }
  }
  if (key == Qt::Key_F2) {
    if (PageControl1->currentIndex() == 0)
      searchAlarm();
    else
      searchReceivables();
    return true;
  }
  return false;
}

// The release is used because by then the typed character is in the field: after "a" and "b" the
// filter sees "ab". Enter, Escape, F2 and F5 are left out since they search, choose or close, and
// their release would open the panel again. The event is still passed on to the base class.
bool TF_Kcbj::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tKh && event->type() == QEvent::KeyRelease) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape && key != Qt::Key_F2 && key != Qt::Key_F5)
      showCustomerPanel(true);
  }
  return AdminDialog::eventFilter(watched, event);
}

// Explains why the amount can exceed the document beside it. A customer who owed 500 and whose
// latest document adds 200 is listed with 700 next to that document's number.
QString TF_Kcbj::debtHint() {
  return QStringLiteral("欠款金额是客户到最近一笔往来为止的全部欠款（含期初应收等以前的欠款），"
                        "单据号和开单日期是这最近一笔往来的单据，并非该单据本身未收的金额。");
}
