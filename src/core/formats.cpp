/*
 * Turns numbers into display text and into Chinese capital-numeral amounts, and builds the
 * patterns that grids, editors and summaries use. A pattern holds up to three sections split by
 * semicolons, for positive, negative and zero values; each is parsed into literals and digit
 * counts, then rendered from the rounded absolute value. The format setters read decimals and the
 * currency symbol from the login state, so they reflect the settings at the moment of the call.
 * Spelled amounts take a separate path: the number is first rounded to decimal text, then read
 * digit by digit.
 */
#include "core/formats.h"

#include <algorithm>
#include <cmath>

#include "core/bookslinks.h"
#include "core/loginstate.h"
#include "core/rounding.h"

namespace {

struct Section {
  // Prefix and suffix are literals with quotes and commas already removed; a minus sign in a
  // negative section is simply part of the prefix.
  QString prefix;
  QString suffix;
  int intRequired = 0;
  int decRequired = 0;
  int decOptional = 0;
  bool hasPoint = false;
  bool grouping = false;
};

bool isPlaceholder(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.'); }

// Text before the first placeholder becomes the prefix and text after the last one the suffix;
// literals between the two are dropped. An unquoted comma anywhere turns on grouping, so in
// "¥,0.00" the prefix is "¥" and the comma only asks for thousands separators.
Section parseSection(const QString& text) {
  Section s;
  int first = -1;
  int last = -1;
  bool quoted = false;
  QChar quote;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (quoted) {
      if (c == quote) quoted = false;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quoted = true;
      quote = c;
      continue;
    }
    if (c == QLatin1Char(',')) s.grouping = true;
    if (isPlaceholder(c)) {
      if (first < 0) first = i;
      last = i;
      if (c == QLatin1Char('.')) {
        s.hasPoint = true;
      } else if (!s.hasPoint) {
        if (c == QLatin1Char('0')) ++s.intRequired;
      } else if (c == QLatin1Char('0')) {
        // optional digits before a required one still print
        s.decRequired += 1 + s.decOptional;
        // For ".#0" the "#" is counted as optional first, then the "0" makes both required, giving
        // decRequired 2 and decOptional 0.
        s.decOptional = 0;
      } else {
        ++s.decOptional;
      }
    }
  }
  auto literal = [](const QString& part) {
    QString out;
    bool q = false;
    QChar qc;
    for (const QChar c : part) {
      if (q) {
        if (c == qc)
          q = false;
        else
          out.append(c);
        continue;
      }
      if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
        q = true;
        qc = c;
        continue;
      }
      if (c == QLatin1Char(',')) continue;
      out.append(c);
    }
    return out;
  };
  if (first < 0) {
    s.prefix = literal(text);
  } else {
    s.prefix = literal(text.left(first));
    s.suffix = literal(text.mid(last + 1));
  }
  return s;
}

QString group(const QString& digits) {
  QString out;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    // A comma goes in where the digits left are a multiple of three: "1234567" has six left at
    // index 1 and three at index 4, giving "1,234,567".
    if (i > 0 && (n - i) % 3 == 0) out.append(QLatin1Char(','));
    out.append(digits.at(i));
  }
  return out;
}

// Expects a non-negative value; the sign comes from the section's prefix or from formatFloat.
// Rounding happens before the text is split, so a carry reaches the integer part: 9.996 at two
// places gives "10.00".
QString render(const Section& s, double absValue) {
  const int decimals = s.hasPoint ? s.decRequired + s.decOptional : 0;
  const double r = roundTo(absValue, decimals);
  QString text = QString::number(r, 'f', decimals);
  QString intPart = text;
  QString frac;
  const int dot = static_cast<int>(text.indexOf(QLatin1Char('.')));
  if (dot >= 0) {
    intPart = text.left(dot);
    frac = text.mid(dot + 1);
  }
  while (frac.size() > s.decRequired && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  // A lone zero is dropped and padded back only if the pattern requires integer digits, so 0
  // renders as "0" under "#0" but as nothing under "#".
  if (intPart == QStringLiteral("0")) intPart.clear();
  if (intPart.size() < s.intRequired) intPart = intPart.rightJustified(s.intRequired, QLatin1Char('0'));
  if (s.grouping) intPart = group(intPart);
  QString out = s.prefix + intPart;
  if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
  return out + s.suffix;
}

QString zeros(int n) { return QString(n, QLatin1Char('0')); }

bool inRange(int decimals) { return decimals >= 0 && decimals <= 8; }

}  // namespace

