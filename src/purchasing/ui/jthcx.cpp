/*
 * Lists purchase receipts and returns in three views and runs the operator's actions on them. The
 * constructor builds the search line, grids, buttons and menus through QueryScreen, then applies
 * rights and settings, then runs the first search. The overrides supply the statements for the
 * grids: the list, its totals and the goods rows are built from query(), so they share the bounds
 * shown on the screen, while document lines depend on the number alone. Printing and the
 * whole-return mark tell receipts from returns by the number's "CJ" prefix.
 * pickReceiptForWholeReturn runs the same screen modally and returns the receipt picked there.
 */
#include "purchasing/ui/jthcx.h"

#include <QComboBox>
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
#include "core/numbering.h"
#include "core/rights.h"
#include "core/ui/adminui.h"
#include "core/ui/asking.h"
#include "db/datamodule.h"
#include "documents/ui/datepresetmenu.h"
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
#include "purchasing/receiptprint.h"
#include "purchasing/receipts.h"
#include "purchasing/returnprint.h"
#include "purchasing/returns.h"
#include "purchasing/ui/cgth_zdth_search.h"
#include "purchasing/ui/receiptdescriptor.h"
#include "purchasing/ui/yfkgl_fk.h"

using platform::grid::DataGrid;
using platform::grid::GridColumn;
using purchasing::KindFilter;
using documents::ui::fillGrid;
using purchasing::ui::purchaseRight;
using purchasing::ui::settingOn;

namespace {

using namespace purchasing::ui::columns;

// applyRightsAndColumns finds these columns by field name and by the kind M, so a field renamed or
// given another kind here also changes what the rights and settings hide.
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
  // Counting from the end puts the category in front of the last four shared columns: with 12
  // columns it goes in at index 8. The shared list must hold at least four columns, or the index
  // turns negative.
  c.insert(c.size() - 4, text("gc_name", "商品类别"));
  return c;
}

}  // namespace

// The number, partner and summed fields named for QueryScreen are repeated in
// jthcxDocumentColumns, so a renamed field has to change in both places.
TF_Jthcx::TF_Jthcx(QWidget* parent)
    : QueryScreen(parent, {.number = QStringLiteral("djh"),
                           .partner = QStringLiteral("ghs_name"),
                           .summed = {QStringLiteral("yfje"), QStringLiteral("sfje"), QStringLiteral("wfje"),
                                      QStringLiteral("hkje"), QStringLiteral("yhje")},
                           .documentsExport = QStringLiteral("采购单据表(&Y)"),
                           .goodsRowsExport = QStringLiteral("商品采购明细表(&Z)")}) {
  QHBoxLayout* line = buildSearchLine("TF_Jthcx", QStringLiteral("进退货查询"),
                                      QStringLiteral("按供货商/单据号/单据备注查询："));
  dateMenu = dateMenu_;
  // view() and setView() cast between QueryView and a plain index, so the order of these three
  // buttons has to agree with that enum.
  rDjb = addViewButton(line, "rDjb", QStringLiteral("单据表"));
  rHzb = addViewButton(line, "rHzb", QStringLiteral("汇总表"));
  rMxb = addViewButton(line, "rMxb", QStringLiteral("明细表"));
  buildLists({.documents = jthcxDocumentColumns(),
              .documentLines = ledgerLineColumns(),
              .goods = goodsSummaryColumns(),
              .goodsRows = jthcxGoodsRowColumns(),
              .ledger = ledgerDetailColumns()});

  // The buttons.
  btnQuery = addButton("btnQuery", "查询(F2)", &TF_Jthcx::search);
  btnView = addButton("btnView", "查看单据", &TF_Jthcx::viewDocument);
  btnSearch = addButton("btnSearch", "高级查询", &TF_Jthcx::advancedSearch);
  btnPrint = addButton("btnPrint", "打印", &TF_Jthcx::printList);
  btnZdth = addButton("btnZdth", "整单退货", &TF_Jthcx::pickWholeReturn);
  btnExport = addButton("btnExport", "导出", &TF_Jthcx::exportView);
  // No slot is given here, because addKindFilter takes this button further down and ties the
  // filter entries to it.
  btnFilter = addButton("btnFilter", "数据过滤");
  btnUnChk = addButton("btnUnChk", "取消审核", &TF_Jthcx::cancelCurrent);
  btnPay = addButton("btnPay", "采购付款", &TF_Jthcx::payCurrent);
  btnUnChkAll = addButton("btnUnChkAll", "全部取消", &TF_Jthcx::cancelEvery);
  btnPrintAll = addButton("btnPrintAll", "连续打印", &TF_Jthcx::continuousPrint);
  btnExit = addButton("btnExit", "退出", &QDialog::reject);
  layButtons();

  // setKindFilter() and kindFilter() convert between KindFilter and an index, so these captions
  // must stay in the enum's order.
  filterMenu = addKindFilter(btnFilter, {QStringLiteral("所有单据(&W)"), QStringLiteral("进货单(&X)"),
                                     QStringLiteral("退货单(&Y)"), QStringLiteral("欠款单据查询(&Z)")});
  exportMenu = new QMenu(btnExport);
  listMenu = buildListMenu(QStringLiteral("单据付款(&Y)"), [this] { payCurrent(); });
  // Hands this screen's own buttons and menus to the base, which knows them by role and not by
  // their names here; btnPay, for example, fills the settle role.
  actions_ = {.unChk = btnUnChk, .unChkAll = btnUnChkAll, .zdth = btnZdth, .settle = btnPay,
              .exportButton = btnExport, .exportMenu = exportMenu, .listMenu = listMenu};
  detailMenu = new QMenu(this);
  connect(detailMenu->addAction(QStringLiteral("退货(&Z)")), &QAction::triggered, this, &TF_Jthcx::pickWholeReturn);
  // Qt emits customContextMenuRequested only under this policy; without it the handler connected
  // below would not run.
  cxGrid3View->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(cxGrid3View->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    // The entry is set each time the menu opens, since the rows change with the current document;
    // an empty line grid shows it greyed.
    detailMenu->actions().first()->setEnabled(cxGrid3View->rowCount() > 0);
    // For a scrolling view Qt gives the position in viewport coordinates, so it is the viewport
    // that maps it to the screen; mapping from the view itself would shift the menu by the
    // headers.
    detailMenu->popup(cxGrid3View->view()->viewport()->mapToGlobal(at));
  });

  // Opening: the previous month's first day to today, every document, no advanced filter.
  applyRightsAndColumns();
  // Runs after the rights are applied, so the first rows arrive in grids whose columns are already
  // settled.
  openQuery();
}

