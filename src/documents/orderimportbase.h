#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/draftlines.h"
#include "documents/orderrules.h"

// The order import of a document being entered ("导入订单", the receipt from purchase orders,
// the delivery from sales orders): the lists of checked orders with what is still to come,
// and the copy of a whole order or of selected lines through the document's draft.  The
// lists read everything from the order's rules (its kind's tables, columns and partner);
// what a line becomes in the filled document is the filled kind's (OrderLineCopy).
//
// Void orders are never offered, in any view, with or without the completed ones.
namespace documents {

// "导入单据的原始数量": the ordered quantity instead of what is still outstanding (and then
// lines completed in full too).
struct ImportQuantities {
  bool original = false;
};

// The question before a whole order replaces the operator's lines already on the document;
// "" when the document has none.
QString wholeOrderQuestion(const DraftLines& draft);

struct OrderImportFilter {
  DateRange range;
  QString warehouse = {};      // a warehouse code; "-1" or "" for every warehouse
  QString key = {};            // number, partner (line view: also goods code, name, initials)
  bool showCompleted = false;  // "显示已完成单据": also orders and lines completed in full
};

// Document view: checked, non-void orders of the range (open ones only unless completed are
// shown) with the partner's name and initials, ck_name and u_name, in the rules' importOrderBy.
Statement importableOrders(const OrderRules& rules, const OrderImportFilter& filter);
// Every line of one order with the goods' names and dsl = ordered − progress, in entry order.
Statement importOrderLines(const OrderRules& rules, const QString& orderNumber);
// Line view: the lines of checked orders (open ones only unless completed are shown), newest
// number first.
Statement importableOrderLines(const OrderRules& rules, const OrderImportFilter& filter);
// The order of an order line (the header of selected lines follows the first one).
QString orderOfLine(const OrderRules& rules, qlonglong orderLineId);

// What the filled document's header takes from an order: its number, partner, warehouse and
// handler names, account, remark and settlement.
struct OrderHeader {
  QString number;
  QString partnerSn, partnerName;
  QString warehouseName, handlerName;
  QString account;
  QString note;
  int settlement = 0;
};
// The header of an order by number, a checked row before an unchecked namesake.
std::optional<OrderHeader> orderHeader(const OrderRules& rules, const QString& orderNumber);

// How the filled kind copies order lines `e` into its line table: `insert(quantities, where)`
// is the INSERT … SELECT from the order's line table `e` restricted by `where` (the chosen
// lines of a checked, non-void order, open ones unless the original quantities are taken),
// whose parameters are the document's number, the operator, then those of `where`;
// `afterCopy(number, orderNumber)` runs in the same transaction after the copy (the delivery
// costs its goods for the order's warehouse there).
struct OrderLineCopy {
  std::function<QString(ImportQuantities quantities, const QString& where)> insert;
  std::function<void(const QString& number, const QString& orderNumber)> afterCopy = {};
};
// Replaces the operator's lines of the document with the order's (open) lines, in one
// transaction through the draft (the caller asked wholeOrderQuestion first).  Answers the
// lines written.
int importWholeOrder(DraftLines& draft, const OrderRules& rules, const OrderLineCopy& copy,
                     const QString& orderNumber, ImportQuantities quantities);
// Adds the chosen order lines (in the given order) to the document, in one transaction; a
// line completed meanwhile is left out unless the original quantity is taken.  afterCopy
// gets the order of the first line.
int importSelectedLines(DraftLines& draft, const OrderRules& rules, const OrderLineCopy& copy,
                        const QList<qlonglong>& orderLineIds, ImportQuantities quantities);

// The order import of one filled kind: the order's rules and how its lines are copied into
// the document entered through a draft.
struct OrderImport {
  const OrderRules* rules = nullptr;
  std::function<OrderLineCopy(const DraftLines& draft)> copy;
};

}  // namespace documents
