/*
 * Runs the entry, pending and query tabs that stock documents share, on top of DraftScreen. The
 * free functions prepare a descriptor with captions, columns and rights; the rules passed to the
 * constructor supply what differs by kind, such as statements, questions and ways of deleting.
 * onAction() is where a command enters: the method behind it takes the current row's number or id,
 * asks where needed, acts and reads the affected list again. Entry lines hang on the draft's
 * number, while pending and checked documents are found by the gl_djh column of their grid. The
 * lower query grid always depends on the current row of the upper one, so the upper is filled
 * first.
 */
#include "documents/ui/stockscreen.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>

#include "core/bookslinks.h"
#include "core/closedbooks.h"
#include "core/figurerights.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/oplog.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/batchactions.h"
#include "documents/listfilters.h"
#include "documents/tradeprint.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/batchreport.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/modidate.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace documents::ui {

// Checking and cancelling a check hang on separate rights of the kind, and the header change on
// the document date condition instead of the entry right. Printing the query list always carries
// the cost price condition; the pending list joins it only when pendingListNeedsCost is set.
documents::ui::ScreenRights stockActionRights(const docs::DocumentKind& k, bool pendingListNeedsCost) {
  using A = DocAction;
  std::vector<A> costPrints{A::PrintQueryList};
  if (pendingListNeedsCost) costPrints.push_back(A::PrintPendingList);
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::PendingAddLine,
                                A::PendingModifyLine, A::PendingDeleteLine, A::DeletePending},
                    .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck}, .anyOf = {k.rights.cancel}},
                   {.actions = costPrints, .costPrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}},
          .hiddenDenied = true};
}

