#include "sales/ui/spxs_sele.h"

#include "core/bookslinks.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "documents/draftlines.h"
#include "documents/openlots.h"
#include "platform/messages.h"
#include "sales/lineconfirm.h"

using documents::ui::LineEditMode;

namespace {

sales::ProposalContext spxsSeleContext(const documents::ui::LineEditRequest& r) {
  return {r.target.partner, r.target.warehouse,
          sales::deliveryLineDate(r.target.number, r.draft ? r.draft->date() : QString())};
}

}  // namespace

TF_Spxs_Sele::TF_Spxs_Sele(const documents::ui::LineEditRequest& request, QWidget* parent)
    : LineEditorDialog({.caption = QStringLiteral("商品信息(商品销售)"),
                        .historyTab = QStringLiteral("客户消费该商品记录"),
                        .historyDate = QStringLiteral("销售日期"),
                        .historyPrice = QStringLiteral("销售单价"),
                        .orderVariant = false,
                        .salePrices = true,
                        .unitPrice =
                            [customer = request.target.partner](const QString& goods, const QString& unit, bool base) {
                              return base ? customerSalePrice(customer, goods).toDouble()
                                          : customerUnitSalePrice(customer, goods, unit).toDouble();
                            }},
                       request, parent),
      context_(spxsSeleContext(request)) {
  setObjectName(QStringLiteral("TF_Spxs_Sele"));
  fifo_ = books::fifoCosting();
  if (!fifo_) return;
  const bool staging = request.mode == LineEditMode::StageModify;
  const bool stored = staging || request.mode == LineEditMode::Modify || request.mode == LineEditMode::PendingLine;
  if (stored) {
    lot_ = sales::storedSaleLot(staging, request.lineId);
    if (const std::optional<double> left = documents::lotRemaining(lot_, request.goodsCode)) {
      available_ = *left;
      const QList<documents::OpenLot> open = documents::openLots(request.goodsCode, request.target.warehouse);
      for (const documents::OpenLot& l : open)
        if (l.number == lot_.number && l.key == lot_.key) lotCost_ = l.price;
      return;
    }
  }
  // A new line, or one whose batch is gone: the oldest open batch.
  const QList<documents::OpenLot> open = documents::openLots(request.goodsCode, request.target.warehouse);
  if (open.isEmpty()) {
    lot_ = {};
    return;
  }
  lot_ = {open.first().number, open.first().key};
  lotCost_ = open.first().price;
  available_ = open.first().remaining;
}

bool TF_Spxs_Sele::acceptLine(documents::EditedLine& line, double need) {
  const QString goods = request().goodsCode;
  const std::optional<sales::LineProposal> p = sales::proposeSaleLine(context_, goods, line.unit);
  if (!p) return false;
  const double qty = line.values.qty;
  const double factor = qty != 0 ? need / qty : p->factor;
  const double baseCost = fifo_ && !lot_.number.isEmpty() ? lotCost_ : (fifo_ ? 0 : p->baseCost);
  const sales::SaleLineVerdict v = sales::checkSaleLine(
      {.price = line.values.price,
       .discount = line.values.discount,
       .qty = qty,
       .factor = factor,
       .available = fifo_ ? available_ : stockQty(request().target.warehouse, goods).toDouble(),
       .fifo = fifo_,
       .negativeStock = books::settingOn(QStringLiteral("cs_kc")),
       .purchasePrice = p->purchasePrice,
       .cost = baseCost,
       .moneyDecimals = books::moneyDecimals()});
  if (!v.refusal.isEmpty()) {
    platform::info(v.refusal);
    return false;
  }
  for (const QString& q : v.questions)
    if (!platform::ask(q)) return false;
  const double cost = round8(baseCost * factor);
  const double totalCost = books::settingOn(QStringLiteral("cs_zjews")) ? roundTo(cost * qty, books::totalDecimals())
                                                                        : round8(cost * qty);
  const bool newLine = request().mode == LineEditMode::NewGoods || request().mode == LineEditMode::StageAdd;
  line.lineExtras = {{QStringLiteral("ls_cbj"), cost},          {QStringLiteral("ls_cbj2"), round8(baseCost)},
                     {QStringLiteral("ls_zcb"), totalCost},     {QStringLiteral("ls_lsj"), round8(p->retailPrice)},
                     {QStringLiteral("g_zhxs"), round8(factor)}, {QStringLiteral("gl_djh3"), lot_.number},
                     {QStringLiteral("idck"), lot_.key}};
  line.stagingExtras = {{QStringLiteral("ts_cbj"), cost},          {QStringLiteral("ts_cbj2"), round8(baseCost)},
                        {QStringLiteral("ts_zcb"), totalCost},     {QStringLiteral("ts_lsj"), round8(p->retailPrice)},
                        {QStringLiteral("ts_zhdj"), round8(factor)}, {QStringLiteral("gl_djh2"), lot_.number},
                        {QStringLiteral("idck"), lot_.key}};
  if (newLine) {
    line.lineExtras.emplace_back(QStringLiteral("t_zp"), QString());
    line.lineExtras.emplace_back(QStringLiteral("g_tmbz"), QString());
    line.stagingExtras.emplace_back(QStringLiteral("t_zp"), QString());
  }
  return true;
}
