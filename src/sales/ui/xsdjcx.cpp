/*
 * Shows sales, returns and exchanges for a search in four views: documents, a summary, a line list
 * and a daily chart. The constructor builds the widgets on top of QueryScreen, then sets rights
 * and columns, and runs the query last. The lists get their data through small methods that return
 * the statements to run. The chart is drawn by drawChart from the current query or, once goods are
 * picked, from chartGoods_ and the two dates. The prefix of a document number steers how it is
 * printed and whether a receipt can be taken.
 */
#include "sales/ui/xsdjcx.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/printforms.h"
#include "core/rights.h"
#include "core/ui/adminui.h"
#include "core/ui/asking.h"
#include "db/datamodule.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/documentmoneydialog.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/printsink.h"
#include "documents/ui/queryscreen.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/grid/numberformat.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/gridmodel.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"
#include "sales/deliveryprint.h"
#include "sales/ui/deliverydescriptor.h"
#include "sales/ui/xsth_search.h"

using documents::ui::fillGrid;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using sales::SalesKindFilter;
using sales::SalesQueryView;

namespace {

using namespace documents::ui::columns;

bool xsdjcxSetting(const char* column) { return books::settingOn(QString::fromLatin1(column)); }

QList<GridColumn> xsdjcxDocumentColumns() {
  QList<GridColumn> c = sales::ui::salesDocumentViewColumns();
  c.insert(1, text("ls_fdmc", "制造单号", 100));
  // 付费方式 shown, 交货日期 after it.
  for (int i = 0; i < c.size(); ++i)
    if (c[i].field == QLatin1String("ls_yffs")) {
      c[i].visible = true;
      // The break must follow this insert: it ends the loop at the first match, before the changed
      // list is walked any further.
      c.insert(i + 1, text("ckrq", "交货日期"));
      break;
    }
  // Not shown, but returnedInFull reads it from the grid.
  c << hidden("ls_th");
  return c;
}

QList<GridColumn> xsdjcxDocumentLineColumns() {
  QList<GridColumn> c = sales::ui::deliveredLineColumns();
  for (GridColumn& col : c)
    if (col.field == QLatin1String("gl_dzl")) col.caption = QStringLiteral("打折率");
  // Both inserts go in front of the last column, which therefore stays last: a, b, z becomes a, b,
  // gl_fdmc, a_name, z.
  c.insert(c.size() - 1, text("gl_fdmc", "制造单号", 100));
  c.insert(c.size() - 1, text("a_name", "操作员", 70));
  return c;
}

QList<GridColumn> xsdjcxGoodsRowColumns() {
  QList<GridColumn> c = sales::ui::salesSummaryLowerColumns();
  c.insert(3, text("gl_fdmc", "制造单号", 100));
  // Index 6 already counts the column inserted at 3, so this lands in front of what was at index 5
  // in the shared list.
  c.insert(6, number("gl_lsj", "零售价", M));
  c << text("gc_name", "商品类别");
  return c;
}

QList<GridColumn> xsdjcxLineListColumns() {
  QList<GridColumn> c = sales::ui::salesDetailColumns();
  c.insert(2, text("gl_fdmc", "制造单号", 100));
  return c;
}

QList<GridColumn> xsdjcxChartGoodsColumns() {
  return {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("gc_name", "商品类别"),
          text("dw_name", "单位", 50),          text("gg_name", "规格型号"),      text("color_name", "颜色", 60),
          text("g_bz", "备注", 120)};
}

}  // namespace

