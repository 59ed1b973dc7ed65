/*
 * Runs the production order screen on top of DeptStockScreen: a descriptor, a rights table and a
 * rules table say what the shared screen shows and calls, and this class adds the order's own
 * steps. startNewDocument creates the draft, which holds the order's number and which the pickers,
 * the plan import, the save and the print all use, so it must run before them. The form's other
 * fields are read through entryValues, both for saving and for printing. Pending orders take their
 * number, warehouse and date from the current row of the pending grid instead of the draft.
 */
#include "documents/ui/barcodepanel.h"
#include "processing/ui/cpjg.h"

#include <QMenu>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "documents/departments.h"
#include "documents/listfilters.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "processing/planimport.h"
#include "processing/ui/cpjg_add.h"
#include "processing/ui/cpjg_import.h"
#include "processing/ui/cpjg_sele.h"

namespace processing::ui {

using documents::ui::DocAction;

namespace {

using namespace documents::ui::columns;

// The hidden columns show nothing but keep their values in the row, so code can still read them by
// field name.
QList<GridColumn> entryColumns() {
  return productFirst({number("jg_sl", "生产数量", Q, true), number("jg_cb", "生产成本", M, true),
                       number("jg_zcb", "产品总成本", M, true), number("jg_rgf", "人工费", M), number("jg_zrgf", "总人工费", M, true),
                       text("jg_zzdh", "制造单号", 100), text("jg_bz", "备注", 120), hidden("id"), hidden("a_name"),
                       hidden("gl_djh")});
}

QList<GridColumn> pendingLineColumns() {
  return numbered(goodsSpecFirst({number("jg_cb", "单价", M), number("jg_sl", "数量", Q, true),
                                  number("jg_zcb", "总成本", M, true), number("jg_rgf", "人工费", M),
                                  number("jg_zrgf", "总人工费", M, true), text("jg_zzdh", "制造单号", 100),
                                  text("jg_bz", "备注", 120), hidden("id"), hidden("a_name")}));
}

// ck_sn and jg_scrq must stay among these columns even though one is hidden: the constructor's
// callbacks read both from the current row to aim the dialogs at a pending order.
QList<GridColumn> pendingColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("jg_scrq", "开单日期", 124), text("ck_name", "仓库名称"),
          text("de_name", "生产部门"), number("zsl", "总数量", Q, true), number("zcb", "总成本", M, true),
          text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("jg_note", "备注", 160), hidden("id"),
          hidden("ck_sn"), hidden("de_sn"), hidden("u_sn")};
}

// The document query view is given the same column functions as the pending list and its lines, so
// a column changed there changes in both places.
documents::ui::DocumentScreenDescriptor cpjgDescriptor() {
  const docs::DocumentKind& k = processingKind();
  documents::ui::DocumentScreenDescriptor s = documents::ui::stockKindDescriptor(
      k, {.className = QStringLiteral("TF_Cpjg"),
          .warehouseCaption = QStringLiteral("收货仓库："),
          .dateCaption = QStringLiteral("开单日期："),
          .addOldCaption = QStringLiteral("加工产品添加(F2)"),
          .lineColumns = entryColumns(),
          .pendingColumns = pendingColumns(),
          .pendingLineColumns = pendingLineColumns(),
          .pendingNote = documents::ui::producedPendingNote(QStringLiteral("加工单")),
          .queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGridDjbView"),
                          pendingColumns(), QStringLiteral("cxGridDjbLinesView"), pendingLineColumns()}}});
  s.caption = QStringLiteral("产品加工");
  s.entryCaption = QStringLiteral("产品生产单");
  s.pendingCaption = QStringLiteral("待审核生产单");
  s.extraEntryButtons = {{DocAction::ImportOrder, QStringLiteral("btnImport"), QStringLiteral("导入生产计划单")}};
  return s;
}

// The entry's products by the kind's entry right, the check by its check right; viewing a
// stored order and the list print need cost prices, re-dating the document date right; the
// pending orders' lines and deletes need no right of their own.
documents::ui::ScreenRights cpjgRights() {
  const docs::DocumentKind& k = processingKind();
  using A = DocAction;
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::ModifyLine, A::DeleteLine, A::ImportOrder}, .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::ViewPending, A::PrintPendingList}, .costPrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}},
          .hiddenDenied = false};
}