// The detail view is declared with an empty lower grid name and no lower columns; loadQueryLower()
// returns early for a view without a lower grid.
QList<QueryViewDescriptor> stockQueryViews(QList<platform::grid::GridColumn> documents,
                                           QList<platform::grid::GridColumn> documentLines,
                                           QList<platform::grid::GridColumn> summary,
                                           QList<platform::grid::GridColumn> summaryLines,
                                           QList<platform::grid::GridColumn> details) {
  return {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGridDjbView"), std::move(documents),
           QStringLiteral("cxGridDjbLinesView"), std::move(documentLines)},
          {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid4View"), std::move(summary),
           QStringLiteral("cxGrid5View"), std::move(summaryLines)},
          {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid6View"), std::move(details), {}, {}}};
}

// Starts from the kind's own descriptor and overwrites only what the layout describes. An empty
// addOldCaption leaves the existing caption, which the screen's constructor may still replace by
// the stock wording.
DocumentScreenDescriptor stockKindDescriptor(const docs::DocumentKind& kind, StockScreenLayout layout) {
  DocumentScreenDescriptor s = kindScreenDescriptor(kind, layout.className);
  s.partnerCaption = QString();
  s.warehouseCaption = layout.warehouseCaption;
  s.dateCaption = layout.dateCaption;
  if (!layout.addOldCaption.isEmpty()) s.addOldCaption = layout.addOldCaption;
  s.lineColumns = std::move(layout.lineColumns);
  s.pendingColumns = std::move(layout.pendingColumns);
  s.pendingLineColumns = std::move(layout.pendingLineColumns);
  s.pendingNote = layout.pendingNote;
  s.queryViews = std::move(layout.queryViews);
  return s;
}

QString stockPendingNote(const QString& documentName) {
  return QStringLiteral("说明：“待审核”的") + documentName +
         QStringLiteral("只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                        "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
}

// The same message as stockPendingNote() in slightly different words: 才会使 for 才能使, 帐务 for 账务, and
// no full stop at the end.
QString producedPendingNote(const QString& documentName) {
  return QStringLiteral("说明：“待审核”的") + documentName +
         QStringLiteral("只有变成“已审核”状态后，才会使库存量、帐务等信息发生变化。"
                        "“已审核”状态的单据不允许再修改，“待审核”的单据允许修改");
}

namespace {
// The stock screens put today back when a later date is refused; their picker's button is
// "添加商品(F2)" unless the description names it.
documents::ui::DocumentScreenDescriptor stockScreenDescriptor(documents::ui::DocumentScreenDescriptor desc) {
  desc.refusedDateToToday = true;
  // "Not named" is recognised by comparing with a freshly built descriptor, so a description that
  // sets exactly the default text gets the stock caption too.
  if (desc.addOldCaption == documents::ui::DocumentScreenDescriptor{}.addOldCaption)
    desc.addOldCaption = QStringLiteral("添加商品(F2)");
  return desc;
}
}  // namespace

// The full DraftScreen is built first and the parts a stock document does not need are hidden
// afterwards. The hidden widgets still exist, so shared code can go on using their pointers.
StockDocumentScreen::StockDocumentScreen(documents::ui::DocumentScreenDescriptor desc, const StockDocumentRules& rules,
                                         QWidget* parent)
    : DraftScreen(stockScreenDescriptor(std::move(desc)), parent), rules_(rules) {
  button(DocAction::ChangeHeader)->setText(QStringLiteral("更改日期"));
  // The pending list's menu of a stock document: "审核单据(&Y)" and "删除单据(&Z)"; viewing,
  // the date change and the export are the list's buttons.  A screen whose list offers more
  // names its items.
  setMenuItems(pendingMenu, {{DocAction::CheckPending, QStringLiteral("审核单据(&Y)")},
                             {DocAction::DeletePending, QStringLiteral("删除单据(&Z)")}});
  // No partner and no money on a stock document.
  const QList<QWidget*> unused{tghs, btnSeleGhs, tyfje, tsfje, comJsfs, tsn2, tfpno, tfpje, tyf, tbzf, chkYf, tGhsName,
                               comSort, tGhsname3, ghsname};
  for (QWidget* w : unused)
    if (w) w->hide();
  if (auto* pickPartner = cxTab3->findChild<QToolButton*>(QStringLiteral("btnGhsSele"))) pickPartner->hide();
  const QStringList unusedCaptions{QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("原始单号："),
                                   QStringLiteral("发票号："),   QStringLiteral("运         费："), QStringLiteral("包装费："),
                                   QStringLiteral("供货商名称："), QStringLiteral("日期排列：")};
  // These captions have no member of their own and are found by their text, spaces included, so a
  // caption reworded where it is created would show again. Labels without text are hidden as well,
  // except jsn, which may still be empty now and later shows the draft's number.
  for (QWidget* tab : {cxTab1, cxTab2, cxTab3})
    for (QLabel* l : tab->findChildren<QLabel*>())
      if (unusedCaptions.contains(l->text()) || (l->text().isEmpty() && l != jsn && l != ghsname)) l->hide();
  if (partnerPanel) partnerPanel->hide();

  // Moving to another document or goods in the upper grid reloads the lower one. A screen may lack
  // one of these views, hence the null check.
  for (auto view : {QueryView::Documents, QueryView::Summary})
    if (DataGrid* g = queryGrid(view)) connect(g, &DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
  setActionRights(stockActionRights(*descriptor().kind, rules_.pendingListNeedsCost));
  // Done last, after the code above has worked on cxTab3. removeTab() takes the page out without
  // deleting it, so the widgets on it stay usable.
  if (!rules_.queryTab) cxPage->removeTab(int(documents::ui::DocTab::Query));
}

// `visible` answers nothing for a column it has no opinion on, and that column stays as it is.
// Only grids that exist at the time of the call are reached, so a screen must add its own tabs
// first.
void StockDocumentScreen::applyColumnRule(const std::function<std::optional<bool>(const QString& field)>& visible) {
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  // Every grid of the screen: the entry, pending and query grids and those of the tabs a
  // screen adds of its own (an overview, the documents still to come back).
  for (DataGrid* g : findChildren<DataGrid*>()) {
    for (const auto& c : g->columns()) {
      // The setting goes first and the rule second, so the rule wins: with the setting off and
      // `visible` answering true for color_name, the column ends up shown.
      if (c.field == QLatin1String("color_name")) g->setColumnVisible(c.field, colour);
      if (const std::optional<bool> v = visible(c.field)) g->setColumnVisible(c.field, *v);
    }
  }
}

// Refills both combos, so employees and warehouses added meanwhile appear, and discards the former
// choice and the note.
void StockDocumentScreen::resetEntryHeader(const QString& handlerFlag) {
  fillEmployeeCombo(comUser, handlerFlag);
  if (comUser->count() > 0) comUser->setCurrentIndex(0);
  fillCombo(comCk, documents::visibleWarehouses());
  const int ck = comCk->findText(defaultWarehouseName());
  // The default warehouse if it is listed, otherwise the first one. With an empty list the index
  // is -1, the state in which pickGoodsWith() can refuse to open the picker.
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  tnote->clear();
}

// Expects the search row to be the first item of the query tab's layout. The answer is null when
// the tab has no layout or that item is not a box layout, so callers must check it.
QBoxLayout* StockDocumentScreen::querySearchRow() const {
  QLayoutItem* first = cxTab3->layout() ? cxTab3->layout()->itemAt(0) : nullptr;
  return first ? qobject_cast<QBoxLayout*>(first->layout()) : nullptr;
}

// Adds a search field whose caption changes with the query page: page 0 shows documentsCaption,
// all others linesCaption. Without a search row the field is still created and returned, only not
// placed in a layout.
QLineEdit* StockDocumentScreen::addQueryKey(const QString& name, const QString& documentsCaption,
                                            const QString& linesCaption) {
  auto* key = new QLineEdit(cxTab3);
  key->setObjectName(name);
  auto* caption = new QLabel(documentsCaption, cxTab3);
  caption->setObjectName(QStringLiteral("LKey3"));
  // The label is the context object of the connection, so the handler goes away together with the
  // label it writes to.
  connect(queryPages, &QStackedWidget::currentChanged, caption, [caption, documentsCaption, linesCaption](int page) {
    caption->setText(page == 0 ? documentsCaption : linesCaption);
  });
  if (QBoxLayout* row = querySearchRow()) {
    row->addWidget(caption);
    row->addWidget(key);
  }
  return key;
}

// ---------------------------------------------------------------------------
// Entry tab

documents::ui::DocumentScreen::SaveOutcome StockDocumentScreen::runPreparedSave(
    const docs::Prepared& p, const std::function<documents::SaveResult(const QStringList&)>& run) {
  // The gates come in a fixed order: the notice on settings, closed books, a refusal without
  // questions, the questions, and last a refusal that came with questions. Nothing is saved before
  // `run` is called, and it receives the questions only after each was answered with yes.
  if (p.settingsReread) platform::info(settingsRereadNotice());
  if (const QString closed =
          draft_ ? books::closing::closedRefusal(draft_->date(), books::closing::Action::Save) : QString();
      !closed.isEmpty()) {
    platform::info(closed);
    return SaveOutcome::Refused;
  }
  // A refusal that comes with questions has to wait. With one question and a refusal, the question
  // is asked first; a yes then shows the refusal, a no leaves without showing it.
  if (p.refused() && p.questions.isEmpty()) {
    platform::info(p.refusal);
    return SaveOutcome::Refused;
  }
  for (const QString& q : p.questions)
    if (!platform::ask(q)) return SaveOutcome::Refused;
  if (p.refused()) {
    platform::info(p.refusal);
    return SaveOutcome::Refused;
  }
  documents::SaveResult r;
  // Noted before the run because `r` stays unassigned when `run` throws; comparing stamps is then
  // the only way to notice that settings were read again.
  const QString heldStamp = loginState().settingsStamp;
  try {
    r = run(p.questions);
  } catch (const std::exception& e) {
    // Rolled back: the lines stay under the draft's number and the operator may try again.  A
    // failed run answers nothing; settings its check read again meanwhile are held all the same.
    if (loginState().settingsStamp != heldStamp) platform::info(settingsRereadNotice());
    platform::info(QString::fromUtf8(e.what()));
    return SaveOutcome::Failed;
  }
  if (r.settingsReread) platform::info(settingsRereadNotice());
  if (!r.message.isEmpty()) platform::info(r.message);
  // Saved; its check asks first, as the check from the pending tab does ("否" leaves it there).
  if (r.status == documents::SaveResult::Status::CheckAsks) docs::checkAsking(kindOf(r.number), r.number);
  // The outcome of the check is not looked at: the document is stored by now, so a declined check
  // still counts as saved.
  return SaveOutcome::Saved;
}

// `message` and `lineAdded` are independent, so a scan can both add a line and report something.
// The field is emptied in any case, and codeLeft is put back only along with a message.
void StockDocumentScreen::afterScan(const QString& message, bool lineAdded, qlonglong lineId, const QString& codeLeft) {
  jsn->setText(draft_->number());
  barcodePanel->edit()->clear();
  if (!message.isEmpty()) {
    if (!codeLeft.isEmpty()) barcodePanel->edit()->setText(codeLeft);
    platform::info(message);
  }
  if (!lineAdded) return;
  reloadLines();
  // The new line has to become the current row before editLine() runs, since that works on the
  // current row.
  cxGridView->locate(QStringLiteral("id"), lineId);
  if (barcodePanel->opensEditorAfterAdd()) editLine(false);
  // Comes after the editor has closed, so the next scan lands in the barcode field again.
  barcodePanel->edit()->setFocus();
}

// Returns false when the template cannot be loaded, before anything is put into the report.
bool StockDocumentScreen::prepareEntryPrint(platform::report::Report& report, const QString& templateFile,
                                            const QHash<QString, QString>& variables, const QString& prefix) {
  if (!report.load(templateFile)) return false;
  for (auto it = variables.begin(); it != variables.end(); ++it) report.setVariable(it.key(), it.value());
  // Set after the caller's variables, so the draft's number wins over a "djh" among them.
  report.setVariable(QStringLiteral("djh"), draft_->number());
  report.setLines(printLines(draft_->number(), prefix));
  // Must stay behind the variables and lines, because it can only blank figures that are already
  // in the report.
  figures::blankHiddenFigures(report, prefix);
  return true;
}

bool StockDocumentScreen::prepareStoredReport(platform::report::Report& report, const QString& number) {
  return prepareDocumentPrint(report, rules_.documentTemplate(), number);
}

QString StockDocumentScreen::entryDay() const { return acceptedDate().toString(platform::kDateFormat); }

// Does nothing until a screen sets openPicker. A screen with a picker of its own can call
// pickGoodsWith() directly and gets the same steps before and after; editLine() and editLineWith()
// are split in the same way.
void StockDocumentScreen::pickGoods(bool pending) {
  if (openPicker) pickGoodsWith(pending, [&] { openPicker(pending); });
}

void StockDocumentScreen::editLine(bool pending) {
  if (openLineEditor)
    editLineWith(pending, [&](const QString& goods, qlonglong id) { openLineEditor(pending, goods, id); });
}

// `show` gives no answer, so the lists are read again after every pick, a cancelled one included.
// A pending pick refreshes the pending tab and leaves the entry tab alone.
void StockDocumentScreen::pickGoodsWith(bool pending, const std::function<void()>& show) {
  if (!pending && rules_.pickFromWarehouse && comCk->count() == 0) {
    platform::info(QStringLiteral("请添加仓库信息！"));
    return;
  }
  show();
  if (pending) {
    refreshPending();
    return;
  }
  jsn->setText(draft_->number());
  reloadLines();
  // The focus moves on to the handler only when both rules ask for it and the document has at
  // least one line.
  if (rules_.pickFromWarehouse && rules_.handlerAfterPick && cxGridView->rowCount() > 0) comUser->setFocus();
}

// Needs a current row and otherwise does nothing. After a pending edit the reload is left to the
// caller: onAction() has kept the line's id and hands it to refreshPending().
void StockDocumentScreen::editLineWith(bool pending, const std::function<void(const QString&, qlonglong)>& show) {
  DataGrid* grid = pending ? cxGrid3View : cxGridView;
  if (grid->rowCount() == 0 || grid->currentRow() < 0) return;
  show(grid->currentStr(QStringLiteral("g_sn")), grid->currentValue(QStringLiteral("id")).toLongLong());
  if (!pending) reloadLines();
}

void StockDocumentScreen::deleteEntryLine() {
  if (cxGridView->rowCount() == 0 || cxGridView->currentRow() < 0) return;
  if (!platform::ask(QString::fromUtf8(rules_.deleteLineQuestion))) return;
  const qlonglong id = cxGridView->currentValue(QStringLiteral("id")).toLongLong();
  // The first rule that is set decides, and the others are not tried. removeEntryGoods gets the
  // goods number instead of the line id, removeEntryLine gets the id with the draft's number and
  // the operator, and without either the draft removes the line itself.
  if (rules_.removeEntryGoods)
    rules_.removeEntryGoods(*draft_, cxGridView->currentStr(QStringLiteral("g_sn")));
  else if (rules_.removeEntryLine)
    rules_.removeEntryLine(draft_->number(), id, loginState().operatorName);
  else
    draft_->removeLine(id);
  reloadLines();
}

// ---------------------------------------------------------------------------
// Pending tab

void StockDocumentScreen::checkCurrent() {
  // Asks first, then runs the pre-check on the number and date of the current row, and only then
  // the check itself.
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
  const QString date = cxGrid2View->currentStr(QString::fromLatin1(rules_.pendingDateField));
  const QString precheck = approvalPrecheck(number, date);
  // The pre-check answers with text: exactly "ok" lets the check go on, anything else is shown as
  // the reason and the list stays as it is.
  if (precheck != QLatin1String("ok")) {
    platform::info(precheck);
    return;
  }
  // Checked or deleted meanwhile by another operator: nothing was posted, and checkAsking says so.
  docs::checkAsking(kindOf(number), number);
  searchPending();
}

// Works on the documents in the pending grid, so the conditions of the last search limit what is
// checked. The numbers are collected before the batch starts, because searchPending() refills the
// grid they come from.
void StockDocumentScreen::checkEveryPending() {
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
    return;
  const auto ask = [](const QString& q) { return platform::ask(q); };
  QStringList numbers = documents::ui::columnValues(cxGrid2View, QStringLiteral("gl_djh"));
  if (rules_.pendingListsLines) {
    // Each document once, in list order, though it is listed once per line.
    numbers.removeDuplicates();
    documents::ui::showBatchReport(documents::checkAll(*descriptor().kind, numbers, ask));
    searchPending();
    return;
  }
  // In list order, each number by its own kind (losses and overflows share the list).
  const documents::BatchSummary summary = documents::checkAllByPrefix(numbers, ask);
  // Here the list is read again before the report appears; the branch above shows the report
  // first.
  searchPending();
  documents::ui::showBatchReport(summary);
}

// The kind's own wording replaces the refusal only when the deletion was refused; a successful
// result passes through unchanged.
documents::PendingChange StockDocumentScreen::deletePendingDocument(const QString& number) {
  documents::PendingChange deleted = rules_.deletePending(number);
  if (deleted.refused() && rules_.deletePendingRefusal) deleted.refusal = rules_.deletePendingRefusal();
  return deleted;
}

void StockDocumentScreen::deletePendingAsked() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (platform::ask(QString::fromUtf8(rules_.deletePendingQuestion))) {
    const documents::PendingChange deleted = deletePendingDocument(number);
    if (deleted.refused()) platform::info(deleted.refusal);
  }
  // Runs after a "no" and after a refusal too, so the list then shows what is pending at that
  // moment.
  searchPending();
}

// There are two ways: without a rule of its own the kind uses the registry's header change,
// otherwise TF_ModiDate collects the number, date and note and the rule stores them.
void StockDocumentScreen::changePendingDate() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!rules_.changePendingDate) {
    // The kind's own header change from the registry saves itself; the entry tab is kept.
    if (documents::ui::changePendingHeader(this, pendingTarget(number))) {
      searchPending();
      loadPendingLines();
    }
    return;
  }
  const QString date = cxGrid2View->currentStr(QString::fromLatin1(rules_.pendingDateField));
  // Only the first ten characters are parsed, so a time behind the date cannot make fromString()
  // fail.
  TF_ModiDate dialog(number, QDate::fromString(date.left(10), platform::kDateFormat),
                     cxGrid2View->currentStr(QString::fromLatin1(rules_.pendingNoteField)), this);
  platform::showModal(&dialog);
  if (!dialog.saved()) return;
  // Header and lines move in one transaction; the entry tab keeps its number and lines.
  QString moved;
  try {
    moved = rules_.changePendingDate(number, dialog.number(), dialog.date().toString(platform::kDateFormat), dialog.note());
  } catch (const std::exception& e) {
    // Checked or deleted meanwhile: the list shows what is pending now.
    platform::info(QString::fromUtf8(e.what()));
    searchPending();
    return;
  }
  searchPending();
  // The rule returns the number the document has after the change, and the row is found by that
  // one. This has to come before loadPendingLines(), which would otherwise load the lines of
  // whatever row the search left current.
  if (!moved.isEmpty()) cxGrid2View->locate(QStringLiteral("gl_djh"), moved);
  loadPendingLines();
}

