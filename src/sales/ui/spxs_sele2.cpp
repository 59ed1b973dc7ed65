/*
 * Edits one gift line and writes its cost. The constructor switches the shared sale editor to
 * entering the quantity only, while the batch choice comes from SaleLineEditor. acceptLine does
 * the rest in one pass: the stock check, then the refusal or the questions, then the cost fields,
 * so no cost is written to the line until the questions have been answered Yes.
 */
#include "sales/ui/spxs_sele2.h"

#include "core/bookslinks.h"
#include "core/lookups.h"
#include "core/rounding.h"
#include "platform/messages.h"
#include "sales/giftlines.h"

using documents::ui::LineEditMode;

TF_Spxs_Sele2::TF_Spxs_Sele2(const documents::ui::LineEditRequest& request, QWidget* parent)
    : SaleLineEditor({.caption = QStringLiteral("商品信息(商品赠送)"),
                      .historyTab = QStringLiteral("客户消费该商品记录"),
                      .historyDate = QStringLiteral("销售日期"),
                      .historyPrice = QStringLiteral("销售单价"),
                      .orderVariant = false,
                      .salePrices = true,
                      .historyAllSetting = QStringLiteral("cs_activate"),
                      .historyRows = 10,
                      .historyNewestLine = true,
                      .historyUnchecked = true,
                      .quantityOnly = true},
                     request, parent) {
  setObjectName(QStringLiteral("TF_Spxs_Sele2"));
}

bool TF_Spxs_Sele2::acceptLine(documents::EditedLine& line, double need) {
  const QString goods = request().goodsCode;
  const double qty = line.values.qty;
  // A batch short of the line is topped up from the warehouse's other batches at the check.
  const double available = stockQty(request().target.warehouse, goods).toDouble();
  const sales::SaleLineVerdict v =
      sales::checkGiftLine(need, available, fifo_, books::negativeStockAllowed());
  if (!v.refusal.isEmpty()) {
    platform::info(v.refusal);
    return false;
  }
  if (!askVerdict(v)) return false;
  // The cost per base unit: the batch's price, or the date's cost price.
  const double cost = round8(fifo_ ? lotCost_ : costPriceAtDate(goods, context_.warehouseSn, context_.date));
  // A gift is in the base unit, so no factor is applied and both unit cost fields take the same
  // value: a cost of 2.5 and a quantity of 4 give 10.
  const double totalCost = books::roundLineTotal(cost * qty);
  line.lineExtras = {{QStringLiteral("ls_cbj"), cost},
                     {QStringLiteral("ls_cbj2"), cost},
                     {QStringLiteral("ls_zcb"), totalCost},
                     {QStringLiteral("gl_djh3"), lot_.number},
                     {QStringLiteral("idck"), lot_.key}};
  line.stagingExtras = {{QStringLiteral("ts_cbj"), cost},
                        {QStringLiteral("ts_cbj2"), cost},
                        {QStringLiteral("ts_zcb"), totalCost},
                        {QStringLiteral("gl_djh2"), lot_.number},
                        {QStringLiteral("idck"), lot_.key}};
  // Only a newly staged gift gets the mark, a retail price of 0 and a factor of 1, the last
  // because base units need no conversion. The appends follow the assignment above, which replaces
  // the list.
  if (request().mode == LineEditMode::StageAdd) {
    line.stagingExtras.emplace_back(QStringLiteral("t_zp"), sales::kGiftMark);
    line.stagingExtras.emplace_back(QStringLiteral("ts_lsj"), 0.0);
    line.stagingExtras.emplace_back(QStringLiteral("ts_zhdj"), 1.0);
  }
  return true;
}
