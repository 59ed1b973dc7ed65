/*
 * Runs the sales order screen on top of the shared order and sales draft frames. The constructor
 * hands the frame the order's description, rules and query, and the overrides supply what differs:
 * resetting the entry tab, column visibility, saving, scanning and printing. The draft in draft_
 * is the shared state: saving, scanning and the entry print work on it together with the values
 * read from the header controls. Pending orders are reached through a table of functions that the
 * frame calls.
 */
#include "sales/ui/spdd.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/orderactions.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "sales/deliveryqueries.h"
#include "sales/orderlists.h"
#include "sales/orders.h"
#include "sales/ui/salesentry.h"
#include "sales/ui/spdd_descriptor.h"

using documents::ui::DocAction;
using documents::ui::fillCombo;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

bool spddSetting(const char* column) { return books::settingOn(QString::fromLatin1(column)); }

// Lines, check and cancel by the kind's rights; an order has no new-goods entry, remark phrases,
// list prints, continuous print or cancel of all.
documents::ui::ScreenRights spddActionRights(const docs::DocumentKind& k) {
  using A = DocAction;
  // The last row must name the same actions that isActionVisible hides. An action added to one
  // list and not the other would be either shown but never allowed, or allowed but not shown.
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::ExportLines}, .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck}, .anyOf = {k.rights.cancel}},
                   {.actions = {A::ChangeHeader}, .docDate = true},
                   {.actions = {A::AddNew, A::PickRemark, A::PrintPendingList, A::ContinuousPrint, A::PrintQueryList,
                                A::CancelAll, A::ImportOrder, A::KitReceipt},
                    .never = true}}};
}

}  // namespace

TF_Spdd::TF_Spdd(QWidget* parent)
    : OrderScreen(sales::ui::salesOrderScreenDescriptor(),
                  {.rules = &sales::salesOrderRules(),
                   .query = &sales::salesOrderQuery,
                   .checkQuestion = QStringLiteral("您确定审核选中的单据吗？")},
                  parent) {
  // The kind is read back from the description that the base constructor has just received, so
  // that description must carry a kind; it is dereferenced without a test.
  setActionRights(spddActionRights(*descriptor().kind));
  setMenuCaptions(lineMenu, {{DocAction::AddOld, QStringLiteral("增加商品(&V)")}});
  setUpOrderScreen(QStringLiteral("单号/备注/客户信息："), QStringLiteral("ls_qk"));
}

TF_Spdd::~TF_Spdd() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Spdd::startNewDocument() {
  const LoginState& s = loginState();
  // The header controls are cleared first and the new draft is started last, once the settlement
  // and warehouse choices are in place.
  resetCustomerSide();
  fillSettlementCombo(comJsfs, QStringLiteral("xs"));
  fillQueryWarehouses();
  chkZf->setChecked(false);
  tsn2->clear();
  tnote->clear();
  tsfje->setValue(0);
  // A cs_activatets of 1 preselects the second settlement entry. Anything else, including a
  // missing or non-numeric setting, which toInt turns into 0, preselects the first.
  comJsfs->setCurrentIndex(s.setting(QStringLiteral("cs_activatets")).toInt() == 1 ? 1 : 0);
  // Undoes the lock that updateBottomJe puts on the warehouse while an order has lines.
  comCk->setEnabled(true);
  RzGroupBox_Btns->setEnabled(isActionAllowed(DocAction::AddOld));
  startSalesDraft();
}

void TF_Spdd::fillQueryWarehouses() {
  fillCombo(comCk3, sales::deliveryWarehouses());
  const LoginState& s = loginState();
  // The entry for all warehouses, with key -1, is left out only when cs_cgyh is "1" and the
  // operator does not have the administrator role.
  if (s.setting(QStringLiteral("cs_cgyh")) != QLatin1String("1") || s.roleSn == kAdministratorRole)
    comCk3->insertItem(0, QStringLiteral("所有仓库"), QStringLiteral("-1"));
  // Index 0 is the all-warehouses entry when it was inserted, otherwise the first warehouse. An
  // empty list gives -1, no selection.
  comCk3->setCurrentIndex(comCk3->count() > 0 ? 0 : -1);
}

void TF_Spdd::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool prices = s.canSeeSalePrice;
  const bool tax = taxColumnsShown(QStringLiteral("xs"));
  const bool discount = spddSetting("cs_jhzk");
  const bool retail = spddSetting("cs_lsj");
  const bool colour = spddSetting("cs_cs026");
  const bool source = spddSetting("cs_ysdh");
  DataGrid* queryLines = queryLowerGrid(QueryView::Documents);
  DataGrid* detail = queryGrid(QueryView::Summary);
  // Columns are addressed by field name, so the names used here must match those in the column
  // lists of the screen description. The null test covers query grids that the frame does not
  // provide.
  for (DataGrid* g : {cxGridView, cxGrid3View, queryLines, detail}) {
    if (!g) continue;
    for (const char* f : {"ls_dj", "ls_zje"}) g->setColumnVisible(QString::fromLatin1(f), prices);
    for (const char* f : {"ls_je", "ls_tax", "ls_taxdj", "ls_taxje"}) g->setColumnVisible(QString::fromLatin1(f), tax);
    // The entry and pending grids show the discount only with the sale prices.
    const bool own = g == cxGridView || g == cxGrid3View;
    // With cs_jhzk on and sale prices barred, the entry and pending grids hide ls_dzl while both
    // query grids still show it. With cs_jhzk off, all four hide it.
    g->setColumnVisible(QStringLiteral("ls_dzl"), discount && (prices || !own));
    g->setColumnVisible(QStringLiteral("sj"), discount && prices);
    g->setColumnVisible(QStringLiteral("dj"), prices);
    g->setColumnVisible(QStringLiteral("ls_lsj"), retail);
    // The summary grid is passed over, so its colour column keeps the visibility it already has.
    if (g != detail) g->setColumnVisible(QStringLiteral("color_name"), colour);
  }
  // Cost columns follow the cost price right, which is separate from the sale price right used
  // above. Of the grids here, only the pending lines are switched by it.
  for (const char* f : {"ls_cbj", "ls_zcb"}) cxGrid3View->setColumnVisible(QString::fromLatin1(f), s.canSeeCostPrice);
  for (DataGrid* g : {cxGrid2View, queryGrid(QueryView::Documents)}) {
    for (const char* f : {"ls_yfje", "ls_sfje"}) g->setColumnVisible(QString::fromLatin1(f), prices);
    g->setColumnVisible(QStringLiteral("gl_djh2"), source);
  }
  tyfje->setVisible(prices);
  tsfje->setVisible(prices);
  tsn2->setVisible(source);
}

