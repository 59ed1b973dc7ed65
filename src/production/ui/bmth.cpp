/*
 * Runs the screen for department returns and scrap documents on the shared stock document frame: a
 * descriptor and a table of functions set the frame up, and the methods add what differs. Lines
 * reach the return being entered through the picker or by taking over a whole issue from the
 * fourth tab; both work on the same draft_, and the number field and line grid are refreshed from
 * it afterwards. Pending work takes its header values from the current row of cxGrid2View. The
 * fourth tab pairs a list of issues with the outstanding lines of the current one.
 */
#include "production/ui/bmth.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>

#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/printforms.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/listfilters.h"
#include "documents/ui/datepresetmenu.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/dialoghooks.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "production/ui/bmth_add.h"
#include "production/ui/bmth_sele.h"
#include "production/ui/deptcolumns.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

// Shared by the entry lines, the pending lines and the checked details. A line carries two
// numbers: gl_djh2 is shown as the number of the issue, while the hidden gl_djh is the one whose
// prefix the line editor call tests for LF.
QList<GridColumn> bmthLineColumns() {
  QList<GridColumn> c = goodsSpecFirst({number("ly_dj", "单价", M), number("ly_sl", "退回数量", Q, true),
                                        number("ly_zje", "总成本", M, true), text("gl_djh2", "领用单号", 124),
                                        text("t_ph", "备注", 120)});
  for (const char* f : {"id", "gl_djh", "a_name", "ly_zsl", "g_zhxs", "id2", "idck"}) c << hidden(f);
  return c;
}

// The total cost comes from zje in the checked list but from ly_zje in the pending one, so the two
// lists cannot simply share that column. The pending list also shows a quantity, the checked list
// its checker and check date.
QList<GridColumn> bmthHeaderColumns(bool checked) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("ly_rq", "退回日期", 124)};
  if (checked)
    c << number("zje", "总成本", M, true);
  else
    c << number("zsl", "数量", Q, true) << number("ly_zje", "总成本", M, true);
  c << text("de_name", "生产部门") << text("ck_name", "仓库名称") << text("u_name", "经办人", 70)
    << text("a_name", "操作员", 70) << text("ly_note", "备注", 160);
  if (checked) c << text("ly_checker", "审核人", 70) << text("ly_chkrq", "审核日期");
  // Hidden but needed: pickGoods reads ck_sn and de_sn from the current pending row, and the
  // header change and the line editor read ck_sn.
  for (const char* f : {"id", "ck_sn", "de_sn", "u_sn"}) c << hidden(f);
  return c;
}

QList<GridColumn> bmthGoodsReturnColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("ly_rq", "退回日期", 124), text("de_name", "退回部门"),
          number("ly_sl", "退回数量", Q, true), number("ly_dj", "单价", M), number("ly_zje", "总成本", M, true),
          text("ck_name", "仓库"), text("u_name", "经办人", 70), text("a_name", "操作员", 70),
          text("ly_checker", "审核人", 70), text("ly_chkrq", "审核日期"), text("t_ph", "备注", 120)};
}

documents::ui::DocumentScreenDescriptor bmthDescriptor() {
  return documents::ui::stockKindDescriptor(
      production::returnKind(),
      {.className = QStringLiteral("TF_Bmth"),
       .warehouseCaption = QStringLiteral("仓库："),
       .dateCaption = QStringLiteral("退回日期："),
       .addOldCaption = QStringLiteral("商品添加(F2)"),
       .lineColumns = bmthLineColumns(),
       .pendingColumns = bmthHeaderColumns(false),
       .pendingLineColumns = bmthLineColumns(),
       .pendingNote = documents::ui::stockPendingNote(QStringLiteral("部门退回单")),
       .queryViews = documents::ui::stockQueryViews(bmthHeaderColumns(true), bmthLineColumns(),
                                                    production::ui::deptSummaryColumns("退回单位", "总数量"),
                                                    bmthGoodsReturnColumns(),
                                                    production::ui::deptLedgerColumns("退回日期", "退回部门", "仓库"))});
}

QString entryReturnTemplate() { return production::entryReturnTemplate(); }

}  // namespace

