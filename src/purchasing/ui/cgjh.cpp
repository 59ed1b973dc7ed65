#include "purchasing/ui/cgjh.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/ui/asking.h"
#include "core/bookslinks.h"
#include "core/lookups.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "core/ui/placeholder.h"
#include "db/datamodule.h"
#include "documents/batchactions.h"
#include "documents/kitchoice.h"
#include "documents/linemath.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/printsink.h"
#include "documents/ui/prinsele.h"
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
#include "purchasing/ui/receiptdescriptor.h"
#include "purchasing/ui/statementgrid.h"

using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::PrintWay;
using platform::grid::DataGrid;
using purchasing::ui::fillCombo;
using purchasing::ui::fillGrid;
using purchasing::ui::numbersOf;

namespace {

const QString kCggl = QStringLiteral("cggl");

bool setting(const char* column) { return books::settingOn(QString::fromLatin1(column)); }
bool cggl(int position) { return hasPermission(kCggl, position); }

}  // namespace

TF_Cgjh::TF_Cgjh(QWidget* parent) : PurchaseScreen(purchasing::ui::receiptScreenDescriptor(), parent) {
  setObjectName(QStringLiteral("TF_Cgjh"));
  connect(cxGridView, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ModifyLine); });
  for (auto view : {documents::ui::QueryView::Documents, documents::ui::QueryView::Summary})
    if (DataGrid* g = queryGrid(view)) connect(g, &DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
  if (DataGrid* g = queryGrid(documents::ui::QueryView::Documents))
    connect(g, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewQueried); });
}

TF_Cgjh::~TF_Cgjh() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Cgjh::startNewDocument() {
  const LoginState& s = loginState();
  tsn2->clear();
  tsfje->setValue(0);
  fillCombos();
  loadSuppliers(partnerPanel->order());
  supplierSn_ = defaultSupplierSn();
  tghs->setText(defaultSupplierName());
  tnote->clear();
  tfpno->clear();
  tfpje->setValue(0);
  tyf->setValue(0);
  tbzf->setValue(0);
  chkYf->setChecked(true);
  comJsfs->setCurrentIndex(s.setting(QStringLiteral("cs_activatets")) == QLatin1String("1") ? 1 : 0);
  const int ck = comCk->findText(defaultWarehouseName());
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  comCk->setEnabled(true);
  startDraft();
  applyDisplayRules();
  reloadLines();
}

void TF_Cgjh::fillCombos() {
  fillPurchaseCombos();
  fillSettlementCombo(comJsfs, QStringLiteral("cg"));
}

