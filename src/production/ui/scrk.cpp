/*
 * Runs one screen for two kinds of document, production receipts and production returns, with
 * isReturn choosing the captions, columns, rules and document kind. The class fills in the hooks
 * of the stock documents' frame and passes the data work to functions of the production namespace.
 * draft_ is the document being entered: startNewDocument() creates it, and saving, scanning,
 * importing and the entry dialogs work on it, so it has to exist before them. The picker and the
 * line editor learn through target() whether they serve that draft or the current pending
 * document. The department panel serves both the entry and the query tab, and panelForQuery_ says
 * which one gets the choice.
 */
#include "production/ui/scrk.h"

#include <QMenu>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/listfilters.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/deptpanel.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "production/ui/deptcolumns.h"
#include "production/ui/scrk_add.h"
#include "production/ui/scrk_import.h"
#include "production/ui/scrk_sele.h"

using documents::ui::DocAction;
using documents::ui::fillCombo;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

// Serves the entry lines and the pending lines. The quantity caption depends on both flags: entry
// lines say 数量 for either kind, while pending lines say 退库数量 for a return and 生产数量 for a receipt.
QList<GridColumn> scrkLineColumns(bool pending, bool isReturn) {
  const QList<GridColumn> rest{number("sc_dj", "单价", M),
                               number("sc_sl", !pending ? "数量" : isReturn ? "退库数量" : "生产数量", Q, true),
                               number("sc_zje", "总成本", M, true), text("sc_bz", "备注", 120)};
  // The pending lines name their document first and show the specification before the unit.
  QList<GridColumn> c = pending ? QList<GridColumn>{text("gl_djh", "单据号", 124)} << goodsSpecFirst(rest) : goodsFirst(rest);
  for (const char* f : {"id", "a_name", "gl_djh2", "idck"}) c << hidden(f);
  // The pending lines already show gl_djh as their first column, so the hidden copy is added for
  // the entry lines only.
  if (!pending) c << hidden("gl_djh");
  return c;
}

QList<GridColumn> scrkHeaderColumns(bool checked, bool isReturn) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("sc_rq", isReturn ? "退库日期" : "生产日期", 124),
                      number("sc_yfje", isReturn ? "退库成本" : "生产成本", M, true), text("ck_name", "仓库名称"),
                      text("de_name", "生产部门")};
  if (checked) c << text("sc_checker", "审核人", 70) << text("sc_chkrq", "审核日期");
  c << text("u_name", "经办人", 70) << text("a_name", "操作员", 70) << text("sc_note", "备注", 160);
  // ck_sn is hidden but not idle: target() reads it from the current pending row as the warehouse
  // for the picker and the line editor.
  for (const char* f : {"id", "ck_sn", "de_sn", "u_sn"}) c << hidden(f);
  return c;
}

// The query tab's views; a return's captions speak of rework.
QList<GridColumn> scrkQueryDocumentColumns(bool isReturn) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("sc_rq", isReturn ? "返工日期" : "生产日期", 124)};
  if (isReturn) c << text("scnote", "单据类型", 70);
  // The document's cost is sc_sfje here but sc_yfje in the pending header list. A cost field under
  // a further name would also have to go into the column rule in startNewDocument(), or it would
  // stay visible to operators who may not see costs.
  c << number("zsl", isReturn ? "返工数量" : "生产数量", Q, true)
    << number("sc_sfje", "生产成本", M, true) << text("de_name", isReturn ? "返工部门" : "生产部门")
    << text("ck_name", "仓库名称") << text("u_name", "经办人", 70) << text("a_name", "操作员", 70)
    << text("sc_note", "备注", 160) << text("sc_checker", "审核人", 70) << text("sc_chkrq", "审核日期");
  for (const char* f : {"id", "ck_sn", "de_sn", "u_sn"}) c << hidden(f);
  return c;
}

QList<GridColumn> scrkQueryLineColumns(bool isReturn) {
  return {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("gg_name", "规格型号"),
          text("dw_name", "单位", 50), number("sc_dj", "单价", M),
          number("sc_sl", isReturn ? "返工数量" : "生产数量", Q, true),
          number("sc_zje", isReturn ? "返工成本" : "生产成本", M, true), text("sc_bz", "备注", 120),
          hidden("id"), hidden("gl_djh")};
}

