#pragma once
#include <QList>

#include "platform/ui/grid/gridcolumn.h"

// The query views the department documents share (issues, returns, production receipts and
// returns): the summary per department and goods, and the ledger's rows of the documents.
namespace production::ui {

// Department (`department`), goods, unit, specification, colour, the quantity (`quantity`)
// and the total cost; the department's code hidden.
QList<platform::grid::GridColumn> deptSummaryColumns(const char* department, const char* quantity);

// Number, date (`date`), goods, price, quantity, total cost, the department (`department`),
// the warehouse (`warehouse`), handler, operator, checker and check date, remark.
QList<platform::grid::GridColumn> deptLedgerColumns(const char* date, const char* department, const char* warehouse);

}  // namespace production::ui
