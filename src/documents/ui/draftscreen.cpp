/*
 * Runs the shared behaviour of screens where a document is entered through a draft, waits in a
 * pending list, and is then checked, cancelled or printed. runSharedAction and runQueriedAction
 * map an action to a method, which asks the operator, calls a dialog hook or a document function,
 * and then refills its grids. The draft's number can change during entry, so line changes end in
 * reloadLines, which brings number, rows and totals back in step with draft_. On the pending tab
 * the current row of cxGrid2View decides the document, and loadPendingLines makes cxGrid3View
 * follow it.
 */
#include "documents/ui/draftscreen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/closedbooks.h"
#include "core/loginstate.h"
#include "core/ui/asking.h"
#include "core/ui/numberedit.h"
#include "documents/batchactions.h"
#include "documents/linemath.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/batchreport.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/orderimportdialog.h"
#include "documents/ui/prinsele.h"
#include "documents/ui/printsink.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;

namespace documents::ui {

ScreenRights returnActionRights(const docs::DocumentKind& k, bool pendingListNeedsSalePrice) {
  using A = DocAction;
  // Each row ties a group of actions to one condition, so moving an action to another row changes
  // who may run it. The last two rows name no right of the kind; they go by the cost price, sale
  // price and document date flags.
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::ModifyLine, A::DeleteLine, A::HandOffReturn, A::PendingAddLine,
                                A::PendingModifyLine, A::PendingDeleteLine, A::DeletePending},
                    .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck}, .anyOf = {k.rights.cancel}},
                   {.actions = {A::PrintPendingList}, .costPrice = true, .salePrice = pendingListNeedsSalePrice},
                   {.actions = {A::ChangeHeader}, .docDate = true}}};
}

DraftScreen::DraftScreen(DocumentScreenDescriptor desc, QWidget* parent) : DocumentScreen(std::move(desc), parent) {
  connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { loadPendingLines(); });
}

DraftScreen::~DraftScreen() = default;

// Just the number comes from the caller; the other values are read from the current row of the
// pending grid. Pass the number of that same row (currentPendingNumber()), or the target would mix
// two documents.
docs::DocTarget DraftScreen::pendingTarget(const QString& number) const {
  return docs::DocTarget{descriptor().kind, number, cxGrid2View->currentStr(QStringLiteral("ck_sn")),
                         cxGrid2View->currentStr(descriptor().partnerPanel.codeField), docs::DocTarget::Page::Pending};
}

void DraftScreen::reloadLines() {
  if (!draft_) return;
  // Another operator's check renumbered the document being entered: the screen opens it
  // under its new number and says so.
  draft_->followMove();
  // `left` is the number the document had before, while draft_->number() already gives the new
  // one, so the notice can name both.
  if (const QString left = draft_->takeRenumbering(); !left.isEmpty())
    platform::info(QStringLiteral("单据") + left + QStringLiteral("已被重新编号为") + draft_->number() +
                   QStringLiteral("，请按新单号继续！"));
  jsn->setText(draft_->number());
  // The current line's id has to be read before fillGrid replaces the rows. It is not valid when
  // there is no current value, and then no line is looked for.
  const QVariant current = cxGridView->currentValue(QStringLiteral("id"));
  fillGrid(cxGridView, entryLineRows(draft_->number(), draft_->operatorName()));
  if (current.isValid()) cxGridView->locate(QStringLiteral("id"), current);
  updateLineButtons();
  updateBottomJe();
}

// The lines the grid shows: the operator's own under the number, not what another desk staged
// under it meanwhile.
void DraftScreen::updateBottomJe() {
  if (draft_) showPayable(documents::draftPayable(*descriptor().kind, draft_->number(), draft_->operatorName()));
}

void DraftScreen::showPayable(double payable) {
  tyfje->showFigure(payable);
  // The paid amount is worked out from the new payable and the figure still in the field, so tsfje
  // is both an input and the target here.
  tsfje->showFigure(documents::followingPaid(*descriptor().kind, payable, tsfje->figure()));
}

// The grid is emptied even when there is no draft. The draft object stays in draft_ after
// discard(); it is not released here.
void DraftScreen::discardDraft() {
  if (draft_) draft_->discard();
  cxGridView->clear();
}

QDate DraftScreen::newDocumentDate() const { return books::closing::entryDay(); }

