/*
 * Fits the shared purchase screen to receipts: entry, pending and query tabs get their statements,
 * column rules and actions here, while the rules for saving, kits and prints sit in the purchasing
 * functions it calls. The draft is the shared state: an order import, a received kit and the save
 * all work on it, and the screen then reads number and lines back from it. onAction first offers
 * an action to the shared handlers and treats only what they leave. Before query actions run,
 * queryActionRefusal can answer why the current view does not support them.
 */
#include "purchasing/ui/cgjh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/batchactions.h"
#include "documents/kitchoice.h"
#include "documents/linemath.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/spxs_clsele.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "platform/ui/modalhost.h"
#include "purchasing/receiptlines.h"
#include "purchasing/receiptprint.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/ui/cgjh_importdd.h"
#include "purchasing/ui/receiptdescriptor.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using platform::grid::DataGrid;
using purchasing::ui::settingOn;
using documents::ui::columnValues;
using documents::ui::fillCombo;

namespace {

// Lines, check and cancel by the kind's rights; the whole return needs a right of the return screen,
// the pending tab's lines 15 (add) and 16 (delete).
documents::ui::ScreenRights cgjhActionRights(const docs::DocumentKind& k) {
  using A = DocAction;
  // The whole return creates a document of another kind, so its rights are taken from the return's
  // description and not from the receipt's. Holding one of entry, check or cancel there is enough.
  const docs::KindRights& r = docs::kind("CT").rights;
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::AddNew, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::ImportOrder,
                                A::KitReceipt},
                    .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck, A::CancelAll}, .anyOf = {k.rights.cancel}},
                   {.actions = {A::HandOffReturn}, .anyOf = {r.entry, r.check, r.cancel}},
                   {.actions = {A::PendingAddLine}, .anyOf = {15}},
                   {.actions = {A::DeletePending, A::PendingDeleteLine}, .anyOf = {16}},
                   {.actions = {A::PrintPendingList}, .costPrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}}};
}

}  // namespace

