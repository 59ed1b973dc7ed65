#pragma once
#include <QString>

// Posting of purchase receipts (prefix CJ) and purchase returns (prefix CT): money, the
// supplier's payable, the invoice, freight, one goods-ledger row per line, stock and cost,
// the log line, order progress and FIFO layers.  They write inside the caller's
// transaction and raise CoreError for a document that cannot be posted (a line
// that cannot be priced, goods, handler, supplier or warehouse that no longer exist, a
// layer shortage with negative stock refused); nothing of theirs may then be kept.

void postPurchaseReceipt(const QString& number);
// Absorbs the difference between what was paid and the payable of a receipt stored under
// `number` (settlement mode "按实付款结算"): a balancing line of the goods "00000000"
// (setting cs_xsjgts "1") or spread over the lines ("0"), after which the lines total the
// amount paid and each line's amount before tax and tax add up to its total (the rule of
// settleDiscount, core/discountsettlement.h).
void settleReceiptDiscount(const QString& number, double paid, double payable);
// The same after the header of the pending receipt changed, or at its save (resettleDiscount):
// in settlement mode `settlement` 0 as above, its balancing line gone when nothing is left to
// balance; in mode 1 no balancing line.
void resettleReceiptDiscount(const QString& number, int settlement, double paid, double payable);

void postPurchaseReturn(const QString& number);

// A checked purchase return whose rows' cost columns were set again (under moving average the
// outbound cost sync takes them to the average before each row): its income or expense row
// says the new difference between what the stock lost and what the supplier takes the goods
// back at, dated and handled as its check wrote it.  Inside the caller's transaction.
void rebookPurchaseReturnDifference(const QString& number);
