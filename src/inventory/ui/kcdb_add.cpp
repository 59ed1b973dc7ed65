/*
 * Offers the goods of the sending warehouse, collects the chosen ones as staged rows under the
 * operator's name, and on confirmation copies those rows into the draft or the pending transfer
 * named by the target. One chosen row goes through the line editor; several rows, or a double
 * click with the setting on, take the default quantity. Both routes stage first and then reload
 * the staged list. The same target_.source goes to the editor and to bulk staging, so both price
 * for one warehouse and date.
 */
#include "inventory/ui/kcdb_add.h"

#include <QLineEdit>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "documents/stagingarea.h"
#include "documents/ui/gridcolumns.h"
#include "inventory/ui/kcdb_sele.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/ui/grid/datagrid.h"
#include "platform/ui/modalhost.h"

using platform::grid::DataGrid;

namespace {

// Fits the price columns to the transfer price basis and the operator's rights. The three
// goods-list conditions exclude each other, so at most one price shows: g_sj under sale prices,
// g_jj under purchase prices, kc_cbj otherwise. The staged list needs two, because the purchase
// and cost bases share ts_dj.
documents::ui::StockPickerLayout kcdbPickerLayout() {
  using namespace documents::ui::columns;
  const bool salePrices = inventory::transferPriceBasis() == inventory::TransferPrice::SalePrice;
  const bool purchasePrices = inventory::transferPriceBasis() == inventory::TransferPrice::PurchasePrice;
  const LoginState& s = loginState();
  documents::ui::StockPickerLayout l =
      documents::ui::settingSearchLayout(QStringLiteral("TF_Kcdb_Add"), QStringLiteral("增加商品(库存调拨)"));
  l.defaultQuantity = true;
  l.goodsColumns = goodsFirst({shownIf(!salePrices && !purchasePrices && s.canSeeCostPrice, number("kc_cbj", "单价", M)),
                               shownIf(purchasePrices && s.canSeeCostPrice, number("g_jj", "单价", M)),
                               shownIf(salePrices && s.canSeeSalePrice, number("g_sj", "售价", M)),
                               number("kc_sl", "库存量", Q), hidden("g_sptm"), hidden("g_jm"), hidden("ck_sn")});
  l.stagedColumns = stagedFirst({text("gg_name", "规格型号"), text("color_name", "颜色", 60),
                                 shownIf(!salePrices && s.canSeeCostPrice, number("ts_dj", "单价", M)),
                                 shownIf(salePrices && s.canSeeSalePrice, number("ts_dzl", "售价", M)),
                                 number("ts_sl", "数量", Q, true), number("ts_zje", "总金额", M, true),
                                 text("g_xlh", "序列号"), hidden("id"), hidden("g_sn")});
  return l;
}

}  // namespace

TF_Kcdb_Add::TF_Kcdb_Add(const TransferPickTarget& target, QWidget* parent)
    : StockGoodsPicker(kcdbPickerLayout(), parent), target_(target) {
  // "选择商品时，双击商品可以自动选择" (cs_tmzdsc): a double click stages the goods at once.
  for (DataGrid* g : {cxGridView, cxGridGoods2View})
    connect(g, &DataGrid::rowActivated, this, [this] {
      // The setting is asked at each double click, not once when the dialog is built.
      if (books::settingOn(QStringLiteral("cs_tmzdsc")))
        autoAdd();
      else
        pickSelected();
    });
  openStagedEditor = [this](const QString& goods, qlonglong id) {
    TF_Kcdb_Sele editor({TransferEditRequest::Mode::StageModify, goods, id, target_.source}, this);
    platform::showModal(&editor);
  };
  // Runs last, when target_ is set and the handlers are in place. It belongs in this body because
  // a virtual call made during the base constructor would not reach the overrides below.
  start();
}

Statement TF_Kcdb_Add::goodsRows(const QString& classCode) const {
  return inventory::transferGoodsList({target_.source.warehouse, classCode});
}

Statement TF_Kcdb_Add::stagedRows() const { return inventory::stagedTransferRows(loginState().operatorName); }

double TF_Kcdb_Add::defaultQty() const {
  // Starting at 0 means a text from which readNumber stores nothing counts as quantity 0.
  double qty = 0;
  platform::readNumber(tsl->text(), &qty);
  return qty;
}

void TF_Kcdb_Add::pickSelected() {
  DataGrid* list = activeList();
  QList<int> rows = list->selectedRows();
  // With nothing selected the focused row stands in; with no focus either, the method ends without
  // a message.
  if (rows.isEmpty() && list->currentRow() >= 0) rows << list->currentRow();
  if (rows.isEmpty()) return;
  if (const std::optional<QString> refusal = documents::pickRefusal(static_cast<int>(rows.size()), defaultQty(), false)) {
    platform::info(*refusal);
    return;
  }
  // The default quantity is not handed to the editor, which proposes 1 for a new row. With 5 as
  // the default, one selected row opens with a proposal for 1, while three rows are passed on with
  // 5.
  if (rows.size() == 1) {
    TF_Kcdb_Sele editor({TransferEditRequest::Mode::StageAdd, list->str(rows.first(), QStringLiteral("g_sn")), 0,
                         target_.source},
                        this);
    platform::showModal(&editor);
  } else {
    stageWithDefaultQty(rows);
  }
  reloadStaged();
  tkey->setFocus();
}

void TF_Kcdb_Add::autoAdd() {
  DataGrid* list = activeList();
  if (list->rowCount() == 0 || list->currentRow() < 0) return;
  if (const std::optional<QString> refusal = documents::pickRefusal(1, defaultQty(), true)) {
    platform::info(*refusal);
    return;
  }
  stageWithDefaultQty({list->currentRow()});
  reloadStaged();
}

// The row numbers index the visible list, so they must be used before that list is reloaded. The
// stock figure passed along is the one shown in kc_sl.
void TF_Kcdb_Add::stageWithDefaultQty(const QList<int>& rows) {
  DataGrid* list = activeList();
  QList<inventory::GoodsStock> goods;
  for (int r : rows) goods.append({list->str(r, QStringLiteral("g_sn")), list->num(r, QStringLiteral("kc_sl"))});
  inventory::stageTransferGoods(goods, defaultQty(), target_.source, loginState().operatorName,
                                [](const QString& m) { platform::info(m); },
                                [](const QString& q) { return platform::ask(q); });
}

// A draft takes precedence over a pending number; with neither, the dialog just closes. A refusal
// from the pending transfer is shown, and the dialog closes after it too.
bool TF_Kcdb_Add::confirm() {
  if (target_.draft)
    inventory::copyStagedIntoDraft(*target_.draft);
  else if (!target_.pendingNumber.isEmpty())
    if (const documents::PendingCopy copy = inventory::copyStagedIntoPending(target_.pendingNumber, loginState().operatorName);
        copy.refused())
      platform::info(copy.refusal);
  QDialog::accept();
  return true;
}