TF_Cgjh::TF_Cgjh(QWidget* parent) : PurchaseScreen(purchasing::ui::receiptScreenDescriptor(), parent) {
  setActionRights(cgjhActionRights(*descriptor().kind));
  setObjectName(QStringLiteral("TF_Cgjh"));
  // The document and summary views have a lower list that depends on the selected row, so it is
  // loaded again whenever the row changes. The detail view is not connected.
  for (auto view : {documents::ui::QueryView::Documents, documents::ui::QueryView::Summary})
    if (DataGrid* g = queryGrid(view)) connect(g, &DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
}

TF_Cgjh::~TF_Cgjh() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Cgjh::resetEntryFields() {
  tfpno->clear();
  tfpje->setValue(0);
  tyf->setValue(0);
  tbzf->setValue(0);
  // Unlike the fields above, which are emptied, this box starts out ticked for each new receipt.
  chkYf->setChecked(true);
}

Statement TF_Cgjh::entryLineRows(const QString& number, const QString& operatorName) const {
  return purchasing::entryLines(number, operatorName);
}

Statement TF_Cgjh::pendingRows() const {
  // Only index 1 of the sort box sets the flag; every other index, including no selection, leaves
  // it false.
  return purchasing::pendingReceipts({tGhsName->text(), tchkKey->text(), comSort->currentIndex() == 1});
}

Statement TF_Cgjh::pendingLineRows(const QString& number) const { return purchasing::pendingLines(number); }


// Applies the cost price right and the settings to all grids and header fields. The entry and
// pending grids are handled by fixed field names, the query grids by walking through whatever
// columns each view has.
void TF_Cgjh::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool prices = s.canSeeCostPrice;
  const bool tax = taxColumnsShown(QStringLiteral("cj"));
  const bool discount = settingOn("cs_jhzk") && prices;
  const bool freight = settingOn("cs_kddy");
  const bool invoice = settingOn("cs_kp");
  const bool colour = settingOn("cs_cs026");
  const bool source = settingOn("cs_ysdh");
  for (DataGrid* g : {cxGridView, cxGrid3View}) {
    for (const char* f : {"jh_dj", "jh_zje", "dj"}) g->setColumnVisible(QString::fromLatin1(f), prices);
    for (const char* f : {"jh_je", "jh_tax", "jh_taxdj", "jh_taxje"}) g->setColumnVisible(QString::fromLatin1(f), tax);
    // The price loop above may just have shown "dj", so this has to come after it. With prices
    // allowed and discounts off, "dj" ends up hidden while "jh_dj" stays visible.
    if (!discount) g->setColumnVisible(QStringLiteral("dj"), false);
    g->setColumnVisible(QStringLiteral("jh_dzl"), discount);
    g->setColumnVisible(QStringLiteral("color_name"), colour);
  }
  // Amounts depend on the price right, but the two freight columns on the freight setting alone,
  // so in this grid they can be visible to a user who may not see prices.
  for (const char* f : {"j_yfje", "j_sfje", "wfje", "j_yhje"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), prices);
  for (const char* f : {"j_yf", "j_bzf"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), freight);
  cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), source);
  for (auto view : {documents::ui::QueryView::Documents, documents::ui::QueryView::Summary, documents::ui::QueryView::Detail}) {
    for (DataGrid* g : {queryGrid(view), queryLowerGrid(view)}) {
      // A view can lack a grid, such as a lower list, so null pointers are skipped.
      if (!g) continue;
      for (const auto& c : g->columns()) {
        const QString f = c.field;
        if (f == QLatin1String("j_yf") || f == QLatin1String("j_bzf")) g->setColumnVisible(f, freight);
        if (f == QLatin1String("color_name")) g->setColumnVisible(f, colour);
        // The source number follows its setting only in the detail view; in the other views the
        // column keeps the visibility it already has.
        if (f == QLatin1String("gl_djh2") && view == documents::ui::QueryView::Detail) g->setColumnVisible(f, source);
        // Working by column kind also covers money columns that are not named here. It must stay
        // the last test: a money column that the freight setting has just shown is hidden again
        // for a user without the price right.
        if (!prices && (c.kind == platform::grid::ColumnKind::Money)) g->setColumnVisible(f, false);
      }
    }
  }
  tyfje->setVisible(prices);
  tsfje->setVisible(prices);
  tyf->setVisible(freight);
  tbzf->setVisible(freight);
  tfpno->setVisible(invoice);
  tfpje->setVisible(invoice);
  tsn2->setVisible(source);
}


documents::TradeEntry TF_Cgjh::entryValues() const {
  documents::TradeEntry e = sharedEntryValues();
  // The fields shared by all purchase documents come first, then the receipt's own header fields
  // are added to the same entry.
  takeHeaderFields(e, headerFields());
  return e;
}

documents::ui::DocumentScreen::SaveOutcome TF_Cgjh::saveDocument() {
  const documents::TradeEntry entry = entryValues();
  const purchasing::SavePrepared p = purchasing::prepareSave(*draft_, entry);
  // Besides the number, the result carries the message and the settings flag of runSave, so that
  // something reported after the write still reaches the user. The entry is captured by reference,
  // so the callback must run before this method returns.
  return saveAsked(p.refusal, {p.question}, p.settingsReread, [&] {
    const documents::SaveResult r = purchasing::runSave(*draft_, entry);
    return SavedDocument{r.number, r.message, r.settingsReread};
  });
}

