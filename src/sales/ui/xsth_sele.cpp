/*
 * Edits one line of a sales return and, under FIFO costing, ties it to the sale line the goods
 * come back from. The constructor takes that link from the stored line or from the customer's
 * sales, and a click in the sales grid changes it through takeSale. acceptLine then checks the
 * quantity against the linked sale and writes cost, retail price and link into the line.
 * saleNumber_, link_, heldCost_ and available_ describe the same sale line and have to change
 * together.
 */
#include "sales/ui/xsth_sele.h"

#include <algorithm>

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "documents/draftlines.h"
#include "documents/lineeditor.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "sales/ui/price.h"

using documents::ui::LineEditMode;
using platform::shownNumber;

namespace {

sales::ProposalContext xsthSeleContext(const documents::ui::LineEditRequest& r) {
  return {r.target.partner, r.target.warehouse,
          sales::returnLineDate(r.target.number, r.draft ? r.draft->date() : QString())};
}

QLineEdit* xsthReadOnlyField(const char* name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->setReadOnly(true);
  return e;
}

}  // namespace

TF_Xsth_Sele::TF_Xsth_Sele(const documents::ui::LineEditRequest& request, QWidget* parent)
    : LineEditorDialog({.caption = QStringLiteral("商品信息(销售退货)"),
                        .historyTab = QStringLiteral("客户消费该商品记录"),
                        .historyDate = QStringLiteral("销售日期"),
                        .historyPrice = QStringLiteral("销售单价"),
                        .orderVariant = false,
                        .historyKind = &docs::kind("XS"),
                        .noteLength = 60,
                        .typedTotal = false,
                        .salePrices = true,
                        .unitPrice = customerUnitPrices(request.target.partner)},
                       request, parent),
      context_(xsthSeleContext(request)) {
  setObjectName(QStringLiteral("TF_Xsth_Sele"));
  // fifo_ and sales_ have to be set before buildReturnFields, which uses them to show rows and
  // fill the grid. Without FIFO sales_ stays empty and takeSale has nothing to take.
  fifo_ = books::fifoCosting();
  const QString goods = request.goodsCode;
  if (fifo_) sales_ = sales::returnableSaleLines(context_.customerSn, context_.warehouseSn, goods);
  buildReturnFields();

  // A stored line keeps the sale it names, its cost and retail price; a new one starts from
  // the goods' retail price and, under FIFO, the customer's newest sale line.
  const bool staging = request.mode == LineEditMode::StageModify;
  const bool stored = staging || request.mode == LineEditMode::Modify || request.mode == LineEditMode::PendingLine;
  if (stored) {
    // The staging flag tells which kind of row lineId names, since staged and saved lines are both
    // edited here.
    const sales::StoredReturnLink s = sales::storedReturnLink(staging, request.lineId);
    saleNumber_ = s.saleNumber;
    link_ = s.link;
    heldCost_ = s.baseCost;
    retail_ = s.retailPrice;
  } else {
    const std::optional<documents::EditorGoods> g = documents::editorGoods(goods);
    // Goods that are not found give a retail price of 0.
    retail_ = g ? g->retail : 0;
  }
  tlsj->setText(shownNumber(retail_));
  if (fifo_) {
    if (!stored) {
      // Row 0 is the newest sale line. If the customer has none, takeSale returns at once and the
      // line stays without a link.
      takeSale(0);
    } else if (const std::optional<sales::SaleLineLot> l = sales::saleLineLot(saleNumber_, link_, goods)) {
      // Only the available quantity is refreshed; takeSale is not called, so the stored price and
      // discount are kept.
      available_ = boundedBySale(l->remaining);
    } else {
      // The sale line it named is gone: the current one of the list stands in for it.
      available_ = 0;
      // currentRow() is -1 while no row is current, and max(0, -1) then picks the first row. With
      // an empty list the available quantity stays at the 0 set above.
      takeSale(std::max(0, cxGridXjxcView->currentRow()));
    }
  }
  // Filled here as well because takeSale does not run for a stored line whose sale still exists.
  pcdjh->setText(saleNumber_);
  tsysl->setText(shownNumber(available_));
}

