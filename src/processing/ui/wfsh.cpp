/*
 * Runs the screen where goods coming back from an outside processor are received, saved and, while
 * pending, corrected. The column lists, rights and rule table configure the shared
 * ProcessorScreen, and the class supplies what differs. startNewDocument creates draft_, whose
 * number ties everything together: the picker and line dialogs work under it, reloadLines shows
 * the lines, updateBottomJe sums them and saveDocument sends the number with entryValues through a
 * prepare step and then the write. The picker, editor, save and print all read draft_ without
 * testing it, so startNewDocument has to run first.
 */
#include "processing/ui/wfsh.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/listfilters.h"
#include "documents/pendingdocs.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/partnerpanel.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "processing/ui/processorscreen.h"
#include "processing/ui/wfsh_add.h"
#include "processing/ui/wfsh_sele.h"

namespace processing::ui {

using documents::ui::DocAction;
using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

// The rights, deletion, re-dating and draft all take the kind from here; prepareEntryReport passes
// the same code as a literal, so a change has to reach both.
const docs::DocumentKind& receiptKind() { return docs::kind("WS"); }

// Hidden columns are part of the data the code needs: the line editor reads gl_djh2 and id2 from
// the current row by name to tell the dialog which order row the line receives.
QList<GridColumn> wfshEntryColumns() {
  return productFirst({text("color_name", "颜色", 60), number("wf_sl", "外发数量", Q, true),
                       number("ws_dj", "加工单价", M), number("ws_sl", "收货数量", Q, true), number("ws_yfje", "应付金额", M, true),
                       number("ws_sfje", "实付金额", M, true), text("gl_djh2", "外发单号", 124), text("ws_bz", "备注", 120),
                       hidden("id"), hidden("id2"), hidden("a_name"), hidden("gl_djh")});
}

// modifyPendingProduct reads gl_djh2, g_sn, id and id2 from this list, the material grid is keyed
// by gl_djh2, and kWfshRules names ws_shrq and ws_note as its date and note fields. Renaming or
// dropping one of these columns breaks those lookups, which go by string and are not checked by
// the compiler.
QList<GridColumn> wfshPendingColumns() {
  return {counted(text("gl_djh", "收货单号", 124)), text("ws_shrq", "收货日期", 124), text("g_sn", "产品编号", 90),
          text("g_name", "产品名称", 160), number("ws_sl", "收货数量", Q, true), number("ws_dj", "加工单价", M),
          number("ws_yfje", "应付金额", M, true), number("ws_sfje", "实付金额", M, true), text("ghs_name", "厂商名称", 140),
          text("gl_djh2", "加工单号", 124), text("ck_name", "收货仓库"), text("a_name", "操作员", 70),
          text("u_name", "经办人", 70), text("ws_bz", "产品备注", 120), text("ws_note", "备注", 160), hidden("id"),
          hidden("id2"), hidden("ck_sn"), hidden("u_sn")};
}

// pl_cb and pl_zcb are among the fields the column rule in startNewDocument ties to the cost price
// permission.
QList<GridColumn> wfshMaterialColumns() {
  return {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), text("gg_name", "规格型号"),
          text("dw_name", "单位", 50), text("color_name", "颜色", 60), number("pl_sl", "单位数量", Q),
          number("pl_cb", "单位成本", M), number("pl_zcb", "总成本", M, true), number("pl_zsl", "需要数量", Q, true),
          text("g_lx", "配料类型", 70), hidden("id"), hidden("g_sn"), hidden("gl_djh")};
}

// The three column lists share one type, so swapping two of them would still compile; the order is
// entry, pending, material.
documents::ui::DocumentScreenDescriptor wfshDescriptor() {
  return processorScreenDescriptor(receiptKind(), QStringLiteral("TF_Wfsh"), QStringLiteral("外发收货"),
                                   QStringLiteral("选择外发加工单(F2)"), wfshEntryColumns(), wfshPendingColumns(),
                                   wfshMaterialColumns());
}

