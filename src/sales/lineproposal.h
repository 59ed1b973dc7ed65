#pragma once
#include <QString>
#include <optional>

#include "core/doctarget.h"
#include "documents/lineeditor.h"

// What a new sales line starts with, whoever adds it (the goods picker, the line editor, a
// scanned barcode, and the return, order and import screens that sell the same goods): the
// customer's price in the line's unit, the retail price, the barcode, the unit factor and the
// cost, by the costing method.
namespace sales {

struct ProposalContext {
  QString customerSn;
  QString warehouseSn;
  QString date;  // the document's date, "yyyy-MM-dd": the date the moving-average cost holds on
};

struct LineProposal {
  QString goodsSn;
  QString unit;          // the line's unit (the goods' base unit unless another was asked for)
  bool baseUnit = true;
  double factor = 1;     // base units per unit of the line
  double price = 0;      // customer's price per unit of the line, unrounded
  double retailPrice = 0;
  QString barcode;
  double baseCost = 0;   // cost per base unit
  double cost = 0;       // cost per unit of the line (baseCost × factor)
  // FIFO costing: the oldest batch with at least one unit left, whose price is the cost.
  // Empty under FIFO when no batch has a unit left (the cost is then the date's cost price).
  std::optional<documents::LotLink> lot;
  bool fifo = false;
  double purchasePrice = 0;  // g_jj per base unit
};

// The proposal for the goods in `unit` ("" or the base unit: the goods' own unit).  Price: the
// customer's quote, then by cs_xsdj the last checked sale in that unit or the level price,
// then the preset price.  Nullopt for an unknown goods.
std::optional<LineProposal> proposeSaleLine(const ProposalContext& context, const QString& goodsSn,
                                            const QString& unit = {});

// The price column of the customer's level that replaces the preset price when not 0 (the
// editor's opening price and the scan's first price): g_sj, or g_sj1 … g_sj5 for the levels
// "1001" … "1005".
double levelOrPresetPrice(const QString& customerSn, const QString& goodsSn);

}  // namespace sales

namespace sales {
// The six sale prices kept on a goods: g_sj (level 0) and g_sj1 … g_sj5; 0 where empty.
struct GoodsPriceLevels {
  double price[6] = {0, 0, 0, 0, 0, 0};
};
GoodsPriceLevels goodsPriceLevels(const QString& goodsSn);
}  // namespace sales

namespace sales {
// The date a new line of the delivery `number` is costed on: the entry's own date, or the
// saved date of a pending delivery.
QString deliveryLineDate(const QString& number, const QString& entryDate);
}  // namespace sales

namespace sales {
// The batch a delivery or gift line editor opens on under FIFO costing: the one a stored line
// names while it still exists (what is left of it, used up or not, at the line's stored cost
// per base unit), else the oldest open batch of the goods in the warehouse; none when there
// is no open batch.
struct EditorLot {
  documents::LotLink lot;
  double cost = 0;       // the batch's price per base unit
  double available = 0;  // what is left of it
};
struct StoredSaleLot {
  documents::LotLink lot;
  double baseCost = 0;  // ls_cbj2 / ts_cbj2
};
EditorLot openingSaleLot(const QString& goodsSn, const QString& warehouseSn, const std::optional<StoredSaleLot>& stored);
// The batch and base cost a stored delivery line or staging row holds; nullopt when it is gone.
std::optional<StoredSaleLot> storedSaleLine(bool staging, qlonglong id);
// The whole-document discount a delivery line takes: the one being entered, or the saved one
// of a pending delivery; an empty or non-positive one is none (1).
double deliveryDiscount(const docs::DocTarget& target);
}  // namespace sales
