/*
 * Supplies PrintTo overloads in the global namespace, where argument-dependent lookup lets
 * GoogleTest find them, so failed comparisons show Qt strings, lists and variants as readable
 * UTF-8 text.
 */
#pragma once
// Readable test failure output for Qt texts.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) {
  *os << '[';
  for (qsizetype i = 0; i < l.size(); ++i) *os << (i ? ", " : "") << '"' << l.at(i).toStdString() << '"';
  *os << ']';
}
inline void PrintTo(const QVariant& v, std::ostream* os) {
  *os << v.typeName() << '(' << v.toString().toStdString() << ')';
}
