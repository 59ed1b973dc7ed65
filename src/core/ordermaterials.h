#pragma once
#include <QString>
#include <vector>

// The materials of a processing (JG) or outsourcing (WF) order under FIFO: what they take from
// their batches at the order's check, what each material line and each product line is worth
// afterwards.  The pieces themselves are taken by fifo.h (takeMaterialFromBatches in process,
// MaterialLotRun on a server); this file runs them over an order's lines and shares the result.
//
// Value out = value consumed: every material line carries what its pieces were worth, and the
// products take in exactly that sum, nothing else.  A product line never keeps a cost entered
// or imported before the check: one whose product has no material line on the order took
// nothing from any batch and its material cost is 0 (its labour comes on top in the posting
// where cs_cs024 counts it).

// The materials of a processing or outsourcing order consumed in line order (as mode "1" of
// consumeMaterialLots, without its scratch row) and what they cost: `lines` selects, for the
// bound number, each material line's id, product, material, warehouse, quantity per product
// unit and quantity, in that column order.  Each line's cost is the value of the pieces it
// took (a need beyond the batches at the reference purchase price); each product's the sums of
// its lines', so what leaves with the materials is what the product receives.  In process each
// line takes its pieces on its own; on a server all lines take theirs in one run.
struct MaterialLineCost {
  qlonglong id = 0;
  double unit = 0;        // pl_dj: total / quantity
  double perProduct = 0;  // pl_cb: unit × quantity per product unit
  double total = 0;       // pl_zcb
};
struct ProductMaterialCost {
  QString product;
  double unit = 0;   // sum of the lines' cost per product unit
  double total = 0;  // sum of the lines' total cost
};
struct OrderMaterialCosts {
  std::vector<MaterialLineCost> lines;        // in line order
  std::vector<ProductMaterialCost> products;  // by product code
};
OrderMaterialCosts consumeOrderMaterials(const QString& number, const QString& lines, const QString& date);

// What each product's materials took shared over the order's lines of that product by their
// quantities, each line's share in the set's total decimals (the last taking the rest) and its
// unit cost that share per piece: `lines` selects, for the bound number, each line's id,
// product and quantity in line order; `update` binds the unit cost, the share and the id.
// Every line `lines` selects is written: a line whose product is not among `costs` (no
// material line names it) gets a unit cost and a share of 0, whatever it held before.
void shareProductCosts(const QString& number, const std::vector<ProductMaterialCost>& costs, const QString& lines,
                       const QString& update);

// The material lines' pl_dj, pl_cb and pl_zcb (jxc_scjgdpl or jxc_wfjgdpl) become the costs
// consumed, so that the ledger rows written from them carry the value the pieces had.
void writeMaterialLineCosts(const QString& table, const std::vector<MaterialLineCost>& lines);
