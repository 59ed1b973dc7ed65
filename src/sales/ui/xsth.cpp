/*
 * Runs the sales return screen: it collects the entry's widget values, hands them to the sales
 * functions that prepare, save and print a return, and shows the results. Buttons and keys arrive
 * at onAction, where the shared handling goes first and the return's own actions take what is
 * left. A whole return reaches takeWholeReturn either from the picker behind F7 or as a hand-over
 * from another screen. wholeReturnOf_ accompanies the save as the mark of such a return, and it is
 * cleared by a new document, by a finished save and as soon as the entry has no lines.
 */
#include "sales/ui/xsth.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/bookslinks.h"
#include "core/errors.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/linemath.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/partnerpanel.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "sales/deliveryprint.h"
#include "sales/returnlines.h"
#include "sales/returns.h"
#include "sales/ui/salesentry.h"
#include "sales/ui/xsdjcx.h"
#include "sales/ui/xsthdescriptor.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::fillGrid;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace sales::ui {

// Returns a reference to one static picker, so assigning to it replaces the dialog for later calls
// from every return screen. The default keeps the query on the stack and reads wholeReturn() after
// the modal run ends but before the query is destroyed.
SalePicker& saleQueryPicker() {
  static SalePicker picker = [](QWidget* parent) -> std::optional<docs::DocTarget> {
    TF_Xsdjcx query(parent);
    platform::showModal(&query);
    return query.wholeReturn();
  };
  return picker;
}

std::optional<docs::DocTarget> pickSaleForWholeReturn(QWidget* parent) { return saleQueryPicker()(parent); }

}  // namespace sales::ui

namespace {

bool xsthSetting(const char* column) { return books::settingOn(QString::fromLatin1(column)); }

}  // namespace

TF_Xsth::TF_Xsth(QWidget* parent) : SalesDraftScreen(sales::ui::salesReturnScreenDescriptor(), parent) {
  // The pending list prints for who may see both prices; what a return does not have is never
  // run ("整单退货(F7)" is hidden but runs by its key).
  documents::ui::ScreenRights rights = documents::ui::returnActionRights(*descriptor().kind, true);
  using A = DocAction;
  // These six actions are also the ones isActionVisible hides. HandOffReturn is hidden there but
  // left out here on purpose: adding it to the never row would stop F7 as well, since the key goes
  // through the same action.
  rights.rows.push_back({.actions = {A::AddNew, A::ImportExcel, A::ImportOrder, A::KitReceipt, A::ContinuousPrint,
                                     A::CancelAll},
                         .never = true});
  setActionRights(rights);
  setUpReturnScreen();
}

TF_Xsth::~TF_Xsth() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Xsth::startNewDocument() {
  // Forgets the former whole return, because a mark left standing would be passed to runReturnSave
  // together with the next, unrelated document.
  wholeReturnOf_.clear();
  resetCustomerSide();
  tnote->clear();
  tfpno->clear();
  tsfje->setValue(0);
  tfpje->setValue(0);
  startSalesDraft();
}

// A hand-over already names its sale, so it skips the picker and the entry checks that
// pickWholeReturn makes before opening it.
void TF_Xsth::receiveHandOver(const docs::DocTarget& target) { takeWholeReturn(target); }

// The checks form one chain, so only the first failing one is reported: with no warehouse and no
// customer the operator reads about the warehouse alone. The customer has to be filled in although
// takeWholeReturn afterwards puts the sale's customer in its place.
void TF_Xsth::pickWholeReturn() {
  QString refusal;
  if (comCk->count() == 0)
    refusal = QStringLiteral("请添加仓库信息！");
  else if (cxGridView->rowCount() > 0)
    refusal = QStringLiteral("请先保存本次的退货单据！");
  else if (tghs->text().trimmed().isEmpty())
    refusal = QStringLiteral("请选择客户！");
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // Closing the query without a choice gives an empty optional, and the entry stays as it was.
  if (const std::optional<docs::DocTarget> picked = sales::ui::pickSaleForWholeReturn(this)) takeWholeReturn(*picked);
}

// The sale is received into the draft first, and the widgets are then set to match it. When
// adoptWholeReturn answers false, none of the fields below is touched. reloadLines comes last so
// that the grid shows the draft with the lines taken over.
void TF_Xsth::takeWholeReturn(const docs::DocTarget& sale) {
  const sales::WholeReturnSource w = sales::receiveWholeReturn(*draft_, sale);
  // A sale that no longer exists only leaves the fresh number.
  if (!adoptWholeReturn(w)) return;
  tghs->setText(w.partnerName);
  entryPartnerChosen(w.customerSn);
  // The goods go back into the warehouse they left, handled by the sale's handler, even when
  // the lists of this entry do not offer them.
  if (comCk->findText(w.warehouseName) < 0) addKeyedItem(comCk, w.warehouseName, w.warehouseSn);
  // The name is looked up again because the item may only just have been added; an index kept from
  // the first search would be -1 and would clear the selection.
  comCk->setCurrentIndex(comCk->findText(w.warehouseName));
  if (comUser->findText(w.handlerName) < 0) addKeyedItem(comUser, w.handlerName, w.handlerSn);
  comUser->setCurrentIndex(comUser->findText(w.handlerName));
  tnote->setText(w.note);
  // The sale's amounts, then the totals of the lines taken over.
  tyfje->showFigure(w.payable);
  tsfje->showFigure(w.paid);
  reloadLines();
}