// Quantity and cost are named scsl and sczje here, not sc_sl and sc_zje as in a document's own
// lines; the names have to match the fields of the rows shown.
QList<GridColumn> scrkSummaryLineColumns(bool isReturn) {
  return {counted(text("gl_djh", "单据号", 124)), text("sc_rq", isReturn ? "返工日期" : "生产日期", 124),
          number("sc_dj", "单价", M), number("scsl", isReturn ? "返工数量" : "生产数量", Q, true),
          number("sczje", "生产成本", M, true), text("de_name", "部门名称"), text("ck_name", "仓库名称"),
          text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("color_name", "颜色", 60),
          text("sc_checker", "审核人", 70), text("sc_chkrq", "审核日期"), text("sc_bz", "备注", 120), hidden("id")};
}

// Everything that differs between the two kinds on the frame is settled here, before the screen
// exists. The two pending column sets are a pair: pendingColumns lists the documents and
// pendingLineColumns the lines of one.
documents::ui::DocumentScreenDescriptor scrkDescriptor(bool isReturn) {
  const docs::DocumentKind& k = isReturn ? production::productionReturnKind() : production::receiptKind();
  documents::ui::DocumentScreenDescriptor s = documents::ui::stockKindDescriptor(
      k,
      {.className = QString::fromLatin1(k.screenClass),
       .warehouseCaption = isReturn ? QStringLiteral("退货仓库：") : QStringLiteral("收货仓库："),
       .dateCaption = QStringLiteral("开单日期："),
       .addOldCaption = QStringLiteral("产品添加(F2)"),
       .lineColumns = scrkLineColumns(false, isReturn),
       .pendingColumns = scrkHeaderColumns(false, isReturn),
       .pendingLineColumns = scrkLineColumns(true, isReturn),
       .pendingNote = documents::ui::producedPendingNote(isReturn ? QStringLiteral("退库单") : QStringLiteral("入库单")),
       .queryViews = documents::ui::stockQueryViews(
           scrkQueryDocumentColumns(isReturn), scrkQueryLineColumns(isReturn),
           production::ui::deptSummaryColumns("生产部门", isReturn ? "返工数量" : "生产数量"),
           scrkSummaryLineColumns(isReturn),
           production::ui::deptLedgerColumns("开单日期", isReturn ? "返工部门" : "生产部门", "仓库名称") << hidden("id"))});
  // Only a receipt gets the import button; its action ends in onAction(), which opens the import
  // dialog.
  if (!isReturn) {
    s.importCaption = QStringLiteral("单据导入(&E)");
    s.extraEntryButtons = {{DocAction::ImportExcel, QStringLiteral("btnDrsp"), QStringLiteral("单据导入")}};
  }
  return s;
}

// The rights gate the check and its cancel only: the menu opened the screen for the kind's
// positions, and a pending document's lines, delete and print need no right of their own.
documents::ui::ScreenRights scrkRights(const docs::DocumentKind& kind) {
  documents::ui::ScreenRights r = documents::ui::stockActionRights(kind, true);
  // This drops whatever row stockActionRights() puts first, so it depends on that order and on the
  // list not being empty; erasing from an empty list is undefined.
  r.rows.erase(r.rows.begin());
  return r;
}

// The date and note fields named here are the sc_rq and sc_note columns of scrkHeaderColumns(), so
// the names have to change together.
const documents::ui::StockDocumentRules kScrkRules{.pendingRows = production::pendingReceipts,
                                                   .entryLines = production::entryReceiptLines,
                                                   .linesOf = production::receiptLinesOf,
                                                   .deletePending = production::deletePendingReceipt,
                                                   .deletePendingLine = production::deletePendingReceiptLine,
                                                   .documentTemplate = production::receiptTemplate,
                                                   .pendingDateField = "sc_rq",
                                                   .pendingNoteField = "sc_note",
                                                   .pendingListNeedsCost = true,
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .removeEntryGoods = production::removeEntryGoods};
// A return differs from a receipt in four entries: the pending rows, the two deletions and the
// template. Entry lines, the lines of a document and the removal of entry goods use the receipt's
// functions for both.
const documents::ui::StockDocumentRules kSctkRules{.pendingRows = production::pendingProductionReturns,
                                                   .entryLines = production::entryReceiptLines,
                                                   .linesOf = production::receiptLinesOf,
                                                   .deletePending = production::deletePendingProductionReturn,
                                                   .deletePendingLine = production::deletePendingProductionReturnLine,
                                                   .documentTemplate = production::productionReturnTemplate,
                                                   .pendingDateField = "sc_rq",
                                                   .pendingNoteField = "sc_note",
                                                   .pendingListNeedsCost = true,
                                                   .deleteLineQuestion = "您确定要删除当前选中的产品吗！",
                                                   .removeEntryGoods = production::removeEntryGoods};

}  // namespace

