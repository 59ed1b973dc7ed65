#include "purchasing/ui/jthcx.h"

#include <QComboBox>
#include <array>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/ui/adminui.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/printsink.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/queryscreen.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/grid/numberformat.h"
#include "platform/ui/grid/gridmodel.h"
#include "db/datamodule.h"
#include "platform/ui/keyfilter.h"
#include "platform/ui/modalhost.h"
#include "purchasing/receiptprint.h"
#include "purchasing/receipts.h"
#include "purchasing/returnprint.h"
#include "purchasing/returns.h"
#include "purchasing/ui/cgth_zdth_search.h"
#include "purchasing/ui/receiptdescriptor.h"
#include "purchasing/ui/screenfill.h"
#include "purchasing/ui/yfkgl_fk.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using purchasing::KindFilter;
using purchasing::ui::fillGrid;
using purchasing::ui::purchaseRight;
using purchasing::ui::settingOn;

namespace {

using namespace purchasing::ui::columns;

QList<GridColumn> jthcxDocumentColumns() {
  return {counted(text("djh", "单据号", 124)), text("rq", "开单日期", 138),         text("ghs_name", "供货商名称", 180),
          text("ck_name", "仓库名称"),         number("yfje", "应付金额", M, true), number("sfje", "实付金额", M, true),
          number("wfje", "欠款金额", M, true), number("hkje", "付款金额", M, true), number("yhje", "优惠金额", M, true),
          text("gtype", "单据类型"),           number("j_yf", "运费", M, true),     number("j_bzf", "包装费", M, true),
          text("j_yffs", "付费方式"),          text("ht_sn", "合同编号"),           text("checker", "审核人", 70),
          text("chkrq", "审核日期"),           text("u_name", "经办人", 70),        text("a_name", "操作员", 70),
          text("gl_djh2", "原始单号"),         text("dnote", "备注", 120)};
}

QList<GridColumn> jthcxGoodsRowColumns() {
  QList<GridColumn> c = goodsSummaryLowerColumns();
  c.insert(c.size() - 4, text("gc_name", "商品类别"));
  return c;
}

}  // namespace

