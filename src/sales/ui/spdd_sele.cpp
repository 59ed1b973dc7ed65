/*
 * Edits one sales order line with the customer's prices, earlier order lines and quotations at
 * hand. The constructor fixes customer, warehouse and date in context_, and each later price or
 * cost lookup uses that context. A line passes through checkLine, which may refuse or ask, and
 * acceptLine, which attaches the cost fields; both get their figures from costing. Quotations are
 * shown in a table taken over from the base dialog.
 */
#include "sales/ui/spdd_sele.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTableWidget>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "documents/draftlines.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "sales/orders.h"
#include "sales/ui/price.h"

namespace {

sales::ProposalContext spddSeleContext(const documents::ui::LineEditRequest& r) {
  // Without a draft an empty date is handed to orderLineDate, together with the target's order
  // number.
  return {r.target.partner, r.target.warehouse, sales::orderLineDate(r.target.number, r.draft ? r.draft->date() : QString())};
}

}  // namespace

TF_Spdd_Sele::TF_Spdd_Sele(const documents::ui::LineEditRequest& request, QWidget* parent)
    : LineEditorDialog({.caption = QStringLiteral("商品信息(销售订单)"),
                        .historyTab = QStringLiteral("客户订货记录"),
                        .historyDate = QStringLiteral("订货日期"),
                        .historyPrice = QStringLiteral("单价"),
                        .orderVariant = true,
                        .salePrices = true,
                        .unitPrice = customerUnitPrices(request.target.partner),
                        // The customer's last ten order lines of the goods, orders in any state.
                        .historyAllSetting = QStringLiteral("cs_activate"),
                        .historyUnchecked = true},
                       request, parent),
      context_(spddSeleContext(request)) {
  setObjectName(QStringLiteral("TF_Spdd_Sele"));
  sales::ui::addPriceLevelButton(this, fieldsLayout(), [this](double picked) {
    editorModel().setPrice(picked);
    show();
  });
  showCustomerQuotes();
}

void TF_Spdd_Sele::showCustomerQuotes() {
  // The order variant's quotation grid, filled with the customer's quotations instead.
  auto* quotes = findChild<QTableWidget*>(QStringLiteral("quotations"));
  // If the base dialog built no such table, there is nothing to refill and the tabs stay as they
  // are.
  if (!quotes) return;
  QTabWidget* pages = lowerPages();
  // removeTab takes the page out without deleting the widget, so the same table can be added again
  // below under a new title.
  if (const int at = pages->indexOf(quotes); at >= 0) pages->removeTab(at);
  // Drops every handler bound to the double click, so that a quotation is taken over only by the
  // one connected at the end of this method.
  disconnect(quotes, &QTableWidget::cellDoubleClicked, nullptr, nullptr);
  const QList<sales::CustomerQuote> rows = sales::customerQuotes(request().goodsCode, request().target.partner);
  quoteCount_ = static_cast<int>(rows.size());
  quotes->setRowCount(quoteCount_);
  for (int i = 0; i < quoteCount_; ++i) {
    const sales::CustomerQuote& q = rows[i];
    const QStringList cells{q.date,       platform::shownNumber(q.quoted), platform::shownNumber(q.presetPurchase),
                            platform::shownNumber(q.presetSale), q.quotedBy, q.note};
    for (int c = 0; c < cells.size(); ++c) quotes->setItem(i, c, new QTableWidgetItem(cells[c]));
    // The cell text is formatted for display, so the plain number is stored beside it; a double
    // click then takes over the quoted value itself and not a text parsed back.
    quotes->item(i, 1)->setData(Qt::UserRole, q.quoted);
  }
  const bool prices = loginState().canSeeSalePrice;
  // Columns 1 and 3 hold the quoted price and the preset sale price, which need the sale price
  // right. Hiding a column keeps its items, including the stored number.
  quotes->setColumnHidden(1, !prices);
  quotes->setColumnHidden(2, true);  // the preset purchase price is never shown here
  quotes->setColumnHidden(3, !prices);
  // With no quotations the tab is not added back, and the table is hidden because it still exists
  // as a widget outside the tabs.
  if (quoteCount_ == 0) {
    quotes->hide();
    return;
  }
  pages->setCurrentIndex(pages->addTab(quotes, QStringLiteral("报价记录")));
  pages->setVisible(true);
  // A quotation taken over: its price in the base unit, the tax rate kept.
  connect(quotes, &QTableWidget::cellDoubleClicked, this, [this, quotes](int row) {
    {
      // The unit is set back to the first entry with the combo's signals blocked, so no
      // unit-change handler acts before the price is set. The blocker ends with the inner braces,
      // and signals work again for the next step.
      const QSignalBlocker block(unitCombo());
      unitCombo()->setCurrentIndex(0);
    }
    editorModel().setUnitPrice(quotes->item(row, 1)->data(Qt::UserRole).toDouble());
    show();
  });
}

