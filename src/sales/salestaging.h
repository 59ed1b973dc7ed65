#pragma once
#include <QList>
#include <QString>
#include <functional>

#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/stagingarea.h"
#include "sales/lineproposal.h"

// The delivery goods picker without widgets: several goods staged with the default quantity,
// priced for the customer and costed for the warehouse, and the copy of the staged rows into
// the delivery.
namespace sales {

struct SalePick {
  QString goods;
  double stock = 0;  // the goods' stock in the warehouse as the list shows it
};

struct SaleStagingContext {
  ProposalContext proposal;
  QString number;         // the target delivery: a goods already on it is a duplicate
  QString operatorName;
  double discount = 1;    // the delivery's whole-document discount (≤ 0 counts as 1)
  // For a sales order (jxc_xssp): no batches, the date's cost price and the moving-average
  // stock test under either costing method.
  bool order = false;
  // Told each goods staged whose going short the operator accepted (the stock or batch
  // question answered Yes, or that answer holding for the rest of the pick).
  std::function<void(const QString& goods)> shortageAccepted = {};
};

inline const QString kPickShortRefusal = QStringLiteral("库存数量小于销售数量，不能销售！");
inline const QString kPickBatchRefusal = QStringLiteral("该商品批次可用数量小于销售数量，不能出库！");
inline const QString kPickBatchQuestion = QStringLiteral("当前批次可用数量小于销售数量，继续销售吗?");

// Stages the picks with quantity `qty`.  The questions come first: the first duplicate asks
// "该商品已添加，需要重复添加吗？" once for the pick; under moving average a goods whose stock is
// below one unit is refused (cs_kc off, told once) or asked once, the answer holding for the
// rest of the pick; under FIFO a goods without a batch holding one unit is refused (told) or
// asked for each goods.  The rows are then written in one transaction.  Rows staged.
int stageSalePicks(const SaleStagingContext& context, const QList<SalePick>& picks, double qty,
                   const std::function<bool(const QString&)>& ask, const std::function<void(const QString&)>& tell);

// The delivery picker's goods list (columns g_sn, g_name, dw_name, gg_name, color_name, g_sj,
// kc_sl, g_jm, g_sptm; enabled goods only, never the balancing goods), by its limits:
// - negative stock not allowed (cs_kc off): the goods in stock (above 0) in the warehouse;
// - allowed: every goods, stock 0 where the warehouse has no row; with the warehouse box
//   (`warehouseOnly`) only those with a stock row there;
// - with the customer box (`supplierOnly`) only goods of the customer's checked deliveries:
//   from this warehouse while negative stock is not allowed, from any when it is.
// The class tab adds its class.  Most sold first, unless a listed column names the order.
Statement deliveryGoodsList(const documents::GoodsListQuery& query, bool negativeStock);

// Copies the operator's staged rows into the delivery being entered (one INSERT … SELECT,
// oldest first, under the draft's number: a number another operator took is given up with all
// the operator's lines first), drops rows without goods and empties the staging rows, in one
// transaction.  Lines copied.
int copySaleStaging(documents::DraftLines& draft);
// The same into the saved pending delivery `number`, whose header amounts follow; refused (nothing
// copied) when it was checked or deleted meanwhile.
documents::PendingCopy copySaleStagingPending(const QString& number, const QString& operatorName);

}  // namespace sales
