/*
 * Decides whether a QVariant holds a number and reads it, then checks and prints doubles.
 * readNumber does the real work on top of isNumericType, and numberOrZero wraps it for callers
 * that need no distinction between zero and no number.
 */
#include "platform/numbers.h"

#include <QRegularExpression>
#include <cmath>

namespace platform {

// Bool is not listed: readNumber accepts it separately as 1 or 0.
bool isNumericType(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// *out is written only on success, so a caller's preset value survives a false return.
bool readNumber(const QVariant& value, double* out) {
  double d = 0;
  if (isNumericType(value)) {
    d = value.toDouble();
    if (!std::isfinite(d)) return false;
    *out = d;
    return true;
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      d = value.toBool() ? 1 : 0;
      break;
    case QMetaType::QString: {
      const QString text = value.toString().trimmed();
      bool ok = false;
      // For empty text ok stays false, so it is rejected below instead of counting as 0.
      d = text.isEmpty() ? 0 : text.toDouble(&ok);
      if (!ok) return false;
      break;
    }
    default:
      return false;
  }
  if (!std::isfinite(d)) return false;
  *out = d;
  return true;
}

bool storableNumber(double value) { return std::isfinite(value) && std::abs(value) < kStoredNumberLimit; }

double numberOrZero(const QVariant& value) {
  double d = 0;
  return readNumber(value, &d) ? d : 0.0;
}

QString shownNumber(double value) {
  // The optional point goes together with the zeros: "12.50000000" becomes "12.5" and
  // "100.00000000" becomes "100", its own zeros kept.
  return QString::number(value, 'f', 8).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

}  // namespace platform