void TF_Xsth_Sele::buildReturnFields() {
  const LoginState& login = loginState();
  // The base dialog has already built its form by now, so its widgets can be found; the price edit
  // is found by its object name, which has to remain tgsj.
  auto* form = findChild<QFormLayout*>();
  auto* price = findChild<QLineEdit*>(QStringLiteral("tgsj"));
  if (auto* caption = qobject_cast<QLabel*>(form->labelForField(price))) caption->setText(QStringLiteral("退货单价："));
  btnSpsj = sales::ui::addPriceLevelButton(this, form, [this](double picked) {
    editorModel().setPrice(picked);
    show();
  });

  tlsj = xsthReadOnlyField("tlsj", this);
  form->addRow(QStringLiteral("零售价："), tlsj);
  // Row visibility can be set only after addRow, because the form must know the field first.
  form->setRowVisible(tlsj, books::settingOn(QStringLiteral("cs_lsj")));
  pcdjh = xsthReadOnlyField("pcdjh", this);
  tsysl = xsthReadOnlyField("tsysl", this);
  form->addRow(QStringLiteral("批次单号："), pcdjh);
  form->addRow(QStringLiteral("可用数量："), tsysl);
  form->setRowVisible(pcdjh, fifo_);
  form->setRowVisible(tsysl, fifo_);

  // The customer's sale lines of the goods, newest first (FIFO costing only).
  cxGridXjxcView = new QTableWidget(0, 5, this);
  cxGridXjxcView->setObjectName(QStringLiteral("cxGridXjxcView"));
  cxGridXjxcView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxGridXjxcView->setSelectionBehavior(QAbstractItemView::SelectRows);
  cxGridXjxcView->setHorizontalHeaderLabels({QStringLiteral("日期"), QStringLiteral("单据号"), QStringLiteral("单价"),
                                             QStringLiteral("当前数量"), QStringLiteral("入库数量")});
  cxGridXjxcView->setColumnHidden(2, !login.canSeeSalePrice);
  cxGridXjxcView->setColumnHidden(4, true);
  cxGridXjxcView->setRowCount(static_cast<int>(sales_.size()));
  // Grid row i stands for sales_[i], and takeSale uses the clicked row as an index into sales_.
  // Sorting the grid or removing rows from it alone would link the return to the wrong sale.
  for (int i = 0; i < sales_.size(); ++i) {
    const sales::SaleLineLot& l = sales_[i];
    const QStringList cells{l.date, l.saleNumber, shownNumber(l.price), shownNumber(l.remaining), shownNumber(l.taken)};
    for (int c = 0; c < cells.size(); ++c) cxGridXjxcView->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  connect(cxGridXjxcView, &QTableWidget::cellClicked, this, [this](int row) { takeSale(row); });
  if (fifo_) {
    // addTab returns the index of the new page, which brings the sales list to the front.
    lowerPages()->setCurrentIndex(lowerPages()->addTab(cxGridXjxcView, QStringLiteral("库存批次选择")));
    lowerPages()->setVisible(true);
  } else {
    // The table is a child of the dialog without a place in any layout, so it would be drawn over
    // the other fields if it were not hidden.
    cxGridXjxcView->hide();
  }
}

void TF_Xsth_Sele::takeSale(int row) {
  if (row < 0 || row >= sales_.size()) return;
  const sales::SaleLineLot& l = sales_[row];
  // The refund follows what the customer paid on that line: its price and its discount.
  editorModel().setPrice(l.price);
  editorModel().setDiscount(l.discount);
  saleNumber_ = l.saleNumber;
  link_ = l.link;
  // boundedBySale reads saleNumber_ and link_, so both must already name the new sale line; called
  // earlier, it would measure the previous one.
  available_ = boundedBySale(l.remaining);
  heldCost_ = l.cost;
  if (pcdjh) pcdjh->setText(saleNumber_);
  if (tsysl) tsysl->setText(shownNumber(available_));
  show();
}

QString TF_Xsth_Sele::returnNumber() const {
  return request().draft ? request().draft->number() : request().target.number;
}

// Gives 0 for new and staged lines, whose lineId does not name a saved return line. For a saved
// line the id lets its own quantity be left out of what is already taken back.
qlonglong TF_Xsth_Sele::storedLineId() const {
  const bool storedLine = request().mode == LineEditMode::Modify || request().mode == LineEditMode::PendingLine;
  return storedLine ? request().lineId : 0;
}

// The smaller figure wins: with 10 remaining on the sale line and 7 still returnable, 7 is shown.
double TF_Xsth_Sele::boundedBySale(double remaining) const {
  // What the sale line's pieces hold, less what the saved pending returns and this return's
  // other lines already take back of it: the figure acceptLine holds the line to.
  return std::min(remaining,
                  sales::returnableOfSaleLine(returnNumber(), storedLineId(), saleNumber_, link_, request().goodsCode));
}

// The limit is tested again on acceptance, since available_ is only a display. A refusal leaves
// the line unchanged and returns false.
bool TF_Xsth_Sele::acceptLine(documents::EditedLine& line, double need) {
  const QString goods = request().goodsCode;
  // A line tied to a sale line takes back no more than that line still holds.
  if (const QString beyond = sales::returnLineBeyondSale(returnNumber(), storedLineId(), saleNumber_, link_, goods, need);
      !beyond.isEmpty()) {
    platform::info(beyond);
    return false;
  }
  // With cs_fzdw off every unit counts as 1.0, so the quantity is costed as entered.
  const double factor = books::settingOn(QStringLiteral("cs_fzdw")) ? unitFactor(goods, line.unit) : 1.0;
  // Under FIFO a linked line hands over the cost held from its sale. In the other cases an empty
  // optional leaves the cost to returnLineCost.
  const sales::ReturnLineCost cost =
      sales::returnLineCost(context_, goods, factor, line.values.qty,
                            fifo_ && !saleNumber_.isEmpty() ? std::optional<double>(heldCost_) : std::nullopt);
  const double retail = round8(retail_);
  // lineExtras and stagingExtras carry the same six values under the column names of their own
  // tables, for example th_lsj and ts_lsj for the retail price. A change to one set has to be made
  // in the other too.
  line.lineExtras = {{QStringLiteral("th_cbj"), cost.unitCost},  {QStringLiteral("th_zcb"), cost.totalCost},
                     {QStringLiteral("th_lsj"), retail},         {QStringLiteral("g_zhxs"), round8(factor)},
                     {QStringLiteral("gl_djh2"), saleNumber_},   {QStringLiteral("idck"), link_}};
  line.stagingExtras = {{QStringLiteral("ts_cbj"), cost.unitCost}, {QStringLiteral("ts_zcb"), cost.totalCost},
                        {QStringLiteral("ts_lsj"), retail},        {QStringLiteral("ts_zhdj"), round8(factor)},
                        {QStringLiteral("gl_djh2"), saleNumber_},  {QStringLiteral("idck"), link_}};
  if (request().mode == LineEditMode::NewGoods) line.lineExtras.emplace_back(QStringLiteral("id2"), 0);
  return true;
}