TF_Xsdjcx::TF_Xsdjcx(QWidget* parent)
    : QueryScreen(parent, {.number = QStringLiteral("gl_djh"),
                           .partner = QStringLiteral("kh_name"),
                           .summed = {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                      QStringLiteral("hkje"), QStringLiteral("yhje"), QStringLiteral("ls_lr")},
                           .documentsExport = QStringLiteral("单据表(&Y)"),
                           .goodsRowsExport = QStringLiteral("单据明细表(&Z)")}) {
  QHBoxLayout* line = buildSearchLine("TF_Xsdjcx", QStringLiteral("销售退货查询"),
                                      QStringLiteral("按客户/单据号/单据备注查询："));
  PopupMenu_Date = dateMenu_;
  btnSearch2 = new QPushButton(QStringLiteral("查询(F2)"), this);
  btnSearch2->setObjectName(QStringLiteral("btnSearch2"));
  // Without this, Enter in an edit could press the button, since a QPushButton is auto-default
  // inside a QDialog.
  btnSearch2->setAutoDefault(false);
  connect(btnSearch2, &QPushButton::clicked, this, &TF_Xsdjcx::search);
  line->addWidget(btnSearch2);
  rDjb = addViewButton(line, "rDjb", QStringLiteral("单据表"));
  rHzb = addViewButton(line, "rHzb", QStringLiteral("汇总表"));
  rMxb = addViewButton(line, "rMxb", QStringLiteral("明细表"));
  rTjt = addViewButton(line, "rTjt", QStringLiteral("日销售统计图"));

  // The four views: the three lists, then the chart.
  buildLists({.documents = xsdjcxDocumentColumns(),
              .documentLines = xsdjcxDocumentLineColumns(),
              .goods = sales::ui::salesSummaryColumns(),
              .goodsRows = xsdjcxGoodsRowColumns(),
              .ledger = xsdjcxLineListColumns()});
  cxGrid2View->setToolTip(QStringLiteral("已做过“整单退货”的采购单，“类型”字段显示为红色文字。"));

  // The chart with its goods panel.
  auto* chartPage = new QWidget(pages);
  auto* box = new QVBoxLayout(chartPage);
  auto* chartLine = new QHBoxLayout;
  chartLine->addWidget(new QLabel(QStringLiteral("统计商品："), chartPage));
  tTjtKey = new QLineEdit(chartPage);
  tTjtKey->setObjectName(QStringLiteral("tTjtKey"));
  platform::installKeyCharFilter(tTjtKey);
  chartLine->addWidget(tTjtKey);
  btnGoods = new QToolButton(chartPage);
  btnGoods->setObjectName(QStringLiteral("btnGoods"));
  btnGoods->setText(QStringLiteral("…"));
  chartLine->addWidget(btnGoods);
  chartLine->addWidget(new QLabel(QStringLiteral("显示内容："), chartPage));
  comNr = new QComboBox(chartPage);
  comNr->setObjectName(QStringLiteral("comNr"));
  comNr->addItems({QStringLiteral("销售总金额"), QStringLiteral("销售总数量"), QStringLiteral("销售总毛利")});
  chartLine->addWidget(comNr);
  rZxt = new QRadioButton(QStringLiteral("以柱形图显示"), chartPage);
  rZxt->setObjectName(QStringLiteral("rZxt"));
  rQxt = new QRadioButton(QStringLiteral("以曲线图显示"), chartPage);
  rQxt->setObjectName(QStringLiteral("rQxt"));
  chartLine->addWidget(rZxt);
  chartLine->addWidget(rQxt);
  chartLine->addStretch();
  box->addLayout(chartLine);
  RzPanel_Goods = new QFrame(chartPage);
  RzPanel_Goods->setObjectName(QStringLiteral("RzPanel_Goods"));
  RzPanel_Goods->setFrameShape(QFrame::StyledPanel);
  auto* panel = new QVBoxLayout(RzPanel_Goods);
  cxGrid6View = documents::ui::queryGrid("cxGrid6View", xsdjcxChartGoodsColumns(), RzPanel_Goods);
  panel->addWidget(cxGrid6View, 1);
  auto* panelButtons = new QHBoxLayout;
  panelButtons->addStretch();
  btnKhOK = new QPushButton(QStringLiteral("确定(F5)"), RzPanel_Goods);
  btnKhOK->setObjectName(QStringLiteral("btnKhOK"));
  btnKhExit = new QPushButton(QStringLiteral("退出(Esc)"), RzPanel_Goods);
  btnKhExit->setObjectName(QStringLiteral("btnKhExit"));
  for (QPushButton* b : {btnKhOK, btnKhExit}) {
    b->setAutoDefault(false);
    panelButtons->addWidget(b);
  }
  panel->addLayout(panelButtons);
  box->addWidget(RzPanel_Goods, 1);
  RzPanel_Goods->hide();
  DBChart_Tjh = new QChartView(chartPage);
  DBChart_Tjh->setObjectName(QStringLiteral("DBChart_Tjh"));
  DBChart_Tjh->chart()->setTitle(QStringLiteral("日销售统计图"));
  DBChart_Tjh->chart()->legend()->hide();
  box->addWidget(DBChart_Tjh, 3);
  pages->addWidget(chartPage);

  connect(comNr, &QComboBox::currentIndexChanged, this, [this] { drawChart(); });
  // A switch between bars and curve toggles both radio buttons. Only the one switched on draws, so
  // the chart is built once.
  connect(rZxt, &QRadioButton::toggled, this, [this](bool on) {
    if (on) drawChart();
  });
  connect(rQxt, &QRadioButton::toggled, this, [this](bool on) {
    if (on) drawChart();
  });
  connect(btnGoods, &QToolButton::clicked, RzPanel_Goods, &QWidget::show);
  // textEdited reports typing only, not setText or clear, so filling in the picked name does not
  // reopen the panel. The text is trimmed and upper-cased for the filter, so ab1 with a trailing
  // space becomes AB1.
  connect(tTjtKey, &QLineEdit::textEdited, this, [this](const QString& t) {
    RzPanel_Goods->show();
    cxGrid6View->filterContains({QStringLiteral("g_jm"), QStringLiteral("g_name"), QStringLiteral("g_sn")},
                                t.trimmed().toUpper());
  });
  connect(btnKhOK, &QPushButton::clicked, this, &TF_Xsdjcx::takeChartGoods);
  connect(cxGrid6View, &DataGrid::rowActivated, this, &TF_Xsdjcx::takeChartGoods);
  connect(btnKhExit, &QPushButton::clicked, RzPanel_Goods, &QWidget::hide);

  // The buttons: those after "取消审核" close up when one is hidden.
  btn_ChaKan = addButton("btn_ChaKan", "查看单据", &TF_Xsdjcx::viewDocument);
  btn_Zdth = addButton("btn_Zdth", "整单退货", &TF_Xsdjcx::pickWholeReturn);
  // Has no handler of its own; addKindFilter below gives it the menu.
  btn_GuoLv = addButton("btn_GuoLv", "数据过滤");
  btn_Lxdy = addButton("btn_Lxdy", "连续打印", &TF_Xsdjcx::continuousPrint);
  btn_UnChkAll = addButton("btn_UnChkAll", "全部取消", &TF_Xsdjcx::cancelEvery);
  btn_UnChk = addButton("btn_UnChk", "取消审核", &TF_Xsdjcx::cancelCurrent);
  btn_Fukuan = addButton("btn_Fukuan", "销售收款", &TF_Xsdjcx::receiveCurrent);
  btn_ChaZhao = addButton("btn_ChaZhao", "高级查询", &TF_Xsdjcx::advancedSearch);
  btn_Prin = addButton("btn_Prin", "打印", &TF_Xsdjcx::printList);
  btn_Export = addButton("btn_Export", "导出", &TF_Xsdjcx::exportView);
  btn_Exit = addButton("btn_Exit", "退出", &QDialog::reject);
  layButtons();

  PopupMenu_Filter = addKindFilter(btn_GuoLv, {QStringLiteral("所有单据(&W)"), QStringLiteral("销售单(&X)"),
                                     QStringLiteral("退货单(&Y)"), QStringLiteral("欠款单据查询(&Z)")});
  PopupMenu_Export = new QMenu(btn_Export);
  barPopupMenu = buildListMenu(QStringLiteral("单据收款(&Y)"), [this] { receiveCurrent(); });
  actions_ = {.unChk = btn_UnChk, .unChkAll = btn_UnChkAll, .zdth = btn_Zdth, .settle = btn_Fukuan,
              .exportButton = btn_Export, .exportMenu = PopupMenu_Export, .listMenu = barPopupMenu};

  // Opening: the previous month's first day to today, the document list, quantity bars.
  {
    // Index 1 is the quantity, xssl in drawChart. Blocking the signal here, and that of rZxt
    // below, keeps the opening state from calling drawChart before the first query has run.
    const QSignalBlocker quiet(comNr);
    comNr->setCurrentIndex(1);
  }
  {
    const QSignalBlocker quiet(rZxt);
    rZxt->setChecked(true);
  }
  // The goods panel is filled here; typing in tTjtKey then only filters these rows.
  fillGrid(cxGrid6View, sales::chartGoodsList());
  applyRightsAndColumns();
  openQuery();
}

