/*
 * Turns a document screen's caller tag into a staff group, and the group into the role column that
 * selects its staff; a setting tells whether a customer's own salesmen come first.
 */
#include "masterdata/handlers.h"

#include "core/loginstate.h"

namespace masterdata::handlers {

Refill refillFor(const QString& tag) {
  if (tag == QStringLiteral("jh") || tag == QStringLiteral("th")) return Refill::Purchasing;
  if (tag == QStringLiteral("kcdb") || tag == QStringLiteral("bsby")) return Refill::Stock;
  if (tag == QStringLiteral("xs") || tag == QStringLiteral("xsth")) return Refill::Sales;
  // An unknown or empty tag lands here, so a new screen keeps its combo until its tag is listed
  // above.
  return Refill::None;
}

QString roleColumn(Refill refill) {
  switch (refill) {
    case Refill::Purchasing: return QStringLiteral("u_cg");
    case Refill::Stock: return QStringLiteral("u_kc");
    case Refill::Sales: return QStringLiteral("u_xs");
    case Refill::None: break;
  }
  return {};
}

bool salesmenFollowCustomer() { return loginState().setting(QStringLiteral("cs_xsyh")) == QStringLiteral("1"); }

}  // namespace masterdata::handlers
