#pragma once
#include <QString>

// The posting of a processing order (JG), run by its check (docs::runCheck with the kind
// "JG", core/docactions.h) inside the check's transaction once the header is marked checked
// and the number's other unchecked headers are gone; the framework has repeated the material
// shortage test (a material its warehouse holds no stock row or, under FIFO, no batch of
// counts as 0) and the operator accepted it where negative stock is allowed.
//
// In this order:
//  - the month step (the balancing goods' stock rows of the order's month);
//  - one wages expense "应付工资" per product line whose goods carries a labour rate g_rgf:
//    minus the quantity times the goods' current rate, the department and the handler;
//  - every product and material line takes its own id as id2; material lines stocked-in 0;
//  - under FIFO each material line consumes its warehouse's oldest batches (a need beyond
//    them valued at the reference purchase price), and each product line takes the cost of
//    what its materials consumed (unit and line cost);
//  - one "jg" ledger row per product line into the receiving warehouse at the material cost
//    (with the labour when cs_cs024 is on), then one "pl" row per material line out of the
//    line's own warehouse at its entered cost; the department is the partner of every row;
//  - the product lines count as stocked in (jg_rksl = jg_sl);
//  - every row moves its stock row (made at the row's cost when missing), the goods' total,
//    usage count, average over all warehouses and the month's summary through the stock step;
//    each goods' last production price becomes the cost of its last row;
//  - under FIFO one "jg" batch per product line at the material cost, keyed by the line's id2;
//  - the log line "增加已审核生产加工单…".
//
// Writes inside the caller's transaction and shows nothing.  A header whose handler,
// warehouse or department is gone, or a product or material line whose goods is gone, or a
// material line whose warehouse is gone, refuses the whole check (CoreError).
void postProcessingOrder(const QString& number);
