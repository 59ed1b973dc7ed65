#pragma once
#include <QString>
#include <functional>

#include "db/database.h"
#include "documents/stagingarea.h"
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

// The gift picker's list: the enabled gift goods (g_iszp not 0) with a stock row in the
// warehouse, above 0 unless negative stock is allowed (cs_kc), of the class when one is
// given; most sold first.  Columns as the goods lists take them, the preset sale price in the
// price column.
Statement giftGoodsList(const documents::GoodsListQuery& query, bool negativeStock);

// True when the delivery line (or the operator's staging row, `staging`) is a gift line: the
// gift editor edits it, not the delivery line editor.
bool isGiftLine(bool staging, qlonglong id);

}  // namespace sales
