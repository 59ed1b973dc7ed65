/*
 * Provides the dialogs of the loss and overflow screen: the query filters, the editor of one line
 * and the picker that collects goods in staging rows. The picker opens the editor for a goods, or
 * skips it for a quick add, and stages the resulting line; confirming copies the staged lines into
 * the draft or the pending document. The editor stores nothing itself: it changes its own copy of
 * a line, which the caller fetches after checking accepted(). Kind and costing method decide which
 * fields the editor shows.
 */
#include "inventory/ui/bsby_dialogs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/smallroutines.h"
#include "core/ui/adminui.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/lineeditor.h"
#include "documents/openlots.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/gridcolumns.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using documents::ui::named;

namespace {

QString bsbyKindWord(bool loss) { return loss ? QStringLiteral("商品报损") : QStringLiteral("商品报溢"); }

}  // namespace

// ---------------------------------------------------------------------------
// TF_Bsby_Cx

TF_Bsby_Cx::TF_Bsby_Cx(bool loss, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("TF_Bsby_Cx"));
  setWindowTitle(loss ? QStringLiteral("库存报损查询") : QStringLiteral("库存报溢查询"));
  adminui::applyFontSize(this);
  auto* form = new QFormLayout(this);
  comCk = new QComboBox(this);
  comCk->setObjectName(QStringLiteral("comCk"));
  comUser = new QComboBox(this);
  comUser->setObjectName(QStringLiteral("comUser"));
  documents::ui::fillWarehouseFilter(comCk);
  fillEmployeeCombo(comUser, QStringLiteral("u_kc"), QStringLiteral("所有经办人"));
  // An empty combo has no entry 0, so it is left without a selection.
  comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
  form->addRow(loss ? QStringLiteral("报损仓库：") : QStringLiteral("报溢仓库："), comCk);
  form->addRow(QStringLiteral("经 办 人："), comUser);
  auto* row = new QHBoxLayout;
  row->addWidget(btnOk = adminui::button(QStringLiteral("确定(F5)"), QStringLiteral("btnOk"), this));
  row->addWidget(btnExit = adminui::button(QStringLiteral("退出(Esc)"), QStringLiteral("btnExit"), this));
  form->addRow(row);
  btnOk->setShortcut(Qt::Key_F5);
  connect(btnOk, &QPushButton::clicked, this, [this] {
    // Only this button sets the flag; leaving by Esc, the exit button or the window frame keeps it
    // false, and the caller then changes nothing.
    confirmed_ = true;
    accept();
  });
  connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// The key for all warehouses, "-1", is returned as it is; TF_Bsby::setQueryFilters() turns it into
// no filter.
QString TF_Bsby_Cx::warehouse() const { return comboKey(comCk, comCk->currentIndex()); }
QString TF_Bsby_Cx::handler() const { return comboKey(comUser, comUser->currentIndex()); }

// ---------------------------------------------------------------------------
// TF_Bsby_Sele

