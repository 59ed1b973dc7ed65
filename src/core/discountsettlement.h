#pragma once
#include <QString>

// Settling a document at what was actually paid (settlement mode "按实付款结算"): the
// difference between the paid amount and the payable goes either to a balancing line of the
// built-in goods "00000000" (setting cs_xsjgts "1") or is spread over the document's lines
// ("0").  Purchase receipts and sales settle through this one routine; each kind describes
// its tables and columns.
namespace books {

struct SettledKind {
  QString lines;   // the line table (jxc_jhsp)
  QString header;  // the header table (jxc_jhd)
  // The prefix of the line's own columns: prefix + "sl" quantity, "zje" total, "je" amount
  // before tax, "taxje" tax, "tax" rate in percent, "taxdj" and "dj" prices with and without tax.
  QString prefix;
  QString payable;  // the header's payable (receivable) and paid (received) amounts
  QString paid;
  // The line's discount rate, when the kind has one: its shown prices are per discounted piece.
  QString discountRate = {};
  // A line whose mark is not empty (a gift) takes no share of the difference.
  QString giftMark = {};
  // A new balancing line: gl_djh, g_sn, a_name, its total and its amount are written; these
  // are its further columns and their fixed values, and the column that names the default
  // supplier, if the kind's lines name one.
  QString balancingColumns;
  QString balancingValues;
  QString defaultSupplierColumn = {};
};

// Absorbs paid − payable in the lines of the document `number`, as described above.  When the
// difference is spread, every line that takes a share ends at a new total and the lines
// total the amount paid; every line with a quantity then has as its amount before tax its
// total ÷ (1 + rate), rounded to the set's total decimals (its total itself at a rate of 0), and
// as its tax the rest, so that amount + tax = total; the prices shown are the total per
// (discounted) piece and that without tax, rounded to the money decimals.  The header's
// payable and paid amounts become the lines' total.  Refuses (CoreError, nothing written) a
// line that takes a share and cannot be priced: a discount rate of 0, a tax rate of −100 %.
// Nothing to settle (paid = payable): a balancing line the document had goes, so the lines add
// up to what is charged.  The difference is shared in the set's total decimals (totalDecimals()),
// each share rounded and what no share could take on the largest lines.
void settleDiscount(const SettledKind& kind, const QString& number, double paid, double payable);

// The settlement after a pending document's header changed: settled at the amount paid
// (settlement mode 0) as settleDiscount settles it; with the unpaid rest left to the partner's
// ledger (mode 1) the document keeps no balancing line.  So a balancing line always holds
// paid − payable, and goes when there is nothing to balance.
void resettleDiscount(const SettledKind& kind, const QString& number, int settlement, double paid, double payable);

}  // namespace books