// ---------------------------------------------------------------------------
// Query tab

void StockDocumentScreen::searchQuery() {
  // The lower grid is loaded explicitly as well, which also covers an empty result, where its old
  // rows must go.
  const QueryView view = queryView();
  documents::ui::fillGrid(queryGrid(view), queryRows(view));
  loadQueryLower();
}

// The documents view passes the document number and gets its lines; any other view with a lower
// grid passes the goods number and gets the documents of that goods. An empty upper grid clears
// the lower one instead of running a statement for no row.
void StockDocumentScreen::loadQueryLower() {
  const QueryView view = queryView();
  DataGrid* lower = queryLowerGrid(view);
  DataGrid* upper = queryGrid(view);
  if (!lower) return;
  if (upper->rowCount() == 0) {
    lower->clear();
    return;
  }
  documents::ui::fillGrid(lower, view == QueryView::Documents
                                     ? rules_.linesOf(upper->currentStr(QStringLiteral("gl_djh")))
                                     : documentsOfGoods(upper->currentStr(QStringLiteral("g_sn"))));
}

// Ignores its argument, so this version gives each view the same statement. documentsOfGoods()
// below treats the goods number the same way.
Statement StockDocumentScreen::queryRows(QueryView) { return rules_.linesOf(QString()); }

Statement StockDocumentScreen::documentsOfGoods(const QString&) const { return rules_.linesOf(QString()); }

