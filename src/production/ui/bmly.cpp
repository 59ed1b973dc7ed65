/*
 * Runs the screen on which departments draw goods from a warehouse: entering an issue, handling
 * pending ones and querying checked ones. The common behaviour comes from the base screens, which
 * receive a descriptor of captions and columns and a table of functions from namespace production;
 * the class adds what is special to issues. Kits, Excel sheets and handed-over receipts put their
 * lines into the shared draft_, so the number field and the line grid are refreshed from it
 * afterwards. Saving first prepares, then puts refusals and questions to the user, and runs with
 * the accepted ones.
 */
#include "production/ui/bmly.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QTabWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/listfilters.h"
#include "documents/tradeprint.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/excellines.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/gridprint.h"
#include "documents/ui/screenfill.h"
#include "documents/ui/spxs_clsele.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "production/ui/bmly_add.h"
#include "production/ui/deptcolumns.h"
#include "production/ui/bmly_sele.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

// One list serves the entry grid, the lines of a pending document and the query views, so a column
// changed here changes in all of them. The hidden fields carry keys and names that the user does
// not see.
QList<GridColumn> bmlyLineColumns() {
  QList<GridColumn> c = goodsFirst({number("ly_dj", "单价", M), number("ly_sl", "领用数量", Q, true),
                                    number("ly_zje", "总成本", M, true), text("t_ph", "备注", 120)});
  for (const char* f : {"id", "gl_djh", "a_name", "ly_zsl", "g_zhxs", "g_sptm", "gl_djh2", "idck"}) c << hidden(f);
  return c;
}

// The pending list passes false and has no checker or check date to show; the query views pass
// true and get both columns between the department and the handler.
QList<GridColumn> bmlyHeaderColumns(bool checked) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("ly_rq", "开单日期", 124), number("zsl", "数量", Q, true),
                      number("ly_zje", "总成本", M, true), text("ck_name", "仓库"), text("de_name", "部门名称")};
  if (checked) c << text("ly_checker", "审核人", 70) << text("ly_chkrq", "审核日期");
  c << text("u_name", "经办人", 70) << text("a_name", "操作员", 70) << text("ly_note", "备注", 160);
  for (const char* f : {"id", "ck_sn", "de_sn", "u_sn"}) c << hidden(f);
  return c;
}

// Each row mixes values of a line (price, quantity, cost, remark) with those of its header
// (warehouse, handler, checker). No column names the goods.
QList<GridColumn> bmlyGoodsIssueColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("ly_rq", "领用日期", 124), text("de_name", "领用部门"),
          number("ly_dj", "单价", M), number("ly_zje", "总成本", M, true), number("ly_sl", "领用数量", Q, true),
          text("ck_name", "仓库"), text("u_name", "经办人", 70), text("a_name", "操作员", 70),
          text("ly_checker", "审核人", 70), text("ly_chkrq", "审核日期"), text("t_ph", "备注", 120), hidden("id")};
}

// Totals per department for the view appended in bmlyDescriptor; the rows come from
// production::issueDepartments through kIssueViews.
QList<GridColumn> bmlyDepartmentColumns() {
  return {counted(text("de_name", "领用单位", 120)), number("zsl", "总数量", Q, true), number("zje", "总成本", M, true),
          hidden("de_sn")};
}

documents::ui::DocumentScreenDescriptor bmlyDescriptor() {
  documents::ui::DocumentScreenDescriptor s = documents::ui::stockKindDescriptor(
      production::issueKind(),
      {.className = QStringLiteral("TF_Bmly"),
       .warehouseCaption = QStringLiteral("仓库："),
       .dateCaption = QStringLiteral("开单日期："),
       .addOldCaption = QStringLiteral("领用商品添加(F2)"),
       .lineColumns = bmlyLineColumns(),
       .pendingColumns = bmlyHeaderColumns(false),
       .pendingLineColumns = bmlyLineColumns(),
       .pendingNote = documents::ui::stockPendingNote(QStringLiteral("部门领用单")),
       .queryViews = documents::ui::stockQueryViews(
           bmlyHeaderColumns(true), bmlyLineColumns(), production::ui::deptSummaryColumns("领用单位", "总数量"),
           bmlyGoodsIssueColumns(), production::ui::deptLedgerColumns("领用日期", "领用部门", "仓库") << hidden("id"))});
  s.importCaption = QStringLiteral("导入商品(&E)");
  // Both buttons only raise an action. TF_Bmly::onAction has a branch for each, so a further
  // button with an action the base does not handle needs a branch there too.
  s.extraEntryButtons = {{DocAction::ImportExcel, QStringLiteral("btnDrsp"), QStringLiteral("导入商品")},
                         {DocAction::KitReceipt, QStringLiteral("btnTlly"), QStringLiteral("材料套料领用")}};
  // This view is added behind those that stockQueryViews builds. It has a single set of columns;
  // the two entries after it stay empty.
  s.queryViews.append({QStringLiteral("rBmb"), QStringLiteral("部门表"), QStringLiteral("cxGrid7View"),
                       bmlyDepartmentColumns(), {}, {}});
  return s;
}