TF_Xsdjcx::~TF_Xsdjcx() = default;

void TF_Xsdjcx::applyRightsAndColumns() {
  const LoginState& s = loginState();
  const QString xsgl = QStringLiteral("xsgl");
  // Any one of the rights 11, 12 and 16 enables cancelling the current document, while cancelling
  // all needs the three together: a user with only 11 gets btn_UnChk but not btn_UnChkAll.
  btn_UnChk->setEnabled(hasPermission(xsgl, 11) || hasPermission(xsgl, 12) || hasPermission(xsgl, 16));
  btn_UnChkAll->setEnabled(hasPermission(xsgl, 11) && hasPermission(xsgl, 12) && hasPermission(xsgl, 16));
  btn_Zdth->setEnabled(hasPermission(xsgl, 2));
  const bool receipts = xsdjcxSetting("cs_zerocost");
  applyActionRights(receipts);

  const bool cost = s.canSeeCostPrice;
  const bool sale = s.canSeeSalePrice;
  const bool tax = taxColumnsShown(QStringLiteral("xs"));
  const bool freight = xsdjcxSetting("cs_kddy");
  const QStringList costFields{"gl_cbj", "gl_zcb"};
  const QStringList profitFields{"ls_lr", "lr", "lrl", "gl_lr"};
  const QStringList taxFields{"gl_je", "gl_tax", "gl_taxdj", "gl_taxje", "je", "taxje"};
  // The first matching rule decides a column. Cost fields need the cost right; profit fields need
  // both rights, as profit and one price give away the other. Tax fields need the tax columns
  // switched on and, if they hold money, the sale price right too. Other money columns need the
  // sale price right, except gl_lsj, ls_yf and ls_bzf, on which settings decide below.
  for (DataGrid* g : {cxGrid2View, cxGrid3View, cxGrid4View, cxGrid1View, cxGrid5View})
    for (const GridColumn& c : g->columns()) {
      if (costFields.contains(c.field))
        g->setColumnVisible(c.field, cost);
      else if (profitFields.contains(c.field))
        g->setColumnVisible(c.field, cost && sale);
      else if (taxFields.contains(c.field))
        g->setColumnVisible(c.field, tax && (sale || c.kind != M));
      else if (c.kind == M && c.field != QLatin1String("gl_lsj") && c.field != QLatin1String("ls_yf") &&
               c.field != QLatin1String("ls_bzf"))
        g->setColumnVisible(c.field, sale);
    }
  cxGrid3View->setColumnVisible(QStringLiteral("gl_dzl"),
                                isPriceFeatureOn(s.setting(QStringLiteral("cs_jhzk")), QStringLiteral("xs")));
  for (DataGrid* g : {cxGrid3View, cxGrid1View, cxGrid5View})
    g->setColumnVisible(QStringLiteral("gl_lsj"), xsdjcxSetting("cs_lsj"));
  // Also decides on ls_yffs, which xsdjcxDocumentColumns made visible: it stays so only with
  // cs_kddy on.
  for (const char* f : {"ls_yf", "ls_bzf", "ls_yffs"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), freight);
  cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), xsdjcxSetting("cs_ysdh"));
  cxGrid5View->setColumnVisible(QStringLiteral("gl_djh2"), xsdjcxSetting("cs_ysdh"));
  cxGrid2View->setColumnVisible(QStringLiteral("ht_sn"), xsdjcxSetting("cs_ht"));
  // Set after the loop, so that this stricter rule, receipts switched on as well as the sale price
  // right, has the last word.
  cxGrid2View->setColumnVisible(QStringLiteral("hkje"), receipts && sale);
  btn_Prin->setVisible(cost && sale);
}

