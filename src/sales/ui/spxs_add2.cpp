/*
 * Configures the gift picker for deliveries, built on the same generic dialog as the ordinary
 * goods picker. Gifts are staged one by one under the gift rules or through their own line editor,
 * then confirmed by the copyDeliveryStaging that the ordinary picker uses, so both reach the draft
 * or pending delivery the same way.
 */
#include "sales/ui/spxs_add2.h"

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/draftlines.h"
#include "platform/messages.h"
#include "platform/ui/modalhost.h"
#include "sales/giftlines.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_sele2.h"

namespace {

documents::ui::GoodsPickerVariant spxsAdd2Variant(const documents::ui::GoodsPickRequest& request) {
  documents::ui::GoodsPickerVariant v{.caption = QStringLiteral("增加商品(商品赠送)"), .editableStaging = false};
  v.goodsList = [](const documents::GoodsListQuery& q) {
    // The stock setting is read at each query, not once per picker.
    return sales::giftGoodsList(q, books::negativeStockAllowed());
  };
  const docs::DocTarget target = request.target;
  // Empty without a draft; the target's number then goes to deliveryLineDate with no date beside
  // it.
  const QString date = request.draft ? request.draft->date() : QString();
  // A quick-added gift: one unit, the stock question or refusal of the gift rules.
  v.stageWithStock = [target, date](const QList<std::pair<QString, double>>& picked) {
    // One context serves the whole pick, so its gifts share customer, warehouse and date.
    const sales::ProposalContext c{target.partner, target.warehouse, sales::deliveryLineDate(target.number, date)};
    for (const auto& [goods, stock] : picked)
      sales::stageGift(
          c, goods, stock, loginState().operatorName, [](const QString& q) { return platform::ask(q); },
          [](const QString& m) { platform::info(m); });
  };
  v.copyStaged = copyDeliveryStaging;
  v.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
  v.singleSelection = true;
  v.editLine = [](QWidget* parent, const documents::ui::LineEditRequest& r) {
    TF_Spxs_Sele2 editor(r, parent);
    // The editor lives on the stack, so the call must block until it closes; only an accepted
    // dialog counts as an edit.
    return platform::showModal(&editor) == QDialog::Accepted;
  };
  v.priceCaption = QStringLiteral("预设售价");
  v.stagedPriceCaption = QStringLiteral("单价");
  // A gift carries no tax.
  v.salePrices = true;
  using S = documents::ui::StagedColumn;
  v.stagedColumns = {S::Name, S::Unit, S::Spec, S::Colour, S::Price, S::Discount, S::NetPrice, S::Qty, S::Total};
  v.listPriceField = QStringLiteral("g_sj");
  v.statementSort = false;
  v.popupMenus = false;
  v.stagedRowCount = false;
  v.searchAsTyped = true;
  return v;
}

}  // namespace

TF_Spxs_Add2::TF_Spxs_Add2(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog(spxsAdd2Variant(request), request, parent) {
  setObjectName(QStringLiteral("TF_Spxs_Add2"));
}
