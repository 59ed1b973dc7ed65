/*
 * Shows two reminder lists on tabs, the stock alarm and the customers' receivables, each read
 * through its own named query slot of the data module. A show event runs FormActivate, which
 * refills the warehouses, the customer picker and the stock list; the receivables are queried when
 * their tab is opened, a customer is chosen or a search is asked for. The picked customer's number
 * is kept in the shared login state, not in the dialog. While the warehouse combo is being filled,
 * a flag holds back its change handler. The slots are closed when the dialog ends or is destroyed.
 */
#include "shell/ui/sjtx.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "inventory/stockquery.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/report/reportpreview.h"
#include "shell/reminders.h"
#include "shell/ui/maintui.h"

namespace rem = shell::reminders;
using platform::grid::ColumnKind;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using platform::grid::SummaryKind;

namespace {

// Runs a statement on a named query slot and shows its rows.
void fillGrid(DataGrid* grid, const QString& slot, const Statement& s) {
  // The slot belongs to dm() and is left open on return, because the grid is handed the query
  // itself. A new search on the same slot replaces the statement before it.
  Query& q = dm().query(slot);
  q.setSql(s.sql, s.params);
  q.open();
  grid->setQuery(q);
}

// Hands back two things: the bar as the result, to be placed in the page, and through `layout` the
// row inside it, to which the caller adds the buttons and fields. The bar owns that row.
QWidget* searchBar(QWidget* parent, QHBoxLayout** layout) {
  auto* bar = new QWidget(parent);
  *layout = new QHBoxLayout(bar);
  (*layout)->setContentsMargins(0, 0, 0, 0);
  return bar;
}

}  // namespace