// Called like a function in queryRows: the view selects the statement, and the current filters are
// handed to it.
const documents::ui::QueryStatements<production::ReturnQuery> kReturnViews{
    .documents = production::checkedReturns, .summary = production::returnSummary, .details = production::returnDetails};

// The functions the frame works with for this kind of document. The date and note fields named
// here must match the row fields that bmthHeaderColumns lists, ly_rq and ly_note.
const documents::ui::StockDocumentRules kBmthRules{.pendingRows = production::pendingReturns,
                                                   .entryLines = production::entryReturnLines,
                                                   .linesOf = production::returnLinesOf,
                                                   .deletePending = production::deletePendingReturn,
                                                   .deletePendingLine = production::deletePendingReturnLine,
                                                   .documentTemplate = entryReturnTemplate,
                                                   .pendingDateField = "ly_rq",
                                                   .pendingNoteField = "ly_note",
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .removeEntryGoods = production::removeEntryGoods};

TF_Bmth::TF_Bmth(QWidget* parent)
    : DeptDocumentScreen(bmthDescriptor(), kBmthRules, QStringLiteral("退回部门："), parent) {
  // Returns are picked from the issues, never scanned; only the pending list has a pop-up menu.
  dropBarcodeToggle();
  dropLineMenus();
  // The rights table gates only the check and its cancel: the menu opened the screen.
  setActionRights(documents::ui::stockActionRights(production::returnKind(), true));
  // The pending flag settles three things that must agree: the grid holding the line, the source
  // of its warehouse and the editor's mode. The line is found by id alone, so the goods argument
  // is unused. The cost is passed as 0 here; a proposed cost is passed when the picker opens a
  // candidate line.
  openLineEditor = [this](bool pending, const QString&, qlonglong id) {
    const DataGrid* grid = pending ? cxGrid3View : cxGridView;
    const QString warehouse =
        pending ? cxGrid2View->currentStr(QStringLiteral("ck_sn")) : comboKey(comCk, comCk->currentIndex());
    TF_Bmth_Sele dialog(pending ? TF_Bmth_Sele::Mode::PendingLine : TF_Bmth_Sele::Mode::Line, id, warehouse, 0,
                        docnumber::hasPrefix(grid->currentStr(QStringLiteral("gl_djh")), "LF"), this);
    platform::showModal(&dialog);
  };
  // The query's department beside its search button.
  tBmmc3 = new QLineEdit(cxTab3);
  tBmmc3->setObjectName(QStringLiteral("tBmmc3"));
  tBmmc3->setMaxLength(16);
  // The search row is expected as the first item of the tab's layout. If that is not a box layout,
  // the label and field are not placed in it, but tBmmc3 still exists for currentQuery to read.
  if (auto* search = qobject_cast<QBoxLayout*>(cxTab3->layout()->itemAt(0)->layout())) {
    search->addWidget(new QLabel(QStringLiteral("部门："), cxTab3));
    search->addWidget(tBmmc3);
  }

  // "待退回单据查询": the checked issues with lines still to come back.
  const PeriodTab tab = addPeriodTab(
      QStringLiteral("待退回单据查询"),
      {counted(text("gl_djh", "单据号", 124)), text("ly_rq", "领用日期", 124), number("zsl", "领用数量", Q, true),
       number("hhsl", "已退回数量", Q, true), number("dtsl", "剩余数量", Q, true), text("ck_name", "仓库名称"),
       text("de_name", "部门名称"), text("u_name", "经办人", 70), text("a_name", "操作员", 70),
       text("ly_checker", "审核人", 70), text("ly_chkrq", "审核日期"), text("ly_note", "备注", 160)},
      QStringLiteral("单据号/单据备注查询："));
  btnZdth = addTabButton(QStringLiteral("btnZdth"), QStringLiteral("整单退回"));
  btnQxth = addTabButton(QStringLiteral("btnQxth"), QStringLiteral("取消退回"));
  // Both buttons are inserted directly behind btnCx4, so the one inserted last stands first. With
  // btnCx4 at index 3 each goes in at 4, and the order becomes btnCx4, btnZdth, btnQxth.
  tab.top->insertWidget(tab.top->indexOf(btnCx4) + 1, btnQxth);
  tab.top->insertWidget(tab.top->indexOf(btnCx4) + 1, btnZdth);
  cxGrid9View = new DataGrid(cxTab4);
  cxGrid9View->setObjectName(QStringLiteral("cxGrid9View"));
  cxGrid9View->setColumns({counted(text("gl_djh", "单据号", 124)), text("g_sn", "商品编号", 90),
                           text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                           text("color_name", "颜色", 60), number("ly_sl", "领用数量", Q, true),
                           number("ly_hhsl", "退回数量", Q, true), number("ly_dj", "单价", M),
                           number("ly_zje", "总金额", M, true), text("t_ph", "备注", 120)});
  tab.page->addWidget(cxGrid9View, 1);
  connect(btnZdth, &QPushButton::clicked, this, [this] { returnWholeIssue(); });
  connect(btnQxth, &QPushButton::clicked, this, [this] { writeOffIssue(); });
  // The lower grid follows the current issue. An empty list has no number to look up, so the lines
  // are cleared rather than left over from an earlier issue.
  connect(cxGrid8View, &DataGrid::currentRowChanged, this, [this] {
    if (cxGrid8View->rowCount() == 0)
      cxGrid9View->clear();
    else
      documents::ui::fillGrid(cxGrid9View, production::outstandingLinesOf(cxGrid8View->currentStr(QStringLiteral("gl_djh"))));
  });
}