// NaN and infinity are shown as zero. An empty or absent negative section falls back to "-" before
// the positive form, and an empty or absent zero section to the positive one.
QString formatFloat(const QString& pattern, double value) {
  if (!std::isfinite(value)) value = 0;
  const QStringList sections = pattern.split(QLatin1Char(';'));
  const Section positive = parseSection(sections.value(0));
  const bool negative = value < 0;
  const double absValue = std::fabs(value);
  // A value that rounds to zero is written as zero.
  const int decimals = positive.hasPoint ? positive.decRequired + positive.decOptional : 0;
  // Zero is judged at the positive section's decimals, so -0.004 under "0.00;-0.00" prints "0.00"
  // without a minus.
  const bool zero = roundTo(absValue, decimals) == 0.0;
  if (zero && sections.size() >= 3 && !sections.at(2).isEmpty()) return render(parseSection(sections.at(2)), 0.0);
  if (negative && !zero) {
    if (sections.size() >= 2 && !sections.at(1).isEmpty()) return render(parseSection(sections.at(1)), absValue);
    return QStringLiteral("-") + render(positive, absValue);
  }
  return render(positive, zero ? 0.0 : absValue);
}

// The symbol stands in each section before the comma, so it ends up as literal prefix: with "¥"
// and two places, -1234.5 prints "-¥1,234.50". An empty symbol is replaced by "#", a placeholder
// that prints nothing itself.
QString moneyDisplayFormat(int n, const QString& symbol) {
  const QString s = symbol.isEmpty() ? QStringLiteral("#") : symbol;
  if (n <= 0) return s + QStringLiteral(",0;-") + s + QStringLiteral(",0");
  return s + QStringLiteral(",0.") + zeros(n) + QStringLiteral(";-") + s + QStringLiteral(",0.") + zeros(n);
}

QString moneySummaryDisplayFormat(int n) {
  if (n <= 0) return QStringLiteral("#,0;-#,0");
  return QStringLiteral("#,0.") + zeros(n) + QStringLiteral(";-#,0.") + zeros(n);
}

// With no decimals the pattern is "#", which leaves a zero quantity blank; the column pattern
// below uses "#0" and prints "0".
QString qtyEditDisplayFormat(int n) {
  if (n <= 0) return QStringLiteral("#;-#");
  return QStringLiteral("#0.") + zeros(n) + QStringLiteral(";-#.") + zeros(n);
}

QString qtyColumnDisplayFormat(int n) {
  if (n <= 0) return QStringLiteral("#0;-#0");
  return QStringLiteral("#0.") + zeros(n) + QStringLiteral(";-#.") + zeros(n);
}

// Decimals and length are set whatever the setting, but outside 0 to 8 places the display format
// keeps what the caller had.
void setMoneyEditFormat(NumberEditFormat& edit) {
  const LoginState& s = loginState();
  edit.decimals = s.moneyDecimals;
  edit.maxLength = s.moneyDecimals + 13;
  if (inRange(s.moneyDecimals)) edit.displayFormat = moneyDisplayFormat(s.moneyDecimals, s.currencySymbol);
}

void setAmountEditFormat(NumberEditFormat& edit) {
  const LoginState& s = loginState();
  const int n = amountDecimals();
  edit.decimals = n;
  edit.maxLength = n + 13;
  if (inRange(n)) edit.displayFormat = moneyDisplayFormat(n, s.currencySymbol);
}

// The single source of the places for amounts: the books' total decimals when they have their own,
// else the money decimals. Editors, display patterns and spelled amounts all go through it, which
// keeps them in step.
int amountDecimals() { return books::ownTotalDecimals() ? books::totalDecimals() : books::moneyDecimals(); }

QString amountDisplayFormat() {
  const int n = std::clamp(amountDecimals(), 0, 8);
  const QString pattern = n == 0 ? QStringLiteral("0") : QStringLiteral("0.") + zeros(n);
  return pattern + QStringLiteral(";-") + pattern;
}