// Builds the widgets first and connects them last. Adding the first tab makes QTabWidget emit
// currentChanged, and with an earlier connection that would start cxPageChange before the other
// widgets exist. The lists stay empty here; their data comes with the show event.
TF_Sjtx::TF_Sjtx(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Sjtx"));
  setWindowTitle(QStringLiteral("今日事件提醒"));
  auto* outer = new QHBoxLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("Image1"));
  picture->setScaledContents(true);
  picture->setMinimumWidth(120);
  picture->setStyleSheet(QStringLiteral("background-color:#dfe8f6;"));
  outer->addWidget(picture);
  auto* right = new QVBoxLayout;
  outer->addLayout(right, 1);

  cxPage_ = new QTabWidget(this);
  cxPage_->setObjectName(QStringLiteral("cxPage"));
  right->addWidget(cxPage_, 1);

  // Page "商品库存量报警".
  cxTab3_ = new QWidget;
  cxTab3_->setObjectName(QStringLiteral("cxTab3"));
  auto* p3 = new QVBoxLayout(cxTab3_);
  QHBoxLayout* b3 = nullptr;
  p3->addWidget(searchBar(cxTab3_, &b3));
  auto* btnExit3 = maintui::button(QStringLiteral("退出"), QStringLiteral("btnExit3"), cxTab3_);
  auto* btnPrin3 = maintui::button(QStringLiteral("打印"), QStringLiteral("btn_Prin3"), cxTab3_);
  auto* btnExport3 = maintui::button(QStringLiteral("导出"), QStringLiteral("btnExport3"), cxTab3_);
  b3->addWidget(btnExit3);
  b3->addWidget(btnPrin3);
  b3->addWidget(btnExport3);
  b3->addSpacing(12);
  b3->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), cxTab3_));
  tkey_ = new QLineEdit(cxTab3_);
  tkey_->setObjectName(QStringLiteral("tkey"));
  maintui::dropSymbolKeys(tkey_);
  b3->addWidget(tkey_);
  b3->addWidget(new QLabel(QStringLiteral("当前仓库："), cxTab3_));
  comCk_ = new QComboBox(cxTab3_);
  comCk_->setObjectName(QStringLiteral("comCk"));
  b3->addWidget(comCk_);
  auto* btnSearch3 = maintui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch3"), cxTab3_);
  b3->addWidget(btnSearch3);
  b3->addStretch();
  cxGrid3_ = new DataGrid(cxTab3_);
  cxGrid3_->setObjectName(QStringLiteral("cxGrid3"));
  {
    QList<GridColumn> c{GridColumn(QStringLiteral("g_sn"), QStringLiteral("商品编号"), 100),
                        GridColumn(QStringLiteral("g_name"), QStringLiteral("商品名称"), 180),
                        GridColumn(QStringLiteral("dw_name"), QStringLiteral("单位"), 50),
                        GridColumn(QStringLiteral("gg_name"), QStringLiteral("规格型号"), 100),
                        GridColumn(QStringLiteral("color_name"), QStringLiteral("颜色"), 70),
                        GridColumn(QStringLiteral("kc"), QStringLiteral("当前库存"), 80, ColumnKind::Quantity),
                        GridColumn(QStringLiteral("g_zdkc"), QStringLiteral("最低库存"), 80, ColumnKind::Quantity)};
    // These indices follow the order of the list above: 1 is g_name and 5 is kc. Inserting a
    // column before them means moving them too.
    c[1].summary = SummaryKind::Count;
    c[5].summary = SummaryKind::Sum;
    cxGrid3_->setColumns(c);
    cxGrid3_->setFooterText(QStringLiteral("g_sn"), QStringLiteral("商品合计："));
    cxGrid3_->setFooterVisible(true);
  }
  p3->addWidget(cxGrid3_, 1);
  // The page was made without a parent; addTab gives it to the tab widget, which then owns it.
  cxPage_->addTab(cxTab3_, QStringLiteral("商品库存量报警"));

  // Page "我方收款提醒".
  cxTab1_ = new QWidget;
  cxTab1_->setObjectName(QStringLiteral("cxTab1"));
  auto* p1 = new QVBoxLayout(cxTab1_);
  QHBoxLayout* b1 = nullptr;
  p1->addWidget(searchBar(cxTab1_, &b1));
  auto* btnExit1 = maintui::button(QStringLiteral("退出"), QStringLiteral("btnExit1"), cxTab1_);
  auto* btnExport1 = maintui::button(QStringLiteral("导出"), QStringLiteral("btnExport1"), cxTab1_);
  b1->addWidget(btnExit1);
  b1->addWidget(btnExport1);
  b1->addSpacing(12);
  b1->addWidget(new QLabel(QStringLiteral("客户名称："), cxTab1_));
  tKhName_ = new QLineEdit(cxTab1_);
  tKhName_->setObjectName(QStringLiteral("tKhName"));
  b1->addWidget(tKhName_);
  auto* btnGhsSele = new QToolButton(cxTab1_);
  btnGhsSele->setObjectName(QStringLiteral("btnGhsSele"));
  btnGhsSele->setText(QStringLiteral("..."));
  b1->addWidget(btnGhsSele);
  auto* btnSearch1 = maintui::button(QStringLiteral("查询(F2)"), QStringLiteral("btnSearch1"), cxTab1_);
  b1->addWidget(btnSearch1);
  b1->addStretch();
  // The balance beside a document is the customer's whole balance, older debts included.
  auto* note1 = new QLabel(QStringLiteral("欠款金额是该客户在最后一张单据之后的全部应收款余额（含期初欠款），已付清的单据旁也会显示客户以前的欠款。"), cxTab1_);
  note1->setObjectName(QStringLiteral("lNote1"));
  note1->setStyleSheet(QStringLiteral("color: blue;"));
  note1->setWordWrap(true);
  p1->addWidget(note1);
  cxGrid1_ = new DataGrid(cxTab1_);
  cxGrid1_->setObjectName(QStringLiteral("cxGrid1"));
  {
    QList<GridColumn> c{GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
                        GridColumn(QStringLiteral("gl_djh"), QStringLiteral("单据号"), 110),
                        GridColumn(QStringLiteral("k_rq"), QStringLiteral("开单日期"), 90),
                        GridColumn(QStringLiteral("k_ljje"), QStringLiteral("欠款金额"), 90, ColumnKind::Money),
                        GridColumn(QStringLiteral("k_fkfs"), QStringLiteral("收款方式"), 80),
                        GridColumn(QStringLiteral("u_name"), QStringLiteral("经办人"), 70),
                        GridColumn(QStringLiteral("k_djtxt"), QStringLiteral("单据类型"), 80),
                        GridColumn(QStringLiteral("k_note"), QStringLiteral("备注"), 160)};
    c[0].summary = SummaryKind::Count;
    c[0].summaryFormat = QStringLiteral("记录数：0");
    // Index 3 is k_ljje, the amount owed; it has to follow any change in the column order.
    c[3].summary = SummaryKind::Sum;
    cxGrid1_->setColumns(c);
    cxGrid1_->setFooterVisible(true);
  }
  p1->addWidget(cxGrid1_, 1);

  // The customer picker, hidden until opened.
  RzPanel_Kh_ = new QFrame(cxTab1_);
  RzPanel_Kh_->setObjectName(QStringLiteral("RzPanel_Kh"));
  RzPanel_Kh_->setFrameShape(QFrame::StyledPanel);
  auto* pk = new QVBoxLayout(RzPanel_Kh_);
  cxGridKh_ = new DataGrid(RzPanel_Kh_);
  cxGridKh_->setObjectName(QStringLiteral("cxGridKh"));
  cxGridKh_->setColumns({GridColumn(QStringLiteral("kh_sn"), QStringLiteral("编号"), 70),
                         GridColumn(QStringLiteral("kh_name"), QStringLiteral("客户名称"), 160),
                         GridColumn(QStringLiteral("kh_lxr"), QStringLiteral("联系人"), 70),
                         GridColumn(QStringLiteral("kh_tele"), QStringLiteral("联系电话"), 100),
                         GridColumn(QStringLiteral("kh_address"), QStringLiteral("联系地址"), 160)});
  pk->addWidget(cxGridKh_, 1);
  auto* pkButtons = new QHBoxLayout;
  chkKhAll_ = new QCheckBox(QStringLiteral("查询全部客户"), RzPanel_Kh_);
  chkKhAll_->setObjectName(QStringLiteral("chkKhAll"));
  pkButtons->addWidget(chkKhAll_);
  pkButtons->addStretch();
  auto* btnOK2 = maintui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOK2"), RzPanel_Kh_);
  auto* btnExit2 = maintui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit2"), RzPanel_Kh_);
  pkButtons->addWidget(btnOK2);
  pkButtons->addWidget(btnExit2);
  pk->addLayout(pkButtons);
  RzPanel_Kh_->hide();
  p1->addWidget(RzPanel_Kh_, 1);
  cxPage_->addTab(cxTab1_, QStringLiteral("我方收款提醒"));

  // Footer: the counts of both reminders.
  auto* footer = new QHBoxLayout;
  footer->addWidget(new QLabel(QStringLiteral("库存提醒："), this));
  lblKctx_ = new QLabel(this);
  lblKctx_->setObjectName(QStringLiteral("lblKctx"));
  footer->addWidget(lblKctx_);
  footer->addSpacing(24);
  footer->addWidget(new QLabel(QStringLiteral("欠款提醒："), this));
  lblQktx_ = new QLabel(this);
  lblQktx_->setObjectName(QStringLiteral("lblQktx"));
  footer->addWidget(lblQktx_);
  footer->addStretch();
  right->addLayout(footer);

  popup_ = new QMenu(this);
  popup_->setObjectName(QStringLiteral("PopupMenu1"));
  QAction* actExport = popup_->addAction(QStringLiteral("导出到Excel(&E)"));
  actExport->setObjectName(QStringLiteral("N1"));
  QAction* actPrint = popup_->addAction(QStringLiteral("打印(&Z)"));
  actPrint->setObjectName(QStringLiteral("N2"));
  for (DataGrid* g : {cxGrid3_, cxGrid1_}) {
    // One menu serves both grids, so the lambda keeps the grid that was clicked. A scroll area
    // reports the position in its viewport's coordinates, hence the mapping through viewport() and
    // not through the view, whose headers would shift the menu.
    g->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g->view(), &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& at) { popup_->popup(g->view()->viewport()->mapToGlobal(at)); });
  }

  connect(btnExit3, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnExit1, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnPrin3, &QPushButton::clicked, this, &TF_Sjtx::btn_Prin3Click);
  connect(actPrint, &QAction::triggered, this, &TF_Sjtx::btn_Prin3Click);
  connect(btnExport3, &QPushButton::clicked, this, &TF_Sjtx::exportShownPage);
  connect(btnExport1, &QPushButton::clicked, this, &TF_Sjtx::exportShownPage);
  connect(actExport, &QAction::triggered, this, &TF_Sjtx::exportShownPage);
  connect(btnSearch3, &QPushButton::clicked, this, &TF_Sjtx::btnSearch3Click);
  connect(btnSearch1, &QPushButton::clicked, this, &TF_Sjtx::btnSearch1Click);
  connect(comCk_, &QComboBox::currentIndexChanged, this, &TF_Sjtx::comCkPropertiesChange);
  connect(cxPage_, &QTabWidget::currentChanged, this, &TF_Sjtx::cxPageChange);
  connect(btnGhsSele, &QToolButton::clicked, this, &TF_Sjtx::btnGhsSeleClick);
  connect(btnOK2, &QPushButton::clicked, this, &TF_Sjtx::btnOK2Click);
  connect(btnExit2, &QPushButton::clicked, this, &TF_Sjtx::btnExit2Click);
  // Connected to clicked, which setChecked() does not emit, so btnGhsSeleClick can reset the box
  // without starting the query for all customers.
  connect(chkKhAll_, &QCheckBox::clicked, this, &TF_Sjtx::chkKhAllClick);
  // The row number is dropped because btnOK2Click reads the grid's current row itself.
  connect(cxGridKh_, &DataGrid::rowActivated, this, [this](int) { btnOK2Click(); });
  connect(tkey_, &QLineEdit::returnPressed, this, &TF_Sjtx::btnSearch3Click);
}

