/*
 * Tests rows against a tree of conditions and writes the same tree out as condition text.
 * matches() walks the items and hands each to matchItem(), which asks the caller's callback for
 * the field's value or descends into a nested group; fields() and text() descend the same way but
 * need no row. A group is copied when it is added, so later changes to the caller's object do not
 * reach the tree.
 */
#include "platform/grid/filter.h"

#include <QStringList>

#include "platform/numbers.h"

namespace platform::grid {

namespace {

// NULL reads as empty text, which lets IsEmpty and IsNotEmpty treat NULL and "" alike.
QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// <0, 0, >0; numbers compare as numbers when both sides read as numbers.
int compareValues(const QVariant& a, const QVariant& b, bool ci) {
  // Both sides must read as numbers; if either does not, both are compared as text, and only there
  // does the case option count.
  double x = 0, y = 0;
  if (readNumber(a, &x) && readNumber(b, &y)) return x < y ? -1 : (x > y ? 1 : 0);
  return QString::compare(textOf(a), textOf(b), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// A value of string type is quoted even when it looks like a number, so the string 007 becomes
// '007' and keeps its zeros.
QString literal(const QVariant& v) {
  double n = 0;
  if (v.typeId() != QMetaType::QString && readNumber(v, &n)) return v.toString();
  QString t = textOf(v);
  // A quote inside the text is doubled so that it does not end the literal: O'Neil becomes
  // 'O''Neil'.
  t.replace(QLatin1Char('\''), QStringLiteral("''"));
  return QLatin1Char('\'') + t + QLatin1Char('\'');
}

}  // namespace

// Only the conditions go; the join and the case option stay as set.
void GridFilter::clear() { items_.clear(); }

GridFilter& GridFilter::add(const QString& field, Op op, const QVariant& value) {
  Item item;
  item.field = field;
  item.op = op;
  item.value = value;
  items_ << item;
  return *this;
}

GridFilter& GridFilter::add(const GridFilter& group) {
  // An empty group matches every row, so keeping it would make a filter joined with OR pass
  // everything.
  if (group.isEmpty()) return *this;
  Item item;
  item.group = std::make_shared<GridFilter>(group);
  items_ << item;
  return *this;
}

QStringList GridFilter::fields() const {
  QStringList out;
  for (const Item& item : items_) {
    if (item.group)
      out << item.group->fields();
    else
      out << item.field;
  }
  // A field named by several conditions or groups is listed once, at its first mention.
  out.removeDuplicates();
  return out;
}

bool GridFilter::like(const QString& text, const QString& pattern, bool ci) {
  const auto cs = ci ? Qt::CaseInsensitive : Qt::CaseSensitive;
  // The usual shapes ("abc", "abc%", "%abc", "%abc%") without inner wildcards.
  if (!pattern.contains(QLatin1Char('_'))) {
    const bool lead = pattern.startsWith(QLatin1Char('%'));
    // A lone "%" counts as leading only, otherwise the same character would be cut off twice. Its
    // core is then empty, and every text ends with that.
    const bool trail = pattern.size() > 1 && pattern.endsWith(QLatin1Char('%'));
    const QStringView core = QStringView(pattern).mid(lead ? 1 : 0, pattern.size() - (lead ? 1 : 0) - (trail ? 1 : 0));
    if (!core.contains(QLatin1Char('%'))) {
      if (lead && trail) return text.contains(core, cs);
      if (lead) return text.endsWith(core, cs);
      if (trail) return text.startsWith(core, cs);
      return QString::compare(text, core, cs) == 0;
    }
  }
  // General case: iterative wildcard match with back-tracking to the last "%".
  qsizetype t = 0, p = 0, starP = -1, starT = 0;
  // Text "abcbd" against "a%bd": "%" first stands for nothing and "b" matches, but "c" is not "d".
  // The match returns to just after the "%", which takes in one more character at a time until
  // "bd" fits at the end.
  while (t < text.size()) {
    if (p < pattern.size() && pattern.at(p) == QLatin1Char('%')) {
      // Remembers the latest "%" and where its run starts in the text; going back to an earlier
      // one is not needed.
      starP = p++;
      starT = t;
    } else if (p < pattern.size() &&
               (pattern.at(p) == QLatin1Char('_') || QStringView(pattern).mid(p, 1).compare(QStringView(text).mid(t, 1), cs) == 0)) {
      ++p;
      ++t;
    } else if (starP >= 0) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern.at(p) == QLatin1Char('%')) ++p;
  // With the text used up, remaining "%" match nothing, but any other character left in the
  // pattern means no match.
  return p == pattern.size();
}

bool GridFilter::matchItem(const Item& item, const ValueOf& valueOf) const {
  if (item.group) {
    // Works on a copy so that this filter's case option replaces the group's own without altering
    // the stored group; deeper groups receive it the same way.
    GridFilter g = *item.group;
    g.caseInsensitive_ = caseInsensitive_;
    return g.matches(valueOf);
  }
  const QVariant v = valueOf(item.field);
  const bool ci = caseInsensitive_;
  // A NULL field passes NotEqual, NotLike and IsEmpty and fails all the other operators.
  switch (item.op) {
    case Op::Equal: return !v.isNull() && compareValues(v, item.value, ci) == 0;
    case Op::NotEqual: return v.isNull() || compareValues(v, item.value, ci) != 0;
    case Op::Less: return !v.isNull() && compareValues(v, item.value, ci) < 0;
    case Op::LessOrEqual: return !v.isNull() && compareValues(v, item.value, ci) <= 0;
    case Op::Greater: return !v.isNull() && compareValues(v, item.value, ci) > 0;
    case Op::GreaterOrEqual: return !v.isNull() && compareValues(v, item.value, ci) >= 0;
    case Op::Like: return !v.isNull() && like(textOf(v), textOf(item.value), ci);
    case Op::NotLike: return v.isNull() || !like(textOf(v), textOf(item.value), ci);
    case Op::Contains:
      // "%" and "_" inside the value still act as wildcards here; ContainsText is the operator
      // that takes them literally.
      return !v.isNull() && like(textOf(v), QLatin1Char('%') + textOf(item.value) + QLatin1Char('%'), ci);
    case Op::BeginsWith: return !v.isNull() && like(textOf(v), textOf(item.value) + QLatin1Char('%'), ci);
    case Op::ContainsText:
      return !v.isNull() && textOf(v).contains(textOf(item.value), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
    case Op::IsEmpty: return textOf(v).isEmpty();
    case Op::IsNotEmpty: return !textOf(v).isEmpty();
  }
  return false;
}

bool GridFilter::matches(const ValueOf& valueOf) const {
  // Needed for OR, where the loop below would find no matching item and reject every row.
  if (items_.isEmpty()) return true;
  if (join_ == Join::And) {
    for (const Item& item : items_)
      if (!matchItem(item, valueOf)) return false;
    return true;
  }
  for (const Item& item : items_)
    if (matchItem(item, valueOf)) return true;
  return false;
}

QString GridFilter::text() const {
  QStringList parts;
  for (const Item& item : items_) {
    if (item.group) {
      // Groups keep their own join inside parentheses: a = 1 or a group of b = 2 and c = 3 gives
      // (a = 1) OR ((b = 2) AND (c = 3)).
      const QString inner = item.group->text();
      if (!inner.isEmpty()) parts << QLatin1Char('(') + inner + QLatin1Char(')');
      continue;
    }
    const QString f = item.field;
    QString cond;
    switch (item.op) {
      case Op::Equal: cond = f + QStringLiteral(" = ") + literal(item.value); break;
      case Op::NotEqual: cond = f + QStringLiteral(" <> ") + literal(item.value); break;
      case Op::Less: cond = f + QStringLiteral(" < ") + literal(item.value); break;
      case Op::LessOrEqual: cond = f + QStringLiteral(" <= ") + literal(item.value); break;
      case Op::Greater: cond = f + QStringLiteral(" > ") + literal(item.value); break;
      case Op::GreaterOrEqual: cond = f + QStringLiteral(" >= ") + literal(item.value); break;
      case Op::Like: cond = f + QStringLiteral(" LIKE ") + literal(textOf(item.value)); break;
      case Op::NotLike: cond = f + QStringLiteral(" NOT LIKE ") + literal(textOf(item.value)); break;
      case Op::Contains:
        cond = f + QStringLiteral(" LIKE ") + literal(QString(QLatin1Char('%') + textOf(item.value) + QLatin1Char('%')));
        break;
      case Op::ContainsText: {
        QString escaped;
        for (const QChar c : textOf(item.value)) {
          // The backslash is escaped too, as it is the escape character itself: 50%_ becomes LIKE
          // '%50\%\_%' ESCAPE '\'.
          if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) escaped += QLatin1Char('\\');
          escaped += c;
        }
        cond = f + QStringLiteral(" LIKE ") + literal(QString(QLatin1Char('%') + escaped + QLatin1Char('%'))) +
               QStringLiteral(" ESCAPE '\\'");
        break;
      }
      case Op::BeginsWith: cond = f + QStringLiteral(" LIKE ") + literal(QString(textOf(item.value) + QLatin1Char('%'))); break;
      // Both tests are needed, because in SQL a NULL compared with '' is not true.
      case Op::IsEmpty: cond = QStringLiteral("(") + f + QStringLiteral(" IS NULL OR ") + f + QStringLiteral(" = '')"); break;
      case Op::IsNotEmpty: cond = QStringLiteral("(") + f + QStringLiteral(" IS NOT NULL AND ") + f + QStringLiteral(" <> '')"); break;
    }
    parts << QLatin1Char('(') + cond + QLatin1Char(')');
  }
  return parts.join(join_ == Join::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

}  // namespace platform::grid
