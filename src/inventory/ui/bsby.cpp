#include "inventory/ui/bsby.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QToolButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/printforms.h"
#include "core/printlines.h"
#include "core/rights.h"
#include "core/ui/asking.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/batchactions.h"
#include "documents/ui/modidate.h"
#include "documents/ui/printsink.h"
#include "inventory/ui/bsby_dialogs.h"
#include "platform/messages.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"
#include "purchasing/receiptprint.h"
#include "purchasing/receiptqueries.h"
#include "purchasing/ui/gridcolumns.h"
#include "purchasing/ui/screenfill.h"

using documents::ui::DocAction;
using documents::ui::QueryView;
using platform::grid::DataGrid;
using platform::grid::GridColumn;
using purchasing::ui::fillCombo;
using purchasing::ui::fillGrid;

namespace {

using namespace purchasing::ui::columns;

// Both kinds of the screen hold the same positions: entry, check, cancel.
documents::ui::ScreenRights bsbyActionRights(const docs::DocumentKind& k) {
  using A = DocAction;
  return {.module = QString::fromLatin1(k.rights.module),
          .rows = {{.actions = {A::AddOld, A::ModifyLine, A::DeleteLine, A::PendingAddLine, A::PendingModifyLine,
                                A::PendingDeleteLine, A::DeletePending},
                    .anyOf = {k.rights.entry}},
                   {.actions = {A::CheckPending, A::CheckAll}, .anyOf = {k.rights.check}},
                   {.actions = {A::CancelCheck}, .anyOf = {k.rights.cancel}},
                   {.actions = {A::PrintQueryList}, .costPrice = true},
                   {.actions = {A::ChangeHeader}, .docDate = true}},
          .hiddenDenied = true};
}

const QString kBsbyDay = QStringLiteral("yyyy-MM-dd");

QList<GridColumn> bsbyLineColumns(bool pending) {
  QList<GridColumn> c{counted(text("g_sn", "商品编号", 90)), text("g_name", "商品名称", 160)};
  if (pending) c << text("gc_name", "商品类别", 80);
  c << text("dw_name", "单位", 50) << text("gg_name", "规格型号") << text("color_name", "颜色", 60)
    << number("dj", "单价", M) << number("sl", "数量", Q, true) << number("zje", "总金额", M, true)
    << text("dnote", "备注", 120);
  for (const char* f : {"id", "gl_djh", "a_name", "gl_djh2", "idck"}) c << hidden(f);
  return c;
}

QList<GridColumn> bsbyPendingColumns() {
  return {counted(text("gl_djh", "单据号", 124)), text("rq", "开单日期", 124), text("djlx", "单据类型", 80),
          text("ck_name", "仓库名称"), text("u_name", "经办人", 70), text("a_name", "操作员", 70),
          text("dnote", "备注", 160), hidden("ck_sn")};
}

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

QList<GridColumn> bsbyLineListColumns(bool withName) {
  QList<GridColumn> c{counted(text("gl_djh", "单号", 124)), text("rq", "日期", 124), text("g_sn", "商品编号", 90)};
  if (withName) c << text("g_name", "商品名称", 160) << text("gg_name", "规格型号");
  c << number("dj", "单价", M) << number("sl", "数量", Q, true) << number("zje", "总金额", M, true)
    << text("ck_name", "仓库名称") << text("checker", "审核人", 70) << text("chkrq", "审核日期")
    << text("u_name", "经办人", 70) << text("a_name", "操作员", 70) << text("dnote", "备注", 120);
  return c;
}

documents::ui::DocumentScreenDescriptor bsbyDescriptor() {
  documents::ui::DocumentScreenDescriptor s;
  s.kind = &docs::kind("BS");
  s.className = QStringLiteral("TF_Bsby");
  s.caption = QStringLiteral("商品报损/报溢");
  s.entryCaption = QStringLiteral("报损/报溢");
  s.pendingCaption = QStringLiteral("报损/报溢审核");
  s.queryCaption = QStringLiteral("报损/报溢查询");
  s.partnerCaption = QString();
  s.warehouseCaption = QStringLiteral("仓库：");
  s.dateCaption = QStringLiteral("报损日期：");
  s.lineColumns = bsbyLineColumns(false);
  s.pendingColumns = bsbyPendingColumns();
  s.pendingLineColumns = bsbyLineColumns(true);
  s.pendingNote = QStringLiteral("说明：“待审核”的报损报溢单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                                 "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
  s.queryViews = {{QStringLiteral("rDjb"), QStringLiteral("单据表"), QStringLiteral("cxGrid2View"), bsbyDocumentColumns(),
                   QStringLiteral("cxGrid3View"), bsbyLineColumns(true)},
                  {QStringLiteral("rHzb"), QStringLiteral("汇总表"), QStringLiteral("cxGrid4View"), bsbySummaryColumns(),
                   QStringLiteral("cxGrid5View"), bsbyLineListColumns(false)},
                  {QStringLiteral("rMxb"), QStringLiteral("明细表"), QStringLiteral("cxGrid6View"),
                   bsbyLineListColumns(true), {}, {}}};
  return s;
}

}  // namespace

TF_Bsby::TF_Bsby(QWidget* parent) : DocumentScreen(bsbyDescriptor(), parent) {
  setActionRights(bsbyActionRights(*descriptor().kind));
  setObjectName(QStringLiteral("TF_Bsby"));
  button(DocAction::AddOld)->setText(QStringLiteral("添加商品(F2)"));
  button(DocAction::ChangeHeader)->setText(QStringLiteral("更改日期"));
  for (QAction* a : pendingMenu->actions())
    if (a->text() == QStringLiteral("单据审核(&W)")) a->setText(QStringLiteral("审核单据(&Y)"));
  // No partner and no money on a loss or an overflow.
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
  // The document type before the warehouse.
  comDjlx = new QComboBox(cxTab1);
  comDjlx->setObjectName(QStringLiteral("comDjlx"));
  comDjlx->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
  comDjlx->setCurrentIndex(-1);
  if (auto* header = qobject_cast<QBoxLayout*>(cxTab1->layout()->itemAt(0)->layout())) {
    const int at = std::max(0, header->indexOf(comCk) - 1);
    header->insertWidget(at, comDjlx);
    header->insertWidget(at, new QLabel(QStringLiteral("单据类型："), cxTab1));
  }
  connect(comDjlx, &QComboBox::currentIndexChanged, this, [this] { typeChanged(); });
  // The query's kind and advanced search beside its search button.
  comType = new QComboBox(cxTab3);
  comType->setObjectName(QStringLiteral("comType"));
  comType->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
  btn_Cx = new QPushButton(QStringLiteral("高级查询"), cxTab3);
  btn_Cx->setObjectName(QStringLiteral("btn_Cx"));
  btn_Cx->setAutoDefault(false);
  tchkKey3 = new QLineEdit(cxTab3);
  tchkKey3->setObjectName(QStringLiteral("tchkKey3"));
  auto* LKey3 = new QLabel(QStringLiteral("单号或单据备注："), cxTab3);
  LKey3->setObjectName(QStringLiteral("LKey3"));
  // The document list matches the document's remark, the other views the line's.
  connect(queryPages, &QStackedWidget::currentChanged, LKey3, [LKey3](int page) {
    LKey3->setText(page == 0 ? QStringLiteral("单号或单据备注：") : QStringLiteral("单号或商品备注："));
  });
  if (auto* search = qobject_cast<QBoxLayout*>(cxTab3->layout()->itemAt(0)->layout())) {
    search->insertWidget(0, comType);
    search->addWidget(LKey3);
    search->addWidget(tchkKey3);
    search->addWidget(btn_Cx);
  }
  connect(btn_Cx, &QPushButton::clicked, this, [this] { advancedSearch(); });
  connect(comType, &QComboBox::currentIndexChanged, this, [this] {
    const bool loss = comType->currentIndex() != 1;
    const QString word = loss ? QStringLiteral("报损") : QStringLiteral("报溢");
    if (DataGrid* g = queryGrid(QueryView::Documents)) {
      g->setColumnCaption(QStringLiteral("gl_djh"), word + QStringLiteral("单号"));
      g->setColumnCaption(QStringLiteral("rq"), word + QStringLiteral("日期"));
    }
    if (DataGrid* g = queryGrid(QueryView::Summary)) g->setColumnCaption(QStringLiteral("sl"), word + QStringLiteral("数量"));
    searchQuery();
  });

  connect(cxGrid2View, &DataGrid::currentRowChanged, this, [this] { loadPendingLines(); });
  connect(cxGrid2View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewPending); });
  connect(cxGrid3View, &DataGrid::rowActivated, this, [this] { trigger(DocAction::PendingModifyLine); });
  connect(cxGridView, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ModifyLine); });
  for (auto view : {QueryView::Documents, QueryView::Summary})
    if (DataGrid* g = queryGrid(view)) connect(g, &DataGrid::currentRowChanged, this, [this] { loadQueryLower(); });
  for (DataGrid* g : {queryGrid(QueryView::Documents), queryLowerGrid(QueryView::Summary), queryGrid(QueryView::Detail)})
    if (g) connect(g, &DataGrid::rowActivated, this, [this] { trigger(DocAction::ViewQueried); });
}