TF_Jthcx::TF_Jthcx(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Jthcx"));
  setWindowTitle(QStringLiteral("进退货查询"));
  adminui::applyFontSize(this);
  auto* page = new QVBoxLayout(this);

  // The search line.
  auto* line = new QHBoxLayout;
  const documents::ui::QuerySearchBar bar = documents::ui::buildQuerySearchBar(
      this, line, QStringLiteral("按供货商/单据号/单据备注查询："), [this] { search(); });
  tdate1 = bar.tdate1;
  tdate2 = bar.tdate2;
  btnMenu = bar.btnMenu;
  dateMenu = bar.dateMenu;
  comRq = bar.comRq;
  comSort = bar.comSort;
  tchkKey = bar.tchkKey;
  rDjb = new QRadioButton(QStringLiteral("单据表"), this);
  rDjb->setObjectName(QStringLiteral("rDjb"));
  rHzb = new QRadioButton(QStringLiteral("汇总表"), this);
  rHzb->setObjectName(QStringLiteral("rHzb"));
  rMxb = new QRadioButton(QStringLiteral("明细表"), this);
  rMxb->setObjectName(QStringLiteral("rMxb"));
  rDjb->setChecked(true);
  for (QRadioButton* r : {rDjb, rHzb, rMxb}) {
    line->addWidget(r);
    connect(r, &QRadioButton::clicked, this, [this, r] {
      setView(r == rDjb   ? purchasing::QueryView::Documents
              : r == rHzb ? purchasing::QueryView::Summary
                          : purchasing::QueryView::Detail);
    });
  }
  page->addLayout(line);

  // The three views.
  const documents::ui::QueryListPages views = documents::ui::buildQueryListPages(
      this,
      {.documents = jthcxDocumentColumns(),
       .documentLines = ledgerLineColumns(),
       .goods = goodsSummaryColumns(),
       .goodsRows = jthcxGoodsRowColumns(),
       .ledger = ledgerDetailColumns()},
      [this] { loadDocumentLines(); }, [this] { loadGoodsRows(); }, [this] { viewDocument(); });
  pages = views.pages;
  cxGrid2View = views.cxGrid2View;
  ghsname = views.ghsname;
  cxGrid3View = views.cxGrid3View;
  cxGrid4View = views.cxGrid4View;
  gname = views.gname;
  cxGrid1View = views.cxGrid1View;
  cxGrid5View = views.cxGrid5View;
  cxGrid2View->view()->setItemDelegate(new documents::ui::CellColourDelegate(
      cxGrid2View, [this](int row, const QString& field) { return documentCellColour(row, field); }));
  page->addWidget(pages, 1);

  // The buttons.
  auto* row = new QHBoxLayout;
  page->addLayout(row);
  buttonRow_.clear();
  btnQuery = addButton("btnQuery", "查询(F2)", &TF_Jthcx::search);
  btnView = addButton("btnView", "查看单据", &TF_Jthcx::viewDocument);
  btnSearch = addButton("btnSearch", "高级查询", &TF_Jthcx::advancedSearch);
  btnPrint = addButton("btnPrint", "打印", &TF_Jthcx::printList);
  btnZdth = addButton("btnZdth", "整单退货", &TF_Jthcx::pickWholeReturn);
  btnExport = addButton("btnExport", "导出", &TF_Jthcx::exportView);
  btnFilter = addButton("btnFilter", "数据过滤", nullptr);
  btnUnChk = addButton("btnUnChk", "取消审核", &TF_Jthcx::cancelCurrent);
  btnPay = addButton("btnPay", "采购付款", &TF_Jthcx::payCurrent);
  btnUnChkAll = addButton("btnUnChkAll", "全部取消", &TF_Jthcx::cancelEvery);
  btnPrintAll = addButton("btnPrintAll", "连续打印", &TF_Jthcx::continuousPrint);
  btnExit = addButton("btnExit", "退出", nullptr);
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
  for (QPushButton* b : buttonRow_) row->addWidget(b);
  row->addStretch();

  filterMenu = documents::ui::kindFilterMenu(
      btnFilter,
      {QStringLiteral("所有单据(&W)"), QStringLiteral("进货单(&X)"), QStringLiteral("退货单(&Y)"),
       QStringLiteral("欠款单据查询(&Z)")},
      [this](int i) {
        setKindFilter(std::array{KindFilter::All, KindFilter::Receipts, KindFilter::Returns, KindFilter::Owing}[i]);
      });
  exportMenu = new QMenu(btnExport);

  listMenu = new QMenu(this);
  connect(listMenu->addAction(QStringLiteral("取消审核(&W)")), &QAction::triggered, this, &TF_Jthcx::cancelCurrent);
  connect(listMenu->addAction(QStringLiteral("整单退货(&X)")), &QAction::triggered, this, &TF_Jthcx::pickWholeReturn);
  connect(listMenu->addAction(QStringLiteral("单据付款(&Y)")), &QAction::triggered, this, &TF_Jthcx::payCurrent);
  cxGrid2View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid2View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    if (cxGrid2View->rowCount() > 0) listMenu->popup(cxGrid2View->view()->viewport()->mapToGlobal(at));
  });
  detailMenu = new QMenu(this);
  connect(detailMenu->addAction(QStringLiteral("退货(&Z)")), &QAction::triggered, this, &TF_Jthcx::pickWholeReturn);
  cxGrid3View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid3View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    detailMenu->actions().first()->setEnabled(cxGrid3View->rowCount() > 0);
    detailMenu->popup(cxGrid3View->view()->viewport()->mapToGlobal(at));
  });

  // Opening: the previous month's first day to today, every document, no advanced filter.
  documents::ui::openQuerySearchBar(bar);
  applyRightsAndColumns();
  resize(1000, 680);
  search();
}

TF_Jthcx::~TF_Jthcx() = default;

QPushButton* TF_Jthcx::addButton(const char* name, const char* caption, void (TF_Jthcx::*action)()) {
  auto* b = new QPushButton(QString::fromUtf8(caption), this);
  b->setObjectName(QString::fromLatin1(name));
  b->setAutoDefault(false);
  if (action) connect(b, &QPushButton::clicked, this, action);
  buttonRow_ << b;
  return b;
}

