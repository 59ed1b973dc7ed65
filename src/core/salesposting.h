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

// Refused (CoreError, before anything is written) when a line returns more than its sale
// line still holds (returnBeyondSaleRefusal).
void postSalesReturn(const QString& number);

// A return line names the sale line it comes back from by the sale (gl_djh2), the goods and
// the sale line's link (idck; a line tied by id2 alone takes its sale line's link): the sale's
// lines of that goods with that link, or every line of the goods on that sale when the link
// names none of them (a sale posted under moving average links none).  That line holds, in
// base units, what it sold (its lines on the checked sale) less what the return lines naming
// it take back: those of other checked returns (with `pendingToo` of every other saved
// return) and those of the return `number` but the line `exceptLine`.  A return line naming
// no sale is free.
struct SaleLineHeld {
  QString sale, goods;
  qlonglong link = 0;  // 0: every line of the goods on the sale
  double sold = 0;
  double others = 0;   // taken back by the other returns
  double own = 0;      // by the lines of the return `number`
  double beforeOwn() const { return sold - others; }
  double left() const { return sold - others - own; }
};
SaleLineHeld saleLineHeld(const QString& sale, const QString& goods, qlonglong link, const QString& number,
                          bool pendingToo, qlonglong exceptLine = 0);
// "退货商品【goods】超过销售单【sale】该商品行的可退数量，该行还可退 n unit，" + tail, n the
// quantity `left` in the goods' base unit (0 when the line holds nothing).
QString returnBeyondSaleMessage(const SaleLineHeld& held, double left, const QString& tail);
// The check's refusal of the return `number`: the first sale line (by the return's line order)
// that its lines, with the other checked returns, take back beyond what it sold, naming what
// the others left of it and ending "不能审核！"; a sale no longer checked (cancelled or deleted
// since the lines named it) is named as such; "" when none.
QString returnBeyondSaleRefusal(const QString& number);
// The same at the return's save, as its line editor bounds a line: the saved pending returns
// count too, and the refusal ends "不能退货！".
QString returnSaveBeyondSale(const QString& number);

// Under FIFO the cost per base unit of what a return line gives back beyond any sale piece (a
// line that names no sale line: a settled sale, goods sold elsewhere; or the part of a linked
// line beyond what its sale line still holds): the line's own cost (`lineCost` per unit of the
// line, `factor` base units per unit), which its editor proposes, else the goods' cost at
// `date`, else the goods' reference purchase price; 0 only when none is known.
double unlinkedReturnBaseCost(const QString& goods, const QString& warehouse, const QString& date, double lineCost,
                              double factor);
