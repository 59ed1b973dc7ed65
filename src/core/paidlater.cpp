#include "core/paidlater.h"

#include "core/bookssql.h"
#include "core/documentkinds.h"

using namespace books;

bool addPaidLater(const QString& documentNumber, double delta) {
  const docs::DocumentKind* kind = docs::kindOfNumber(documentNumber);
  if (kind == nullptr || *kind->head.paidLater == '\0' || isZero(delta)) return false;
  const QString column = docs::DocumentKind::col(kind->head.paidLater);
  const QString sum = sqlRound(QStringLiteral("coalesce(") + column + QStringLiteral(",0)+?"), 8);
  // A take-back stops at 0; an addition is added as it is.
  const QString value = delta < 0 ? QStringLiteral("case when ") + sum + QStringLiteral("<0 then 0 else ") + sum +
                                        QStringLiteral(" end")
                                  : sum;
  QVariantList params{delta};
  if (delta < 0) params << delta;
  params << documentNumber;
  return exec(QStringLiteral("update ") + kind->header() + QStringLiteral(" set ") + column + QStringLiteral("=") +
                  value + QStringLiteral(" where gl_djh=?"),
              params) > 0;
}
