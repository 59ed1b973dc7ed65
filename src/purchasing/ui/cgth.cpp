/*
 * Runs the purchase return screen by answering the base screen's hooks and passing the screen's
 * values to the purchasing functions that query, save and print. Lines live in draft_, and the
 * entry grid is reloaded from it after goods are picked or a receipt is taken over. wholeReturnOf_
 * links the entry to a receipt returned in full: the save receives it, and it is cleared after a
 * save, on a reset and when the grid runs empty.
 */
#include "purchasing/ui/cgth.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/batchactions.h"
#include "documents/linemath.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "purchasing/receiptprint.h"
#include "purchasing/returnprint.h"
#include "purchasing/returnqueries.h"
#include "purchasing/returns.h"
#include "purchasing/ui/jthcx.h"
#include "purchasing/ui/returndescriptor.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using platform::grid::DataGrid;
using purchasing::ui::settingOn;

TF_Cgth::TF_Cgth(QWidget* parent) : PurchaseScreen(purchasing::ui::returnScreenDescriptor(), parent) {
  // What the screen hides is never allowed.
  documents::ui::ScreenRights rights = documents::ui::returnActionRights(*descriptor().kind, false);
  rights.hiddenDenied = true;
  setActionRights(rights);
  setObjectName(QStringLiteral("TF_Cgth"));
  button(DocAction::AddOld)->setText(QStringLiteral("添加商品(F2)"));
  setUpReturnScreen();
  // The label is found by type, not by name; if the panel has none, nothing is changed.
  if (auto* account = RzPanel_Yhzh->findChild<QLabel*>()) account->setText(QStringLiteral("同时选择收款账户："));
}

TF_Cgth::~TF_Cgth() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Cgth::resetEntryFields() {
  // Without this, the next entry could be saved as the full return of the previous entry's
  // receipt.
  wholeReturnOf_.clear();
  tfpno->clear();
  tfpje->setValue(0);
}

Statement TF_Cgth::entryLineRows(const QString& number, const QString& operatorName) const {
  return purchasing::entryReturnLines(number, operatorName);
}

// A receipt handed over comes without its invoice number and amount. This path goes straight to
// the takeover, without the checks and the change of date that pickWholeReturn makes.
void TF_Cgth::receiveHandOver(const docs::DocTarget& target) { takeWholeReturn(target.number, false); }

void TF_Cgth::pickWholeReturn() {
  QString refusal;
  // The first condition that fails gives the only message: with lines in the grid and no supplier,
  // the operator is told just to save first.
  if (cxGridView->rowCount() > 0)
    refusal = QStringLiteral("请先保存本次的退货单据！");
  else if (tghs->text().trimmed().isEmpty())
    refusal = QStringLiteral("请选择供货商！");
  else if (comCk->count() == 0)
    refusal = QStringLiteral("请选择仓库！");
  else if (comUser->count() == 0)
    refusal = QStringLiteral("请选择经办人！");
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // Nothing in the entry has been touched up to here, so leaving the query without a choice keeps
  // it as it was.
  const std::optional<docs::DocTarget> picked = purchasing::ui::pickReceiptForWholeReturn(this);
  if (!picked) return;
  // The return is dated today; the entry holds no line yet, so the number just follows.
  const QDate today = platform::clock::today();
  if (acceptedDate() != today) {
    // The draft is redated before the receipt is taken over, so the lines arrive under today's
    // date. An entry already dated today skips both steps.
    draft_->changeDate(today.toString(platform::kDateFormat));
    setDocumentDate(today);
  }
  takeWholeReturn(picked->number, true);
  // An empty account list has no first entry to select, hence the test.
  if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
}

