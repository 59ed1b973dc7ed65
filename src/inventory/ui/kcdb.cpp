#include "inventory/ui/kcdb.h"

#include <QAction>
#include <QCheckBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/numbering.h"
#include "core/oplog.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/batchactions.h"
#include "documents/ui/barcodepanel.h"
#include "documents/ui/modidate.h"
#include "documents/ui/printsink.h"
#include "inventory/ui/kcdb_add.h"
#include "inventory/ui/kcdb_cx.h"
#include "inventory/ui/kcdb_import.h"
#include "inventory/ui/kcdb_sele.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "purchasing/receiptprint.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/ui/gridcolumns.h"
#include "purchasing/ui/screenfill.h"

using documents::ui::ActionButton;
using documents::ui::DocAction;
using documents::ui::DocTab;
using documents::ui::QueryView;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using purchasing::ui::fillCombo;
using purchasing::ui::fillGrid;

namespace {

using namespace purchasing::ui::columns;

// The lines of a transfer as the entry, pending and query grids show them.
QList<GridColumn> kcdbLineColumns() {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160), text("dw_name", "单位", 50),
                      text("gg_name", "规格型号"), text("color_name", "颜色", 60), number("db_dj", "单价", M),
                      number("db_sj", "售价", M), number("db_sl", "数量", Q, true), number("db_zje", "总金额", M, true)};
  for (const char* f : {"id", "gl_djh", "a_name", "g_jm", "g_pjjj", "db_zsl", "g_sptm", "gl_djh2", "idck"}) c << hidden(f);
  return c;
}

QList<GridColumn> kcdbHeaderColumns(bool checked) {
  QList<GridColumn> c{counted(text("gl_djh", "单据号", 124)), text("dcck", "调出仓库"), text("drck", "调入仓库"),
                      text("db_dbrq", "调拨日期", 124)};
  if (checked) c << text("db_checker", "审核人", 70) << text("db_chkrq", "审核日期");
  c << text("u_name", "经办人", 70) << text("a_name", "操作员", 70) << text("db_note", "备注", 160);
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

documents::ui::DocumentScreenDescriptor kcdbDescriptor() {
  documents::ui::DocumentScreenDescriptor s;
  s.kind = &docs::kind("DB");
  s.className = QStringLiteral("TF_Kcdb");
  s.caption = QStringLiteral("库存调拨");
  s.entryCaption = QStringLiteral("库存调拨单");
  s.pendingCaption = QStringLiteral("待审核调拨单");
  s.queryCaption = QStringLiteral("库存调拨查询");
  s.partnerCaption = QString();
  s.warehouseCaption = QStringLiteral("调出仓库：");
  s.dateCaption = QStringLiteral("调拨日期：");
  s.importCaption = QStringLiteral("从Excel导入库存调拨单(&E)");
  s.exportCaption = QStringLiteral("导出库存调拨单到Excel(&X)");
  s.lineColumns = kcdbLineColumns();
  s.pendingColumns = kcdbHeaderColumns(false);
  s.pendingLineColumns = kcdbLineColumns();
  s.pendingNote = QStringLiteral("说明：“待审核”的库存调拨单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                 "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
  s.queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGridDjbView"),
                   kcdbHeaderColumns(true), QStringLiteral("cxGridDjbLinesView"), kcdbLineColumns()},
                  {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid4View"), kcdbSummaryColumns(),
                   QStringLiteral("cxGrid5View"), kcdbGoodsTransferColumns()},
                  {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid6View"), kcdbDetailColumns(), {}, {}}};
  return s;
}

const QString kKcdbDay = QStringLiteral("yyyy-MM-dd");

}  // namespace

namespace {

// Lines, check and cancel at the kind's positions; what the screen hides is never allowed.
documents::ui::ScreenRights kcdbActionRights(const docs::DocumentKind& k) {
  using A = DocAction;
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::ModifyLine, A::DeleteLine, A::ImportExcel, A::PendingAddLine,
                                A::PendingModifyLine, A::PendingDeleteLine, A::DeletePending},
                    .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck}, .anyOf = {k.rights.cancel}},
                   {.actions = {A::PrintPendingList, A::PrintQueryList}, .costPrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}},
          .hiddenDenied = true};
}

}  // namespace