// Each row ties some actions to one condition: a right named by the document kind, a flat refusal,
// the cost price permission or the document date permission.
documents::ui::ScreenRights wfshRights() {
  const docs::DocumentKind& k = receiptKind();
  using A = DocAction;
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld}, .anyOf = {k.rights.entry}},
                   // The lower grid of the pending tab shows the order's materials, which the
                   // receipt neither adds nor deletes.
                   {.actions = {A::PendingAddLine, A::PendingDeleteLine}, .never = true},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::PrintPendingList}, .costPrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}},
          .hiddenDenied = false};
}

Statement pendingReceiptRows(const QString& key) { return pendingReceiptLines(key); }
// The number is ignored and the pending list is requested with an empty key. That list already
// consists of receipt lines, as pendingListsLines states below.
Statement receiptRowsOf(const QString&) { return pendingReceiptLines(QString()); }
documents::PendingChange deletePendingReceipt(const QString& number) { return documents::deletePendingDocument(receiptKind(), number); }
QString redatePendingReceipt(const QString& number, const QString& proposed, const QString& date, const QString& note) {
  return documents::redatePendingRows(receiptKind(), number, proposed, date, note);
}
// The permission is read at every call, so the template follows the login state. The rule table
// and prepareEntryReport both use this function, which keeps their choice of template the same.
QString receiptTemplate() { return loginState().canSeeCostPrice ? QStringLiteral("wfshd") : QStringLiteral("wfshd2"); }

// deletePendingLine is null because the lower grid holds materials, not receipt lines. That goes
// together with the never row in wfshRights and the hidden actions in isActionVisible; offering
// line deletion here would mean changing all three. Designated initializers must stay in the order
// in which the struct declares its members.
const documents::ui::StockDocumentRules kWfshRules{.pendingRows = pendingReceiptRows,
                                                   .entryLines = entryReceiptLines,
                                                   .linesOf = receiptRowsOf,
                                                   .deletePending = deletePendingReceipt,
                                                   .deletePendingLine = nullptr,
                                                   .changePendingDate = redatePendingReceipt,
                                                   .documentTemplate = receiptTemplate,
                                                   .pendingDateField = "ws_shrq",
                                                   .pendingNoteField = "ws_note",
                                                   .pendingListNeedsCost = true,
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .deletePendingRefusal = checkedOrderRefusal,
                                                   .pendingListsLines = true,
                                                   .pickFromWarehouse = false,
                                                   .queryTab = false};

// Adds up one column over the whole list. fetchAll comes first so that rows the grid has not
// loaded yet are counted too; without it the total could cover only part of a long receipt. Rows
// of 10, 20 and 5.5 give 35.5, and an empty grid gives 0.
double columnSum(DataGrid* g, const QString& field) {
  g->fetchAll();
  double sum = 0;
  for (int r = 0; r < g->rowCount(); ++r) sum += g->num(r, field);
  return sum;
}

}  // namespace