// Works from the grid's row count, so the grid has to show the current lines before this is
// called. With one line present customer and warehouse are locked; when the last line goes they
// open again. Without a draft there is nothing to total.
void TF_Xsth::updateBottomJe() {
  if (!draft_) return;
  const bool lines = cxGridView->rowCount() > 0;
  tghs->setEnabled(!lines);
  comCk->setEnabled(!lines);
  btnSeleGhs->setEnabled(!lines);
  // An emptied entry is no longer the return of that sale. If the mark stayed, goods entered by
  // hand afterwards would be saved as its whole return.
  if (!lines) wholeReturnOf_.clear();
  showPayable(sales::entryReturnPayable(*draft_));
}

documents::TradeEntry TF_Xsth::entryValues() const {
  return withReturnFields(customerEntry());
}

// The entry is read once, so the checks, the questions and the save all work on the same values.
// The lambda captures locals by reference and therefore has to run before saveAsked returns.
documents::ui::DocumentScreen::SaveOutcome TF_Xsth::saveDocument() {
  const documents::TradeEntry entry = entryValues();
  const sales::ReturnSavePrepared p = sales::prepareReturnSave(*draft_, entry);
  return saveAsked(p.refusal, p.questions(), p.settingsReread, [&] {
    const documents::SaveResult r = sales::runReturnSave(*draft_, entry, wholeReturnOf_);
    // Cleared only after runReturnSave has used it, so that it cannot mark the following document
    // too.
    wholeReturnOf_.clear();
    // The field takes the number the draft has after the save, while r.number is what the outcome
    // reports for the saved document.
    jsn->setText(draft_->number());
    return SavedDocument{r.number, r.message, r.settingsReread};
  });
}

// ---------------------------------------------------------------------------
// Rights and settings

bool TF_Xsth::isActionVisible(DocAction action) const {
  // This settles only what is shown; whether an action may run is decided by the rights set in the
  // constructor.
  switch (action) {
    case DocAction::AddNew:
    case DocAction::ImportExcel:
    case DocAction::ImportOrder:
    case DocAction::KitReceipt:
    case DocAction::ContinuousPrint:
    case DocAction::CancelAll:
    case DocAction::HandOffReturn:  // "整单退货(F7)" runs by its key only
      return false;
    default:
      return true;
  }
}

