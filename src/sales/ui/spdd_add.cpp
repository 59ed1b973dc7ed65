/*
 * Sets up the goods picker for sales orders by filling a variant of callbacks that the shared
 * dialog runs. Picked goods are first staged with a default quantity under the operator's name,
 * then copied from staging either into a pending order or into the draft being entered. Which way
 * the copy goes depends on the target page of the request.
 */
#include "sales/ui/spdd_add.h"

#include <QCheckBox>

#include "core/loginstate.h"
#include "platform/messages.h"
#include "sales/orders.h"
#include "sales/salestaging.h"
#include "sales/ui/spxs_add.h"

namespace {

documents::ui::GoodsPickerVariant spddAddVariant(const documents::ui::GoodsPickRequest& request) {
  documents::ui::GoodsPickerVariant v{.caption = QStringLiteral("增加商品(销售订单)"), .editableStaging = false};
  // The delivery picker's list and check boxes: the customer's goods, not a supplier's.
  useDeliveryGoodsList(v);
  const docs::DocTarget target = request.target;
  const QString date = request.draft ? request.draft->date() : QString();
  documents::DraftLines* draft = request.draft;
  // Target and date are captured by value when the dialog is built, but the draft only as a
  // pointer, so it must outlive the dialog.
  v.stageWithDefault = [target, date, draft](const QList<std::pair<QString, double>>& picked, double qty) {
    sales::SaleStagingContext c;
    c.proposal = {target.partner, target.warehouse, sales::orderLineDate(target.number, date)};
    // The draft's number takes precedence; the target's number serves only when the request brings
    // no draft, as it may for a pending order.
    c.number = draft ? draft->number() : target.number;
    c.operatorName = loginState().operatorName;
    c.order = true;
    QList<sales::SalePick> picks;
    for (const auto& [goods, stock] : picked) picks.append({goods, stock});
    sales::stageSalePicks(c, picks, qty, [](const QString& q) { return platform::ask(q); },
                          [](const QString& m) { platform::info(m); });
  };
  v.copyStaged = [](const documents::ui::GoodsPickRequest& r) {
    // The page is tested before the draft, so a request for the pending page is copied by order
    // number even if it also carries a draft. Off that page, a request without a draft copies
    // nothing.
    if (r.target.page == docs::DocTarget::Page::Pending) {
      const documents::PendingCopy copy = sales::copyOrderStagingPending(r.target.number, loginState().operatorName);
      if (copy.refused()) platform::info(copy.refusal);
    } else if (r.draft)
      sales::copyOrderStaging(*r.draft);
  };
  v.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
  v.stagedPriceCaption = QStringLiteral("单价");
  v.salePrices = true;
  v.hintLines = {documents::ui::kMultiSelectHint};
  using S = documents::ui::StagedColumn;
  v.stagedColumns = {S::Name, S::Unit, S::Spec, S::Colour, S::Price, S::Discount, S::NetPrice, S::TaxPrice, S::Qty, S::Total};
  return v;
}

}  // namespace

// The base constructor has already built the widgets, so the warehouse box can be looked up by
// name. It is switched with click() because, unlike setChecked(), that also emits clicked(); a
// disabled or already ticked box is left alone.
TF_Spdd_Add::TF_Spdd_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog(spddAddVariant(request), request, parent) {
  setObjectName(QStringLiteral("TF_Spdd_Add"));
  // An order is taken from what the warehouse holds unless the operator asks for every goods.
  if (auto* chkCk = findChild<QCheckBox*>(QStringLiteral("chkCk")); chkCk && !chkCk->isChecked() && chkCk->isEnabled())
    chkCk->click();
}