void TF_Jthcx::applyRightsAndColumns() {
  const LoginState& s = loginState();
  btnUnChk->setEnabled(purchaseRight(10) || purchaseRight(11));
  btnUnChkAll->setEnabled(purchaseRight(10) && purchaseRight(11));
  btnZdth->setEnabled(purchaseRight(2));
  listMenu->actions().at(0)->setEnabled(btnUnChk->isEnabled());
  listMenu->actions().at(1)->setEnabled(btnZdth->isEnabled());
  const bool pays = settingOn("cs_barunique");
  btnPay->setVisible(pays);
  listMenu->actions().at(2)->setVisible(pays);
  cxGrid2View->setColumnVisible(QStringLiteral("hkje"), pays);

  const bool prices = s.canSeeCostPrice;
  const bool tax = isPriceFeatureOn(s.setting(QStringLiteral("cs_hs")), QStringLiteral("cj"));
  const bool freight = settingOn("cs_kddy");
  for (DataGrid* g : {cxGrid2View, cxGrid3View, cxGrid4View, cxGrid1View, cxGrid5View})
    for (const GridColumn& c : g->columns()) {
      if (c.kind == M && !prices) g->setColumnVisible(c.field, false);
      if (c.field == QLatin1String("gl_je") || c.field == QLatin1String("gl_tax") ||
          c.field == QLatin1String("gl_taxdj") || c.field == QLatin1String("gl_taxje") ||
          c.field == QLatin1String("je") || c.field == QLatin1String("taxje"))
        g->setColumnVisible(c.field, tax && (prices || c.kind != M));
    }
  cxGrid3View->setColumnVisible(QStringLiteral("gl_dzl"), settingOn("cs_jhzk") && prices);
  for (const char* f : {"j_yf", "j_bzf"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), freight && prices);
  cxGrid2View->setColumnVisible(QStringLiteral("j_yffs"), freight);
  cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), settingOn("cs_ysdh"));
  cxGrid5View->setColumnVisible(QStringLiteral("gl_djh2"), settingOn("cs_ysdh"));
  cxGrid2View->setColumnVisible(QStringLiteral("ht_sn"), settingOn("cs_ht"));
  btnPrint->setVisible(prices);
}

// ---------------------------------------------------------------------------
// Searching

purchasing::QueryView TF_Jthcx::view() const {
  return rHzb->isChecked()   ? purchasing::QueryView::Summary
         : rMxb->isChecked() ? purchasing::QueryView::Detail
                             : purchasing::QueryView::Documents;
}

void TF_Jthcx::setView(purchasing::QueryView v) {
  (v == purchasing::QueryView::Summary ? rHzb : v == purchasing::QueryView::Detail ? rMxb : rDjb)->setChecked(true);
  pages->setCurrentIndex(int(v));
  search();
}

void TF_Jthcx::setKindFilter(KindFilter kind) {
  kind_ = kind;
  search();
}

purchasing::ReceiptReturnQuery TF_Jthcx::query() const {
  return {.view = view(),
          .range = {tdate1->date(), tdate2->date()},
          .byCheckDate = comRq->currentIndex() == 1,
          .newestFirst = comSort->currentIndex() == 0,
          .text = tchkKey->text(),
          .kind = kind_,
          .advanced = advanced_};
}

DataGrid* TF_Jthcx::viewGrid() const {
  switch (view()) {
    case purchasing::QueryView::Summary:
      return cxGrid4View;
    case purchasing::QueryView::Detail:
      return cxGrid5View;
    default:
      return cxGrid2View;
  }
}

void TF_Jthcx::search() {
  pages->setCurrentIndex(int(view()));
  DataGrid* g = viewGrid();
  if (g == cxGrid2View)
    fillDocumentList();
  else
    fillGrid(g, purchasing::receiptReturnRows(query()));
  if (g == cxGrid2View) loadDocumentLines();
  if (g == cxGrid4View) loadGoodsRows();
  g->setFocus();
}

void TF_Jthcx::fillDocumentList() {
  const purchasing::ReceiptReturnQuery q = query();
  documents::ui::fillListWithTotals(cxGrid2View, purchasing::receiptReturnRows(q), purchasing::receiptReturnTotals(q),
                                    QStringLiteral("djh"),
                                    {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                     QStringLiteral("hkje"), QStringLiteral("yhje")});
}

