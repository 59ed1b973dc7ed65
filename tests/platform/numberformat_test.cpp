/*
 * Checks the text side of the grid: how numbers become display text, how column kinds and decimal
 * settings become patterns, how those patterns turn into spreadsheet formats, and how row filters
 * decide and describe themselves. Most tests run a table of cases through one function and name
 * the failing case in the message. columnPattern and summaryPattern produce the same pattern
 * language that formatFloat and spreadsheetFormat read, so a change to its syntax touches all of
 * these tables. The format provider is shared state, and the test that replaces it has to restore
 * it.
 */
#include "platform/grid/filter.h"
#include "platform/grid/numberformat.h"
#include "printers.h"

using namespace platform::grid;

// Semicolons separate the positive, negative and zero sections; without a negative section a minus
// is put in front. A comma asks for thousands grouping, and "#" drops a zero that "0" would keep,
// so -0.5 under "-#.00" gives "-.50". Rounding works on the decimal digits: 2.675 is stored
// slightly below that value, and rounding the binary number would give 2.67 instead of 2.68.
TEST(FormatFloat, PatternsOfTheScreens) {
  struct Case {
    const char* pattern;
    double value;
    const char* expected;
  } cases[] = {
      // money column, two decimals
      {"￥,0.00;-￥,0.00", 1234.5, "￥1,234.50"},
      {"￥,0.00;-￥,0.00", -0.5, "-￥0.50"},
      {"￥,0.00;-￥,0.00", 0, "￥0.00"},
      {"￥,0.00;-￥,0.00", 1234567.891, "￥1,234,567.89"},
      {"￥,0;-￥,0", 1234.5, "￥1,235"},
      // quantities
      {"#0.00;-#.00", -0.5, "-.50"},
      {"#0.00;-#.00", -1.5, "-1.50"},
      {"#0.00;-#.00", 3, "3.00"},
      {"#0;-#0", 12.5, "13"},
      {"#;-#", 0, ""},
      {"#;-#", 7, "7"},
      // totals and footers
      {"#,0.00;-#,0.00", -1234567.125, "-1,234,567.13"},
      {"#,0;-#,0", 999.5, "1,000"},
      {"记录数：0", 15, "记录数：15"},
      {"合计：#,0.00", 1500, "合计：1,500.00"},
      {"0.00%;-0.00%", 5.5, "5.50%"},  // "%" is a character here: the value is not scaled
      {"0;-0", -2.4, "-2"},
      {"0.0000", 0.12345, "0.1235"},
      // half away from zero on the decimal digits
      {"0.00", 2.675, "2.68"},
      {"0.00", 1.005, "1.01"},
      {"0.00", -2.675, "-2.68"},
      {"0", 0.5, "1"},
      {"0", -0.5, "-1"},
      // a negative that rounds to zero shows as zero
      {"0.00;-0.00", -0.001, "0.00"},
      {"0.00;-0.00;零", 0, "零"},
      // optional decimals
      {"0.##", 1.5, "1.5"},
      {"0.##", 2, "2"},
      {"#,##0.00", 1234, "1,234.00"},
      {"'单价：'0.00", 3, "单价：3.00"},
      // no pattern: the general text
      {"", 12.0, "12"},
      {"", 0.1 + 0.2, "0.3"},
      {"", 6901234567890.0, "6901234567890"},
      {"", -1234567.891, "-1234567.891"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatFloat(c.pattern, c.value), QString(c.expected)) << c.pattern << " " << c.value;
}

TEST(ColumnPatterns, FollowTheConfiguredDecimals) {
  // A money summary takes the total decimals and no currency sign, while a quantity summary
  // follows the quantity decimals. With money 0 and total 3 the column gets "￥,0" and its footer
  // "#,0.000".
  struct Case {
    ColumnKind kind;
    int money, qty, total;
    const char* column;
    const char* summary;
  } cases[] = {
      {ColumnKind::Money, 2, 2, 2, "￥,0.00;-￥,0.00", "#,0.00;-#,0.00"},
      {ColumnKind::Money, 0, 2, 3, "￥,0;-￥,0", "#,0.000;-#,0.000"},
      {ColumnKind::Money, 4, 2, 2, "￥,0.0000;-￥,0.0000", "#,0.00;-#,0.00"},
      {ColumnKind::Quantity, 2, 0, 2, "#0;-#0", "#0;-#0"},
      {ColumnKind::Quantity, 2, 3, 2, "#0.000;-#.000", "#0.000;-#.000"},
      {ColumnKind::Total, 2, 2, 1, "#,0.0;-#,0.0", "#,0.0;-#,0.0"},
      {ColumnKind::Total, 2, 2, 0, "#,0;-#,0", "#,0;-#,0"},
      {ColumnKind::Money, 9, 2, 2, "", "#,0.00;-#,0.00"},  // decimals outside 0 to 8: no pattern
      {ColumnKind::Text, 2, 2, 2, "", ""},
  };
  for (const Case& c : cases) {
    NumberFormats f;
    f.moneyDecimals = c.money;
    f.qtyDecimals = c.qty;
    f.totalDecimals = c.total;
    EXPECT_EQ(columnPattern(c.kind, f), QString(c.column));
    EXPECT_EQ(summaryPattern(c.kind, f), QString(c.summary));
  }
  NumberFormats noSymbol;
  // Without a symbol the money pattern starts with "#", the same form as a total.
  noSymbol.currencySymbol.clear();
  EXPECT_EQ(columnPattern(ColumnKind::Money, noSymbol), QString("#,0.00;-#,0.00"));
}

TEST(ColumnPatterns, ProviderSuppliesTheSettings) {
  EXPECT_EQ(numberFormats().moneyDecimals, 2);
  // The provider is global and setNumberFormatProvider hands back the previous one. If it were not
  // restored, later tests reading numberFormats() would get three decimals and "$".
  auto old = setNumberFormatProvider([] {
    NumberFormats f;
    f.moneyDecimals = 3;
    f.currencySymbol = "$";
    return f;
  });
  EXPECT_EQ(columnPattern(ColumnKind::Money, numberFormats()), QString("$,0.000;-$,0.000"));
  setNumberFormatProvider(old);
  EXPECT_EQ(numberFormats().currencySymbol, QString("￥"));
}

// Grouping has to be spelled out as "#,##0" for a spreadsheet. The percent sign must be quoted,
// since a bare one makes the spreadsheet multiply by 100 and show 5.5 as 550%.
TEST(SpreadsheetFormat, LiteralsQuotedDigitsKept) {
  struct Case {
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"", "General"},
      {"#,0.00;-#,0.00", "#,##0.00;\"-\"#,##0.00"},
      {"￥,0.00;-￥,0.00", "\"￥\"#,##0.00;\"-￥\"#,##0.00"},
      {"#0.00;-#.00", "0.00;\"-\"#.00"},
      {"0.00%;-0.00%", "0.00\"%\";\"-\"0.00\"%\""},
      {"0.##", "0.##"},
  };
  for (const Case& c : cases) EXPECT_EQ(spreadsheetFormat(c.pattern), QString(c.expected)) << c.pattern;
}