void TF_Spdd::updateBottomJe() {
  // The base class goes first; the locks below are then set from the number of rows the entry grid
  // holds.
  DraftScreen::updateBottomJe();
  // The warehouse cannot change once the order has lines.
  const bool lines = cxGridView->rowCount() > 0;
  comCk->setEnabled(!lines);
  // This only releases the customer controls. While lines exist, their state is left as other code
  // set it.
  if (!lines) {
    btnSeleGhs->setEnabled(true);
    tghs->setEnabled(true);
  }
}

documents::TradeEntry TF_Spdd::entryValues() const {
  // An order has neither invoice nor freight nor a whole-document discount.
  documents::TradeEntry e = customerEntry();
  // The settlement is always 0 or 1: index 1 gives 1, and everything else, even no selection (-1),
  // gives 0.
  e.settlement = comJsfs->currentIndex() == 1 ? 1 : 0;
  e.sourceNumber = tsn2->text();
  return e;
}

documents::ui::DocumentScreen::SaveOutcome TF_Spdd::saveDocument() {
  // The controls are read once, so that the preparation and the save work from the same values,
  // whatever questions come between them.
  const documents::TradeEntry entry = entryValues();
  const sales::SalesOrderSavePrepared p = sales::prepareSalesOrderSave(*draft_, entry);
  // The save itself sits in a callback, so saveAsked can deal with the refusal and the question
  // before anything is written. The callback captures by reference and must therefore run before
  // this method returns.
  return saveAsked(p.refusal, {p.question}, p.settingsReread,
                   [&] { return SavedDocument{sales::runSalesOrderSave(*draft_, entry).number}; });
}

void TF_Spdd::barcodeEntered(const QString& code) {
  const sales::SaleScanOptions options{barcodePanel->refusesRepeats(), barcodePanel->opensEditorAfterAdd()};
  const sales::SaleScanResult r =
      sales::scanOrderBarcode(*draft_, {customerSn_, entryTarget().warehouse, draft_->date()}, code, options);
  // The line id is passed on only for an added line; every other outcome passes 0. When the text
  // is kept, an entry such as "123，5" goes back to the edit as "123"; otherwise an empty text is
  // passed.
  const bool written = r.status == sales::SaleScanResult::Status::Added;
  // The code before a full-width comma stays for correction.
  showScanOutcome(r.keepText ? code.section(QStringLiteral("，"), 0, 0).trimmed() : QString(), r.message,
                  written ? r.lineId : 0, r.goodsSn, r.openEditor);
}

// ---------------------------------------------------------------------------
// Rights and settings

bool TF_Spdd::isActionVisible(DocAction action) const {
  switch (action) {
    case DocAction::AddNew:
    case DocAction::PickRemark:
    case DocAction::PrintPendingList:
    case DocAction::ContinuousPrint:
    case DocAction::PrintQueryList:
    case DocAction::CancelAll:
    case DocAction::ImportOrder:
    case DocAction::KitReceipt:
      return false;
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------
// Pending tab

const sales::ui::SalesDraftLists& TF_Spdd::lists() const {
  // Built on the first call and shared by all instances of the screen. It holds only function
  // pointers, so it carries nothing from one order to another, and the returned reference stays
  // valid.
  static const sales::ui::SalesDraftLists l{.entryLines = &sales::orderEntryLines,
                                            .pending = &sales::pendingSalesOrders,
                                            .pendingLines = &sales::salesOrderLines,
                                            .deletePending = &sales::deletePendingSalesOrder,
                                            .deletePendingLine = &sales::deletePendingSalesOrderLine};
  return l;
}

// ---------------------------------------------------------------------------
// Printing

bool TF_Spdd::prepareEntryReport(platform::report::Report& report) {
  // The entry print takes the header from the controls as they stand, so it also shows changes not
  // yet saved. The stored print below works from the order number alone.
  return sales::prepareSalesOrderEntryPrint(report, draft_->number(), entryValues());
}

bool TF_Spdd::prepareStoredReport(platform::report::Report& report, const QString& number) {
  return sales::prepareSalesOrderStoredPrint(report, number);
}

// ---------------------------------------------------------------------------
// Actions

void TF_Spdd::onAction(DocAction action) {
  // Picking goods needs a warehouse, because the picker stages and prices for the warehouse of its
  // target. Every other action goes straight to the base class.
  if (action == DocAction::AddOld && !hasWarehouse()) return;
  OrderScreen::onAction(action);
}
