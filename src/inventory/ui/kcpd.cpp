/*
 * Runs the stocktake screen: lines are entered into a draft, saved as a pending document, checked,
 * and then queried or cancelled. The descriptor and the rules configure the general stock screen,
 * and the methods here add what a stocktake needs, such as the two totals and the bulk cancel.
 * startNewDocument() creates the draft that entry, saving, import and scanning all work on, so it
 * has to come first. A flag selects the batch stocktake's columns and captions, and the second
 * constructor lets another screen pass its own descriptor and rules.
 */
#include "inventory/ui/kcpd.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/bookslinks.h"
#include "core/formats.h"
#include "core/loginstate.h"
#include "core/rights.h"
#include "core/ui/combos.h"
#include "documents/batchactions.h"
#include "documents/ui/batchreport.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "inventory/ui/kcpd_dialogs.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using platform::grid::DataGrid;

namespace {

using namespace documents::ui::columns;

// The lines of a stocktake as the entry, pending and query grids show them.
// The batch stocktake's lines also name their batch (receipt date and document), and on the
// entry tab the goods' maker.
QList<GridColumn> kcpdLineColumns(bool withNumber, bool batches) {
  // The two flags combine: the entry grid asks for no document number, the pending and query grids
  // do. The maker column therefore depends on the number being absent, which is how the entry tab
  // is recognised here. The hidden id is needed by makeLineEditor(), which reads it from the
  // current row.
  const QList<GridColumn> goods =
      goodsSpecFirst({number("pd_sl", "盘点数量", Q, true), number("kc_sl", "库存数量", Q, true),
                      number("cysl", "差异数量", Q, true), number("pd_dj", "核算单价", M), number("pd_zje", "盈亏金额", M, true)});
  QList<GridColumn> c = withNumber ? numbered(goods) : goods;
  if (batches) {
    c << text("pd_rkrq", "入库日期", 124) << text("gl_djh2", "入库单号", 124);
    if (!withNumber) c << text("g_sccs", "生产厂商", 120);
  }
  for (const char* f : {"id", "a_name", "kc_zsl", "idck"}) c << hidden(f);
  return c;
}

// Used for the pending list and for the checked one, which adds who checked and when. Keep the
// hidden ck_sn: the picker and the line editor of a pending stocktake read their warehouse from
// it.
QList<GridColumn> kcpdHeaderColumns(bool checked) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("pd_rq", "盘点日期", 124),
                      number("pd_sl", "盘点数量", Q, true), number("kc_sl", "库存数量", Q, true),
                      number("cysl", "差异数量", Q, true), text("ck_name", "仓库名称"), text("a_name", "操作员", 70)};
  if (checked) c << text("pd_checker", "审核人", 70) << text("pd_chkrq", "审核日期");
  c << text("pd_note", "备注", 160);
  for (const char* f : {"id", "ck_sn", "u_sn"}) c << hidden(f);
  return c;
}

QList<GridColumn> kcpdDetailColumns(bool batches) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("pd_rq", "盘点日期", 124), text("g_sn", "商品编号", 90),
          text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
          text("color_name", "颜色", 60), number("pd_sl", "盘点数量", Q, true), number("kc_sl", "库存数量", Q, true),
          number("cysl", "差异数量", Q, true), number("pd_dj", "核算单价", M), number("pd_zje", "盈亏金额", M, true),
          text("ck_name", "仓库名称"), text("a_name", "操作员", 70), text("pd_checker", "审核人", 70),
          text("pd_chkrq", "审核日期")};
  // Counted from the end: the list has 16 columns, so the new one goes in at index 12, just before
  // ck_name and after the amount. Adding a column among the last four shifts this place.
  if (batches) c.insert(c.size() - 4, text("hj_name", "库位", 70));
  return c;
}

}  // namespace

