#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/draftlines.h"
#include "documents/orderimportbase.h"
#include "sales/orders.h"

// Sales order lines into the delivery being entered ("导入订单"): the lists of checked orders
// with what is still to be delivered, and the copy of a whole order or of selected lines
// through the delivery's draft.  Each delivery line keeps its order number (gl_djh2) and the
// order line's stable id (id3 = id2), so that the delivery's check advances the order.  The
// copied goods are then costed for the order's warehouse on the delivery's date.
//
// Void orders are never offered, in any view, with or without the completed ones.
namespace sales {

using SalesOrderImportFilter = documents::OrderImportFilter;
// The lists of documents/orderimportbase.h for sales orders (no warehouse filter).
Statement importableSalesOrders(const SalesOrderImportFilter& filter);
Statement salesOrderImportLines(const QString& orderNumber);
Statement importableSalesOrderLines(const SalesOrderImportFilter& filter);

// The delivery's order import (the sales order's rules, the delivery lines' copy and costing).
const documents::OrderImport& deliveryOrderImport();

// Replaces the operator's lines of the delivery with the order's (open) lines and costs them,
// in one transaction through the draft (the caller asked documents::wholeOrderQuestion
// first).  Answers the lines written.
int importWholeSalesOrder(documents::DraftLines& delivery, const QString& orderNumber,
                          documents::ImportQuantities quantities);
// Adds the chosen order lines (in the given order) to the delivery and costs them for the
// warehouse of the first line's order, in one transaction; a line delivered in full meanwhile
// is left out unless the original quantity is taken.
int importSelectedSalesOrderLines(documents::DraftLines& delivery, const QList<qlonglong>& orderLineIds,
                                  documents::ImportQuantities quantities);

// Inside the caller's transaction: every line of the goods on the operator's delivery
// `number` gets one cost per goods (per base unit): under FIFO the oldest batch with
// something left in the warehouse (which the line then names), else the cost price of the
// date ("yyyy-MM-dd").
void costDeliveryGoods(const QString& number, const QString& operatorName, const QString& warehouseSn,
                       const QString& date);

// The order of an order line (the header of selected lines follows the first one).
QString salesOrderOfLine(qlonglong orderLineId);

}  // namespace sales