// Covers a dialog destroyed without passing through done(). After a normal end the slots are
// closed a second time here. It calls dm(), so the dialog has to go before the data module does.
TF_Sjtx::~TF_Sjtx() { FormClose(); }

void TF_Sjtx::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

// accept(), reject() and closing the visible window all end here, so this one override releases
// the slots for each of them.
void TF_Sjtx::done(int result) {
  FormClose();
  QDialog::done(result);
}

bool TF_Sjtx::receivablesTabVisible() const { return cxPage_->isTabVisible(cxPage_->indexOf(cxTab1_)); }

// Asks isHidden() and not isVisible(): the latter is also false when the panel is open but its tab
// or the dialog is not on screen.
bool TF_Sjtx::pickerVisible() const { return !RzPanel_Kh_->isHidden(); }

void TF_Sjtx::fillWarehouses() {
  // Clearing and filling the combo changes its index, and each change would start a stock query
  // through comCkPropertiesChange. The flag stops that. It is still "1" on return, and the callers
  // set it to "0" afterwards.
  fillingWarehouses_ = QStringLiteral("1");
  comCk_->clear();
  for (const rem::Warehouse& w : rem::warehouses()) addKeyedItem(comCk_, w.name, w.key);
  // With no warehouse the combo stays empty, which btnSearch3Click answers with an empty grid.
  if (comCk_->count() > 0) comCk_->setCurrentIndex(0);
  tkey_->clear();
}

