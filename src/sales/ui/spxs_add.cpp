#include "sales/ui/spxs_add.h"

#include "core/loginstate.h"
#include "platform/messages.h"
#include "sales/salestaging.h"

void copyDeliveryStaging(const documents::ui::GoodsPickRequest& r) {
  if (r.target.page == docs::DocTarget::Page::Pending)
    sales::copySaleStagingPending(r.target.number, loginState().operatorName);
  else if (r.draft)
    sales::copySaleStaging(*r.draft);
}

namespace {

documents::ui::GoodsPickerVariant spxsAddVariant(const documents::ui::GoodsPickRequest& request) {
  documents::ui::GoodsPickerVariant v{.caption = QStringLiteral("增加商品(商品销售)"), .editableStaging = true};
  const docs::DocTarget target = request.target;
  const QString date = request.draft ? request.draft->date() : QString();
  documents::DraftLines* draft = request.draft;
  v.stageWithDefault = [target, date, draft](const QList<std::pair<QString, double>>& picked, double qty) {
    sales::SaleStagingContext c;
    c.proposal = {target.partner, target.warehouse, sales::deliveryLineDate(target.number, date)};
    c.number = draft ? draft->number() : target.number;
    c.operatorName = loginState().operatorName;
    QList<sales::SalePick> picks;
    for (const auto& [goods, stock] : picked) picks.append({goods, stock});
    sales::stageSalePicks(c, picks, qty, [](const QString& q) { return platform::ask(q); },
                          [](const QString& m) { platform::info(m); });
  };
  v.copyStaged = copyDeliveryStaging;
  v.closeQuestion = QStringLiteral("所选商品还未保存，是否保存？");
  return v;
}

}  // namespace

TF_Spxs_Add::TF_Spxs_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog(spxsAddVariant(request), request, parent) {
  setObjectName(QStringLiteral("TF_Spxs_Add"));
}