TF_Scrk::TF_Scrk(QWidget* parent) : TF_Scrk(false, parent) {}

// The base is constructed first, when isReturn_ has no value yet, so the descriptor and the rules
// are chosen by the parameter.
TF_Scrk::TF_Scrk(bool isReturn, QWidget* parent)
    : DeptStockScreen(scrkDescriptor(isReturn), isReturn ? kSctkRules : kScrkRules, parent), isReturn_(isReturn) {
  // The target is made at each opening and not once here, because the draft, the warehouse and the
  // current pending document change while the screen is open.
  openPicker = [this](bool pending) {
    TF_Scrk_Add dialog(target(pending), this);
    platform::showModal(&dialog);
  };
  openLineEditor = [this](bool pending, const QString& goods, qlonglong id) {
    TF_Scrk_Sele dialog(target(pending), pending ? production::LineSource::PendingLine : production::LineSource::EntryLine,
                        goods, id, this);
    platform::showModal(&dialog);
  };
  setActionRights(scrkRights(*descriptor().kind));
  if (!isReturn) {
    // The line menu as the production receipt names it: no print in it (the print button has it).
    setMenuCaptions(lineMenu, {{DocAction::AddOld, QStringLiteral("添加产品(&W)")},
                               {DocAction::ModifyLine, QStringLiteral("修改商品(&X)")},
                               {DocAction::DeleteLine, QStringLiteral("删除商品(&Y)")}});
    // A submenu shows in its parent menu through its menuAction(), so that action is hidden and
    // not the menu itself.
    linePrintMenu->menuAction()->setVisible(false);
  } else {
    // A production return's only pop-up menu is its pending list's.
    dropLineMenus();
  }
  button(DocAction::ChangeHeader)->setText(QStringLiteral("更改"));
  // The total cost at the end of the header.
  lzje = new QLabel(QStringLiteral("总金额："), cxTab1);
  // The first item of the tab's layout is taken as the header row. If it is no box layout, the
  // cast gives null and the label and the total are not placed in it.
  if (auto* header = qobject_cast<QBoxLayout*>(cxTab1->layout()->itemAt(0)->layout())) {
    header->addWidget(lzje);
    header->addWidget(tsfje);
  }
  dropBottomCaption(tsfje);
  tsfje->show();
  // reloadLines() works the total out from the lines, so nothing is typed here.
  tsfje->setReadOnly(true);

  // The query's key and department beside its search button.
  lKey3 = new QLabel(QStringLiteral("单据编号信息："), cxTab3);
  tkey3 = new QLineEdit(cxTab3);
  tkey3->setObjectName(QStringLiteral("tkey3"));
  tBmmc3 = new QLineEdit(cxTab3);
  tBmmc3->setObjectName(QStringLiteral("tBmmc3"));
  tBmmc3->setMaxLength(16);
  btnBm3 = new QPushButton(QStringLiteral("..."), cxTab3);
  btnBm3->setObjectName(QStringLiteral("btnBm3"));
  // A push button in a dialog is auto-default unless told otherwise, and Enter in an edit could
  // then press it; Enter in the query's edits is meant to search.
  btnBm3->setAutoDefault(false);
  if (auto* search = qobject_cast<QBoxLayout*>(cxTab3->layout()->itemAt(0)->layout())) {
    // Each insertion goes before the search button and moves the position on: from 4 the five
    // widgets take 4 to 8 and the button ends at 9. If the button is not in this layout, indexOf()
    // gives -1 and the widgets are appended in the same order.
    int at = search->indexOf(button(DocAction::SearchQuery));
    for (QWidget* w : QList<QWidget*>{lKey3, tkey3, new QLabel(QStringLiteral("部门："), cxTab3), tBmmc3, btnBm3})
      search->insertWidget(at < 0 ? search->count() : at++, w);
  }
  // Clears a flag left over when the panel was opened for the query and closed without a choice;
  // otherwise the entry's next choice would land in tBmmc3.
  connect(btnBm, &QPushButton::clicked, this, [this] { panelForQuery_ = false; });
  connect(btnBm3, &QPushButton::clicked, this, [this] {
    panelForQuery_ = true;
    // Kept so that departmentChosen() can put the entry's text back after a choice made for the
    // query.
    entryDeptName_ = tBmmc->text();
    deptPanel->open(false);
  });
  for (QLineEdit* e : {tkey3, tBmmc3})
    connect(e, &QLineEdit::returnPressed, this, [this] { trigger(DocAction::SearchQuery); });
  // Showing the query tab starts from an empty key.
  connect(cxPage, &QTabWidget::currentChanged, this, [this](int index) {
    // With an empty key there is nothing to reset, so no search is run. The key is cleared before
    // the trigger because currentQuery() reads it, and the department text is left as it is.
    if (index != int(documents::ui::DocTab::Query) || tkey3->text().isEmpty()) return;
    tkey3->clear();
    trigger(DocAction::SearchQuery);
  });
}