void DraftScreen::documentDateChanged(const QDate& date) {
  // A failure keeps the document as it was (number, date and lines) and is shown.
  try {
    // The draft may take a new number along with the new date, which is why the number field and
    // the lines are refreshed after it succeeds. Needs draft_ to be set.
    draft_->changeDate(date.toString(platform::kDateFormat));
  } catch (const std::exception& e) {
    // The date field already shows the date the operator chose, so it is put back to the one the
    // draft still holds.
    setDocumentDate(QDate::fromString(draft_->date(), platform::kDateFormat));
    platform::info(QString::fromUtf8(e.what()));
    return;
  }
  jsn->setText(draft_->number());
  reloadLines();
}

bool DraftScreen::printNeedsSave() const { return books::settingOn(QStringLiteral("cs_bcqdy")); }

bool DraftScreen::offersPaymentAccount() const {
  const QString v = loginState().setting(QStringLiteral("cs_xjyh"));
  // The setting is off just for the exact texts "0" and "False". Any other value, an empty one
  // included, offers the payment account.
  return v != QLatin1String("0") && v != QLatin1String("False");
}

void DraftScreen::deleteLine() {
  if (cxGridView->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  draft_->removeLine(cxGridView->currentValue(QStringLiteral("id")).toLongLong());
  reloadLines();
}

void DraftScreen::addGoodsThenLine() {
  const std::optional<QString> goods = dialogHooks().addGoods(this, entryTarget());
  // No value or an empty goods code means there is nothing to put on a line, so the editor is
  // skipped. The lines are reloaded in either case.
  if (goods && !goods->isEmpty()) {
    // The line id is 0 because the new goods have no line in the draft yet; editCurrentLine passes
    // the id of an existing line instead.
    LineEditRequest req{entryTarget(), LineEditMode::NewGoods, *goods, 0, draft_.get()};
    dialogHooks().editLine(this, req);
  }
  reloadLines();
}

void DraftScreen::editCurrentLine() {
  if (cxGridView->rowCount() == 0) return;
  LineEditRequest req{entryTarget(), LineEditMode::Modify,
                                     cxGridView->currentStr(QStringLiteral("g_sn")),
                                     cxGridView->currentValue(QStringLiteral("id")).toLongLong(), draft_.get()};
  // The editor's result is not looked at: the reload follows even when the operator gave up, which
  // also picks up a renumbering that happened while the dialog was open.
  dialogHooks().editLine(this, req);
  reloadLines();
}

void DraftScreen::searchPending() {
  fillGrid(cxGrid2View, pendingRows());
  // Called directly as well as from currentRowChanged, so the lines, the buttons and the partner
  // name follow the new list without depending on that signal, for instance when the search finds
  // nothing.
  loadPendingLines();
}

// An empty result means the list has no rows. Callers take it as "nothing to act on" and stop
// before asking the operator anything.
QString DraftScreen::currentPendingNumber() const {
  return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentStr(QStringLiteral("gl_djh")) : QString();
}

void DraftScreen::refreshPending(const QVariant& lineKey) {
  // The place is kept by row index: if row 2 was current before the search, row 2 is made current
  // after it.
  const int row = cxGrid2View->currentRow();
  searchPending();
  cxGrid2View->setCurrentRow(row);
  loadPendingLines();
  // The line is located last because loadPendingLines refills cxGrid3View, which would lose a
  // position set earlier.
  if (lineKey.isValid()) cxGrid3View->locate(QStringLiteral("id"), lineKey);
}

void DraftScreen::loadPendingLines() {
  const QString number = currentPendingNumber();
  // A line button needs both a current document and the operator's right to the action. button()
  // can give null for an action this screen has no button for, hence the test.
  for (DocAction a : {DocAction::PendingAddLine, DocAction::PendingModifyLine, DocAction::PendingDeleteLine})
    if (QPushButton* b = button(a)) b->setEnabled(!number.isEmpty() && isActionAllowed(a));
  // Gifts are added to a pending document as its goods are.
  if (QPushButton* b = button(DocAction::PendingAddGift))
    b->setEnabled(!number.isEmpty() && isActionAllowed(DocAction::PendingAddGift));
  // With no current document the lines and partner name of the previous one must not stay on the
  // screen.
  if (number.isEmpty()) {
    cxGrid3View->clear();
    ghsname->clear();
    return;
  }
  ghsname->setText(cxGrid2View->currentStr(descriptor().partnerPanel.nameField));
  fillGrid(cxGrid3View, pendingLineRows(number));
}

void DraftScreen::deleteCurrentPending() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (platform::ask(QStringLiteral("您确定要删除“待审核”单据吗！"))) {
    const PendingChange deleted = deletePendingDocument(number);
    if (deleted.refused()) platform::info(deleted.refusal);
  }
  // Runs after a "No" and after a refusal too, so the list is brought up to date whatever the
  // answer was.
  searchPending();
}

