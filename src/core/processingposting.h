#pragma once
#include <QString>

#include "core/docactions.h"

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
//    them valued at the reference purchase price) and takes what its pieces cost (unit, per
//    product unit and line cost), and each product line takes its share of its materials'
//    (jg_cb, jg_zcb): the value that leaves with the materials is the value the products
//    receive.  A product line never brings in a cost entered or imported before the check: one
//    whose product has no material line on the order takes 0, so it comes in at its labour
//    (jg_zrgf) alone when cs_cs024 is on and at 0 when it is off;
//  - one "jg" ledger row per product line into the receiving warehouse at the material cost
//    (with the labour when cs_cs024 is on), then one "pl" row per material line out of the
//    line's own warehouse at its cost; the department is the partner of every row; under
//    moving average the product lines' material cost is the one they were entered with;
//  - the product lines count as stocked in (jg_rksl = jg_sl);
//  - every row moves its stock row (made at the row's cost when missing), the goods' total,
//    usage count, average over all warehouses and the month's summary through the stock step;
//    each goods' last production price becomes the cost of its last row;
//  - under FIFO one "jg" batch per product line at its ledger row's cost (labour included when
//    it counts), keyed by the line's id2;
//  - the log line "增加已审核生产加工单…".
//
// Writes inside the caller's transaction and shows nothing.  A header whose handler,
// warehouse or department is gone, or a product or material line whose goods is gone, or a
// material line whose warehouse is gone, refuses the whole check (CoreError).
void postProcessingOrder(const QString& number);

// Scrap of a checked order's product line and its reversal, each in two steps that never
// show a dialog (as docs::prepareCheck / docs::runCheck, core/docactions.h): the prepare
// answers the refusal or the questions; the run repeats every guard inside one transaction
// and answers Posted (the scrap), Cancelled (the reversal), Refused or Unanswered.
//
// The scrap of `quantity` of the line `lineId` (a line flagged "1" of the checked order,
// right scjg 4, holding no scrap yet; a quantity above 0 and not above the processed one;
// under FIFO not above the product's batches in the order's warehouse, under moving average
// beyond that warehouse's stock only where negative stock is allowed, asked then):
//  - the line's jg_bfsl;
//  - one "bf" ledger row of the product, dated with the order's production date, at the
//    goods' average cost, valued at minus the unit cost the line took in at (its "jg" row's)
//    times the quantity, checked at the time of the scrap and carrying the line's id2;
//  - the stock step: stock row, goods' total and the walk from that row;
//  - the log line "增加报废产品…(…)";
//  - under FIFO the batches: the line's own first, then the oldest, each piece keyed by the
//    line's id2; the balancing goods' stock rows.
docs::Prepared prepareScrap(const QString& order, qlonglong lineId, double quantity);
docs::ActionResult scrapProcessedLine(const QString& order, qlonglong lineId, double quantity,
                                      const docs::Answers& answers = {});

// The reversal of the line's scrap: the confirmation, the cancel's pre-check, then exactly
// the scrap's rows (found by the line's id2) taken back: stock, total and the walk without
// the row, the log line "删除报废产品…(…)", jg_bfsl 0, the row deleted, the pieces given back
// to their batches and deleted.
QString scrapReversalQuestion(const QString& order);
docs::Prepared prepareScrapReversal(const QString& order, qlonglong lineId);
docs::ActionResult reverseScrap(const QString& order, qlonglong lineId, const docs::Answers& answers = {});
