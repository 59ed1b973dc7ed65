/*
 * Runs the warehouse transfer document on top of StockDocumentScreen: entering the goods to move,
 * working on pending transfers and querying checked ones. The tables at the top give the base
 * class its columns, captions and inventory functions; the class adds the receiving warehouse, the
 * dialogs and the search filters. startNewDocument() creates draft_, which the picker, barcode
 * scan, import and save then share. Entry work takes its warehouse and date from the header
 * fields, pending work from the selected row. The query filters belong to the view in which they
 * were set.
 */
#include "inventory/ui/kcdb.h"

#include <QMenu>
#include <QBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/figurerights.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/ui/combos.h"
#include "documents/listfilters.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "inventory/ui/kcdb_add.h"
#include "inventory/ui/kcdb_cx.h"
#include "inventory/ui/kcdb_import.h"
#include "inventory/ui/kcdb_sele.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using documents::ui::fillCombo;

namespace {

using namespace documents::ui::columns;

// The lines of a transfer as the entry, pending and query grids show them.
QList<GridColumn> kcdbLineColumns() {
  QList<GridColumn> c = goodsFirst({number("db_dj", "单价", M), number("db_sj", "售价", M), number("db_sl", "数量", Q, true),
                                    number("db_zje", "总金额", M, true)});
  // These fields are not shown but remain part of the row, so that code can still read them by
  // name.
  for (const char* f : {"id", "gl_djh", "a_name", "g_jm", "g_pjjj", "db_zsl", "g_sptm", "gl_djh2", "idck"}) c << hidden(f);
  return c;
}

// One list serves two grids: the pending list passes false and leaves out the checker and check
// date, the query of checked transfers passes true.
QList<GridColumn> kcdbHeaderColumns(bool checked) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("dcck", "调出仓库"), text("drck", "调入仓库"),
                      text("db_dbrq", "调拨日期", 124)};
  if (checked) c << text("db_checker", "审核人", 70) << text("db_chkrq", "审核日期");
  c << text("u_name", "经办人", 70) << text("a_name", "操作员", 70) << text("db_note", "备注", 160);
  // ck_out must stay in this list although it is hidden: pendingSource() reads the sending
  // warehouse of the selected transfer from it.
  for (const char* f : {"id", "ck_out", "ck_in", "u_sn"}) c << hidden(f);
  return c;
}

QList<GridColumn> kcdbSummaryColumns() {
  return {counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), number("sl", "调拨数量", Q, true),
          number("zje", "总金额", M, true), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
          text("color_name", "颜色", 60), text("g_bz", "备注", 120)};
}

QList<GridColumn> kcdbGoodsTransferColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("db_dbrq", "调拨日期", 124), text("dcck", "调出仓库"),
          text("drck", "调入仓库"), number("db_dj", "单价", M), number("db_sj", "售价", M),
          number("db_sl", "调拨数量", Q, true), number("db_zje", "总金额", M, true), text("u_name", "经办人", 70),
          text("db_note", "备注", 120)};
}

QList<GridColumn> kcdbDetailColumns() {
  return {counted(text("gl_djh", "调拨单号", 124)), text("db_dbrq", "调拨日期", 124), text("g_sn", "商品编号", 90),
          text("g_name", "商品名称", 160), text("gg_name", "规格型号"), text("dcck", "调出仓库"), text("drck", "调入仓库"),
          number("db_dj", "单价", M), number("db_sj", "售价", M), number("db_sl", "调拨数量", Q, true),
          number("db_zje", "总金额", M, true), text("db_checker", "审核人", 70), text("db_chkrq", "审核日期"),
          text("u_name", "经办人", 70), text("a_name", "操作员", 70), text("db_note", "备注", 120)};
}