// The shared screen reaches the order's tables through these functions. The date and note fields
// named here must match the field names in pendingColumns.
const documents::ui::StockDocumentRules kCpjgRules{.pendingRows = pendingOrders,
                                                   .entryLines = entryOrderLines,
                                                   .linesOf = orderLinesOf,
                                                   .deletePending = deletePendingOrder,
                                                   .deletePendingLine = deletePendingOrderLine,
                                                   .documentTemplate = orderTemplate,
                                                   .pendingDateField = "jg_scrq",
                                                   .pendingNoteField = "jg_note",
                                                   .pendingListNeedsCost = true,
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .removeEntryLine = removeEntryLine,
                                                   .pickFromWarehouse = false,
                                                   .queryTab = false};

}  // namespace

// Returns a reference to one static function, so a caller can replace the import step for every
// screen at once. Until then it opens the import dialog over the screen.
std::function<void(TF_Cpjg*)>& TF_Cpjg::planImport() {
  static std::function<void(TF_Cpjg*)> hook = [](TF_Cpjg* screen) {
    TF_Cpjg_Import dialog(screen);
    platform::showModal(&dialog);
  };
  return hook;
}

// The order of steps matters: the header is read first, the lines are imported next, and the form
// is touched only once the import was not refused. A refused plan therefore leaves the department,
// handler and note as the operator had them.
void TF_Cpjg::importPlan(const QString& plan) {
  const std::optional<PlanImportHeader> header = planImportHeader(plan);
  // A plan without a header ends the import silently, before anything is written.
  if (!header) return;
  const PlanImportResult imported = importPlanIntoOrder(*draft_, plan);
  if (!imported.refusal.isEmpty()) {
    platform::info(imported.refusal);
    return;
  }
  // The key and the name shown must be set together, because entryValues passes both on to the
  // save.
  currentDeptSn = header->department;
  tBmmc->setText(header->departmentName);
  // A handler who is not in the list also ends as no selection, since findText then gives -1.
  comUser->setCurrentIndex(header->handlerName.isEmpty() ? -1 : comUser->findText(header->handlerName));
  tnote->setText(header->note);
  // Taken from the draft after the import, so the number shown and the draft's own agree.
  jsn->setText(draft_->number());
  reloadLines();
}

TF_Cpjg::TF_Cpjg(QWidget* parent) : DeptStockScreen(cpjgDescriptor(), kCpjgRules, parent) {
  // Each callback builds its target when called, so it sees the row, warehouse and date of that
  // moment. A pending target carries the order's number; an entry target carries the draft.
  openPicker = [this](bool pending) {
    ProcessingTarget t;
    if (pending) {
      t.pendingNumber = currentPendingNumber();
      t.warehouse = cxGrid2View->currentStr(QStringLiteral("ck_sn"));
      // Keeps at most the first ten characters, the length of a year-month-day date, and so drops
      // a time that follows it.
      t.date = cxGrid2View->currentStr(QStringLiteral("jg_scrq")).left(10);
    } else {
      // A plain pointer to a draft the screen still owns. The dialog is modal and ends with this
      // callback, so it must not keep the pointer beyond that.
      t.draft = draft_.get();
      t.warehouse = comboKey(comCk, comCk->currentIndex());
      t.date = entryDay();
    }
    TF_Cpjg_Add dialog(t, this);
    platform::showModal(&dialog);
  };
  openLineEditor = [this](bool pending, const QString& goods, qlonglong id) {
    // The mode tells the line dialog whether the id belongs to a stored pending order or to the
    // order being entered; the number, warehouse and date below have to come from the same side.
    ProductLineTarget t{.mode = pending ? ExpansionMode::PendingLine : ExpansionMode::EntryLine, .id = id};
    if (pending) {
      t.number = currentPendingNumber();
      t.warehouse = cxGrid2View->currentStr(QStringLiteral("ck_sn"));
      t.date = cxGrid2View->currentStr(QStringLiteral("jg_scrq")).left(10);
    } else {
      t.number = draft_->number();
      t.warehouse = comboKey(comCk, comCk->currentIndex());
      t.date = entryDay();
    }
    TF_Cpjg_Sele dialog(t, goods, this);
    platform::showModal(&dialog);
  };
  setActionRights(cpjgRights());
  button(DocAction::ChangeHeader)->setText(QStringLiteral("更改"));
  // The three menus as the processing order names them.
  setMenuCaptions(lineMenu, {{DocAction::AddOld, QStringLiteral("加工产品添加(&W)")},
                             {DocAction::ModifyLine, QStringLiteral("修改商品(&X)")},
                             {DocAction::DeleteLine, QStringLiteral("删除商品(&Y)")}});
  linePrintMenu->menuAction()->setText(QStringLiteral("打印单据(&Z)"));
  setMenuCaptions(linePrintMenu, {{DocAction::PrintDocument, QStringLiteral("打印单据(&X)")},
                                  {DocAction::PreviewDocument, QStringLiteral("预览单据(&Z)")}});
  // An order is entered by products, never by barcode: no panel toggle.
  dropBarcodeToggle();
  setMenuItems(pendingMenu, {{DocAction::CheckPending, QStringLiteral("单据审核(&W)")},
                             {DocAction::ViewPending, QStringLiteral("查看单据(&X)")},
                             {DocAction::DeletePending, QStringLiteral("删除单据(&Y)")},
                             {DocAction::ExportPending, QStringLiteral("导出Excel表(&E)")},
                             {DocAction::PrintPendingList, QStringLiteral("打印(&Z)")}});
  setMenuCaptions(pendingLineMenu, {{DocAction::PendingDeleteLine, QStringLiteral("删除商品(&Z)")}});
}