TF_Scrk::~TF_Scrk() = default;

void TF_Scrk::departmentChosen(const QString& code, const QString& name) {
  // An entry choice keeps the code, which entryValues() passes on for saving. A query choice uses
  // the name alone, since currentQuery() filters by department text, and leaves currentDeptSn
  // untouched.
  if (!panelForQuery_) {
    currentDeptSn = code;
    return;
  }
  // Opened for the query's department text: the entry's department stays.
  panelForQuery_ = false;
  tBmmc->setText(entryDeptName_);
  tBmmc3->setText(name);
}

// ---------------------------------------------------------------------------
// Entry tab

void TF_Scrk::startNewDocument() {
  const LoginState& s = loginState();
  // Read before the combo is refilled, so the handler carries over from one document to the next.
  const QString handler = comUser->currentText();
  fillEmployeeCombo(comUser, QStringLiteral("u_cg"));
  // With no earlier handler the first entry is taken, or -1 when the list is empty. A handler no
  // longer in the list also gives -1, which leaves the combo without a selection and puts nobody
  // else in that place.
  const int u = handler.isEmpty() ? (comUser->count() > 0 ? 0 : -1) : comUser->findText(handler);
  comUser->setCurrentIndex(u);
  fillCombo(comCk, documents::visibleWarehouses());
  const int ck = comCk->findText(defaultWarehouseName());
  // Unlike the handler, a default warehouse that is not in the list falls back to the first entry;
  // only an empty list leaves no selection.
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  startDepartment();
  tnote->clear();
  // Replacing the draft frees the one before it. target() hands out its raw pointer, so no picker
  // or editor made for the old draft may still be in use here.
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName, entryDay());
  jsn->setText(draft_->number());
  const bool cost = s.canSeeCostPrice;
  // The rule answers for the cost fields only: without the right, sc_dj gives false, while sc_sl
  // gives nullopt, meaning no ruling on that column. The flag is copied into the lambda, so a
  // changed right takes effect with the next new document.
  applyColumnRule([cost](const QString& field) -> std::optional<bool> {
    if (field == QLatin1String("sc_dj") || field == QLatin1String("sc_zje") || field == QLatin1String("sc_yfje") ||
        field == QLatin1String("sc_sfje") || field == QLatin1String("sczje"))
      return cost;
    return std::nullopt;
  });
  tsfje->setVisible(cost);
  lzje->setVisible(cost);
  reloadLines();
}

void TF_Scrk::reloadLines() {
  // No draft exists until startNewDocument() has run, so an earlier call does nothing.
  if (!draft_) return;
  DeptStockScreen::reloadLines();
  double total = 0;
  // Summed from the grid's rows, so the base has to refill them first. Lines of 120.50 and 79.50
  // give 200.00, and an empty grid gives 0.
  for (int r = 0; r < cxGridView->rowCount(); ++r) total += cxGridView->num(r, QStringLiteral("sc_zje"));
  tsfje->setValue(total);
}

// Warehouse and handler go out as key and shown text together. With nothing selected,
// currentIndex() is -1 and comboKey() is called with that.
production::ProductionEntry TF_Scrk::entryValues() const {
  return {.warehouse = comboKey(comCk, comCk->currentIndex()), .warehouseText = comCk->currentText(),
          .department = currentDeptSn, .departmentText = tBmmc->text(),
          .handler = comboKey(comUser, comUser->currentIndex()), .handlerText = comUser->currentText(),
          .note = tnote->text()};
}

