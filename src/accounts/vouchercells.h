#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The amount cells of a money voucher with one box per digit: fen, jiao, yuan, shi, bai,
// qian, wan, shiwan, baiwan, qianwan, yi, shiyi, one character each.  The amount is written
// with two decimals and no grouping (below 1 without a leading zero, ".50"); the digits
// fill the boxes from the right and the currency symbol stands in the box just above the
// highest digit.  A minus sign takes a box like a digit; an integer part longer than ten
// characters loses what does not fit.  Shared by the cash voucher and the expense voucher.
namespace accounts {

// The decimals a voucher prints its amount with (the fen box is the last); its amount in words
// is spelled in the same decimals (amountInWords).
inline constexpr int kVoucherDecimals = 2;

// The twelve cells in the order above, as (variable name, value).
QList<QPair<QString, QString>> voucherAmountCells(double amount, const QString& currencySymbol);

}  // namespace accounts