TF_Bsby_Sele::TF_Bsby_Sele(bool loss, const QString& warehouse, const inventory::LossLine& line, QWidget* parent)
    : BatchLineDialog(parent), loss_(loss), line_(line) {
  setObjectName(QStringLiteral("TF_Bsby_Sele"));
  setWindowTitle(QStringLiteral("商品信息(") + bsbyKindWord(loss) + QLatin1Char(')'));
  auto* page = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  page->addLayout(form);
  tsl = named<QLineEdit>("tsl", this);
  tnote = named<QLineEdit>("tnote", this);
  tnote->setMaxLength(64);
  tcbj = named<FigureEdit>("tcbj", this);
  tsysl = named<QLineEdit>("tsysl", this);
  tsysl->setReadOnly(true);
  form->addRow(QStringLiteral("商品编号："), gsn);
  form->addRow(QStringLiteral("商品名称："), gname);
  form->addRow(QStringLiteral("当前库存："), gkc);
  form->addRow(QStringLiteral("数量："), tsl);
  form->addRow(QStringLiteral("单价："), tcbj);
  form->addRow(QStringLiteral("批次单号："), pcdjh);
  form->addRow(QStringLiteral("可用数量："), tsysl);
  form->addRow(QStringLiteral("备注："), tnote);
  addBatchTable(page);
  page->addLayout(documents::ui::confirmRow(this, btnOK, btnCancel, [this] { return confirm(); }));

  const std::optional<documents::EditorGoods> g = documents::editorGoods(line.goods);
  gsn->setText(line.goods);
  // Goods that are not found leave the name blank instead of stopping the editor.
  gname->setText(g ? g->name : QString());
  gkc->setText(stockQty(warehouse, line.goods));
  // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as 0.3, not
  // 0.30000000000000004.
  tsl->setText(QString::number(line.qty, 'g', 15));
  tnote->setText(line.note);
  tcbj->showFigure(line.price, books::moneyDecimals());
  const bool fifo = books::fifoCosting();
  // A FIFO loss shows the batch fields and table, a FIFO overflow the price. Without FIFO neither
  // appears, and the price that came with the line stands.
  const bool batches = fifo && loss;
  // The price is the batch's (FIFO loss) or the proposal (moving average); only a FIFO overflow enters it.
  tcbj->setVisible(fifo && !loss);
  // The label is a widget of its own and would stay on screen if only the field were hidden.
  form->labelForField(tcbj)->setVisible(fifo && !loss);
  for (QWidget* w : {static_cast<QWidget*>(pcdjh), static_cast<QWidget*>(tsysl)}) {
    w->setVisible(batches);
    form->labelForField(w)->setVisible(batches);
  }
  cxGridXjxcView->setVisible(batches);
  if (batches) {
    const Statement st = inventory::lossBatches(line.goods, warehouse);
    // Kept as a member because chooseBatch() gets a table row: row i of the table must remain row
    // i of batches_.
    batches_ = books::select(st.sql, st.params);
    QList<QStringList> rows;
    for (int i = 0; i < batches_.size(); ++i)
      rows.append({batches_.str(i, QStringLiteral("gl_kdrq")), batches_.str(i, QStringLiteral("gl_djh")),
                   batches_.str(i, QStringLiteral("gl_dj")), batches_.str(i, QStringLiteral("gl_sysl"))});
    documents::ui::fillTable(cxGridXjxcView, rows);
    // Column 2 is gl_dj, the batch's price, shown only to operators who may see cost.
    cxGridXjxcView->setColumnHidden(2, !loginState().canSeeCostPrice);
    // The batch the line names while it is open, else the oldest listed.
    int named = -1;
    // A batch is identified by document number and id2 together, so both must match.
    for (int i = 0; i < batches_.size(); ++i)
      if (batches_.str(i, QStringLiteral("gl_djh")) == line.lotNumber &&
          batches_.integer(i, QStringLiteral("id2")) == line.lotKey)
        named = i;
    // Asked separately from the list, since the line's own batch may be absent from it.
    const std::optional<double> left = documents::lotRemaining({line.lotNumber, line.lotKey});
    // A line keeps its batch if that is listed or its remainder can still be read; line_ then
    // stays as given, price included. With 12 left, tsysl shows 12. A line without such a batch
    // takes row 0, and with no batches at all the available quantity is 0.
    if (named >= 0 || (!line.lotNumber.isEmpty() && left)) {
      pcdjh->setText(line.lotNumber);
      tsysl->setText(left ? QString::number(*left, 'g', 15) : QStringLiteral("0"));
    } else if (!batches_.empty()) {
      chooseBatch(0);
    } else {
      tsysl->setText(QStringLiteral("0"));
    }
  }
  tsl->setFocus();
  // With the quantity selected, typing replaces it at once.
  tsl->selectAll();
}