// The rights table gates only the check and its cancel: the menu opened the screen.
documents::ui::ScreenRights bmlyRights() {
  documents::ui::ScreenRights r = documents::ui::stockActionRights(production::issueKind(), true);
  return r;
}

}  // namespace

// queryRows calls this table with a view and the current filters and gets back the statement to
// show. All four functions take the same IssueQuery, so a new filter has to be considered in each.
const documents::ui::QueryStatements<production::IssueQuery> kIssueViews{.documents = production::checkedIssues,
                                                                          .summary = production::issueSummary,
                                                                          .details = production::issueDetails,
                                                                          .departments = production::issueDepartments};

// Hands the base screen the functions it works with for issues. ly_rq and ly_note are also columns
// of bmlyHeaderColumns(false), so a renamed field has to change in both places.
const documents::ui::StockDocumentRules kBmlyRules{.pendingRows = production::pendingIssues,
                                                   .entryLines = production::entryIssueLines,
                                                   .linesOf = production::issueLinesOf,
                                                   .deletePending = production::deletePendingIssue,
                                                   .deletePendingLine = production::deletePendingIssueLine,
                                                   .documentTemplate = production::issueTemplate,
                                                   .pendingDateField = "ly_rq",
                                                   .pendingNoteField = "ly_note",
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .removeEntryGoods = production::removeEntryGoods};

TF_Bmly::TF_Bmly(QWidget* parent)
    : DeptDocumentScreen(bmlyDescriptor(), kBmlyRules, QStringLiteral("领用部门："), parent) {
  // The target is built on each opening, so the dialog works with the warehouse and date chosen at
  // that moment, or with the pending document selected then.
  openPicker = [this](bool pending) {
    TF_Bmly_Add dialog(issueTarget(pending), this);
    platform::showModal(&dialog);
  };
  // The flag decides two things that must agree: the document the dialog works on and whether the
  // id belongs to a pending line or an entry line.
  openLineEditor = [this](bool pending, const QString& goods, qlonglong id) {
    TF_Bmly_Sele dialog(issueTarget(pending),
                        pending ? production::IssueLineSource::PendingLine : production::IssueLineSource::EntryLine,
                        goods, id, this);
    platform::showModal(&dialog);
  };
  setActionRights(bmlyRights());
  // The query's department beside its search button: one of the list or a part of a name typed.
  comBm3 = new QComboBox(cxTab3);
  comBm3->setObjectName(QStringLiteral("comBm3"));
  comBm3->setEditable(true);
  // Without this, Qt would add a typed text to the list on Enter. The list is to hold just the
  // entries startNewDocument puts there.
  comBm3->setInsertPolicy(QComboBox::NoInsert);
  comBm3->setMinimumWidth(110);
  // Expects the search row as the first item of the tab's layout. If that item is not a box
  // layout, the label is not created and the combo is not placed in any layout.
  if (auto* search = qobject_cast<QBoxLayout*>(cxTab3->layout()->itemAt(0)->layout())) {
    search->addWidget(new QLabel(QStringLiteral("部门："), cxTab3));
    search->addWidget(comBm3);
  }
  // "综合查询": each line of the checked issues of a range with what came back and what was used.
  {
    using namespace documents::ui::columns;
    // The tab has to be added before the buttons below, which are placed in its top row relative
    // to its search button btnCx4.
    const PeriodTab tab = addPeriodTab(
        QStringLiteral("综合查询"),
        {counted(text("gl_djh", "单据号", 124)), text("ly_rq", "领用日期", 124), text("g_sn", "商品编号", 90),
         text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
         number("ly_dj", "单价", M), number("sl", "领用数量", Q, true), number("thsl", "退回数量", Q, true),
         number("xhsl", "消耗数量", Q, true), number("ly_zje", "总金额", M, true), text("u_name", "经办人", 70),
         text("de_name", "领用部门"), text("ck_name", "仓库名称"), text("color_name", "颜色", 60),
         text("t_ph", "说明", 120), text("gl_djh2", "领用单号", 124), text("a_name", "操作员", 70),
         text("ly_checker", "审核人", 70), text("ly_chkrq", "审核日期"), text("ly_note", "单据备注", 160), hidden("id")},
        QStringLiteral("单号/商品信息："));
    btnCkdj4 = addTabButton(QStringLiteral("btnCkdj4"), QStringLiteral("查看单据"));
    btnDy4 = addTabButton(QStringLiteral("btnDy4"), QStringLiteral("打印"));
    // Both buttons go in directly behind btnCx4, so the one inserted last stands first. With
    // btnCx4 at 5, btnDy4 lands at 6 and is pushed to 7 by btnCkdj4, giving search, view, print.
    tab.top->insertWidget(tab.top->indexOf(btnCx4) + 1, btnDy4);
    tab.top->insertWidget(tab.top->indexOf(btnCx4) + 1, btnCkdj4);
  }
  connect(btnCkdj4, &QPushButton::clicked, this, [this] { viewOverviewDocument(); });
  // Activating a row does the same as the view button, through the same method and its guards.
  connect(cxGrid8View, &DataGrid::rowActivated, this, [this] { viewOverviewDocument(); });
  connect(btnDy4, &QPushButton::clicked, this, [this] { printOverview(); });
}

