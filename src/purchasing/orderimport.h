#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/draftlines.h"
#include "documents/orderimportbase.h"
#include "purchasing/orders.h"

// Order lines into the purchase receipt being entered ("导入订单"): the lists of checked
// orders with what is still to be received, and the copy of a whole order or of selected
// lines through the receipt's draft.  Each receipt line keeps its order number (gl_djh2)
// and the order line's stable id (id3 = id2), so that the receipt's check advances the order.
//
// Void orders are never offered, in any view, with or without the completed ones.
namespace purchasing {

using documents::ImportQuantities;
using documents::OrderImportFilter;
using documents::wholeOrderQuestion;

// The lists of documents/orderimportbase.h for purchase orders.
Statement importableOrders(const OrderImportFilter& filter);
Statement importableLines(const OrderImportFilter& filter);

// Replaces the operator's lines of the receipt with the order's (open) lines, in one
// transaction through the draft.  Answers the lines written.
int importWholeOrder(documents::DraftLines& draft, const QString& orderNumber, ImportQuantities quantities);
// Adds the chosen order lines (in the given order) to the receipt, in one transaction;
// a line received in full meanwhile is left out unless the original quantity is taken.
int importSelectedLines(documents::DraftLines& draft, const QList<qlonglong>& orderLineIds, ImportQuantities quantities);

// The receipt's order import (the purchase order's rules, the receipt lines' copy).
const documents::OrderImport& receiptOrderImport();

// What the receipt's header takes from an order (documents::orderHeader under the supplier's
// names).
struct OrderHeaderForReceipt {
  QString number;
  QString supplierSn, supplierName;
  QString warehouseName, handlerName;
  QString account;
  QString note;
  int settlement = 0;
};
std::optional<OrderHeaderForReceipt> orderHeaderForReceipt(const QString& orderNumber);
// The order of an order line (the header of selected lines follows the first one).
QString orderOfLine(qlonglong orderLineId);

}  // namespace purchasing
