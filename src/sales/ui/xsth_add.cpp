/*
 * Adapts the shared goods picker to sales returns; everything particular to a return is in the
 * variant built here. The picker calls back into it: goodsList supplies the goods, stageWithStock
 * puts the chosen ones into the operator's staging rows, and copyStaged moves those rows into the
 * return.
 */
#include "platform/messages.h"
#include "sales/ui/xsth_add.h"

#include "core/loginstate.h"
#include "documents/draftlines.h"
#include "sales/returnlines.h"

namespace {

// The callbacks run after this function has returned, so they capture target and context by value;
// a reference would dangle.
documents::ui::GoodsPickerVariant xsthAddVariant(const documents::ui::GoodsPickRequest& request) {
  documents::ui::GoodsPickerVariant v{.caption = QStringLiteral("增加商品(销售退货)"), .editableStaging = false};
  const docs::DocTarget target = request.target;
  const sales::ProposalContext context{target.partner, target.warehouse,
                                       sales::returnLineDate(target.number, request.draft ? request.draft->date()
                                                                                          : QString())};
  v.goodsList = [target](const documents::GoodsListQuery& q) {
    return sales::salesReturnGoodsList({.customer = target.partner,
                                        .warehouse = target.warehouse,
                                        .soldOnly = sales::returnSoldGoodsOnly(),
                                        .goodsClass = q.goodsClass,
                                        .sortColumn = q.sortColumn,
                                        .descending = q.descending});
  };
  // Only the goods codes are passed on; the quantities in the pairs are not used.
  v.stageWithStock = [context](const QList<std::pair<QString, double>>& picked) {
    QStringList goods;
    for (const auto& pick : picked) goods << pick.first;
    sales::stageReturnPicks(context, loginState().operatorName, goods);
  };
  v.copyStaged = [](const documents::ui::GoodsPickRequest& r) {
    // The pending page is tested first, so a pending return is the destination even when a draft
    // exists. A refused copy is reported to the operator.
    if (r.target.page == docs::DocTarget::Page::Pending) {
      const documents::PendingCopy copy = sales::copyReturnStagingPending(r.target.number, loginState().operatorName);
      if (copy.refused()) platform::info(copy.refusal);
    } else if (r.draft)
      sales::copyReturnStaging(*r.draft);
  };
  v.stagedPriceCaption = QStringLiteral("价格");
  v.salePrices = true;
  v.hintLines = {documents::ui::kMultiSelectHint};
  using S = documents::ui::StagedColumn;
  v.stagedColumns = {S::Name, S::Unit, S::Spec, S::Colour, S::Price, S::Discount, S::TaxPrice, S::Qty, S::Total};
  return v;
}

}  // namespace

TF_Xsth_Add::TF_Xsth_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog(xsthAddVariant(request), request, parent) {
  setObjectName(QStringLiteral("TF_Xsth_Add"));
}