TF_Bsby::~TF_Bsby() = default;

// ---------------------------------------------------------------------------
// Entry tab

bool TF_Bsby::typeChosen() const { return comDjlx->currentIndex() >= 0; }
bool TF_Bsby::entryIsLoss() const { return comDjlx->currentIndex() != 1; }

void TF_Bsby::newDraft() {
  draft_ = std::make_unique<documents::DraftLines>(inventory::lossKind(entryIsLoss()), loginState().operatorName,
                                                   acceptedDate().toString(kBsbyDay));
  jsn->setText(draft_->number());
}

void TF_Bsby::startNewDocument() {
  fillEmployeeCombo(comUser, QStringLiteral("u_kc"));
  if (comUser->count() > 0) comUser->setCurrentIndex(0);
  fillCombo(comCk, purchasing::receivingWarehouses());
  const int ck = comCk->findText(defaultWarehouseName());
  comCk->setCurrentIndex(ck >= 0 ? ck : (comCk->count() > 0 ? 0 : -1));
  tnote->clear();
  warehouseFilter_.clear();
  handlerFilter_.clear();
  // The type of the document just saved stays; otherwise the operator chooses it anew.
  if (!keepType_) {
    const QSignalBlocker quiet(comDjlx);
    comDjlx->setCurrentIndex(-1);
  }
  keepType_ = false;
  newDraft();
  applyDisplayRules();
  reloadLines();
}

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