documents::ui::DocumentScreenDescriptor kcpdDescriptor(bool batches) {
  // Both stocktakes are of kind PD and differ in class name, some columns and the import caption.
  // The class name also becomes the screen's object name in the constructor.
  documents::ui::DocumentScreenDescriptor s = documents::ui::stockKindDescriptor(
      docs::kind("PD"),
      {.className = batches ? QStringLiteral("TF_KcpdXc") : QStringLiteral("TF_Kcpd"),
       .warehouseCaption = QStringLiteral("盘点仓库："),
       .dateCaption = QStringLiteral("盘点日期："),
       .addOldCaption = QStringLiteral("产品添加(F2)"),
       .lineColumns = kcpdLineColumns(false, batches),
       .pendingColumns = kcpdHeaderColumns(false),
       .pendingLineColumns = kcpdLineColumns(true, batches),
       .pendingNote = QStringLiteral("说明：“待审核”的盘点单只有变成“已审核”状态后，才会使库存量发生变化。"
                                     "“已审核”状态的单据不允许再修改，“待审核”的单据允许修改"),
       // The summary view is not offered: its radio is hidden.
       .queryViews = {{QStringLiteral("rDjb3"), QStringLiteral("单据表"), QStringLiteral("cxGrid4View"),
                       kcpdHeaderColumns(true), QStringLiteral("cxGrid5View"), kcpdLineColumns(true, batches)},
                      {QStringLiteral("rHzb3"), QStringLiteral("汇总表"), QStringLiteral("cxGridHzView"),
                       kcpdDetailColumns(batches), {}, {}},
                      {QStringLiteral("rMxb3"), QStringLiteral("明细表"), QStringLiteral("cxGrid6View"),
                       kcpdDetailColumns(batches), {}, {}}}});
  // The batch stocktake has no import.
  s.importCaption = batches ? QString() : QStringLiteral("盘点数据导入");
  return s;
}

// The template is given as a function, so docs::kind is asked when the name is needed and not
// while this constant is being initialised, when statics of another source file may not be ready.
// The date and note fields must match the names in kcpdHeaderColumns().
const documents::ui::StockDocumentRules kKcpdRules{.pendingRows = inventory::pendingStocktakes,
                                                   .linesOf = inventory::stocktakeLinesOf,
                                                   .deletePending = inventory::deletePendingStocktake,
                                                   .deletePendingLine = inventory::deletePendingStocktakeLine,
                                                   .changePendingDate = inventory::changePendingStocktakeDate,
                                                   .documentTemplate = [] {
                                                     return QString::fromLatin1(docs::kind("PD").templates.document);
                                                   },
                                                   .pendingDateField = "pd_rq",
                                                   .pendingNoteField = "pd_note",
                                                   .handlerAfterPick = false};

TF_Kcpd::TF_Kcpd(QWidget* parent) : TF_Kcpd(kcpdDescriptor(false), kKcpdRules, parent) {}