TF_Kcdb::TF_Kcdb(QWidget* parent) : DocumentScreen(kcdbDescriptor(), parent) {
  setActionRights(kcdbActionRights(*descriptor().kind));
  setObjectName(QStringLiteral("TF_Kcdb"));
  button(DocAction::AddOld)->setText(QStringLiteral("添加商品(F2)"));
  button(DocAction::ChangeHeader)->setText(QStringLiteral("更改日期"));
  for (QAction* a : pendingMenu->actions())
    if (a->text() == QStringLiteral("单据审核(&W)")) a->setText(QStringLiteral("审核单据(&Y)"));
  // No partner and no money on a transfer.
  const QList<QWidget*> unused{tghs, btnSeleGhs, tyfje, tsfje, comJsfs, tsn2, tfpno, tfpje, tyf, tbzf, chkYf, tGhsName,
                               comSort, tGhsname3, ghsname};
  for (QWidget* w : unused)
    if (w) w->hide();
  const QStringList unusedCaptions{QStringLiteral("应付金额："), QStringLiteral("实付金额："), QStringLiteral("原始单号："),
                                   QStringLiteral("发票号："),   QStringLiteral("运         费："), QStringLiteral("包装费："),
                                   QStringLiteral("供货商名称："), QStringLiteral("日期排列：")};
  for (QWidget* tab : {cxTab1, cxTab2, cxTab3})
    for (QLabel* l : tab->findChildren<QLabel*>())
      if (unusedCaptions.contains(l->text()) || (l->text().isEmpty() && l != jsn && l != ghsname)) l->hide();
  if (partnerPanel) partnerPanel->hide();
  // The receiving warehouse beside the sending one.
  comCk2 = new QComboBox(cxTab1);
  comCk2->setObjectName(QStringLiteral("comCk2"));
  if (auto* header = qobject_cast<QBoxLayout*>(cxTab1->layout()->itemAt(0)->layout())) {
    const int at = header->indexOf(comCk) + 1;
    header->insertWidget(at, comCk2);
    header->insertWidget(at, new QLabel(QStringLiteral("调入仓库："), cxTab1));
  }
  // The advanced search beside the query's search button.
  btn_Cx = new QPushButton(QStringLiteral("高级查询"), cxTab3);
  btn_Cx->setObjectName(QStringLiteral("btn_Cx"));
  btn_Cx->setAutoDefault(false);
  if (auto* search = qobject_cast<QBoxLayout*>(cxTab3->layout()->itemAt(0)->layout())) search->addWidget(btn_Cx);
  connect(btn_Cx, &QPushButton::clicked, this, [this] { advancedSearch(); });

  connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { loadPendingLines(); });
  connect(cxGrid2View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewPending); });
  connect(cxGrid3View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::PendingModifyLine); });
  for (auto view : {QueryView::Documents, QueryView::Summary})
    if (DataGrid* g = queryGrid(view)) connect(g, &DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
  for (DataGrid* g : {queryGrid(QueryView::Documents), queryLowerGrid(QueryView::Summary), queryGrid(QueryView::Detail)})
    if (g) connect(g, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewQueried); });
}

TF_Kcdb::~TF_Kcdb() = default;

// ---------------------------------------------------------------------------
// Entry tab

void TF_Kcdb::startNewDocument() {
  const LoginState& s = loginState();
  fillEmployeeCombo(comUser, QStringLiteral("u_kc"));
  if (comUser->count() > 0) comUser->setCurrentIndex(0);
  fillCombo(comCk, purchasing::receivingWarehouses());
  fillCombo(comCk2, {QStringLiteral("select ck_name,ck_sn from jxc_ckxx order by id"), {}});
  comCk2->setCurrentIndex(comCk2->count() > 1 ? 1 : comCk2->count() - 1);
  const int ck = comCk->findText(defaultWarehouseName());
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  tnote->clear();
  outFilter_.clear();
  inFilter_.clear();
  handlerFilter_.clear();
  draft_ = std::make_unique<documents::DraftLines>(*descriptor().kind, s.operatorName, acceptedDate().toString(kKcdbDay));
  jsn->setText(draft_->number());
  applyDisplayRules();
  reloadLines();
}