void TF_Sjtx::FormActivate() {
  maintui::applyFontSize(this);
  try {
    {
      // Switching or hiding tabs below would otherwise emit currentChanged and run cxPageChange,
      // which fills and queries a second time. The block ends with this inner scope.
      const QSignalBlocker block(cxPage_);
      fillWarehouses();
      fillingWarehouses_ = QStringLiteral("0");
      // The customers the operator may see, for the picker.
      openCustomerListForOperator(QStringLiteral("0"));
      // Has to follow the opening of the customer list, since the picker shows the rows of this
      // slot.
      cxGridKh_->setQuery(dm().query(QStringLiteral("Q_Khxx")));
      tKhName_->clear();
      RzPanel_Kh_->hide();
      btnSearch3Click();
      // The stock count is set only in this method, so it stands for the first warehouse with an
      // empty search text. Later searches change the grid but not this figure. With 5 rows found,
      // the text for 0 is replaced by the text for 5.
      lblKctx_->setText(inventory::stock::countText(0));
      // Stays blank until btnSearch1Click runs, as the receivables are not queried on activation.
      lblQktx_->clear();
      if (cxGrid3_->rowCount() > 0) {
        lblKctx_->setText(inventory::stock::countText(cxGrid3_->rowCount()));
        cxPage_->setCurrentWidget(cxTab3_);
      }
      // An operator without this right does not see the receivables tab at all. The tab is looked
      // up by its widget, so the order of the pages does not matter.
      cxPage_->setTabVisible(cxPage_->indexOf(cxTab1_), hasPermission(QStringLiteral("wlzk"), 3));
      cxPage_->setCurrentWidget(cxTab3_);
    }
  } catch (const SqlError& e) {
    platform::info(e.message());
  }
}

