#include "purchasing/ui/purchasescreen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "documents/batchactions.h"
#include "documents/ui/dialoghooks.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/ui/statementgrid.h"

using documents::ui::DocAction;
using platform::grid::DataGrid;

namespace purchasing::ui {

PurchaseScreen::PurchaseScreen(documents::ui::DocumentScreenDescriptor desc, QWidget* parent)
    : DocumentScreen(std::move(desc), parent) {
  connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { loadPendingLines(); });
  connect(cxGrid2View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewPending); });
  connect(cxGrid3View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::PendingModifyLine); });
}

void PurchaseScreen::startDraft() {
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, loginState().operatorName,
                                                   acceptedDate().toString(QStringLiteral("yyyy-MM-dd")));
  jsn->setText(draft_->number());
}

void PurchaseScreen::fillPurchaseCombos() {
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  if (comUser->count() > 0) comUser->setCurrentIndex(0);
  fillCombo(comCk, receivingWarehouses());
  fillCombo(comYhzh, paymentAccounts());
  if (comYhzh->count() > 0) comYhzh->setCurrentIndex(0);
}

void PurchaseScreen::loadSuppliers(int order) {
  // The panel and the pending and query tabs' picker each read the shared list once.
  for (documents::ui::PartnerPanel* panel : {partnerPanel, partnerPicker}) {
    openSupplierListForOperator(order == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    panel->grid()->setSource(
        std::make_unique<platform::grid::QueryRowSource<Query>>(dm().query(QStringLiteral("Q_Ghsxx"))), false);
  }
}

void PurchaseScreen::partnerOrderChanged(int order) { loadSuppliers(order); }
void PurchaseScreen::entryPartnerChosen(const QString& code) { supplierSn_ = code; }

docs::DocTarget PurchaseScreen::entryTarget() const {
  docs::DocTarget t = DocumentScreen::entryTarget();
  t.partner = supplierSn_;
  return t;
}

ReceiptEntry PurchaseScreen::sharedEntryValues() const {
  ReceiptEntry e;
  e.supplierText = tghs->text();
  e.supplierSn = supplierSn_;
  e.warehouseSn = comboKey(comCk, comCk->currentIndex());
  e.warehouseText = comCk->currentText();
  e.handlerSn = comboKey(comUser, comUser->currentIndex());
  e.handlerText = comUser->currentText();
  e.date = acceptedDate().toString(QStringLiteral("yyyy-MM-dd"));
  e.payable = tyfje->value();
  e.paid = tsfje->value();
  e.account = comYhzh->currentText();
  e.note = tnote->text();
  e.invoiceNo = tfpno->text();
  e.invoice = tfpje->value();
  return e;
}

bool PurchaseScreen::hasUnsavedLines() const { return cxGridView->rowCount() > 0; }

void PurchaseScreen::discardDraft() {
  if (draft_) draft_->discard();
  cxGridView->clear();
}

void PurchaseScreen::documentDateChanged(const QDate& date) {
  // A failure keeps the document as it was (number, date and lines).
  try {
    draft_->changeDate(date.toString(QStringLiteral("yyyy-MM-dd")));
  } catch (const std::exception&) {
    return;
  }
  jsn->setText(draft_->number());
  reloadLines();
}

bool PurchaseScreen::printNeedsSave() const { return books::settingOn(QStringLiteral("cs_bcqdy")); }

bool PurchaseScreen::offersPaymentAccount() const {
  const QString v = loginState().setting(QStringLiteral("cs_xjyh"));
  return v != QLatin1String("0") && v != QLatin1String("False");
}

void PurchaseScreen::editCurrentLine() {
  if (cxGridView->rowCount() == 0) return;
  documents::ui::LineEditRequest req{entryTarget(), documents::ui::LineEditMode::Modify,
                                     cxGridView->currentStr(QStringLiteral("g_sn")),
                                     cxGridView->currentValue(QStringLiteral("id")).toLongLong(), draft_.get()};
  documents::ui::dialogHooks().editLine(this, req);
  reloadLines();
}

void PurchaseScreen::deleteLine() {
  if (cxGridView->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  draft_->removeLine(cxGridView->currentValue(QStringLiteral("id")).toLongLong());
  reloadLines();
}

QString PurchaseScreen::currentPendingNumber() const {
  return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentStr(QStringLiteral("gl_djh")) : QString();
}

void PurchaseScreen::loadPendingLines() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) {
    cxGrid3View->clear();
    ghsname->clear();
    return;
  }
  ghsname->setText(cxGrid2View->currentStr(QStringLiteral("ghs_name")));
  fillGrid(cxGrid3View, pendingLinesOf(number));
}

void PurchaseScreen::checkCurrent() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"))) return;
  docs::checkAsking(*descriptor().kind, number);
  searchPending();
}

void PurchaseScreen::checkEveryPending() {
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
    return;
  const documents::BatchSummary summary = documents::checkAll(*descriptor().kind, numbersOf(cxGrid2View, QStringLiteral("gl_djh")));
  for (const QString& m : summary.messages()) platform::info(m);
  searchPending();
}

void PurchaseScreen::onAction(DocAction action) {
  switch (action) {
    case DocAction::ModifyLine:
      editCurrentLine();
      return;
    case DocAction::DeleteLine:
      deleteLine();
      return;
    case DocAction::PickStaff:
      pickHandler();
      return;
    case DocAction::PickRemark:
      if (const auto remark = documents::ui::dialogHooks().pickRemark(this, entryTarget())) tnote->setText(*remark);
      return;
    case DocAction::SearchPending:
      searchPending();
      return;
    case DocAction::CheckPending:
      checkCurrent();
      return;
    case DocAction::CheckAll:
      checkEveryPending();
      return;
    case DocAction::SearchQuery:
      searchQuery();
      return;
    default:
      return;
  }
}

ReceiptQuery PurchaseScreen::queryOf(documents::ui::QueryView view) const {
  const QueryView v = view == documents::ui::QueryView::Summary ? QueryView::Summary
                      : view == documents::ui::QueryView::Detail ? QueryView::Detail
                                                                  : QueryView::Documents;
  return {v, documents::DateRange{queryFrom(), queryTo()}, tGhsname3->text()};
}

void PurchaseScreen::searchQuery() {
  const documents::ui::QueryView view = queryView();
  fillGrid(queryGrid(view), queryStatement(queryOf(view)));
  loadQueryLower();
}

QString PurchaseScreen::currentQueryNumber() const {
  DataGrid* g = queryGrid(documents::ui::QueryView::Documents);
  return g->rowCount() > 0 ? g->currentStr(QStringLiteral("djh")) : QString();
}

void PurchaseScreen::loadQueryLower() {
  const documents::ui::QueryView view = queryView();
  DataGrid* lower = queryLowerGrid(view);
  DataGrid* upper = queryGrid(view);
  if (!lower) return;
  if (upper->rowCount() == 0) {
    lower->clear();
    return;
  }
  if (view == documents::ui::QueryView::Documents)
    fillGrid(lower, ledgerRowsOf(upper->currentStr(QStringLiteral("djh"))));
  else
    fillGrid(lower, goodsRowsOf(upper->currentStr(QStringLiteral("g_sn")), queryOf(documents::ui::QueryView::Summary)));
}

}  // namespace purchasing::ui
