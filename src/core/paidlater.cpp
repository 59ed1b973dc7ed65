#include "core/paidlater.h"

#include "core/bookssql.h"
#include "core/documentkinds.h"

using namespace books;

bool addPaidLater(const QString& documentNumber, double delta) {
  const docs::DocumentKind* kind = docs::kindOfNumber(documentNumber);
  if (kind == nullptr || *kind->head.paidLater == '\0' || isZero(delta)) return false;
  const QString column = docs::DocumentKind::col(kind->head.paidLater);
  const QString old = QStringLiteral("coalesce(") + column + QStringLiteral(",0)");
  const QString sum = sqlRound(old + QStringLiteral("+?"), 8);
  // A change never carries the amount across 0 (a take-back stops there); from 0 it goes
  // either way: refunds against a return are negative, as the return's amounts are.
  const QString value = QStringLiteral("case when ") + old + QStringLiteral("*(") + sum +
                        QStringLiteral(")<0 then 0 else ") + sum + QStringLiteral(" end");
  const QVariantList params{delta, delta, documentNumber};
  return exec(QStringLiteral("update ") + kind->header() + QStringLiteral(" set ") + column + QStringLiteral("=") +
                  value + QStringLiteral(" where gl_djh=?"),
              params) > 0;
}