void TF_Bsby::applyDisplayRules() {
  const LoginState& s = loginState();
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  QList<DataGrid*> grids{cxGridView, cxGrid3View, cxGrid2View};
  for (auto view : {QueryView::Documents, QueryView::Summary, QueryView::Detail})
    grids << queryGrid(view) << queryLowerGrid(view);
  for (DataGrid* g : grids) {
    if (!g) continue;
    for (const auto& c : g->columns()) {
      if (c.field == QLatin1String("dj") || c.field == QLatin1String("zje")) g->setColumnVisible(c.field, s.canSeeCostPrice);
      if (c.field == QLatin1String("color_name")) g->setColumnVisible(c.field, colour);
    }
  }
}

void TF_Bsby::lockTypeAndWarehouse() {
  const bool empty = cxGridView->rowCount() == 0;
  comDjlx->setEnabled(empty);
  comCk->setEnabled(empty);
}

void TF_Bsby::reloadLines() {
  if (!draft_) return;
  const QVariant current = cxGridView->currentValue(QStringLiteral("id"));
  fillGrid(cxGridView, inventory::entryLossLines(entryIsLoss(), draft_->number(), draft_->operatorName()));
  if (current.isValid()) cxGridView->locate(QStringLiteral("id"), current);
  updateLineButtons();
  lockTypeAndWarehouse();
}

void TF_Bsby::discardDraft() {
  if (draft_) draft_->discard();
  cxGridView->clear();
}

void TF_Bsby::documentDateChanged(const QDate& date) {
  try {
    draft_->changeDate(date.toString(kBsbyDay));
  } catch (const std::exception& e) {
    platform::info(QString::fromUtf8(e.what()));
    return;
  }
  jsn->setText(draft_->number());
  reloadLines();
}

bool TF_Bsby::printNeedsSave() const { return books::settingOn(QStringLiteral("cs_bcqdy")); }

inventory::LossEntry TF_Bsby::entryValues() const {
  return {entryIsLoss(), comboKey(comCk, comCk->currentIndex()), comCk->currentText(),
          comboKey(comUser, comUser->currentIndex()), comUser->currentText(), tnote->text()};
}

