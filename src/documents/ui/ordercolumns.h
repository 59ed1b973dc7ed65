#pragma once
#include <QList>

#include "documents/orderrules.h"
#include "documents/ui/documentscreen.h"
#include "platform/ui/grid/gridcolumn.h"

// The grids an order screen (purchase and sales orders) lists alike, by the order's kind and
// rules: the line columns come from the kind's line table, the progress and void columns from
// the rules; the partner and the progress are named by the kind's own captions.
namespace documents::ui {

struct OrderColumnTexts {
  const char* partnerName = "";      // "ghs_name"
  const char* partnerCaption = "";   // "供货商名称"
  const char* progressCaption = "";  // "采购数量"
};

// Amount, tax rate, price with tax, tax (captioned `taxCaption`) and total of a line.
QList<platform::grid::GridColumn> orderAmountColumns(const docs::DocumentKind& kind, const char* taxCaption);
// The detail list of the query: one row per line of the checked orders.
QList<platform::grid::GridColumn> orderDetailColumns(const OrderRules& rules, const OrderColumnTexts& texts);
// The query's two views: the checked orders with the current order's lines under them
// (cxGrid31View, cxGrid32View), and the detail list (cxGrid33View).
QList<QueryViewDescriptor> orderQueryViews(QList<platform::grid::GridColumn> orders,
                                           QList<platform::grid::GridColumn> orderLines,
                                           QList<platform::grid::GridColumn> detail);

}  // namespace documents::ui