// ---------------------------------------------------------------------------
// Searching

Statement TF_Xsdjcx::listRows() const { return sales::salesDocRows(query()); }
Statement TF_Xsdjcx::listTotals() const { return sales::salesDocTotals(query()); }
// Takes the number alone: the search's filters are not passed on for a document's own lines,
// unlike for the goods rows below.
Statement TF_Xsdjcx::documentLines(const QString& number) const { return sales::salesDocLedgerRows(number); }
Statement TF_Xsdjcx::goodsRows(const QString& goodsSn) const { return sales::salesDocGoodsRows(goodsSn, query()); }

void TF_Xsdjcx::showOther() {
  {
    const QSignalBlocker quiet(tTjtKey);
    tTjtKey->clear();
  }
  // With no goods chosen drawChart goes back to the whole query. In another view it only empties
  // the chart.
  chartGoods_.clear();
  drawChart();
}

void TF_Xsdjcx::advancedSearch() {
  if (view() == SalesQueryView::Chart) return;
  applyCriteria(documents::ui::askQueryCriteria<TF_Xsth_Search>(this));
}

// True for a sale whose hidden ls_th is 1; a row of another type gives false even with a 1 there.
bool TF_Xsdjcx::returnedInFull(int row) const {
  return cxGrid2View->str(row, QStringLiteral("gtype")) == QStringLiteral("商品销售") &&
         cxGrid2View->str(row, QStringLiteral("ls_th")) == QLatin1String("1");
}