// receiveWholeReturn works with the draft first and reports what the receipt holds. If
// adoptWholeReturn then declines, the header fields stay unchanged.
void TF_Cgth::takeWholeReturn(const QString& receipt, bool withInvoice) {
  const purchasing::WholeReturnSource w = purchasing::receiveWholeReturn(*draft_, receipt);
  if (!adoptWholeReturn(w)) return;
  // Code and shown name are set together so that both mean the same supplier.
  supplierSn_ = w.supplierSn;
  tghs->setText(w.partnerName);
  // An unknown warehouse name gives -1, which is raised to 0 and selects the first entry. An
  // unknown handler instead leaves the current choice alone.
  comCk->setCurrentIndex(std::max(0, comCk->findText(w.warehouseName)));
  if (const int u = comUser->findText(w.handlerName); u >= 0) comUser->setCurrentIndex(u);
  tnote->setText(w.note);
  if (withInvoice) {
    tfpno->setText(w.invoiceNo);
    tfpje->showFigure(w.invoice);
  }
  // The reload comes before the two amounts, so the receipt's figures are the last ones written to
  // those fields. It also locks supplier and warehouse once rows are there.
  reloadLines();
  // The receipt's amounts stand until the lines change.
  tyfje->showFigure(w.payable);
  tsfje->showFigure(w.paid);
}

void TF_Cgth::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool prices = s.canSeeCostPrice;
  const bool tax = taxColumnsShown(QStringLiteral("cj"));
  // Both conditions count: with the setting on but no right to cost prices, the discount stays
  // hidden.
  const bool discount = settingOn("cs_jhzk") && prices;
  const bool colour = settingOn("cs_cs026");
  showReturnEntryColumns({.prices = prices, .tax = tax, .discount = discount, .colour = colour});
  // Each query view is visited with its upper and lower grid; a view without one of them yields
  // null and is skipped.
  for (auto view : {QueryView::Documents, QueryView::Summary, QueryView::Detail})
    for (DataGrid* g : {queryGrid(view), queryLowerGrid(view)}) {
      if (!g) continue;
      for (const auto& c : g->columns()) {
        if (c.field == QLatin1String("color_name")) g->setColumnVisible(c.field, colour);
        if (c.field == QLatin1String("gl_djh2") && view == QueryView::Detail) g->setColumnVisible(c.field, settingOn("cs_ysdh"));
        // This test comes last and can only hide: without the price right money columns disappear,
        // with it they keep the visibility they had. The colour column above is switched both
        // ways.
        if (!prices && c.kind == platform::grid::ColumnKind::Money) g->setColumnVisible(c.field, false);
      }
    }
}

void TF_Cgth::reloadLines() {
  // The base has to refill the grid first, because everything below depends on the new row count.
  PurchaseScreen::reloadLines();
  const bool empty = cxGridView->rowCount() == 0;
  comCk->setEnabled(empty);
  tghs->setEnabled(empty);
  btnSeleGhs->setVisible(empty);
  // Lines added after the grid ran empty are thus saved as an ordinary return.
  if (empty) wholeReturnOf_.clear();
}

void TF_Cgth::updateBottomJe() {
  // Without a draft there is no number to total, so the shown amount is left alone.
  if (!draft_) return;
  showPayable(documents::draftTotal(purchasing::returnKind(), draft_->number(), draft_->operatorName()));
}

documents::TradeEntry TF_Cgth::entryValues() const {
  return withReturnFields(sharedEntryValues());
}

documents::ui::DocumentScreen::SaveOutcome TF_Cgth::saveDocument() {
  // The fields are read once, so the checks and the save work on the same values.
  const documents::TradeEntry entry = entryValues();
  const docs::Prepared p = purchasing::prepareReturnSave(*draft_, entry);
  // The callback holds the local values by reference, so it must run before this method returns
  // and must not be kept. It passes the questions from the preparation on to the save.
  return saveAsked(p.refusal, p.questions, p.settingsReread, [&] {
    const documents::SaveResult r = purchasing::runReturnSave(*draft_, entry, {p.questions, wholeReturnOf_});
    // Cleared only once the save has returned; if the save is not run or throws, the link remains
    // for the next attempt.
    wholeReturnOf_.clear();
    return SavedDocument{r.number, r.message, r.settingsReread};
  });
}

void TF_Cgth::addGoods() {
  if (tghs->text().trimmed().isEmpty()) {
    platform::info(QStringLiteral("请选择供货商！"));
    return;
  }
  // The dialog's result is not looked at: number and grid are refreshed from the draft whether or
  // not goods were picked.
  documents::ui::dialogHooks().pickGoods(this, {entryTarget(), draft_.get()});
  jsn->setText(draft_->number());
  reloadLines();
}

