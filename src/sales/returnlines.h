#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/database.h"
#include "documents/draftlines.h"
#include "documents/pendingguard.h"
#include "sales/lineproposal.h"
#include "sales/salescan.h"

// The lines of a sales return (XT) without widgets: the goods a customer may bring back, the
// sale line a returned goods is tied to, the picker's staging with quantity 1 and its copy into
// the return, the cost of an edited line and a scanned barcode.
//
// A return line names the sale it comes back from by the sale's number (gl_djh2) and the link
// of the sale line (idck), which every consumption row of that line carries (jxc_cklist.ckid):
// the check of the return gives back exactly what that line took.  Every route here writes it.
// A return is tied only to a checked sale of its own customer from its own warehouse.
namespace sales {

const docs::DocumentKind& returnKind();

// "销售退货时只能退向该客户销售过的商品" (cs_xt): on unless it reads "0" or "False".
bool returnSoldGoodsOnly();

struct ReturnGoodsQuery {
  QString customer;
  QString warehouse;
  bool soldOnly = false;     // cs_xt
  QString goodsClass = {};   // gc_sn of the class tab, "" on the plain list
  QString sortColumn = {};   // a listed column; anything else keeps the standard order
  bool descending = false;
};
// The picker's list (columns g_sn, g_name, dw_name, gg_name, color_name, g_jj, kc_sl, g_jm,
// g_sptm), active goods without the balancing goods, by sales frequency then code:
//   sold only: the goods of the customer's checked deliveries from the warehouse, kc_sl their
//              stock there;
//   otherwise: every goods, kc_sl its stock over all warehouses.
Statement salesReturnGoodsList(const ReturnGoodsQuery& query);

// A line of a checked sale of the goods as a return can take it back: the sale, the line's
// link, the sale's price per base unit and discount rate (0 and 1 when the line is gone), what
// its consumption rows can still take back and held at first, and the cost per base unit of the
// newest piece that can still take something back (of the newest piece when none can).  A
// return tied to the line refunds what the customer paid: its price and its discount.
struct SaleLineLot {
  QString date;        // the consumption's date, "yyyy-MM-dd"
  QString saleNumber;  // gl_djh2 of the return line
  qlonglong link = 0;  // idck of the return line
  double price = 0;
  double remaining = 0;
  double taken = 0;
  double cost = 0;
  double discount = 1;
};
// Under FIFO costing: the newest 20 sale lines of the goods that the customer's checked sales
// from the warehouse took out of stock, newest consumption first.
QList<SaleLineLot> returnableSaleLines(const QString& customer, const QString& warehouse, const QString& goods);
// The sale line of the newest consumption of the goods that can still take something back;
// nullopt when none.
std::optional<SaleLineLot> latestReturnableSale(const QString& customer, const QString& warehouse,
                                                const QString& goods);
// The sale line a return line names; nullopt when no consumption row of it is left.
std::optional<SaleLineLot> saleLineLot(const QString& saleNumber, qlonglong link, const QString& goods);

// What a returned goods starts with in `unit` ("" the base unit): the customer's price in that
// unit, retail price, barcode, factor; under FIFO costing the newest returnable sale line,
// whose price per base unit and discount replace the price and discount and whose cost is the
// cost; otherwise (or without one) the cost at the date.  Nullopt for an unknown goods.
struct ReturnProposal {
  LineProposal line;        // price, cost (per unit of the line), unit, factor, retail, barcode
  QString saleNumber = {};  // "" when the line names no sale
  qlonglong link = 0;
  double discount = 1;      // the sale line's discount rate, 1 without one
};
std::optional<ReturnProposal> proposeReturnLine(const ProposalContext& context, const QString& goodsSn,
                                                const QString& unit = {});

// The date a line of the return `number` is costed on: the entry's own date, the saved date of
// a pending return, or (a return being entered, reached without its draft) the date its
// number was drawn for.
QString returnLineDate(const QString& number, const QString& entryDate);

// Stages every goods once with quantity 1 at its proposal (with the discount of the sale line
// it is tied to), untaxed, in one transaction (no limit on how many, no duplicate test).  Rows staged.
int stageReturnPicks(const ProposalContext& context, const QString& operatorName, const QStringList& goods);

// Copies the operator's staged rows (those with a goods) into the return being entered, one
// INSERT … SELECT in pick order under the draft's number (a number another operator took is
// given up with all the operator's lines first), and empties the staging rows, in one
// transaction.  Lines copied.
int copyReturnStaging(documents::DraftLines& draft);
// The same into the saved pending return `number`, whose header amounts follow; refused (nothing
// copied) when it was checked or deleted meanwhile.
documents::PendingCopy copyReturnStagingPending(const QString& number, const QString& operatorName);

// The cost an edited line writes: per base unit the held cost of the sale line it names
// (`saleBaseCost`, FIFO), else the cost at the date, taken now (moving average, and under FIFO
// a line that names no sale: never a silent 0); per unit of the line times the factor; the
// total for the quantity (own total decimals when cs_zjews is on).
struct ReturnLineCost {
  double unitCost = 0;
  double totalCost = 0;
};
ReturnLineCost returnLineCost(const ProposalContext& context, const QString& goodsSn, double factor, double qty,
                              std::optional<double> saleBaseCost);

// A stored return line (or the operator's staging row) as the editor opens it: the sale it
// names, its cost per base unit, its retail price.
struct StoredReturnLink {
  QString saleNumber;
  qlonglong link = 0;
  double baseCost = 0;
  double retailPrice = 0;
};
StoredReturnLink storedReturnLink(bool staging, qlonglong id);

// The line editor's refusal of a line of the return `number` that names the sale `saleNumber`
// (its line `link`, core/salesposting.h saleLineHeld) and takes back `baseQty` base units:
// beyond what that sale line still holds once the checked and the saved pending returns and
// the return's other lines took theirs ("…该行还可退 n unit，不能退货！"); "" when it fits or
// names no sale.  `lineId` is the stored line being changed (0 for a new line or a staged row).
QString returnLineBeyondSale(const QString& number, qlonglong lineId, const QString& saleNumber, qlonglong link,
                             const QString& goods, double baseQty);
// What a line of the return `number` may still take back of that sale line, in base units, by
// the same count (never below 0); the line editor shows it as 可用数量.
double returnableOfSaleLine(const QString& number, qlonglong lineId, const QString& saleNumber, qlonglong link,
                            const QString& goods);

// The goods a barcode stands for: its own, or with auxiliary units (cs_fzdw) a unit's or an
// extra barcode; the smallest code when several carry it; "" for none.
QString returnGoodsOfBarcode(const QString& barcode);

inline const QString kReturnScanNotSold = QStringLiteral("当前客户销售的商品没有找到与该条码匹配的商品，请检查！");

// One scan on the return being entered: the goods (refused when unknown, or with cs_xt on when
// the customer was never sold it from the warehouse; a repeat refused by the option), one unit
// at the proposal (a unit's barcode gives that unit), tied to the newest returnable sale line
// under FIFO costing; cs_possk raises the operator's line of the same goods and barcode.
SaleScanResult scanReturnBarcode(documents::DraftLines& draft, const ProposalContext& context, const QString& scanned,
                                 const SaleScanOptions& options);

}  // namespace sales