void TF_Kcdb::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool salePrices = inventory::transferPriceBasis() == inventory::TransferPrice::SalePrice;
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  QList<DataGrid*> grids{cxGridView, cxGrid3View, cxGrid2View};
  for (auto view : {QueryView::Documents, QueryView::Summary, QueryView::Detail})
    grids << queryGrid(view) << queryLowerGrid(view);
  for (DataGrid* g : grids) {
    if (!g) continue;
    for (const auto& c : g->columns()) {
      if (c.field == QLatin1String("db_sj")) g->setColumnVisible(c.field, salePrices && s.canSeeSalePrice);
      if (c.field == QLatin1String("db_dj")) g->setColumnVisible(c.field, !salePrices && s.canSeeCostPrice);
      if (c.field == QLatin1String("db_zje") || c.field == QLatin1String("zje"))
        g->setColumnVisible(c.field, salePrices ? s.canSeeSalePrice : s.canSeeCostPrice);
      if (c.field == QLatin1String("color_name")) g->setColumnVisible(c.field, colour);
    }
  }
}

void TF_Kcdb::reloadLines() {
  if (!draft_) return;
  const QVariant current = cxGridView->currentValue(QStringLiteral("id"));
  fillGrid(cxGridView, inventory::entryTransferLines(draft_->number(), draft_->operatorName()));
  if (current.isValid()) cxGridView->locate(QStringLiteral("id"), current);
  updateLineButtons();
  // The sending warehouse is fixed once the transfer has lines.
  comCk->setEnabled(cxGridView->rowCount() == 0);
}

void TF_Kcdb::discardDraft() {
  if (draft_) draft_->discard();
  cxGridView->clear();
}

void TF_Kcdb::documentDateChanged(const QDate& date) {
  // A failed renumbering keeps the transfer as it was, and says why.
  try {
    draft_->changeDate(date.toString(kKcdbDay));
  } catch (const std::exception& e) {
    platform::info(QString::fromUtf8(e.what()));
    return;
  }
  jsn->setText(draft_->number());
  reloadLines();
}

bool TF_Kcdb::printNeedsSave() const { return books::settingOn(QStringLiteral("cs_bcqdy")); }

inventory::TransferEntry TF_Kcdb::entryValues() const {
  return {comboKey(comCk, comCk->currentIndex()), comCk->currentText(),  comboKey(comCk2, comCk2->currentIndex()),
          comCk2->currentText(),                 comboKey(comUser, comUser->currentIndex()), comUser->currentText(),
          tnote->text()};
}

inventory::TransferSource TF_Kcdb::entrySource() const {
  return {comboKey(comCk, comCk->currentIndex()), acceptedDate().toString(kKcdbDay)};
}

inventory::TransferSource TF_Kcdb::pendingSource() const {
  return {cxGrid2View->currentStr(QStringLiteral("ck_out")), cxGrid2View->currentStr(QStringLiteral("db_dbrq")).left(10)};
}

documents::ui::DocumentScreen::SaveOutcome TF_Kcdb::saveDocument() {
  const inventory::TransferEntry entry = entryValues();
  const docs::Prepared p = inventory::prepareTransferSave(*draft_, entry);
  if (p.refused() && p.questions.isEmpty()) {
    platform::info(p.refusal);
    return SaveOutcome::Refused;
  }
  for (const QString& q : p.questions)
    if (!platform::ask(q)) return SaveOutcome::Refused;
  if (p.refused()) {
    platform::info(p.refusal);
    return SaveOutcome::Refused;
  }
  purchasing::SaveResult r;
  try {
    r = inventory::runTransferSave(*draft_, entry, p.questions);
  } catch (const std::exception& e) {
    // Rolled back: the lines stay under the draft's number and the operator may try again.
    platform::info(QString::fromUtf8(e.what()));
    return SaveOutcome::Failed;
  }
  if (!r.message.isEmpty()) platform::info(r.message);
  return SaveOutcome::Saved;
}