// Keeps the full stored value beside the text shown for it, so that figure() can later tell an
// untouched field from an edited one.
ShownFigure shownFigure(double stored, int decimals) {
  const int n = std::clamp(decimals, 0, 8);
  const QString pattern = n == 0 ? QStringLiteral("0") : QStringLiteral("0.") + zeros(n);
  return {.stored = stored, .decimals = n, .text = formatFloat(pattern + QStringLiteral(";-") + pattern, stored)};
}

// If the text is unchanged, the unrounded stored value comes back, so opening and saving loses no
// precision: 12.3456 shown as "12.35" stays 12.3456, while typing 12.40 gives 12.4. An empty shown
// text never counts as unchanged.
double ShownFigure::figure(const QString& textNow, double typedValue) const {
  if (!text.isEmpty() && textNow == text) return stored;
  return roundTo(typedValue, decimals);
}

void setMoneyColumnFormat(GridColumnFormat& column) {
  const LoginState& s = loginState();
  column.editor = GridColumnFormat::Editor::Currency;
  column.decimals = s.moneyDecimals;
  if (inRange(s.moneyDecimals)) column.displayFormat = moneyDisplayFormat(s.moneyDecimals, s.currencySymbol);
}

void setMoneySummaryFormat(GridSummaryFormat& summary) {
  const LoginState& s = loginState();
  // The pattern takes its places from totalDecimals, unlike the banded summary, which uses
  // moneyDecimals.
  if (inRange(s.moneyDecimals)) summary.format = moneySummaryDisplayFormat(s.totalDecimals.toInt());
}

void setQtyEditFormat(NumberEditFormat& edit) {
  const LoginState& s = loginState();
  edit.decimals = s.qtyDecimals;
  edit.maxLength = s.qtyDecimals + 13;
  if (inRange(s.qtyDecimals)) edit.displayFormat = qtyEditDisplayFormat(s.qtyDecimals);
}

void setQtyColumnFormat(GridColumnFormat& column) {
  const LoginState& s = loginState();
  column.editor = GridColumnFormat::Editor::Currency;
  column.decimals = s.qtyDecimals;
  if (inRange(s.qtyDecimals)) column.displayFormat = qtyColumnDisplayFormat(s.qtyDecimals);
}

void setQtySummaryFormat(GridSummaryFormat& summary) {
  const LoginState& s = loginState();
  if (inRange(s.qtyDecimals)) summary.format = qtyColumnDisplayFormat(s.qtyDecimals);
}

// Leaves column.decimals as it was, unlike setMoneyColumnFormat.
void setMoneyBandedColumnFormat(GridColumnFormat& column) {
  const LoginState& s = loginState();
  column.editor = GridColumnFormat::Editor::Currency;
  if (inRange(s.moneyDecimals)) column.displayFormat = moneyDisplayFormat(s.moneyDecimals, s.currencySymbol);
}

void setMoneyBandedSummaryFormat(GridSummaryFormat& summary) {
  const LoginState& s = loginState();
  if (inRange(s.moneyDecimals)) summary.format = moneySummaryDisplayFormat(s.moneyDecimals);
}

// Uses the editor pattern, so with no decimals a zero quantity is blank here but "0" in a plain
// column.
void setQtyBandedColumnFormat(GridColumnFormat& column) {
  const LoginState& s = loginState();
  column.editor = GridColumnFormat::Editor::Currency;
  if (inRange(s.qtyDecimals)) column.displayFormat = qtyEditDisplayFormat(s.qtyDecimals);
}

void setQtyBandedSummaryFormat(GridSummaryFormat& summary) {
  const LoginState& s = loginState();
  if (inRange(s.qtyDecimals)) summary.format = qtyEditDisplayFormat(s.qtyDecimals);
}

// ---------------------------------------------------------------------------
QString capitalDigit(QChar digit) {
  static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
  const int d = digit.unicode() - u'0';
  if (d < 0 || d > 9) return {};
  return digits.at(d);
}