// Number, key and price describe one batch and so change together; quantity and remark stay in
// their fields until confirm(). A row outside the list is ignored: with three batches, -1 and 3 do
// nothing.
void TF_Bsby_Sele::chooseBatch(int row) {
  if (row < 0 || row >= batches_.size()) return;
  line_.lotNumber = batches_.str(row, QStringLiteral("gl_djh"));
  line_.lotKey = batches_.integer(row, QStringLiteral("id2"));
  line_.price = batches_.num(row, QStringLiteral("gl_dj"));
  pcdjh->setText(line_.lotNumber);
  tsysl->setText(batches_.str(row, QStringLiteral("gl_sysl")));
  tcbj->showFigure(line_.price, books::moneyDecimals());
}

// Builds the result on a copy, so a refusal leaves line_ and accepted_ untouched and the input can
// be corrected. Text that is not a number converts to 0 and is judged as that quantity.
bool TF_Bsby_Sele::confirm() {
  inventory::LossLine l = line_;
  l.qty = tsl->text().trimmed().toDouble();
  l.note = tnote->text().trimmed();
  // isVisibleTo() tells whether the field is shown within the dialog, even while the dialog itself
  // is not on screen. A hidden field must not overwrite the price of the batch or the proposal.
  if (tcbj->isVisibleTo(this)) l.price = tcbj->figure();
  const QString refusal = inventory::lossLineRefusal(l);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    tsl->setFocus();
    return false;
  }
  line_ = l;
  accepted_ = true;
  return true;
}

// ---------------------------------------------------------------------------
// TF_Bsby_Add

namespace {

// The settings are read while the picker is being built, so a change of them shows the next time
// it opens.
documents::ui::StockPickerLayout bsbyPickerLayout(bool loss) {
  using namespace documents::ui::columns;
  documents::ui::StockPickerLayout l;
  l.objectName = QStringLiteral("TF_Bsby_Add");
  l.caption = QStringLiteral("增加商品(") + bsbyKindWord(loss) + QLatin1Char(')');
  l.enterSearches = books::settingOn(QStringLiteral("cs_hcj"));
  if (l.enterSearches) l.searchCaption = QStringLiteral("输入商品编号或名称,回车查询：");
  const bool colour = books::settingOn(QStringLiteral("cs_cs026"));
  // One setting drives both copies, so the goods and the staged rows show or hide colour alike.
  GridColumn goodsColour = text("color_name", "颜色", 60), stagedColour = goodsColour;
  goodsColour.visible = stagedColour.visible = colour;
  GridColumn goodsCount = text("g_sn", "商品编号", 90);
  goodsCount.summary = SummaryKind::Count;
  goodsCount.summaryFormat = QStringLiteral("商品数：0");
  l.goodsColumns = {goodsCount, text("g_name", "商品名称", 160), text("dw_name", "单位", 50), text("gg_name", "规格型号"),
                    goodsColour, number("kc_sl", "库存", Q)};
  for (const char* f : {"g_sptm", "g_jm", "ck_sn", "g_kc"}) l.goodsColumns << hidden(f);
  GridColumn stagedCount = text("g_name", "商品名称", 160);
  stagedCount.summary = SummaryKind::Count;
  stagedCount.summaryFormat = QStringLiteral("商品数：0");
  l.stagedColumns = {stagedCount, text("dw_name", "单位", 50), text("gg_name", "规格型号"), stagedColour,
                     number("ts_sl", "数量", Q, true), text("ts_note", "备注", 120)};
  // Hidden, but editStaged() needs them: id finds the staging row, the others restore goods, price
  // and batch.
  for (const char* f : {"id", "g_sn", "ts_dj", "gl_djh2", "idck"}) l.stagedColumns << hidden(f);
  return l;
}

}  // namespace