void TF_Cgjh::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool prices = s.canSeeCostPrice;
  const bool tax = isPriceFeatureOn(s.setting(QStringLiteral("cs_hs")), QStringLiteral("cj"));
  const bool discount = setting("cs_jhzk") && prices;
  const bool freight = setting("cs_kddy");
  const bool invoice = setting("cs_kp");
  const bool colour = setting("cs_cs026");
  const bool source = setting("cs_ysdh");
  for (DataGrid* g : {cxGridView, cxGrid3View}) {
    for (const char* f : {"jh_dj", "jh_zje", "dj"}) g->setColumnVisible(QString::fromLatin1(f), prices);
    for (const char* f : {"jh_je", "jh_tax", "jh_taxdj", "jh_taxje"}) g->setColumnVisible(QString::fromLatin1(f), tax);
    if (!discount) g->setColumnVisible(QStringLiteral("dj"), false);
    g->setColumnVisible(QStringLiteral("jh_dzl"), discount);
    g->setColumnVisible(QStringLiteral("color_name"), colour);
  }
  for (const char* f : {"j_yfje", "j_sfje", "wfje", "j_yhje"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), prices);
  for (const char* f : {"j_yf", "j_bzf"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), freight);
  cxGrid2View->setColumnVisible(QStringLiteral("gl_djh2"), source);
  for (auto view : {documents::ui::QueryView::Documents, documents::ui::QueryView::Summary, documents::ui::QueryView::Detail}) {
    for (DataGrid* g : {queryGrid(view), queryLowerGrid(view)}) {
      if (!g) continue;
      for (const auto& c : g->columns()) {
        const QString f = c.field;
        if (f == QLatin1String("j_yf") || f == QLatin1String("j_bzf")) g->setColumnVisible(f, freight);
        if (f == QLatin1String("color_name")) g->setColumnVisible(f, colour);
        if (f == QLatin1String("gl_djh2") && view == documents::ui::QueryView::Detail) g->setColumnVisible(f, source);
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

void TF_Cgjh::reloadLines() {
  if (!draft_) return;
  const QVariant current = cxGridView->currentValue(QStringLiteral("id"));
  fillGrid(cxGridView, purchasing::entryLines(draft_->number(), draft_->operatorName()));
  if (current.isValid()) cxGridView->locate(QStringLiteral("id"), current);
  updateLineButtons();
  updateBottomJe();
}

void TF_Cgjh::updateBottomJe() {
  const docs::DocumentKind& kind = purchasing::receiptKind();
  const double payable = documents::payableTotal(kind, jsn->text());
  tyfje->setValue(payable);
  tsfje->setValue(documents::followingPaid(kind, payable, tsfje->value()));
}

purchasing::ReceiptEntry TF_Cgjh::entryValues() const {
  purchasing::ReceiptEntry e = sharedEntryValues();
  e.settlement = comJsfs->currentIndex() == 1 ? 1 : 0;
  e.sourceNumber = tsn2->text();
  e.freight = tyf->value();
  e.packing = tbzf->value();
  e.wePayFreight = chkYf->isChecked();
  return e;
}

documents::ui::DocumentScreen::SaveOutcome TF_Cgjh::saveDocument() {
  const purchasing::ReceiptEntry entry = entryValues();
  const purchasing::SavePrepared p = purchasing::prepareSave(*draft_, entry);
  if (!p.refusal.isEmpty()) {
    platform::info(p.refusal);
    return SaveOutcome::Refused;
  }
  if (!platform::ask(p.question)) return SaveOutcome::Refused;
  purchasing::SaveResult r;
  try {
    r = purchasing::runSave(*draft_, entry);
  } catch (const std::exception& e) {
    // Rolled back: the lines are where they were and the operator may try again.
    platform::info(QString::fromUtf8(e.what()));
    return SaveOutcome::Failed;
  }
  if (!r.message.isEmpty()) platform::info(r.message);
  if (setting(purchasing::receiptKind().settings.printOnSave)) {
    platform::report::Report report;
    if (purchasing::prepareStoredPrint(report, r.number)) documents::ui::sendReport(report, PrintWay::Direct, this);
  }
  return SaveOutcome::Saved;
}

void TF_Cgjh::lineCellEdited(DocTab page, const QVariant& lineKey, const QString& field, const QString& text) {
  QString code = field;
  if (code.startsWith(QLatin1String("jh_"))) code = code.mid(3);
  const std::optional<documents::LineCell> cell = documents::lineCellOfCode(code);
  if (!cell) return;
  const bool pending = page == DocTab::Pending;
  documents::applyCellEdit(purchasing::receiptKind(), lineKey.toLongLong(), *cell, text,
                           pending ? documents::LinePage::Pending : documents::LinePage::Entry);
  if (pending) {
    refreshPending(lineKey);
  } else {
    reloadLines();
    cxGridView->locate(QStringLiteral("id"), lineKey);
  }
}

void TF_Cgjh::barcodeEntered(const QString& code) {
  const purchasing::BarcodeOptions options{barcodePanel->refusesRepeats(), barcodePanel->opensEditorAfterAdd()};
  const purchasing::ScanResult r = purchasing::scanBarcode(*draft_, code, options);
  jsn->setText(draft_->number());
  if (!r.keepText) barcodePanel->edit()->clear();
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

void TF_Cgjh::addGoodsThenLine() {
  const std::optional<QString> goods = documents::ui::dialogHooks().addGoods(this, entryTarget());
  if (goods && !goods->isEmpty()) {
    documents::ui::LineEditRequest req{entryTarget(), documents::ui::LineEditMode::NewGoods, *goods, 0, draft_.get()};
    documents::ui::dialogHooks().editLine(this, req);
  }
  reloadLines();
}

void TF_Cgjh::receiveKit() {
  const std::optional<documents::KitChoice> choice = documents::ui::pickKit(documents::KitPickerCaller::PurchaseReceipt, this);
  if (!choice) return;
  const documents::KitChoice& c = *choice;
  const purchasing::KitResult r = purchasing::receiveKit(*draft_, c.productCode, c.productName, c.sets);
  if (!r.refusal.isEmpty()) {
    platform::info(r.refusal);
    return;
  }
  jsn->setText(draft_->number());
  tnote->setText(r.note);
  reloadLines();
}

// ---------------------------------------------------------------------------
// Rights and settings

bool TF_Cgjh::isActionAllowed(DocAction action) const {
  const LoginState& s = loginState();
  switch (action) {
    case DocAction::AddOld:
    case DocAction::AddNew:
    case DocAction::ModifyLine:
    case DocAction::DeleteLine:
    case DocAction::ImportExcel:
    case DocAction::ImportOrder:
    case DocAction::KitReceipt:
      return cggl(1);
    case DocAction::CheckPending:
    case DocAction::CheckAll:
      return cggl(2);
    case DocAction::CancelCheck:
    case DocAction::CancelAll:
      return cggl(3);
    case DocAction::HandOffReturn:
      return cggl(4) || cggl(5) || cggl(6);
    case DocAction::PendingAddLine:
      return cggl(15);
    case DocAction::DeletePending:
    case DocAction::PendingDeleteLine:
      return cggl(16);
    case DocAction::PrintPendingList:
      return s.canSeeCostPrice;
    case DocAction::ChangeHeader:
      return s.canChangeDocDate;
    default:
      return true;
  }
}

bool TF_Cgjh::isActionVisible(DocAction action) const {
  if (action == DocAction::ImportOrder) return setting("cs_cs007");
  return true;
}

// ---------------------------------------------------------------------------
// Pending tab

void TF_Cgjh::searchPending() {
  fillGrid(cxGrid2View, purchasing::pendingReceipts({tGhsName->text(), tchkKey->text(), comSort->currentIndex() == 1}));
  loadPendingLines();
}

void TF_Cgjh::refreshPending(const QVariant& lineKey) {
  const int row = cxGrid2View->currentRow();
  searchPending();
  cxGrid2View->setCurrentRow(row);
  loadPendingLines();
  if (lineKey.isValid()) cxGrid3View->locate(QStringLiteral("id"), lineKey);
}

Statement TF_Cgjh::pendingLinesOf(const QString& number) const { return purchasing::pendingLines(number); }

void TF_Cgjh::deleteCurrentPending() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (platform::ask(QStringLiteral("您确定要删除“待审核”单据吗！"))) purchasing::deletePendingReceipt(number);
  searchPending();
}

void TF_Cgjh::deletePendingLineAsked() {
  const QString number = currentPendingNumber();
  if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  const purchasing::LineDeletion d =
      purchasing::deletePendingLine(number, cxGrid3View->currentValue(QStringLiteral("id")).toLongLong());
  if (d.headerDeleted) {
    searchPending();
    return;
  }
  const int row = cxGrid2View->currentRow();
  searchPending();
  cxGrid2View->setCurrentRow(row);
  loadPendingLines();
}

void TF_Cgjh::continuousPrint() {
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将打印当前查询中的所有单据，\r\n\r\n将直接打印不做预览，确认打印吗?"))) return;
  // No chooser during the run: every receipt goes out on the template chosen before.
  continuousPrinting_ = true;
  for (const QString& number : numbersOf(cxGrid2View, QStringLiteral("gl_djh"))) {
    platform::report::Report report;
    if (!purchasing::prepareStoredPrint(report, number)) break;
    documents::ui::sendReport(report, PrintWay::Direct, this);
  }
  continuousPrinting_ = false;
}

// ---------------------------------------------------------------------------
// Query tab

namespace {
purchasing::QueryView headlessView(const purchasing::ui::PurchaseScreen& s) { return s.queryOf(s.queryView()).view; }
}  // namespace

Statement TF_Cgjh::queryStatement(const purchasing::ReceiptQuery& q) const { return purchasing::receiptQuery(q); }
Statement TF_Cgjh::ledgerRowsOf(const QString& number) const { return purchasing::receiptLedgerRows(number); }
Statement TF_Cgjh::goodsRowsOf(const QString& goodsSn, const purchasing::ReceiptQuery& q) const {
  return purchasing::goodsReceiptRows(goodsSn, q);
}

void TF_Cgjh::cancelCurrent() {
  const QString refusal = purchasing::viewRefusal(headlessView(*this), purchasing::QueryAction::Cancel);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  const QString number = currentQueryNumber();
  if (number.isEmpty()) return;
  if (docs::cancelAsking(purchasing::receiptKind(), number).cancelled()) searchQuery();
}

void TF_Cgjh::cancelEvery() {
  const QString refusal = purchasing::viewRefusal(headlessView(*this), purchasing::QueryAction::CancelAll);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  DataGrid* g = queryGrid(documents::ui::QueryView::Documents);
  if (g->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
                                    "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
    return;
  const documents::BatchSummary summary = documents::cancelAll(
      purchasing::receiptKind(), numbersOf(g, QStringLiteral("djh")), [](const QString& q) { return platform::ask(q); });
  searchQuery();
  platform::info(documents::cancelAllMessage(summary));
}

void TF_Cgjh::handOff(bool toReturn) {
  const QString refusal = purchasing::viewRefusal(
      headlessView(*this), toReturn ? purchasing::QueryAction::WholeReturn : purchasing::QueryAction::WholeIssue);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  const QString number = currentQueryNumber();
  if (number.isEmpty()) return;
  docs::DocTarget target;
  const QString why = toReturn ? purchasing::wholeReturn(number, &target) : purchasing::wholeIssue(number, &target);
  if (!why.isEmpty()) {
    platform::info(why);
    return;
  }
  closeWithHandOff(target);
}

// ---------------------------------------------------------------------------
// Printing

void TF_Cgjh::offerChooser() {
  if (purchasing::templateChooserWanted(continuousPrinting_))
    documents::ui::choosePrintTemplate(QString::fromLatin1(purchasing::receiptKind().templates.chooserKind), this);
}

void TF_Cgjh::printEntry(bool preview) {
  if (cxGridView->rowCount() == 0) return;
  offerChooser();
  platform::report::Report report;
  if (!purchasing::prepareEntryPrint(report, jsn->text(), entryValues())) return;
  documents::ui::sendReport(report, preview ? PrintWay::Preview : PrintWay::Dialog, this);
  updateLineButtons();
}

void TF_Cgjh::printStored(const QString& number, bool preview) {
  if (number.isEmpty()) return;
  offerChooser();
  platform::report::Report report;
  if (purchasing::prepareStoredPrint(report, number))
    documents::ui::sendReport(report, preview ? PrintWay::Preview : PrintWay::Dialog, this);
}

void TF_Cgjh::printList(const QString& templ, DataGrid* grid, bool withTitle) {
  purchasing::ui::printGridList(templ, grid, purchasing::listPrintVariables(queryFrom(), queryTo(), withTitle), this);
}

// ---------------------------------------------------------------------------
// Actions

void TF_Cgjh::onAction(DocAction action) {
  auto& hooks = documents::ui::dialogHooks();
  const docs::DocumentKind& kind = purchasing::receiptKind();
  switch (action) {
    case DocAction::AddOld:
      hooks.pickGoods(this, {entryTarget(), draft_.get()});
      reloadLines();
      return;
    case DocAction::AddNew:
      addGoodsThenLine();
      return;
    case DocAction::ImportExcel:
      hooks.importExcelLines(this, {entryTarget(), draft_.get()});
      reloadLines();
      return;
    case DocAction::ImportOrder: {
      // The order-line import is not built yet; when it is, it fills this document's header
      // and lines itself and the grid shows them afterwards.
      TF_Placeholder importer(QStringLiteral("TF_Cgjh_ImportDD"), QStringLiteral("导入订单"), this);
      platform::showModal(&importer);
      reloadLines();
      return;
    }
    case DocAction::KitReceipt:
      receiveKit();
      return;
    case DocAction::PrintDocument:
      printEntry(false);
      return;
    case DocAction::PreviewDocument:
      printEntry(true);
      return;
    case DocAction::ViewPending:
      printStored(currentPendingNumber(), true);
      return;
    case DocAction::DeletePending:
      deleteCurrentPending();
      return;
    case DocAction::ChangeHeader: {
      const QString number = currentPendingNumber();
      if (number.isEmpty()) return;
      docs::DocTarget t{&kind, number, cxGrid2View->currentStr(QStringLiteral("ck_sn")),
                        cxGrid2View->currentStr(QStringLiteral("ghs_sn")), docs::DocTarget::Page::Pending};
      if (hooks.changeHeader(this, t)) searchPending();
      return;
    }
    case DocAction::PrintPendingList:
      printList(QString::fromLatin1(kind.templates.pendingList), cxGrid2View, false);
      return;
    case DocAction::ContinuousPrint:
      continuousPrint();
      return;
    case DocAction::PendingAddLine: {
      const QString number = currentPendingNumber();
      if (number.isEmpty()) return;
      hooks.pickGoods(this, docs::DocTarget{&kind, number, {}, {}, docs::DocTarget::Page::Pending});
      refreshPending();
      return;
    }
    case DocAction::PendingModifyLine: {
      const QString number = currentPendingNumber();
      if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
      const QVariant id = cxGrid3View->currentValue(QStringLiteral("id"));
      documents::ui::LineEditRequest req{docs::DocTarget{&kind, number, {}, {}, docs::DocTarget::Page::Pending},
                                         documents::ui::LineEditMode::PendingLine,
                                         cxGrid3View->currentStr(QStringLiteral("g_sn")), id.toLongLong()};
      hooks.editLine(this, req);
      refreshPending(id);
      return;
    }
    case DocAction::PendingDeleteLine:
      deletePendingLineAsked();
      return;
    case DocAction::ViewQueried:
      if (queryView() == documents::ui::QueryView::Documents) printStored(currentQueryNumber(), true);
      return;
    case DocAction::PrintQueryList: {
      const QString templ = queryView() == documents::ui::QueryView::Documents ? kind.templates.documentList
                            : queryView() == documents::ui::QueryView::Summary ? kind.templates.summaryList
                                                                                : kind.templates.detailList;
      printList(templ, queryGrid(queryView()), queryView() == documents::ui::QueryView::Documents);
      return;
    }
    case DocAction::CancelCheck:
      cancelCurrent();
      return;
    case DocAction::CancelAll:
      cancelEvery();
      return;
    case DocAction::HandOffReturn:
      handOff(true);
      return;
    case DocAction::HandOffIssue:
      handOff(false);
      return;
    default:
      PurchaseScreen::onAction(action);
      return;
  }
}