// The department filter is the plain text of tBmmc4, independent of comBm3, so the "all
// departments" rule of currentQuery plays no part here.
void TF_Bmly::searchOverview() {
  documents::ui::fillGrid(cxGrid8View, production::issueOverview({.from = tdate3->date(), .to = tdate4->date(),
                                                                  .departmentName = tBmmc4->text(),
                                                                  .key = tkey4->text()}));
}

void TF_Bmly::viewOverviewDocument() {
  // An empty grid or one without a current row has no document number to open, so the button does
  // nothing.
  if (cxGrid8View->rowCount() == 0 || cxGrid8View->currentRow() < 0) return;
  printStored(cxGrid8View->currentStr(QStringLiteral("gl_djh")), true);
}

void TF_Bmly::printOverview() {
  // The dates handed to the printout are read from the two date edits at the moment of printing.
  documents::ui::printGridList(QStringLiteral("bmlycx"), cxGrid8View,
                               documents::listPrintVariables(tdate3->date(), tdate4->date()), this);
}

TF_Bmly::~TF_Bmly() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Bmly::startNewDocument() {
  DeptDocumentScreen::startNewDocument();
  // The list is rebuilt for each new document, so it follows changes to the departments. "所有部门"
  // has to stay the first entry with an empty key, because currentQuery recognises it by index 0.
  comBm3->clear();
  comBm3->addItem(QStringLiteral("所有部门"), QString());
  for (const production::DepartmentRow& d : production::departmentRows()) comBm3->addItem(d.name, d.code);
  // Drops the rows of the last overview search; they come back only with a new search.
  cxGrid8View->clear();
}

// Selects by the key behind an entry, not by its caption. A key that is not in the list leaves the
// selection as it was.
void TF_Bmly::selectKey(QComboBox* combo, const QString& key) {
  for (int i = 0; i < combo->count(); ++i)
    if (comboKey(combo, i) == key) combo->setCurrentIndex(i);
}