TF_Bmth::~TF_Bmth() = default;


const docs::DocumentKind& TF_Bmth::kindOf(const QString& number) const {
  // Scrap numbers are checked and cancelled as returns: the posting tells them by prefix.
  const docs::DocumentKind* k = docs::kindOfNumber(number);
  // The lookup can give null, but a reference has to be returned, so the return kind stands in for
  // a number without a kind of its own.
  return k ? *k : production::returnKind();
}

// ---------------------------------------------------------------------------
// Entry tab

documents::ui::DocumentScreen::SaveOutcome TF_Bmth::saveDocument() {
  // The entry is read once, so the values that were checked are the ones saved. The lambda
  // captures them by reference and must therefore run before this method returns.
  const production::IssueEntry entry = entryValues();
  return runPreparedSave(production::prepareReturnSave(*draft_, entry), [&](const QStringList& accepted) {
    return production::runReturnSave(*draft_, entry, accepted);
  });
}

void TF_Bmth::pickGoods(bool pending) {
  // Only a new return needs a warehouse to choose from; a pending one brings its own in its row.
  if (!pending && comCk->count() == 0) {
    platform::info(QStringLiteral("请添加仓库信息！"));
    return;
  }
  // An empty number tells the picker that the lines go to the draft, a filled one that they go to
  // that pending document. Warehouse, department and date follow the same choice, so the
  // candidates fit the document that receives them.
  const QString number = pending ? currentPendingNumber() : QString();
  const QString warehouse = pending ? cxGrid2View->currentStr(QStringLiteral("ck_sn")) : comboKey(comCk, comCk->currentIndex());
  const QString department = pending ? cxGrid2View->currentStr(QStringLiteral("de_sn")) : selectedDeptSn;
  // Ten characters are the length of a yyyy-MM-dd date, so a time after it is cut off.
  const QString date = pending ? cxGrid2View->currentStr(QStringLiteral("ly_rq")).left(10) : draft_->date();
  TF_Bmth_Add dialog(warehouse, department, date, draft_.get(), number, this);
  platform::showModal(&dialog);
  // A whole return from the picker always fills the return being entered.
  jsn->setText(draft_->number());
  // The picker's result is not looked at, so the lines are read again after a cancel as well.
  reloadLines();
  if (pending) refreshPending();
}

bool TF_Bmth::prepareEntryReport(platform::report::Report& report) {
  return prepareEntryPrint(report, production::entryReturnTemplate(),
                           production::entryIssuePrintVariables(entryDay(), entryValues()),
                           QStringLiteral("LT"));
}

bool TF_Bmth::prepareStoredReport(platform::report::Report& report, const QString& number) {
  // The template is chosen by the number here, since a stored document may be a return or a scrap
  // document; the entry print above has one fixed template and the LT prefix.
  return prepareDocumentPrint(report, production::returnTemplate(number), number);
}

// ---------------------------------------------------------------------------
// Query tab

