/*
 * Drives the stock loss and overflow screen: entering documents, handling pending ones and
 * querying checked ones. The constructor hands column layouts and a table of inventory functions
 * to the base screen, then adds two type combos and the callbacks that open the goods picker and
 * the line editor. On the entry tab the draft in draft_ follows the type combo: changing the type
 * replaces the draft, and the first line locks the combo. A save sets keepType_, which the next
 * startNewDocument() consumes. On the query tab currentQuery() gathers kind, dates, key and
 * filters for the lists, the goods lookup and the list printout alike.
 */
#include "inventory/ui/bsby.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/loginstate.h"
#include "core/numbering.h"
#include "core/ui/combos.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "inventory/ui/bsby_dialogs.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

QList<GridColumn> bsbyLineColumns(bool pending) {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160)};
  if (pending) c << text("gc_name", "商品类别", 80);
  c << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60)
    << number("dj", "单价", M) << number("sl", "数量", Q, true) << number("zje", "总金额", M, true)
    << text("dnote", "备注", 120);
  // Hidden, but openLineEditor reads gl_djh2 and idck from the current row to rebuild the line's
  // batch, so both must stay in the layout.
  for (const char* f : {"id", "gl_djh", "a_name", "gl_djh2", "idck"}) c << hidden(f);
  return c;
}

// The hidden ck_sn gives the picker and the line editor a pending document's warehouse key; the
// entry tab's combo belongs to the draft.
QList<GridColumn> bsbyPendingColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("rq", "开单日期", 124), text("djlx", "单据类型", 80),
          text("ck_name", "仓库名称"), text("u_name", "经办人", 70), text("a_name", "操作员", 70),
          text("dnote", "备注", 160), hidden("ck_sn")};
}

// These captions are only the starting state: the handler of comType rewrites those of gl_djh and
// rq by field name, and that of sl in the summary.
QList<GridColumn> bsbyDocumentColumns() {
  return {counted(text("gl_djh", "报损单号", 124)), text("rq", "报损日期", 124), text("ck_name", "仓库名称"),
          text("checker", "审核人", 70), text("chkrq", "审核日期"), text("u_name", "经办人", 70),
          text("a_name", "操作员", 70), text("dnote", "备注", 160)};
}

QList<GridColumn> bsbySummaryColumns() {
  return {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), number("sl", "报损数量", Q, true),
          text("dw_name", "单位", 50), text("gg_name", "规格型号"), text("color_name", "颜色", 60),
          text("g_bz", "备注", 120)};
}

// Without names for the grid under the summary, where the lines belong to one goods; with them for
// the detail view, which mixes goods.
QList<GridColumn> bsbyLineListColumns(bool withName) {
  QList<GridColumn> c{counted(text("gl_djh", "单号", 124)), text("rq", "日期", 124), text("g_sn", "商品编号", 90)};
  if (withName) c << text("g_name", "商品名称", 160) << text("gg_name", "规格型号");
  c << number("dj", "单价", M) << number("sl", "数量", Q, true) << number("zje", "总金额", M, true)
    << text("ck_name", "仓库名称") << text("checker", "审核人", 70) << text("chkrq", "审核日期")
    << text("u_name", "经办人", 70) << text("a_name", "操作员", 70) << text("dnote", "备注", 120);
  return c;
}

// Built on the kind BS although the screen serves both kinds; captions that differ for an overflow
// are switched at run time. The first two query views have a second grid with its own columns, the
// detail view leaves that pair empty.
documents::ui::DocumentScreenDescriptor bsbyDescriptor() {
  documents::ui::DocumentScreenDescriptor s = documents::ui::stockKindDescriptor(
      docs::kind("BS"),
      {.className = QStringLiteral("TF_Bsby"),
       .warehouseCaption = QStringLiteral("仓库："),
       .dateCaption = QStringLiteral("报损日期："),
       .lineColumns = bsbyLineColumns(false),
       .pendingColumns = bsbyPendingColumns(),
       .pendingLineColumns = bsbyLineColumns(true),
       .pendingNote = documents::ui::stockPendingNote(QStringLiteral("报损报溢单")),
       .queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGrid2View"),
                       bsbyDocumentColumns(), QStringLiteral("cxGrid3View"), bsbyLineColumns(true)},
                      {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid4View"),
                       bsbySummaryColumns(), QStringLiteral("cxGrid5View"), bsbyLineListColumns(false)},
                      {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid6View"),
                       bsbyLineListColumns(true), {}, {}}}});
  return s;
}

}  // namespace