// The upper rows of the summary view are goods, so the document number is taken from its lower
// grid there. A missing or empty grid gives an empty string, which cancelCheck() takes as nothing
// chosen.
QString StockDocumentScreen::currentQueryNumber() const {
  const QueryView view = queryView();
  DataGrid* g = view == QueryView::Summary ? queryLowerGrid(view) : queryGrid(view);
  return g && g->rowCount() > 0 ? g->currentStr(QStringLiteral("gl_djh")) : QString();
}

void StockDocumentScreen::cancelCheck() {
  if (queryView() != QueryView::Documents) {
    platform::info(cancelOffDocumentsMessage());
    return;
  }
  const QString number = currentQueryNumber();
  if (number.isEmpty()) return;
  // The list is searched again only after a real cancellation; when it is declined or refused, the
  // list and its current row stay.
  if (docs::cancelAsking(kindOf(number), number).cancelled()) searchQuery();
}

// The combo belongs to cxTab1 and is returned even if the first row of the tab is not a box
// layout; it is then just not placed.
QComboBox* StockDocumentScreen::addHeaderCombo(const QString& name, const QString& caption, bool beforeWarehouse) {
  auto* combo = new QComboBox(cxTab1);
  combo->setObjectName(name);
  if (auto* header = qobject_cast<QBoxLayout*>(cxTab1->layout()->itemAt(0)->layout())) {
    // Each field is a caption followed by its combo, so "before" must also step over the warehouse
    // caption. With comCk at 3, before gives 2 and after gives 4; max() keeps the position from
    // going negative, which would make insertWidget() append at the end.
    const int at = beforeWarehouse ? std::max(0, header->indexOf(comCk) - 1) : header->indexOf(comCk) + 1;
    header->insertWidget(at, combo);
    // Inserted second at the same position, which pushes the combo one to the right: for position
    // 2 the caption ends at 2 and the combo at 3.
    header->insertWidget(at, new QLabel(caption, cxTab1));
  }
  return combo;
}

