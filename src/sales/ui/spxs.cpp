/*
 * Runs the sales delivery screen across its entry, pending and query tabs. Work on the entry tab
 * goes through the shared draft_: a method hands it to a sales function, which returns its result,
 * and the grid is then reloaded from the stored lines. onAction offers each action to the
 * inherited handlers first and deals only with what they leave. The header is read from the fields
 * by entryValues, for the save and the entry print alike. The query tab builds its filter in
 * queryOf, so the upper list and the goods rows below it share one set of conditions.
 */
#include "sales/ui/spxs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/lookups.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "core/ui/placeholder.h"
#include "db/datamodule.h"
#include "documents/batchactions.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "platform/ui/modalhost.h"
#include "documents/ui/barcodepanel.h"
#include "sales/salescan.h"
#include "sales/recipesale.h"
#include "documents/ui/spxs_clsele.h"
#include "sales/deliveryprint.h"
#include "sales/linearithmetic.h"
#include "sales/ui/deliverydescriptor.h"
#include "sales/ui/salesentry.h"
#include "sales/ui/spxs_add2.h"
#include "sales/ui/spxs_importdd.h"

using documents::ui::columnValues;
using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::fillGrid;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

bool spxsSetting(const char* column) { return books::settingOn(QString::fromLatin1(column)); }

// Any view other than Summary and Detail counts as the document list, so queryActionRefusal judges
// it by the document list's rules.
sales::DeliveryView deliveryViewOf(QueryView v) {
  switch (v) {
    case QueryView::Summary: return sales::DeliveryView::Summary;
    case QueryView::Detail: return sales::DeliveryView::Detail;
    default: return sales::DeliveryView::Documents;
  }
}

}  // namespace

namespace {

// Lines, check and cancel by the kind's rights, the pending tab's lines 19 (add) and 17 (delete); the
// lists print only for who may see both prices.
documents::ui::ScreenRights spxsActionRights(const docs::DocumentKind& k) {
  using A = DocAction;
  // Entry, check and cancel rights come from the document kind, while 19 and 17 are fixed here: a
  // change to the kind's numbers does not reach the pending tab's line actions.
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::AddNew, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::ImportOrder,
                                A::KitReceipt, A::AddGift},
                    .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck, A::CancelAll}, .anyOf = {k.rights.cancel}},
                   {.actions = {A::PendingAddLine, A::PendingAddGift}, .anyOf = {19}},
                   {.actions = {A::DeletePending, A::PendingDeleteLine}, .anyOf = {17}},
                   {.actions = {A::PrintPendingList, A::PrintQueryList, A::ContinuousPrint},
                    .costPrice = true,
                    .salePrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}}};
}

}  // namespace