// ---------------------------------------------------------------------------
// Rights and settings

bool TF_Cgth::isActionVisible(DocAction action) const {
  // Actions hidden here are also denied, through hiddenDenied in the constructor. An action added
  // later is visible unless it is listed.
  switch (action) {
    case DocAction::AddNew:
    case DocAction::ImportExcel:
    case DocAction::ContinuousPrint:
    case DocAction::CancelAll:
      return false;
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------
// Pending tab

Statement TF_Cgth::pendingRows() const {
  // Only the second sort entry turns the flag on; the first entry and no selection both give
  // false.
  return purchasing::pendingReturns({tGhsName->text(), tchkKey->text(), comSort->currentIndex() == 1});
}

Statement TF_Cgth::pendingLineRows(const QString& number) const { return purchasing::pendingReturnLines(number); }

documents::PendingChange TF_Cgth::deletePendingDocument(const QString& number) { return purchasing::deletePendingReturn(number); }

purchasing::LineDeletion TF_Cgth::deletePendingDocumentLine(const QString& number, qlonglong lineId) {
  return purchasing::deletePendingReturnLine(number, lineId);
}

// ---------------------------------------------------------------------------
// Query tab

Statement TF_Cgth::queryStatement(const purchasing::ReceiptQuery& q) const { return purchasing::returnQuery(q); }
Statement TF_Cgth::ledgerRowsOf(const QString& number) const { return purchasing::returnLedgerRows(number); }
Statement TF_Cgth::goodsRowsOf(const QString& goodsSn, const purchasing::ReceiptQuery& q) const {
  return purchasing::goodsReturnRows(goodsSn, q);
}

QString TF_Cgth::currentQueryNumber() const {
  const QueryView view = queryView();
  // The document list holds the number in djh, the line lists in gl_djh. An empty grid gives an
  // empty string, which callers must expect.
  if (view == QueryView::Documents) {
    DataGrid* g = queryGrid(view);
    return g->rowCount() > 0 ? g->currentStr(QStringLiteral("djh")) : QString();
  }
  DataGrid* g = view == QueryView::Summary ? queryLowerGrid(view) : queryGrid(view);
  return g && g->rowCount() > 0 ? g->currentStr(QStringLiteral("gl_djh")) : QString();
}

// ---------------------------------------------------------------------------
// Printing

bool TF_Cgth::prepareEntryReport(platform::report::Report& report) {
  // Uses the field values as they stand now, while the stored print below needs only a number.
  return purchasing::prepareReturnEntryPrint(report, jsn->text(), entryValues());
}

bool TF_Cgth::prepareStoredReport(platform::report::Report& report, const QString& number) {
  return purchasing::prepareStoredReturnPrint(report, number);
}

// ---------------------------------------------------------------------------
// Actions

void TF_Cgth::onAction(DocAction action) {
  // A return names its supplier before goods are picked for it.
  if (action == DocAction::AddOld) return addGoods();
  // The switch sees only what the shared handling declines. AddOld has to be caught above it, or
  // the shared handling could take it without the supplier check.
  if (runSharedAction(action)) return;
  switch (action) {
    case DocAction::PrintPendingList:
      documents::ui::printGridList(QString::fromLatin1(purchasing::returnKind().templates.pendingList), cxGrid2View,
                                    purchasing::listPrintVariables(queryFrom(), queryTo(), false), this);
      return;
    case DocAction::PrintQueryList: {
      // Template and grid follow the same current view and must stay paired. The summary prints
      // its upper grid; its lower list is not printed.
      const QString templ = queryView() == QueryView::Documents ? purchasing::returnKind().templates.documentList
                            : queryView() == QueryView::Summary ? purchasing::returnKind().templates.summaryList
                                                                 : purchasing::returnKind().templates.detailList;
      documents::ui::printGridList(templ, queryGrid(queryView()),
                                    purchasing::listPrintVariables(queryFrom(), queryTo(), false), this);
      return;
    }
    case DocAction::CancelCheck:
      cancelQueried();
      return;
    // On this screen the return action brings a receipt in rather than handing one out.
    case DocAction::HandOffReturn:
      pickWholeReturn();
      return;
    default:
      return;
  }
}
