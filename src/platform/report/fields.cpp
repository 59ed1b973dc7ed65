/*
 * Splits template texts into literals and fields, and formats the values that fill them.
 * splitFields finds the brackets and passes their content to parseField, which sorts it into a
 * kind, dataset, name and format. formatValue later applies that format: a registered formatter, a
 * date pattern or a number pattern. The registered formatters live in one table shared by the
 * whole process, so a name must be registered before a value is formatted with it.
 */
#include "platform/report/fields.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

#include "platform/clock.h"

namespace platform::report {
namespace {

QHash<QString, Formatter>& formatters() {
  // Created on first use, so registration works even during static initialisation of another file.
  static QHash<QString, Formatter> table;
  return table;
}

// Round half away from zero after a tiny nudge, as the system rounds money everywhere.
double roundHalfUp(double x, int decimals) {
  // The nudge repairs decimals that binary cannot hold: 1.005 is stored slightly below itself and
  // would round to 1.00, but with the nudge it becomes 100.5000001 after scaling and rounds to
  // 1.01. Working on the absolute value makes -1.005 round to -1.01.
  const double p = std::pow(10.0, decimals);
  const double r = std::round((std::fabs(x) + 0.000000001) * p) / p;
  const double signedR = x < 0 ? -r : r;
  return signedR == 0 ? 0.0 : signedR;  // no "-0"
}

// minDecimals are shown even as zeros; digits from there up to maxDecimals show only when needed.
struct NumberPattern {
  bool grouping = false;
  bool leadingZero = true;  // "0.00" shows 0.50, "#.00" shows .50
  int minDecimals = 0;
  int maxDecimals = 0;
};

bool parseNumberPattern(const QString& format, NumberPattern* out) {
  static const QRegularExpression re(QStringLiteral("^([#0,]*)(?:\\.([#0]+))?$"));
  const auto m = re.match(format);
  if (!m.hasMatch() || format.isEmpty()) return false;
  const QString intPart = m.captured(1);
  const QString decPart = m.captured(2);
  // The expression also matches a lone ",", which has no digit place and is not a number pattern.
  if (!format.contains(QLatin1Char('0')) && !format.contains(QLatin1Char('#'))) return false;
  NumberPattern p;
  // Where the comma stands does not matter: its presence turns on groups of three.
  p.grouping = intPart.contains(QLatin1Char(','));
  p.leadingZero = intPart.contains(QLatin1Char('0'));
  p.maxDecimals = int(decPart.size());
  // For "0.0##" this gives one fixed decimal out of at most three. The step below raises it when a
  // zero follows a hash: "0.#0" fixes two.
  p.minDecimals = int(decPart.count(QLatin1Char('0')));
  // "#.##0" is not meaningful: zeros after hashes are still shown.
  if (decPart.lastIndexOf(QLatin1Char('0')) >= 0) p.minDecimals = int(decPart.lastIndexOf(QLatin1Char('0'))) + 1;
  *out = p;
  return true;
}

QString applyNumberPattern(double value, const NumberPattern& p) {
  // Rounding comes first, so that the digits, the trimming and the sign all rest on the same
  // rounded value.
  const double r = roundHalfUp(value, p.maxDecimals);
  QString digits = QString::number(std::fabs(r), 'f', p.maxDecimals);
  QString intPart = digits;
  QString decPart;
  const int dot = int(digits.indexOf(QLatin1Char('.')));
  if (dot >= 0) {
    intPart = digits.left(dot);
    decPart = digits.mid(dot + 1);
  }
  while (decPart.size() > p.minDecimals && decPart.endsWith(QLatin1Char('0'))) decPart.chop(1);
  if (p.grouping) {
    QString grouped;
    for (int i = 0; i < intPart.size(); ++i) {
      // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before index
      // 1 (six left) and before index 4 (three left), giving "1,234,567".
      if (i > 0 && (intPart.size() - i) % 3 == 0) grouped += QLatin1Char(',');
      grouped += intPart.at(i);
    }
    intPart = grouped;
  }
  if (!p.leadingZero && intPart == QLatin1String("0")) intPart.clear();
  QString out = intPart;
  if (!decPart.isEmpty()) out += QLatin1Char('.') + decPart;
  // Zero under "#.##" loses both its integer zero and its decimals; it still has to show
  // something.
  if (out.isEmpty()) out = QStringLiteral("0");
  // The sign is taken after rounding, so -0.001 under "0.00" shows "0.00". It is added last to
  // stay out of the grouping.
  if (r < 0) out.prepend(QLatin1Char('-'));
  return out;
}

QDateTime parseStoredDate(const QString& text) {
  const QString t = text.trimmed();
  // Only as many leading characters as the pattern has are read, so text after them is ignored.
  // The first pattern that yields a valid date wins, which makes their order matter.
  for (const QString& pat : {platform::kDateTimeFormat, platform::kDateMinuteFormat, platform::kDateFormat}) {
    if (t.size() < pat.size()) continue;
    const QDateTime dt = QDateTime::fromString(t.left(pat.size()), pat);
    if (dt.isValid()) return dt;
  }
  return {};
}

}  // namespace

Field parseField(const QString& expression) {
  Field f;
  QString expr = expression;
  // The first bar ends the expression; later bars belong to the format.
  const int bar = int(expr.indexOf(QLatin1Char('|')));
  if (bar >= 0) {
    f.format = expr.mid(bar + 1).trimmed();
    expr = expr.left(bar);
  }
  expr = expr.trimmed();
  // Keeps the whole text, format and blanks included, while expr has been cut and trimmed.
  f.source = expression;
  static const QRegularExpression sumRe(QStringLiteral("^SUM\\(\\s*([^.\\s()]+)\\.([^\\s()]+)\\s*\\)$"));
  static const QRegularExpression countRe(QStringLiteral("^COUNT\\(\\s*([^.\\s()]+)\\s*\\)$"));
  // Keywords are case-sensitive: "page" falls through to a variable of that name.
  if (expr == QLatin1String("PAGE")) {
    f.kind = Field::Page;
  } else if (expr == QLatin1String("PAGES")) {
    f.kind = Field::Pages;
  } else if (expr == QLatin1String("LINE")) {
    f.kind = Field::Line;
  } else if (expr == QLatin1String("DATE")) {
    f.kind = Field::Date;
  } else if (expr == QLatin1String("TIME")) {
    f.kind = Field::Time;
  } else if (auto m = sumRe.match(expr); m.hasMatch()) {
    f.kind = Field::Sum;
    f.dataset = m.captured(1);
    f.name = m.captured(2);
  } else if (auto c = countRe.match(expr); c.hasMatch()) {
    f.kind = Field::Count;
    // SUM and COUNT are tried before the plain column, since "SUM(lines.je)" also contains a point
    // and would otherwise be split there.
    f.dataset = c.captured(1);
  } else if (const int dot = int(expr.indexOf(QLatin1Char('.'))); dot > 0) {
    f.kind = Field::Column;
    f.dataset = expr.left(dot);
    f.name = expr.mid(dot + 1);
  } else {
    f.kind = Field::Variable;
    f.name = expr;
  }
  return f;
}

QList<Segment> splitFields(const QString& text) {
  QList<Segment> out;
  QString literal;
  // Ends the current run of literal text; empty runs make no segment, so adjacent fields have
  // nothing between them.
  auto flush = [&] {
    if (literal.isEmpty()) return;
    Segment s;
    s.literal = literal;
    out << s;
    literal.clear();
  };
  int i = 0;
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('[')) {
      // "A[[1] [n]" gives the literal "A[1] " and the field n: the doubled bracket is consumed as
      // a pair, and the "]" after 1 is plain text.
      if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[')) {
        literal += QLatin1Char('[');
        i += 2;
        continue;
      }
      // The first closing bracket ends the field, so neither its name nor its format can contain
      // one.
      const int close = int(text.indexOf(QLatin1Char(']'), i + 1));
      if (close < 0) {  // no closing bracket: the rest is literal
        literal += text.mid(i);
        break;
      }
      flush();
      Segment s;
      s.isField = true;
      s.field = parseField(text.mid(i + 1, close - i - 1));
      out << s;
      i = close + 1;
      continue;
    }
    literal += c;
    ++i;
  }
  flush();
  return out;
}

