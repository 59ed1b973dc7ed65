/*
 * Edits one return line and ties it to a purchase batch. The constructor finds the starting batch,
 * takeLot switches to another, and acceptLine tests the quantity and writes the batch into the
 * line. lot_ and available_ belong together: under FIFO the test trusts available_ to describe
 * lot_.
 */
#include "purchasing/ui/cgth_sele.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

#include "core/bookslinks.h"
#include "core/lookups.h"
#include "platform/messages.h"

using documents::ui::LineEditMode;

TF_Cgth_Sele::TF_Cgth_Sele(const documents::ui::LineEditRequest& request, QWidget* parent)
    : LineEditorDialog({.caption = QStringLiteral("商品信息(采购退货)"),
                        .historyTab = QStringLiteral("该商品进货记录"),
                        .historyDate = QStringLiteral("供货日期"),
                        .historyPrice = QStringLiteral("采购单价"),
                        .orderVariant = false,
                        .historyKind = &docs::kind("CJ"),
                        .noteLength = 60,
                        .typedTotal = false},
                       request, parent) {
  setObjectName(QStringLiteral("TF_Cgth_Sele"));
  fifo_ = books::fifoCosting();
  const QString goods = request.goodsCode;

  // The batches must be loaded before the code below reads batchLots().
  addBatchTab(purchasing::openLots(goods, request.target.warehouse), fifo_);

  // A history row taken over: its price and quantity in the base unit, untaxed.
  connect(historyTable(), &QTableWidget::cellDoubleClicked, this, [this](int row) {
    // The unit is reset first, so the price and quantity taken over are not read in another unit.
    unitCombo()->setCurrentIndex(0);
    takeHistoryRow(row, true);
  });

  // The batch the line names, or under FIFO the oldest for a new one.
  const bool staging = request.mode == LineEditMode::StageModify;
  if (staging || request.mode == LineEditMode::Modify || request.mode == LineEditMode::PendingLine) {
    // Only the batch is taken from the stored line; if that line is not found, lot_ stays empty.
    if (const auto stored = documents::storedLine(*request.target.kind, staging, request.lineId)) lot_ = stored->lot;
  } else if (fifo_ && !batchLots().isEmpty()) {
    // Unlike the stored case, this also sets the unit price from the batch.
    takeLot(0);
  }
  showLot(lot_.number, 0);
  if (fifo_) {
    if (const std::optional<double> left = purchasing::lotRemaining(lot_)) {
      available_ = *left;
    } else {
      // The batch is gone: the current one of the list stands in for it.
      available_ = 0;
      // takeLot replaces batch, price and remaining quantity together. With no open batch left,
      // available_ stays 0.
      if (!batchLots().isEmpty()) takeLot(currentBatchRow());
    }
    showLot(lot_.number, available_);
  }
}

void TF_Cgth_Sele::takeLot(int row) {
  // A row outside the list, such as -1 for no selection, changes nothing.
  if (row < 0 || row >= batchLots().size()) return;
  const purchasing::OpenLot& l = batchLots()[row];
  {
    // Signals are held back only in this block, so the unit change triggers no handlers before the
    // batch price is set.
    const QSignalBlocker block(unitCombo());
    unitCombo()->setCurrentIndex(0);
  }
  editorModel().setUnitPrice(l.price);
  lot_ = {l.number, l.key};
  available_ = l.remaining;
  showLot(l.number, available_);
  show();
}

bool TF_Cgth_Sele::acceptLine(documents::EditedLine& line, double need) {
  // With 3 left in the batch and 10 in the warehouse, a return of 5 is tested against 3 under FIFO
  // and against 10 otherwise.
  const double stock = fifo_ ? available_ : stockQty(request().target.warehouse, request().goodsCode).toDouble();
  const purchasing::QuantityVerdict v = purchasing::returnQuantityVerdict(need, stock, fifo_);
  if (!v.refusal.isEmpty()) {
    platform::info(v.refusal);
    return false;
  }
  // A refusal ends the attempt, while a question leaves the choice to the operator; the batch is
  // written only after both are passed.
  if (!v.question.isEmpty() && !platform::ask(v.question)) return false;
  line.lot = lot_;
  return true;
}