// ---------------------------------------------------------------------------
// The chart

void TF_Xsdjcx::chartGoods(const QString& goodsSn) {
  // Kept apart from tTjtKey, which shows the name and not the code. Later redraws for another
  // measure or chart form use the same goods until showOther clears it.
  chartGoods_ = goodsSn;
  drawChart();
}

void TF_Xsdjcx::takeChartGoods() {
  // With no row to take, for instance after a filter without matches, nothing changes and the
  // panel stays open.
  if (cxGrid6View->rowCount() == 0 || cxGrid6View->currentRow() < 0) return;
  {
    const QSignalBlocker quiet(tTjtKey);
    tTjtKey->setText(cxGrid6View->currentStr(QStringLiteral("g_name")));
  }
  RzPanel_Goods->hide();
  chartGoods(cxGrid6View->currentStr(QStringLiteral("g_sn")));
}

// Builds the whole chart anew on each call. Old series, axes and points are removed before the
// view is tested, so that outside the chart view nothing stale is left behind.
void TF_Xsdjcx::drawChart() {
  QChart* chart = DBChart_Tjh->chart();
  chart->removeAllSeries();
  // axes() returns a list of its own, so axes can be removed inside the loop. removeAxis hands the
  // axis back to the caller, so without the delete each redraw would leak the old ones.
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  chart->legend()->hide();
  chartPoints_.clear();
  if (view() != SalesQueryView::Chart) return;
  // For chosen goods only the two dates apply; the other search criteria count only for the whole
  // query.
  const Statement st = chartGoods_.isEmpty() ? sales::salesDocRows(query())
                                             : sales::goodsChartRows(chartGoods_, {tdate1->date(), tdate2->date()});
  // Index 0 is the amount and 1 the quantity; anything else takes the profit. The order must match
  // the items added to comNr.
  const QString field = comNr->currentIndex() == 0   ? QStringLiteral("xsje")
                        : comNr->currentIndex() == 1 ? QStringLiteral("xssl")
                                                     : QStringLiteral("xslr");
  const books::Rows rows = books::select(st.sql, st.params);
  QStringList days;
  for (int i = 0; i < rows.size(); ++i) {
    days << rows.str(i, QStringLiteral("ls_xsrq"));
    chartPoints_ << qMakePair(days.last(), rows.num(i, field));
  }
  auto* x = new QBarCategoryAxis;
  x->append(days);
  auto* y = new QValueAxis;
  y->setTitleText(comNr->currentText());
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  // Both start at 0, so the axis always includes zero: 30 and 50 give 0 to 50, -20 and 40 give -20
  // to 40. With no rows or only zeros the range would be empty, so it becomes 0 to 1.
  double low = 0, high = 0;
  for (const auto& p : chartPoints_) {
    low = std::min(low, p.second);
    high = std::max(high, p.second);
  }
  y->setRange(low, high > low ? high : low + 1);
  if (rZxt->isChecked()) {
    auto* set = new QBarSet(comNr->currentText());
    for (const auto& p : chartPoints_) set->append(p.second);
    auto* bars = new QBarSeries;
    bars->append(set);
    bars->setLabelsVisible(true);
    chart->addSeries(bars);
    bars->attachAxis(x);
    bars->attachAxis(y);
  } else {
    auto* curve = new QLineSeries;
    // A line series has no categories of its own. The category axis puts category i at x = i, so
    // using the index sets each point over its day.
    for (int i = 0; i < chartPoints_.size(); ++i) curve->append(i, chartPoints_.at(i).second);
    chart->addSeries(curve);
    curve->attachAxis(x);
    curve->attachAxis(y);
  }
}

