#pragma once
#include <QString>

#include "db/database.h"
#include "purchasing/receiptqueries.h"

// The lists of the purchase return screen as statements the screen opens, filtered like the
// receipt's lists (receiptqueries.h): typed texts cleaned and bound as contains-matches, the
// warehouse binding of operators bound to warehouses.  Amounts are shown as stored: the
// header's and the ledger's amounts of a return are negative.
namespace purchasing {

// The operator's own lines of the return being entered, with the goods' names, in entry order.
Statement entryReturnLines(const QString& number, const QString& operatorName);
// Unchecked returns of every operator with ghs_name, ck_name and u_name; the supplier text
// matches name, initials or code ("全部供货商" every supplier), the key the number, the
// warehouse's name or code, or the remark.
Statement pendingReturns(const PendingSearch& search);
// Every operator's lines of a pending return with the goods' names, in entry order.
Statement pendingReturnLines(const QString& number);

// The query's views over checked returns and the "ct" ledger rows in the range: the
// documents (number, supplier name or initials match; newest number first), per goods sums,
// and the ledger rows (number or supplier name match).
Statement returnQuery(const ReceiptQuery& query);
// The ledger rows of one return (the document view's lower list).
Statement returnLedgerRows(const QString& number);
// The return ledger rows of one goods within the query's bounds (the summary's lower list).
Statement goodsReturnRows(const QString& goodsSn, const ReceiptQuery& query);

}  // namespace purchasing