void TF_Xsth::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool cost = s.canSeeCostPrice;
  const bool prices = s.canSeeSalePrice;
  // Tax prices and amounts would reveal the sale price, so the tax columns need the price right in
  // addition to the setting.
  const bool tax = taxColumnsShown(QStringLiteral("xs")) && prices;
  const bool discount = isPriceFeatureOn(s.setting(QStringLiteral("cs_jhzk")), QStringLiteral("xs"));
  const bool colour = xsthSetting("cs_cs026");
  const bool freight = xsthSetting("cs_kddy");
  showReturnEntryColumns({.prices = prices, .tax = tax, .discount = discount, .colour = colour});
  for (DataGrid* g : {cxGridView, cxGrid3View}) {
    for (const char* f : {"th_cbj", "th_zcb"}) g->setColumnVisible(QString::fromLatin1(f), cost);
    g->setColumnVisible(QStringLiteral("th_lsj"), xsthSetting("cs_lsj"));
  }
  cxGrid2View->setColumnVisible(QStringLiteral("wfje"), prices);
  for (QueryView view : {QueryView::Documents, QueryView::Summary, QueryView::Detail}) {
    // A view may have no lower grid, hence the null test below.
    for (DataGrid* g : {queryGrid(view), queryLowerGrid(view)}) {
      if (!g) continue;
      for (const auto& c : g->columns()) {
        const QString f = c.field;
        const bool costColumn = f == QLatin1String("gl_cbj") || f == QLatin1String("gl_zcb");
        // Cost columns are tested before the Money rule, because the two rights are independent:
        // an operator with the cost right but without the price right keeps gl_cbj while other
        // Money columns are hidden. With the price right, a Money column not named here keeps the
        // visibility it had.
        if (costColumn) g->setColumnVisible(f, cost);
        else if (!prices && c.kind == platform::grid::ColumnKind::Money) g->setColumnVisible(f, false);
        // Runs after the Money rule and has the last word on these columns. It cannot bring back a
        // price, since tax is false whenever prices is.
        if (f == QLatin1String("gl_tax") || f == QLatin1String("gl_taxdj") || f == QLatin1String("gl_taxje") ||
            f == QLatin1String("gl_je"))
          g->setColumnVisible(f, tax);
        if (f == QLatin1String("gl_dzl")) g->setColumnVisible(f, discount);
        if (f == QLatin1String("ls_yf") || f == QLatin1String("ls_bzf")) g->setColumnVisible(f, freight);
        if (f == QLatin1String("color_name")) g->setColumnVisible(f, colour);
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Pending tab

const sales::ui::SalesDraftLists& TF_Xsth::lists() const {
  // The table of functions through which the shared sales frame reaches the return's entry and
  // pending lines. It holds no state of a screen, so one static copy serves all instances.
  static const sales::ui::SalesDraftLists l{.entryLines = &sales::entryReturnLines,
                                            .pending = &sales::pendingReturns,
                                            .pendingLines = &sales::pendingReturnLines,
                                            .deletePending = &sales::deletePendingReturn,
                                            .deletePendingLine = &sales::deletePendingReturnLine};
  return l;
}

// ---------------------------------------------------------------------------
// Query tab

sales::ReturnQuery TF_Xsth::queryOf(QueryView view) const {
  // Every view other than Summary and Detail is queried as the document list.
  const sales::DeliveryView v = view == QueryView::Summary  ? sales::DeliveryView::Summary
                                : view == QueryView::Detail ? sales::DeliveryView::Detail
                                                            : sales::DeliveryView::Documents;
  return {v, documents::DateRange{queryFrom(), queryTo()}, tGhsname3->text()};
}

// The upper grid is filled first, so that the lower one is loaded against the rows just found.
void TF_Xsth::searchQuery() {
  fillGrid(queryGrid(queryView()), sales::returnQuery(queryOf(queryView())));
  loadQueryLower();
}

Statement TF_Xsth::queryLedgerRows(const QString& number) const { return sales::returnLedgerRows(number); }

Statement TF_Xsth::queryGoodsRows(const QString& goodsSn) const {
  // Asks with the Summary view whichever tab is open, so the rows below a goods obey the same
  // dates and customer as its total above.
  return sales::goodsReturnRows(goodsSn, queryOf(QueryView::Summary));
}

// ---------------------------------------------------------------------------
// Printing

bool TF_Xsth::prepareEntryReport(platform::report::Report& report) {
  // Prints what the entry tab holds now, through the same entryValues() the save uses; the stored
  // print below works from a document number alone.
  return sales::prepareReturnEntryPrint(report, draft_->number(), entryValues());
}

bool TF_Xsth::prepareStoredReport(platform::report::Report& report, const QString& number) {
  return sales::prepareStoredReturnPrint(report, number);
}

// Any tab but the pending one prints as the summary list, and the query tab's dates are passed in
// both cases.
void TF_Xsth::printList() {
  // The return lists carry the company and, on the query tab, the range only.
  printListOnTemplate(sales::listPrintVariables(
      currentTab() == DocTab::Pending ? sales::DeliveryList::Pending : sales::DeliveryList::Summary, queryFrom(),
      queryTo(), {}));
}

// ---------------------------------------------------------------------------
// Actions and keys

void TF_Xsth::barcodeEntered(const QString& code) {
  const sales::SaleScanOptions options{barcodePanel->refusesRepeats(), barcodePanel->opensEditorAfterAdd()};
  const sales::SaleScanResult r =
      sales::scanReturnBarcode(*draft_, {customerSn(), entryTarget().warehouse, draft_->date()}, code, options);
  const bool written =
      r.status == sales::SaleScanResult::Status::Added || r.status == sales::SaleScanResult::Status::Merged;
  showScanOutcome(r.keepText ? code.trimmed() : QString(), r.message, written ? r.lineId : 0, r.goodsSn, r.openEditor);
}

void TF_Xsth::onAction(DocAction action) {
  // Checked ahead of runSharedAction, which would otherwise take the action before the customer
  // and warehouse were known.
  if (action == DocAction::AddOld) {
    // A return names its warehouse and customer before goods are picked for it.
    if (!hasWarehouse()) return;
    if (tghs->text().trimmed().isEmpty()) {
      platform::info(QStringLiteral("请选择客户！"));
      return;
    }
  }
  if (runSharedAction(action)) return;
  switch (action) {
    case DocAction::HandOffReturn:
      pickWholeReturn();
      return;
    // Both list actions share one routine, because printList picks the list by the open tab.
    case DocAction::PrintPendingList:
    case DocAction::PrintQueryList:
      printList();
      return;
    case DocAction::CancelCheck:
      cancelQueried();
      return;
    default:
      return;
  }
}

void TF_Xsth::keyPressEvent(QKeyEvent* event) {
  // F7 on every tab: the whole return, while lines may be entered.
  if (event->key() == Qt::Key_F7 && partnerPanel->isHidden()) {
    // The right tested is the one for adding goods, as a whole return enters lines too. The event
    // is accepted even when the right is missing, so F7 goes no further.
    if (isActionAllowed(DocAction::AddOld)) trigger(DocAction::HandOffReturn);
    event->accept();
    return;
  }
  DraftScreen::keyPressEvent(event);
}
