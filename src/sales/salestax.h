#pragma once

// The tax a sale line carries (sales, deliveries, returns and orders): a line entered without
// a rate of its own takes the default rate "默认税率" (cs_tax, in per cent).
namespace sales {

struct SalesTax {
  double rate = 0;  // 0.13 for 13 %

  // The rate as a line stores it (ls_tax, th_tax), in per cent.
  double percent() const { return rate * 100; }
  // The tax of an amount before tax.
  double on(double amount) const { return amount * rate; }
  // An amount (or a price) with its tax.
  double withTax(double amount) const { return (1 + rate) * amount; }
  // A price with its tax in the money decimals (ls_taxdj, th_taxdj).
  double priceWithTax(double price) const;
};

// The default rate of the settings (cs_tax).
SalesTax defaultSalesTax();

}  // namespace sales