// The inherited constructor must already have built cxTab1, the menus and the grids, because the
// discount row and the signal connections are attached to them here.
TF_Spxs::TF_Spxs(QWidget* parent) : SalesDraftScreen(sales::ui::deliveryScreenDescriptor(), parent) {
  setActionRights(spxsActionRights(*descriptor().kind));
  setMenuCaptions(pendingLineMenu, {{DocAction::PendingDeleteLine, QStringLiteral("删除商品(&Z)")}});
  setMenuCaptions(lineMenu, {{DocAction::AddOld, QStringLiteral("增加商品(&V)")}});
  // The whole-document discount under the line buttons.
  auto* discountRow = new QHBoxLayout;
  discountRow->addWidget(new QLabel(QStringLiteral("整单折扣："), cxTab1));
  tdzl = new NumberEdit(cxTab1);
  tdzl->setObjectName(QStringLiteral("tdzl"));
  tdzl->setDecimals(4);
  // With four decimals the field takes factors such as 0.8750; 1 is what a new document starts
  // with and what entryTarget falls back to.
  tdzl->setRange(0, 1000);
  tdzl->setDisplayFormat(QStringLiteral("0.0000"));
  tdzl->setValue(1);
  discountRow->addWidget(tdzl);
  discountRow->addWidget(new QLabel(QStringLiteral("使用整单折扣会忽略商品折扣"), cxTab1));
  discountRow->addStretch();
  // Index 2 counts the items the inherited layout already holds, so the row lands after the first
  // two. Adding or removing an item at the top of that tab shifts it.
  if (auto* page = qobject_cast<QVBoxLayout*>(cxTab1->layout())) page->insertLayout(2, discountRow);
  // editingFinished comes on Enter or on leaving the field, not at each keystroke, so typing 0.95
  // does not first apply 0 and 0.9 to the lines.
  connect(tdzl, &QAbstractSpinBox::editingFinished, this, [this] { applyDocumentDiscount(); });

  // The detail view is left out, so moving through its rows loads no lower list. A view without a
  // grid is skipped.
  for (QueryView view : {QueryView::Documents, QueryView::Summary})
    if (DataGrid* g = queryGrid(view)) connect(g, &DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
}

TF_Spxs::~TF_Spxs() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Spxs::startNewDocument() {
  // Resets the customer and every header field before startSalesDraft, so the new draft does not
  // begin beside the previous delivery's values.
  const LoginState& s = loginState();
  resetCustomerSide();
  // The list must be filled before an index is chosen further down, since filling it afterwards
  // could lose the selection.
  fillSettlementCombo(comJsfs, QStringLiteral("xs"));
  tsn2->clear();
  tnote->clear();
  tfpno->clear();
  for (NumberEdit* e : {tsfje, tfpje, tyf, tbzf}) e->setValue(0);
  tdzl->setValue(1);
  chkYf->setChecked(true);
  // Only the value 1 preselects the second settlement entry. Any other value, including text that
  // is no number and so converts to 0, selects the first.
  comJsfs->setCurrentIndex(s.setting(QStringLiteral("cs_activatets")).toInt() == 1 ? 1 : 0);
  // updateBottomJe locks the warehouse once there are lines, so it has to be released for the next
  // document.
  comCk->setEnabled(true);
  startSalesDraft();
}

// The customer is chosen before settlement, warehouse, handler and account are written, so the
// order's own values win over anything that choosing the customer fills in. A name missing from
// its combo gives findText's -1, which leaves that combo without a selection.
void TF_Spxs::takeOrderHeader(const documents::OrderHeader& h, bool wholeOrder) {
  tnote->setText(h.note);
  tghs->setText(h.partnerName);
  entryPartnerChosen(h.partnerSn);
  comJsfs->setCurrentIndex(h.settlement);
  comCk->setCurrentIndex(comCk->findText(h.warehouseName));
  comUser->setCurrentIndex(comUser->findText(h.handlerName));
  comYhzh->setCurrentIndex(comYhzh->findText(h.account));
  // After a partial import the source number keeps whatever it held.
  if (wholeOrder) tsn2->setText(h.number);
}

// Applies the operator's price rights and the book settings to the columns and fields. A column
// may be set more than once, and the last call decides, so the order of the rules matters.
void TF_Spxs::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool cost = s.canSeeCostPrice;
  const bool prices = s.canSeeSalePrice;
  const bool tax = taxColumnsShown(QStringLiteral("xs"));
  // The discount column needs the sale price right as well as its setting; without that right it
  // stays hidden even when the setting is on.
  const bool discount = spxsSetting("cs_jhzk") && prices;
  const bool retail = spxsSetting("cs_lsj");
  const bool colour = spxsSetting("cs_cs026");
  const bool freight = spxsSetting("cs_kddy");
  const bool invoice = spxsSetting("cs_kp");
  const bool source = spxsSetting("cs_ysdh");
  for (DataGrid* g : {cxGridView, cxGrid3View}) {
    for (const char* f : {"ls_cbj", "ls_zcb"}) g->setColumnVisible(QString::fromLatin1(f), cost);
    for (const char* f : {"ls_dj", "ls_zje", "sj"}) g->setColumnVisible(QString::fromLatin1(f), prices);
    for (const char* f : {"ls_je", "ls_tax", "ls_taxdj", "ls_taxje"}) g->setColumnVisible(QString::fromLatin1(f), tax && prices);
    g->setColumnVisible(QStringLiteral("ls_dzl"), discount);
    // This has to follow the price loop, which has just shown sj to anyone who may see prices.
    // With prices allowed and cs_jhzk off, the loop shows the column and this line hides it again.
    if (!discount) g->setColumnVisible(QStringLiteral("sj"), false);
    g->setColumnVisible(QStringLiteral("ls_lsj"), retail);
    g->setColumnVisible(QStringLiteral("color_name"), colour);
    // Prices are typed in the grids only while the setting allows it.
    QStringList editable{QStringLiteral("ls_sl"), QStringLiteral("ls_tax"), QStringLiteral("ls_dzl")};
    if (spxsSetting("cs_xgdj")) editable << QStringLiteral("ls_dj") << QStringLiteral("ls_taxdj");
    // The id column is the row key that comes back to lineCellEdited as lineKey.
    g->setEditableFields(editable, QStringLiteral("id"));
  }
  for (const char* f : {"ls_yfje", "ls_sfje", "wfje", "ls_yhje"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), prices);
  for (const char* f : {"ls_yf", "ls_bzf", "ls_yffs"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), freight);
  cxGrid2View->setColumnVisible(QStringLiteral("ht_sn"), spxsSetting("cs_ht"));
  cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), source);
  for (QueryView view : {QueryView::Documents, QueryView::Summary, QueryView::Detail}) {
    for (DataGrid* g : {queryGrid(view), queryLowerGrid(view)}) {
      if (!g) continue;
      // The query grids have different column sets, so the rules run over the columns each grid
      // really has and match them by field name.
      for (const auto& c : g->columns()) {
        const QString f = c.field;
        if (f == QLatin1String("ls_yf") || f == QLatin1String("ls_bzf")) g->setColumnVisible(f, freight);
        if (f == QLatin1String("color_name")) g->setColumnVisible(f, colour);
        if (f == QLatin1String("gl_lsj")) g->setColumnVisible(f, retail);
        if (f == QLatin1String("gl_djh2")) g->setColumnVisible(f, source);
        if (f == QLatin1String("gl_tax") || f == QLatin1String("gl_taxdj") || f == QLatin1String("gl_taxje"))
          g->setColumnVisible(f, tax && prices);
        if (f == QLatin1String("gl_cbj") || f == QLatin1String("gl_zcb")) g->setColumnVisible(f, cost);
        // Profit columns need both rights, because profit together with the sale price would
        // reveal the cost.
        if (f == QLatin1String("lr") || f == QLatin1String("lrl") || f == QLatin1String("gl_lr") ||
            f == QLatin1String("ls_lr"))
          g->setColumnVisible(f, cost && prices);
        // The last rule hides the remaining money columns from an operator without the sale price
        // right. It can override an earlier one: a freight column of kind Money, shown by cs_kddy,
        // is hidden again here. The two cost columns are exempt because the cost right alone
        // governs them.
        if (!prices && c.kind == platform::grid::ColumnKind::Money && f != QLatin1String("gl_cbj") &&
            f != QLatin1String("gl_zcb"))
          g->setColumnVisible(f, false);
      }
    }
  }
  tyfje->setVisible(prices);
  tsfje->setVisible(prices);
  tyf->setVisible(freight);
  tbzf->setVisible(freight);
  // The box is kept checked and out of sight, so the operator cannot change it on this screen.
  chkYf->setChecked(true);
  chkYf->hide();
  tfpno->setVisible(invoice);
  tfpje->setVisible(invoice);
  tsn2->setVisible(source);
}

