#pragma once
#include <QString>

#include "db/database.h"
#include "documents/listfilters.h"
#include "documents/orderrules.h"
#include "purchasing/receiptqueries.h"

// The lists of the purchase order screen as statements: the pending orders and their lines,
// the query of checked orders in its document and detail views with ordered, received and
// remaining quantities (dsl = jh_sl − jh_rksl).  Typed texts are bound as contains-matches.
namespace purchasing {

// Unchecked orders of every operator with wfje, ghs_name, ck_name and u_name.
Statement pendingOrders(const PendingSearch& search);
// The operator's own lines of the order being entered.
Statement orderEntryLines(const QString& number, const QString& operatorName);
// Every operator's lines of an order with dj and dsl, in entry order.
Statement orderLines(const QString& number);

// Checked orders of the range (newest first), or their lines (by number, newest first); the
// key matches the supplier.
Statement orderQuery(const documents::OrderQuery& query);

// The warehouse filter of the order lists is every list's (documents/listfilters.h).
using WarehouseChoice = documents::WarehouseFilter;
inline WarehouseChoice orderWarehouseFilter() { return documents::warehouseFilter(); }

}  // namespace purchasing
