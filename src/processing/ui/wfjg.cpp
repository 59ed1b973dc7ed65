/*
 * Turns the shared processing screen into the outsourcing order screen. The column lists, rights
 * and rules at the top are handed to ProcessorScreen by the constructor, which then adapts the
 * widgets and installs the two callbacks that open the dialogs. Work on the entry tab goes through
 * draft_, which startNewDocument creates and which saving, printing and the entry dialogs
 * dereference, so it must have run first. Work on pending orders takes its number and row keys
 * from the current grid rows instead; deletions there end in afterPendingChange, which decides how
 * the list is read again.
 */
#include "processing/ui/wfjg.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "documents/departments.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/partnerpanel.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "processing/ui/processorscreen.h"
#include "processing/ui/wfjg_add.h"
#include "processing/ui/wfjg_add2.h"
#include "processing/ui/wfjg_modi.h"
#include "processing/ui/wfjg_sele.h"

namespace processing::ui {

using documents::ui::DocAction;
using documents::ui::LineEditMode;

namespace {

using namespace documents::ui::columns;

const QString kAddDepartment = QStringLiteral("添加新部门...");

QList<GridColumn> wfjgEntryColumns() {
  return productFirst({number("wf_sl", "加工数量", Q, true), number("wf_cb", "单位成本", M),
                       number("wf_zcb", "总成本", M, true), number("wf_dj", "加工单价", M), number("wf_yfje", "加工费", M, true),
                       text("wf_wcrq", "完成日期", 90), text("wf_zzdh", "制造单号", 100), text("wf_bz", "备注", 120), hidden("id"),
                       hidden("a_name"), hidden("gl_djh")});
}

// The field names are a contract with the code below: modifyPendingProduct reads "id" and "g_sn"
// from the current row, and kWfjgRules names "wf_fdrq" and "wf_note" as the date and note fields.
// A renamed field must change in those places too.
QList<GridColumn> wfjgPendingColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("wf_fdrq", "发单日期", 124), text("g_sn", "产品编号", 90),
          text("g_name", "商品名称", 160), text("gg_name", "规格型号"), text("dw_name", "单位", 50),
          text("color_name", "颜色", 60), number("wf_dj", "加工单价", M), number("wf_sl", "加工数量", Q, true),
          number("wf_yfje", "应付金额", M, true), number("wf_sfje", "实付金额", M, true), text("de_name", "外发部门"),
          text("wf_wcrq", "预计完工", 90), text("ghs_name", "加工厂商", 140), text("wf_zzdh", "制造单号", 100),
          text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("wf_bz", "产品备注", 120),
          text("wf_note", "备注", 160), hidden("id"), hidden("ghs_sn"), hidden("de_sn"), hidden("u_sn")};
}

// The hidden "id" is the key deleteMaterial passes on, so it must stay in the list although no one
// sees it.
QList<GridColumn> wfjgMaterialColumns() {
  return {counted(text("pl_gsn", "配料编号", 90)), text("g_name", "配料名称", 140), text("gg_name", "规格型号"),
          text("dw_name", "单位", 50), text("color_name", "颜色", 60), number("pl_sl", "单位数量", Q),
          number("pl_cb", "单位成本", M), number("pl_zsl", "需要数量", Q, true), number("pl_zcb", "总成本", M, true),
          text("g_lx", "配料类型", 70), hidden("id"), hidden("g_sn"), hidden("ck_sn"), hidden("gl_djh")};
}

documents::ui::DocumentScreenDescriptor wfjgDescriptor() {
  return processorScreenDescriptor(outsourcingKind(), QStringLiteral("TF_Wfjg"), QStringLiteral("外发加工"),
                                   QStringLiteral("加工产品添加(F2)"), wfjgEntryColumns(), wfjgPendingColumns(),
                                   wfjgMaterialColumns());
}

// The entry by the kind's entry right, the check by its check right, the pending list's print
// with cost prices, re-dating with the document date right; the pending orders' materials and
// deletes need no right of their own.
documents::ui::ScreenRights wfjgRights() {
  const docs::DocumentKind& k = outsourcingKind();
  using A = DocAction;
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::ModifyLine, A::DeleteLine}, .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::PrintPendingList}, .costPrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}},
          .hiddenDenied = false};
}

// The date and note field names must match wfjgPendingColumns. The slot for deleting one pending
// line is null; this class deletes a product in deletePendingProductAsked and a material in
// deleteMaterial, each with its own question.
const documents::ui::StockDocumentRules kWfjgRules{.pendingRows = pendingOutsourcingRows,
                                                   .entryLines = entryOrderRows,
                                                   .linesOf = outsourcingRowsOf,
                                                   .deletePending = deletePendingOutsourcing,
                                                   .deletePendingLine = nullptr,
                                                   .changePendingDate = redatePendingOutsourcing,
                                                   .documentTemplate = outsourcingTemplate,
                                                   .pendingDateField = "wf_fdrq",
                                                   .pendingNoteField = "wf_note",
                                                   .pendingListNeedsCost = true,
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .deletePendingQuestion = "您确定要删除选中的“待审核”单据吗！",
                                                   .deletePendingRefusal = checkedOrderRefusal,
                                                   .pendingListsLines = true,
                                                   .pickFromWarehouse = false,
                                                   .queryTab = false};

}  // namespace

