#include "core/paidlater.h"

#include "core/bookssql.h"
#include "core/documentkinds.h"

using namespace books;

bool addPaidLater(const QString& documentNumber, double delta) {
  const docs::DocumentKind* kind = docs::kindOfNumber(documentNumber);
  if (kind == nullptr || *kind->head.paidLater == '\0' || isZero(delta)) return false;
  const QString column = docs::DocumentKind::col(kind->head.paidLater);
  // Exactly the difference, whatever the sign: a bound here would leave the amount apart from
  // the payments behind it (a -30 payment changed to -50 must take it to -50, not stop at 0).
  return exec(QStringLiteral("update ") + kind->header() + QStringLiteral(" set ") + column + QStringLiteral("=") +
                  sqlRound(QStringLiteral("coalesce(") + column + QStringLiteral(",0)+?"), 8) +
                  QStringLiteral(" where gl_djh=?"),
              {delta, documentNumber}) > 0;
}