documents::ui::DocumentScreen::SaveOutcome TF_Bsby::saveDocument() {
  const inventory::LossEntry entry = entryValues();
  const docs::Prepared p = inventory::prepareLossSave(*draft_, entry);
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
    r = inventory::runLossSave(*draft_, entry, p.questions);
  } catch (const std::exception& e) {
    // Rolled back: the lines stay under the draft's number and the operator may try again.
    platform::info(QString::fromUtf8(e.what()));
    return SaveOutcome::Failed;
  }
  if (!r.message.isEmpty()) platform::info(r.message);
  keepType_ = true;
  return SaveOutcome::Saved;
}

void TF_Bsby::editEntryLine() {
  if (cxGridView->rowCount() == 0) return;
  inventory::LossLine line{.goods = cxGridView->currentStr(QStringLiteral("g_sn")),
                           .qty = cxGridView->num(cxGridView->currentRow(), QStringLiteral("sl")),
                           .price = cxGridView->num(cxGridView->currentRow(), QStringLiteral("dj")),
                           .note = cxGridView->currentStr(QStringLiteral("dnote")),
                           .lotNumber = cxGridView->currentStr(QStringLiteral("gl_djh2")),
                           .lotKey = cxGridView->currentValue(QStringLiteral("idck")).toLongLong()};
  TF_Bsby_Sele dialog(entryIsLoss(), comboKey(comCk, comCk->currentIndex()), line, this);
  platform::showModal(&dialog);
  if (dialog.accepted())
    inventory::rewriteLossLine(draft_->number(), cxGridView->currentValue(QStringLiteral("id")).toLongLong(),
                               dialog.line(), false);
  reloadLines();
}