TF_Bsby_Add::TF_Bsby_Add(bool loss, const QString& warehouse, documents::DraftLines* draft,
                         const QString& pendingNumber, QWidget* parent)
    : StockGoodsPicker(bsbyPickerLayout(loss), parent),
      loss_(loss),
      warehouse_(warehouse),
      draft_(draft),
      pendingNumber_(pendingNumber) {
  // Both goods lists react alike; the method called then asks activeList() which of them to read.
  for (platform::grid::DataGrid* g : {cxGridView, cxGridGoods2View})
    connect(g, &platform::grid::DataGrid::rowActivated, this, [this] {
      if (books::settingOn(QStringLiteral("cs_tmzdsc")))
        quickAdd();
      else
        pickSelected();
    });
  // Comes last, when members and connections are in place. From this constructor's body virtual
  // calls already reach goodsRows() and stagedRows() here; from the base constructor they would
  // not.
  start();
}

Statement TF_Bsby_Add::goodsRows(const QString& classCode) const { return inventory::lossGoodsList(warehouse_, classCode); }

// The editor starts from a proposed line, and only an accepted one is staged. Focus returns to the
// search key either way, ready for the next goods.
void TF_Bsby_Add::pickSelected() {
  platform::grid::DataGrid* list = activeList();
  if (list->rowCount() == 0 || list->currentRow() < 0) return;
  const QString goods = list->currentStr(QStringLiteral("g_sn"));
  TF_Bsby_Sele editor(loss_, warehouse_, inventory::proposeLossLine(loss_, goods, warehouse_), this);
  platform::showModal(&editor);
  if (editor.accepted()) {
    inventory::stageLossLine(editor.line());
    reloadStaged();
  }
  tkey->setFocus();
}

void TF_Bsby_Add::editStaged() {
  if (cxGrid1View->rowCount() == 0) return;
  const int row = cxGrid1View->currentRow();
  const inventory::LossLine line{.goods = cxGrid1View->currentStr(QStringLiteral("g_sn")),
                                 .qty = cxGrid1View->num(row, QStringLiteral("ts_sl")),
                                 .price = cxGrid1View->num(row, QStringLiteral("ts_dj")),
                                 .note = cxGrid1View->currentStr(QStringLiteral("ts_note")),
                                 .lotNumber = cxGrid1View->currentStr(QStringLiteral("gl_djh2")),
                                 .lotKey = cxGrid1View->currentValue(QStringLiteral("idck")).toLongLong()};
  TF_Bsby_Sele editor(loss_, warehouse_, line, this);
  platform::showModal(&editor);
  if (editor.accepted()) {
    // The staging row is found by its id, not by its place in the grid, and is rewritten only
    // after the editor accepted.
    inventory::restageLossLine(cxGrid1View->currentValue(QStringLiteral("id")).toLongLong(), editor.line());
    reloadStaged();
    // Puts the selection back on the edited row after the reload.
    cxGrid1View->setCurrentRow(row);
  }
  tkey->setFocus();
}

// Does the work of pickSelected() without the editor: quickLossLine() fills the line, and a
// non-empty refusal means that nothing is staged.
void TF_Bsby_Add::quickAdd() {
  platform::grid::DataGrid* list = activeList();
  if (list->rowCount() == 0 || list->currentRow() < 0) return;
  QString refusal;
  const inventory::LossLine l =
      inventory::quickLossLine(loss_, list->currentStr(QStringLiteral("g_sn")), warehouse_, &refusal);
  if (!refusal.isEmpty()) {
    platform::info(refusal);
    return;
  }
  inventory::stageLossLine(l);
  reloadStaged();
}

// The target is the draft or the pending number; with neither, nothing is copied. A refused copy
// is reported, but the dialog closes all the same.
bool TF_Bsby_Add::confirm() {
  if (draft_ || !pendingNumber_.isEmpty()) {
    // A pending document checked or deleted meanwhile takes nothing; its list is read again.
    const documents::PendingCopy copy = inventory::copyStagedLossLines(loss_, draft_, pendingNumber_);
    if (copy.refused()) platform::info(copy.refusal);
  }
  reloadStaged();
  QDialog::accept();
  return true;
}
