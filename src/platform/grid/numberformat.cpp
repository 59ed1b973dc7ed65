/*
 * Turns numbers into display text by cutting a pattern into sections, parsing each into a Section
 * and filling it with decimally rounded digits. formatFloat() picks the section by the value's
 * sign and by whether it rounds to zero. columnPattern() and summaryPattern() build such patterns
 * from the settings, which numberFormats() fetches from the installed provider.
 * spreadsheetFormat() uses the same splitter and parser, so screen and export read a pattern
 * alike.
 */
#include "platform/grid/numberformat.h"

#include <QStringList>
#include <cmath>
#include <cstdio>
#include <string>

namespace platform::grid {

namespace {

// One section of a pattern, taken apart.
struct Section {
  QString prefix;       // literal text before the first digit placeholder
  QString suffix;       // literal text after it (and any literal between placeholders)
  int minIntDigits = 0; // "0" placeholders before the decimal point
  int reqDecimals = 0;  // "0" placeholders after the point, up to the last "0"
  int maxDecimals = 0;  // all placeholders after the point
  // Set by a comma among the digits; its place does not matter, groups are always of three.
  bool grouping = false;
  // False for a section of literal text alone, which is printed without the number.
  bool hasDigits = false;
};

// Splits at ";" outside quotes. The quotes stay in the parts because parseSection() still has to
// tell literal text from placeholders.
QStringList splitSections(const QString& pattern) {
  QStringList parts;
  QString current;
  QChar quote;
  for (const QChar c : pattern) {
    if (!quote.isNull()) {
      current += c;
      if (c == quote) quote = QChar();
      continue;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      current += c;
    } else if (c == QLatin1Char(';')) {
      parts << current;
      current.clear();
    } else {
      current += c;
    }
  }
  // Added even when empty, so the result has at least one part.
  parts << current;
  return parts;
}

// Reads a section from left to right. "#,0.00" sets grouping at the comma, one required integer
// digit at the first "0", and two decimals, both required, after the point.
Section parseSection(const QString& text) {
  Section s;
  bool afterPoint = false;
  bool seenPlaceholder = false;
  int decimalPlaceholders = 0;
  int lastZeroDecimal = 0;
  QString pendingLiteral;  // literal met after a placeholder: suffix unless more digits follow
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      const int end = text.indexOf(c, i + 1);
      // A quote that is never closed takes the rest of the section as literal text.
      const QString lit = text.mid(i + 1, (end < 0 ? text.size() : end) - i - 1);
      (seenPlaceholder ? pendingLiteral : s.prefix) += lit;
      i = end < 0 ? int(text.size()) : end;
      continue;
    }
    const bool digit = c == QLatin1Char('0') || c == QLatin1Char('#');
    if (digit) {
      seenPlaceholder = true;
      s.hasDigits = true;
      // More digits follow, so the literal lay between placeholders; it is moved behind the number
      // rather than printed inside it.
      if (!pendingLiteral.isEmpty()) {
        s.suffix += pendingLiteral;
        pendingLiteral.clear();
      }
      if (afterPoint) {
        ++decimalPlaceholders;
        // Every placeholder up to the last "0" is required: "0.0#0#" has four decimals at most and
        // three at least.
        if (c == QLatin1Char('0')) lastZeroDecimal = decimalPlaceholders;
      } else if (c == QLatin1Char('0')) {
        ++s.minIntDigits;
      }
      continue;
    }
    if (c == QLatin1Char('.') && !afterPoint && (seenPlaceholder || i + 1 < text.size())) {
      // A point starts the decimals when digit placeholders are around it.
      const bool digitsFollow = i + 1 < text.size() && (text.at(i + 1) == QLatin1Char('0') || text.at(i + 1) == QLatin1Char('#'));
      if (seenPlaceholder || digitsFollow) {
        afterPoint = true;
        seenPlaceholder = true;
        s.hasDigits = true;
        continue;
      }
    }
    // A comma before any digit counts as grouping only when a placeholder comes right after it, as
    // in ",0"; otherwise it is literal text.
    if (c == QLatin1Char(',') && (seenPlaceholder || (i + 1 < text.size() && (text.at(i + 1) == QLatin1Char('0') || text.at(i + 1) == QLatin1Char('#'))))) {
      s.grouping = true;
      seenPlaceholder = true;
      s.hasDigits = true;
      continue;
    }
    (seenPlaceholder ? pendingLiteral : s.prefix) += c;
  }
  s.suffix += pendingLiteral;
  s.maxDecimals = decimalPlaceholders;
  s.reqDecimals = lastZeroDecimal;
  return s;
}

