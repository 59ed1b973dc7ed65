/*
 * Configures the delivery goods picker by filling a variant with captions, columns and callbacks
 * for the generic dialog to run. Picked goods are first staged with price context and discount,
 * and on confirmation copyDeliveryStaging moves them into the draft or a pending delivery. The
 * callbacks run long after the variant is built, so they hold copies of what they need from the
 * request.
 */
#include "sales/ui/spxs_add.h"

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "platform/messages.h"
#include "sales/linearithmetic.h"
#include "sales/salestaging.h"

// The pending page takes precedence, even if the request also carries a draft. With neither,
// nothing is copied. Only the pending copy can report a refusal here.
void copyDeliveryStaging(const documents::ui::GoodsPickRequest& r) {
  if (r.target.page == docs::DocTarget::Page::Pending) {
    const documents::PendingCopy copy = sales::copySaleStagingPending(r.target.number, loginState().operatorName);
    if (copy.refused()) platform::info(copy.refusal);
  } else if (r.draft)
    sales::copySaleStaging(*r.draft);
}

void useDeliveryGoodsList(documents::ui::GoodsPickerVariant& v) {
  // Read once per picker, so the list and the warehouse check box agree for as long as the dialog
  // is open.
  const bool negativeStock = books::negativeStockAllowed();
  v.goodsList = [negativeStock](const documents::GoodsListQuery& q) {
    return sales::deliveryGoodsList(q, negativeStock);
  };
  v.warehouseOnlyCaption = QStringLiteral("显示当前仓库的商品");
  v.partnerOnlyCaption = QStringLiteral("显示当前客户的商品");
  v.warehouseOnlyShown = negativeStock;
}

namespace {

documents::ui::GoodsPickerVariant spxsAddVariant(const documents::ui::GoodsPickRequest& request) {
  documents::ui::GoodsPickerVariant v{.caption = QStringLiteral("增加商品(商品销售)"), .editableStaging = true};
  useDeliveryGoodsList(v);
  v.priceCaption = QStringLiteral("预设售价");
  v.stagedPriceCaption = QStringLiteral("单价");
  v.salePrices = true;
  v.hintLines = {documents::ui::kMultiSelectHint};
  using S = documents::ui::StagedColumn;
  v.stagedColumns = {S::Name, S::Unit, S::Spec, S::Colour, S::Price, S::Qty, S::TaxPrice, S::Discount, S::NetPrice, S::Total};
  v.listPriceField = QStringLiteral("g_sj");
  v.stagedCellRule = sales::minimumDiscountVerdict;
  v.defaultQtyCaption = QStringLiteral("添加数量：");
  v.emphasisedDefaultQty = true;
  // Fixed when the picker opens: a discount changed afterwards reaches only the next picker.
  const double discount = sales::deliveryDiscount(request.target);
  const docs::DocTarget target = request.target;
  const QString date = request.draft ? request.draft->date() : QString();
  // Captured below as a bare pointer, so the draft must outlive the dialog; it is null when the
  // request has none.
  documents::DraftLines* draft = request.draft;
  v.stageWithDefault = [target, date, draft, discount](const QList<std::pair<QString, double>>& picked, double qty) {
    sales::SaleStagingContext c;
    c.discount = discount;
    c.proposal = {target.partner, target.warehouse, sales::deliveryLineDate(target.number, date)};
    // The staging belongs to the draft's number if there is a draft, otherwise to the document the
    // target names.
    c.number = draft ? draft->number() : target.number;
    c.operatorName = loginState().operatorName;
    if (draft) c.shortageAccepted = [draft](const QString& goods) { draft->acceptShortage(goods); };
    QList<sales::SalePick> picks;
    for (const auto& [goods, stock] : picked) picks.append({goods, stock});
    sales::stageSalePicks(c, picks, qty, [](const QString& q) { return platform::ask(q); },
                          [](const QString& m) { platform::info(m); });
  };
  v.copyStaged = copyDeliveryStaging;
  // A staged row's editor serves the delivery being entered: a shortage accepted there is its.
  v.editLine = [draft](QWidget* parent, documents::ui::LineEditRequest r) {
    // The request is taken by value so that the draft can be set without touching the caller's
    // copy.
    r.draft = draft;
    return documents::ui::dialogHooks().editLine(parent, r);
  };
  v.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
  return v;
}

}  // namespace

TF_Spxs_Add::TF_Spxs_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog(spxsAddVariant(request), request, parent) {
  setObjectName(QStringLiteral("TF_Spxs_Add"));
}