void TF_Cgjh::lineCellEdited(DocTab page, const QVariant& lineKey, const QString& field, const QString& text) {
  QString code = field;
  // Grid fields carry the table's prefix, cell codes do not: "jh_sl" becomes "sl", and a field
  // without the prefix is looked up as it is. A column that matches no cell code is ignored, and
  // nothing is written.
  if (code.startsWith(QLatin1String("jh_"))) code = code.mid(3);
  const std::optional<documents::LineCell> cell = documents::lineCellOfCode(code);
  if (!cell) return;
  const bool pending = page == DocTab::Pending;
  // The tab decides which lines may be changed. For a pending receipt its number goes along, so
  // the edit can be tested against that document; on the entry tab the number is empty.
  const documents::PendingChange change =
      documents::applyCellEdit(purchasing::receiptKind(), lineKey.toLongLong(), *cell, text,
                               pending ? documents::LinePage::Pending : documents::LinePage::Entry,
                               pending ? currentPendingNumber() : QString());
  // Checked or deleted by another operator since the list was read: told, and the list below
  // is read again.
  if (change.refused()) platform::info(change.refusal);
  // The list is read again after a refusal as well, so the rejected text does not stay in the
  // cell. The edited line is then selected again by its key.
  if (pending) {
    refreshPending(lineKey);
  } else {
    reloadLines();
    cxGridView->locate(QStringLiteral("id"), lineKey);
  }
}

void TF_Cgjh::takeOrderHeader(const documents::OrderHeader& h, bool wholeOrder) {
  tnote->setText(h.note);
  tghs->setText(h.partnerName);
  // Name and code of the supplier must be set together: the field only shows the name, while the
  // code is kept separately in supplierSn_.
  supplierSn_ = h.partnerSn;
  comJsfs->setCurrentIndex(h.settlement);
  // findText returns -1 for a name that is not in the list, which leaves the box without a
  // selection instead of keeping the previous warehouse. Handler and account below behave the same
  // way.
  comCk->setCurrentIndex(comCk->findText(h.warehouseName));
  comUser->setCurrentIndex(comUser->findText(h.handlerName));
  comYhzh->setCurrentIndex(comYhzh->findText(h.account));
  // With only part of an order taken over, the source number, invoice and freight fields keep what
  // was entered. A whole order sets its number as the source and empties the others.
  if (!wholeOrder) return;
  tsn2->setText(h.number);
  tfpno->clear();
  tfpje->setValue(0);
  tyf->setValue(0);
  tbzf->setValue(0);
}

void TF_Cgjh::receiveKit() {
  const std::optional<documents::KitChoice> choice = documents::ui::pickKit(documents::KitPickerCaller::PurchaseReceipt, this);
  // No choice means the picker was closed without a kit, and the draft stays as it was.
  if (!choice) return;
  const documents::KitChoice& c = *choice;
  const purchasing::KitResult r = purchasing::receiveKit(*draft_, c.productCode, c.productName, c.sets);
  // On a refusal the user gets the reason, and the number, note and line list on the screen are
  // left alone.
  if (!r.refusal.isEmpty()) {
    platform::info(r.refusal);
    return;
  }
  // The number is taken from the draft again, as receiving the kit may have changed it. The kit's
  // note replaces the text in the note field.
  jsn->setText(draft_->number());
  tnote->setText(r.note);
  reloadLines();
}

// ---------------------------------------------------------------------------
// Rights and settings

bool TF_Cgjh::isActionVisible(DocAction action) const {
  // The order import depends on a setting, not on a right; its right is tested separately through
  // the table from cgjhActionRights.
  if (action == DocAction::ImportOrder) return settingOn("cs_cs007");
  // "新商品添加(F9)" also needs "新商品添加" (cggl 17); cggl 1 enables it.
  if (action == DocAction::AddNew) return purchasing::ui::purchaseRight(17);
  return true;
}

// ---------------------------------------------------------------------------
// Query tab

namespace {
// Translates the screen's view into the one the purchasing rules use, which keeps those rules free
// of screen types. Any value other than summary or detail counts as the document view.
purchasing::QueryView headlessView(documents::ui::QueryView v) {
  switch (v) {
    case documents::ui::QueryView::Summary: return purchasing::QueryView::Summary;
    case documents::ui::QueryView::Detail: return purchasing::QueryView::Detail;
    default: return purchasing::QueryView::Documents;
  }
}
}  // namespace