// The materials below the pending list: of the received row's order and product.
TF_Wfsh::TF_Wfsh(QWidget* parent)
    : ProcessorScreen(wfshDescriptor(), kWfshRules, wfshRights(), {.rows = orderMaterialLines, .orderField = "gl_djh2"},
                      parent) {
  // The action works by receipt number through deletePendingReceipt, so it removes a whole
  // document although the list shows single lines; the caption says so. The lookup can yield null,
  // hence the test.
  if (QPushButton* b = button(DocAction::DeletePending)) b->setText(QStringLiteral("删除单据"));
  // The totals and the paying account are back.
  tghs->setMaxLength(32);
  tnote->setMaxLength(100);
  // Both are the lines' sums, changed only through the lines: they look like the totals they
  // are and never hold the focus, so nothing is selected and nobody types an amount there that
  // the save would not keep.  Tab still passes the paid total: it opens the paying account and
  // hands the focus on to it (or to the next field when no account is offered); so does a
  // click.
  for (NumberEdit* e : {tyfje, tsfje}) {
    // Shown without condition here; startNewDocument hides both again for an operator who may not
    // see cost prices.
    e->show();
    // Read-only stops typing only: updateBottomJe can still set the value from code.
    e->setReadOnly(true);
    // The text inside is the box's focus proxy: its policy is the one the keys follow.
    const Qt::FocusPolicy policy = e == tsfje ? Qt::TabFocus : Qt::NoFocus;
    // Qt::TabFocus accepts the Tab key but not a click, so a click on the paid total gives it no
    // focus by itself; eventFilter handles the mouse press instead.
    e->setFocusPolicy(policy);
    if (QLineEdit* text = e->findChild<QLineEdit*>()) text->setFocusPolicy(policy);
    e->setContextMenuPolicy(Qt::NoContextMenu);
    QPalette look = e->palette();
    // palette() gives a copy, so the changed colour takes effect only once it is set back on the
    // widget.
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    e->setPalette(look);
  }
  // Qt delivers an event to the widget it occurs on, which may be the box or the line edit inside
  // it. The filter therefore sits on both, and eventFilter recognises the inner one by its parent.
  tsfje->installEventFilter(this);
  if (QLineEdit* text = tsfje->findChild<QLineEdit*>()) text->installEventFilter(this);
  for (QLabel* l : cxTab1->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("应付金额：") || l->text() == QStringLiteral("实付金额：")) l->show();
  // The open product rows of the processor's checked orders; the picker may move the lines to a
  // free number of the date.
  openPicker = [this](bool) {
    // number() starts as the number passed in and changes only in confirm(), so after a cancel the
    // comparison below finds them equal and the draft stays as it is. After a confirm that moved
    // the lines, the draft must adopt the new number, or the screen would go on working under one
    // that does not hold them.
    TF_Wfsh_Add dialog(currentSupplierSn, draft_->number(), entryDay(), this);
    platform::showModal(&dialog);
    if (!dialog.number().isEmpty() && dialog.number() != draft_->number()) draft_->adopt(dialog.number());
  };
  // An entry line in the line dialog; a pending one is its product's.
  openLineEditor = [this](bool pending, const QString& goods, qlonglong id) {
    if (pending) {
      modifyPendingProduct();
      return;
    }
    // Goods and id come from the caller, the order and its row from the grid's current row. The
    // current row must therefore be the line being edited, or the dialog would join one line's id
    // to another line's order.
    TF_Wfsh_Sele dialog({.mode = processing::LineEditMode::Modify, .order = cxGridView->currentStr(QStringLiteral("gl_djh2")),
                         .goods = goods, .orderRow = cxGridView->currentValue(QStringLiteral("id2")).toLongLong(),
                         .id = id, .number = draft_->number()},
                        this);
    platform::showModal(&dialog);
  };
}

TF_Wfsh::~TF_Wfsh() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Wfsh::startNewDocument() {
  const LoginState& s = loginState();
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  // An empty list gets index -1 rather than 0, so no entry is selected when there is none to
  // select. The warehouse and the account below follow the same pattern.
  comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
  documents::ui::fillCombo(comCk, documents::visibleWarehouses());
  comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
  fillKeyedCombo(comYhzh, QStringLiteral("jxc_yhzh"), QStringLiteral("yh_name"), {}, QStringLiteral("id"),
                 QStringLiteral("yh_sn"));
  // With no account to offer the index is -1, which entryValues turns into an empty account.
  comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
  // Each new receipt starts with the account panel closed; openPaymentAccount shows it again when
  // the paid total is reached.
  RzPanel_Yhzh->hide();
  tnote->clear();
  startWithDefaultProcessor();
  // The previous draft object is replaced here. Whatever needs the receipt's number, such as the
  // field filled next, has to come after this line. The draft also takes its date from entryDay()
  // at this moment.
  draft_ = std::make_unique<documents::DraftLines>(receiptKind(), s.operatorName, entryDay());
  jsn->setText(draft_->number());
  const bool cost = s.canSeeCostPrice;
  // The rule answers only for price and amount fields and returns nullopt for the rest, which
  // leaves them undecided. Without the permission ws_dj gives false, while ws_sl gives nullopt.
  // The permission is captured by value, so the rule does not depend on this method's locals.
  applyColumnRule([cost](const QString& field) -> std::optional<bool> {
    static const QStringList costs{QStringLiteral("ws_dj"), QStringLiteral("ws_yfje"), QStringLiteral("ws_sfje"),
                                   QStringLiteral("pl_cb"), QStringLiteral("pl_zcb")};
    if (costs.contains(field)) return cost;
    return std::nullopt;
  });
  // The two totals are sums of ws_yfje and ws_sfje, so they are hidden on the same condition as
  // those columns; otherwise the sums would reveal what the columns withhold.
  for (NumberEdit* e : {tyfje, tsfje}) e->setVisible(cost);
  // Comes last, when the new draft, its number and the column rule are in place.
  reloadLines();
}

