/*
 * Holds what the purchase document screens share on top of DraftScreen: starting a new document,
 * the supplier lists, barcode entry, deleting pending documents and the query tab. The chosen
 * supplier lives in supplierSn_, which is set by a new document or a choice in the panel and read
 * when the entry's target and values are built. Lines being entered belong to draft_, which
 * startNewDocument replaces. On the query tab the upper grid is filled first and its current row
 * decides what the lower grid loads.
 */
#include "purchasing/ui/purchasescreen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
#include "documents/listfilters.h"
#include "documents/scancode.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/tradeentryfields.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "purchasing/receiptlines.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receipts.h"

using documents::ui::DocAction;
using platform::grid::DataGrid;

namespace purchasing::ui {

// The column name is read as Latin-1, so it has to be plain ASCII or Latin-1 text.
bool settingOn(const char* column) { return books::settingOn(QString::fromLatin1(column)); }
bool purchaseRight(int position) { return hasPermission(QStringLiteral("cggl"), position); }

PurchaseScreen::PurchaseScreen(documents::ui::DocumentScreenDescriptor desc, QWidget* parent)
    : DraftScreen(std::move(desc), parent) {}

PurchaseScreen::~PurchaseScreen() = default;

// ---------------------------------------------------------------------------
// Entry tab

void PurchaseScreen::startNewDocument() {
  // The combos are filled before their defaults are chosen, and the draft is created before its
  // number is shown and its lines are loaded. Moving either step would select in an old list or
  // show the previous draft.
  const LoginState& s = loginState();
  tsn2->clear();
  tsfje->setValue(0);
  fillCombos();
  loadSuppliers(partnerPanel->order());
  supplierSn_ = defaultSupplierSn();
  tghs->setText(defaultSupplierName());
  tnote->clear();
  // The setting "1" selects the second settlement entry, and any other value the first.
  comJsfs->setCurrentIndex(s.setting(QStringLiteral("cs_activatets")) == QLatin1String("1") ? 1 : 0);
  // findText gives -1 when the default warehouse is not among those visible. Then the first entry
  // is taken, and an empty list leaves nothing selected.
  const int ck = comCk->findText(defaultWarehouseName());
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  comCk->setEnabled(true);
  resetEntryFields();
  // Replaces the former draft with a new one for this kind, operator and accepted date.
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName,
                                                   acceptedDate().toString(platform::kDateFormat));
  jsn->setText(draft_->number());
  applyDisplayRules();
  reloadLines();
}

bool PurchaseScreen::mayEditPartners() const { return hasPermission(QStringLiteral("qtcz"), 2); }

// Selects the first handler and payment account if there are any; the settlement and the warehouse
// are left to startNewDocument, which has defaults of its own for them.
void PurchaseScreen::fillCombos() {
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  if (comUser->count() > 0) comUser->setCurrentIndex(0);
  fillSettlementCombo(comJsfs, QStringLiteral("cg"));
  fillCombo(comCk, documents::visibleWarehouses());
  fillCombo(comYhzh, purchasing::paymentAccounts());
  if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
}

void PurchaseScreen::loadSuppliers(int order) {
  // The panel and the pending and query tabs' picker each read the shared list once.
  for (documents::ui::PartnerPanel* panel : {partnerPanel, partnerPicker}) {
    // An order of 1 is passed on as "1", and any other number as "0". The list is opened again
    // inside the loop because both panels draw on the one query Q_Ghsxx.
    openSupplierListForOperator(order == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    panel->grid()->setSource(
        std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(QStringLiteral("Q_Ghsxx"))), false);
  }
}

void PurchaseScreen::partnerOrderChanged(int order) { loadSuppliers(order); }
// Only the code is kept here; entryTarget and sharedEntryValues use it rather than the text in the
// supplier edit.
void PurchaseScreen::entryPartnerChosen(const QString& code) { supplierSn_ = code; }

docs::DocTarget PurchaseScreen::entryTarget() const {
  // Extends the base target with the supplier, which dialogs opened for the entry then receive.
  docs::DocTarget t = DocumentScreen::entryTarget();
  t.partner = supplierSn_;
  return t;
}