void TF_Kcdb::barcodeEntered(const QString& code) {
  const inventory::TransferScan r = inventory::scanTransferBarcode(
      *draft_, code, entrySource(), {barcodePanel->refusesRepeats()}, [](const QString& q) { return platform::ask(q); });
  jsn->setText(draft_->number());
  barcodePanel->edit()->clear();
  if (!r.message.isEmpty()) platform::info(r.message);
  if (r.status != inventory::TransferScan::Status::Added && r.status != inventory::TransferScan::Status::Merged) return;
  reloadLines();
  cxGridView->locate(QStringLiteral("id"), r.lineId);
  if (barcodePanel->opensEditorAfterAdd()) editEntryLine();
  barcodePanel->edit()->setFocus();
}

void TF_Kcdb::editEntryLine() {
  if (cxGridView->rowCount() == 0) return;
  TF_Kcdb_Sele dialog({TransferEditRequest::Mode::EntryLine, cxGridView->currentStr(QStringLiteral("g_sn")),
                       cxGridView->currentValue(QStringLiteral("id")).toLongLong(), entrySource()},
                      this);
  platform::showModal(&dialog);
  reloadLines();
}

void TF_Kcdb::deleteEntryLine() {
  if (cxGridView->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  draft_->removeLine(cxGridView->currentValue(QStringLiteral("id")).toLongLong());
  reloadLines();
}

void TF_Kcdb::pickGoods(bool pending) {
  if (!pending && comCk->count() == 0) {
    platform::info(QStringLiteral("请添加仓库信息！"));
    return;
  }
  const QString number = currentPendingNumber();
  if (pending && number.isEmpty()) return;
  TF_Kcdb_Add dialog(pending ? TransferPickTarget{pendingSource(), nullptr, number}
                             : TransferPickTarget{entrySource(), draft_.get(), QString()},
                     this);
  platform::showModal(&dialog);
  if (pending) {
    loadPendingLines();
  } else {
    jsn->setText(draft_->number());
    reloadLines();
    if (cxGridView->rowCount() > 0) comUser->setFocus();
  }
}

// ---------------------------------------------------------------------------
// Pending tab

void TF_Kcdb::searchPending() {
  const QString number = currentPendingNumber();
  fillGrid(cxGrid2View, inventory::pendingTransfers(tchkKey->text()));
  if (!number.isEmpty()) cxGrid2View->locate(QStringLiteral("gl_djh"), number);
  loadPendingLines();
}

QString TF_Kcdb::currentPendingNumber() const {
  return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentStr(QStringLiteral("gl_djh")) : QString();
}

void TF_Kcdb::loadPendingLines() {
  const QString number = currentPendingNumber();
  for (DocAction a : {DocAction::PendingAddLine, DocAction::PendingModifyLine, DocAction::PendingDeleteLine})
    if (QPushButton* b = button(a)) b->setEnabled(!number.isEmpty() && isActionAllowed(a));
  if (number.isEmpty()) {
    cxGrid3View->clear();
    return;
  }
  const QVariant line = cxGrid3View->currentValue(QStringLiteral("id"));
  fillGrid(cxGrid3View, inventory::transferLinesOf(number));
  if (line.isValid()) cxGrid3View->locate(QStringLiteral("id"), line);
}

void TF_Kcdb::editPendingLine() {
  const QString number = currentPendingNumber();
  if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
  TF_Kcdb_Sele dialog({TransferEditRequest::Mode::PendingLine, cxGrid3View->currentStr(QStringLiteral("g_sn")),
                       cxGrid3View->currentValue(QStringLiteral("id")).toLongLong(), pendingSource()},
                      this);
  platform::showModal(&dialog);
  loadPendingLines();
}

void TF_Kcdb::deletePendingLine() {
  const QString number = currentPendingNumber();
  if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  const purchasing::LineDeletion d =
      inventory::deletePendingTransferLine(number, cxGrid3View->currentValue(QStringLiteral("id")).toLongLong());
  if (d.headerDeleted)
    searchPending();
  else
    loadPendingLines();
}

void TF_Kcdb::deletePending() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (platform::ask(QStringLiteral("您确定要删除“待审核”单据吗！"))) inventory::deletePendingTransfer(number);
  searchPending();
}