// The date and note fields named here are columns of bsbyPendingColumns(), so a renamed field must
// change in both places.
const documents::ui::StockDocumentRules kBsbyRules{.pendingRows = inventory::pendingLosses,
                                                   .linesOf = inventory::lossLinesOf,
                                                   .deletePending = inventory::deletePendingLoss,
                                                   .deletePendingLine = inventory::deletePendingLossLine,
                                                   .changePendingDate = inventory::changePendingLossDate,
                                                   .documentTemplate = inventory::lossTemplate,
                                                   .pendingDateField = "rq",
                                                   .pendingNoteField = "dnote",
                                                   .handlerAfterPick = false};

TF_Bsby::TF_Bsby(QWidget* parent) : StockDocumentScreen(bsbyDescriptor(), kBsbyRules, parent) {
  // The line menu as the loss and overflow names it; no barcode panel.
  setMenuCaptions(lineMenu, {{documents::ui::DocAction::AddOld, QStringLiteral("增加商品(&W)")},
                             {documents::ui::DocAction::ModifyLine, QStringLiteral("修改商品(&X)")},
                             {documents::ui::DocAction::DeleteLine, QStringLiteral("删除商品(&Y)")}});
  linePrintMenu->menuAction()->setText(QStringLiteral("打印单据(&Z)"));
  dropBarcodeToggle();
  // The document type before the warehouse.
  comDjlx = addHeaderCombo(QStringLiteral("comDjlx"), QStringLiteral("单据类型："), true);
  comDjlx->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
  // Filling the combo selects its first item; -1 takes that back so that the operator must choose.
  // Connecting afterwards keeps both changes away from typeChanged().
  comDjlx->setCurrentIndex(-1);
  connect(comDjlx, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
  // The query's kind and advanced search beside its search button.
  comType = new QComboBox(cxTab3);
  comType->setObjectName(QStringLiteral("comType"));
  comType->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
  btn_Cx = new QPushButton(QStringLiteral("高级查询"), cxTab3);
  btn_Cx->setObjectName(QStringLiteral("btn_Cx"));
  btn_Cx->setAutoDefault(false);
  if (QBoxLayout* search = querySearchRow()) search->insertWidget(0, comType);
  // The document list matches the document's remark, the other views the line's.
  tchkKey3 = addQueryKey(QStringLiteral("tchkKey3"), QStringLiteral("单号或单据备注："), QStringLiteral("单号或商品备注："));
  if (QBoxLayout* search = querySearchRow()) search->addWidget(btn_Cx);
  connect(btn_Cx, &QPushButton::clicked, this, [this] { advancedSearch(); });
  connect(comType, &QComboBox::currentIndexChanged, this, [this] {
    // Index 1 gives 报溢, so gl_djh becomes 报溢单号 and rq 报溢日期; any other index reads as a loss, the
    // same test as in currentQuery().
    const bool loss = comType->currentIndex() != 1;
    const QString word = loss ? QStringLiteral("报损") : QStringLiteral("报溢");
    if (DataGrid* g = queryGrid(QueryView::Documents)) {
      g->setColumnCaption(QStringLiteral("gl_djh"), word + QStringLiteral("单号"));
      g->setColumnCaption(QStringLiteral("rq"), word + QStringLiteral("日期"));
    }
    if (DataGrid* g = queryGrid(QueryView::Summary)) g->setColumnCaption(QStringLiteral("sl"), word + QStringLiteral("数量"));
    searchQuery();
  });
  // The picker and the line editor for the entry (its type and warehouse) or the pending
  // document (its prefix and warehouse); the editor hands the line back to be written.
  openPicker = [this](bool pending) {
    // A pending document tells its kind by its number: prefix BY is an overflow, anything else a
    // loss. The picker gets either the draft or the pending number, never both, and its confirm()
    // finds the target by that. It only borrows the draft, which draft_ keeps owning.
    const QString number = currentPendingNumber();
    TF_Bsby_Add dialog(pending ? !docnumber::hasPrefix(number, "BY") : entryIsLoss(),
                       pending ? cxGrid2View->currentStr(QStringLiteral("ck_sn")) : comboKey(comCk, comCk->currentIndex()),
                       pending ? nullptr : draft_.get(), pending ? number : QString(), this);
    platform::showModal(&dialog);
  };
  openLineEditor = [this](bool pending, const QString& goods, qlonglong id) {
    DataGrid* grid = pending ? cxGrid3View : cxGridView;
    const QString number = pending ? currentPendingNumber() : draft_->number();
    const int row = grid->currentRow();
    // The editor works on this copy of the grid row, so cancelling leaves the document as it was.
    inventory::LossLine line{.goods = goods,
                             .qty = grid->num(row, QStringLiteral("sl")),
                             .price = grid->num(row, QStringLiteral("dj")),
                             .note = grid->currentStr(QStringLiteral("dnote")),
                             .lotNumber = grid->currentStr(QStringLiteral("gl_djh2")),
                             .lotKey = grid->currentValue(QStringLiteral("idck")).toLongLong()};
    const bool loss = pending ? !docnumber::hasPrefix(number, "BY") : entryIsLoss();
    const QString warehouse =
        pending ? cxGrid2View->currentStr(QStringLiteral("ck_sn")) : comboKey(comCk, comCk->currentIndex());
    TF_Bsby_Sele dialog(loss, warehouse, line, this);
    platform::showModal(&dialog);
    if (!dialog.accepted()) return;
    if (const documents::PendingChange change = inventory::rewriteLossLine(number, id, dialog.line(), pending);
        change.refused())
      platform::info(change.refusal);
  };
}

TF_Bsby::~TF_Bsby() = default;

// ---------------------------------------------------------------------------
// Entry tab

bool TF_Bsby::typeChosen() const { return comDjlx->currentIndex() >= 0; }
// With no type chosen (-1) this is true as well, so a blank entry still gets a draft of a definite
// kind. Code that needs a real choice asks typeChosen() first, as pickGoods() does.
bool TF_Bsby::entryIsLoss() const { return comDjlx->currentIndex() != 1; }

// The kind is given to the draft when it is built, so a new type needs a new draft. The former
// draft is destroyed here, and pointers taken from draft_ before go stale.
void TF_Bsby::newDraft() {
  draft_ = std::make_unique<documents::DraftLines>(inventory::lossKind(entryIsLoss()), loginState().operatorName,
                                                   acceptedDate().toString(platform::kDateFormat));
  jsn->setText(draft_->number());
}

void TF_Bsby::startNewDocument() {
  resetEntryHeader(QStringLiteral("u_kc"));
  warehouseFilter_.clear();
  handlerFilter_.clear();
  // The type of the document just saved stays; otherwise the operator chooses it anew.
  if (!keepType_) {
    // Without the blocker the reset would fire typeChanged(), which makes a draft and reloads the
    // lines just before the code below does the same.
    const QSignalBlocker quiet(comDjlx);
    comDjlx->setCurrentIndex(-1);
  }
  // The flag holds for one document: after a saved overflow the next entry is an overflow, and the
  // one after an unsaved entry starts blank.
  keepType_ = false;
  // Must follow the type reset, because the draft's kind is read from comDjlx, and precede
  // reloadLines(), which does nothing without a draft.
  newDraft();
  const bool cost = loginState().canSeeCostPrice;
  // Decides only unit price and total, by the right to see cost; nullopt leaves other fields
  // undecided.
  applyColumnRule([cost](const QString& field) -> std::optional<bool> {
    if (field == QLatin1String("dj") || field == QLatin1String("zje")) return cost;
    return std::nullopt;
  });
  reloadLines();
}

// The date label is found by its text, so both captions are tested to let it switch in either
// direction, and one of them must equal the descriptor's dateCaption.
void TF_Bsby::typeChanged() {
  // The date's caption follows the type.
  for (QLabel* l : cxTab1->findChildren<QLabel*>())
    if (l->text() == QStringLiteral("报损日期：") || l->text() == QStringLiteral("报溢日期："))
      l->setText(comDjlx->currentIndex() == 1 ? QStringLiteral("报溢日期：") : QStringLiteral("报损日期："));
  if (!draft_) return;
  // The type is fixed while the document has lines; an empty draft simply starts over.
  newDraft();
  reloadLines();
}

// The first line locks type and warehouse, on which the lines depend; removing the last one
// unlocks both. The row count is read after the base reload, otherwise it would describe the
// former rows.
void TF_Bsby::reloadLines() {
  if (!draft_) return;
  StockDocumentScreen::reloadLines();
  const bool empty = cxGridView->rowCount() == 0;
  comDjlx->setEnabled(empty);
  comCk->setEnabled(empty);
}

Statement TF_Bsby::entryLineRows(const QString& number, const QString& operatorName) const {
  return inventory::entryLossLines(entryIsLoss(), number, operatorName);
}

// The values are positional and must follow the field order of LossEntry; most neighbours are
// strings, so a swap would still compile.
inventory::LossEntry TF_Bsby::entryValues() const {
  return {entryIsLoss(), comboKey(comCk, comCk->currentIndex()), comCk->currentText(),
          comboKey(comUser, comUser->currentIndex()), comUser->currentText(), tnote->text()};
}

// Preparation and the save itself work on one snapshot of the header, so they cannot disagree.
// Only a Saved outcome keeps the type for the next document.
documents::ui::DocumentScreen::SaveOutcome TF_Bsby::saveDocument() {
  const inventory::LossEntry entry = entryValues();
  const SaveOutcome outcome =
      runPreparedSave(inventory::prepareLossSave(*draft_, entry),
                      [&](const QStringList&) { return inventory::runLossSave(*draft_, entry); });
  if (outcome == SaveOutcome::Saved) keepType_ = true;
  return outcome;
}

// Only goods for the draft need a chosen type, as a pending document has its kind from its number.
// Without the check, index -1 would count as a loss.
void TF_Bsby::pickGoods(bool pending) {
  // The type decides the kind of the document the goods go into.
  if (!pending && !typeChosen()) {
    platform::info(QStringLiteral("请选择单据类型！"));
    comDjlx->setFocus();
    return;
  }
  StockDocumentScreen::pickGoods(pending);
}

bool TF_Bsby::prepareEntryReport(platform::report::Report& report) {
  return prepareEntryPrint(report, inventory::lossTemplate(),
                           inventory::entryLossPrintVariables(acceptedDate().toString(platform::kDateFormat), entryValues()),
                           entryIsLoss() ? QStringLiteral("BS") : QStringLiteral("BY"));
}

// ---------------------------------------------------------------------------
// Pending tab

const docs::DocumentKind& TF_Bsby::kindOf(const QString& number) const { return inventory::lossKindOf(number); }

// ---------------------------------------------------------------------------
// Query tab

inventory::LossQuery TF_Bsby::currentQuery() const {
  // Read anew from the controls at each call. The two filters are members because the dialog they
  // come from is gone by then.
  return {comType->currentIndex() != 1, queryFrom(), queryTo(), tchkKey3->text(), warehouseFilter_, handlerFilter_};
}

// The combos' key "-1" stands for no restriction and is stored as an empty string; other keys pass
// unchanged. Both filters are replaced together.
void TF_Bsby::setQueryFilters(const QString& warehouse, const QString& handler) {
  const auto filter = [](const QString& key) { return key == QLatin1String("-1") ? QString() : key; };
  warehouseFilter_ = filter(warehouse);
  handlerFilter_ = filter(handler);
}

// Departments is not among this screen's views; it leaves the switch with Detail and gets the line
// list.
Statement TF_Bsby::queryRows(QueryView view) {
  const inventory::LossQuery q = currentQuery();
  switch (view) {
    case QueryView::Documents:
      return inventory::checkedLosses(q);
    case QueryView::Summary:
      return inventory::lossSummary(q);
    case QueryView::Departments:
    case QueryView::Detail:
      break;
  }
  return inventory::lossDetails(q);
}

// Passes the current query along, so a goods' lines are looked up with the same kind, dates and
// filters as the summary.
Statement TF_Bsby::documentsOfGoods(const QString& goods) const { return inventory::lossesOfGoods(goods, currentQuery()); }

QHash<QString, QString> TF_Bsby::queryListVariables(const QString& viewName) const {
  return inventory::lossListPrintVariables(currentQuery(), viewName);
}

// Cancelling returns before the filters are touched, so the former ones stay in force. The dialog
// does not show them: it opens on its first entries, and confirming replaces both.
void TF_Bsby::advancedSearch() {
  TF_Bsby_Cx dialog(comType->currentIndex() != 1, this);
  platform::showModal(&dialog);
  if (!dialog.confirmed()) return;
  setQueryFilters(dialog.warehouse(), dialog.handler());
  searchQuery();
}
