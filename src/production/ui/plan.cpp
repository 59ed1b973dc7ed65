/*
 * Drives production planning on the shared document frame, which calls back into this code through
 * a descriptor, a table of rules and virtual methods. The entry tab works on a draft that
 * startNewDocument creates; the picker, the line dialog and the workbook import change that draft,
 * and the grid is reloaded afterwards. The pending tab works on stored plans by number, and each
 * change there is followed by a new search. Refusals from the plan rules arrive as text and are
 * shown, returned in a result or thrown, depending on what the frame expects at that point.
 */
#include "production/ui/plan.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <stdexcept>

#include "core/loginstate.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "production/ui/plan_add.h"
#include "production/ui/plan_import.h"
#include "production/ui/plan_sele.h"

namespace production::ui {

using documents::ui::DocAction;
using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

// The cost fields are matched by name in startNewDocument, which shows or hides them by the
// operator's right, so a renamed field must be changed there too. The hidden id is what editLine
// uses to address a line.
QList<GridColumn> entryColumns() {
  return productFirst({number("jg_sl", "计划生产数量", Q, true), number("jg_cb", "生产成本", M, true),
                       number("jg_zcb", "产品总成本", M, true), hidden("id"), hidden("a_name"), hidden("gl_djh")});
}

// Other methods read this grid by field name: id addresses the line to change or remove, g_sn
// chooses the materials listed below, and g_name goes into the label above them.
QList<GridColumn> pendingColumns() {
  return {counted(text("gl_djh", "计划单号", 124)), text("jg_ddh", "订单号", 100), text("jg_rq", "开单日期", 124),
          text("g_sn", "产品编号", 90), text("g_name", "产品名称", 160), text("gg_name", "规格型号"),
          text("dw_name", "单位", 50), number("jg_sl", "计划数量", Q, true), text("jg_jhrq", "交货日期", 90),
          text("de_name", "部门名称"), text("jg_note", "备注", 160), text("u_name", "经办人", 70),
          text("a_name", "操作员", 70), hidden("id")};
}

// Columns of the lower grid on the pending tab, whose rows come from pendingLineRows for the
// product selected above.
QList<GridColumn> materialColumns() {
  return {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 160), number("pl_sl", "单位配料", Q),
          number("pl_zsl", "配料总数量", Q, true), number("g_kc", "当前库存", Q, true), text("dw_name", "单位", 50),
          text("gg_name", "规格型号"), text("pl_note", "备注", 160), hidden("id"), hidden("g_sn")};
}

// Starts from the common stock document layout and replaces what a plan words differently. The
// warehouse caption is empty because the constructor hides the warehouse combo as well. The
// pending list takes product columns and the list under it material columns, so one plan can fill
// several rows of the upper list.
documents::ui::DocumentScreenDescriptor planDescriptor() {
  documents::ui::DocumentScreenDescriptor s =
      documents::ui::stockKindDescriptor(planKind(), {.className = QStringLiteral("TF_Plan"),
                                                      .warehouseCaption = QString(),
                                                      .dateCaption = QStringLiteral("制定日期："),
                                                      .addOldCaption = QStringLiteral("产品添加(F2)"),
                                                      .lineColumns = entryColumns(),
                                                      .pendingColumns = pendingColumns(),
                                                      .pendingLineColumns = materialColumns()});
  s.caption = QStringLiteral("计划制定");
  s.entryCaption = QStringLiteral("生产计划单");
  s.pendingCaption = QStringLiteral("待审核计划单");
  s.importCaption = QStringLiteral("导入Excel");
  s.extraEntryButtons = {{DocAction::ImportExcel, QStringLiteral("btnDrsp"), QStringLiteral("导入Excel")}};
  // "审核" checks the current plan, beside "审核全部".
  s.extraPendingButtons = {{DocAction::CheckPending, QStringLiteral("btn_CheckOne"), QStringLiteral("审核")}};
  return s;
}

// Only the check is gated on the screen; the menu opened it for any of the kind's rights.
documents::ui::ScreenRights planRights() {
  // Checking one plan and checking all of them hang on the same right. With hiddenDenied false,
  // the rule does not ask for denied actions to be hidden.
  const docs::DocumentKind& k = planKind();
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {DocAction::CheckPending, DocAction::CheckAll}, .anyOf = {k.rights.check}}},
          .hiddenDenied = false};
}

