#pragma once
#include <QString>

#include "core/docactions.h"

// The return of an outsourcing order's unreceived materials: part of a product row of a
// checked order will not come back, so its open quantity (ordered less received less already
// returned) is written off and the materials the order issued for it come back into stock.
// In two steps that never show a dialog (as docs::prepareCheck / docs::runCheck): the prepare
// answers the refusal or the question; the run repeats every guard inside one transaction.
//
// Refused: without right scjg 8, a row that is not a checked order's, an open quantity of 0
// ("该单据收货已完成，不能退回配料。"), and while an unchecked receipt line names the row (that
// receipt would later bring in units whose materials went back).
//
// What comes back is what the order issued for that product: each of its own material lines
// (lines added by hand and changed quantities included, earlier returns left out) scaled by
// the row's open quantity over what the order's checked rows of the product ordered together
// (the material lines are tied to the product, not to a row, so they serve all its rows).  The
// return completes what the row sent, so it takes back what the row's materials left at less
// what the row's receipts and earlier returns took (outsourcedRowValue, outsourcedRowValueBack),
// shared over the material lines by what each issued in the set's total decimals, the last
// taking the rest; each line's cost is its own value per piece.  Everything is keyed by the
// row: another row of the same product keeps what it sent.
//  - one return line per material line ("-99", negative quantities, idck its own id, the row's
//    key in gl_djh2, returnedRowKey);
//  - one "wp" ledger row per return line with the positive quantity, dated with the order's
//    date, the row's handler and the processor, carrying the return line's id as id2;
//  - the stock step: stock row (made when missing), goods' total, walk and average, the
//    month's summary of the order's month;
//  - the row's written-off quantity wf_thsl, the log line;
//  - under FIFO one batch per ledger row, worth that row's value and named by its id2;
//    earlier returns' batches stay.
// The order's cancel takes all of it back, exactly the values it brought.
// The key by which a return line of unreceived materials (pl_note "-99") names in its gl_djh2
// the row it wrote off (the row's id2): an order may hold a product on several rows, whose
// material lines, tied to the product alone, serve them all.  The return writes it here, and
// what the row got back (outsourcedRowValueBack, core/outsourcingreceipt.h) reads it by it.
QString returnedRowKey(qlonglong link);

docs::Prepared prepareMaterialReturn(const QString& order, const QString& product, qlonglong link);
docs::ActionResult returnUnreceivedMaterials(const QString& order, const QString& product, qlonglong link,
                                             const docs::Answers& answers = {});
