#pragma once
#include <QString>

#include <optional>

#include "documents/headerchange.h"
#include "purchasing/receipts.h"

// The header change of a pending purchase receipt or return (a return's amounts are shown
// positive and stored negated).
namespace purchasing {


// The warehouses the dialog offers: all, or with operators bound to warehouses (cs_cgyh "1",
// not the administrator role) those whose operator list names the operator.
QList<documents::KeyedItem> headerWarehouses();

// A receipt's header change: refused without a handler ("请选择经办人！") or when the receipt
// was checked meanwhile ("该单据已审核，不能修改！"); else changePendingHeader, all in one
// transaction.  Throws CoreError on a refusal, leaving the receipt unchanged.
QString changeReceiptHeader(const QString& number, const documents::TradeEntry& entry);

// What the dialog must say before the save: a refusal (no handler; the return checked
// meanwhile; a returned goods without a stock row in the chosen warehouse) or, under
// moving-average costing, the stock shortage: a question when negative stock is allowed,
// else a refusal.  Both empty: save at once.
struct ReturnHeaderCheck {
  QString refusal;
  QString question;
};
ReturnHeaderCheck prepareReturnHeaderChange(const QString& number, const documents::TradeEntry& header);

// In one transaction: the refusals again (not the question), the header with the amounts
// negated, and, for a new date, header and every line of the number moved to a free number
// of that date (its save time becomes now).  Throws CoreError on a refusal, leaving the
// return unchanged.  Returns the number afterwards.
QString changeReturnHeader(const QString& number, const documents::TradeEntry& header);

}  // namespace purchasing
