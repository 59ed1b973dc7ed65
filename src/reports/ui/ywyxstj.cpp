/*
 * Shows sales by salesperson on two pages: one with documents, goods totals and sold lines on
 * three tabs, the other with commissions as a summary or in detail. On the first page search()
 * fills only the tab in view, and a tab is filled when it is turned to; a row change in an upper
 * grid fills the lower one. The second page has its own dates and salesperson and runs through
 * runCommission(). guard_ stops searches while activate() resets the widgets, and suppress_ keeps
 * tab changes from searching. The small query dialog supplies filter_, which stays in force
 * between searches.
 */
#include "reports/ui/ywyxstj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/ui/combos.h"
#include "documents/dateranges.h"
#include "documents/tradeprint.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/viewdocument.h"
#include "platform/clock.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
namespace cols = documents::ui::columns;

namespace {

// The money and tax columns of the first page's grids, by what decides whether they show.
const QStringList kCostFields = {"cbj", "zcb", "gl_cbj", "gl_zcb"};
// Profit needs both the cost and the sale right, since either price could be worked out from it
// and the other.
const QStringList kProfitFields = {"lr", "gl_lr", "lrl"};
const QStringList kSaleFields = {"dj", "zje", "gl_dj", "gl_zje", "yfje", "sfje"};
// These follow the tax setting for sales, not a right. The amounts je and gl_je go with them,
// leaving zje and gl_zje as the amount columns.
const QStringList kTaxFields = {"je", "tax", "taxdj", "taxje", "gl_je", "gl_tax", "gl_taxdj", "gl_taxje"};

GridColumn money(const char* field, const char* caption) { return cols::number(field, caption, cols::M, true); }
// Same format as money() but without a footer sum, since adding up unit prices says nothing.
GridColumn price(const char* field, const char* caption) { return cols::number(field, caption, cols::M); }
GridColumn qty(const char* field, const char* caption) { return cols::number(field, caption, cols::Q, true); }

// The margin column is part of the list but starts hidden; applyRightsAndSettings() hides it again
// after the rights have been applied.
QList<GridColumn> documentColumns() {
  GridColumn margin = cols::number("lrl", "毛利率(%)", cols::N);
  margin.visible = false;
  return {cols::counted(cols::text("djh", "单据号", 120)), cols::text("rq", "开单日期", 120), cols::text("uname", "业务员"),
          cols::text("ckname", "仓库名称"), cols::text("fktype", "单据说明"), money("yfje", "应付金额"),
          money("sfje", "实付金额"), money("lr", "毛利"), margin, cols::text("aname", "操作员"),
          cols::text("khname", "客户名称", 120), cols::text("dnote", "备注", 140)};
}

// The lines of a document and the lines of a goods share their money columns.
QList<GridColumn> lineMoneyColumns(const char* prefix) {
  // Builds a field name from the prefix: "gl_" and "cbj" give "gl_cbj", and an empty prefix gives
  // "cbj".
  auto f = [prefix](const char* name) { return QByteArray(prefix) + name; };
  QList<GridColumn> out;
  // The names are held in local arrays because constData() points into them; a temporary would be
  // gone before the column is built.
  const QByteArray cbj = f("cbj"), dj = f("dj"), sl = f("sl"), zcb = f("zcb"), je = f("je"), tax = f("tax"),
                   taxdj = f("taxdj"), taxje = f("taxje"), zje = f("zje");
  // Prices and the rate carry no sum, while quantities and amounts do. The order here is the order
  // on screen in the three grids that use it.
  out << price(cbj.constData(), "成本价") << price(dj.constData(), "单价") << qty(sl.constData(), "数量")
      << money(zcb.constData(), "总成本") << money(je.constData(), "金额")
      << cols::number(tax.constData(), "税率", cols::N) << price(taxdj.constData(), "含税单价")
      << money(taxje.constData(), "税额") << money(zje.constData(), "总金额");
  return out;
}

QList<GridColumn> documentLineColumns() {
  QList<GridColumn> c = {cols::counted(cols::text("g_sn", "商品编号", 100)), cols::text("g_name", "商品名称", 140),
                         cols::text("dw_name", "单位", 50)};
  c += lineMoneyColumns("");
  c << cols::text("gg_name", "规格型号") << cols::text("color_name", "颜色", 60);
  return c;
}

// g_sn is carried hidden because showGoodsLines() needs it to find the lines of the current goods.
QList<GridColumn> goodsSummaryColumns() {
  return {cols::counted(cols::text("g_name", "商品名称", 140)), cols::text("u_name", "业务员"), cols::text("dw_name", "单位", 50),
          qty("sl", "销售数量"), money("je", "金额"), money("taxje", "税额"), money("zje", "销售总金额"), money("lr", "毛利"),
          qty("g_kc", "库存数量"), cols::text("gg_name", "规格型号"), cols::text("color_name", "颜色", 60),
          cols::text("g_bz", "备注", 120), cols::hidden("g_sn")};
}

QList<GridColumn> goodsLineColumns() {
  QList<GridColumn> c = {cols::counted(cols::text("gl_djh", "单据号", 120)), cols::text("gl_kdrq", "开单日期", 110),
                         cols::text("dw_name", "单位", 50)};
  c += lineMoneyColumns("gl_");
  c << money("gl_lr", "毛利") << cols::text("gg_name", "规格型号") << cols::text("color_name", "颜色", 60)
    << cols::text("ghs_name", "客户名称", 120);
  return c;
}

QList<GridColumn> soldLineColumns() {
  QList<GridColumn> c = {cols::counted(cols::text("gl_djh", "单据号", 120)), cols::text("gl_kdrq", "销售日期", 110),
                         cols::text("g_sn", "商品编号", 90), cols::text("g_name", "商品名称", 140),
                         cols::text("dw_name", "单位", 50)};
  c += lineMoneyColumns("gl_");
  c << money("gl_lr", "毛利") << cols::number("lrl", "毛利率(%)", cols::N) << cols::text("gg_name", "规格型号")
    << cols::text("color_name", "颜色", 60) << cols::text("u_name", "业务员") << cols::text("ghs_name", "客户名称", 120);
  return c;
}

// The fields keep general hz_ names, and the captions give them their meaning here.
// runCommission() supplies the values in the order of commissionSummaryFields(), so a changed
// field has to be changed in both places.
QList<GridColumn> commissionSummaryColumns() {
  GridColumn first = cols::text("g_sn", "业务员编号", 90);
  first.summary = platform::grid::SummaryKind::Count;
  // Label and count share one cell here, so no separate footer text is needed.
  first.summaryFormat = QStringLiteral("记录数:0");
  return {first,
          cols::text("hz_txt1", "业务员姓名"),
          cols::text("hz_txt2", "统计类别", 150),
          cols::hidden("hz_flag"),
          money("hz_kc", "销售金额"),
          money("hz_kczje", "可提成金额"),
          money("hz_rksl", "销售毛利"),
          money("hz_rkzje", "可提成毛利"),
          qty("hz_cksl", "提成数量"),
          money("hz_ckzje", "提成金额"),
          price("hz_glkc", "最低提成毛利"),
          cols::number("hz_glkczje", "提成比例", cols::N)};
}

QList<GridColumn> commissionDetailColumns() {
  GridColumn taxPrice = price("gl_taxdj", "单价");
  taxPrice.visible = false;
  return {cols::counted(cols::text("u_sn", "业务员编号", 90)), cols::text("u_name", "业务员姓名"),
          cols::text("tcfs", "提成方式", 170), cols::text("gl_kdrq", "开单日期", 110), cols::text("gl_djh", "单据号", 120),
          taxPrice, qty("gl_sl", "销售数量"), money("gl_zje", "销售金额"), money("gl_lr", "提成毛利"),
          cols::number("u_tc", "提成比例", cols::N), price("u_zdlr", "最低提成毛利"), money("tcje", "提成金额"),
          cols::text("g_sn", "商品编号", 90), cols::text("g_name", "商品名称", 140), cols::text("dw_name", "单位", 50),
          cols::text("gg_name", "规格型号"), cols::text("ghs_name", "客户名称", 120), cols::hidden("dsort")};
}

DataGrid* makeGrid(const char* name, const QList<GridColumn>& columns, QWidget* parent) {
  auto* g = new DataGrid(parent);
  g->setObjectName(QString::fromLatin1(name));
  g->setColumns(columns);
  g->setFooterVisible(true);
  return g;
}

// Every salesperson first ("所有员工", key "-1"), then the salespeople.
void fillSalespeople(QComboBox* combo) {
  fillEmployeeCombo(combo, QStringLiteral("u_xs"), QStringLiteral("所有员工"));
  // The first entry is the one for all salespeople; an empty combo gets -1, no selection.
  combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}

// The documents the first page previews: sales, returns and exchanges, on their forms.
const documents::DocumentViewOptions kSalesViewOptions{.offerChooser = false};

}  // namespace

