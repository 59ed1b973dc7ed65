/*
 * Checks how figures become text: spelled in Chinese capital numerals, rounded for the books,
 * rendered through display patterns, and handed to edits, grid columns and summaries as format
 * settings. The tests walk tables of cases, each pairing an input with the exact result wanted.
 * Rounding ties them together: the same halves-away-from-zero results turn up again in patterns,
 * words and edited figures. Tests that depend on settings write them into the shared LoginState
 * before calling the format routines, and reset it before and after so that their values don't
 * reach other tests.
 */
#include <cmath>

#include "core/formats.h"
#include "core/loginstate.h"
#include "core/rounding.h"
#include "support/testsupport.h"

using namespace Qt::StringLiterals;

// The text is spelled as it stands, not rounded: 12.345 ends in 肆分, its third decimal cut. Text
// without digits counts as zero, and a negative zero loses its sign. A grouping comma, an exponent
// or a letter gives an empty result rather than a partial spelling.
TEST(AmountInCapitals, Cases) {
  struct Case {
    QString in;
    // A run of skipped places is spelled with a single 零, so 100010.05 has one before 壹拾元 and
    // another before 伍分. 整 closes only amounts that have neither 角 nor 分.
    QString out;
  } cases[] = {
      {u"1234.56"_s, u"壹仟贰佰叁拾肆元伍角陆分"_s},
      {u"10"_s, u"壹拾元整"_s},
      {u"10.5"_s, u"壹拾元伍角"_s},
      {u"10.50"_s, u"壹拾元伍角"_s},
      {u"1000.05"_s, u"壹仟元零伍分"_s},
      {u"100000"_s, u"壹拾万元整"_s},
      {u"100500"_s, u"壹拾万零伍佰元整"_s},
      {u"100010.05"_s, u"壹拾万零壹拾元零伍分"_s},
      {u"100010000"_s, u"壹亿零壹万元整"_s},
      {u"110000000"_s, u"壹亿壹仟万元整"_s},
      {u"10001"_s, u"壹万零壹元整"_s},
      {u"0"_s, u"零元整"_s},
      {u"0.00"_s, u"零元整"_s},
      {u".00"_s, u"零元整"_s},
      {u""_s, u"零元整"_s},
      {u"."_s, u"零元整"_s},
      {u"-0"_s, u"零元整"_s},
      {u"-0.00"_s, u"零元整"_s},
      {u"0.5"_s, u"伍角"_s},
      {u".50"_s, u"伍角"_s},
      {u".29"_s, u"贰角玖分"_s},
      {u"0.05"_s, u"零伍分"_s},
      {u"-5"_s, u"负伍元整"_s},
      {u"-1234.56"_s, u"负壹仟贰佰叁拾肆元伍角陆分"_s},
      {u"12.345"_s, u"壹拾贰元叁角肆分"_s},
      {u"012.5"_s, u"壹拾贰元伍角"_s},
      {u"1,234.00"_s, u""_s},
      {u"1E5"_s, u""_s},
      {u"12a"_s, u""_s},
      {u"1000000000000"_s, u"壹万亿元整"_s},
      {u"123456789012.34"_s, u"壹仟贰佰叁拾肆亿伍仟陆佰柒拾捌万玖仟零壹拾贰元叁角肆分"_s},
      {u"20000000000000000"_s, u"贰亿亿元整"_s},
      {u"1000000000000000000000000000"_s, u"壹仟亿亿亿元整"_s},
      {u"12345678901234567890123456789"_s, u""_s},  // beyond 28 integer digits
  };
  for (const auto& c : cases) EXPECT_EQ(amountInCapitals(c.in), c.out) << c.in.toStdString();
}