TF_Cpjg::~TF_Cpjg() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Cpjg::startNewDocument() {
  const LoginState& s = loginState();
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  // No handler is chosen in advance, so the operator has to pick one or an import has to set it.
  comUser->setCurrentIndex(-1);
  documents::ui::fillCombo(comCk, documents::visibleWarehouses());
  const int ck = comCk->findText(defaultWarehouseName());
  // The default warehouse is taken if the operator can see it, otherwise the first in the list,
  // otherwise none. With three warehouses and the default not among them, findText gives -1 and
  // index 0 is chosen; with an empty list the index is -1.
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  comCk->setEnabled(true);
  startDepartment();
  tnote->clear();
  // Replaces the previous draft, which is destroyed here. It comes before the clearing and the
  // number label below, as both ask the new draft for its number.
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName, entryDay());
  // A fresh order starts empty: what the operator left under its number goes.
  dropLeftoverLines(draft_->number(), s.operatorName);
  jsn->setText(draft_->number());
  const bool cost = s.canSeeCostPrice;
  const bool labour = books::settingOn(QStringLiteral("cs_rgf"));
  // A value shows or hides the column, while nullopt means this rule has no say on it. The two
  // flags are copied into the rule, so a changed right or setting takes effect with the next new
  // order.
  applyColumnRule([cost, labour](const QString& field) -> std::optional<bool> {
    if (field == QLatin1String("jg_cb") || field == QLatin1String("jg_zcb") || field == QLatin1String("zcb"))
      return cost;
    if (field == QLatin1String("jg_rgf") || field == QLatin1String("jg_zrgf")) return labour;
    return std::nullopt;
  });
  // Comes last, after the leftovers are gone and the columns are set, so the grid shows the
  // emptied order.
  reloadLines();
}

// Reads keys and shown texts side by side, straight from the widgets. With nothing selected in a
// combo its index is -1, and that is what comboKey gets.
ProcessingEntry TF_Cpjg::entryValues() const {
  return {.warehouse = comboKey(comCk, comCk->currentIndex()), .warehouseText = comCk->currentText(),
          .department = currentDeptSn, .departmentText = tBmmc->text(),
          .handler = comboKey(comUser, comUser->currentIndex()), .handlerText = comUser->currentText(),
          .note = tnote->text()};
}

documents::ui::DocumentScreen::SaveOutcome TF_Cpjg::saveDocument() {
  // The form is read once, so the check and the write work on the same values even if a question
  // is shown in between.
  const ProcessingEntry entry = entryValues();
  return runPreparedSave(prepareOrderSave(*draft_, entry),
                         [&](const QStringList&) { return runOrderSave(*draft_, entry); });
}

void TF_Cpjg::onAction(DocAction action) {
  switch (action) {
    case DocAction::ImportOrder:
      // The hook is looked up at each click, so a replacement also works for screens already open.
      // An empty one makes the action do nothing.
      if (planImport()) planImport()(this);
      return;
    default:
      DeptStockScreen::onAction(action);
  }
}

bool TF_Cpjg::isActionVisible(DocAction action) const {
  // The import button depends on this setting alone and never reaches the base class's rule; all
  // other actions do.
  if (action == DocAction::ImportOrder) return books::settingOn(QStringLiteral("cs_scjh"));
  return DeptStockScreen::isActionVisible(action);
}

bool TF_Cpjg::prepareEntryReport(platform::report::Report& report) {
  // Prints from the draft's number and the form as it stands, without saving first.
  const QString date = entryDay();
  return prepareEntryPrint(report, orderTemplate(), entryOrderPrintVariables(draft_->number(), date, entryValues()),
                           QStringLiteral("JG"));
}

}  // namespace processing::ui