void TF_Jthcx::loadDocumentLines() {
  ghsname->clear();
  if (cxGrid2View->rowCount() == 0 || cxGrid2View->currentRow() < 0) {
    cxGrid3View->clear();
    return;
  }
  const QString number = cxGrid2View->currentStr(QStringLiteral("djh"));
  ghsname->setText(number + QStringLiteral("  ") + cxGrid2View->currentStr(QStringLiteral("ghs_name")));
  fillGrid(cxGrid3View, purchasing::receiptLedgerRows(number));
}

void TF_Jthcx::loadGoodsRows() {
  gname->clear();
  if (cxGrid4View->rowCount() == 0 || cxGrid4View->currentRow() < 0) {
    cxGrid1View->clear();
    return;
  }
  gname->setText(cxGrid4View->currentStr(QStringLiteral("g_name")));
  fillGrid(cxGrid1View, purchasing::receiptReturnGoodsRows(cxGrid4View->currentStr(QStringLiteral("g_sn")), query()));
}

void TF_Jthcx::advancedSearch() {
  const std::optional<purchasing::ui::QuerySearchCriteria> c = purchasing::ui::askQueryCriteria(this);
  if (!c) return;
  tdate1->setDate(c->from);
  tdate2->setDate(c->to);
  tchkKey->setText(c->partnerText);
  advanced_ = {.warehouseSn = c->warehouseSn, .operatorName = c->operatorName, .classCode = c->classCode};
  search();
}

QColor TF_Jthcx::documentCellColour(int row, const QString& field) const {
  if (field == QLatin1String("gtype"))
    return cxGrid2View->str(row, QStringLiteral("djh")).startsWith(QLatin1String("CJ")) &&
                   cxGrid2View->str(row, QStringLiteral("j_th")) == QLatin1String("1")
               ? QColor(Qt::red)
               : QColor();
  if (field == QLatin1String("hkje") && !books::isZero(cxGrid2View->num(row, field))) return QColor(Qt::blue);
  if (field == QLatin1String("wfje") && !books::isZero(cxGrid2View->num(row, field))) return QColor(Qt::red);
  return {};
}

// ---------------------------------------------------------------------------
// Printing

QString TF_Jthcx::currentNumber() const {
  switch (view()) {
    case purchasing::QueryView::Summary:
      return cxGrid1View->rowCount() > 0 ? cxGrid1View->currentStr(QStringLiteral("gl_djh")) : QString();
    case purchasing::QueryView::Detail:
      return cxGrid5View->rowCount() > 0 ? cxGrid5View->currentStr(QStringLiteral("gl_djh")) : QString();
    default:
      return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentStr(QStringLiteral("djh")) : QString();
  }
}

void TF_Jthcx::printDocument(const QString& number) {
  if (number.isEmpty()) return;
  platform::report::Report report;
  bool ready = false;
  if (number.startsWith(QLatin1String("CJ"))) {
    if (purchasing::templateChooserWanted(continuousPrinting_))
      documents::ui::choosePrintTemplate(QString::fromLatin1(purchasing::receiptKind().templates.chooserKind), this);
    ready = purchasing::prepareStoredPrint(report, number);
  } else {
    ready = purchasing::prepareStoredReturnPrint(report, number);
  }
  if (ready)
    documents::ui::sendReport(report, printDirect_ ? documents::ui::PrintWay::Direct : documents::ui::PrintWay::Preview,
                              this);
}

void TF_Jthcx::viewDocument() { printDocument(currentNumber()); }

void TF_Jthcx::continuousPrint() {
  if (view() != purchasing::QueryView::Documents) {
    platform::info(QStringLiteral("连续打印只能在“单据表”进行。"));
    return;
  }
  if (cxGrid2View->rowCount() == 0) return;
  if (!documents::ui::askPrintEveryListed()) return;
  cxGrid2View->fetchAll();
  continuousPrinting_ = true;
  printDirect_ = true;
  for (const QString& number : purchasing::ui::columnValues(cxGrid2View, QStringLiteral("djh"))) printDocument(number);
  continuousPrinting_ = false;
  printDirect_ = false;
}

