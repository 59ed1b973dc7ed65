/*
 * Fits the shared order screen to purchase orders: it supplies the row statements, the column
 * rules, the entry values, the save and the print data, while the base classes drive the flow. The
 * constructor sets rights, captions and the query filter before the screen is used. A save runs
 * from entryValues through prepareOrderSave to saveAsked, which gets the actual write as a
 * callback. Rights act in two places, the table given to setActionRights and the answers of
 * isActionVisible, and the two have to agree on the actions an order does not offer.
 */
#include "purchasing/ui/cgd.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/orderactions.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "purchasing/orderqueries.h"
#include "purchasing/orders.h"
#include "purchasing/ui/orderdescriptor.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

// Lines, check and cancel by the kind's rights; an order has no remark phrases, no pending-list or
// continuous print, no query-list print and no cancel of all.
documents::ui::ScreenRights cgdActionRights(const docs::DocumentKind& k) {
  using A = DocAction;
  // The rights come from the document kind, so entry, check and cancel follow its description
  // instead of numbers repeated here. Four of the five actions in the last row are also hidden by
  // isActionVisible; PickRemark is listed only here.
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::AddNew, A::ImportExcel, A::ExportLines}, .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck}, .anyOf = {k.rights.cancel}},
                   {.actions = {A::ChangeHeader}, .docDate = true},
                   {.actions = {A::PickRemark, A::PrintPendingList, A::ContinuousPrint, A::PrintQueryList, A::CancelAll},
                    .never = true}}};
}

}  // namespace

TF_Cgd::TF_Cgd(QWidget* parent)
    : OrderScreen(purchasing::ui::orderScreenDescriptor(),
                  {.rules = &purchasing::purchaseOrderRules(),
                   .query = &purchasing::orderQuery,
                   .checkQuestion = QStringLiteral("您确认审核当前单据吗？")},
                  parent) {
  // The kind is read from the descriptor that was handed to the base constructor, so the rights
  // table and the screen describe the same document.
  setActionRights(cgdActionRights(*descriptor().kind));
  setObjectName(QStringLiteral("TF_Cgd"));
  // The pending list's pop-up as the order screen has always labelled it.
  using documents::ui::DocAction;
  setMenuCaptions(pendingMenu, {{DocAction::CheckPending, QStringLiteral("单据审核(&V)")},
                                {DocAction::ViewPending, QStringLiteral("查看单据(&W)")},
                                {DocAction::DeletePending, QStringLiteral("删除单据(&X)")},
                                {DocAction::ChangeHeader, QStringLiteral("更改日期(&Y)")}});
  // The query filters on the receiving warehouse and a key instead of the supplier.
  setUpOrderScreen(QStringLiteral("单据号/备注/供货商："), QStringLiteral("j_qk"));
}

TF_Cgd::~TF_Cgd() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Cgd::resetEntryFields() {
  // The warehouse list is filled again on each reset, and the button group follows entry right 18.
  documents::ui::fillWarehouseFilter(comCk3);
  chkZf->setChecked(false);
  RzGroupBox_Btns->setEnabled(purchasing::ui::purchaseRight(18));
}

Statement TF_Cgd::entryLineRows(const QString& number, const QString& operatorName) const {
  return purchasing::orderEntryLines(number, operatorName);
}

Statement TF_Cgd::pendingRows() const {
  // The sort choice is passed as a flag: true for the second entry of the combo box, false for any
  // other index, including -1 when nothing is selected.
  return purchasing::pendingOrders({tGhsName->text(), tchkKey->text(), comSort->currentIndex() == 1});
}

Statement TF_Cgd::pendingLineRows(const QString& number) const { return purchasing::orderLines(number); }