void TF_Sjtx::FormClose() {
  // These are the slots behind the picker, the receivables and the stock list. Showing the dialog
  // again opens them anew through FormActivate.
  for (const char* slot : {"Q_Khxx", "Q_Sjtx1", "Q_Sjtx2"}) dm().query(QString::fromLatin1(slot)).close();
}

void TF_Sjtx::cxPageChange() {
  try {
    if (cxPage_->currentWidget() == cxTab1_) {
      // The name has to be emptied before the search, which reads it as its filter.
      tKhName_->clear();
      btnSearch1Click();
    } else {
      // Coming back to the stock page starts afresh, with the first warehouse and no search text.
      // The flag is released only after the one search below, so filling the combo adds no queries
      // of its own.
      fillWarehouses();
      btnSearch3Click();
      fillingWarehouses_ = QStringLiteral("0");
    }
  } catch (const SqlError& e) {
    platform::info(e.message());
  }
}

void TF_Sjtx::comCkPropertiesChange() {
  if (fillingWarehouses_ == QStringLiteral("1")) return;
  btnSearch3Click();
}

void TF_Sjtx::btnSearch3Click() {
  // Without a warehouse there is no key to query with, so rows from an earlier search are removed
  // instead.
  if (comCk_->count() == 0) {
    cxGrid3_->clear();
    return;
  }
  const QString key = comboKey(comCk_, comCk_->currentIndex());
  fillGrid(cxGrid3_, QStringLiteral("Q_Sjtx2"), inventory::stock::alarmStatement(key, tkey_->text(), true));
}

void TF_Sjtx::btnSearch1Click() {
  // Filters by the typed name and by the customer number in the login state, both handed to the
  // statement. Unlike the stock count, the label below is renewed with every search.
  fillGrid(cxGrid1_, QStringLiteral("Q_Sjtx1"),
           inventory::stock::receivableReminderStatement(tKhName_->text(), loginState().currentCustomerSn, true));
  lblQktx_->setText(inventory::stock::countText(cxGrid1_->rowCount()));
}