// Three cases go straight to runPreparedSave: FIFO costing, a save made while closing, and a
// refusal of the entry itself. What remains is a moving-average save where only the stock guard
// can interfere, and that is handled here because a stop also has to close the screen.
documents::ui::DocumentScreen::SaveOutcome TF_Bmly::saveDocument() {
  const production::IssueEntry entry = entryValues();
  const docs::Prepared p = production::prepareIssueSave(*draft_, entry);
  const auto run = [&](const QStringList& accepted) { return production::runIssueSave(*draft_, entry, accepted); };
  // Under moving average a save the stock guard stops (its refusal, or "否" to its question)
  // closes the screen, whose close question follows; not when that question's "是" saves.
  if (books::fifoCosting() || savingToClose() || !production::deptSaveRefusal(*draft_, entry).isEmpty())
    return runPreparedSave(p, run);
  // The guard is the refusal past the entry's own, or the question before the confirmation.
  const bool guardRefuses = p.refused();
  // The confirmation is one question, so a second one means the guard asks too, and it stands
  // first. One question is a plain confirmation and takes the normal path.
  const bool guardAsks = p.questions.size() > 1;
  if (!guardRefuses && !guardAsks) return runPreparedSave(p, run);
  if (guardRefuses) {
    platform::info(p.refusal);
  } else if (platform::ask(p.questions.first())) {
    // The guard's question has just been answered, so it is taken out of a copy to keep
    // runPreparedSave from asking it again.
    docs::Prepared rest = p;
    rest.questions.removeFirst();
    // runPreparedSave knows only the remaining questions, so the guard's one is put back in front
    // of the accepted list. Without it runIssueSave would not learn that the user agreed to it.
    return runPreparedSave(rest,
                           [&](const QStringList& accepted) { return run(QStringList{p.questions.first()} + accepted); });
  }
  // Reached after a guard refusal or a "no" to its question. Nothing has been saved, hence the
  // Refused outcome. A save made while closing returned earlier, so no second close is requested
  // from here.
  requestClose();
  return SaveOutcome::Refused;
}

void TF_Bmly::receiveHandOver(const docs::DocTarget& target) {
  // "整单领用" of a purchase receipt: its lines at its price, its warehouse, handler and note.
  const production::IssueEntry e = production::issueWholeReceipt(*draft_, target.number);
  // Shown even when the hand-over brings nothing else: an empty warehouse ends the method below
  // with the combos, note and grid untouched.
  jsn->setText(draft_->number());
  if (e.warehouse.isEmpty()) return;
  selectKey(comCk, e.warehouse);
  // The entry brings the handler as text, so the combo is searched by caption. findText answers -1
  // for an unknown name, and the chosen handler then stays.
  const int u = comUser->findText(e.handlerText);
  if (u >= 0) comUser->setCurrentIndex(u);
  tnote->setText(e.note);
  reloadLines();
}

// A scan can take two passes. The first may answer Ask instead of adding the line; after a "yes"
// the same code is scanned again with the shortage accepted, and that second result is the one
// reported.
void TF_Bmly::barcodeEntered(const QString& code) {
  const QString warehouse = comboKey(comCk, comCk->currentIndex());
  production::IssueScanOptions options{.refuseRepeatedGoods = barcodePanel->refusesRepeats()};
  production::IssueScan r = production::scanIssueBarcode(*draft_, code, warehouse, options);
  if (r.status == production::IssueScan::Status::Ask) {
    if (!platform::ask(r.message)) {
      // A "no" still ends in afterScan, with no message, no success and line id 0.
      afterScan(QString(), false, 0);
      return;
    }
    options.shortageAccepted = true;
    r = production::scanIssueBarcode(*draft_, code, warehouse, options);
  }
  // A new line and a quantity merged into an existing line both count as success; any other status
  // is reported as a failure with its message.
  afterScan(r.message,
            r.status == production::IssueScan::Status::Added || r.status == production::IssueScan::Status::Merged,
            r.lineId);
}

// A pending target is looked up by the document's number alone. An entry target points to draft_,
// which the screen keeps owning, and carries the warehouse and date from the entry fields.
production::IssueTarget TF_Bmly::issueTarget(bool pending) const {
  if (pending) return production::pendingIssueTarget(currentPendingNumber());
  return {.draft = draft_.get(), .warehouse = comboKey(comCk, comCk->currentIndex()),
          .date = entryDay()};
}

// Turns a chosen kit and a number of sets into issue lines. prepareBillLines runs before anything
// is added, so a "no" or a refusal leaves the draft as it was.
void TF_Bmly::issueBillOfMaterials() {
  if (comCk->count() == 0) {
    platform::info(QStringLiteral("请添加仓库信息！"));
    return;
  }
  const std::optional<documents::KitChoice> kit = documents::ui::pickKit(documents::KitPickerCaller::DepartmentIssue, this);
  // No kit was chosen in the picker, so there is nothing to add.
  if (!kit) return;
  const QString warehouse = comboKey(comCk, comCk->currentIndex());
  const docs::Prepared p = production::prepareBillLines(kit->productCode, kit->sets, warehouse);
  for (const QString& q : p.questions)
    if (!platform::ask(q)) return;
  if (p.refused()) {
    platform::info(p.refusal);
    return;
  }
  const production::BillLines added = production::addBillLines(*draft_, kit->productCode, kit->sets, warehouse);
  // A note from the kit replaces the typed one; an empty one leaves the field alone.
  if (!added.note.isEmpty()) tnote->setText(added.note);
  jsn->setText(draft_->number());
  reloadLines();
  // This text comes after the lines are in the draft and on screen. It informs the user and takes
  // nothing back.
  if (!added.shortage.isEmpty()) platform::info(added.shortage);
}