documents::TradeEntry PurchaseScreen::sharedEntryValues() const {
  return documents::ui::shownTradeEntry(*this, supplierSn_);
}

void PurchaseScreen::barcodeEntered(const QString& code) {
  // The options are read from the panel at each scan, so a changed check box counts from the next
  // code on.
  const purchasing::BarcodeOptions options{barcodePanel->refusesRepeats(), barcodePanel->opensEditorAfterAdd()};
  const purchasing::ScanResult r = purchasing::scanBarcode(*draft_, code, options);
  // A line id is passed on only when the scan added a line or merged into one; otherwise 0 says
  // that there is no line to go to. The code stays in the edit only if keepText asks for it.
  const bool written = r.status == purchasing::ScanResult::Status::Added || r.status == purchasing::ScanResult::Status::Merged;
  // A code to correct stays as the part before a full-width comma.
  showScanOutcome(r.keepText ? documents::barcodeOfScan(code) : QString(), r.message, written ? r.lineId : 0, r.goodsSn,
                  r.openEditor);
}

// ---------------------------------------------------------------------------
// Pending tab

documents::PendingChange PurchaseScreen::deletePendingDocument(const QString& number) { return purchasing::deletePendingReceipt(number); }

LineDeletion PurchaseScreen::deletePendingDocumentLine(const QString& number, qlonglong lineId) {
  return purchasing::deletePendingLine(number, lineId);
}

// ---------------------------------------------------------------------------
// Query tab (over the goods ledger)

ReceiptQuery PurchaseScreen::queryOf(documents::ui::QueryView view) const {
  // Translates the frame's view into purchasing's own enum of the same name; a view other than
  // Summary and Detail becomes Documents. Dates and supplier text are read from the edits on each
  // call.
  const QueryView v = view == documents::ui::QueryView::Summary ? QueryView::Summary
                      : view == documents::ui::QueryView::Detail ? QueryView::Detail
                                                                  : QueryView::Documents;
  return {v, documents::DateRange{queryFrom(), queryTo()}, tGhsname3->text()};
}

Statement PurchaseScreen::queryStatement(const ReceiptQuery& q) const { return purchasing::receiptQuery(q); }
// Depends on the number alone, so the period of the search does not cut the lines of a document.
Statement PurchaseScreen::ledgerRowsOf(const QString& number) const { return purchasing::receiptLedgerRows(number); }
Statement PurchaseScreen::goodsRowsOf(const QString& goodsSn, const ReceiptQuery& q) const {
  return purchasing::goodsReceiptRows(goodsSn, q);
}

// The lower grid is loaded second because it depends on the current row that the new upper rows
// bring.
void PurchaseScreen::searchQuery() {
  const documents::ui::QueryView view = queryView();
  fillGrid(queryGrid(view), queryStatement(queryOf(view)));
  loadQueryLower();
}

// Reads the document grid even while another view is open, and gives an empty string when that
// grid has no rows.
QString PurchaseScreen::currentQueryNumber() const {
  DataGrid* g = queryGrid(documents::ui::QueryView::Documents);
  return g->rowCount() > 0 ? g->currentStr(QStringLiteral("djh")) : QString();
}

void PurchaseScreen::loadQueryLower() {
  const documents::ui::QueryView view = queryView();
  DataGrid* lower = queryLowerGrid(view);
  DataGrid* upper = queryGrid(view);
  // A view may have no lower grid, and then there is nothing to load.
  if (!lower) return;
  // Without a row above there is no key to load by; clearing removes the lines left from the
  // previous search.
  if (upper->rowCount() == 0) {
    lower->clear();
    return;
  }
  // Documents looks up the lower rows by djh. Another view with a lower grid uses g_sn with the
  // Summary query, so its rows keep the dates and supplier text now on the screen.
  if (view == documents::ui::QueryView::Documents)
    fillGrid(lower, ledgerRowsOf(upper->currentStr(QStringLiteral("djh"))));
  else
    fillGrid(lower, goodsRowsOf(upper->currentStr(QStringLiteral("g_sn")), queryOf(documents::ui::QueryView::Summary)));
}

// ---------------------------------------------------------------------------
// Printing

// ---------------------------------------------------------------------------
// Actions

}  // namespace purchasing::ui
