#pragma once
#include <QString>

// Price, cost, stock and unit lookups, and the default records a new document starts with.
// Prices and costs are rounded to moneyDecimals by the books' rounding rule; a missing
// value counts as 0.

// The sale price proposed to a customer for a goods, in its base unit, as the shortest
// decimal text ("12.5").  Order: the latest quote; then (cs_xsdj "1") the last checked
// sale to the customer in the base unit or else the customer's level price, or (cs_xsdj
// "0", levels on, level other than "1000") the level price; then g_sj; then "0".
QString customerSalePrice(const QString& customerSn, const QString& goodsSn);
// The same in a given unit: the last checked sale in that unit (cs_xsdj "1"), else the
// unit's level price in jxc_goodsdw, else "0".
QString customerUnitSalePrice(const QString& customerSn, const QString& goodsSn, const QString& unitName);
// The customer's price level when levels are on (cs_cs013) and it has one, else "1000".
QString customerPriceType(const QString& customerSn);
// The price column of a level: "g_sj" for "1000", "g_sj1" to "g_sj5" for "1001" to "1005".
QString priceLevelColumn(const QString& level);

// Current cost price: g_jj for goods with a fixed cost, else the stock row's kc_cbj, else g_pjjj.
double costPrice(const QString& goodsSn, const QString& warehouseSn);
// Cost price valid on a date ("yyyy-MM-dd"): the average after the last ledger row dated on
// or before it (unless cs_cs009 is on), then kc_cbj, then g_pjjj.
double costPriceAtDate(const QString& goodsSn, const QString& warehouseSn, const QString& date);
// Cost price just before a given goods-ledger row.
double costPriceBeforeRow(const QString& goodsSn, const QString& warehouseSn, const QString& date,
                          const QString& rowId);

// kc_sl of the goods in the warehouse as text, "0" when there is no stock row.
QString stockQty(const QString& warehouseSn, const QString& goodsSn);
// g_zhxs of the unit in jxc_goodsdw, 1 when the goods does not list the unit.
double unitFactor(const QString& goodsSn, const QString& unitName);
// The barcode to print or scan for a unit ("" when none).
QString unitBarcode(const QString& goodsSn, const QString& unitName);
// The goods a barcode stands for in the warehouse: its own, a unit's (auxiliary units on) or
// an extra barcode; only goods with a stock row there (above 0 unless negative stock is
// allowed); the smallest code when several carry it.  "" for none.
QString goodsOfBarcode(const QString& barcode, const QString& warehouse);
// Rewrites the goods' second unit (dw_name2, g_zhxs) from its first auxiliary unit.
void refreshGoodsSecondUnit(const QString& goodsSn);

// Default choices: a code or a name, "" when the table is empty.
// A goods or warehouse as a message of this program names it: its name, with its code beside
// it ("名称（编码）") where another goods or warehouse bears the same name; the code alone when
// the code names none.
QString goodsInMessage(const QString& goodsSn);
// A goods as the check's shortage question names it: its name with its code beside it
// ("名称（编码）") always, since the operator answers for one goods of many lines; the code
// alone when the code names none.
QString goodsWithCodeInMessage(const QString& goodsSn);
QString warehouseInMessage(const QString& warehouseSn);

QString defaultUserSn();
QString defaultUserName();
QString defaultSupplierSn();
QString defaultSupplierName();
QString defaultCustomerSn();
QString defaultCustomerName();
QString defaultWarehouseSn();
QString defaultWarehouseName();
