#pragma once
#include <QString>
#include <QVariant>

// Small helpers of the administration rules.
namespace admin_detail {

// A text parameter that is never NULL: an empty entry is stored as the empty text.
inline QVariant text(const QString& value) {
  return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

}  // namespace admin_detail