// Starts from the descriptor shared by the stock documents of kind "DB" and fills in what differs
// for a transfer. The line columns are used three times, for entry, pending and query lines, so a
// change to them shows in all three.
documents::ui::DocumentScreenDescriptor kcdbDescriptor() {
  documents::ui::DocumentScreenDescriptor s = documents::ui::stockKindDescriptor(
      docs::kind("DB"),
      {.className = QStringLiteral("TF_Kcdb"),
       .warehouseCaption = QStringLiteral("调出仓库："),
       .dateCaption = QStringLiteral("调拨日期："),
       .lineColumns = kcdbLineColumns(),
       .pendingColumns = kcdbHeaderColumns(false),
       .pendingLineColumns = kcdbLineColumns(),
       .pendingNote = documents::ui::stockPendingNote(QStringLiteral("库存调拨单")),
       .queryViews = documents::ui::stockQueryViews(kcdbHeaderColumns(true), kcdbLineColumns(), kcdbSummaryColumns(),
                                                    kcdbGoodsTransferColumns(), kcdbDetailColumns())});
  s.importCaption = QStringLiteral("从Excel导入库存调拨单(&E)");
  s.exportCaption = QStringLiteral("导出库存调拨单到Excel(&X)");
  return s;
}

// Maps the query views to their statements; queryRows() calls this object with the view and the
// current filters.
const documents::ui::QueryStatements<inventory::TransferQuery> kTransferViews{
    .documents = inventory::checkedTransfers, .summary = inventory::transferSummary, .details = inventory::transferDetails};

}  // namespace

// The functions and field names through which the base class does the transfer's work.
// pendingDateField names the same field that pendingSource() reads, so renaming it means changing
// both.
const documents::ui::StockDocumentRules kKcdbRules{.pendingRows = inventory::pendingTransfers,
                                                   .entryLines = inventory::entryTransferLines,
                                                   .linesOf = inventory::transferLinesOf,
                                                   .deletePending = inventory::deletePendingTransfer,
                                                   .deletePendingLine = inventory::deletePendingTransferLine,
                                                   .changePendingDate = inventory::changePendingTransferDate,
                                                   .documentTemplate = inventory::transferTemplate,
                                                   .pendingDateField = "db_dbrq",
                                                   .pendingNoteField = "db_note",
                                                   .pendingListNeedsCost = true};

TF_Kcdb::TF_Kcdb(QWidget* parent) : StockDocumentScreen(kcdbDescriptor(), kKcdbRules, parent) {
  // The base class calls these two hooks with pending telling which tab asked. For a pending
  // transfer the picker gets no draft but the document's number; for the entry tab it gets the
  // draft and an empty number.
  openPicker = [this](bool pending) {
    TF_Kcdb_Add dialog(pending ? TransferPickTarget{pendingSource(), nullptr, currentPendingNumber()}
                               : TransferPickTarget{entrySource(), draft_.get(), QString()},
                       this);
    platform::showModal(&dialog);
  };
  // The mode and the source are chosen by the same flag and must agree: a pending line is edited
  // against the warehouse and date of its own document, not those in the entry header.
  openLineEditor = [this](bool pending, const QString& goods, qlonglong id) {
    TF_Kcdb_Sele dialog({pending ? TransferEditRequest::Mode::PendingLine : TransferEditRequest::Mode::EntryLine, goods,
                         id, pending ? pendingSource() : entrySource()},
                        this);
    platform::showModal(&dialog);
  };
  // The line menu as the transfer names it; the panel toggle takes 'T'.
  setMenuCaptions(lineMenu, {{DocAction::AddOld, QStringLiteral("增加商品(&W)")},
                             {DocAction::ModifyLine, QStringLiteral("修改商品(&X)")},
                             {DocAction::DeleteLine, QStringLiteral("删除商品(&Y)")}});
  linePrintMenu->menuAction()->setText(QStringLiteral("打印单据(&Z)"));
  barcodePanel->setToggleAccelerator(QLatin1Char('T'));
  // The receiving warehouse beside the sending one.
  comCk2 = addHeaderCombo(QStringLiteral("comCk2"), QStringLiteral("调入仓库："), false);
  // The advanced search beside the query's search button.
  btn_Cx = new QPushButton(QStringLiteral("高级查询"), cxTab3);
  btn_Cx->setObjectName(QStringLiteral("btn_Cx"));
  // Inside a dialog an auto-default button could be pressed by Enter, which would open the
  // advanced search while the user types.
  btn_Cx->setAutoDefault(false);
  // Relies on the first item of the query tab's layout being a box layout. If it is anything else
  // the cast gives null and the button is left out of the layout.
  if (auto* search = qobject_cast<QBoxLayout*>(cxTab3->layout()->itemAt(0)->layout())) search->addWidget(btn_Cx);
  connect(btn_Cx, &QPushButton::clicked, this, [this] { advancedSearch(); });
}

