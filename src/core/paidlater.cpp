#include "core/paidlater.h"

#include "core/bookssql.h"
#include "core/documentkinds.h"

using namespace books;

bool addPaidLater(const QString& documentNumber, double delta, PaidLaterChange change) {
  const docs::DocumentKind* kind = docs::kindOfNumber(documentNumber);
  if (kind == nullptr || *kind->head.paidLater == '\0' || isZero(delta)) return false;
  const QString column = docs::DocumentKind::col(kind->head.paidLater);
  const QString old = QStringLiteral("coalesce(") + column + QStringLiteral(",0)");
  const QString sum = sqlRound(old + QStringLiteral("+?"), 8);
  QString value = sum;
  QVariantList params{delta};
  // A money document saved counts whole; only a change or a delete is bounded.
  const bool bounded = change == PaidLaterChange::Adjusted;
  if (bounded && kind->amountSign < 0) {
    // A kind stored negated (a return, whose refunds are negative): a change never
    // carries the amount across 0, and from 0 it goes either way.
    value = QStringLiteral("case when ") + old + QStringLiteral("*(") + sum + QStringLiteral(")<0 then 0 else ") + sum +
            QStringLiteral(" end");
    params << delta;
  } else if (bounded && delta < 0) {
    // A take-back stops at 0; an addition is added as it is.
    value = QStringLiteral("case when ") + sum + QStringLiteral("<0 then 0 else ") + sum + QStringLiteral(" end");
    params << delta;
  }
  params << documentNumber;
  return exec(QStringLiteral("update ") + kind->header() + QStringLiteral(" set ") + column + QStringLiteral("=") +
                  value + QStringLiteral(" where gl_djh=?"),
              params) > 0;
}