TF_Jthcx::~TF_Jthcx() = default;

// Needs the buttons and grids to exist, as it dereferences them. The order inside matters: a later
// setColumnVisible overrides an earlier one, so a line after the loop that shows a price column
// must test the price right again.
void TF_Jthcx::applyRightsAndColumns() {
  const LoginState& s = loginState();
  // One of the two rights is enough to cancel a single document, but cancelling the whole list
  // takes both. An operator with right 10 alone gets btnUnChk enabled and btnUnChkAll disabled.
  btnUnChk->setEnabled(purchaseRight(10) || purchaseRight(11));
  btnUnChkAll->setEnabled(purchaseRight(10) && purchaseRight(11));
  btnZdth->setEnabled(purchaseRight(2));
  const bool pays = settingOn("cs_barunique");
  applyActionRights(pays);
  // Stands before the loop on purpose of order: hkje is of kind M, so with the setting on but no
  // price right it is shown here and hidden again by the loop. Moved below, it would stay visible.
  cxGrid2View->setColumnVisible(QStringLiteral("hkje"), pays);

  const bool prices = s.canSeeCostPrice;
  const bool tax = taxColumnsShown(QStringLiteral("cj"));
  const bool freight = settingOn("cs_kddy");
  for (DataGrid* g : {cxGrid2View, cxGrid3View, cxGrid4View, cxGrid1View, cxGrid5View})
    for (const GridColumn& c : g->columns()) {
      // This step only hides. With the price right it leaves the column as it was, so a column
      // hidden for another reason does not reappear.
      if (c.kind == M && !prices) g->setColumnVisible(c.field, false);
      // The tax setting and the price right are combined for these fields. With tax on and prices
      // off, a column of kind M stays hidden while one of another kind is shown; with tax off both
      // are hidden.
      if (c.field == QLatin1String("gl_je") || c.field == QLatin1String("gl_tax") ||
          c.field == QLatin1String("gl_taxdj") || c.field == QLatin1String("gl_taxje") ||
          c.field == QLatin1String("je") || c.field == QLatin1String("taxje"))
        g->setColumnVisible(c.field, tax && (prices || c.kind != M));
    }
  cxGrid3View->setColumnVisible(QStringLiteral("gl_dzl"), settingOn("cs_jhzk") && prices);
  // Both fields are of kind M and the loop has already run, so the price right is repeated: with
  // freight on and prices off they remain hidden. j_yffs below is text and follows the freight
  // setting alone.
  for (const char* f : {"j_yf", "j_bzf"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), freight && prices);
  cxGrid2View->setColumnVisible(QStringLiteral("j_yffs"), freight);
  cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), settingOn("cs_ysdh"));
  cxGrid5View->setColumnVisible(QStringLiteral("gl_djh2"), settingOn("cs_ysdh"));
  cxGrid2View->setColumnVisible(QStringLiteral("ht_sn"), settingOn("cs_ht"));
  btnPrint->setVisible(prices);
}