documents::ui::DocumentScreen::SaveOutcome TF_Scrk::saveDocument() {
  // Read once, so that the preparation and the save work on the same values. The lambda holds
  // entry by reference and must not be kept beyond this call.
  const production::ProductionEntry entry = entryValues();
  return runPreparedSave(production::prepareReceiptSave(*draft_, entry), [&](const QStringList& accepted) {
    return production::runReceiptSave(*draft_, entry, accepted);
  });
}

// A return's lines come from the picker and the editor only.
bool TF_Scrk::offersBarcodePanel() const { return !isReturn_ && DeptStockScreen::offersBarcodePanel(); }

void TF_Scrk::barcodeEntered(const QString& code) {
  const production::ReceiptScan r =
      production::scanReceiptBarcode(*draft_, code, {.refuseRepeatedGoods = barcodePanel->refusesRepeats()});
  afterScan(r.message, r.status == production::ReceiptScan::Status::Added, r.lineId);
}

// For a pending document the target carries its number and its own warehouse and sets no draft;
// for the entry it carries the draft and the warehouse now selected in the combo, and sets no
// number.
production::ProductionTarget TF_Scrk::target(bool pending) const {
  if (pending)
    return {.isReturn = isReturn_,
            .pendingNumber = currentPendingNumber(),
            .warehouse = cxGrid2View->currentStr(QStringLiteral("ck_sn"))};
  return {.isReturn = isReturn_, .draft = draft_.get(), .warehouse = comboKey(comCk, comCk->currentIndex())};
}

void TF_Scrk::onAction(DocAction action) {
  if (action != DocAction::ImportExcel) {
    DeptStockScreen::onAction(action);
    return;
  }
  TF_Scrk_Import dialog({entryTarget(), draft_.get()}, this);
  platform::showModal(&dialog);
  // The import dialog works on the draft itself, so number and lines are shown afresh however the
  // dialog was closed.
  jsn->setText(draft_->number());
  reloadLines();
}

bool TF_Scrk::prepareEntryReport(platform::report::Report& report) {
  // The variables come from what the entry tab holds at this moment, not from a stored document.
  return prepareEntryPrint(report, isReturn_ ? production::productionReturnTemplate() : production::receiptTemplate(),
                           production::entryIssuePrintVariables(entryDay(), entryValues()),
                           QStringLiteral("SC"));
}

// ---------------------------------------------------------------------------
// Query tab

production::ProductionQuery TF_Scrk::currentQuery() const {
  // The key is passed on unexamined: the document list takes it as a document number and the other
  // views as goods text, as the caption set in queryRows() tells the operator.
  return {.from = queryFrom(), .to = queryTo(), .key = tkey3->text(), .departmentName = tBmmc3->text()};
}

Statement TF_Scrk::queryRows(QueryView view) {
  const docs::DocumentKind& k = *descriptor().kind;
  lKey3->setText(view == QueryView::Documents ? QStringLiteral("单据编号信息：") : QStringLiteral("商品名称编号："));
  // Detail and Departments share the return after the switch. With no default label, the compiler
  // can warn when a view is added and not handled here.
  switch (view) {
    case QueryView::Documents:
      return production::productionDocuments(k, currentQuery());
    case QueryView::Summary:
      // The label names the summary row whose lines are listed; a new summary makes that name out
      // of date.
      if (auto* label = cxTab3->findChild<QLabel*>(QStringLiteral("gname"))) label->clear();
      return production::productionSummary(k, currentQuery());
    case QueryView::Detail:
    case QueryView::Departments:
      break;
  }
  return production::productionDetails(k, currentQuery());
}

Statement TF_Scrk::documentsOfGoods(const QString& goods) const {
  // The lines' title names the summary row: department "--" goods.
  const DataGrid* summary = queryGrid(QueryView::Summary);
  if (auto* label = cxTab3->findChild<QLabel*>(QStringLiteral("gname")))
    label->setText(summary->currentStr(QStringLiteral("de_name")) + QStringLiteral("--") +
                   summary->currentStr(QStringLiteral("g_name")));
  // The summary has a row for each department and goods, so the goods alone would bring in other
  // departments' lines; the code of the current summary row narrows them.
  return production::productionLinesOfGoods(*descriptor().kind, goods, summary->currentStr(QStringLiteral("de_sn")),
                                            currentQuery());
}

QString TF_Scrk::cancelOffDocumentsMessage() const {
  return QStringLiteral("批量取消只能在单据表进行！\r\n\r\n（如需取消审核某个单据，请按右键！）");
}
