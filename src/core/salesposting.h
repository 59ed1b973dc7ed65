#pragma once
#include <QString>

// Posting of sales deliveries (prefix XS) and sales returns (prefix XT): money, the
// customer's receivable, the invoice, freight, the FIFO cost of every line, the document's
// profit, one goods-ledger row per line, stock, the log line and order progress.  They
// write inside the caller's transaction and raise CoreError for a document that
// cannot be posted; nothing of theirs may then be kept.

void postSale(const QString& number);
// Absorbs the difference between what was received and the receivable of a sale stored
// under `number` (settlement mode "按实付款结算"): a balancing line of the goods "00000000"
// (setting cs_xsjgts "1") or spread over the ordinary lines ("0"; gift lines are never
// charged), after which the lines total the amount received and each line's amount before
// tax and tax add up to its total, whatever its discount rate (the rule of settleDiscount,
// core/discountsettlement.h).
void settleSaleDiscount(const QString& number, double received, double receivable);
// The same after the header of the pending sale changed (resettleDiscount): in settlement mode
// `settlement` 0 as above, its balancing line gone when nothing is left to balance; in mode 1
// no balancing line.
void resettleSaleDiscount(const QString& number, int settlement, double received, double receivable);

void postSalesReturn(const QString& number);

// Under FIFO the cost per base unit of what a return line gives back beyond any sale piece (a
// line that names no sale line: a settled sale, goods sold elsewhere; or the part of a linked
// line beyond what its sale line still holds): the line's own cost (`lineCost` per unit of the
// line, `factor` base units per unit), which its editor proposes, else the goods' cost at
// `date`, else the goods' reference purchase price; 0 only when none is known.
double unlinkedReturnBaseCost(const QString& goods, const QString& warehouse, const QString& date, double lineCost,
                              double factor);