// Defined here, where the type held by draft_ is complete, as destroying a unique_ptr requires.
TF_Kcdb::~TF_Kcdb() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Kcdb::startNewDocument() {
  const LoginState& s = loginState();
  fillEmployeeCombo(comUser, QStringLiteral("u_kc"));
  if (comUser->count() > 0) comUser->setCurrentIndex(0);
  fillCombo(comCk, documents::visibleWarehouses());
  fillCombo(comCk2, documents::allWarehouses());
  // Prefers the second warehouse, so that the receiver tends to differ from the sender. With three
  // entries the index is 1, with one entry 0, and with none -1, which selects nothing.
  comCk2->setCurrentIndex(comCk2->count() > 1 ? 1 : comCk2->count() - 1);
  const int ck = comCk->findText(defaultWarehouseName());
  // Takes the default warehouse if it is among the visible ones, otherwise the first entry, or no
  // selection when the list is empty.
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  tnote->clear();
  outFilter_.clear();
  inFilter_.clear();
  handlerFilter_.clear();
  // Assigning the new draft destroys the previous one together with its lines, so pointers taken
  // earlier with draft_.get() must not be kept.
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName, entryDay());
  jsn->setText(draft_->number());
  const bool salePrices = inventory::transferPriceBasis() == inventory::TransferPrice::SalePrice;
  // The price the basis does not use is no figure of the transfer; the rest as the rights say.
  applyColumnRule([salePrices](const QString& field) -> std::optional<bool> {
    if (field == QLatin1String("db_sj") && !salePrices) return false;
    if (field == QLatin1String("db_dj") && salePrices) return false;
    return figures::shown(QStringLiteral("DB"), field);
  });
  reloadLines();
}

void TF_Kcdb::reloadLines() {
  if (!draft_) return;
  // The base class refills the grid first, since the row count below must be the new one. Deleting
  // the last line therefore unlocks the warehouse again.
  StockDocumentScreen::reloadLines();
  // The sending warehouse is fixed once the transfer has lines.
  comCk->setEnabled(cxGridView->rowCount() == 0);
}

// Takes key and caption of both warehouses and the handler, plus the note, in the member order of
// TransferEntry. Several neighbours are strings, so a swapped pair would still compile.
inventory::TransferEntry TF_Kcdb::entryValues() const {
  return {comboKey(comCk, comCk->currentIndex()), comCk->currentText(),  comboKey(comCk2, comCk2->currentIndex()),
          comCk2->currentText(),                 comboKey(comUser, comUser->currentIndex()), comUser->currentText(),
          tnote->text()};
}

// The picker, line editor, barcode scan and import all get their warehouse from here. This is why
// comCk is locked while lines exist: a later change would leave lines taken from one warehouse in
// a transfer out of another.
inventory::TransferSource TF_Kcdb::entrySource() const {
  return {comboKey(comCk, comCk->currentIndex()), entryDay()};
}

inventory::TransferSource TF_Kcdb::pendingSource() const {
  // Keeps the first ten characters of the date, so a text such as "2024-03-05 14:20:00" becomes
  // "2024-03-05".
  return {cxGrid2View->currentStr(QStringLiteral("ck_out")), cxGrid2View->currentStr(QStringLiteral("db_dbrq")).left(10)};
}