void TF_Spxs::updateBottomJe() {
  // The warehouse cannot change once the delivery has lines.
  const bool lines = cxGridView->rowCount() > 0;
  comCk->setEnabled(!lines);
  // The customer fields are only released here. While there are lines, this method leaves them in
  // whatever state they have.
  if (!lines) {
    btnSeleGhs->setEnabled(true);
    tghs->setEnabled(true);
  }
  // A draft must exist by now; unlike applyDocumentDiscount, this method does not test for one.
  const double receivable = sales::entryReceivable(*draft_);
  tyfje->showFigure(receivable);
  tsfje->showFigure(sales::followingReceived(receivable, tsfje->figure()));
}

// Without a draft or lines nothing is recalculated, but the typed value is not lost: entryTarget
// passes it on for lines added later and entryValues puts it in the header. With 0.9 typed over an
// empty grid, the next goods picker receives 0.9.
void TF_Spxs::applyDocumentDiscount() {
  if (!draft_ || cxGridView->rowCount() == 0) return;
  sales::applyDocumentDiscount(*draft_, tdzl->value());
  reloadLines();
}

docs::DocTarget TF_Spxs::entryTarget() const {
  docs::DocTarget t = SalesDraftScreen::entryTarget();
  // The fallback of 1 covers a call made before the constructor has created the field.
  t.discount = tdzl ? tdzl->value() : 1;
  return t;
}