void TF_Sjtx::btn_Prin3Click() {
  if (cxGrid3_->rowCount() == 0) {
    platform::info(rem::nothingToPrintText());
    return;
  }
  platform::report::Report report;
  // When the template cannot be loaded, no preview opens.
  if (!prepareStockReport(&report)) return;
  platform::previewReport(report, this);
}

// Takes the rows from the grid and runs no query, so the paper matches the last search. The
// warehouse name comes from the combo, whose change by the operator has already renewed the grid.
bool TF_Sjtx::prepareStockReport(platform::report::Report* report) {
  if (!report->load(QStringLiteral("sjtxkc.fr3"))) return false;
  const LoginState& s = loginState();
  report->setVariable(QStringLiteral("ckName"), comCk_->currentText());
  report->setVariable(QStringLiteral("comName"), s.companyName);
  report->setVariable(QStringLiteral("comTele"), s.companyPhone);
  report->setVariable(QStringLiteral("comLxr"), s.companyContact);
  report->setVariable(QStringLiteral("comNote"), s.companyNote);
  report->setVariable(QStringLiteral("comAddress"), s.companyAddress);
  platform::report::ReportDataset lines;
  lines.columns = QStringList{QStringLiteral("g_sn"),    QStringLiteral("g_name"),     QStringLiteral("dw_name"),
                              QStringLiteral("gg_name"), QStringLiteral("color_name"), QStringLiteral("kc"),
                              QStringLiteral("g_zdkc")};
  for (int r = 0; r < cxGrid3_->rowCount(); ++r) {
    QStringList row;
    // The column names serve both as the report's fields and as the grid's keys, so each cell
    // lands under its own heading. A name added to the list is picked up here without further
    // change.
    for (const QString& c : lines.columns) row << cxGrid3_->str(r, c);
    lines.addRow(row);
  }
  report->setLines(lines);
  return true;
}

void TF_Sjtx::exportShownPage() {
  // Whatever is not the receivables page counts as the stock page, so the buttons and the menu
  // entry can share this method.
  DataGrid* grid = cxPage_->currentWidget() == cxTab1_ ? cxGrid1_ : cxGrid3_;
  if (grid->rowCount() == 0) {
    platform::info(rem::nothingToExportText());
    return;
  }
  grid->exportWithDialog();
}

void TF_Sjtx::btnGhsSeleClick() {
  chkKhAll_->setChecked(false);
  RzPanel_Kh_->show();
}

void TF_Sjtx::btnOK2Click() {
  const int row = cxGridKh_->currentRow();
  // With no row selected nothing changes and the picker stays open.
  if (row < 0) return;
  tKhName_->setText(cxGridKh_->str(row, QStringLiteral("kh_name")));
  // The number has to be stored before btnSearch1Click below, which reads it from the login state.
  loginState().currentCustomerSn = cxGridKh_->str(row, QStringLiteral("kh_sn"));
  RzPanel_Kh_->hide();
  btnSearch1Click();
}

void TF_Sjtx::chkKhAllClick() {
  tKhName_->clear();
  // Emptying the name alone would not be enough, because the search also uses this number.
  loginState().currentCustomerSn.clear();
  RzPanel_Kh_->hide();
  btnSearch1Click();
}

void TF_Sjtx::btnExit2Click() { RzPanel_Kh_->hide(); }

void TF_Sjtx::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // The open picker gets Esc and F5 first. With it open, the first Esc closes only the picker and
  // a second one closes the dialog. F2 is not taken by the picker and searches the page shown.
  if (pickerVisible()) {
    if (key == Qt::Key_Escape) {
      btnExit2Click();
      return;
    }
    if (key == Qt::Key_F5) {
      btnOK2Click();
      return;
    }
  }
  if (key == Qt::Key_F2) {
    try {
      if (cxPage_->currentWidget() == cxTab1_)
        btnSearch1Click();
      else
        btnSearch3Click();
    } catch (const SqlError& e) {
      platform::info(e.message());
    }
    return;
  }
  if (key == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