// k is the place counted from the right, with 分 as 1, 角 as 2 and 元 as 3. Place 3 returns nothing
// because amountInCapitals writes 元 itself, even when that digit is zero.
QString capitalUnit(int k) {
  switch (k) {
    case 1: return QStringLiteral("分");
    case 2: return QStringLiteral("角");
    case 3: return {};
    case 7: return QStringLiteral("万");
    case 11: return QStringLiteral("亿");
    case 15: return QStringLiteral("万亿");
    case 19: return QStringLiteral("亿亿");
    case 23: return QStringLiteral("万亿亿");
    case 27: return QStringLiteral("亿亿亿");
    default: break;
  }
  if (k < 4 || k > 30) return {};
  switch ((k - 4) % 4) {
    case 0: return QStringLiteral("拾");
    case 1: return QStringLiteral("佰");
    case 2: return QStringLiteral("仟");
    default: return {};
  }
}

namespace {
// The places whose unit closes a group of four digits; these must match the 万 and 亿 cases in
// capitalUnit.
bool isSectionPlace(int k) { return k == 7 || k == 11 || k == 15 || k == 19 || k == 23 || k == 27; }
}  // namespace

// Accepts ASCII digits, points and one leading minus; anything else, such as a grouping comma,
// returns an empty string. Empty text and zero give 零元整, without a sign.
QString amountInCapitals(const QString& amountText) {
  QString rest = amountText;
  const bool negative = rest.startsWith(QLatin1Char('-'));
  if (negative) rest = rest.mid(1);
  for (const QChar c : rest)
    if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.')) return {};

  const int dot = static_cast<int>(rest.indexOf(QLatin1Char('.')));
  QString intPart = dot >= 0 ? rest.left(dot) : rest;
  QString decimals;
  if (dot >= 0)
    for (const QChar c : rest.mid(dot + 1))
      if (c != QLatin1Char('.')) decimals.append(c);
  while (intPart.startsWith(QLatin1Char('0'))) intPart.remove(0, 1);
  // Decimals past the second are cut, not rounded, and short ones padded, so the last two digits
  // of d are always 角 and 分.
  decimals = decimals.left(2).leftJustified(2, QLatin1Char('0'));
  const QString d = intPart + decimals;
  if (d.size() > 30) return {};  // beyond the largest unit that can be spelled

  QString out;
  bool zeroPending = false;
  // True while the current group of four has printed a digit whose 万 or 亿 is still due. It lets
  // 100000 become 壹拾万元整, yet stops 100000000 from gaining a stray 万 after 壹亿.
  bool sectionOpen = true;
  const int n = static_cast<int>(d.size());
  for (int i = 0; i < n; ++i) {
    const int k = n - i;
    const QChar c = d.at(i);
    if (c != QLatin1Char('0')) {
      // A run of zeros is written as one 零, and only when a nonzero digit follows: 1005 gives
      // 壹仟零伍元整.
      if (zeroPending) out += QStringLiteral("零");
      out += capitalDigit(c) + capitalUnit(k);
      zeroPending = false;
      sectionOpen = !isSectionPlace(k);
    } else {
      zeroPending = true;
      if (isSectionPlace(k) && sectionOpen) {
        out += capitalUnit(k);
        zeroPending = false;
        sectionOpen = false;
      }
    }
    // Clearing the pending zero here keeps 10.50 as 壹拾元伍角. Below one yuan there is no place 3, so
    // 0.50 is just 伍角.
    if (k == 3) {
      out += QStringLiteral("元");
      zeroPending = false;
    }
  }
  if (d.endsWith(QStringLiteral("00"))) out += QStringLiteral("整");
  if (out.isEmpty() || out == QStringLiteral("整")) return QStringLiteral("零元整");
  return negative ? QStringLiteral("负") + out : out;
}

// Rounds before spelling because amountInCapitals would cut: 12.6 with no decimals becomes "13"
// and 壹拾叁元整. More than two places are limited to two, as 分 is the smallest unit.
QString amountInWords(double amount, int printedDecimals) {
  const int n = std::clamp(printedDecimals, 0, 2);
  return amountInCapitals(QString::number(roundTo(amount, n), 'f', n));
}

QString amountInWords(double amount) { return amountInWords(amount, amountDecimals()); }
