#pragma once
#include <QString>

// The posting of a stock transfer (DB), run by its check (checkTransfer, core/doccheck.h)
// inside the check's transaction once the header is marked checked.
//
// Every line gives two goods-ledger rows with movement code "db": first the arriving rows of
// all lines (in the receiving warehouse ck_in), then the leaving rows (in ck_out), each set
// in line order.  A row's price is the line's price per base unit, its quantity the line's
// base quantity (signed), its value the line's price × quantity.  Each row moves the stock
// row of its warehouse (made with the row's price as cost when missing) and re-walks that
// ledger.  Under moving average the leaving rows take the sending warehouse's running average
// at their place in the walk (their cost columns), so the sending warehouse keeps its
// average; the arriving rows bring in what left with the transfer price 成本均价 (cs_dbdj
// "0", in their price columns too) and the line's price × quantity with 预设售价 or 预设进价
// (also in their cost columns), averaged into the receiving warehouse.  The goods' totals do
// not move.
//
// Under FIFO costing the sending warehouse's batches are consumed (the batch a line names
// first, then the oldest; a quantity no batch covers is refused with negative stock off and
// recorded as a shortfall with it on), lines without a chosen batch name themselves (idck =
// id), and every arriving row makes a batch at the transfer price named by the line's id.
//
// Writes inside the caller's transaction and shows nothing; a line whose goods is gone or
// whose base quantity cannot be converted refuses the whole check (CoreError).
void postTransfer(const QString& number);

// The transfer price the shop chose (setting cs_dbdj): "0" the sending warehouse's cost
// (成本均价), "1" the preset sale price (预设售价), "2" the preset purchase price (预设进价).
enum class TransferPrice { Cost, SalePrice, PurchasePrice };
TransferPrice transferPriceBasis();