void DraftScreen::deletePendingLineAsked() {
  const QString number = currentPendingNumber();
  if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  const LineDeletion d = deletePendingDocumentLine(number, cxGrid3View->currentValue(QStringLiteral("id")).toLongLong());
  if (d.refused()) platform::info(d.refusal);
  // When the header went with the line, or the deletion was refused, the remembered row may no
  // longer stand for the same document, so the list is searched afresh. Otherwise refreshPending
  // keeps the operator's place.
  if (d.headerDeleted || d.refused())
    searchPending();
  else
    refreshPending();
}

void DraftScreen::checkCurrent() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前选中的单据，确认吗？"))) return;
  // The outcome is not examined here; the search that follows shows whether the document is still
  // pending.
  docs::checkAsking(*descriptor().kind, number);
  searchPending();
}

void DraftScreen::checkEveryPending() {
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
    return;
  // The numbers are those in the grid at this moment, so a document that became pending since the
  // last search is not part of the batch. The first callback puts a question to the operator, the
  // second supplies the kind's own questions for a number.
  const documents::BatchSummary summary = documents::checkAll(
      *descriptor().kind, columnValues(cxGrid2View, QStringLiteral("gl_djh")),
      [](const QString& q) { return platform::ask(q); },
      [this](const QString& number) { return batchCheckQuestions(number); });
  // The list is refreshed before the report opens, so the operator reads the report over the
  // documents that are still pending.
  searchPending();
  showBatchReport(summary);
}

