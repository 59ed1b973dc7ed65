#pragma once
#include <QString>

#include "db/database.h"
#include "documents/orderrules.h"
#include "sales/deliveryqueries.h"

// The sales order screen's lists as bound statements: the operator's lines of the order being
// entered, the pending orders and their lines, and the query of checked orders in its document
// and detail views with ordered, delivered (ls_cksl) and remaining quantities
// (dsl = ls_sl − ls_cksl).  Typed texts are bound as contains-matches; under the warehouse
// binding an operator sees only the warehouses whose operator list names him.
namespace sales {

Statement orderEntryLines(const QString& number, const QString& operatorName);
// Unchecked orders of every operator with wfje, kh_name, ck_name and u_name.
Statement pendingSalesOrders(const PendingFilter& filter);
// Every operator's lines of an order with dj (discounted price) and dsl, in entry order.
Statement salesOrderLines(const QString& number);

// Checked orders of the range (newest first), or their lines (by number, newest first); the
// key matches the customer.
Statement salesOrderQuery(const documents::OrderQuery& query);

}  // namespace sales