void TF_Kcdb::checkCurrent() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
  const QString precheck = approvalPrecheck(number, cxGrid2View->currentStr(QStringLiteral("db_dbrq")));
  if (precheck != QLatin1String("ok")) {
    platform::info(precheck);
    return;
  }
  docs::checkAsking(*descriptor().kind, number);
  searchPending();
}

void TF_Kcdb::checkEveryPending() {
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
    return;
  const documents::BatchSummary summary =
      documents::checkAll(*descriptor().kind, purchasing::ui::columnValues(cxGrid2View, QStringLiteral("gl_djh")));
  for (const QString& m : summary.messages()) platform::info(m);
  searchPending();
}

void TF_Kcdb::changePendingDate() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  TF_ModiDate dialog(number, QDate::fromString(cxGrid2View->currentStr(QStringLiteral("db_dbrq")).left(10), kKcdbDay),
                     cxGrid2View->currentStr(QStringLiteral("db_note")), this);
  platform::showModal(&dialog);
  if (!dialog.saved()) return;
  // Header and lines move in one transaction; the entry tab keeps its number and lines.
  QString moved;
  try {
    moved = inventory::changePendingTransferDate(number, dialog.number(), dialog.date().toString(kKcdbDay), dialog.note());
  } catch (const std::exception& e) {
    platform::info(QString::fromUtf8(e.what()));
    return;
  }
  fillGrid(cxGrid2View, inventory::pendingTransfers(tchkKey->text()));
  if (!moved.isEmpty()) cxGrid2View->locate(QStringLiteral("gl_djh"), moved);
  loadPendingLines();
}

// ---------------------------------------------------------------------------
// Query tab

inventory::TransferQuery TF_Kcdb::currentQuery() const {
  return {queryFrom(), queryTo(), outFilter_, inFilter_, handlerFilter_};
}

void TF_Kcdb::setQueryFilters(const QString& out, const QString& in, const QString& handler) {
  const auto filter = [](const QString& key) { return key == QLatin1String("-1") ? QString() : key; };
  outFilter_ = filter(out);
  inFilter_ = filter(in);
  handlerFilter_ = filter(handler);
  filtersView_ = queryView();
}

void TF_Kcdb::searchQuery() {
  if (queryView() != filtersView_) setQueryFilters({}, {}, {});
  const inventory::TransferQuery q = currentQuery();
  switch (queryView()) {
    case QueryView::Documents:
      fillGrid(queryGrid(QueryView::Documents), inventory::checkedTransfers(q));
      break;
    case QueryView::Summary:
      fillGrid(queryGrid(QueryView::Summary), inventory::transferSummary(q));
      break;
    case QueryView::Detail:
      fillGrid(queryGrid(QueryView::Detail), inventory::transferDetails(q));
      break;
  }
  loadQueryLower();
}

void TF_Kcdb::loadQueryLower() {
  const QueryView view = queryView();
  DataGrid* lower = queryLowerGrid(view);
  DataGrid* upper = queryGrid(view);
  if (!lower) return;
  if (upper->rowCount() == 0) {
    lower->clear();
    return;
  }
  if (view == QueryView::Documents)
    fillGrid(lower, inventory::transferLinesOf(upper->currentStr(QStringLiteral("gl_djh"))));
  else
    fillGrid(lower, inventory::transfersOfGoods(upper->currentStr(QStringLiteral("g_sn")), currentQuery()));
}

QString TF_Kcdb::currentQueryNumber() const {
  const QueryView view = queryView();
  DataGrid* g = view == QueryView::Summary ? queryLowerGrid(view) : queryGrid(view);
  return g && g->rowCount() > 0 ? g->currentStr(QStringLiteral("gl_djh")) : QString();
}

void TF_Kcdb::advancedSearch() {
  TF_Kcdb_Cx dialog(this);
  platform::showModal(&dialog);
  if (!dialog.confirmed()) return;
  setQueryFilters(dialog.outWarehouse(), dialog.inWarehouse(), dialog.handler());
  searchQuery();
}

void TF_Kcdb::cancelCheck() {
  if (queryView() != QueryView::Documents) {
    platform::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return;
  }
  const QString number = currentQueryNumber();
  if (number.isEmpty()) return;
  if (docs::cancelAsking(*descriptor().kind, number).cancelled()) searchQuery();
}