// Reads the fields at the moment of the call. The customer's part comes first, then the header
// fields and the discount are laid over it, so a later step wins where two set the same value.
documents::TradeEntry TF_Spxs::entryValues() const {
  // No contract is handed over to this screen yet.
  documents::TradeEntry e = customerEntry();
  takeHeaderFields(e, headerFields());
  e.discount = tdzl->value();
  return e;
}

// The entry is read once and serves both the preparation and the save, so the answers the operator
// gives belong to exactly the values that are written.
documents::ui::DocumentScreen::SaveOutcome TF_Spxs::saveDocument() {
  const documents::TradeEntry entry = entryValues();
  const sales::DeliverySavePrepared p = sales::prepareDeliverySave(*draft_, entry);
  // The callback captures local variables by reference, so saveAsked has to run it before
  // returning and must not keep it for later.
  return saveAsked(p.refusal, p.questions, p.settingsReread, [&] {
    const documents::SaveResult r = sales::runDeliverySave(*draft_, entry, p.accepted());
    // The number is read back from the draft after the save, so the field shows the one the draft
    // now holds.
    jsn->setText(draft_->number());
    return SavedDocument{r.number, r.message, r.settingsReread};
  });
}

// Hands the typed text to the sales rules and reloads whatever the outcome, so text that was not
// accepted is replaced by the stored value.
void TF_Spxs::lineCellEdited(DocTab page, const QVariant& lineKey, const QString& field, const QString& text) {
  const bool pending = page == DocTab::Pending;
  const sales::CellEditResult r =
      sales::editLineCell(lineKey.toLongLong(), field, text, pending ? documents::LinePage::Pending : documents::LinePage::Entry,
                          pending ? currentPendingNumber() : QString());
  if (!r.message.isEmpty()) platform::info(r.message);
  if (pending) {
    refreshPending(lineKey);
  } else {
    reloadLines();
    // Reloading can move the current row, so the edited line is located again by its key.
    cxGridView->locate(QStringLiteral("id"), lineKey);
  }
}

// ---------------------------------------------------------------------------
// Rights and settings

bool TF_Spxs::isActionVisible(DocAction action) const {
  if (action == DocAction::ImportOrder) return spxsSetting("cs_cs008");
  if (action == DocAction::AddNew) return hasPermission(QStringLiteral("qtcz"), 1);
  return true;
}

// ---------------------------------------------------------------------------
// Pending tab

const sales::ui::SalesDraftLists& TF_Spxs::lists() const {
  // Built once and shared by all instances, which is possible because it holds only function
  // pointers and no screen state. Designated initializers must keep the order in which the struct
  // declares its members.
  static const sales::ui::SalesDraftLists l{.entryLines = &sales::entryLines,
                                            .pending = &sales::pendingDeliveries,
                                            .pendingLines = &sales::pendingDeliveryLines,
                                            .deletePending = &sales::deletePendingDelivery,
                                            .deletePendingLine = &sales::deletePendingDeliveryLine};
  return l;
}

