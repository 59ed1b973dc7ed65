#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/draftlines.h"
#include "documents/orderimportbase.h"

// Order lines into the purchase receipt being entered ("导入订单"): the lists of checked
// orders with what is still to be received, and the copy of a whole order or of selected
// lines through the receipt's draft.  Each receipt line keeps its order number (gl_djh2)
// and the order line's stable id (id3 = id2), so that the receipt's check advances the order.
//
// Void orders are never offered, in any view, with or without the completed ones.
namespace purchasing {

struct OrderImportFilter {
  documents::DateRange range;
  QString warehouse;            // a warehouse code, or "-1" for every warehouse
  QString key = {};             // number, supplier (line view: also goods code, name, initials)
  bool showCompleted = false;   // "显示已完成单据": also orders and lines received in full
};
// Document view: checked, non-void orders of the range (open ones only unless completed are
// shown), newest number first, with ghs_name, ck_name and u_name.
Statement importableOrders(const OrderImportFilter& filter);
// Every line of one order with dsl = jh_sl − jh_rksl, in entry order.
Statement importOrderLines(const QString& orderNumber);
// Line view: the lines of those orders (open ones only unless completed are shown), newest
// number first.
Statement importableLines(const OrderImportFilter& filter);

using documents::ImportQuantities;
using documents::wholeOrderQuestion;
// Replaces the operator's lines of the receipt with the order's (open) lines, in one
// transaction through the draft.  Answers the lines written.
int importWholeOrder(documents::DraftLines& draft, const QString& orderNumber, ImportQuantities quantities);
// Adds the chosen order lines (in the given order) to the receipt, in one transaction;
// a line received in full meanwhile is left out unless the original quantity is taken.
int importSelectedLines(documents::DraftLines& draft, const QList<qlonglong>& orderLineIds, ImportQuantities quantities);

// What the receipt's header takes from an order.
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