TF_Kcpd::TF_Kcpd(documents::ui::DocumentScreenDescriptor desc, const documents::ui::StockDocumentRules& rules,
                 QWidget* parent)
    : StockDocumentScreen(std::move(desc), rules, parent) {
  // desc has been moved into the base by now, so everything from here on reads descriptor()
  // instead.
  documents::ui::ScreenRights rights = documents::ui::stockActionRights(*descriptor().kind, false);
  // Ties the bulk cancel to the kind's cancel right, the same one isActionVisible() asks for, so
  // that showing and enabling the button agree.
  rights.rows.push_back({.actions = {DocAction::CancelAll}, .anyOf = {descriptor().kind->rights.cancel}});
  setActionRights(rights);
  setObjectName(descriptor().className);
  button(DocAction::AddOld)->setText(descriptor().addOldCaption);
  // The pending list's menu as the stocktake names it.
  setMenuItems(pendingMenu, {{DocAction::ViewPending, QStringLiteral("查看单据(&X)")},
                             {DocAction::DeletePending, QStringLiteral("删除单据(&Y)")},
                             {DocAction::CheckPending, QStringLiteral("审核单据(&Z)")}});
  // The button may be absent, hence the test before it is renamed.
  if (QPushButton* b = button(DocAction::CancelAll)) {
    b->setText(QStringLiteral("取消盘点之后的全部单据"));
    b->setObjectName(QStringLiteral("btnUnChkAll"));
  }
  if (QPushButton* b = button(DocAction::CancelCheck)) b->setObjectName(QStringLiteral("btn_UnChk"));
  if (auto* r = findChild<QRadioButton*>(QStringLiteral("rHzb3"))) r->hide();
  // The two totals of the operator's lines under the grid.
  tkcsl = new QLineEdit(cxTab1);
  tkcsl->setObjectName(QStringLiteral("tkcsl"));
  tpdsl = new QLineEdit(cxTab1);
  tpdsl->setObjectName(QStringLiteral("tpdsl"));
  for (QLineEdit* e : {tkcsl, tpdsl}) {
    e->setReadOnly(true);
    e->setMaximumWidth(120);
  }
  auto* totals = new QHBoxLayout;
  totals->addWidget(new QLabel(QStringLiteral("库存数量："), cxTab1));
  totals->addWidget(tkcsl);
  totals->addWidget(new QLabel(QStringLiteral("盘点数量："), cxTab1));
  totals->addWidget(tpdsl);
  totals->addStretch();
  if (auto* page = qobject_cast<QBoxLayout*>(cxTab1->layout())) page->addLayout(totals);
  // The query's key: the number on the document list, the goods on the line list.
  tkey3 = addQueryKey(QStringLiteral("tkey3"), QStringLiteral("单据编号信息："), QStringLiteral("商品名称编号："));
  connect(tkey3, &QLineEdit::returnPressed, this, [this] { searchQuery(); });
  // The picker into the counted warehouse of the entry or of the pending stocktake, and the
  // line editor there (the screen's own, or the batch stocktake's).
  openPicker = [this](bool pending) {
    // The picker gets one target: a pending number with no draft, or the draft with no number.
    // Warehouse and number are read at the moment of opening, so they belong to the row then
    // current.
    const std::unique_ptr<QDialog> dialog =
        pending ? makePicker(cxGrid2View->currentStr(QStringLiteral("ck_sn")), nullptr, currentPendingNumber())
                : makePicker(entryWarehouse(), draft_.get(), QString());
    platform::showModal(dialog.get());
  };
  openLineEditor = [this](bool pending, const QString&, qlonglong) {
    // The goods and id passed in are ignored; makeLineEditor() takes both from the current row of
    // the grid chosen here.
    const std::unique_ptr<QDialog> dialog =
        makeLineEditor(pending, pending ? cxGrid3View : cxGridView,
                       pending ? cxGrid2View->currentStr(QStringLiteral("ck_sn")) : entryWarehouse());
    platform::showModal(dialog.get());
  };
}

TF_Kcpd::~TF_Kcpd() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Kcpd::startNewDocument() {
  const LoginState& s = loginState();
  resetEntryHeader(QStringLiteral("u_kc"));
  // Replaces the previous draft object. The new one is bound to the operator and the accepted
  // date, and it must exist before reloadLines(), which does nothing without a draft.
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName, acceptedDate().toString(platform::kDateFormat));
  jsn->setText(draft_->number());
  const bool cost = s.canSeeCostPrice;
  // The rule decides two fields and leaves the rest alone: without the cost right pd_dj yields
  // false and is hidden, while pd_sl yields no value and keeps its own setting. The right is
  // copied into the rule, so it is looked up anew with the next document.
  applyColumnRule([cost](const QString& field) -> std::optional<bool> {
    if (field == QLatin1String("pd_dj") || field == QLatin1String("pd_zje")) return cost;
    return std::nullopt;
  });
  reloadLines();
}

