#pragma once

// The data grids show money, quantities and totals with the decimals and the currency symbol
// of the account set's settings (loginState(): moneyDecimals, qtyDecimals, totalDecimals,
// currencySymbol).  Installs the grids' number-format provider that reads them at every
// use, so a changed setting shows as soon as a grid refreshes; the program calls it once at
// start.
void installGridNumberFormats();