void TF_Spxs::checkCurrent() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"))) return;
  // The first callback gathers the refusal and questions, the second checks the delivery with the
  // answers that were accepted. Both capture number by reference and must run before this method
  // ends.
  docs::askThenCheck(number, [&] { return sales::prepareDeliveryCheck(number); },
                     [&](const docs::Answers& a) { return sales::checkDelivery(number, a.accepted); });
  // The list is searched again whether or not the check went through.
  searchPending();
}

// Gives the batch check the prepayment question for one delivery; an empty list means there is
// nothing to ask.
QStringList TF_Spxs::batchCheckQuestions(const QString& number) const {
  const QString q = sales::storedPrepaymentQuestion(number);
  return q.isEmpty() ? QStringList() : QStringList{q};
}

// ---------------------------------------------------------------------------
// Query tab

sales::DeliveryQuery TF_Spxs::queryOf(QueryView view) const {
  // Dates and customer text are read from the fields on each call and are not kept from the last
  // search.
  return {deliveryViewOf(view), documents::DateRange{queryFrom(), queryTo()}, tGhsname3->text()};
}

void TF_Spxs::searchQuery() {
  const QueryView view = queryView();
  fillGrid(queryGrid(view), sales::deliveryQuery(queryOf(view)));
  // Loaded explicitly, because the detail view has no row signal and a refill need not change the
  // current row.
  loadQueryLower();
}

Statement TF_Spxs::queryLedgerRows(const QString& number) const { return sales::deliveryLedgerRows(number); }

Statement TF_Spxs::queryGoodsRows(const QString& goodsSn) const {
  // The view is fixed to Summary because these rows explain one goods line of the summary,
  // whatever view is current.
  return sales::goodsDeliveryRows(goodsSn, queryOf(QueryView::Summary));
}

// An empty text means the action may go ahead; actions not listed here are not refused by the
// view.
QString TF_Spxs::queryActionRefusal(DocAction action) const {
  const sales::DeliveryView view = deliveryViewOf(queryView());
  switch (action) {
    case DocAction::CancelCheck: return sales::viewRefusal(view, sales::DeliveryQueryAction::Cancel);
    case DocAction::CancelAll: return sales::viewRefusal(view, sales::DeliveryQueryAction::CancelAll);
    case DocAction::HandOffReturn: return sales::viewRefusal(view, sales::DeliveryQueryAction::WholeReturn);
    case DocAction::ContinuousPrint: return sales::viewRefusal(view, sales::DeliveryQueryAction::ContinuousPrint);
    default: return {};
  }
}

// ---------------------------------------------------------------------------
// Printing

bool TF_Spxs::prepareEntryReport(platform::report::Report& report) {
  // Takes the number from the draft and the rest from the fields as they stand, whereas
  // prepareStoredReport works from the number alone.
  return sales::prepareEntryPrint(report, draft_->number(), entryValues());
}

bool TF_Spxs::prepareStoredReport(platform::report::Report& report, const QString& number) {
  return sales::prepareStoredPrint(report, number);
}

void TF_Spxs::printList() {
  const QueryView view = queryView();
  // The pending tab is tested first, since the query tab keeps a view even while it is not in
  // front. The final fallback is Detail, unlike deliveryViewOf, which falls back to Documents, so
  // a new view must be added in both places.
  const sales::DeliveryList list = currentTab() == DocTab::Pending ? sales::DeliveryList::Pending
                                   : view == QueryView::Documents  ? sales::DeliveryList::Documents
                                   : view == QueryView::Summary    ? sales::DeliveryList::Summary
                                                                   : sales::DeliveryList::Detail;
  printListOnTemplate(sales::listPrintVariables(list, queryFrom(), queryTo(), tGhsname3->text()));
}

// ---------------------------------------------------------------------------
// Recipe sale