// ---------------------------------------------------------------------------------------

TF_Ywyxstj_Cx::TF_Ywyxstj_Cx(QWidget* parent) : AdminDialog(parent) {
  setObjectName(QStringLiteral("TF_Ywyxstj_Cx"));
  setWindowTitle(QStringLiteral("查询"));
  auto* box = new QVBoxLayout(this);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(QStringLiteral("客户名称："), this));
  tKh = documents::ui::named<QLineEdit>("tKh", this);
  platform::installKeyCharFilter(tKh);
  line->addWidget(tKh);
  btnKh = adminui::button(QStringLiteral("..."), QStringLiteral("btnKh"), this);
  line->addWidget(btnKh);
  box->addLayout(line);
  cxGridKhView = makeGrid("cxGridKhView", {cols::text("kh_sn", "客户编号"), cols::text("kh_name", "客户名称", 160),
                                           cols::text("kh_jm", "简码")},
                          this);
  box->addWidget(cxGridKhView);
  auto* listButtons = new QHBoxLayout;
  btnKhOk = adminui::button(QStringLiteral("确定"), QStringLiteral("btnKhOk"), this);
  btnKhExit = adminui::button(QStringLiteral("退出"), QStringLiteral("btnKhExit"), this);
  listButtons->addStretch();
  listButtons->addWidget(btnKhOk);
  listButtons->addWidget(btnKhExit);
  box->addLayout(listButtons);
  // List and buttons are shown or hidden as a group. The lambda holds only the dialog pointer, so
  // each connection below can keep its own copy.
  auto showList = [this](bool on) {
    cxGridKhView->setVisible(on);
    btnKhOk->setVisible(on);
    btnKhExit->setVisible(on);
  };
  showList(false);
  // Filled once per dialog; typing afterwards only filters these rows and does not query again.
  documents::ui::fillGrid(cxGridKhView, reports::salesStatsCustomers());
  connect(btnKh, &QPushButton::clicked, this, [showList] { showList(true); });
  connect(btnKhExit, &QPushButton::clicked, this, [showList] { showList(false); });
  // Matches the typed text against name, short code and number. textEdited ignores setText(), so
  // taking a customer does not open the list again.
  connect(tKh, &QLineEdit::textEdited, this, [this, showList](const QString& text) {
    cxGridKhView->filterContains({QStringLiteral("kh_name"), QStringLiteral("kh_jm"), QStringLiteral("kh_sn")},
                                 text.trimmed());
    showList(true);
  });
  connect(btnKhOk, &QPushButton::clicked, this, [this, showList] {
    takeCustomer();
    showList(false);
  });
  connect(cxGridKhView, &DataGrid::rowActivated, this, [this, showList] {
    takeCustomer();
    showList(false);
  });

  auto* form = new QHBoxLayout;
  form->addWidget(new QLabel(QStringLiteral("仓库名称："), this));
  comCk = documents::ui::named<QComboBox>("comCk", this);
  documents::ui::fillWarehouseFilter(comCk);
  form->addWidget(comCk);
  form->addWidget(new QLabel(QStringLiteral("单据类型："), this));
  comDj = documents::ui::named<QComboBox>("comDj", this);
  // The order must follow reports::SalesDocumentType, because result() casts the index straight to
  // it.
  comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
  form->addWidget(comDj);
  box->addLayout(form);
  box->addLayout(adminui::confirmButtons(this, QStringLiteral("确定(F5)"), QStringLiteral("退出(Esc)"), [this] { accept(); }));
  // confirmButtons() creates the two buttons, and they are found by object name afterwards, so
  // those names must stay as they are.
  btnOK = findChild<QPushButton*>(QStringLiteral("btnOK"));
  btnCancel = findChild<QPushButton*>(QStringLiteral("btnCancel"));
  // The confirm key accepts the whole dialog, also while the customer list is open; a customer is
  // taken with the list's own button or by activating a row.
  setConfirmKey([this] { accept(); });
}

