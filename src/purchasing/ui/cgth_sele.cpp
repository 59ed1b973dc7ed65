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

namespace {

QString shown(double v) { return QString::number(v, 'f', 8).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }

}  // namespace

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
  fifo_ = books::setting(QStringLiteral("cs_cs032")) == QLatin1String("1");
  const QString goods = request.goodsCode;

  // The batch tab and its two fields.
  auto* batches = new QTableWidget(0, 4, this);
  batches->setObjectName(QStringLiteral("cxGridXjxc"));
  batches->setEditTriggers(QAbstractItemView::NoEditTriggers);
  batches->setSelectionBehavior(QAbstractItemView::SelectRows);
  batches->setHorizontalHeaderLabels({QStringLiteral("日期"), QStringLiteral("单据号"), QStringLiteral("单价"),
                                      QStringLiteral("当前数量")});
  lots_ = purchasing::openLots(goods, request.target.warehouse);
  batches->setRowCount(static_cast<int>(lots_.size()));
  for (int i = 0; i < lots_.size(); ++i) {
    const QStringList cells{lots_[i].date, lots_[i].number, shown(lots_[i].price), shown(lots_[i].remaining)};
    for (int c = 0; c < cells.size(); ++c) batches->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  lowerPages()->addTab(batches, QStringLiteral("库存批次选择"));
  connect(batches, &QTableWidget::cellClicked, this, [this](int row) { takeLot(row); });
  auto* fields = new QFormLayout;
  pcdjh = new QLineEdit(this);
  pcdjh->setObjectName(QStringLiteral("pcdjh"));
  pcdjh->setReadOnly(true);
  tsysl = new QLineEdit(QStringLiteral("0"), this);
  tsysl->setObjectName(QStringLiteral("tsysl"));
  tsysl->setReadOnly(true);
  fields->addRow(QStringLiteral("批次单号："), pcdjh);
  fields->addRow(QStringLiteral("可用数量："), tsysl);
  if (auto* root = qobject_cast<QBoxLayout*>(layout())) root->insertLayout(1, fields);

  // A history row taken over: its price and quantity in the base unit, untaxed.
  connect(historyTable(), &QTableWidget::cellDoubleClicked, this, [this](int row) {
    unitCombo()->setCurrentIndex(0);
    documents::LineEditorModel& m = editorModel();
    m.setTaxRate(0);
    m.setUnitPrice(historyTable()->item(row, 2)->text().toDouble());
    m.setQty(historyTable()->item(row, 3)->text().toDouble());
    show();
  });

  // The batch the line names, or under FIFO the oldest for a new one.
  const bool staging = request.mode == LineEditMode::StageModify;
  if (staging || request.mode == LineEditMode::Modify || request.mode == LineEditMode::PendingLine) {
    if (const auto stored = documents::storedLine(*request.target.kind, staging, request.lineId)) lot_ = stored->lot;
  } else if (fifo_ && !lots_.isEmpty()) {
    takeLot(0);
  }
  pcdjh->setText(lot_.number);
  if (fifo_) {
    lowerPages()->setCurrentWidget(batches);
    if (const std::optional<double> left = purchasing::lotRemaining(lot_, goods)) {
      available_ = *left;
    } else {
      // The batch is gone: the current one of the list stands in for it.
      available_ = 0;
      if (!lots_.isEmpty()) takeLot(std::max(0, batches->currentRow()));
    }
    tsysl->setText(shown(available_));
  } else {
    lowerPages()->removeTab(lowerPages()->indexOf(batches));
    batches->hide();
    for (QWidget* w : {static_cast<QWidget*>(pcdjh), static_cast<QWidget*>(tsysl)}) {
      w->hide();
      if (QWidget* l = fields->labelForField(w)) l->hide();
    }
  }
}

void TF_Cgth_Sele::takeLot(int row) {
  if (row < 0 || row >= lots_.size()) return;
  const purchasing::OpenLot& l = lots_[row];
  {
    const QSignalBlocker block(unitCombo());
    unitCombo()->setCurrentIndex(0);
  }
  editorModel().setUnitPrice(l.price);
  lot_ = {l.number, l.key};
  available_ = l.remaining;
  if (pcdjh) pcdjh->setText(l.number);
  if (tsysl) tsysl->setText(shown(available_));
  show();
}

bool TF_Cgth_Sele::acceptLine(documents::EditedLine& line, double need) {
  const double stock = fifo_ ? available_ : stockQty(request().target.warehouse, request().goodsCode).toDouble();
  const purchasing::QuantityVerdict v = purchasing::returnQuantityVerdict(need, stock, fifo_);
  if (!v.refusal.isEmpty()) {
    platform::info(v.refusal);
    return false;
  }
  if (!v.question.isEmpty() && !platform::ask(v.question)) return false;
  line.lot = lot_;
  return true;
}