TEST(AmountInCapitals, DigitsAndUnits) {
  EXPECT_EQ(capitalDigit(u'0'), u"零"_s);
  EXPECT_EQ(capitalDigit(u'9'), u"玖"_s);
  // k counts digits from the right with the point left out: 1 is 分, 2 is 角 and 3 is the ones
  // digit, which has no unit of its own. From there place k is worth 10^(k-3), so 11 is 10^8, 亿.
  // The 28 integer digits allowed above fill places 3 to 30, which is why 31 has no unit.
  const struct {
    int k;
    QString unit;
  } units[] = {{1, u"分"_s},  {2, u"角"_s},   {3, u""_s},      {4, u"拾"_s},     {5, u"佰"_s},       {6, u"仟"_s},
               {7, u"万"_s},  {8, u"拾"_s},   {11, u"亿"_s},   {15, u"万亿"_s},  {19, u"亿亿"_s},   {23, u"万亿亿"_s},
               {27, u"亿亿亿"_s}, {28, u"拾"_s}, {30, u"仟"_s}, {31, u""_s}};
  for (const auto& u : units) EXPECT_EQ(capitalUnit(u.k), u.unit) << u.k;
}

// Halves go away from zero as the decimal reads, although a double can't hold it exactly: 2.675 is
// stored slightly below that value, and plain scaling and rounding could give 2.67.
TEST(Rounding, BookRuleCases) {
  const struct {
    double x;
    int n;
    double expected;
  } cases[] = {{2.675, 2, 2.68}, {-2.675, 2, -2.68}, {1.005, 2, 1.01}, {-0.005, 2, -0.01}, {3.455, 2, 3.46}, {3.454, 2, 3.45}};
  for (const auto& c : cases) {
    const double r = roundTo(c.x, c.n);
    EXPECT_NEAR(r, c.expected, 1e-12) << c.x;
    // Negative zero compares equal to zero, so EXPECT_NEAR can't tell them apart; only the sign
    // bit does.
    EXPECT_FALSE(r == 0.0 && std::signbit(r)) << c.x;
  }
}