TF_Wfjg::TF_Wfjg(QWidget* parent)
    : ProcessorScreen(wfjgDescriptor(), kWfjgRules, wfjgRights(), {.rows = materialLinesOf, .orderField = "gl_djh"}, parent) {
  // On this screen the pending line actions work on materials, not on products, hence the new
  // captions. A caption is set only where button() yields a button for the action.
  for (auto [action, caption] : {std::pair{DocAction::PendingModifyLine, "修改配料"},
                                 std::pair{DocAction::PendingAddLine, "新增配料"},
                                 std::pair{DocAction::PendingDeleteLine, "删除配料"},
                                 std::pair{DocAction::DeletePending, "删除商品"}})
    if (QPushButton* b = button(action)) b->setText(QString::fromUtf8(caption));
  // No warehouse: every material line names its own.
  comCk->hide();
  // The label is found by its exact text, so this string must match the caption the label was
  // created with or the label stays visible beside the hidden combo.
  for (QLabel* l : cxTab1->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("收货仓库：")) l->hide();
  comDept = addHeaderCombo(QStringLiteral("comDept"), QStringLiteral("外发部门："), false);
  // Qt emits activated only for a choice by the user, so the setCurrentIndex calls in
  // fillDepartments and departmentActivated do not come back here and open the department list
  // again.
  connect(comDept, qOverload<int>(&QComboBox::activated), this, &TF_Wfjg::departmentActivated);
  // Products come from the bill picker into the entry; "新增配料" adds a material beside the
  // current pending product.
  openPicker = [this](bool pending) {
    if (!pending) {
      TF_Wfjg_Add dialog(draft_.get(), this);
      platform::showModal(&dialog);
      return;
    }
    TF_Wfjg_Add2 dialog(currentPendingNumber(), cxGrid2View->currentStr(QStringLiteral("g_sn")), this);
    platform::showModal(&dialog);
  };
  // An entry product in the product dialog; "修改配料" changes a material's quantity.
  openLineEditor = [this](bool pending, const QString& goods, qlonglong id) {
    // The meaning of id depends on pending: for the entry it is the product row's id and goes with
    // goods, for a pending order it is the material line's id and goods is not used.
    if (!pending) {
      TF_Wfjg_Sele dialog(LineEditMode::Modify, draft_->number(), id, goods, this);
      platform::showModal(&dialog);
      return;
    }
    // A list already stale opens no editor: the screen reads it again.
    if (documents::ui::refusedBeforeEditing(outsourcingKind(), currentPendingNumber())) return;
    TF_Wfjg_Modi dialog(id, this);
    platform::showModal(&dialog);
  };
}

TF_Wfjg::~TF_Wfjg() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Wfjg::fillDepartments(const QString& code) {
  comDept->clear();
  for (const documents::DepartmentRow& d : documents::departmentRows()) addKeyedItem(comDept, d.name, d.code);
  // The key "-1" marks the item that opens the department list; departmentActivated tests for it,
  // so it must not be stored as a department. Being added last, it can be left out by position
  // below.
  addKeyedItem(comDept, kAddDepartment, QStringLiteral("-1"));
  // The extra item always counts as one: with three departments the count is 4 and the first is
  // preselected, with none the count is 1 and nothing is selected.
  int at = comDept->count() > 1 ? 0 : -1;
  // Stops before the extra item: with a count of 4, i runs from 0 to 2. A code that matches no
  // department leaves the first one selected.
  for (int i = 0; i + 1 < comDept->count(); ++i)
    if (!code.isEmpty() && comboKey(comDept, i) == code) at = i;
  comDept->setCurrentIndex(at);
}

void TF_Wfjg::departmentActivated(int index) {
  // An ordinary department needs no work, as the combo has already selected it.
  if (comboKey(comDept, index) != QLatin1String("-1")) return;
  // Chosen from the department list; closed otherwise, no department is chosen.
  comDept->setCurrentIndex(-1);
  // The department list is reached through a hook that may be unset; the selection is then already
  // cleared, so entryValues cannot pick up the "-1" key.
  const auto& pick = documents::ui::dialogHooks().pickDepartment;
  if (!pick) return;
  const documents::ui::DeptPickResult r = pick(this);
  if (r.confirmed) {
    fillDepartments(r.code);
    // fillDepartments preselects the first department when it gets an empty code, so that choice
    // is undone here: a confirmed dialog without a code means no department.
    if (r.code.isEmpty()) comDept->setCurrentIndex(-1);
  }
}

