#pragma once
#include <QString>

// Display formats of money, prices and quantities, from the decimals the account set
// configures (loginState(): moneyDecimals, qtyDecimals, totalDecimals, currencySymbol),
// and amounts spelled in Chinese capital numerals.
//
// A display format is a float pattern "positive;negative[;zero]": "0" a required digit,
// "#" an optional digit, "," thousands grouping anywhere in the section, "." the decimal
// point; other characters (the currency symbol) are printed as they stand.

// Renders a number with such a pattern ("￥,0.00;-￥,0.00" makes 1234.5 "￥1,234.50").
QString formatFloat(const QString& pattern, double value);

// The patterns themselves, for n decimals; `symbol` "" stands as "#".
QString moneyDisplayFormat(int decimals, const QString& symbol);
QString moneySummaryDisplayFormat(int decimals);
QString qtyEditDisplayFormat(int decimals);
QString qtyColumnDisplayFormat(int decimals);

// What a numeric edit is set to: its decimals, its maximum length and its display format.
struct NumberEditFormat {
  int decimals = -1;      // -1: not set
  int maxLength = 0;      // 0: not set
  QString displayFormat;  // "" : not set
};

// What a grid column is set to: its editor, the editor's decimals and its display format.
struct GridColumnFormat {
  enum class Editor { Default, Currency };
  Editor editor = Editor::Default;
  int decimals = -1;      // -1: left as it is
  QString displayFormat;  // "" : not set
};

// A grid column's footer summary format.
struct GridSummaryFormat {
  QString format;
};

void setMoneyEditFormat(NumberEditFormat& edit);
// An amount box (freight, packing fee, invoice amount, an amount payable or paid): as the
// money edit, in the amount decimals (amountDecimals()) instead of the money decimals.
void setAmountEditFormat(NumberEditFormat& edit);
void setMoneyColumnFormat(GridColumnFormat& column);
void setMoneySummaryFormat(GridSummaryFormat& summary);
void setQtyEditFormat(NumberEditFormat& edit);
void setQtyColumnFormat(GridColumnFormat& column);
void setQtySummaryFormat(GridSummaryFormat& summary);
void setMoneyBandedColumnFormat(GridColumnFormat& column);
void setMoneyBandedSummaryFormat(GridSummaryFormat& summary);
void setQtyBandedColumnFormat(GridColumnFormat& column);
void setQtyBandedSummaryFormat(GridSummaryFormat& summary);

// The decimals of an amount box: the totals' own decimals (cs_jews) when totals keep them
// (cs_zjews), else the money decimals.  A price box takes the money decimals.
int amountDecimals();
// The pattern of a grid column showing a stored amount plainly (no grouping, no symbol) in the
// amount decimals: "0.00;-0.00" at 2.
QString amountDisplayFormat();

// A stored figure loaded into an edit of a dialog: the edit shows it in the edit's decimals
// (the one rounding rule: 2.675 in 2 decimals reads "2.68"), and a save writes back the stored
// figure itself while the text is still the one shown, so a dialog saved without a change
// changes no figure; a typed figure is the number typed rounded by the same rule.
struct ShownFigure {
  double stored = 0;
  int decimals = 2;
  QString text;  // as shown ("12.35"; "" while nothing was loaded)
  // The figure to write back while the edit reads `textNow`, which stands for `typedValue`.
  double figure(const QString& textNow, double typedValue) const;
};
// `stored` shown plainly in `decimals` ("-5.00", no grouping, no symbol).
ShownFigure shownFigure(double stored, int decimals);

// The capital of one digit ('0' to '9'): 零 壹 贰 叁 肆 伍 陆 柒 捌 玖.
QString capitalDigit(QChar digit);
// The unit of place k counted from the right of the digit string (1 分, 2 角, 3 none,
// 4 拾, 5 佰, 6 仟, 7 万 … 27 亿亿亿); "" beyond 30.
QString capitalUnit(int place);

// A money amount written as text ("1234.56") spelled in capitals ("壹仟贰佰叁拾肆元伍角陆分").
// Only digits and "." after an optional leading "-" are accepted (else ""); decimals
// beyond the second are dropped without rounding; zero gives "零元整".
QString amountInCapitals(const QString& amountText);

// An amount in words beside its printed figure, for every print and voucher: the amount
// rounded by the one rule to the decimals the figure is printed with (at most 2, the 分), then
// spelled, so words and figure name one amount (12.345 printed 12.35 reads 壹拾贰元叁角伍分;
// 9.9999 printed 10.00 reads 壹拾元整).  Without decimals given, the figure is taken as printed
// in the amount decimals.
QString amountInWords(double amount, int printedDecimals);
QString amountInWords(double amount);