// Adapts planMaterials to the one-argument form the rules table takes. It names no product,
// whereas pendingLineRows passes the selected one.
Statement planMaterialsOf(const QString& number) { return planMaterials(number, QString()); }

// The re-dating through TF_ModiDate, which proposes the plan's own number (a PL number is
// kept): the rules decide whether another operator's lines make it move.  A refusal reaches
// the frame as an error it shows.
QString redate(const QString& number, const QString&, const QString& date, const QString& note) {
  const PlanRedate r = redatePlan(number, date, note);
  if (!r.refusal.isEmpty()) throw std::runtime_error(r.refusal.toStdString());
  return r.number;
}

// Shared by the rules table and prepareEntryReport, so both name the same print template.
QString planTemplate() { return QStringLiteral("plan"); }

// No query tab: the plan query lists the checked plans.
const documents::ui::StockDocumentRules kPlanRules{.pendingRows = pendingPlanLines,
                                                   .entryLines = entryPlanLines,
                                                   .linesOf = planMaterialsOf,
                                                   .changePendingDate = redate,
                                                   .documentTemplate = planTemplate,
                                                   .pendingDateField = "jg_rq",
                                                   .pendingNoteField = "jg_note",
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .deletePendingQuestion = "您确定要删除该“待审核”单据吗！",
                                                   .pickFromWarehouse = false,
                                                   .queryTab = false};

}  // namespace

TF_Plan::TF_Plan(QWidget* parent) : DeptStockScreen(planDescriptor(), kPlanRules, parent) {
  // The target is built each time the picker opens, because startNewDocument replaces the draft
  // and a pointer stored earlier would dangle. With a pending plan only the number is set and the
  // draft stays null, which is how the picker tells the two cases apart.
  openPicker = [this](bool pending) {
    PlanPickTarget t;
    if (pending)
      t.pendingNumber = currentPendingNumber();
    else
      t.draft = draft_.get();
    TF_Plan_Add dialog(t, this);
    platform::showModal(&dialog);
  };
  setActionRights(planRights());
  button(DocAction::ChangeHeader)->setText(QStringLiteral("更改"));
  // Products are planned by the picker, never scanned.
  dropBarcodeToggle();
  // The list's menu as the plan names it.
  setMenuItems(pendingMenu, {{DocAction::ViewPending, QStringLiteral("查看单据(&X)")},
                             {DocAction::DeletePending, QStringLiteral("删除单据(&Y)")},
                             {DocAction::CheckPending, QStringLiteral("审核单据(&Z)")}});
  comCk->hide();
  // The entry's import is a button of its own; a plan's lines are not exported from here.
  if (auto* inOut = cxTab1->findChild<QWidget*>(QStringLiteral("btnInOut"))) inOut->hide();
  // The label is found by its text, so this renaming depends on the frame captioning it exactly
  // "单号"; with another caption the label would simply keep its text.
  for (QLabel* l : cxTab1->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("单号")) l->setText(QStringLiteral("计划单号："));
  // No partner on a plan: the pending tab's partner picker goes too.
  if (auto* pickPartner = cxTab2->findChild<QWidget*>(QStringLiteral("btnSearchGhs"))) pickPartner->hide();
  tnote->setMaxLength(100);
  tddh = new QLineEdit(cxTab1);
  tddh->setObjectName(QStringLiteral("tddh"));
  tddh->setMaxLength(64);
  tJhrq = new QDateEdit(cxTab1);
  tJhrq->setObjectName(QStringLiteral("tJhrq"));
  tJhrq->setDisplayFormat(platform::kDateFormat);
  tJhrq->setCalendarPopup(true);
  // Relies on the first item of the entry tab's layout being the header row. The tab must have a
  // layout with at least one item; if that item is not a box layout, the two fields still exist
  // but are not placed in the row.
  if (auto* header = qobject_cast<QBoxLayout*>(cxTab1->layout()->itemAt(0)->layout())) {
    header->addWidget(new QLabel(QStringLiteral("订单号："), cxTab1));
    header->addWidget(tddh);
    header->addWidget(new QLabel(QStringLiteral("交货日期："), cxTab1));
    header->addWidget(tJhrq);
  }
  lPlansh2 = new QLabel(QStringLiteral("产品配料信息："), cxTab2);
  lPlansh2->setObjectName(QStringLiteral("lPlansh2"));
  if (auto* pendingLayout = qobject_cast<QBoxLayout*>(cxTab2->layout())) {
    // Inserting at the grid's own index pushes the grid down by one and puts the label directly
    // above it. An index of -1 means the grid does not sit directly in this layout, and the label
    // is then not inserted.
    const int at = pendingLayout->indexOf(cxGrid3View);
    if (at >= 0) pendingLayout->insertWidget(at, lPlansh2);
  }
  // Keeps the label in step with the product whose materials are listed; without a refresh here it
  // would go on naming the product of an earlier row.
  connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] {
    lPlansh2->setText(QStringLiteral("产品配料信息：") + cxGrid2View->currentStr(QStringLiteral("g_name")));
  });
}

