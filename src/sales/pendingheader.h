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

// What a header change did: the document's number afterwards and, when it moved a sale to
// another warehouse under FIFO, which of its lines lost the batch they named there (a batch
// counts only in its own warehouse: the check picks them again), as a text for the screen;
// "" when none did.
struct SalesHeaderChanged {
  QString number;
  QString clearedBatches;
};

// In one transaction: the refusals again (not the question), the header, its lines moved to a
// free number of a new date (the save time becomes now; the stored date text, time included,
// stays when the date does not change), for a sale moved to another warehouse under FIFO the
// named batches of its lines that do not lie there cleared, and for a sale the settled
// difference (settleSaleDiscount, settlement 0) and the contract's link.  Throws CoreError on
// a refusal and rethrows any failure, leaving the document unchanged.
SalesHeaderChanged changeSalesHeader(const QString& number, const documents::TradeEntry& change);

}  // namespace sales