void TF_Bsby::deleteEntryLine() {
  if (cxGridView->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  draft_->removeLine(cxGridView->currentValue(QStringLiteral("id")).toLongLong());
  reloadLines();
}

void TF_Bsby::pickGoods(bool pending) {
  if (!pending) {
    if (!typeChosen()) {
      platform::info(QStringLiteral("请选择单据类型！"));
      comDjlx->setFocus();
      return;
    }
    if (comCk->count() == 0) {
      platform::info(QStringLiteral("请添加仓库信息！"));
      return;
    }
    TF_Bsby_Add dialog(entryIsLoss(), comboKey(comCk, comCk->currentIndex()), draft_.get(), QString(), this);
    platform::showModal(&dialog);
    jsn->setText(draft_->number());
    reloadLines();
    return;
  }
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  TF_Bsby_Add dialog(!number.startsWith(QLatin1String("BY")), cxGrid2View->currentStr(QStringLiteral("ck_sn")), nullptr,
                     number, this);
  platform::showModal(&dialog);
  loadPendingLines();
}

// ---------------------------------------------------------------------------
// Pending tab

void TF_Bsby::searchPending() {
  const QString number = currentPendingNumber();
  fillGrid(cxGrid2View, inventory::pendingLosses(tchkKey->text()));
  if (!number.isEmpty()) cxGrid2View->locate(QStringLiteral("gl_djh"), number);
  loadPendingLines();
}

QString TF_Bsby::currentPendingNumber() const {
  return cxGrid2View->rowCount() > 0 ? cxGrid2View->currentStr(QStringLiteral("gl_djh")) : QString();
}

void TF_Bsby::loadPendingLines() {
  const QString number = currentPendingNumber();
  for (DocAction a : {DocAction::PendingAddLine, DocAction::PendingModifyLine, DocAction::PendingDeleteLine})
    if (QPushButton* b = button(a)) b->setEnabled(!number.isEmpty() && isActionAllowed(a));
  if (number.isEmpty()) {
    cxGrid3View->clear();
    return;
  }
  const QVariant line = cxGrid3View->currentValue(QStringLiteral("id"));
  fillGrid(cxGrid3View, inventory::lossLinesOf(number));
  if (line.isValid()) cxGrid3View->locate(QStringLiteral("id"), line);
}

void TF_Bsby::editPendingLine() {
  const QString number = currentPendingNumber();
  if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
  const int row = cxGrid3View->currentRow();
  inventory::LossLine line{.goods = cxGrid3View->currentStr(QStringLiteral("g_sn")),
                           .qty = cxGrid3View->num(row, QStringLiteral("sl")),
                           .price = cxGrid3View->num(row, QStringLiteral("dj")),
                           .note = cxGrid3View->currentStr(QStringLiteral("dnote")),
                           .lotNumber = cxGrid3View->currentStr(QStringLiteral("gl_djh2")),
                           .lotKey = cxGrid3View->currentValue(QStringLiteral("idck")).toLongLong()};
  TF_Bsby_Sele dialog(!number.startsWith(QLatin1String("BY")), cxGrid2View->currentStr(QStringLiteral("ck_sn")), line,
                      this);
  platform::showModal(&dialog);
  if (dialog.accepted())
    inventory::rewriteLossLine(number, cxGrid3View->currentValue(QStringLiteral("id")).toLongLong(), dialog.line(), true);
  loadPendingLines();
}

void TF_Bsby::deletePendingLine() {
  const QString number = currentPendingNumber();
  if (number.isEmpty() || cxGrid3View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
  const purchasing::LineDeletion d =
      inventory::deletePendingLossLine(number, cxGrid3View->currentValue(QStringLiteral("id")).toLongLong());
  if (d.headerDeleted)
    searchPending();
  else
    loadPendingLines();
}

void TF_Bsby::deletePending() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (platform::ask(QStringLiteral("您确定要删除“待审核”单据吗！"))) inventory::deletePendingLoss(number);
  searchPending();
}

void TF_Bsby::checkCurrent() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  if (!platform::ask(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
  const QString precheck = approvalPrecheck(number, cxGrid2View->currentStr(QStringLiteral("rq")));
  if (precheck != QLatin1String("ok")) {
    platform::info(precheck);
    return;
  }
  docs::checkAsking(inventory::lossKindOf(number), number);
  searchPending();
}

void TF_Bsby::checkEveryPending() {
  if (cxGrid2View->rowCount() == 0) return;
  if (!platform::ask(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
    return;
  // Each kind's documents in list order; a refusal is reported and the walk goes on.
  QStringList losses, overflows;
  for (const QString& n : purchasing::ui::columnValues(cxGrid2View, QStringLiteral("gl_djh")))
    (n.startsWith(QLatin1String("BY")) ? overflows : losses) << n;
  for (bool loss : {true, false}) {
    const QStringList& numbers = loss ? losses : overflows;
    if (numbers.isEmpty()) continue;
    const documents::BatchSummary summary = documents::checkAll(inventory::lossKind(loss), numbers);
    for (const QString& m : summary.messages()) platform::info(m);
  }
  searchPending();
}

void TF_Bsby::changePendingDate() {
  const QString number = currentPendingNumber();
  if (number.isEmpty()) return;
  TF_ModiDate dialog(number, QDate::fromString(cxGrid2View->currentStr(QStringLiteral("rq")).left(10), kBsbyDay),
                     cxGrid2View->currentStr(QStringLiteral("dnote")), this);
  platform::showModal(&dialog);
  if (!dialog.saved()) return;
  // Header and lines move in one transaction; the entry tab keeps its number and lines.
  QString moved;
  try {
    moved = inventory::changePendingLossDate(number, dialog.number(), dialog.date().toString(kBsbyDay), dialog.note());
  } catch (const std::exception& e) {
    platform::info(QString::fromUtf8(e.what()));
    return;
  }
  fillGrid(cxGrid2View, inventory::pendingLosses(tchkKey->text()));
  if (!moved.isEmpty()) cxGrid2View->locate(QStringLiteral("gl_djh"), moved);
  loadPendingLines();
}

// ---------------------------------------------------------------------------
// Query tab

inventory::LossQuery TF_Bsby::currentQuery() const {
  return {comType->currentIndex() != 1, queryFrom(), queryTo(), tchkKey3->text(), warehouseFilter_, handlerFilter_};
}

void TF_Bsby::setQueryFilters(const QString& warehouse, const QString& handler) {
  const auto filter = [](const QString& key) { return key == QLatin1String("-1") ? QString() : key; };
  warehouseFilter_ = filter(warehouse);
  handlerFilter_ = filter(handler);
}

void TF_Bsby::searchQuery() {
  const inventory::LossQuery q = currentQuery();
  switch (queryView()) {
    case QueryView::Documents:
      fillGrid(queryGrid(QueryView::Documents), inventory::checkedLosses(q));
      break;
    case QueryView::Summary:
      fillGrid(queryGrid(QueryView::Summary), inventory::lossSummary(q));
      break;
    case QueryView::Detail:
      fillGrid(queryGrid(QueryView::Detail), inventory::lossDetails(q));
      break;
  }
  loadQueryLower();
}

void TF_Bsby::loadQueryLower() {
  const QueryView view = queryView();
  DataGrid* lower = queryLowerGrid(view);
  DataGrid* upper = queryGrid(view);
  if (!lower) return;
  if (upper->rowCount() == 0) {
    lower->clear();
    return;
  }
  if (view == QueryView::Documents)
    fillGrid(lower, inventory::lossLinesOf(upper->currentStr(QStringLiteral("gl_djh"))));
  else
    fillGrid(lower, inventory::lossesOfGoods(upper->currentStr(QStringLiteral("g_sn")), currentQuery()));
}

QString TF_Bsby::currentQueryNumber() const {
  const QueryView view = queryView();
  DataGrid* g = view == QueryView::Summary ? queryLowerGrid(view) : queryGrid(view);
  return g && g->rowCount() > 0 ? g->currentStr(QStringLiteral("gl_djh")) : QString();
}

void TF_Bsby::advancedSearch() {
  TF_Bsby_Cx dialog(comType->currentIndex() != 1, this);
  platform::showModal(&dialog);
  if (!dialog.confirmed()) return;
  setQueryFilters(dialog.warehouse(), dialog.handler());
  searchQuery();
}

void TF_Bsby::cancelCheck() {
  if (queryView() != QueryView::Documents) {
    platform::info(QStringLiteral("取消审核操作只能在“单据表”进行。"));
    return;
  }
  const QString number = currentQueryNumber();
  if (number.isEmpty()) return;
  if (docs::cancelAsking(inventory::lossKindOf(number), number).cancelled()) searchQuery();
}

// ---------------------------------------------------------------------------
// Printing

void TF_Bsby::printEntry(bool preview) {
  if (cxGridView->rowCount() == 0) return;
  platform::report::Report report;
  if (!report.load(inventory::lossTemplate())) return;
  const QHash<QString, QString> vars = inventory::entryLossPrintVariables(acceptedDate().toString(kBsbyDay), entryValues());
  for (auto it = vars.begin(); it != vars.end(); ++it) report.setVariable(it.key(), it.value());
  report.setVariable(QStringLiteral("djh"), draft_->number());
  report.setLines(printLines(draft_->number(), entryIsLoss() ? QStringLiteral("BS") : QStringLiteral("BY")));
  documents::ui::sendReport(report, preview ? documents::ui::PrintWay::Preview : documents::ui::PrintWay::Dialog, this);
  updateLineButtons();
}

void TF_Bsby::printStored(const QString& number) {
  if (number.isEmpty()) return;
  platform::report::Report report;
  if (prepareDocumentPrint(report, inventory::lossTemplate(), number))
    documents::ui::sendReport(report, documents::ui::PrintWay::Preview, this);
}

void TF_Bsby::printList(bool pending) {
  const docs::PrintTemplates& t = descriptor().kind->templates;
  const QueryView view = queryView();
  const char* templ = pending                        ? t.pendingList
                      : view == QueryView::Documents ? t.documentList
                      : view == QueryView::Summary   ? t.summaryList
                                                     : t.detailList;
  const QString viewName = view == QueryView::Documents ? QStringLiteral("单据表")
                           : view == QueryView::Summary ? QStringLiteral("汇总表")
                                                        : QStringLiteral("明细表");
  DataGrid* grid = pending ? cxGrid2View : queryGrid(view);
  purchasing::ui::printGridList(QString::fromLatin1(templ), grid,
                                pending ? purchasing::listPrintVariables(queryFrom(), queryTo(), false)
                                        : inventory::lossListPrintVariables(currentQuery(), viewName),
                                this);
}

// ---------------------------------------------------------------------------
// Actions, rights and settings

void TF_Bsby::onAction(DocAction action) {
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

bool TF_Bsby::isActionVisible(DocAction action) const {
  switch (action) {
    case DocAction::AddNew:
    case DocAction::ImportOrder:
    case DocAction::ImportExcel:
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
