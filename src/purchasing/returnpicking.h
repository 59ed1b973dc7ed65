#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "db/database.h"
#include "documents/lineeditor.h"
#include "documents/openlots.h"

// The rules of the purchase return's goods picker and line editor, without widgets: which
// goods can be returned from the warehouse, the open stock batches a line may take back, the
// stock test of one line and the staging of picked goods with quantity 1.
namespace purchasing {

// The supplier limit (cs_ct): on unless the setting reads "0" or "False" (empty is on).
bool returnSupplierLimit();

struct ReturnGoodsQuery {
  QString warehouse;
  QString supplier;
  bool supplierLimit = true;   // cs_ct
  bool negativeStock = false;  // cs_kc
  QString goodsClass = {};     // gc_sn of the class tab, "" on the plain list
  QString sortColumn = {};     // a listed column; anything else keeps the standard order
  bool descending = false;
};
// The picker's list (columns g_sn, g_name, dw_name, gg_name, color_name, g_jj, kc_sl, g_jm,
// g_sptm; kc_sl the warehouse's stock, 0 without a stock row), active goods without the
// balancing goods, by purchase frequency then code:
//   limit on,  negative on : goods on any checked receipt of the supplier, any warehouse
//   limit on,  negative off: goods on a checked receipt of the supplier into the warehouse,
//                            with stock there
//   limit off, negative on : every goods
//   limit off, negative off: goods with stock in the warehouse
Statement returnGoodsList(const ReturnGoodsQuery& query);

// The open stock batches (documents/openlots.h), as this subsystem has always named them.
using documents::OpenLot;
using documents::openLots;
using documents::oldestLot;
using documents::lotRemaining;

// The stock test of one line at the editor's confirmation: `need` base units against the
// batch's remaining quantity (FIFO) or the stock; a shortage is a question with negative
// stock allowed (cs_kc), a refusal without.  An equal quantity passes.
struct QuantityVerdict {
  QString refusal;
  QString question;
};
QuantityVerdict returnQuantityVerdict(double need, double available, bool fifo);

// Stages goods for the return with quantity 1, in one transaction, as a multiple pick does:
// each goods with its stock as listed.  A goods whose stock is below 1 is the first question
// ("库存数量小于退货数量，退货后将产生负库存，继续退货吗?" with negative stock allowed, else the
// refusal through `tell`), whose answer holds for every further goods of the pick without
// stock.  Price: the purchase-price setting's (cs_cgdj), under FIFO the oldest batch with at
// least 1 left, whose document and key the row takes.  No duplicate test.  Rows staged.
struct PickedGoods {
  QString code;
  double stock = 0;
};
int stageReturnGoods(const QString& operatorName, const QString& warehouse, const QList<PickedGoods>& goods,
                     const std::function<bool(const QString&)>& ask, const std::function<void(const QString&)>& tell);

inline const QString kReturnShortQuestion = QStringLiteral("库存数量小于退货数量，退货后将产生负库存，继续退货吗?");
inline const QString kReturnShortRefusal = QStringLiteral("库存数量小于退货数量，不能退货！");

}  // namespace purchasing