void TF_Ywyxstj_Cx::takeCustomer() {
  // With no rows left by the typed text there is nothing to take, and the earlier choice is kept.
  if (cxGridKhView->rowCount() == 0) return;
  customerSn_ = cxGridKhView->currentStr(QStringLiteral("kh_sn"));
  tKh->setText(cxGridKhView->currentStr(QStringLiteral("kh_name")));
}

reports::SalesStatsFilter TF_Ywyxstj_Cx::result() const {
  reports::SalesStatsFilter f;
  // A customer typed without choosing from the list filters nothing.
  if (!tKh->text().trimmed().isEmpty()) {
    f.customerSn = customerSn_;
    f.customerName = tKh->text().trimmed();
  }
  // The warehouse goes by its displayed name; the entry for all warehouses leaves the filter's
  // name unset.
  if (comCk->currentText() != QStringLiteral("所有仓库")) f.warehouseName = comCk->currentText();
  // An index of -1, no selection, becomes 0 and so means all documents; 退货单, the third entry,
  // gives 2.
  f.documentType = static_cast<reports::SalesDocumentType>(qMax(0, comDj->currentIndex()));
  return f;
}

// ---------------------------------------------------------------------------------------

TF_Ywyxstj::TF_Ywyxstj(QWidget* parent) : ReportScreen(parent) { build(); }