// Combines the user's cost price right with the program settings and applies the result to grids
// and header fields alike. A new price column has to be added to the lists here, or it stays
// visible to users without the right.
void TF_Cgd::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool prices = s.canSeeCostPrice;
  const bool tax = taxColumnsShown(QStringLiteral("cj"));
  // The discount needs both its setting and the price right, since a discount next to a net amount
  // would give the price away.
  const bool discount = purchasing::ui::settingOn("cs_jhzk") && prices;
  const bool colour = purchasing::ui::settingOn("cs_cs026");
  const bool source = purchasing::ui::settingOn("cs_ysdh");
  QList<DataGrid*> lineGrids{cxGridView, cxGrid3View, queryLowerGrid(QueryView::Documents), queryGrid(QueryView::Summary)};
  for (DataGrid* g : lineGrids) {
    if (!g) continue;
    for (const char* f : {"jh_dj", "jh_zje", "dj"}) g->setColumnVisible(QString::fromLatin1(f), prices);
    for (const char* f : {"jh_je", "jh_tax", "jh_taxdj", "jh_taxje"}) g->setColumnVisible(QString::fromLatin1(f), tax);
    g->setColumnVisible(QStringLiteral("jh_dzl"), discount);
    // This must follow the price loop, which has just shown or hidden "dj" by the price right
    // alone. With prices allowed but discounts off, "dj" is shown there and hidden again here in
    // the entry and pending line grids, while the query grids keep it.
    if (!discount && (g == cxGridView || g == cxGrid3View)) g->setColumnVisible(QStringLiteral("dj"), false);
    // The summary grid is left out, so its "color_name" visibility is not touched by the colour
    // setting.
    if (g != queryGrid(QueryView::Summary)) g->setColumnVisible(QStringLiteral("color_name"), colour);
  }
  for (DataGrid* g : {cxGrid2View, queryGrid(QueryView::Documents)}) {
    for (const char* f : {"j_yfje", "j_sfje"}) g->setColumnVisible(QString::fromLatin1(f), prices);
    g->setColumnVisible(QStringLiteral("gl_djh2"), source);
  }
  tyfje->setVisible(prices);
  tsfje->setVisible(prices);
  tsn2->setVisible(source);
}

documents::TradeEntry TF_Cgd::entryValues() const {
  documents::TradeEntry e = sharedEntryValues();
  // Any index other than 1 gives settlement 0, so a combo box without a selection (-1) cannot put
  // a negative code into the order.
  e.settlement = comJsfs->currentIndex() == 1 ? 1 : 0;
  e.sourceNumber = tsn2->text();
  return e;
}

documents::ui::DocumentScreen::SaveOutcome TF_Cgd::saveDocument() {
  // The entry is read once and used for both the preparation and the write, so what was tested and
  // asked about is what gets saved.
  const documents::TradeEntry entry = entryValues();
  const purchasing::SavePrepared p = purchasing::prepareOrderSave(*draft_, entry);
  // The callback captures the entry by reference, so it has to run before this method returns. It
  // passes on just the number, unlike the receipt's save, which also returns a message and a
  // settings flag.
  return saveAsked(p.refusal, {p.question}, p.settingsReread,
                   [&] { return SavedDocument{purchasing::runOrderSave(*draft_, entry).number}; });
}

// ---------------------------------------------------------------------------
// Rights and settings

bool TF_Cgd::isActionVisible(DocAction action) const {
  switch (action) {
    case DocAction::AddNew:
      // Both rights are required: either one alone leaves the new goods action hidden.
      return hasPermission(QStringLiteral("qtcz"), 1) && purchasing::ui::purchaseRight(18);
    case DocAction::PrintPendingList:
    case DocAction::ContinuousPrint:
    case DocAction::PrintQueryList:
    case DocAction::CancelAll:
      return false;
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------
// Pending tab

// ---------------------------------------------------------------------------
// Printing

bool TF_Cgd::prepareEntryReport(platform::report::Report& report) {
  // The entry print takes the number and values from the screen, while prepareStoredReport below
  // is given just the number of a document.
  return purchasing::prepareOrderEntryPrint(report, jsn->text(), entryValues());
}

bool TF_Cgd::prepareStoredReport(platform::report::Report& report, const QString& number) {
  return purchasing::prepareOrderStoredPrint(report, number);
}