TF_Plan::~TF_Plan() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Plan::startNewDocument() {
  const LoginState& s = loginState();
  // Index -1 leaves the handler open, so the operator has to choose one deliberately instead of
  // taking over the first name in the list.
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  comUser->setCurrentIndex(-1);
  startDepartment();
  tnote->clear();
  tddh->clear();
  tJhrq->setDate(platform::clock::today().addDays(10));
  // The new draft is built first and the assignment then destroys the old one, so any raw pointer
  // taken from draft_ before this point is dead. The number shown on the screen is read from the
  // new draft and must be set after it.
  draft_ = std::make_unique<documents::DraftLines>(planKind(), s.operatorName, entryDay());
  jsn->setText(draft_->number());
  const bool cost = s.canSeeCostPrice;
  // Only the two cost fields get a definite answer. For any other field nullopt means this rule
  // has no say.
  applyColumnRule([cost](const QString& field) -> std::optional<bool> {
    if (field == QLatin1String("jg_cb") || field == QLatin1String("jg_zcb")) return cost;
    return std::nullopt;
  });
  // Comes last, since the grid must list the lines of the new draft and not those of the one just
  // replaced.
  reloadLines();
}

// Department and handler are passed both as key and as displayed text. The combo index may be -1,
// as on a fresh plan where no handler is chosen yet. Saving and printing both read the screen
// through this method, so a new field has to be added here to reach either.
PlanEntry TF_Plan::entryValues() const {
  return {.department = currentDeptSn, .departmentText = tBmmc->text(), .orderNo = tddh->text(),
          .handler = comboKey(comUser, comUser->currentIndex()), .handlerText = comUser->currentText(),
          .deliveryDate = tJhrq->date().toString(platform::kDateFormat), .note = tnote->text()};
}

// The values are read once, before the checks, and the same copy is written, so what was checked
// is what gets saved. A refusal that arises only during the write is thrown, because the callback
// can otherwise return nothing but a successful result.
documents::ui::DocumentScreen::SaveOutcome TF_Plan::saveDocument() {
  const PlanEntry entry = entryValues();
  return runPreparedSave(preparePlanSave(*draft_, entry), [&](const QStringList&) {
    const PlanSaveResult r = runPlanSave(*draft_, entry);
    if (!r.saved) throw std::runtime_error(r.refusal.toStdString());
    return documents::SaveResult{.number = r.number};
  });
}

// Both tabs share this path and differ in the grid, the mode and the number. An empty grid has no
// line to edit and ends the call.
void TF_Plan::editLine(bool pending) {
  DataGrid* grid = pending ? cxGrid2View : cxGridView;
  if (grid->rowCount() == 0) return;
  const QVariant id = grid->currentValue(QStringLiteral("id"));
  const PlanLineTarget t{.mode = pending ? PlanLineMode::PendingLine : PlanLineMode::EntryLine,
                         .number = pending ? currentPendingNumber() : draft_->number(),
                         .id = id.toLongLong()};
  TF_Plan_Sele dialog(t, grid->currentStr(QStringLiteral("g_sn")), this);
  platform::showModal(&dialog);
  // Searching again rebuilds the pending list, so the id remembered from before the dialog is used
  // to return to the same line. The materials are loaded after that, because they depend on which
  // product row is current. The lists are refreshed even when the dialog was cancelled.
  if (pending) {
    searchPending();
    cxGrid2View->locate(QStringLiteral("id"), id);
    loadPendingLines();
  } else {
    reloadLines();
  }
}