QHash<QString, QString> StockDocumentScreen::queryListVariables(const QString& viewName) const {
  Q_UNUSED(viewName);
  return documents::listPrintVariables(queryFrom(), queryTo());
}

void StockDocumentScreen::printList(bool pending) {
  const docs::PrintTemplates& t = descriptor().kind->templates;
  const QueryView view = queryView();
  // `pending` outranks the view: with the summary open, printList(true) still takes the pending
  // template and cxGrid2View. Detail is the fallback for a view not named here.
  const char* templ = pending                        ? t.pendingList
                      : view == QueryView::Documents ? t.documentList
                      : view == QueryView::Summary   ? t.summaryList
                      : view == QueryView::Departments ? t.departmentList
                                                     : t.detailList;
  const QString viewName = view == QueryView::Documents     ? QStringLiteral("单据表")
                           : view == QueryView::Summary     ? QStringLiteral("汇总表")
                           : view == QueryView::Departments ? QStringLiteral("部门表")
                                                            : QStringLiteral("明细表");
  // The pending list takes its variables straight from the query tab's date range, while a query
  // list goes through queryListVariables() with the name of the view.
  documents::ui::printGridList(QString::fromLatin1(templ), pending ? cxGrid2View : queryGrid(view),
                               pending ? documents::listPrintVariables(queryFrom(), queryTo())
                                       : queryListVariables(viewName),
                               this);
}