// Returns the reason why an action is not possible in the current view; an empty text means there
// is no objection. The reasons come from viewRefusal, so another query action needs a case here,
// otherwise it is let through.
QString TF_Cgjh::queryActionRefusal(DocAction action) const {
  switch (action) {
    case DocAction::CancelCheck:
      return purchasing::viewRefusal(headlessView(queryView()), purchasing::QueryAction::Cancel);
    case DocAction::CancelAll:
      return purchasing::viewRefusal(headlessView(queryView()), purchasing::QueryAction::CancelAll);
    case DocAction::HandOffReturn:
      return purchasing::viewRefusal(headlessView(queryView()), purchasing::QueryAction::WholeReturn);
    case DocAction::HandOffIssue:
      return purchasing::viewRefusal(headlessView(queryView()), purchasing::QueryAction::WholeIssue);
    default:
      return {};
  }
}

// ---------------------------------------------------------------------------
// Printing

bool TF_Cgjh::prepareEntryReport(platform::report::Report& report) {
  // Prints from the current screen values, so changes not yet saved are included.
  return purchasing::prepareEntryPrint(report, jsn->text(), entryValues());
}

bool TF_Cgjh::prepareStoredReport(platform::report::Report& report, const QString& number) {
  return purchasing::prepareStoredPrint(report, number);
}

// ---------------------------------------------------------------------------
// Actions

void TF_Cgjh::onAction(DocAction action) {
  // The receipts' summary and line views open no document.
  if (action == DocAction::ViewQueried && queryView() != documents::ui::QueryView::Documents) return;
  // Both handlers return true once they have dealt with the action, so the switch below sees only
  // what they left. The whole return is passed in as a function because the shared handler does
  // not know the receipt's rules.
  if (runSharedAction(action) || runQueriedAction(action, QStringLiteral("djh"), &purchasing::wholeReturn)) return;
  const docs::DocumentKind& kind = purchasing::receiptKind();
  switch (action) {
    case DocAction::ImportOrder: {
      // The importer works directly on this screen's draft and lives only for this case, so it
      // must be finished when importOrder returns.
      TF_Cgjh_ImportDD importer(*draft_, this);
      importOrder(importer);
      return;
    }
    case DocAction::KitReceipt:
      receiveKit();
      return;
    case DocAction::PrintPendingList:
      documents::ui::printGridList(QString::fromLatin1(kind.templates.pendingList), cxGrid2View,
                                    purchasing::listPrintVariables(queryFrom(), queryTo(), false), this);
      return;
    case DocAction::ContinuousPrint:
      // The numbers are those in the pending grid at this moment, so a filter set there also
      // limits what is printed. The question warns that no preview is shown.
      printEachDirect(columnValues(cxGrid2View, QStringLiteral("gl_djh")),
                      QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗?"));
      return;
    case DocAction::PrintQueryList: {
      // Each view has its own list template, and the detail template is used for any view that is
      // neither documents nor summary. The flag given to listPrintVariables is true just for the
      // document view, whereas the pending list above always passes false.
      const QString templ = queryView() == documents::ui::QueryView::Documents ? kind.templates.documentList
                            : queryView() == documents::ui::QueryView::Summary ? kind.templates.summaryList
                                                                                : kind.templates.detailList;
      documents::ui::printGridList(templ, queryGrid(queryView()),
                                    purchasing::listPrintVariables(queryFrom(), queryTo(),
                                                                   queryView() == documents::ui::QueryView::Documents),
                                    this);
      return;
    }
    case DocAction::HandOffIssue:
      // The whole issue is handed over here instead of through the shared call above, with its own
      // function to build the document.
      handOffQueried(action, &purchasing::wholeIssue);
      return;
    default:
      return;
  }
}