production::ReturnQuery TF_Bmth::currentQuery() const {
  // The values are matched by position: from, to, search key, department. The last two are both
  // plain text, so the compiler would not notice if they were swapped.
  return {queryFrom(), queryTo(), tkey3->text(), tBmmc3->text()};
}

Statement TF_Bmth::queryRows(QueryView view) {
  // One search field serves two meanings: a document number in the documents view, a goods in the
  // others. The caption is changed here because this runs with the view about to be shown.
  lKey3->setText(view == QueryView::Documents ? QStringLiteral("单据编号信息：") : QStringLiteral("商品名称编号："));
  return kReturnViews(view, currentQuery());
}

Statement TF_Bmth::documentsOfGoods(const QString& goods) const {
  // The summary holds a row per department and goods, so the goods code alone is ambiguous. The
  // department of the current row narrows the documents to those behind that row, within the same
  // period and filters.
  DataGrid* summary = queryGrid(QueryView::Summary);
  return production::returnsOfGoods(goods, summary->currentStr(QStringLiteral("de_sn")), currentQuery());
}

// ---------------------------------------------------------------------------
// "待退回单据查询"

void TF_Bmth::searchOutstanding() {
  documents::ui::fillGrid(cxGrid8View,
                          production::outstandingIssues({tdate3->date(), tdate4->date(), tkey4->text(), tBmmc4->text()}));
  // The lines are filled here too, instead of relying on the row change handler, so they are right
  // even if refilling the list does not move the current row.
  if (cxGrid8View->rowCount() == 0)
    cxGrid9View->clear();
  else
    documents::ui::fillGrid(cxGrid9View, production::outstandingLinesOf(cxGrid8View->currentStr(QStringLiteral("gl_djh"))));
}

// Text that is not in the list gives -1, and setting that index empties the combo instead of
// keeping its former choice.
void TF_Bmth::selectText(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }

void TF_Bmth::returnWholeIssue() {
  if (cxGrid8View->rowCount() == 0) return;
  const QString issue = cxGrid8View->currentStr(QStringLiteral("gl_djh"));
  // The issue's lines go into the draft, and its header comes back for the fields of the entry
  // tab.
  const production::IssueEntry e =
      production::wholeReturn(*draft_, issue, cxGrid8View->currentStr(QStringLiteral("ck_sn")), true);
  jsn->setText(draft_->number());
  // An empty department means there is no header to take over; department, warehouse and handler
  // then stay as they were.
  if (!e.department.isEmpty()) {
    // Key and text must change together: pickGoods goes by the key, while the operator sees only
    // the text.
    selectedDeptSn = e.department;
    tBmmc->setText(e.departmentText);
    // An issue whose warehouse or handler is not offered leaves that combo without a choice.
    selectText(comCk, e.warehouseText);
    selectText(comUser, e.handlerText);
  }
  reloadLines();
  // Done last, when fields and lines are already filled, and also when no header came back.
  cxPage->setCurrentWidget(cxTab1);
}

void TF_Bmth::writeOffIssue() {
  if (cxGrid8View->rowCount() == 0) return;
  // Asked before anything is written; a No leaves the issue as it is.
  if (!platform::ask(production::kWriteOffQuestion)) return;
  production::writeOffIssue(cxGrid8View->currentStr(QStringLiteral("gl_djh")));
  // The same search is run again, so both grids show the state after the write-off.
  searchOutstanding();
}

// ---------------------------------------------------------------------------
// Actions

void TF_Bmth::onAction(DocAction action) {
  if (action == DocAction::ChangeHeader) {
    // "更改": number, date, warehouse, department, handler and note through the registry's dialog.
    const QString number = currentPendingNumber();
    // Without a current pending document there is nothing to change, and the action ends silently.
    if (number.isEmpty()) return;
    docs::DocTarget target;
    target.kind = &production::returnKind();
    target.number = number;
    target.warehouse = cxGrid2View->currentStr(QStringLiteral("ck_sn"));
    target.page = docs::DocTarget::Page::Pending;
    // The pending list is read again only when the dialog reports a change.
    if (documents::ui::changePendingHeader(this, target)) refreshPending();
    return;
  }
  StockDocumentScreen::onAction(action);
}