// ---------------------------------------------------------------------------
// Actions and what the screens offer

void StockDocumentScreen::onAction(DocAction action) {
  // Commands on a pending document are ignored when none is current. What is not listed here goes
  // to runSharedAction(), so an action handled here must not rely on the shared handling as well.
  switch (action) {
    case DocAction::AddOld:
      pickGoods(false);
      return;
    case DocAction::PendingAddLine:
      if (!currentPendingNumber().isEmpty()) pickGoods(true);
      return;
    case DocAction::ModifyLine:
      if (cxGridView->rowCount() > 0) editLine(false);
      return;
    case DocAction::PendingModifyLine: {
      if (currentPendingNumber().isEmpty() || cxGrid3View->rowCount() == 0) return;
      // Read before the editor opens, so that refreshPending() can be given the line that was
      // edited.
      const QVariant id = cxGrid3View->currentValue(QStringLiteral("id"));
      editLine(true);
      refreshPending(id);
      return;
    }
    case DocAction::DeleteLine:
      deleteEntryLine();
      return;
    case DocAction::DeletePending:
      deletePendingAsked();
      return;
    case DocAction::ChangeHeader:
      changePendingDate();
      return;
    case DocAction::PrintPendingList:
      printList(true);
      return;
    case DocAction::PrintQueryList:
      printList(false);
      return;
    case DocAction::CancelCheck:
      cancelCheck();
      return;
    default:
      runSharedAction(action);
      return;
  }
}

// Visible is the default: a new action shows on stock screens until it is listed here. The Excel
// import shows only when the descriptor gives it a caption. Rights are a separate matter, set in
// the constructor.
bool StockDocumentScreen::isActionVisible(DocAction action) const {
  switch (action) {
    case DocAction::AddNew:
    case DocAction::ImportOrder:
    case DocAction::KitReceipt:
    case DocAction::ChoosePartner:
    case DocAction::PickRemark:
    case DocAction::ContinuousPrint:
    case DocAction::CancelAll:
    case DocAction::HandOffReturn:
    case DocAction::HandOffIssue:
      return false;
    case DocAction::ImportExcel:
      return !descriptor().importCaption.isEmpty();
    default:
      return true;
  }
}

}  // namespace documents::ui
