#pragma once
#include <QString>

// Which staff a document screen's handler combo offers after the staff picker closed, by
// the screen's caller tag.
namespace masterdata::handlers {

enum class Refill {
  None,        // the screen keeps its combo as it is ("cgd", "spdd", "kcpd", production …)
  Purchasing,  // "jh", "th": active staff with the purchasing role, the picked one selected
  Stock,       // "kcdb", "bsby": the stock role
  Sales,       // "xs", "xsth": the sales role; with salesmen bound to customers (cs_xsyh
               // "1") the customer's own salesmen first and nothing selected
};

Refill refillFor(const QString& callerTag);

// The role column a refill offers ("u_cg", "u_kc", "u_xs"); "" for None.
QString roleColumn(Refill refill);

// True when the sales screens offer the customer's own salesmen first (cs_xsyh "1").
bool salesmenFollowCustomer();

}  // namespace masterdata::handlers