double numberValue(const QString& text, bool* ok) {
  bool good = false;
  // The C locale keeps '.' as the decimal point whatever the operator's system uses.
  const double v = QLocale::c().toDouble(text.trimmed(), &good);
  if (ok) *ok = good;
  return good ? v : 0.0;
}

QString numberText(double value) {
  // With eight decimals always printed, the point stops the trimming before the integer digits:
  // 100 goes from "100.00000000" to "100." and then "100".
  QString s = QString::number(roundHalfUp(value, 8), 'f', 8);
  while (s.endsWith(QLatin1Char('0'))) s.chop(1);
  if (s.endsWith(QLatin1Char('.'))) s.chop(1);
  if (s == QLatin1String("-0")) s = QStringLiteral("0");
  return s;
}

QString formatValue(const QString& value, const QString& format) {
  if (format.isEmpty()) return value;
  // Registered names come first: they take precedence over a pattern spelled the same, and their
  // formatter also receives empty values.
  if (const auto it = formatters().constFind(format); it != formatters().constEnd()) return (*it)(value);
  if (value.trimmed().isEmpty()) return {};
  if (format.startsWith(QLatin1String("date:"))) {
    const QDateTime dt = parseStoredDate(value);
    return dt.isValid() ? dt.toString(format.mid(5)) : value;
  }
  NumberPattern p;
  if (parseNumberPattern(format, &p)) {
    bool ok = false;
    const double v = numberValue(value, &ok);
    return ok ? applyNumberPattern(v, p) : value;
  }
  return value;
}

bool isKnownFormat(const QString& format) {
  if (format.isEmpty() || formatters().contains(format)) return true;
  // "date:" needs at least one character of pattern after it.
  if (format.startsWith(QLatin1String("date:"))) return format.size() > 5;
  NumberPattern p;
  return parseNumberPattern(format, &p);
}

void registerFormatter(const QString& name, Formatter formatter) {
  // Registering a name again replaces its earlier formatter.
  if (formatter)
    formatters().insert(name, std::move(formatter));
  else
    formatters().remove(name);
}

}  // namespace platform::report