void DraftScreen::setUpReturnScreen() {
  // This flag makes queryActionRefusal limit the cancel to the document list.
  returnScreen_ = true;
  // The button is used without a null test, so a return screen has to provide the header change
  // action.
  button(DocAction::ChangeHeader)->setText(QStringLiteral("更改"));
  setMenuCaptions(pendingMenu, {{DocAction::CheckPending, QStringLiteral("审核单据(&W)")}});
  setMenuCaptions(lineMenu, {{DocAction::AddOld, QStringLiteral("增加商品(&W)")},
                             {DocAction::ModifyLine, QStringLiteral("修改商品(&X)")},
                             {DocAction::DeleteLine, QStringLiteral("删除商品(&Y)")}});
  linePrintMenu->menuAction()->setText(QStringLiteral("打印单据(&Z)"));
  // A return's line menu ends with the print sub-menu.
  dropBarcodeToggle();
  // What a return does not have: settlement, source number, freight.
  for (QWidget* w : {static_cast<QWidget*>(comJsfs), static_cast<QWidget*>(tsn2), static_cast<QWidget*>(tyf),
                     static_cast<QWidget*>(tbzf), static_cast<QWidget*>(chkYf)})
    w->hide();
  if (auto* inOut = findChild<QWidget*>(QStringLiteral("btnInOut"))) inOut->hide();
  // These labels are recognised by their visible text. If a caption is reworded where the tab is
  // built, it has to be changed here too, or the label stays visible beside a hidden field.
  for (QLabel* l : cxTab1->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("原始单号：") || l->text().startsWith(QStringLiteral("运")) ||
        l->text() == QStringLiteral("包装费："))
      l->hide();
  // The lower list belongs to the current row of these two views; without the connection it would
  // go on showing the row that was current before.
  for (QueryView view : {QueryView::Documents, QueryView::Summary})
    if (DataGrid* g = queryGrid(view)) connect(g, &DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
}

QString DraftScreen::queryActionRefusal(DocAction action) const {
  if (returnScreen_ && action == DocAction::CancelCheck && queryView() != QueryView::Documents)
    return QStringLiteral("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）");
  return {};
}

bool DraftScreen::adoptWholeReturn(const documents::WholeReturnSource& source) {
  // The refusal is tested before `found` so that its reason reaches the operator; a source that is
  // merely not found returns without a message. wholeReturnOf_ is set after both tests, so a
  // failed attempt does not change it.
  if (!source.refusal.isEmpty()) {
    platform::info(source.refusal);
    return false;
  }
  if (!source.found) return false;
  wholeReturnOf_ = source.source;
  jsn->setText(draft_->number());
  return true;
}

void DraftScreen::showReturnEntryColumns(const ReturnEntryColumns& shown) {
  for (DataGrid* g : {cxGridView, cxGrid3View}) {
    for (const char* f : {"th_dj", "th_zje"}) g->setColumnVisible(QString::fromLatin1(f), shown.prices);
    for (const char* f : {"th_je", "th_tax", "th_taxdj", "th_taxje"})
      g->setColumnVisible(QString::fromLatin1(f), shown.tax);
    g->setColumnVisible(QStringLiteral("th_dzl"), shown.discount);
    g->setColumnVisible(QStringLiteral("color_name"), shown.colour);
  }
  for (const char* f : {"th_yfje", "th_sfje"}) cxGrid2View->setColumnVisible(QString::fromLatin1(f), shown.prices);
  tyfje->setVisible(shown.prices);
  tsfje->setVisible(shown.prices);
  const bool invoice = books::settingOn(QStringLiteral("cs_kp"));
  tfpno->setVisible(invoice);
  tfpje->setVisible(invoice);
}

void DraftScreen::beforeDocumentPrint() {
  const docs::DocumentKind& kind = *descriptor().kind;
  // chooserKind is a C string whose first character is tested: "" means the kind has no chooser.
  // The pointer itself must not be null.
  if (continuousPrinting() || !*kind.templates.chooserKind) return;
  if (books::settingOn(QString::fromLatin1(kind.settings.chooseTemplate)))
    choosePrintTemplate(QString::fromLatin1(kind.templates.chooserKind), this);
}

void DraftScreen::loadQueryLower() {
  const QueryView view = queryView();
  DataGrid* lower = queryLowerGrid(view);
  DataGrid* upper = queryGrid(view);
  // A view without a lower grid has nothing to follow. `upper` is used without a test, so a view
  // that has a lower grid must have an upper one.
  if (!lower) return;
  if (upper->rowCount() == 0) {
    lower->clear();
    if (view == QueryView::Documents) ldjmsg->clear();
    return;
  }
  if (view == QueryView::Documents) {
    const QString number = upper->currentStr(QStringLiteral("gl_djh"));
    ldjmsg->setText(number + QLatin1Char(' ') + upper->currentStr(descriptor().partnerPanel.nameField));
    fillGrid(lower, queryLedgerRows(number));
  } else {
    fillGrid(lower, queryGoodsRows(upper->currentStr(QStringLiteral("g_sn"))));
  }
}

QString DraftScreen::currentQueryNumber() const {
  const QueryView view = queryView();
  // The summary's own rows are goods and carry no document number, so there the number comes from
  // the current row of the lower list.
  DataGrid* g = view == QueryView::Summary ? queryLowerGrid(view) : queryGrid(view);
  return g && g->rowCount() > 0 ? g->currentStr(QStringLiteral("gl_djh")) : QString();
}

void DraftScreen::cancelQueried() {
  if (const QString refusal = queryActionRefusal(DocAction::CancelCheck); !refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  const QString number = currentQueryNumber();
  if (number.isEmpty()) return;
  // The list is searched again just when the document was really cancelled; otherwise the rows and
  // the current position stay as they are.
  if (docs::cancelAsking(*descriptor().kind, number).cancelled()) searchQuery();
}

void DraftScreen::cancelEveryQueried(const QString& numberField) {
  if (const QString refusal = queryActionRefusal(DocAction::CancelAll); !refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  // The document list is taken whichever view is showing, since `numberField` names a column of
  // that grid.
  DataGrid* g = queryGrid(QueryView::Documents);
  if (!g || g->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将取消当前界面中所有已审核的单据，\r\n\r\n（如需取消审核某个单据，请按【否(N)】！），"
                                    "\r\n\r\n如果在取消审核结束后仍有未取消审核的单据，\r\n\r\n请单独取消审核！")))
    return;
  const documents::BatchSummary summary = documents::cancelAll(*descriptor().kind, columnValues(g, numberField),
                                                               [](const QString& q) { return platform::ask(q); });
  searchQuery();
  showBatchReport(summary);
  platform::info(documents::cancelAllMessage(summary));
}

// `numberField` serves the cancel of the whole list and `wholeReturn` the hand-off. True means the
// action was recognised, even if it was then refused or found no document.
bool DraftScreen::runQueriedAction(DocAction action, const QString& numberField,
                                   const std::function<QString(const QString&, docs::DocTarget*)>& wholeReturn) {
  switch (action) {
    case DocAction::CancelCheck:
      cancelQueried();
      return true;
    case DocAction::CancelAll:
      cancelEveryQueried(numberField);
      return true;
    case DocAction::HandOffReturn:
      handOffQueried(action, wholeReturn);
      return true;
    default:
      return false;
  }
}

void DraftScreen::importOrder(OrderImportDialog& importer) {
  platform::showModal(&importer);
  jsn->setText(draft_->number());
  // header() is tested because an import can end without one. The number and the lines are
  // refreshed regardless, as the draft may have changed while the dialog was open.
  if (importer.header()) takeOrderHeader(*importer.header(), importer.wholeOrder());
  reloadLines();
}

void DraftScreen::printListOnTemplate(const QHash<QString, QString>& variables) {
  const docs::PrintTemplates& t = descriptor().kind->templates;
  if (currentTab() == DocTab::Pending) {
    printGridList(QString::fromLatin1(t.pendingList), cxGrid2View, variables, this);
    return;
  }
  const QueryView view = queryView();
  // Any view other than the document list and the summary prints on the detail template.
  const char* templ = view == QueryView::Documents ? t.documentList
                      : view == QueryView::Summary ? t.summaryList
                                                   : t.detailList;
  printGridList(QString::fromLatin1(templ), queryGrid(view), variables, this);
}

void DraftScreen::handOffQueried(DocAction action,
                                 const std::function<QString(const QString&, docs::DocTarget*)>& handOver) {
  if (const QString refusal = queryActionRefusal(action); !refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  const QString number = currentQueryNumber();
  if (number.isEmpty()) return;
  // Filled in by `handOver` through the pointer; it is used only when the returned reason is
  // empty.
  docs::DocTarget target;
  if (const QString why = handOver(number, &target); !why.isEmpty()) {
    platform::info(why);
    return;
  }
  closeWithHandOff(target);
}

void DraftScreen::printEntry(bool preview) {
  if (cxGridView->rowCount() == 0) return;
  // The chooser comes before the report is prepared, because preparing already needs the template.
  beforeDocumentPrint();
  platform::report::Report report;
  if (!prepareEntryReport(report)) return;
  sendReport(report, preview ? PrintWay::Preview : PrintWay::Dialog, this);
  updateLineButtons();
}

void DraftScreen::printStored(const QString& number, bool preview) {
  // An empty number returns quietly, so the view actions can pass the current number without
  // testing it first.
  if (number.isEmpty()) return;
  beforeDocumentPrint();
  platform::report::Report report;
  if (prepareStoredReport(report, number))
    sendReport(report, preview ? PrintWay::Preview : PrintWay::Dialog, this);
}

DocumentScreen::SaveOutcome DraftScreen::saveAsked(const QString& refusal, const QStringList& questions,
                                                   bool settingsReread, const std::function<SavedDocument()>& run) {
  if (settingsReread) platform::info(settingsRereadNotice());
  // The period is tested on the draft's date. If there is both a refusal and a closed period, the
  // refusal is the one shown.
  const QString closed =
      draft_ ? books::closing::closedRefusal(draft_->date(), books::closing::Action::Save) : QString();
  if (!refusal.isEmpty() || !closed.isEmpty()) {
    platform::info(refusal.isEmpty() ? closed : refusal);
    return SaveOutcome::Refused;
  }
  // Questions are put one at a time, and the first "No" ends the save before `run` has touched
  // anything.
  for (const QString& q : questions)
    if (!platform::ask(q)) return SaveOutcome::Refused;
  SavedDocument saved;
  // Copied before the run because an exception leaves `saved` at its defaults, with settingsReread
  // false. A stamp that differs afterwards, say "A" before and "B" now, shows that the settings
  // were read again.
  const QString heldStamp = loginState().settingsStamp;
  try {
    saved = run();
  } catch (const std::exception& e) {
    // Rolled back: the lines are where they were and the operator may save again.  A failed
    // run answers nothing; settings its check read again meanwhile are held all the same.
    if (loginState().settingsStamp != heldStamp) platform::info(settingsRereadNotice());
    platform::info(QString::fromUtf8(e.what()));
    return SaveOutcome::Failed;
  }
  if (saved.settingsReread) platform::info(settingsRereadNotice());
  if (!saved.message.isEmpty()) platform::info(saved.message);
  // Stands outside the try block: the document is stored by now, so a printing problem must not be
  // reported as a failed save.
  printSaved(saved.number);
  return SaveOutcome::Saved;
}

void DraftScreen::printSaved(const QString& number) {
  const char* setting = descriptor().kind->settings.printOnSave;
  // An empty setting name means the kind cannot print on saving; only a named setting is looked
  // up.
  if (number.isEmpty() || !*setting || !books::settingOn(QString::fromLatin1(setting))) return;
  beforeDocumentPrint();
  platform::report::Report report;
  if (prepareStoredReport(report, number)) sendReport(report, PrintWay::Direct, this);
}

void DraftScreen::printEachDirect(const QStringList& numbers, const QString& question) {
  if (numbers.isEmpty() || !platform::ask(question)) return;
  continuousPrinting_ = true;
  for (const QString& number : numbers) {
    platform::report::Report report;
    // Leaves the loop rather than the method, so that the flag below is cleared. If it stayed set,
    // later single prints would no longer offer the template chooser.
    if (!prepareStoredReport(report, number)) break;
    sendReport(report, PrintWay::Direct, this);
  }
  continuousPrinting_ = false;
}

// True means the action belongs to the shared ones, not that it did something: with no current
// document or a cancelled dialog the answer is still true. False lets the client handle the action
// itself.
bool DraftScreen::runSharedAction(DocAction action) {
  auto& hooks = dialogHooks();
  switch (action) {
    case DocAction::AddOld:
      // The draft goes along with the target here, while the pending tab's picker gets the target
      // alone, as a pending document is not edited through the draft.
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
      // No value means the operator left the dialog, and the remark already typed is kept; an
      // empty remark that was picked does replace it.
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
      // The list is searched again only when the header was really changed.
      if (!number.isEmpty() && changePendingHeader(this, pendingTarget(number))) searchPending();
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
      // Read before the editor opens, since refreshPending refills the grid and needs the id to
      // return to this line.
      const QVariant id = cxGrid3View->currentValue(QStringLiteral("id"));
      // The editor sees the document's warehouse and supplier (stock, batches, history).
      LineEditRequest req{pendingTarget(number), LineEditMode::PendingLine,
                                         cxGrid3View->currentStr(QStringLiteral("g_sn")), id.toLongLong()};
      hooks.editLine(this, req);
      refreshPending(id);
      return true;
    }
    case DocAction::PendingDeleteLine:
      deletePendingLineAsked();
      return true;
    case DocAction::SearchQuery:
      searchQuery();
      return true;
    case DocAction::ViewQueried:
      printStored(currentQueryNumber(), true);
      return true;
    default:
      return false;
  }
}

void DraftScreen::showScanOutcome(const QString& keepText, const QString& message, qlonglong lineId,
                                  const QString& goodsSn, bool openEditor) {
  jsn->setText(draft_->number());
  if (keepText.isEmpty())
    barcodePanel->edit()->clear();
  else
    barcodePanel->edit()->setText(keepText);
  if (!message.isEmpty()) platform::info(message);
  // An id of 0 or less means the scan wrote no line, so the grid is left alone.
  if (lineId <= 0) return;
  reloadLines();
  cxGridView->locate(QStringLiteral("id"), lineId);
  if (openEditor) {
    LineEditRequest req{entryTarget(), LineEditMode::Modify, goodsSn, lineId, draft_.get()};
    // The lines were loaded just above, so a second reload is needed only when the editor reports
    // a change.
    if (dialogHooks().editLine(this, req)) reloadLines();
  }
  // Comes last because the line editor may have taken the focus, and the next scan has to land in
  // the barcode field.
  barcodePanel->edit()->setFocus();
}

}  // namespace documents::ui