TEST(DisplayFormats, PatternsRenderValues) {
  // The part after the semicolon formats negatives. A # place drops a leading zero, so -0.5 in
  // -#.00 is -.50 and 0 in # is blank. A value that rounds to zero shows no minus: -0.001 gives
  // 0.00.
  const struct {
    QString pattern;
    double value;
    QString text;
  } cases[] = {
      {u"￥,0.00;-￥,0.00"_s, 1234.5, u"￥1,234.50"_s},
      {u"￥,0.00;-￥,0.00"_s, -0.5, u"-￥0.50"_s},
      {u"￥,0.00;-￥,0.00"_s, 0, u"￥0.00"_s},
      {u"￥,0.00;-￥,0.00"_s, 1234567.891, u"￥1,234,567.89"_s},
      {u"￥,0;-￥,0"_s, 1234.5, u"￥1,235"_s},
      {u"#0.00;-#.00"_s, -0.5, u"-.50"_s},
      {u"#0.00;-#.00"_s, 2.5, u"2.50"_s},
      {u"#;-#"_s, 0, u""_s},
      {u"#;-#"_s, -3, u"-3"_s},
      {u"#,0;-#,0"_s, 1234567, u"1,234,567"_s},
      {u"#,0.000;-#,0.000"_s, -1234.5, u"-1,234.500"_s},
      {u"#0;-#0"_s, 0, u"0"_s},
      {u"#,0.00;-#,0.00"_s, 2.675, u"2.68"_s},
      {u"0.00"_s, -1.5, u"-1.50"_s},
      {u"#,0.00;-#,0.00"_s, -0.001, u"0.00"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFloat(c.pattern, c.value), c.text) << c.pattern.toStdString() << " " << c.value;
}

TEST(DisplayFormats, RoutinesFollowTheSettings) {
  resetLoginState();
  LoginState& s = loginState();
  const struct {
    int money, qty;
    // Total decimals are kept as text. The third case sets them to 4 against 3 for money, which
    // shows that the plain money summary follows the totals while the banded one follows the money
    // decimals.
    QString total;
    QString symbol;
    QString moneyEdit, moneySummary, qtyEdit, qtyColumn, bandedMoneySummary;
  } cases[] = {
      {2, 2, u"2"_s, u"￥"_s, u"￥,0.00;-￥,0.00"_s, u"#,0.00;-#,0.00"_s, u"#0.00;-#.00"_s, u"#0.00;-#.00"_s,
       u"#,0.00;-#,0.00"_s},
      {0, 0, u"0"_s, u"￥"_s, u"￥,0;-￥,0"_s, u"#,0;-#,0"_s, u"#;-#"_s, u"#0;-#0"_s, u"#,0;-#,0"_s},
      {3, 1, u"4"_s, u""_s, u"#,0.000;-#,0.000"_s, u"#,0.0000;-#,0.0000"_s, u"#0.0;-#.0"_s, u"#0.0;-#.0"_s,
       u"#,0.000;-#,0.000"_s},
  };
  // The settings go in before the routines run, and fresh format objects in each pass keep one
  // case's results out of the next.
  for (const auto& c : cases) {
    s.moneyDecimals = c.money;
    s.qtyDecimals = c.qty;
    s.totalDecimals = c.total;
    s.currencySymbol = c.symbol;
    NumberEditFormat money;
    setMoneyEditFormat(money);
    EXPECT_EQ(money.decimals, c.money);
    EXPECT_EQ(money.maxLength, c.money + 13);
    EXPECT_EQ(money.displayFormat, c.moneyEdit);
    GridColumnFormat column;
    setMoneyColumnFormat(column);
    EXPECT_EQ(column.editor, GridColumnFormat::Editor::Currency);
    EXPECT_EQ(column.decimals, c.money);
    EXPECT_EQ(column.displayFormat, c.moneyEdit);
    GridSummaryFormat summary;
    setMoneySummaryFormat(summary);
    EXPECT_EQ(summary.format, c.moneySummary);
    NumberEditFormat qty;
    setQtyEditFormat(qty);
    EXPECT_EQ(qty.decimals, c.qty);
    EXPECT_EQ(qty.maxLength, c.qty + 13);
    EXPECT_EQ(qty.displayFormat, c.qtyEdit);
    GridColumnFormat qtyColumn;
    setQtyColumnFormat(qtyColumn);
    EXPECT_EQ(qtyColumn.displayFormat, c.qtyColumn);
    GridSummaryFormat qtySummary;
    setQtySummaryFormat(qtySummary);
    EXPECT_EQ(qtySummary.format, c.qtyColumn);
    GridColumnFormat banded;
    // 5 differs from the money decimals of each case, so a routine that overwrote it would be
    // noticed.
    banded.decimals = 5;
    setMoneyBandedColumnFormat(banded);
    EXPECT_EQ(banded.decimals, 5);  // left as it is
    EXPECT_EQ(banded.displayFormat, c.moneyEdit);
    GridSummaryFormat bandedSummary;
    setMoneyBandedSummaryFormat(bandedSummary);
    EXPECT_EQ(bandedSummary.format, c.bandedMoneySummary);
    GridColumnFormat bandedQty;
    setQtyBandedColumnFormat(bandedQty);
    // Banded quantity columns use the edit's pattern, not the plain column's. They differ at 0
    // decimals: #;-# leaves a zero blank, #0;-#0 prints it.
    EXPECT_EQ(bandedQty.displayFormat, c.qtyEdit);
    GridSummaryFormat bandedQtySummary;
    setQtyBandedSummaryFormat(bandedQtySummary);
    EXPECT_EQ(bandedQtySummary.format, c.qtyEdit);
  }
  // Out-of-range decimals set precision but no display format.
  s.moneyDecimals = 9;
  NumberEditFormat money;
  setMoneyEditFormat(money);
  EXPECT_EQ(money.decimals, 9);
  EXPECT_EQ(money.maxLength, 22);
  EXPECT_TRUE(money.displayFormat.isEmpty());
  resetLoginState();
}

// The words beside a printed figure name the amount the figure shows: the stored amount
// rounded by the one rule to the decimals it is printed with (at most two), then spelled.
TEST(AmountInWords, WordsNameThePrintedFigure) {
  const struct {
    double amount;
    int printed;
    QString figure;  // as a voucher prints it
    QString words;
  } cases[] = {
      {12.345, 2, u"12.35"_s, u"壹拾贰元叁角伍分"_s},
      {10.005, 2, u"10.01"_s, u"壹拾元零壹分"_s},
      {9.9999, 2, u"10.00"_s, u"壹拾元整"_s},
      {2.675, 2, u"2.68"_s, u"贰元陆角捌分"_s},
      {-0.005, 2, u"-0.01"_s, u"负零壹分"_s},
      {-10.005, 2, u"-10.01"_s, u"负壹拾元零壹分"_s},
      {1234.56, 4, u"1234.5600"_s, u"壹仟贰佰叁拾肆元伍角陆分"_s},
      {12.5, 0, u"13"_s, u"壹拾叁元整"_s},
      {0.004, 2, u"0.00"_s, u"零元整"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    // Two decimals build 0.00; none needs its own branch, or the pattern would end in a bare
    // point.
    const QString pattern = c.printed == 0 ? u"0"_s : u"0."_s + QString(c.printed, u'0');
    EXPECT_EQ(formatFloat(pattern, c.amount), c.figure);
    EXPECT_EQ(amountInWords(c.amount, c.printed), c.words);
  }
}

// A stored figure in an edit: shown in the edit's decimals by the one rule, given back exactly
// while the text is the one shown, else the typed number rounded by the same rule.
TEST(ShownFigures, StoredUntilTyped) {
  const struct {
    double stored;
    int decimals;
    QString shown;
  } cases[] = {
      {12.3456, 2, u"12.35"_s}, {12.3456, 4, u"12.3456"_s}, {2.675, 2, u"2.68"_s},
      {1.005, 2, u"1.01"_s},    {-5, 2, u"-5.00"_s},        {-10.005, 2, u"-10.01"_s},
      {0.0001, 2, u"0.00"_s},   {7, 0, u"7"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const ShownFigure f = shownFigure(c.stored, c.decimals);
    EXPECT_EQ(f.text, c.shown);
    // The number passed in is the rounded one, such as 12.35, yet 12.3456 must come back: matching
    // text wins over the number.
    EXPECT_DOUBLE_EQ(f.figure(c.shown, c.shown.toDouble()), c.stored);
  }
  const ShownFigure f = shownFigure(12.3456, 2);
  EXPECT_DOUBLE_EQ(f.figure(u"12.36"_s, 12.36), 12.36);
  EXPECT_DOUBLE_EQ(f.figure(u"10.005"_s, 10.005), 10.01);
  // Emptied text differs from the shown 12.35, so it counts as typed and gives 0, not the stored
  // figure.
  EXPECT_DOUBLE_EQ(f.figure(u""_s, 0), 0);
}

// An amount box takes the totals' own decimals when totals keep them, else the money decimals.
TEST(DisplayFormats, AmountBoxesTakeTheAmountDecimals) {
  resetLoginState();
  LoginState& s = loginState();
  s.currencySymbol = u"￥"_s;
  // With own totals on, the totals' decimals win whether lower (4 and 2 give 2) or higher (2 and 3
  // give 3) than the money decimals.
  const struct {
    int money;
    const char* ownTotals;
    QString totals;
    int decimals;
  } cases[] = {{4, "False", u"4"_s, 4}, {4, "True", u"2"_s, 2}, {2, "True", u"3"_s, 3}, {2, "False", u"2"_s, 2}};
  for (const auto& c : cases) {
    s.moneyDecimals = c.money;
    s.systemSettings.insert(u"cs_zjews"_s, QString::fromLatin1(c.ownTotals));
    s.totalDecimals = c.totals;
    NumberEditFormat amount;
    setAmountEditFormat(amount);
    EXPECT_EQ(amountDecimals(), c.decimals);
    EXPECT_EQ(amount.decimals, c.decimals);
    EXPECT_EQ(amount.maxLength, c.decimals + 13);
    EXPECT_EQ(amount.displayFormat, moneyDisplayFormat(c.decimals, u"￥"_s));
  }
  resetLoginState();
}