// Builds the top bar and both pages once. The bar serves both pages, so its actions ask which page
// and tab are in view before they act.
void TF_Ywyxstj::build() {
  QHBoxLayout* bar = nullptr;
  QVBoxLayout* box = setUpScreen("TF_Ywyxstj", "业务员销售统计", &bar);
  btnQuery = barButton(bar, "查询", "btnQuery");
  btnChakan = barButton(bar, "查看单据", "btnChakan");
  btn_Prin = barButton(bar, "打印", "btn_Prin");
  btn_Export = barButton(bar, "导出", "btn_Export");
  btn_Exit = barButton(bar, "退出", "btn_Exit");
  bar->addStretch();
  connect(btnQuery, &QPushButton::clicked, this, &TF_Ywyxstj::openQuery);
  connect(btnChakan, &QPushButton::clicked, this, &TF_Ywyxstj::viewCurrent);
  connect(btn_Prin, &QPushButton::clicked, this, &TF_Ywyxstj::printShown);
  connect(btn_Export, &QPushButton::clicked, this, [this] { exportShown(); });
  connect(btn_Exit, &QPushButton::clicked, this, &QDialog::reject);

  RzPageControl1 = documents::ui::named<QTabWidget>("RzPageControl1", this);
  RzPageControl1->addTab(buildFirstPage(), QStringLiteral("业务员销售明细"));
  RzPageControl1->addTab(buildSecondPage(), QStringLiteral("业务员业绩统计"));
  box->addWidget(RzPageControl1, 1);
  // Connected after the tabs are added, because the first addTab() already emits currentChanged.
  connect(RzPageControl1, &QTabWidget::currentChanged, this, &TF_Ywyxstj::pageChanged);
}

// Builds the sales page: shared filters on top and three tabs below. The first two tabs pair a
// list with the lines of its current row, and the third is a single grid of lines.
QWidget* TF_Ywyxstj::buildFirstPage() {
  auto* page = new QWidget(this);
  auto* box = new QVBoxLayout(page);
  auto* filters = new QHBoxLayout;
  buildDates(filters);
  filters->addWidget(new QLabel(QStringLiteral("业务员名称："), page));
  comUser = documents::ui::named<QComboBox>("comUser", page);
  filters->addWidget(comUser);
  auto* keyLabel = new QLabel(QStringLiteral("商品相关信息："), page);
  // Has no member of its own; activate() and subPageChanged() find it by this name to show it
  // together with tkey.
  keyLabel->setObjectName(QStringLiteral("labKey"));
  filters->addWidget(keyLabel);
  tkey = documents::ui::named<QLineEdit>("tkey", page);
  platform::installKeyCharFilter(tkey);
  filters->addWidget(tkey);
  btnSearch1 = adminui::button(QStringLiteral("统计(F2)"), QStringLiteral("btnSearch1"), page);
  connect(btnSearch1, &QPushButton::clicked, this, &TF_Ywyxstj::search);
  filters->addWidget(btnSearch1);
  filters->addStretch();
  box->addLayout(filters);

  RzPageControl2 = documents::ui::named<QTabWidget>("RzPageControl2", page);
  auto* documentsPage = new QWidget(page);
  auto* d = new QVBoxLayout(documentsPage);
  cxGrid1View = makeGrid("cxGrid1View", documentColumns(), documentsPage);
  d->addWidget(cxGrid1View, 1);
  d->addWidget(new QLabel(QStringLiteral("单据的详细信息："), documentsPage));
  labDj = documents::ui::named<QLabel>("labDj", documentsPage);
  d->addWidget(labDj);
  cxGrid2View = makeGrid("cxGrid2View", documentLineColumns(), documentsPage);
  d->addWidget(cxGrid2View, 1);
  RzPageControl2->addTab(documentsPage, QStringLiteral("销售单据表"));

  auto* goodsPage = new QWidget(page);
  auto* g = new QVBoxLayout(goodsPage);
  cxGrid3View = makeGrid("cxGrid3View", goodsSummaryColumns(), goodsPage);
  g->addWidget(cxGrid3View, 1);
  auto* goodsCaption = new QHBoxLayout;
  // This caption stays fixed, and labSp beside it receives the name of the current goods.
  goodsCaption->addWidget(new QLabel(QStringLiteral("商品销售明细："), goodsPage));
  labSp = documents::ui::named<QLabel>("labSp", goodsPage);
  goodsCaption->addWidget(labSp);
  goodsCaption->addStretch();
  g->addLayout(goodsCaption);
  cxGrid4View = makeGrid("cxGrid4View", goodsLineColumns(), goodsPage);
  g->addWidget(cxGrid4View, 1);
  RzPageControl2->addTab(goodsPage, QStringLiteral("销售商品汇总"));

  cxGrid5View = makeGrid("cxGrid5View", soldLineColumns(), page);
  RzPageControl2->addTab(cxGrid5View, QStringLiteral("销售商品明细"));
  box->addWidget(RzPageControl2, 1);

  // Connected last, so that adding the tabs does not run subPageChanged() on a half-built page.
  connect(RzPageControl2, &QTabWidget::currentChanged, this, &TF_Ywyxstj::subPageChanged);
  // Moving through the list is enough to refresh the lines below; no click on a button is needed.
  connect(cxGrid1View, &DataGrid::currentRowChanged, this, &TF_Ywyxstj::showDocumentLines);
  connect(cxGrid1View, &DataGrid::rowActivated, this, &TF_Ywyxstj::viewCurrent);
  connect(cxGrid3View, &DataGrid::currentRowChanged, this, &TF_Ywyxstj::showGoodsLines);
  cxGrid4View->setContextMenuPolicy(Qt::CustomContextMenu);
  // The lower grid gets an export menu of its own, since shownGrid() gives the upper one to the
  // bar's export button.
  connect(cxGrid4View, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { exportMenu(cxGrid4View, at); });
  return page;
}