void TF_Spxs::sellRecipe() {
  // Cancelling the picker leaves the draft untouched.
  const std::optional<documents::KitChoice> choice = documents::ui::pickKit(documents::KitPickerCaller::Sales, this);
  if (!choice) return;
  const sales::RecipeSaleResult r =
      sales::sellRecipe(*draft_, {customerSn(), entryTarget().warehouse, draft_->date()}, *choice,
                        [](const QString& q) { return platform::ask(q); });
  // A refusal does not end the method: the number and lines are still refreshed, so the screen
  // matches the draft in either case. The shortage message waits until the new lines can be seen.
  if (!r.refusal.isEmpty()) platform::info(r.refusal);
  jsn->setText(draft_->number());
  if (!r.note.isEmpty()) tnote->setText(r.note);
  reloadLines();
  if (!r.shortage.isEmpty()) platform::info(r.shortage);
}

// ---------------------------------------------------------------------------
// Barcode entry

void TF_Spxs::barcodeEntered(const QString& code) {
  // The panel's two options are read at each scan, so a change to them applies from the next code
  // on.
  const sales::SaleScanOptions options{barcodePanel->refusesRepeats(), barcodePanel->opensEditorAfterAdd()};
  const docs::DocTarget target = entryTarget();
  const sales::SaleScanResult r =
      sales::scanSaleBarcode(*draft_, {customerSn(), target.warehouse, draft_->date()}, code, options,
                             [](const QString& q) { return platform::ask(q); });
  const bool written =
      r.status == sales::SaleScanResult::Status::Added || r.status == sales::SaleScanResult::Status::Merged;
  // Only an added or merged line passes its id, other outcomes pass 0. When the text is to be
  // kept, " 6901 " goes back as "6901"; otherwise an empty text is passed.
  showScanOutcome(r.keepText ? code.trimmed() : QString(), r.message, written ? r.lineId : 0, r.goodsSn, r.openEditor);
}

// ---------------------------------------------------------------------------
// Actions

void TF_Spxs::onAction(DocAction action) {
  // Tested before the shared handlers because they may take AddOld themselves. ImportOrder is not
  // held back here; its order header brings a warehouse through takeOrderHeader.
  if ((action == DocAction::AddOld || action == DocAction::KitReceipt || action == DocAction::AddGift) &&
      !hasWarehouse())
    return;
  // Both runners return true once they have dealt with an action, so a case below is reached only
  // when neither has claimed it.
  if (runSharedAction(action) || runQueriedAction(action, QStringLiteral("gl_djh"), &sales::wholeReturn)) return;
  switch (action) {
    case DocAction::ImportOrder: {
      TF_Spxs_ImportDD importer(*draft_, this);
      importOrder(importer);
      return;
    }
    case DocAction::KitReceipt:
      sellRecipe();
      return;
    case DocAction::AddGift: {
      TF_Spxs_Add2 gifts({entryTarget(), draft_.get()}, this);
      platform::showModal(&gifts);
      // Reloaded even when the dialog was cancelled, so the grid does not depend on how it was
      // closed.
      reloadLines();
      return;
    }
    case DocAction::PendingAddGift: {
      // The gifts go to the selected pending delivery and not to the draft, so that tab is
      // refreshed instead of the entry lines.
      const QString number = currentPendingNumber();
      if (number.isEmpty()) return;
      TF_Spxs_Add2 gifts(pendingTarget(number), this);
      platform::showModal(&gifts);
      refreshPending();
      return;
    }
    case DocAction::PrintPendingList:
    case DocAction::PrintQueryList:
      printList();
      return;
    case DocAction::ContinuousPrint: {
      const bool query = currentTab() == DocTab::Query;
      // The view can refuse only on the query tab; the pending tab has a single list and skips the
      // test.
      if (const QString refusal = query ? queryActionRefusal(action) : QString(); !refusal.isEmpty()) {
        platform::info(refusal);
        return;
      }
      // The document grid can be named outright, because the refusal above has already dealt with
      // the other views.
      printEachDirect(columnValues(query ? queryGrid(QueryView::Documents) : cxGrid2View, QStringLiteral("gl_djh")),
                      QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗？"));
      return;
    }
    default:
      return;
  }
}