void TF_Wfsh::reloadLines() {
  // The base reload has to run first, because the row count read below must be that of the new
  // lines, not of the previous list.
  ProcessorScreen::reloadLines();
  // The processor decides which order rows may be received: fixed while lines exist.
  const bool empty = cxGridView->rowCount() == 0;
  tghs->setEnabled(empty);
  btnSeleGhs->setEnabled(empty);
}

// Both totals are derived from the grid, not from the database, so they are right only after the
// grid has been filled. An emptied grid sets them back to 0.
void TF_Wfsh::updateBottomJe() {
  tyfje->setValue(columnSum(cxGridView, QStringLiteral("ws_yfje")));
  tsfje->setValue(columnSum(cxGridView, QStringLiteral("ws_sfje")));
}

void TF_Wfsh::openPaymentAccount() {
  // isHidden() tells whether the total itself was hidden, as for an operator without cost prices,
  // and does not depend on whether its page is showing. The method reports nothing back;
  // eventFilter looks at the panel to learn whether it opened.
  if (!offersPaymentAccount() || tsfje->isHidden()) return;
  // Beside the totals, inside the page.
  RzPanel_Yhzh->adjustSize();
  const QPoint at = tsfje->mapTo(cxTab1, QPoint(tsfje->width() + 8, 0));
  // Keeps the panel within the page. With a page 800 wide, a panel 200 wide and a wanted x of 700,
  // min gives 600 and the panel ends at the right edge. Were the panel wider than the page, min
  // would go negative and max brings it back to 0, so its left part stays reachable.
  RzPanel_Yhzh->move(std::max(0, std::min(at.x(), cxTab1->width() - RzPanel_Yhzh->width())),
                     std::max(0, std::min(at.y(), cxTab1->height() - RzPanel_Yhzh->height())));
  // Sibling widgets can overlap the spot beside the totals; raising the panel puts it above them.
  RzPanel_Yhzh->raise();
  RzPanel_Yhzh->show();
}

bool TF_Wfsh::eventFilter(QObject* watched, QEvent* event) {
  const bool paidTotal = watched == tsfje || watched->parent() == tsfje;
  if (paidTotal && event->type() == QEvent::MouseButtonPress) {
    openPaymentAccount();
    if (!RzPanel_Yhzh->isHidden()) comYhzh->setFocus(Qt::MouseFocusReason);
    // The press is consumed even when no account is offered, so the line edit never places a
    // cursor or starts a selection.
    return true;
  }
  if (paidTotal && event->type() == QEvent::FocusIn) {
    openPaymentAccount();
    // When the panel stayed closed the focus must still leave the box. The direction follows the
    // way it came: after Shift+Tab the reason is BacktabFocusReason, the argument becomes false
    // and the focus goes backwards. Always passing true would throw the user forward again and
    // make earlier fields unreachable by Shift+Tab.
    if (!RzPanel_Yhzh->isHidden())
      comYhzh->setFocus(Qt::TabFocusReason);
    else
      focusNextPrevChild(static_cast<QFocusEvent*>(event)->reason() != Qt::BacktabFocusReason);
    // The focus has moved on: the box neither selects its text nor shows a cursor.
    return true;
  }
  return ProcessorScreen::eventFilter(watched, event);
}