// ---------------------------------------------------------------------------
// Printing

void TF_Kcdb::printEntry(bool preview) {
  const inventory::TransferEntry e = entryValues();
  if (e.outWarehouse == e.inWarehouse) {
    platform::info(QStringLiteral("调出仓库与调入仓库不能相同！"));
    return;
  }
  if (cxGridView->rowCount() == 0) return;
  platform::report::Report report;
  if (!report.load(inventory::transferTemplate())) return;
  const QHash<QString, QString> vars = inventory::entryTransferPrintVariables(acceptedDate().toString(kKcdbDay), e);
  for (auto it = vars.begin(); it != vars.end(); ++it) report.setVariable(it.key(), it.value());
  report.setVariable(QStringLiteral("djh"), draft_->number());
  report.setLines(printLines(draft_->number(), QStringLiteral("DB")));
  documents::ui::sendReport(report, preview ? documents::ui::PrintWay::Preview : documents::ui::PrintWay::Dialog, this);
  updateLineButtons();
}

void TF_Kcdb::printStored(const QString& number) {
  if (number.isEmpty()) return;
  platform::report::Report report;
  if (prepareDocumentPrint(report, inventory::transferTemplate(), number))
    documents::ui::sendReport(report, documents::ui::PrintWay::Preview, this);
}

void TF_Kcdb::printList(bool pending) {
  const docs::PrintTemplates& t = descriptor().kind->templates;
  const QueryView view = queryView();
  const char* templ = pending                        ? t.pendingList
                      : view == QueryView::Documents ? t.documentList
                      : view == QueryView::Summary   ? t.summaryList
                                                     : t.detailList;
  DataGrid* grid = pending ? cxGrid2View : queryGrid(view);
  purchasing::ui::printGridList(QString::fromLatin1(templ), grid,
                                purchasing::listPrintVariables(queryFrom(), queryTo(), false), this);
}

// ---------------------------------------------------------------------------
// Actions, rights and settings

void TF_Kcdb::onAction(DocAction action) {
  switch (action) {
    case DocAction::AddOld:
      pickGoods(false);
      return;
    case DocAction::ModifyLine:
      editEntryLine();
      return;
    case DocAction::DeleteLine:
      deleteEntryLine();
      return;
    case DocAction::ImportExcel: {
      TF_Kcdb_Import dialog(draft_.get(), entrySource(), this);
      platform::showModal(&dialog);
      jsn->setText(draft_->number());
      reloadLines();
      return;
    }
    case DocAction::PickStaff:
      pickHandler();
      return;
    case DocAction::PrintDocument:
    case DocAction::PreviewDocument:
      printEntry(action == DocAction::PreviewDocument);
      return;
    case DocAction::SearchPending:
      searchPending();
      return;
    case DocAction::ViewPending:
      printStored(currentPendingNumber());
      return;
    case DocAction::DeletePending:
      deletePending();
      return;
    case DocAction::CheckPending:
      checkCurrent();
      return;
    case DocAction::CheckAll:
      checkEveryPending();
      return;
    case DocAction::ChangeHeader:
      changePendingDate();
      return;
    case DocAction::PrintPendingList:
      printList(true);
      return;
    case DocAction::PendingAddLine:
      pickGoods(true);
      return;
    case DocAction::PendingModifyLine:
      editPendingLine();
      return;
    case DocAction::PendingDeleteLine:
      deletePendingLine();
      return;
    case DocAction::SearchQuery:
      searchQuery();
      return;
    case DocAction::ViewQueried:
      printStored(currentQueryNumber());
      return;
    case DocAction::PrintQueryList:
      printList(false);
      return;
    case DocAction::CancelCheck:
      cancelCheck();
      return;
    default:
      return;
  }
}

bool TF_Kcdb::isActionVisible(DocAction action) const {
  switch (action) {
    case DocAction::AddNew:
    case DocAction::ImportOrder:
    case DocAction::KitReceipt:
    case DocAction::ChoosePartner:
    case DocAction::PickRemark:
    case DocAction::ContinuousPrint:
    case DocAction::CancelAll:
    case DocAction::HandOffReturn:
    case DocAction::HandOffIssue:
      return false;
    default:
      return true;
  }
}
