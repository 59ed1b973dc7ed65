#include "purchasing/ui/purchasescreen.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/lookups.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "db/datamodule.h"
#include "core/ui/asking.h"
#include "documents/batchactions.h"
#include "documents/linemath.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/grid/rowsource.h"
#include "purchasing/receiptlines.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/receipts.h"
#include "purchasing/ui/screenfill.h"

using documents::ui::DocAction;
using platform::grid::DataGrid;

namespace purchasing::ui {

bool settingOn(const char* column) { return books::settingOn(QString::fromLatin1(column)); }
bool purchaseRight(int position) { return hasPermission(QStringLiteral("cggl"), position); }

PurchaseScreen::PurchaseScreen(documents::ui::DocumentScreenDescriptor desc, QWidget* parent)
    : DocumentScreen(std::move(desc), parent) {
  connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { loadPendingLines(); });
  connect(cxGrid2View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewPending); });
  connect(cxGrid3View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::PendingModifyLine); });
  connect(cxGridView, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ModifyLine); });
}

PurchaseScreen::~PurchaseScreen() = default;

// ---------------------------------------------------------------------------
// Entry tab

void PurchaseScreen::startNewDocument() {
  const LoginState& s = loginState();
  tsn2->clear();
  tsfje->setValue(0);
  fillCombos();
  loadSuppliers(partnerPanel->order());
  supplierSn_ = defaultSupplierSn();
  tghs->setText(defaultSupplierName());
  tnote->clear();
  comJsfs->setCurrentIndex(s.setting(QStringLiteral("cs_activatets")) == QLatin1String("1") ? 1 : 0);
  const int ck = comCk->findText(defaultWarehouseName());
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  comCk->setEnabled(true);
  resetEntryFields();
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName,
                                                   acceptedDate().toString(QStringLiteral("yyyy-MM-dd")));
  jsn->setText(draft_->number());
  applyDisplayRules();
  reloadLines();
}