// |value| rounded half away from zero to `decimals` places, on the value's 15 significant
// decimal digits; returns the integer digits (no leading zeros, possibly empty) and exactly
// `decimals` fraction digits.
void decimalDigits(double value, int decimals, std::string& intPart, std::string& fracPart) {
  intPart.clear();
  // Filled first, so the early returns below still leave exactly `decimals` digits.
  fracPart.assign(decimals, '0');
  value = std::fabs(value);
  if (!std::isfinite(value) || value == 0.0) return;
  char buf[64];
  // Printing 15 digits hides the binary error: 2.675 is stored slightly too low but prints as
  // 2.67500000000000. With two decimals, three digits are kept (267), the next is 5, and the
  // result is 2.68.
  std::snprintf(buf, sizeof buf, "%.14e", value);
  std::string s(buf);
  const auto e = s.find('e');
  std::string digits = s.substr(0, 1) + s.substr(2, e - 2);  // 15 digits
  const int exp10 = std::stoi(s.substr(e + 1));
  const int intLen = exp10 + 1;
  const int keep = intLen + decimals;
  // The value is below a tenth of the last place shown, too small to round up: 0.004 with one
  // decimal gives keep = -1.
  if (keep < 0) return;
  std::string kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
  // Places beyond the 15 digits are filled with zeros, as for 1e20.
  if (int(kept.size()) < keep) kept.append(keep - kept.size(), '0');
  const bool roundUp = keep < int(digits.size()) && digits[keep] >= '5';
  if (roundUp) {
    int i = int(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    // When all kept digits were 9 the carry needs a new leading 1: 9.99 with one decimal goes from
    // 99 to 00 to 100, read as 10.0.
    if (i >= 0)
      ++kept[i];
    else
      kept.insert(kept.begin(), '1');
  }
  // kept holds value * 10^decimals as an integer.
  if (int(kept.size()) < decimals) kept.insert(0, decimals - kept.size(), '0');
  intPart = kept.substr(0, kept.size() - decimals);
  fracPart = kept.substr(kept.size() - decimals);
  // A whole part of zero ends up empty, so "#" shows nothing there and only "0" placeholders bring
  // the digit back.
  const auto nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

// Writes the magnitude only; the sign must come from the section's literal text or from the
// caller.
QString applySection(const Section& s, double value) {
  if (!s.hasDigits) return s.prefix + s.suffix;
  std::string ip, fp;
  decimalDigits(value, s.maxDecimals, ip, fp);
  while (int(ip.size()) < s.minIntDigits) ip.insert(ip.begin(), '0');
  QString intText = QString::fromLatin1(ip.data(), int(ip.size()));
  if (s.grouping && intText.size() > 3) {
    // Goes from the right, so the positions still to come are not shifted: 1234567 becomes
    // 1234,567 and then 1,234,567.
    for (int pos = int(intText.size()) - 3; pos > 0; pos -= 3) intText.insert(pos, QLatin1Char(','));
  }
  while (int(fp.size()) > s.reqDecimals && !fp.empty() && fp.back() == '0') fp.pop_back();
  QString out = s.prefix + intText;
  // The point goes with the last decimal, so "0.##" shows 5 as "5".
  if (!fp.empty()) out += QLatin1Char('.') + QString::fromLatin1(fp.data(), int(fp.size()));
  return out + s.suffix;
}

bool roundsToZero(const Section& s, double value) {
  std::string ip, fp;
  decimalDigits(value, s.maxDecimals, ip, fp);
  return ip.empty() && fp.find_first_not_of('0') == std::string::npos;
}

NumberFormatProvider& provider() {
  // Created on first use, so it is ready even if a provider is installed while other static
  // objects are being built.
  static NumberFormatProvider p;
  return p;
}

QString zeros(int n) { return QString(n, QLatin1Char('0')); }

bool inRange(int n) { return n >= 0 && n <= 8; }

}  // namespace

QString generalNumberText(double value) {
  if (!std::isfinite(value)) return QString();
  if (value == 0.0) return QStringLiteral("0");
  const double a = std::fabs(value);
  // Whole numbers (quantities, codes) are most of what is shown: no digit arithmetic needed.
  if (a < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
  if (a >= 1e-5 && a < 1e15) {
    // Fixed notation with 15 significant digits, trailing zeros dropped.
    const int intDigits = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 0;
    int decimals = std::max(0, 15 - intDigits);
    // Below 1 the zeros after the point are not significant and need extra places: 0.00123 gets 17
    // decimals, two for the zeros and 15 for digits.
    if (a < 1) decimals = std::min(20, 15 + int(-std::floor(std::log10(a))) - 1);
    std::string ip, fp;
    decimalDigits(value, decimals, ip, fp);
    while (!fp.empty() && fp.back() == '0') fp.pop_back();
    QString out = value < 0 ? QStringLiteral("-") : QString();
    out += ip.empty() ? QStringLiteral("0") : QString::fromLatin1(ip.data(), int(ip.size()));
    if (!fp.empty()) out += QLatin1Char('.') + QString::fromLatin1(fp.data(), int(fp.size()));
    return out == QStringLiteral("-0") ? QStringLiteral("0") : out;
  }
  // Very large and very small magnitudes go out in exponent form where needed.
  return QString::number(value, 'g', 15);
}

QString formatFloat(const QString& pattern, double value) {
  if (!std::isfinite(value)) return QString();
  if (pattern.isEmpty()) return generalNumberText(value);
  const QStringList parts = splitSections(pattern);
  const Section positive = parseSection(parts.value(0));
  // An empty section counts as absent, so "0;;" treats negatives and zero like "0" alone.
  const bool hasNegative = parts.size() > 1 && !parts.at(1).isEmpty();
  const bool hasZero = parts.size() > 2 && !parts.at(2).isEmpty();
  if (value < 0) {
    const Section negative = hasNegative ? parseSection(parts.at(1)) : positive;
    // A negative that rounds away must not keep its minus: -0.004 with "0.00;-0.00" shows "0.00".
    if (roundsToZero(negative, value)) {
      if (hasZero) return applySection(parseSection(parts.at(2)), 0.0);
      return applySection(positive, 0.0);
    }
    // Without a negative section the minus goes before the prefix, so "￥0.00" shows -5 as
    // "-￥5.00".
    return hasNegative ? applySection(negative, value) : QStringLiteral("-") + applySection(positive, value);
  }
  if (roundsToZero(positive, value) && hasZero) return applySection(parseSection(parts.at(2)), 0.0);
  return applySection(positive, value);
}

NumberFormatProvider setNumberFormatProvider(NumberFormatProvider p) {
  // The old provider is handed back so that a caller can put it in place again later.
  NumberFormatProvider old = std::move(provider());
  provider() = std::move(p);
  return old;
}

NumberFormats numberFormats() { return provider() ? provider()() : NumberFormats{}; }

bool isNumericKind(ColumnKind kind) {
  return kind == ColumnKind::Money || kind == ColumnKind::Quantity || kind == ColumnKind::Total || kind == ColumnKind::Number;
}

QString columnPattern(ColumnKind kind, const NumberFormats& f) {
  switch (kind) {
    case ColumnKind::Money: {
      // With an empty pattern formatFloat() falls back to the general text.
      if (!inRange(f.moneyDecimals)) return QString();
      // "#" is an optional digit and prints nothing of its own, so no symbol appears.
      const QString sym = f.currencySymbol.isEmpty() ? QStringLiteral("#") : f.currencySymbol;
      const QString body = f.moneyDecimals == 0 ? QStringLiteral(",0") : QStringLiteral(",0.") + zeros(f.moneyDecimals);
      return sym + body + QStringLiteral(";-") + sym + body;
    }
    case ColumnKind::Quantity:
      if (!inRange(f.qtyDecimals)) return QString();
      if (f.qtyDecimals == 0) return QStringLiteral("#0;-#0");
      return QStringLiteral("#0.") + zeros(f.qtyDecimals) + QStringLiteral(";-#.") + zeros(f.qtyDecimals);
    case ColumnKind::Total:
      if (!inRange(f.totalDecimals)) return QString();
      if (f.totalDecimals == 0) return QStringLiteral("#,0;-#,0");
      return QStringLiteral("#,0.") + zeros(f.totalDecimals) + QStringLiteral(";-#,0.") + zeros(f.totalDecimals);
    default:
      return QString();
  }
}

QString summaryPattern(ColumnKind kind, const NumberFormats& f) {
  switch (kind) {
    case ColumnKind::Money:
    case ColumnKind::Total:
      // Money sums thus carry no currency symbol and follow totalDecimals, not moneyDecimals.
      return columnPattern(ColumnKind::Total, f);
    case ColumnKind::Quantity:
      return columnPattern(ColumnKind::Quantity, f);
    default:
      return QString();
  }
}

QString spreadsheetFormat(const QString& pattern) {
  if (pattern.isEmpty()) return QStringLiteral("General");
  auto quoted = [](const QString& lit) -> QString {
    if (lit.isEmpty()) return QString();
    QString t = lit;
    // Inner double quotes are dropped, as one would end the quoted literal early.
    t.replace(QLatin1Char('"'), QString());
    return QLatin1Char('"') + t + QLatin1Char('"');
  };
  QStringList out;
  const QStringList parts = splitSections(pattern);
  for (int i = 0; i < parts.size() && i < 3; ++i) {
    // Sections are told apart by position, so after an empty one nothing more is written; a later
    // one moved up would take on another meaning.
    if (parts.at(i).isEmpty()) break;
    const Section s = parseSection(parts.at(i));
    if (!s.hasDigits) {
      out << quoted(s.prefix + s.suffix);
      continue;
    }
    QString digits;
    // With grouping, several required integer digits shrink to one: "00,0" becomes "#,##0".
    if (s.grouping)
      digits = s.minIntDigits > 0 ? QStringLiteral("#,##0") : QStringLiteral("#,###");
    else
      digits = s.minIntDigits > 0 ? QString(s.minIntDigits, QLatin1Char('0')) : QStringLiteral("#");
    if (s.maxDecimals > 0)
      digits += QLatin1Char('.') + QString(s.reqDecimals, QLatin1Char('0')) + QString(s.maxDecimals - s.reqDecimals, QLatin1Char('#'));
    // "￥,0.00;-￥,0.00" comes out as "￥"#,##0.00;"-￥"#,##0.00, the minus being part of the quoted
    // literal.
    out << quoted(s.prefix) + digits + quoted(s.suffix);
  }
  return out.join(QLatin1Char(';'));
}

}  // namespace platform::grid
