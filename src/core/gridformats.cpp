/*
 * The callback copies the figures out of loginState() each time a grid asks.
 */
#include "core/gridformats.h"

#include "core/loginstate.h"
#include "platform/grid/numberformat.h"

void installGridNumberFormats() {
  platform::grid::setNumberFormatProvider([] {
    const LoginState& s = loginState();
    platform::grid::NumberFormats f;
    f.moneyDecimals = s.moneyDecimals;
    f.qtyDecimals = s.qtyDecimals;
    bool ok = false;
    // The setting is text: " 3 " gives 3, while "", "abc", "-1" and "9" all fall back to 2.
    const int total = s.totalDecimals.trimmed().toInt(&ok);
    f.totalDecimals = ok && total >= 0 && total <= 8 ? total : 2;
    f.currencySymbol = s.currencySymbol;  // empty: "#" stands in its place
    return f;
  });
}
