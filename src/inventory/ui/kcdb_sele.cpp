/*
 * Edits one transfer line in memory and writes it back to wherever the request says it came from.
 * The constructor loads a stored line or proposes a new one, picks a batch under FIFO, and shows
 * it; unit and batch changes alter line_ and show it again. confirm() reads quantity and price
 * from the fields, checks the quantity, and writes by mode. filling_ keeps the program's own
 * changes to the unit combo from being taken for the operator's.
 */
#include "inventory/ui/kcdb_sele.h"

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
#include "core/rounding.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/lineeditor.h"
#include "documents/ui/dialogparts.h"
#include "documents/ui/screenfill.h"
#include "platform/messages.h"
#include "platform/numbers.h"

using documents::ui::named;
using inventory::TransferLine;

TF_Kcdb_Sele::TF_Kcdb_Sele(const TransferEditRequest& request, QWidget* parent)
    : BatchLineDialog(parent), request_(request) {
  setObjectName(QStringLiteral("TF_Kcdb_Sele"));
  setWindowTitle(QStringLiteral("商品信息(库存调拨)"));
  build();
  const bool staging = request.mode == TransferEditRequest::Mode::StageAdd ||
                       request.mode == TransferEditRequest::Mode::StageModify;
  std::optional<TransferLine> stored;
  // A new staging row has nothing stored to load. For the other modes the staging flag tells
  // storedTransferLine which kind of row the id means; if none is found, a proposal for quantity 1
  // takes its place.
  if (request.mode != TransferEditRequest::Mode::StageAdd) stored = inventory::storedTransferLine(request.id, staging);
  line_ = stored ? *stored : inventory::proposeTransferLine(request.goods, {}, request.source, 1);
  // The stock, goods details, units and batches below are all looked up by line_.goods, so the
  // code must be settled first.
  if (line_.goods.isEmpty()) line_.goods = request.goods;
  stock_ = stockQty(request.source.warehouse, line_.goods).toDouble();
  gsn->setText(line_.goods);
  if (const std::optional<documents::EditorGoods> g = documents::editorGoods(line_.goods)) {
    gname->setText(g->name);
    ggname->setText(g->spec);
    dwname->setText(g->unit);
  }
  gkc->setText(QString::number(stock_));
  // Filling the combo changes its text. Without the guard unitChanged() would run and replace the
  // unit and prices of a stored line before they were shown.
  filling_ = true;
  fillUnitCombo(comDw, line_.goods);
  filling_ = false;
  const bool fifo = books::fifoCosting();
  cxGridXjxcView->setVisible(fifo);
  showRow(pcdjh, fifo);
  showRow(tsysl, fifo);
  if (fifo) {
    lots_ = inventory::openTransferLots(line_.goods, request.source.warehouse);
    QList<QStringList> rows;
    for (const inventory::TransferLot& l : lots_)
      rows.append({l.date, l.number, QString::number(l.price), QString::number(l.remaining)});
    documents::ui::fillTable(cxGridXjxcView, rows);
    // The batch the line names while it exists, else the oldest listed.
    if (const std::optional<inventory::TransferLot> lot = inventory::recordedOrOldestLot(line_, request.source.warehouse)) {
      // A line that already names this batch is left as it is; chooseLot runs only when the number
      // or the key differs.
      if (lot->number != line_.lotNumber || lot->key != line_.lotKey) inventory::chooseLot(line_, *lot);
      tsysl->setText(QString::number(lot->remaining));
    } else {
      tsysl->setText(QStringLiteral("0"));
    }
  }
  // Comes after the batch choice, because it shows the line's batch number.
  showLine();
  const bool salePrices = inventory::transferPriceBasis() == inventory::TransferPrice::SalePrice;
  // Hiding the price does not take it out of use: confirm() reads tgpjjj in every case, so
  // showLine() has to fill it even when the row is hidden.
  showRow(tgpjjj, !salePrices && loginState().canSeeCostPrice);
  showRow(tgsj, salePrices);
  showRow(comDw, books::settingOn(QStringLiteral("cs_fzdw")));
  tsl->setFocus();
  tsl->selectAll();
}

void TF_Kcdb_Sele::showRow(QWidget* field, bool shown) { form_->setRowVisible(field, shown); }