void TF_Kcpd::reloadLines() {
  if (!draft_) return;
  StockDocumentScreen::reloadLines();
  // The warehouse can be changed only while the grid is empty. entryValues() gives one warehouse
  // for the whole document, so lines entered for one must not end up under another.
  comCk->setEnabled(cxGridView->rowCount() == 0);
  updateBottomJe();
}

void TF_Kcpd::updateBottomJe() {
  // The total fields are created in the constructor, after the base class is built, so this tests
  // for them as well as for the draft.
  if (!draft_ || !tkcsl) return;
  // The sums are asked for by draft number and operator rather than added up from the grid, so
  // they cover the operator's lines however the grid is filtered.
  const inventory::StocktakeTotals t = inventory::entryStocktakeTotals(draft_->number(), draft_->operatorName());
  const QString pattern = qtyColumnDisplayFormat(books::qtyDecimals());
  tkcsl->setText(formatFloat(pattern, t.book));
  tpdsl->setText(formatFloat(pattern, t.counted));
}

QString TF_Kcpd::entryWarehouse() const { return comboKey(comCk, comCk->currentIndex()); }

Statement TF_Kcpd::entryLineRows(const QString& number, const QString& operatorName) const {
  return inventory::entryStocktakeLines(number, operatorName);
}

inventory::StocktakeEntry TF_Kcpd::entryValues() const {
  // Each combo gives its key together with the text shown. Both the save and the printed entry
  // take their values from here.
  return {entryWarehouse(), comCk->currentText(), comboKey(comUser, comUser->currentIndex()), comUser->currentText(),
          tnote->text()};
}

documents::ui::DocumentScreen::SaveOutcome TF_Kcpd::saveDocument() {
  // Read once, so that the preparation and the save work on the same values even though questions
  // may be put in between. The lambda holds references to this local, so it must not be kept after
  // the call.
  const inventory::StocktakeEntry entry = entryValues();
  return runPreparedSave(inventory::prepareStocktakeSave(*draft_, entry), [&](const QStringList& accepted) {
    return inventory::runStocktakeSave(*draft_, entry, accepted, savesTime());
  });
}

void TF_Kcpd::barcodeEntered(const QString& code) {
  // Only the status Added counts as success, and the code is handed back only for NotFound; any
  // other result passes an empty text along with its message.
  const inventory::StocktakeScan r = inventory::scanStocktakeBarcode(*draft_, code, entryWarehouse());
  // A code typed with a full-width comma keeps the part before it when it is not found.
  afterScan(r.message, r.status == inventory::StocktakeScan::Status::Added, r.lineId,
            r.status == inventory::StocktakeScan::Status::NotFound ? r.code : QString());
}

std::unique_ptr<QDialog> TF_Kcpd::makeLineEditor(bool pending, DataGrid* grid, const QString& warehouse) {
  // Goods and id come from the same current row, so they always describe one line. The caller must
  // pass the grid and the warehouse that belong to the tab named by pending.
  return std::make_unique<TF_Kcpd_Sele>(
      inventory::StocktakeEditRequest{pending ? inventory::StocktakeEditMode::Pending : inventory::StocktakeEditMode::Entry,
                                      grid->currentStr(QStringLiteral("g_sn")), warehouse,
                                      grid->currentValue(QStringLiteral("id")).toLongLong()},
      this);
}

std::unique_ptr<QDialog> TF_Kcpd::makePicker(const QString& warehouse, documents::DraftLines* draft,
                                             const QString& pendingNumber) {
  // The dialog has a Qt parent and a unique_ptr. The pointer deletes it first, and Qt then takes
  // it off the parent's list of children, so it is not deleted twice.
  return std::make_unique<TF_Kcpd_Add>(warehouse, draft, pendingNumber, this);
}