std::optional<TF_Spdd_Sele::OrderCosting> TF_Spdd_Sele::costing(const documents::EditedLine& line,
                                                                double need) const {
  const QString goods = request().goodsCode;
  // The proposal is fetched for the unit now on the line, so a changed unit brings its own factor
  // and prices. Without a proposal there is no costing, and both callers then reject the line.
  const std::optional<sales::LineProposal> p = sales::proposeSaleLine(context_, goods, line.unit);
  if (!p) return std::nullopt;
  // The factor is the base quantity per line unit, taken from the line itself: a quantity of 3
  // with a need of 36 gives 12. A quantity of 0 cannot be divided by, so the proposal's factor is
  // used.
  const double qty = line.values.qty;
  return OrderCosting{.proposal = *p,
                      .factor = qty != 0 ? need / qty : p->factor,
                      .baseCost = costPriceAtDate(goods, context_.warehouseSn, context_.date)};
}

bool TF_Spdd_Sele::checkLine(const documents::EditedLine& line, double need) {
  // The costing is worked out here and again in acceptLine; nothing is kept between the two calls,
  // so neither depends on figures left by the other.
  const std::optional<OrderCosting> c = costing(line, need);
  if (!c) return false;
  const sales::OrderLineVerdict v = sales::checkOrderLine({.price = line.values.price,
                                                           .discount = line.values.discount,
                                                           .qty = line.values.qty,
                                                           .factor = c->factor,
                                                           .purchasePrice = c->proposal.purchasePrice,
                                                           .cost = c->baseCost});
  // A refusal ends the check before any question is put.
  if (!v.refusal.isEmpty()) {
    platform::info(v.refusal);
    return false;
  }
  // Questions are asked in turn, and the first one declined rejects the line without asking the
  // rest.
  for (const QString& q : v.questions)
    if (!platform::ask(q)) return false;
  return true;
}

bool TF_Spdd_Sele::acceptLine(documents::EditedLine& line, double need) {
  const std::optional<OrderCosting> c = costing(line, need);
  if (!c) return false;
  const double qty = line.values.qty;
  const double factor = c->factor;
  const double baseCost = c->baseCost;
  const sales::LineProposal* p = &c->proposal;
  // The base cost is scaled to the line's unit: 2.5 per base unit with a factor of 12 gives 30.
  // The total is then formed from this rounded cost, so a quantity of 3 gives 90 before
  // roundLineTotal.
  const double cost = round8(baseCost * factor);
  const double totalCost = books::roundLineTotal(cost * qty);
  const bool newLine = request().mode == documents::ui::LineEditMode::NewGoods ||
                       request().mode == documents::ui::LineEditMode::StageAdd;
  // In that example ls_cbj is 30, the cost per line unit, and ls_cbj2 is 2.5, the cost per base
  // unit. The assignment replaces earlier extras, so anything additional must be appended
  // afterwards.
  line.lineExtras = {{QStringLiteral("ls_cbj"), cost},
                     {QStringLiteral("ls_cbj2"), round8(baseCost)},
                     {QStringLiteral("ls_zcb"), totalCost},
                     {QStringLiteral("ls_lsj"), round8(p->retailPrice)},
                     {QStringLiteral("g_zhxs"), round8(factor)}};
  // The same five figures under the staging table's names, which are not a plain change of prefix:
  // g_zhxs corresponds to ts_zhdj. A figure added to one list usually belongs in the other as
  // well.
  line.stagingExtras = {{QStringLiteral("ts_cbj"), cost},
                        {QStringLiteral("ts_cbj2"), round8(baseCost)},
                        {QStringLiteral("ts_zcb"), totalCost},
                        {QStringLiteral("ts_lsj"), round8(p->retailPrice)},
                        {QStringLiteral("ts_zhdj"), round8(factor)}};
  // Only a new line gets an empty t_zp. When an existing line is edited the field is left out, so
  // this method passes no value that could replace the one it has.
  if (newLine) {
    line.lineExtras.emplace_back(QStringLiteral("t_zp"), QString());
    line.stagingExtras.emplace_back(QStringLiteral("t_zp"), QString());
  }
  return true;
}
