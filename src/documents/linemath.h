#pragma once
#include <QString>
#include <optional>

#include "core/documentkinds.h"
#include "documents/pendingguard.h"

// The arithmetic of a document line, and the in-grid edit of one line.
//
// The relations (P price decimals, A amount decimals, round = the books' rounding rule):
//   tax price = round(price × (1 + tax rate/100), P)   — or price from a typed tax price
//   amount    = round(price × qty × discount, A)
//   total     = round(tax price × qty × discount, A)
//   tax       = round((tax price − price) × qty × discount, A)
// The line editors, pickers, barcode entry and grids all keep them through these functions.
namespace documents {

struct LineValues {
  double price = 0;
  double qty = 0;
  double baseQty = 0;
  double taxRate = 0;
  double taxPrice = 0;
  double discount = 1;
  double amount = 0;
  double taxAmount = 0;
  double total = 0;
  double received = 0;
};

struct Decimals {
  int price = 2;   // moneyDecimals
  int amount = 2;  // totalDecimals when own total decimals are on (cs_zjews), else moneyDecimals
};
// The decimals the settings snapshot gives.
Decimals currentDecimals();

// The five cells an operator may edit in a line grid.
enum class LineCell { Price, Qty, TaxPrice, TaxRate, Discount };
// The cell of a grid column code ("dj", "sl", "taxdj", "tax", "dzl"); nullopt for others.
std::optional<LineCell> lineCellOfCode(const QString& code);

// The value a typed text stands for: a quantity or a discount that is empty, not a number,
// 0 or negative counts as 1; a price, tax price or tax rate that is empty, not a number or
// negative as 0.
double acceptedCellValue(LineCell cell, const QString& typed);

// What a kind's rules make of a typed cell: the text to store, and a refusal to show ("" none).
struct CellVerdict {
  QString value;
  QString message = {};
};

struct EditContext {
  double unitFactor = 1;         // base units per unit of the line (1 without auxiliary units)
  bool separateStockIn = false;  // cs_sprk: received quantity stays 0 until a stock-in document
  Decimals decimals;
};

// The line after one accepted cell value.  A tax-rate change keeps the amount without tax
// and recomputes the tax price, the total and the tax.
LineValues applyCell(LineValues line, LineCell cell, double value, const EditContext& context);

// Recomputes amount, total and tax from price, tax price, quantity and discount.
LineValues withAmounts(LineValues line, const Decimals& decimals);

// Which grid shows the line: the document being entered, or a saved pending document (whose
// header totals are then rewritten).
enum class LinePage { Entry, Pending };

// Applies a typed cell of the line `lineId` of the kind's line table, in one transaction:
// the accepted value, the line's dependent columns and, on the pending page, the header
// totals of its document (rewritePendingTotals).  Not written when the line no longer exists;
// on the pending page refused when its document was checked or deleted meanwhile.
// `shownNumber`: the pending document the screen shows the line under (pendingLineRefusal).
PendingChange applyCellEdit(const docs::DocumentKind& kind, qlonglong lineId, LineCell cell, const QString& typed,
                   LinePage page, const QString& shownNumber = {});

// The payable total of the lines of a number (every operator's; the balancing goods never
// counts), rounded to the total decimals when own total decimals are on.
double payableTotal(const docs::DocumentKind& kind, const QString& number);
// The total of the operator's own lines of a document being entered, the balancing goods
// included (another operator's lines under the same provisional number are not his
// document), rounded like payableTotal.
double draftTotal(const docs::DocumentKind& kind, const QString& number, const QString& operatorName);
// The payable of the operator's own lines of a document being entered (the balancing goods
// never counts), rounded like payableTotal.
double draftPayable(const docs::DocumentKind& kind, const QString& number, const QString& operatorName);
// The paid amount a document being entered shows after its lines changed: the payable when
// the kind's paid-default setting is "0", else `currentPaid` unchanged.
double followingPaid(const docs::DocumentKind& kind, double payable, double currentPaid);

// True when the paid amount stored on a pending document's header followed its total (equals
// the stored payable, or the payable with `balancing`, the balancing goods' total): a cash
// document's.  Read before the header is rewritten.  Anything else the operator typed.
bool paidFollowedTotal(const docs::DocumentKind& kind, const QString& number, double balancing);
// Rewrites the header totals of a saved pending document from its lines, inside the caller's
// transaction: payable without the balancing goods (with it where the kind says so), paid with
// it; when the document leaves the rest payable (settlement 1) and the paid amount starts at 0
// (paid-default setting on), only the payable is written; likewise for a kind with a paid
// default whose paid amount did not follow its total (paidFollowedTotal): a credit document's
// 0 or a part payment the operator typed stays.  Nothing for a kind whose header
// names no payable column.  A kind whose header keeps quantity totals (a stocktake's counted
// and book quantities) has them rewritten as sums of the lines first.
void rewritePendingTotals(const docs::DocumentKind& kind, const QString& number);

}  // namespace documents