TEST(GridFilterTest, ConditionsJoinedAndNested) {
  const QHash<QString, QVariant> row = {
      {"kh_name", "张三商行"}, {"kh_jm", "ZSSH"}, {"kh_tele", QVariant()}, {"kh_lwje", 1500.5}, {"gc_sn", "0102"}};
  // A field absent from the row yields an invalid QVariant, the same as the null kh_tele.
  auto valueOf = [&](const QString& f) { return row.value(f); };
  using Op = GridFilter::Op;
  struct Case {
    const char* name;
    GridFilter filter;
    bool pass;
  };
  GridFilter orKey(GridFilter::Join::Or);
  // No name contains 李 here, so the result hangs on "zs" against "ZSSH", that is, on the case
  // option alone.
  orKey.add("kh_name", Op::Contains, "李").add("kh_jm", Op::Contains, "zs");
  GridFilter orKeyCi = orKey;
  orKeyCi.setCaseInsensitive(true);
  GridFilter nested;  // the outer filter's case option governs its groups
  // orKey itself is still case-sensitive, so the group can only pass through the option of the
  // outer filter.
  nested.setCaseInsensitive(true).add("gc_sn", Op::BeginsWith, "01").add(orKey);
  // A null counts as empty yet does not equal "". The text "1500.5" is compared with the number
  // 1500.5 by value, and in Like "_" stands for one character and "%" for any run of them.
  const QList<Case> cases = {
      {"empty passes", GridFilter(), true},
      {"contains", GridFilter().add("kh_name", Op::Contains, "三商"), true},
      {"begins", GridFilter().add("gc_sn", Op::BeginsWith, "02"), false},
      {"like with _", GridFilter().add("gc_sn", Op::Like, "01_2"), true},
      {"like with inner %", GridFilter().add("kh_name", Op::Like, "张%行"), true},
      {"not like", GridFilter().add("kh_name", Op::NotLike, "%商行"), false},
      {"number compare", GridFilter().add("kh_lwje", Op::Greater, 1500), true},
      {"number as text compare", GridFilter().add("kh_lwje", Op::LessOrEqual, "1500.5"), true},
      {"equal text", GridFilter().add("kh_jm", Op::Equal, "ZSSH"), true},
      {"case matters by default", orKey, false},
      {"case ignored when asked", orKeyCi, true},
      {"nested group", nested, true},
      {"empty field", GridFilter().add("kh_tele", Op::IsEmpty), true},
      {"not empty field", GridFilter().add("kh_tele", Op::IsNotEmpty), false},
      {"null is not equal", GridFilter().add("kh_tele", Op::Equal, ""), false},
      {"and needs all", GridFilter().add("kh_jm", Op::Equal, "ZSSH").add("kh_lwje", Op::Less, 10), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.filter.matches(valueOf), c.pass) << c.name;
}

TEST(GridFilterTest, TextForPrints) {
  using Op = GridFilter::Op;
  GridFilter f(GridFilter::Join::Or);
  f.add("ghs_name", Op::Contains, "O'B").add("ghs_lwje", Op::GreaterOrEqual, 10);
  GridFilter g;
  g.add("gc_sn", Op::BeginsWith, "01").add(f);
  // Contains and BeginsWith are written as LIKE with the wildcards added, a quote inside a text is
  // doubled, numbers stay unquoted, and each condition or group gets its own parentheses.
  EXPECT_EQ(g.text(), QString("(gc_sn LIKE '01%') AND ((ghs_name LIKE '%O''B%') OR (ghs_lwje >= 10))"));
  EXPECT_EQ(g.fields(), QStringList({"gc_sn", "ghs_name", "ghs_lwje"}));
  EXPECT_EQ(GridFilter().text(), QString());
}