QWidget* TF_Ywyxstj::buildSecondPage() {
  auto* page = new QWidget(this);
  auto* box = new QVBoxLayout(page);
  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("查询日期："), page));
  // This page has dates of its own, so its period can differ from the one on the sales page.
  tdate3 = documents::ui::named<QDateEdit>("tdate3", page);
  tdate4 = documents::ui::named<QDateEdit>("tdate4", page);
  for (QDateEdit* e : {tdate3, tdate4}) {
    e->setDisplayFormat(platform::kDateFormat);
    e->setCalendarPopup(true);
  }
  filters->addWidget(tdate3);
  filters->addWidget(new QLabel(QStringLiteral("至"), page));
  filters->addWidget(tdate4);
  btnMenu2 = adminui::button(QStringLiteral("▼"), QStringLiteral("btnMenu2"), page);
  PopupMenu_Date2 = new documents::ui::DatePresetMenu(this);
  PopupMenu_Date2->setObjectName(QStringLiteral("PopupMenu_Date2"));
  PopupMenu_Date2->attach(tdate3, tdate4);
  connect(btnMenu2, &QPushButton::clicked, this, [this] { PopupMenu_Date2->popupBelow(btnMenu2); });
  // A preset runs the statistics at once, while dates typed into the fields wait for the button or
  // F2.
  connect(PopupMenu_Date2, &documents::ui::DatePresetMenu::rangeChosen, this, [this] { runCommission(); });
  filters->addWidget(btnMenu2);
  filters->addWidget(new QLabel(QStringLiteral("业务员名称："), page));
  comUser1 = documents::ui::named<QComboBox>("comUser1", page);
  filters->addWidget(comUser1);
  comTcfs = documents::ui::named<QComboBox>("comTcfs", page);
  // currentCommissionSearch() passes the index of the chosen entry on as kindItem, so these
  // entries must not be reordered on their own.
  comTcfs->addItems({QStringLiteral("全部类别"), QStringLiteral("业务员按销售额提成"), QStringLiteral("业务员按毛利提成"),
                     QStringLiteral("商品按件数提成"), QStringLiteral("商品按销售额提成"), QStringLiteral("商品按毛利提成")});
  filters->addWidget(comTcfs);
  rBg = new QRadioButton(QStringLiteral("汇总表"), page);
  rBg->setObjectName(QStringLiteral("rBg"));
  rLr = new QRadioButton(QStringLiteral("明细表"), page);
  rLr->setObjectName(QStringLiteral("rLr"));
  // Both buttons have the same parent and so exclude each other; starting on the summary fits the
  // detail grid hidden below.
  rBg->setChecked(true);
  chkZp = checkBox("赠品不参与提成", "chkZp");
  btnSearch2 = adminui::button(QStringLiteral("统计(F2)"), QStringLiteral("btnSearch2"), page);
  for (QWidget* w : std::initializer_list<QWidget*>{rBg, rLr, chkZp, btnSearch2}) filters->addWidget(w);
  filters->addStretch();
  box->addLayout(filters);
  // Nothing is counted for a salesperson without a rate or a goods without a commission kind.
  auto* note = documents::ui::named<QLabel>("lNote2", page);
  note->setText(QStringLiteral("业务员按销售额或按毛利提成时，须在员工资料中设置大于0的提成比例；商品按件数、按比例或按毛利提成时，"
                               "须在商品资料中设置提成方式。两者都未设置时，业绩统计为空。"));
  note->setStyleSheet(QStringLiteral("color: blue;"));
  note->setWordWrap(true);
  box->addWidget(note);
  cxGrid6View = makeGrid("cxGrid6View", commissionSummaryColumns(), page);
  cxGrid7View = makeGrid("cxGrid7View", commissionDetailColumns(), page);
  box->addWidget(cxGrid6View, 1);
  box->addWidget(cxGrid7View, 1);
  cxGrid7View->hide();
  connect(btnSearch2, &QPushButton::clicked, this, &TF_Ywyxstj::runCommission);
  // clicked is used for both buttons and the gift box, so that setChecked() in pageChanged() does
  // not start a second run.
  connect(rBg, &QRadioButton::clicked, this, &TF_Ywyxstj::runCommission);
  connect(rLr, &QRadioButton::clicked, this, &TF_Ywyxstj::runCommission);
  connect(chkZp, &QCheckBox::clicked, this, &TF_Ywyxstj::runCommission);
  cxGrid6View->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid6View, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { exportMenu(cxGrid6View, at); });
  return page;
}