bool TF_Kcpd::prepareEntryReport(platform::report::Report& report) {
  // Prints the values now in the form with the accepted date, so the header follows the screen and
  // not a stored document.
  return prepareEntryPrint(report, QString::fromLatin1(descriptor().kind->templates.document),
                           inventory::entryStocktakePrintVariables(acceptedDate().toString(platform::kDateFormat), entryValues()),
                           QStringLiteral("PD"));
}

// ---------------------------------------------------------------------------
// Pending tab

void TF_Kcpd::checkEveryPending() {
  // An empty list ends here, before the operator is asked to confirm a check of nothing.
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
    return;
  // In list order, each stocktake on its own: a refusal (its goods moved later) is collected
  // and the walk goes on.
  const documents::BatchSummary summary =
      documents::checkAll(*descriptor().kind, documents::ui::columnValues(cxGrid2View, QStringLiteral("gl_djh")),
                          [](const QString& q) { return platform::ask(q); });
  // The list is reloaded before the report opens, so the rows behind it already show the result.
  searchPending();
  documents::ui::showBatchReport(summary);
}

// ---------------------------------------------------------------------------
// Query tab

Statement TF_Kcpd::queryRows(QueryView view) {
  // Until tkey3 has been created the search key is simply empty.
  const inventory::StocktakeQuery q{queryFrom(), queryTo(), tkey3 ? tkey3->text() : QString()};
  // The summary and the line list get the same rows, which is why both use kcpdDetailColumns() in
  // the descriptor.
  return view == QueryView::Documents ? inventory::checkedStocktakes(q) : inventory::stocktakeDetails(q);
}

void TF_Kcpd::cancelAfterLastStocktake() {
  // The bulk cancel is tied to the document list, so the other views turn it away with a message.
  if (queryView() != QueryView::Documents) {
    platform::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return;
  }
  if (queryGrid(QueryView::Documents)->rowCount() == 0) return;
  // The stocktake is looked up in the data; the row focused in the grid plays no part. The same
  // object then feeds the question and the cancel, so what the operator agrees to is what is
  // carried out.
  const inventory::LastStocktake last = inventory::lastCheckedStocktake();
  if (!last.found()) return;
  if (!platform::ask(inventory::cancelAfterLastStocktakeQuestion(last))) return;
  inventory::BulkCancel done;
  // An exception ends the action with its message, and the list is not reloaded. A refusal is an
  // ordinary result: it goes on to the reload below and is shown in place of the summary.
  try {
    done = inventory::cancelAfterLastStocktake(last);
  } catch (const std::exception& e) {
    platform::info(QString::fromUtf8(e.what()));
    return;
  }
  searchQuery();
  platform::info(done.refusal.isEmpty() ? done.summary() : done.refusal);
}

// ---------------------------------------------------------------------------
// Actions

void TF_Kcpd::onAction(DocAction action) {
  switch (action) {
    case DocAction::ImportExcel: {
      // Without a warehouse in the list there is nothing to import into, so the dialog is not
      // opened.
      if (comCk->count() == 0) return;
      TF_Kcpd_Import dialog(draft_.get(), entryWarehouse(), comCk->currentText(), this);
      platform::showModal(&dialog);
      // Done however the dialog was closed: the number is read from the draft again and the lines
      // are reloaded, which also updates the totals and locks or frees the warehouse.
      jsn->setText(draft_->number());
      reloadLines();
      return;
    }
    case DocAction::CancelAll:
      cancelAfterLastStocktake();
      return;
    default:
      // Actions not handled above belong to the general stock screen; dropping this call would
      // leave the other buttons and menu items without effect.
      StockDocumentScreen::onAction(action);
      return;
  }
}

bool TF_Kcpd::isActionVisible(DocAction action) const {
  // Shown only with the cancel right ("取消审核" is enabled by the same right).
  const docs::KindRights& rights = descriptor().kind->rights;
  if (action == DocAction::CancelAll) return hasPermission(QString::fromLatin1(rights.module), rights.cancel);
  return StockDocumentScreen::isActionVisible(action);
}