documents::ui::DocumentScreen::SaveOutcome TF_Kcdb::saveDocument() {
  // The header is read once, so preparation and save work on the same values. The callback holds
  // entry by reference and must run before this method returns.
  const inventory::TransferEntry entry = entryValues();
  return runPreparedSave(inventory::prepareTransferSave(*draft_, entry), [&](const QStringList& accepted) {
    return inventory::runTransferSave(*draft_, entry, accepted);
  });
}

// The scan decides what happens to the code and asks its questions through the callback. Both a
// new line and a quantity merged into an existing one count as success for afterScan(), which also
// gets the line's id.
void TF_Kcdb::barcodeEntered(const QString& code) {
  const inventory::TransferScan r = inventory::scanTransferBarcode(
      *draft_, code, entrySource(), {barcodePanel->refusesRepeats()}, [](const QString& q) { return platform::ask(q); });
  afterScan(r.message,
            r.status == inventory::TransferScan::Status::Added || r.status == inventory::TransferScan::Status::Merged,
            r.lineId);
}

bool TF_Kcdb::prepareEntryReport(platform::report::Report& report) {
  const inventory::TransferEntry e = entryValues();
  // Compares the keys rather than the names, and stops before the report is touched.
  if (e.outWarehouse == e.inWarehouse) {
    platform::info(QStringLiteral("调出仓库与调入仓库不能相同！"));
    return false;
  }
  return prepareEntryPrint(report, inventory::transferTemplate(),
                           inventory::entryTransferPrintVariables(entryDay(), e),
                           QStringLiteral("DB"));
}

// ---------------------------------------------------------------------------
// Query tab

inventory::TransferQuery TF_Kcdb::currentQuery() const {
  return {queryFrom(), queryTo(), outFilter_, inFilter_, handlerFilter_};
}

void TF_Kcdb::setQueryFilters(const QString& out, const QString& in, const QString& handler) {
  // "-1" becomes an empty string, the form that startNewDocument() and queryRows() also use for no
  // filter.
  const auto filter = [](const QString& key) { return key == QLatin1String("-1") ? QString() : key; };
  outFilter_ = filter(out);
  inFilter_ = filter(in);
  handlerFilter_ = filter(handler);
  // Remembers the view these filters were set for; queryRows() compares against it.
  filtersView_ = queryView();
}

Statement TF_Kcdb::queryRows(QueryView view) {
  // Filters set in another view are dropped. After an advanced search in the document list,
  // switching to the summary runs without those conditions, and going back does not restore them.
  if (view != filtersView_) setQueryFilters({}, {}, {});
  return kTransferViews(view, currentQuery());
}

// Uses the same dates and filters as the current query, so the transfers listed for a goods match
// the conditions behind its summary row.
Statement TF_Kcdb::documentsOfGoods(const QString& goods) const {
  return inventory::transfersOfGoods(goods, currentQuery());
}

void TF_Kcdb::advancedSearch() {
  TF_Kcdb_Cx dialog(this);
  platform::showModal(&dialog);
  if (!dialog.confirmed()) return;
  // The filters must be stored before the search, because the statement is built from the members
  // and not from the dialog.
  setQueryFilters(dialog.outWarehouse(), dialog.inWarehouse(), dialog.handler());
  searchQuery();
}

// ---------------------------------------------------------------------------
// Actions

void TF_Kcdb::onAction(DocAction action) {
  if (action != DocAction::ImportExcel) {
    StockDocumentScreen::onAction(action);
    return;
  }
  // The import gets the draft itself and the header's warehouse and date. The lines are reloaded
  // whatever the dialog's result, which also brings the lock on comCk up to date.
  TF_Kcdb_Import dialog(draft_.get(), entrySource(), this);
  platform::showModal(&dialog);
  reloadLines();
}