// Resets the screen at each showing and loads the first tab. Two flags are needed: guard_ has to
// fall before search() can run, while suppress_ stays up to the end and covers the tab changes.
void TF_Ywyxstj::activate() {
  suppress_ = true;
  guard_ = true;
  const documents::DateRange month = documents::monthToDate(platform::clock::today());
  tdate1->setDate(month.from);
  tdate2->setDate(month.to);
  // The customer filter is cleared at each showing; the warehouse and type filters stay.
  filter_.customerSn.clear();
  filter_.customerName.clear();
  labDj->clear();
  fillSalespeople(comUser);
  // Leaving the commission page emits currentChanged, and pageChanged() then enables the query
  // button again.
  RzPageControl1->setCurrentIndex(0);
  RzPageControl2->setCurrentIndex(0);
  tkey->clear();
  // Hidden here as well as in subPageChanged(), which is not called when the first tab was already
  // the current one.
  tkey->hide();
  findChild<QLabel*>(QStringLiteral("labKey"))->hide();
  applyRightsAndSettings();
  guard_ = false;
  search();
  suppress_ = false;
}

// Decides the columns of the first page and the detail of the second from the operator's rights
// and the settings. It runs before the first search of each showing, so no rows appear under the
// previous operator's columns.
void TF_Ywyxstj::applyRightsAndSettings() {
  const LoginState& s = loginState();
  const bool tax = taxColumnsShown(QStringLiteral("xs"));
  const bool colour = isTrue(s.setting(QStringLiteral("cs_cs026")));
  // The lists cover plain and gl_ names together and go to all five grids, although no grid has
  // every one of these fields.
  for (DataGrid* grid : {cxGrid1View, cxGrid2View, cxGrid3View, cxGrid4View, cxGrid5View}) {
    for (const QString& f : kCostFields) grid->setColumnVisible(f, s.canSeeCostPrice);
    // An operator with the sale right alone sees zje but neither cbj nor lr; with the cost right
    // alone, cbj but neither zje nor lr.
    for (const QString& f : kProfitFields) grid->setColumnVisible(f, s.canSeeCostPrice && s.canSeeSalePrice);
    for (const QString& f : kSaleFields) grid->setColumnVisible(f, s.canSeeSalePrice);
    for (const QString& f : kTaxFields) grid->setColumnVisible(f, tax);
    grid->setColumnVisible(QStringLiteral("color_name"), colour);
  }
  // The document list's margin stays hidden, as designed.
  cxGrid1View->setColumnVisible(QStringLiteral("lrl"), false);
  // On the commission detail the profit follows the cost right alone, unlike on the first page.
  cxGrid7View->setColumnVisible(QStringLiteral("gl_lr"), s.canSeeCostPrice);
  cxGrid7View->setColumnVisible(QStringLiteral("color_name"), colour);
  btn_Prin->setEnabled(s.canSeeCostPrice && s.canSeeSalePrice);
}

reports::SalesStatsSearch TF_Ywyxstj::currentSearch() const {
  reports::SalesStatsSearch s;
  s.range = {tdate1->date(), tdate2->date()};
  // The first page selects a salesperson by displayed name, so the text for all employees must
  // match the one in fillSalespeople().
  if (comUser->currentText() != QStringLiteral("所有员工")) s.salesperson = comUser->currentText();
  s.filter = filter_;
  s.key = tkey->text();
  return s;
}

reports::CommissionSearch TF_Ywyxstj::currentCommissionSearch() const {
  reports::CommissionSearch s;
  s.range = {tdate3->date(), tdate4->date()};
  // Here the key is passed instead of the name, and "-1" goes through for all employees.
  s.salesperson = comboKey(comUser1, comUser1->currentIndex());
  // No selection counts as the first entry, all kinds: an index of -1 becomes 0.
  s.kindItem = qMax(0, comTcfs->currentIndex());
  s.giftsOut = chkZp->isChecked();
  return s;
}

