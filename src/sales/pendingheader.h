#pragma once
#include <QString>
#include <optional>

#include "documents/headerchange.h"
#include "documents/tradeentry.h"

// The header change of a pending sale (XS) or sales return (XT): date and with it the number,
// customer, warehouse, handler, invoice, freight and packing (sales), paid amount, settlement
// (sales), account and note.  A return's amounts are shown positive and stored negated.
// Nothing of the stock or the ledgers is touched: a pending document has posted nothing.
namespace sales {

// The dialog's save sends the chosen values as a documents::TradeEntry (date "yyyy-MM-dd",
// amounts as shown; the amount due is the stored one).

// What the dialog says before saving: a refusal (no handler, the document checked meanwhile;
// a sale's goods without a stock row in the chosen warehouse) or, for a sale under moving
// average costing, the shortage in that warehouse: a question when negative stock is allowed,
// else a refusal.  Both empty: save at once.
struct SalesHeaderCheck {
  QString refusal = {};
  QString question = {};
};
SalesHeaderCheck prepareSalesHeaderChange(const QString& number, const documents::TradeEntry& change);

// In one transaction: the refusals again (not the question), the header, its lines moved to a
// free number of a new date (the save time becomes now; the stored date text, time included,
// stays when the date does not change), and for a sale the settled difference
// (settleSaleDiscount, settlement 0) and the contract's link.  Throws CoreError on a refusal
// and rethrows any failure, leaving the document unchanged.  Returns the number afterwards.
QString changeSalesHeader(const QString& number, const documents::TradeEntry& change);

}  // namespace sales
