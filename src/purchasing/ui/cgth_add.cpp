/*
 * Sets up the shared goods picker for returns. returnVariant builds two callbacks, one listing
 * goods for the target's warehouse and supplier and one staging several picked goods, and the
 * constructor gives them to the base dialog.
 */
#include "purchasing/ui/cgth_add.h"

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "platform/messages.h"
#include "purchasing/returnpicking.h"

namespace {

documents::ui::GoodsPickerVariant returnVariant(const documents::ui::GoodsPickRequest& request) {
  // The callbacks run after this function has ended, so they capture this copy and not the request
  // reference.
  const docs::DocTarget target = request.target;
  documents::ui::GoodsPickerVariant v{.caption = QStringLiteral("增加商品(采购退货)"), .editableStaging = false};
  v.goodsList = [target](const documents::GoodsListQuery& q) {
    // Supplier limit and negative stock are read on each listing, so a changed setting counts from
    // the next query.
    return purchasing::returnGoodsList({.warehouse = target.warehouse,
                                        .supplier = target.partner,
                                        .supplierLimit = purchasing::returnSupplierLimit(),
                                        .negativeStock = books::negativeStockAllowed(),
                                        .goodsClass = q.goodsClass,
                                        .sortColumn = q.sortColumn,
                                        .descending = q.descending});
  };
  v.stageWithStock = [target](const QList<std::pair<QString, double>>& picked) {
    QList<purchasing::PickedGoods> goods;
    for (const auto& [code, stock] : picked) goods.append({code, stock});
    // Questions and messages go in as callbacks, so the staging can ask the operator without
    // opening dialogs itself.
    purchasing::stageReturnGoods(
        loginState().operatorName, target.warehouse, goods, [](const QString& q) { return platform::ask(q); },
        [](const QString& m) { platform::info(m); });
  };
  v.hintLines = {QStringLiteral("请输入商品编号或名称查询商品,双击列表可以选择商品"), documents::ui::kMultiSelectHint};
  using S = documents::ui::StagedColumn;
  v.stagedColumns = {S::Name, S::Unit, S::Spec, S::Colour, S::Price, S::Discount, S::TaxRate, S::TaxPrice, S::Qty, S::Total};
  return v;
}

}  // namespace

TF_Cgth_Add::TF_Cgth_Add(const documents::ui::GoodsPickRequest& request, QWidget* parent)
    : GoodsPickerDialog(returnVariant(request), request, parent) {
  setObjectName(QStringLiteral("TF_Cgth_Add"));
}