// Resets the header fields first, then replaces the draft, and reloads the lines last, once the
// new number, the removal of leftover rows and the column rule are all in place.
void TF_Wfjg::startNewDocument() {
  const LoginState& s = loginState();
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
  fillDepartments(QString());
  tnote->clear();
  startWithDefaultProcessor();
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName, entryDay());
  // Needs the new draft's number, so it follows the creation of the draft; it also precedes
  // reloadLines, so that rows left under that number are gone before the grid is filled.
  dropLeftoverRows(draft_->number(), s.operatorName);
  jsn->setText(draft_->number());
  const bool cost = s.canSeeCostPrice;
  // The right is captured by value, so the rule keeps the answer from the start of this document.
  // Fields outside the list get nullopt, meaning this rule takes no decision on them. A new cost
  // or price column in the lists at the top must be added here as well, or it is shown without the
  // cost price right.
  applyColumnRule([cost](const QString& field) -> std::optional<bool> {
    static const QStringList costs{QStringLiteral("wf_cb"), QStringLiteral("wf_zcb"), QStringLiteral("wf_dj"),
                                   QStringLiteral("wf_yfje"), QStringLiteral("wf_sfje"), QStringLiteral("pl_cb"),
                                   QStringLiteral("pl_zcb")};
    if (costs.contains(field)) return cost;
    return std::nullopt;
  });
  reloadLines();
}

// Reads the header widgets as they stand now, giving both key and shown text for processor,
// department and handler. Saving and the entry print both use it, so they see the same header.
OutsourcingEntry TF_Wfjg::entryValues() const {
  return {.processor = currentSupplierSn, .processorText = tghs->text(),
          .department = comboKey(comDept, comDept->currentIndex()), .departmentText = comDept->currentText(),
          .handler = comboKey(comUser, comUser->currentIndex()), .handlerText = comUser->currentText(),
          .note = tnote->text()};
}

documents::ui::DocumentScreen::SaveOutcome TF_Wfjg::saveDocument() {
  // Read once, so that the preparation and the write work with identical header values.
  const OutsourcingEntry entry = entryValues();
  return runPreparedSave(prepareOutsourcingSave(*draft_, entry),
                         [&](const QStringList&) { return runOutsourcingSave(*draft_, entry); });
}

void TF_Wfjg::pickGoods(bool pending) {
  // "新增配料" goes beside a material line shown.
  if (pending && cxGrid3View->rowCount() == 0) return;
  ProcessorScreen::pickGoods(pending);
}

// Opens the product dialog for the current pending row. The list is refreshed whatever the dialog
// returns, because it also closes as rejected when the order was checked or deleted meanwhile, and
// the rows shown are then out of date.
void TF_Wfjg::modifyPendingProduct() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  const QVariant row = cxGrid2View->currentValue(QStringLiteral("id"));
  TF_Wfjg_Sele dialog(LineEditMode::PendingLine, number, row.toLongLong(), cxGrid2View->currentStr(QStringLiteral("g_sn")),
                      this);
  platform::showModal(&dialog);
  refreshPending();
}

void TF_Wfjg::deletePendingProductAsked() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您确定要删除选中的“外发商品”信息吗！"))) return;
  // The product is identified by order number and product code, not by row id. The empty line key
  // asks for no particular material line afterwards.
  afterPendingChange(deletePendingProduct(number, cxGrid2View->currentStr(QStringLiteral("g_sn"))), {});
}

void TF_Wfjg::deleteMaterial() {
  if (currentPendingNumber().isEmpty() || cxGrid3View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的配料吗！"))) return;
  afterPendingChange(deleteMaterialLine(cxGrid3View->currentValue(QStringLiteral("id")).toLongLong()), {});
}

// After a refusal, or when the change removed the product itself, the current row can no longer be
// relied on, so the whole search runs again. Otherwise a refresh is enough, and lineKey is handed
// to it.
void TF_Wfjg::afterPendingChange(const PendingChange& c, const QVariant& lineKey) {
  if (!c.done()) platform::info(c.refusal);
  if (c.productDeleted || !c.done())
    searchPending();
  else
    refreshPending(lineKey);
}

// Only the deletion of a pending line is redirected, since it means a material here; other actions
// keep the base class's handling.
void TF_Wfjg::onAction(DocAction action) {
  switch (action) {
    case DocAction::PendingDeleteLine:
      deleteMaterial();
      return;
    default:
      ProcessorScreen::onAction(action);
  }
}

// Prints from the draft number and the current header widgets, so header edits not yet saved
// appear on the paper.
bool TF_Wfjg::prepareEntryReport(platform::report::Report& report) {
  const QString date = entryDay();
  return prepareEntryPrint(report, outsourcingTemplate(),
                           entryOutsourcingPrintVariables(draft_->number(), date, entryValues()), QStringLiteral("WF"));
}

}  // namespace processing::ui
