#pragma once
#include <QString>

#include "core/stockstep.h"

// The posting of a production receipt (SC), run by its check (docs::runCheck with the kind
// "SC", core/docactions.h) inside the check's transaction once the header is marked checked
// and the number's other unchecked headers are gone.  A receipt moves no money and tests no
// stock: it only brings the made goods in at the lines' own cost.
//
// In this order:
//  - one "sc" goods-ledger row per line in line order: the line's quantity, unit cost and total
//    cost, the producing department as partner, the goods' average cost before the check;
//  - each row adds to the warehouse's stock row (made at the row's cost when missing) and the
//    goods' total through the stock step, which walks the warehouse's ledger of the goods and
//    refreshes the goods' average over all warehouses (the row's cost when no warehouse holds
//    a book quantity);
//  - the log line "增加生产加入库商品…，共n种商品";
//  - under FIFO one "sc" batch per ledger row, the whole quantity open, keyed by the ledger
//    row's id (a return line names it); batches left under the number go first;
//  - the month step (the balancing goods' stock rows of the month).
//
// Writes inside the caller's transaction and shows nothing.  A header whose handler,
// warehouse or department is gone, or a line whose goods is gone, refuses the whole check
// (CoreError).
void postProductionReceipt(const QString& number);

// The posting of a production return (ST), run by its check (docs::runCheck with the kind
// "ST") inside the check's transaction, after the framework repeated the shortage test
// (a goods the warehouse holds no stock row or, under FIFO, no batch of counts as 0).  The
// made goods leave the warehouse for the department at the lines' own cost:
//  - one "st" goods-ledger row per line in line order: minus the quantity and the total cost,
//    the quantity itself as gl_sysl, the department as partner; under moving average the row
//    leaves at the warehouse's running average (its cost columns gl_cbj, gl_zcb, reckoned at
//    its place in the walk), whatever cost the line names, which its price columns keep;
//    under FIFO at what its pieces were worth; either way the lines and the header show after
//    the check the value the return took (showProductionReturnAtCost);
//  - each row lowers the warehouse's stock row and the goods' total through the stock step,
//    which refreshes the goods' average (the row's cost when no warehouse holds a book
//    quantity any more);
//  - the log line "增加生产退库单…，共n种商品";
//  - under FIFO the number's consumptions are written afresh: each line takes from the "sc"
//    batch it names (gl_djh2, idck), then from the oldest "sc" batches of the warehouse, then
//    from any;
//  - the month step.
// A header whose handler, warehouse or department is gone, or a line whose goods is gone,
// refuses the whole check (CoreError).
void postProductionReturn(const QString& number);

// The production return's lines show what they took (`costs` by line id: the line's value and
// its value per base piece; a line without one keeps its figures), and its header minus their
// total (sc_yfje, sc_sfje).  The check writes them; under moving average a later walk that
// re-prices a return's row writes them again (books::followRepricedRows).
void showProductionReturnAtCost(const QString& number, const books::stock::LineCosts& costs);
