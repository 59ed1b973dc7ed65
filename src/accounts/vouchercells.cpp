/*
 * Cuts the amount's two-decimal text into single characters from the right, one for each named
 * voucher box.
 */
#include "accounts/vouchercells.h"

#include "core/formats.h"

namespace accounts {

QList<QPair<QString, QString>> voucherAmountCells(double amount, const QString& currencySymbol) {
  static const char* const kNames[] = {"fen", "jiao",   "yuan",   "shi",     "bai", "qian",
                                       "wan", "shiwan", "baiwan", "qianwan", "yi",  "shiyi"};
  constexpr int kCells = 12;
  QString cells[kCells];
  QString text = formatFloat(QStringLiteral("#.00"), amount);
  cells[0] = text.right(1);
  text.chop(1);
  cells[1] = text.right(1);
  text.chop(2);  // the jiao digit and the decimal point
  for (int i = 2; i < kCells - 1 && !text.isEmpty(); ++i) {
    cells[i] = text.right(1);
    text.chop(1);
    // The next digit overwrites this symbol: 123.45 fills fen to bai with 5, 4, 3, 2, 1 and leaves
    // it in qian.
    cells[i + 1] = currencySymbol;
  }
  // A tenth integer character replaces the symbol.
  if (!text.isEmpty()) cells[kCells - 1] = text.right(1);
  QList<QPair<QString, QString>> out;
  for (int i = 0; i < kCells; ++i) out.append({QString::fromLatin1(kNames[i]), cells[i]});
  return out;
}

}  // namespace accounts