// ---------------------------------------------------------------------------
// Printing

void TF_Xsdjcx::printDocument(const QString& number) {
  if (number.isEmpty()) return;
  platform::report::Report report;
  // Stays false for a number with none of the three prefixes or when the preparation fails, and
  // then nothing is sent.
  bool ready = false;
  // The prefix picks the way: XS uses the delivery's own preparation, after a template choice if
  // one is wanted; XT takes the return template from the login state, or xsth if that is empty; XH
  // has the fixed template xshh.
  if (docnumber::hasPrefix(number, "XS")) {
    if (documents::templateChooserWanted(sales::deliveryKind(), continuousPrinting_))
      documents::ui::choosePrintTemplate(QString::fromLatin1(sales::deliveryKind().templates.chooserKind), this);
    ready = sales::prepareStoredPrint(report, number);
  } else if (docnumber::hasPrefix(number, "XT")) {
    const QString chosen = loginState().printTemplateNames.salesReturn;
    ready = prepareDocumentPrint(report, printTemplateBaseName(chosen.isEmpty() ? QStringLiteral("xsth") : chosen),
                                 number);
  } else if (docnumber::hasPrefix(number, "XH")) {
    ready = prepareDocumentPrint(report, QStringLiteral("xshh"), number);
  }
  if (ready)
    documents::ui::sendReport(report, printDirect_ ? documents::ui::PrintWay::Direct : documents::ui::PrintWay::Preview,
                              this);
  // Direct printing holds for one document: the flag is dropped even when nothing was ready, so
  // the next one goes to the preview unless it is set again.
  printDirect_ = false;
}

void TF_Xsdjcx::printList() {
  if (view() == SalesQueryView::Chart) return;
  // Each list view has its own template, the last one serving the line list. The chart has none
  // and has already returned.
  const QString templ = view() == SalesQueryView::Documents ? QStringLiteral("xsdjcxdjb")
                        : view() == SalesQueryView::Summary ? QStringLiteral("xsdjcxhzb")
                                                            : QStringLiteral("xsthmxb");
  QHash<QString, QString> vars = sales::listPrintVariables(sales::DeliveryList::Summary, tdate1->date(),
                                                           tdate2->date(), QString());
  documents::ui::printGridList(templ, viewGrid(), vars, this);
}

// ---------------------------------------------------------------------------
// Cancelling, receiving, returning

documents::BatchSummary TF_Xsdjcx::cancelListed(const QStringList& numbers,
                                                const documents::AskQuestion& ask) const {
  return sales::cancelSalesAndReturns(numbers, ask);
}

void TF_Xsdjcx::receiveCurrent() {
  // An exchange takes no receipt here.
  if (view() == SalesQueryView::Documents && cxGrid2View->rowCount() > 0 &&
      docnumber::hasPrefix(cxGrid2View->currentStr(QStringLiteral("gl_djh")), "XH"))
    return;
  // Views other than the document list also get this far, and the first text is the message that
  // receipts are taken only there. The callback reports success only when the receipt dialog
  // returns a value.
  settleCurrent(QStringLiteral("收款只能在“单据表”进行！"), &sales::receiptNeededRefusal,
                [this](const QString& number) { return documents::ui::documentReceiptDialog()(this, number).has_value(); });
}

QString TF_Xsdjcx::wholeReturnPick(const QString& number, docs::DocTarget* target) const {
  return sales::salesWholeReturnPick(number, target);
}

// ---------------------------------------------------------------------------
// Keys

void TF_Xsdjcx::keyPressEvent(QKeyEvent* event) {
  // An open goods panel takes F5 and Esc first. Without the return, Esc would go on to the base
  // and could close the whole screen instead of just the panel.
  if (RzPanel_Goods->isVisibleTo(this) && view() == SalesQueryView::Chart) {
    if (event->key() == Qt::Key_F5) {
      takeChartGoods();
      return;
    }
    if (event->key() == Qt::Key_Escape) {
      RzPanel_Goods->hide();
      return;
    }
  }
  QueryScreen::keyPressEvent(event);
}