void PurchaseScreen::fillCombos() {
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  if (comUser->count() > 0) comUser->setCurrentIndex(0);
  fillSettlementCombo(comJsfs, QStringLiteral("cg"));
  fillCombo(comCk, purchasing::receivingWarehouses());
  fillCombo(comYhzh, purchasing::paymentAccounts());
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

void PurchaseScreen::reloadLines() {
  if (!draft_) return;
  const QVariant current = cxGridView->currentValue(QStringLiteral("id"));
  fillGrid(cxGridView, entryLineRows(draft_->number(), draft_->operatorName()));
  if (current.isValid()) cxGridView->locate(QStringLiteral("id"), current);
  updateLineButtons();
  updateBottomJe();
}

void PurchaseScreen::updateBottomJe() {
  const docs::DocumentKind& kind = *descriptor().kind;
  const double payable = documents::payableTotal(kind, jsn->text());
  tyfje->setValue(payable);
  tsfje->setValue(documents::followingPaid(kind, payable, tsfje->value()));
}

void PurchaseScreen::discardDraft() {
  if (draft_) draft_->discard();
  cxGridView->clear();
}

docs::DocTarget PurchaseScreen::entryTarget() const {
  docs::DocTarget t = DocumentScreen::entryTarget();
  t.partner = supplierSn_;
  return t;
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

ReceiptEntry PurchaseScreen::sharedEntryValues() const {
  return {.supplierText = tghs->text(),
          .supplierSn = supplierSn_,
          .warehouseSn = comboKey(comCk, comCk->currentIndex()),
          .warehouseText = comCk->currentText(),
          .handlerSn = comboKey(comUser, comUser->currentIndex()),
          .handlerText = comUser->currentText(),
          .date = acceptedDate().toString(QStringLiteral("yyyy-MM-dd")),
          .payable = tyfje->value(),
          .paid = tsfje->value(),
          .account = comYhzh->currentText(),
          .note = tnote->text()};
}

bool PurchaseScreen::offersPaymentAccount() const {
  const QString v = loginState().setting(QStringLiteral("cs_xjyh"));
  return v != QLatin1String("0") && v != QLatin1String("False");
}

void PurchaseScreen::barcodeEntered(const QString& code) {
  const purchasing::BarcodeOptions options{barcodePanel->refusesRepeats(), barcodePanel->opensEditorAfterAdd()};
  const purchasing::ScanResult r = purchasing::scanBarcode(*draft_, code, options);
  jsn->setText(draft_->number());
  if (r.keepText)
    barcodePanel->edit()->setText(purchasing::barcodeOfScan(code));  // the part before a full-width comma
  else
    barcodePanel->edit()->clear();
  if (!r.message.isEmpty()) platform::info(r.message);
  if (r.status != purchasing::ScanResult::Status::Added && r.status != purchasing::ScanResult::Status::Merged) return;
  reloadLines();
  cxGridView->locate(QStringLiteral("id"), r.lineId);
  if (r.openEditor) {
    documents::ui::LineEditRequest req{entryTarget(), documents::ui::LineEditMode::Modify, r.goodsSn, r.lineId, draft_.get()};
    if (documents::ui::dialogHooks().editLine(this, req)) reloadLines();
  }
  barcodePanel->edit()->setFocus();
}

void PurchaseScreen::deleteLine() {
  if (cxGridView->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  draft_->removeLine(cxGridView->currentValue(QStringLiteral("id")).toLongLong());
  reloadLines();
}

void PurchaseScreen::addGoodsThenLine() {
  const std::optional<QString> goods = documents::ui::dialogHooks().addGoods(this, entryTarget());
  if (goods && !goods->isEmpty()) {
    documents::ui::LineEditRequest req{entryTarget(), documents::ui::LineEditMode::NewGoods, *goods, 0, draft_.get()};
    documents::ui::dialogHooks().editLine(this, req);
  }
  reloadLines();
}

void PurchaseScreen::editCurrentLine() {
  if (cxGridView->rowCount() == 0) return;
  documents::ui::LineEditRequest req{entryTarget(), documents::ui::LineEditMode::Modify,
                                     cxGridView->currentStr(QStringLiteral("g_sn")),
                                     cxGridView->currentValue(QStringLiteral("id")).toLongLong(), draft_.get()};
  documents::ui::dialogHooks().editLine(this, req);
  reloadLines();
}

// ---------------------------------------------------------------------------
// Pending tab

void PurchaseScreen::searchPending() {
  fillGrid(cxGrid2View, pendingRows());
  loadPendingLines();
}

QString PurchaseScreen::currentPendingNumber() const {
  return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentStr(QStringLiteral("gl_djh")) : QString();
}

void PurchaseScreen::refreshPending(const QVariant& lineKey) {
  const int row = cxGrid2View->currentRow();
  searchPending();
  cxGrid2View->setCurrentRow(row);
  loadPendingLines();
  if (lineKey.isValid()) cxGrid3View->locate(QStringLiteral("id"), lineKey);
}

void PurchaseScreen::loadPendingLines() {
  const QString number = currentPendingNumber();
  for (DocAction a : {DocAction::PendingAddLine, DocAction::PendingModifyLine, DocAction::PendingDeleteLine})
    if (QPushButton* b = button(a)) b->setEnabled(!number.isEmpty() && isActionAllowed(a));
  if (number.isEmpty()) {
    cxGrid3View->clear();
    ghsname->clear();
    return;
  }
  ghsname->setText(cxGrid2View->currentStr(QStringLiteral("ghs_name")));
  fillGrid(cxGrid3View, pendingLineRows(number));
}

bool PurchaseScreen::deletePendingDocument(const QString& number) { return purchasing::deletePendingReceipt(number); }

LineDeletion PurchaseScreen::deletePendingDocumentLine(const QString& number, qlonglong lineId) {
  return purchasing::deletePendingLine(number, lineId);
}

void PurchaseScreen::deleteCurrentPending() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (platform::ask(QStringLiteral("您确定要删除“待审核”单据吗！"))) deletePendingDocument(number);
  searchPending();
}

void PurchaseScreen::deletePendingLineAsked() {
  const QString number = currentPendingNumber();
  if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  const LineDeletion d = deletePendingDocumentLine(number, cxGrid3View->currentValue(QStringLiteral("id")).toLongLong());
  if (d.headerDeleted)
    searchPending();
  else
    refreshPending();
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
  const documents::BatchSummary summary =
      documents::checkAll(*descriptor().kind, columnValues(cxGrid2View, QStringLiteral("gl_djh")));
  for (const QString& m : summary.messages()) platform::info(m);
  searchPending();
}

// ---------------------------------------------------------------------------
// Query tab (over the goods ledger)

ReceiptQuery PurchaseScreen::queryOf(documents::ui::QueryView view) const {
  const QueryView v = view == documents::ui::QueryView::Summary ? QueryView::Summary
                      : view == documents::ui::QueryView::Detail ? QueryView::Detail
                                                                  : QueryView::Documents;
  return {v, documents::DateRange{queryFrom(), queryTo()}, tGhsname3->text()};
}

Statement PurchaseScreen::queryStatement(const ReceiptQuery& q) const { return purchasing::receiptQuery(q); }
Statement PurchaseScreen::ledgerRowsOf(const QString& number) const { return purchasing::receiptLedgerRows(number); }
Statement PurchaseScreen::goodsRowsOf(const QString& goodsSn, const ReceiptQuery& q) const {
  return purchasing::goodsReceiptRows(goodsSn, q);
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

// ---------------------------------------------------------------------------
// Printing

void PurchaseScreen::printEntry(bool preview) {
  if (cxGridView->rowCount() == 0) return;
  beforeDocumentPrint();
  platform::report::Report report;
  if (!prepareEntryReport(report)) return;
  documents::ui::sendReport(report, preview ? documents::ui::PrintWay::Preview : documents::ui::PrintWay::Dialog, this);
  updateLineButtons();
}

void PurchaseScreen::printStored(const QString& number, bool preview) {
  if (number.isEmpty()) return;
  beforeDocumentPrint();
  platform::report::Report report;
  if (prepareStoredReport(report, number))
    documents::ui::sendReport(report, preview ? documents::ui::PrintWay::Preview : documents::ui::PrintWay::Dialog, this);
}

// ---------------------------------------------------------------------------
// Actions

bool PurchaseScreen::runSharedAction(DocAction action) {
  auto& hooks = documents::ui::dialogHooks();
  const docs::DocumentKind* kind = descriptor().kind;
  const auto pendingTarget = [&](const QString& number) {
    return docs::DocTarget{kind, number, cxGrid2View->currentStr(QStringLiteral("ck_sn")),
                           cxGrid2View->currentStr(QStringLiteral("ghs_sn")), docs::DocTarget::Page::Pending};
  };
  switch (action) {
    case DocAction::AddOld:
      hooks.pickGoods(this, {entryTarget(), draft_.get()});
      reloadLines();
      return true;
    case DocAction::AddNew:
      addGoodsThenLine();
      return true;
    case DocAction::ModifyLine:
      editCurrentLine();
      return true;
    case DocAction::DeleteLine:
      deleteLine();
      return true;
    case DocAction::ImportExcel:
      hooks.importExcelLines(this, {entryTarget(), draft_.get()});
      reloadLines();
      return true;
    case DocAction::PickStaff:
      pickHandler();
      return true;
    case DocAction::PickRemark:
      if (const auto remark = hooks.pickRemark(this, entryTarget())) tnote->setText(*remark);
      return true;
    case DocAction::PrintDocument:
    case DocAction::PreviewDocument:
      printEntry(action == DocAction::PreviewDocument);
      return true;
    case DocAction::ViewPending:
      printStored(currentPendingNumber(), true);
      return true;
    case DocAction::CheckPending:
      checkCurrent();
      return true;
    case DocAction::CheckAll:
      checkEveryPending();
      return true;
    case DocAction::SearchPending:
      searchPending();
      return true;
    case DocAction::DeletePending:
      deleteCurrentPending();
      return true;
    case DocAction::ChangeHeader: {
      const QString number = currentPendingNumber();
      if (!number.isEmpty() && hooks.changeHeader(this, pendingTarget(number))) searchPending();
      return true;
    }
    case DocAction::PendingAddLine: {
      const QString number = currentPendingNumber();
      if (number.isEmpty()) return true;
      hooks.pickGoods(this, pendingTarget(number));
      refreshPending();
      return true;
    }
    case DocAction::PendingModifyLine: {
      const QString number = currentPendingNumber();
      if (number.isEmpty() || cxGrid3View->rowCount() == 0) return true;
      const QVariant id = cxGrid3View->currentValue(QStringLiteral("id"));
      // The editor sees the document's warehouse and supplier (stock, batches, history).
      documents::ui::LineEditRequest req{pendingTarget(number), documents::ui::LineEditMode::PendingLine,
                                         cxGrid3View->currentStr(QStringLiteral("g_sn")), id.toLongLong()};
      hooks.editLine(this, req);
      refreshPending(id);
      return true;
    }
    case DocAction::PendingDeleteLine:
      deletePendingLineAsked();
      return true;
    default:
      return false;
  }
}

}  // namespace purchasing::ui
