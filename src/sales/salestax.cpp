/*
 * Rounds taxed unit prices to the money decimals and turns the cs_tax percentage into a rate.
 */
#include "sales/salestax.h"

#include "core/bookslinks.h"
#include "core/rounding.h"

namespace sales {

double SalesTax::priceWithTax(double price) const { return roundTo(withTax(price), books::moneyDecimals()); }

// A setting of 13 gives the rate 0.13; text that is no number gives 0.
SalesTax defaultSalesTax() { return {books::setting(QStringLiteral("cs_tax")).toDouble() / 100.0}; }

}  // namespace sales