// Must run before the constructor fills any field. Qt's default tab order follows the order in
// which widgets are created, and Enter moves along it, so moving a creation line changes the
// keyboard path.
void TF_Kcdb_Sele::build() {
  auto* page = new QVBoxLayout(this);
  auto* form = form_ = new QFormLayout;
  ggname = named<QLabel>("ggname", this);
  dwname = named<QLabel>("dwname", this);
  form->addRow(QStringLiteral("商品编号："), gsn);
  form->addRow(QStringLiteral("商品名称："), gname);
  form->addRow(QStringLiteral("规格型号："), ggname);
  form->addRow(QStringLiteral("单        位："), dwname);
  form->addRow(QStringLiteral("当前库存："), gkc);
  comDw = new QComboBox(this);
  comDw->setObjectName(QStringLiteral("comDw"));
  form->addRow(QStringLiteral("单位："), comDw);
  tgpjjj = named<FigureEdit>("tgpjjj", this);
  tgsj = named<FigureEdit>("tgsj", this);
  tgsj->setEnabled(false);
  tsl = named<QLineEdit>("tsl", this);
  form->addRow(QStringLiteral("单价："), tgpjjj);
  form->addRow(QStringLiteral("售价："), tgsj);
  form->addRow(QStringLiteral("数量："), tsl);
  tsysl = named<QLabel>("tsysl", this);
  form->addRow(QStringLiteral("批次单号："), pcdjh);
  form->addRow(QStringLiteral("可用数量："), tsysl);
  page->addLayout(form);
  addBatchTable(page);
  auto* buttons = new QHBoxLayout;
  btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnCancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* b : {btnOK, btnCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  page->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, [this] { confirm(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(comDw, &QComboBox::currentTextChanged, this, [this] {
    if (!filling_) unitChanged();
  });
}

void TF_Kcdb_Sele::showLine() {
  // Selecting the line's unit would otherwise call unitChanged(), which calls this method again.
  filling_ = true;
  tgpjjj->showFigure(line_.price, books::moneyDecimals());
  tgsj->showFigure(line_.salePrice, books::moneyDecimals());
  tsl->setText(platform::shownNumber(line_.qty));
  // A unit missing from the list gives -1, and the combo then keeps its selection.
  const int unit = comDw->findText(line_.unit);
  if (unit >= 0) comDw->setCurrentIndex(unit);
  // The line's unit, the goods' base unit until the line has one.
  if (!line_.unit.isEmpty()) dwname->setText(line_.unit);
  pcdjh->setText(line_.lotNumber);
  filling_ = false;
}

// Asks for a fresh proposal in the chosen unit and takes over the fields that depend on it: unit,
// barcode, factor and both prices. A price typed for the old unit gives way to the proposed one;
// the batch stays.
void TF_Kcdb_Sele::unitChanged() {
  double qty = 0;
  platform::readNumber(tsl->text(), &qty);
  const TransferLine proposed = inventory::proposeTransferLine(line_.goods, comDw->currentText(), request_.source, qty);
  line_.unit = proposed.unit;
  line_.barcode = proposed.barcode;
  line_.factor = proposed.factor;
  line_.price = proposed.price;
  line_.salePrice = proposed.salePrice;
  showLine();
}

void TF_Kcdb_Sele::chooseBatch(int row) {
  // Table rows were filled in the order of lots_, so the row number is also the list index.
  // Without FIFO lots_ stays empty and any row is turned down here.
  if (row < 0 || row >= lots_.size()) return;
  inventory::chooseLot(line_, lots_.at(row));
  tsysl->setText(QString::number(lots_.at(row).remaining));
  showLine();
}

bool TF_Kcdb_Sele::confirm() {
  double qty = 0;
  platform::readNumber(tsl->text(), &qty);
  line_.qty = qty;
  line_.price = tgpjjj->figure();
  // The factor goes along with the quantity because the line may be in another unit than the
  // stock. stock_ is the figure read when the dialog opened. A refusal ends the attempt with the
  // dialog still open; a question lets the operator go on.
  const inventory::QuantityVerdict v = inventory::transferQuantityVerdict(qty, line_.factor, stock_);
  if (!v.refusal.isEmpty()) {
    platform::info(v.refusal);
    return false;
  }
  if (!v.question.isEmpty() && !platform::ask(v.question)) return false;
  const QString op = loginState().operatorName;
  switch (request_.mode) {
    case TransferEditRequest::Mode::EntryLine:
    case TransferEditRequest::Mode::PendingLine: {
      const bool pending = request_.mode == TransferEditRequest::Mode::PendingLine;
      const documents::PendingChange change = inventory::rewriteTransferLine(
          request_.id, line_, pending ? documents::LinePage::Pending : documents::LinePage::Entry);
      // When the refusal closes the dialog, writtenId_ keeps its initial 0, which tells this
      // outcome from a written line.
      if (documents::ui::closeOnRefusal(this, change)) return true;
      writtenId_ = request_.id;
      break;
    }
    case TransferEditRequest::Mode::StageAdd:
      // A new row gets its id from the staging call; the other modes report the id they were
      // opened with.
      writtenId_ = inventory::stageTransferLine(line_, op);
      break;
    case TransferEditRequest::Mode::StageModify:
      inventory::restageTransferLine(request_.id, line_);
      writtenId_ = request_.id;
      break;
  }
  accept();
  return true;
}

void TF_Kcdb_Sele::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) {
    confirm();
    return;
  }
  // Enter moves to the next field instead of confirming, so a line can be filled from the keyboard
  // and finished with F5.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  QDialog::keyPressEvent(event);
}
