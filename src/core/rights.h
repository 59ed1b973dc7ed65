#pragma once
#include <QString>

// The role code of the system administrator (r_sn of the seeded role); the one place it is
// spelled.
inline const QString kAdministratorRole = QStringLiteral("100001");

// Role rights: jxc_role holds one text per module (cggl, xsgl, kcgl, tjgl, qtcz, scjg,
// scjh, wlzk, rcgl) whose character N (from 1) is "1" when the role holds right N.

// Whether the signed-in operator holds right `position` of `module`.  With operators
// bound to warehouses (cs_cgyh = "1") an operator other than the administrator role who
// stands in no warehouse's operator list holds no right at all.
bool hasPermission(const QString& module, int position);

// Whether the role of the operator named `operatorName` holds the right; no warehouse
// test, no exception for the administrator.
bool operatorHasPermission(const QString& module, int position, const QString& operatorName);

// True when partner and staff lists shrink to the operator's warehouses (cs_shtc on and
// a role other than the administrator).
bool warehouseBindingApplies();

// The condition that keeps the rows of a partner or staff list bound to all warehouses
// ("-1") or to a warehouse whose operator list holds the signed-in operator; `column` is the
// row's warehouse column ("ck_sn", "a.ck_sn").  Bind operatorWarehousePattern() for its one
// parameter.
QString warehouseBoundCondition(const QString& column);
// The LIKE pattern finding the signed-in operator's code in a warehouse's operator list.
QString operatorWarehousePattern();

// The shared supplier and customer lists (Q_Ghsxx, Q_Khxx).
void openSupplierList();
void openCustomerList();
// flag "1" = newest first.
void openSupplierListForOperator(const QString& orderFlag);
void openCustomerListForOperator(const QString& orderFlag);
