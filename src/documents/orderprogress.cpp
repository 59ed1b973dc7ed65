/*
 * Decides whether an order has been used, by up to three existence queries that stop at the first
 * hit: progress on its lines, its number on filled lines, then filled lines linked by key.
 */
#include "documents/orderprogress.h"

#include "core/bookssql.h"

namespace documents {

bool orderHasProgress(const OrderLinks& l, const QString& number) {
  const QString order = QString::fromLatin1(l.orderLines);
  const QString filled = QString::fromLatin1(l.filledLines);
  if (books::exists(QStringLiteral("select id from ") + order + QStringLiteral(" where gl_djh=? and coalesce(") +
                        QString::fromLatin1(l.progress) + QStringLiteral(",0)>0 limit 1"),
                    {number}))
    return true;
  // Tests the first character, so "" skips the query; the pointer itself must not be null.
  if (*l.filledNumber &&
      books::exists(QStringLiteral("select id from ") + filled + QStringLiteral(" where ") +
                        QString::fromLatin1(l.filledNumber) + QStringLiteral("=? limit 1"),
                    {number}))
    return true;
  // An id3 of 0 means no linked order line, so such lines are excluded from the join.
  return books::exists(QStringLiteral("select c.id from ") + filled + QStringLiteral(" c join ") + order +
                           QStringLiteral(" a on a.id2=c.id3 where c.id3<>0 and a.gl_djh=? limit 1"),
                       {number});
}

}  // namespace documents