// Warehouse and handler are given both as key and as shown text, while the account is identified
// by its text alone. Saving and printing use the same structure, so both see the header as it
// stands on the screen.
ReceiptEntry TF_Wfsh::entryValues() const {
  return {.date = entryDay(),
          .warehouse = comboKey(comCk, comCk->currentIndex()), .warehouseText = comCk->currentText(),
          .handler = comboKey(comUser, comUser->currentIndex()), .handlerText = comUser->currentText(),
          .account = comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QString(), .note = tnote->text()};
}

documents::ui::DocumentScreen::SaveOutcome TF_Wfsh::saveDocument() {
  const QString number = draft_->number();
  // The header is read once, so the values that were judged are the values written, even though a
  // question may be shown in between.
  const ReceiptEntry entry = entryValues();
  const ReceiptSavePrepared prepared = prepareReceiptSave(number, entry);
  if (!prepared.refusal.isEmpty()) {
    platform::info(prepared.refusal);
    return SaveOutcome::Refused;
  }
  // A declined question counts as a refusal. Nothing has been written by runReceiptSave yet, so
  // the receipt simply stays open for entry.
  if (!prepared.question.isEmpty() && !platform::ask(prepared.question)) return SaveOutcome::Refused;
  documents::SaveResult r;
  try {
    r = runReceiptSave(number, entry);
  } catch (const SqlError& e) {
    // A commit that may stand is no failure to save again after: the application-wide
    // handler says so in its one message.
    if (e.commitMayStand()) throw;
    platform::info(e.message());
    return SaveOutcome::Failed;
  } catch (const std::exception& e) {
    // Rolled back: the lines stay under the number and the operator may save again.
    platform::info(QString::fromUtf8(e.what()));
    return SaveOutcome::Failed;
  }
  if (r.settingsReread) platform::info(settingsRereadNotice());
  // A refused check does not undo the save: the reason is shown and the outcome remains Saved.
  if (r.status == documents::SaveResult::Status::CheckRefused && !r.message.isEmpty()) platform::info(r.message);
  return SaveOutcome::Saved;
}

// ---------------------------------------------------------------------------
// Pending tab

void TF_Wfsh::modifyPendingProduct() {
  const QString number = currentPendingNumber();
  // No number means there is no pending receipt to act on, so no dialog is opened.
  if (number.isEmpty()) return;
  TF_Wfsh_Sele dialog({.mode = processing::LineEditMode::PendingLine, .order = cxGrid2View->currentStr(QStringLiteral("gl_djh2")),
                       .goods = cxGrid2View->currentStr(QStringLiteral("g_sn")),
                       .orderRow = cxGrid2View->currentValue(QStringLiteral("id2")).toLongLong(),
                       .id = cxGrid2View->currentValue(QStringLiteral("id")).toLongLong(), .number = number},
                      this);
  platform::showModal(&dialog);
  // The list is refreshed after a cancel as well, since the dialog's result is not examined.
  refreshPending(cxGrid2View->currentValue(QStringLiteral("id")));
}

void TF_Wfsh::deletePendingProductAsked() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您确定要删除选中的“待收货商品”信息吗！"))) return;
  // The target is the receipt number with the product code, not the id of the selected line.
  if (const documents::PendingChange deleted =
          deletePendingReceiptProduct(number, cxGrid2View->currentStr(QStringLiteral("g_sn")));
      deleted.refused())
    platform::info(deleted.refusal);
  // The search runs again after a refusal too, so the list shows the state the refusal was based
  // on.
  searchPending();
}

bool TF_Wfsh::isActionVisible(DocAction action) const {
  switch (action) {
    // The lower grid of the pending tab shows the order's materials only.
    case DocAction::PendingAddLine:
    case DocAction::PendingModifyLine:
    case DocAction::PendingDeleteLine:
      return false;
    default:
      return ProcessorScreen::isActionVisible(action);
  }
}

// The variables come from the draft's number and the current fields, so the receipt can be printed
// as entered, without reading a saved header here.
bool TF_Wfsh::prepareEntryReport(platform::report::Report& report) {
  return prepareEntryPrint(report, receiptTemplate(),
                           entryReceiptPrintVariables(draft_->number(), currentSupplierSn, entryValues()),
                           QStringLiteral("WS"));
}

}  // namespace processing::ui