// Prints the entry from the fields as they stand, with the same template function that kBmlyRules
// names for documents.
bool TF_Bmly::prepareEntryReport(platform::report::Report& report) {
  return prepareEntryPrint(report, production::issueTemplate(),
                           production::entryIssuePrintVariables(entryDay(), entryValues()),
                           QStringLiteral("LY"));
}

// ---------------------------------------------------------------------------
// Query tab

production::IssueQuery TF_Bmly::currentQuery() const {
  // "所有部门" (the first entry) is no filter.
  const QString typed = comBm3->currentText().trimmed();
  // Both the index and the text are compared, because typing in an editable combo can leave the
  // index at 0. Index 0 with "所有部门" gives no filter; index 0 with "装配" typed over it filters by
  // "装配". A picked department is passed by its name, not its code.
  return {.from = queryFrom(), .to = queryTo(),
          .departmentName = comBm3->currentIndex() == 0 && typed == comBm3->itemText(0) ? QString() : typed,
          .key = tkey3->text()};
}

Statement TF_Bmly::queryRows(QueryView view) {
  // The one key field searches different things by view: document numbers for the document and
  // department views, goods for the others. The caption is changed along with the rows so that it
  // tells which applies.
  const bool byNumber = view == QueryView::Documents || view == QueryView::Departments;
  lKey3->setText(byNumber ? QStringLiteral("单号信息：") : QStringLiteral("商品信息："));
  return kIssueViews(view, currentQuery());
}

Statement TF_Bmly::documentsOfGoods(const QString& goods) const {
  // The lines' title names the summary row: department "--" goods.
  const DataGrid* summary = queryGrid(QueryView::Summary);
  if (auto* label = cxTab3->findChild<QLabel*>(QStringLiteral("gname")))
    label->setText(summary->currentStr(QStringLiteral("de_name")) + QStringLiteral("--") +
                   summary->currentStr(QStringLiteral("g_name")));
  // The department of the current summary row narrows the result besides the goods. Goods drawn by
  // two departments therefore list only the issues of the department whose row is selected.
  return production::issuesOfGoods(goods, summary->currentStr(QStringLiteral("de_sn")), currentQuery());
}

// ---------------------------------------------------------------------------
// Actions

void TF_Bmly::importLines() {
  // TF_Bmly_Import: code, name, quantity and remark of each row, at the warehouse's cost.
  const QString warehouse = comboKey(comCk, comCk->currentIndex());
  // Warehouse, date and operator are copied into the stage function, so the sheet is staged with
  // the values from before the dialog opened. Staging does not touch the draft; the separate copy
  // step does.
  const QString date = entryDay();
  const QString op = loginState().operatorName;
  documents::ui::ExcelLinesVariant v{.caption = QStringLiteral("部门领用单数据导入"),
                                     .templateFile = QStringLiteral("部门领用单模板.xlsx"),
                                     .stage = [warehouse, date, op](const QString& path) {
                                       return production::stageIssueSheet(path, warehouse, date, op);
                                     },
                                     .copy = [this] { return production::importStagedIssueLines(*draft_); }};
  documents::ui::ExcelLinesDialog dialog(v, {entryTarget(), draft_.get()}, this);
  dialog.setObjectName(QStringLiteral("TF_Bmly_Import"));
  platform::showModal(&dialog);
  // Refreshed however the dialog ended, since the copy step may have changed the draft.
  jsn->setText(draft_->number());
  reloadLines();
}

bool TF_Bmly::isActionVisible(DocAction action) const {
  // The kit button is visible regardless of what the base would say; the other actions follow the
  // base rule.
  return action == DocAction::KitReceipt || StockDocumentScreen::isActionVisible(action);
}

// Handles the two extra entry buttons and passes on everything else. Each branch returns, so the
// base does not see an action already carried out here.
void TF_Bmly::onAction(DocAction action) {
  if (action == DocAction::KitReceipt) {
    issueBillOfMaterials();
    return;
  }
  if (action == DocAction::ImportExcel) {
    importLines();
    return;
  }
  StockDocumentScreen::onAction(action);
}