// ---------------------------------------------------------------------------
// Searching

Statement TF_Jthcx::listRows() const { return purchasing::receiptReturnRows(query()); }
// Takes the same query() as listRows, so the totals cover the rows that the list shows.
Statement TF_Jthcx::listTotals() const { return purchasing::receiptReturnTotals(query()); }
Statement TF_Jthcx::documentLines(const QString& number) const { return purchasing::receiptLedgerRows(number); }
// Keeps the bounds of the list, so the rows below a goods line are those of the same search.
Statement TF_Jthcx::goodsRows(const QString& goodsSn) const {
  return purchasing::receiptReturnGoodsRows(goodsSn, query());
}

// When the operator leaves the dialog, nullopt goes on to applyCriteria, which tells that case
// from a search with empty criteria.
void TF_Jthcx::advancedSearch() { applyCriteria(purchasing::ui::askQueryCriteria(this)); }

// Both tests are needed: a number starting with "CT" gives false even if its j_th is "1", and so
// does a "CJ" receipt whose j_th holds anything else.
bool TF_Jthcx::returnedInFull(int row) const {
  return docnumber::hasPrefix(cxGrid2View->str(row, QStringLiteral("djh")), "CJ") &&
         cxGrid2View->str(row, QStringLiteral("j_th")) == QLatin1String("1");
}

// ---------------------------------------------------------------------------
// Printing

void TF_Jthcx::printDocument(const QString& number) {
  if (number.isEmpty()) return;
  platform::report::Report report;
  bool ready = false;
  if (docnumber::hasPrefix(number, "CJ")) {
    // Only receipts can bring up the template chooser, and it runs before the report is prepared.
    // The continuous-printing flag takes part in the decision, so a run over many documents can be
    // treated differently from a single print.
    if (documents::templateChooserWanted(purchasing::receiptKind(), continuousPrinting_))
      documents::ui::choosePrintTemplate(QString::fromLatin1(purchasing::receiptKind().templates.chooserKind), this);
    ready = purchasing::prepareStoredPrint(report, number);
  } else {
    ready = purchasing::prepareStoredReturnPrint(report, number);
  }
  // A report that could not be prepared is dropped here without a message. Otherwise printDirect_
  // decides between the printer and the preview.
  if (ready)
    documents::ui::sendReport(report, printDirect_ ? documents::ui::PrintWay::Direct : documents::ui::PrintWay::Preview,
                              this);
}

void TF_Jthcx::printList() {
  // The template follows the open view, and a view that is neither Documents nor Summary takes
  // jthmxb. The period passed below is read from the date edits at the time of printing.
  const QString templ = view() == purchasing::QueryView::Documents ? QStringLiteral("jthcxdjb")
                        : view() == purchasing::QueryView::Summary ? QStringLiteral("jthcxhzb")
                                                                   : QStringLiteral("jthmxb");
  documents::ui::printGridList(templ, viewGrid(),
                                purchasing::listPrintVariables(tdate1->date(), tdate2->date(), false), this);
}

// ---------------------------------------------------------------------------
// Cancelling, paying, returning

documents::BatchSummary TF_Jthcx::cancelListed(const QStringList& numbers,
                                               const documents::AskQuestion& ask) const {
  return purchasing::cancelReceiptsAndReturns(numbers, ask);
}

// settleCurrent receives the text for the wrong view, the check that may refuse a payment, and the
// step that pays. That step reports true only if payAgainstDocument returned a value, so a payment
// window left without a result counts as not paid.
void TF_Jthcx::payCurrent() {
  settleCurrent(QStringLiteral("付款只能在“单据表”进行！"), &purchasing::paymentNeededRefusal,
                [this](const QString& number) { return purchasing::ui::payAgainstDocument(this, number).has_value(); });
}

QString TF_Jthcx::wholeReturnPick(const QString& number, docs::DocTarget* target) const {
  return purchasing::wholeReturnPick(number, target);
}

namespace purchasing::ui {

// The dialog's own result is ignored; wholeReturn() alone tells whether a receipt was picked. It
// is read after the modal loop ends and while the screen still exists, and the value returned
// outlives the screen.
std::optional<docs::DocTarget> pickReceiptForWholeReturn(QWidget* parent) {
  TF_Jthcx query(parent);
  platform::showModal(&query);
  return query.wholeReturn();
}

}  // namespace purchasing::ui