// Fills only the tab in view. The others keep older rows until they are turned to, and
// subPageChanged() then searches again with the filters of that moment.
void TF_Ywyxstj::search() {
  if (guard_) return;
  const reports::SalesStatsSearch s = currentSearch();
  switch (RzPageControl2->currentIndex()) {
    case 0:
      documents::ui::fillGrid(cxGrid1View, reports::salesDocuments(s));
      // Called directly so that the lower grid also follows when no row change is signalled, for
      // instance to empty it after a search without results.
      showDocumentLines();
      break;
    case 1:
      documents::ui::fillGrid(cxGrid3View, reports::salesGoodsSummary(s));
      showGoodsLines();
      break;
    default:
      documents::ui::fillGrid(cxGrid5View, reports::soldLines(s));
      break;
  }
}

// Follows the current row of the document list. An empty list clears both the lines and the
// caption, so nothing of an earlier document stays on screen.
void TF_Ywyxstj::showDocumentLines() {
  if (cxGrid1View->rowCount() == 0) {
    cxGrid2View->clear();
    labDj->clear();
    return;
  }
  const QString number = cxGrid1View->currentStr(QStringLiteral("djh"));
  labDj->setText(number + QStringLiteral("  ") + cxGrid1View->currentStr(QStringLiteral("uname")) + QStringLiteral("  ") +
                 cxGrid1View->currentStr(QStringLiteral("khname")));
  documents::ui::fillGrid(cxGrid2View, reports::salesDocumentLines(number));
}

void TF_Ywyxstj::showGoodsLines() {
  if (cxGrid3View->rowCount() == 0) {
    cxGrid4View->clear();
    labSp->clear();
    return;
  }
  labSp->setText(cxGrid3View->currentStr(QStringLiteral("g_name")));
  // Takes the current period, salesperson and filter along with the goods number, so that the
  // lines come from the same selection as the total above, as long as the filters have not been
  // altered since.
  documents::ui::fillGrid(cxGrid4View,
                          reports::salesGoodsLines(currentSearch(), cxGrid3View->currentStr(QStringLiteral("g_sn"))));
}

void TF_Ywyxstj::subPageChanged(int page) {
  // The goods key belongs to the sold lines tab, which has index 2; on the other tabs the field
  // and its label are hidden.
  const bool key = page == 2;
  tkey->setVisible(key);
  findChild<QLabel*>(QStringLiteral("labKey"))->setVisible(key);
  // Turning to a tab loads it; during activate() this is held back, as one search follows there
  // anyway.
  if (!suppress_) search();
}

// Entering the commission page starts it afresh: month to date, first salesperson entry, summary.
// The chosen commission kind and the gift box keep their state. The query button works only for
// the sales page.
void TF_Ywyxstj::pageChanged(int page) {
  btnQuery->setEnabled(page == 0);
  if (page != 1 || guard_) return;
  const documents::DateRange month = documents::monthToDate(platform::clock::today());
  tdate3->setDate(month.from);
  tdate4->setDate(month.to);
  fillSalespeople(comUser1);
  rBg->setChecked(true);
  runCommission();
}

// Runs the commission for the form chosen by the radio buttons and shows the grid that goes with
// it. The detail comes straight from a query, while the summary is computed as rows and put into
// the grid here.
void TF_Ywyxstj::runCommission() {
  const reports::CommissionSearch s = currentCommissionSearch();
  const bool summary = rBg->isChecked();
  cxGrid6View->setVisible(summary);
  cxGrid7View->setVisible(!summary);
  if (!summary) {
    documents::ui::fillGrid(cxGrid7View, reports::salespersonCommissionDetail(s));
    return;
  }
  QList<QVariantList> rows;
  for (const reports::CommissionRow& r : reports::salespersonCommission(s)) {
    // Twelve values in the order of commissionSummaryFields(); a value moved here without its
    // field would appear under the wrong caption.
    rows.append({r.salespersonSn, r.name, r.label, r.code, r.salesAmount, r.commissionableAmount, r.profit,
                 r.commissionableProfit, r.quantity, r.commission, r.threshold, r.rate});
  }
  cxGrid6View->setRows(reports::commissionSummaryFields(), rows);
}

void TF_Ywyxstj::openQuery() {
  // The dialog's filter is offered for the documents and the sold lines only, not for the goods
  // summary or the commission page.
  if (RzPageControl1->currentIndex() != 0 || RzPageControl2->currentIndex() == 1) return;
  // A new dialog each time: accepting it replaces the whole filter, including the warehouse and
  // type chosen before, while cancelling leaves filter_ as it was.
  TF_Ywyxstj_Cx dialog(this);
  if (platform::showModal(&dialog) != QDialog::Accepted) return;
  filter_ = dialog.result();
  search();
}

