#pragma once
#include <QString>
#include <functional>

#include "sales/lineconfirm.h"
#include "sales/lineproposal.h"

// Gift lines of a delivery ("(赠品)"): no price and no amount, only their cost, in the goods'
// base unit.
namespace sales {

inline const QString kGiftMark = QStringLiteral("(赠品)");
inline const QString kGiftShortRefusal = QStringLiteral("库存数量小于出库数量，不能出库！");
inline const QString kGiftBatchQuestion = QStringLiteral("当前批次可用数量小于销售数量，继续出库吗?");

// The gift line editor's OK: quantity, then stock (moving average: refused with negative
// stock off, else asked) or the batch (FIFO: always asked).
SaleLineVerdict checkGiftLine(double qty, double available, bool fifo, bool negativeStock);

// A quick-added gift: one unit staged for the operator, costed by the oldest batch with a
// unit left (FIFO; none refuses whatever cs_kc says) or the date's cost price.  The stock
// question goes through `ask`, refusals through `tell`.  True when staged.
bool stageGift(const ProposalContext& context, const QString& goods, double stock, const QString& operatorName,
               const std::function<bool(const QString&)>& ask, const std::function<void(const QString&)>& tell);

}  // namespace sales
