#pragma once
#include <QString>

#include "core/docactions.h"

// Losses (商品报损单, BS) and overflows (商品报溢单, BY): their checks and their postings.
//
// A check runs as every check does (core/doccheck.h): one transaction that settles numbers
// several operators share, marks the header checked, deletes the number's other unchecked
// headers and posts.  A loss tests its warehouse's stock first (the stock under moving
// average, the open batches under FIFO): short with negative stock off it is refused, with
// it on it is posted only when the shortage question was accepted.  A number whose header
// is gone posts nothing and says so.
docs::ActionResult checkLoss(const QString& number, bool shortageAccepted = false);
docs::ActionResult checkOverflow(const QString& number);

// The postings, run by the checks inside their transaction once the header is checked.
//
// One goods-ledger row per line in line order: a loss's row is negative ("bs", partner
// "商品报损"), an overflow's positive ("by", "商品报溢"); price, quantity and amount are the
// line's.  Each row moves the warehouse's stock row (made at the row's price when missing)
// and the goods' total, and re-walks the warehouse's ledger of the goods.  The sum of the
// rows' amounts, when not 0, is booked as an expense (loss) or an income (overflow) of the
// built-in department, "报损单"/"报溢单" + number + "成本差额".
//
// Under FIFO costing a loss line consumes the batch it names first, then the oldest (a
// quantity no batch covers is refused with negative stock off and recorded as a shortfall
// with it on), and lines that named none name themselves (idck = id); every overflow line
// names itself and makes one batch of its full quantity dated with the document.
void postLoss(const QString& number);
void postOverflow(const QString& number);