// Gives the main grid of what is in view, for printing and export. The lower grids are never
// returned; viewCurrent() and the context menu name them directly.
DataGrid* TF_Ywyxstj::shownGrid() const {
  if (RzPageControl1->currentIndex() == 1) return rBg->isChecked() ? cxGrid6View : cxGrid7View;
  switch (RzPageControl2->currentIndex()) {
    case 0:
      return cxGrid1View;
    case 1:
      return cxGrid3View;
    default:
      return cxGrid5View;
  }
}

void TF_Ywyxstj::viewCurrent() {
  if (RzPageControl1->currentIndex() == 1) {
    // The commission page previews no document; the button leads back to the document list, where
    // one can be chosen.
    RzPageControl1->setCurrentIndex(0);
    RzPageControl2->setCurrentIndex(0);
    return;
  }
  // Under the goods summary the number is the current sold line's.
  DataGrid* grid = RzPageControl2->currentIndex() == 1 ? cxGrid4View : shownGrid();
  if (grid->rowCount() == 0) return;
  // The document list keeps its number in djh, the line grids in gl_djh.
  const QString number = grid->currentStr(grid == cxGrid1View ? QStringLiteral("djh") : QStringLiteral("gl_djh"));
  static const QStringList viewed = {QStringLiteral("XS"), QStringLiteral("XT"), QStringLiteral("XH")};
  // Only numbers with one of these three prefixes have a preview here; others are passed over
  // silently.
  if (!viewed.contains(docnumber::prefixOf(number))) return;
  documents::ui::viewDocument(number, kSalesViewOptions, this);
}

// Prints the grid in view with a template chosen by page and tab. The dates on the print come from
// the page in view, as each page has its own pair.
void TF_Ywyxstj::printShown() {
  DataGrid* grid = shownGrid();
  if (grid->rowCount() == 0) return;
  QHash<QString, QString> vars = documents::companyPrintVariables();
  const bool second = RzPageControl1->currentIndex() == 1;
  vars.insert(QStringLiteral("date1"), (second ? tdate3 : tdate1)->date().toString(platform::kDateFormat));
  vars.insert(QStringLiteral("date2"), (second ? tdate4 : tdate2)->date().toString(platform::kDateFormat));
  QString templ;
  if (second) {
    templ = rBg->isChecked() ? QStringLiteral("ywyxstc") : QStringLiteral("ywylrtc");
  } else {
    if (!btn_Prin->isEnabled()) return;
    static const char* const templates[] = {"ywyxsdjb", "ywyxshzb", "ywyxsmxb"};
    static const char* const titles[] = {"销售明细单据表", "商品销售汇总表", "商品销售明细表"};
    // The tab index picks template and title, so both arrays must follow the order of the tabs.
    // Tab 1 with all employees gives ywyxshzb and the title 所有员工商品销售汇总表.
    const int sub = RzPageControl2->currentIndex();
    templ = QString::fromLatin1(templates[sub]);
    vars.insert(QStringLiteral("title"), comUser->currentText() + QString::fromUtf8(titles[sub]));
    // The document list is put in order of salesperson before printing, and the grid on screen is
    // sorted with it.
    if (sub == 0) grid->sortBy(QStringLiteral("uname"));
  }
  // The print takes its rows from the grid, so the ones not yet loaded are fetched first.
  grid->fetchAll();
  documents::ui::printGridList(templ, grid, vars, this);
}

bool TF_Ywyxstj::exportShown() {
  DataGrid* grid = shownGrid();
  grid->fetchAll();
  return grid->exportWithDialog(windowTitle());
}

void TF_Ywyxstj::exportMenu(DataGrid* grid, const QPoint& at) {
  if (grid->rowCount() == 0) return;
  // Lives on the stack: exec() returns only when the menu closes, so it exists as long as it is
  // needed.
  QMenu menu(this);
  QAction* action = menu.addAction(QStringLiteral("导出为Excel(&E)"));
  connect(action, &QAction::triggered, this, [grid, this] { grid->exportWithDialog(windowTitle()); });
  menu.exec(grid->mapToGlobal(at));
}

void TF_Ywyxstj::resizeEvent(QResizeEvent* event) {
  ReportScreen::resizeEvent(event);
  // The 36 pixels leave room for the captions above the lower grids: a panel height of 180 would
  // give grids of 144.
  const int grid = lowerPanelHeight(event->size().height(), 30) - 36;
  // The lower grids get a fixed height, so the upper ones, which have the stretch, take what
  // remains.
  for (DataGrid* g : {cxGrid2View, cxGrid4View}) g->setFixedHeight(grid);
}

// F2 runs the statistics of the page shown, as its button "统计(F2)" says: on the commission
// page a search of the hidden sales page would leave the commission grid standing for other
// dates than the ones shown.
bool TF_Ywyxstj::onKey(int key) {
  if (key == Qt::Key_F2) {
    if (RzPageControl1->currentIndex() == 1)
      runCommission();
    else
      search();
    return true;
  }
  return false;
}