void TF_Plan::importWorkbook() {
  TF_Plan_Import dialog(documents::ui::GoodsPickRequest(entryTarget(), draft_.get()), this);
  platform::showModal(&dialog);
  // The import works directly on the draft, so the number and the lines are both taken from it
  // again, however the dialog was closed.
  jsn->setText(draft_->number());
  reloadLines();
}

// Prints the plan as it stands on the screen, saved or not: the number comes from the draft and
// the header from entryValues.
bool TF_Plan::prepareEntryReport(platform::report::Report& report) {
  const QString date = entryDay();
  return prepareEntryPrint(report, planTemplate(), entryPlanPrintVariables(draft_->number(), date, entryValues()),
                           QStringLiteral("PL"));
}

// ---------------------------------------------------------------------------
// Pending tab: one row per product line, its material lines below.

Statement TF_Plan::pendingLineRows(const QString& number) const {
  // Depends on the current row of the upper grid, so that row must be set before the materials are
  // loaded. Two products of the same plan therefore give different lists for the same number.
  return planMaterials(number, cxGrid2View->currentStr(QStringLiteral("g_sn")));
}

// An empty refusal text is the sign of success; any other text is passed on as the reason.
documents::PendingChange TF_Plan::deletePendingDocument(const QString& number) {
  const QString refusal = deletePendingPlan(number);
  return refusal.isEmpty() ? documents::PendingChange::done() : documents::PendingChange::refusedWith(refusal);
}

// Success is again read from an empty refusal. headerDeleted is passed on separately so the caller
// can tell when the plan itself went together with the line.
documents::LineDeletion TF_Plan::deletePendingDocumentLine(const QString& number, qlonglong lineId) {
  const PlanLineRemoval r = deletePendingPlanLine(number, lineId);
  return {.lineDeleted = r.refusal.isEmpty(), .headerDeleted = r.headerDeleted, .refusal = r.refusal};
}

// The number is fixed before any question is put, so the plan confirmed is the plan checked. The
// rules' own preparation follows the operator's confirmation, and the list is searched again
// whatever the outcome.
void TF_Plan::checkCurrent() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您确定要审核该单据吗！"))) return;
  docs::askThenRun([&] { return docs::prepareCheck(planKind(), number); },
                   [&](const docs::Answers&) { return checkPlan(number); });
  searchPending();
}

// Goes through the same deletion method the frame uses. The list is searched again after a refusal
// too, so the operator sees the current state.
void TF_Plan::removePendingProduct() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的产品吗！"))) return;
  const documents::LineDeletion d =
      deletePendingDocumentLine(number, cxGrid2View->currentValue(QStringLiteral("id")).toLongLong());
  if (d.refused()) platform::info(d.refusal);
  searchPending();
}

// Takes over the three actions a plan handles in its own way and leaves the rest to the base
// class. Changing a line needs a current pending plan, otherwise the action does nothing; the
// check for removal sits in removePendingProduct.
void TF_Plan::onAction(DocAction action) {
  switch (action) {
    case DocAction::ImportExcel:
      importWorkbook();
      return;
    case DocAction::PendingModifyLine:
      if (!currentPendingNumber().isEmpty()) editLine(true);
      return;
    case DocAction::PendingDeleteLine:
      removePendingProduct();
      return;
    default:
      DeptStockScreen::onAction(action);
  }
}

// The import is answered here without consulting the base class, so the base's visibility rules
// have no effect on that button.
bool TF_Plan::isActionVisible(DocAction action) const {
  if (action == DocAction::ImportExcel) return true;
  return DeptStockScreen::isActionVisible(action);
}

}  // namespace production::ui