void TF_Jthcx::printList() {
  const QString templ = view() == purchasing::QueryView::Documents ? QStringLiteral("jthcxdjb")
                        : view() == purchasing::QueryView::Summary ? QStringLiteral("jthcxhzb")
                                                                   : QStringLiteral("jthmxb");
  purchasing::ui::printGridList(templ, viewGrid(),
                                purchasing::listPrintVariables(tdate1->date(), tdate2->date(), false), this);
}

void TF_Jthcx::exportView() {
  if (view() == purchasing::QueryView::Detail) {
    if (cxGrid5View->rowCount() > 0) cxGrid5View->exportWithDialog();
    return;
  }
  const bool documents = view() == purchasing::QueryView::Documents;
  DataGrid* upper = documents ? cxGrid2View : cxGrid4View;
  DataGrid* lower = documents ? cxGrid3View : cxGrid1View;
  documents::ui::popupListExport(
      exportMenu, btnExport, upper, documents ? QStringLiteral("采购单据表(&Y)") : QStringLiteral("汇总表(&Y)"), lower,
      documents ? QStringLiteral("单据的详细信息(&Z)") : QStringLiteral("商品采购明细表(&Z)"));
}

// ---------------------------------------------------------------------------
// Cancelling, paying, returning

void TF_Jthcx::cancelCurrent() {
  if (!btnUnChk->isEnabled()) return;
  if (view() != purchasing::QueryView::Documents) {
    platform::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return;
  }
  const QString number = currentNumber();
  if (number.isEmpty()) return;
  const docs::DocumentKind& k =
      number.startsWith(QLatin1String("CT")) ? purchasing::returnKind() : purchasing::receiptKind();
  if (docs::cancelAsking(k, number).cancelled()) search();
}

void TF_Jthcx::cancelEvery() {
  if (!btnUnChk->isEnabled() || !btnUnChkAll->isEnabled()) return;
  if (view() != purchasing::QueryView::Documents) {
    platform::info(QStringLiteral("取消审核只能在单据表进行！"));
    return;
  }
  if (cxGrid2View->rowCount() == 0) return;
  if (!documents::ui::askCancelEveryListed()) return;
  cxGrid2View->fetchAll();
  const documents::BatchSummary summary =
      purchasing::cancelReceiptsAndReturns(purchasing::ui::columnValues(cxGrid2View, QStringLiteral("djh")));
  search();
  platform::info(documents::cancelAllMessage(summary));
}

void TF_Jthcx::payCurrent() {
  if (view() != purchasing::QueryView::Documents) {
    platform::info(QStringLiteral("付款只能在“单据表”进行！"));
    return;
  }
  if (cxGrid2View->rowCount() == 0) return;
  const QString number = cxGrid2View->currentStr(QStringLiteral("djh"));
  const QString refusal =
      purchasing::paymentNeededRefusal(number, cxGrid2View->currentValue(QStringLiteral("yfje")).toDouble(),
                                       cxGrid2View->currentValue(QStringLiteral("sfje")).toDouble(),
                                       cxGrid2View->currentValue(QStringLiteral("yhje")).toDouble(),
                                       cxGrid2View->currentValue(QStringLiteral("hkje")).toDouble());
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  if (!purchasing::ui::payAgainstDocument(this, number)) return;
  search();
  cxGrid2View->fetchAll();
  cxGrid2View->locate(QStringLiteral("djh"), number);
}

void TF_Jthcx::pickWholeReturn() {
  if (!btnZdth->isEnabled()) return;
  const QString number = currentNumber();
  if (number.isEmpty()) return;
  docs::DocTarget target;
  const QString refusal = purchasing::wholeReturnPick(number, &target);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  wholeReturn_ = target;
  accept();
}

// ---------------------------------------------------------------------------
// Keys and layout

void TF_Jthcx::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F2) {
    search();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TF_Jthcx::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  for (DataGrid* g : {cxGrid3View, cxGrid1View}) g->setFixedHeight(documents::ui::lowerListHeight(height()));
}

namespace purchasing::ui {

std::optional<docs::DocTarget> pickReceiptForWholeReturn(QWidget* parent) {
  TF_Jthcx query(parent);
  platform::showModal(&query);
  return query.wholeReturn();
}

}  // namespace purchasing::ui
