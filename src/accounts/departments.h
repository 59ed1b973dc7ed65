#pragma once
#include <QString>

#include "accounts/moneydocs.h"
#include "db/database.h"
#include "documents/departments.h"

// The departments jxc_dept: six-digit codes, "100001" built in; names need not be unique.
// Expense rows and the headers of issues, returns, production, processing, outsourcing and
// plans name a department by code; goods-ledger rows of issues and returns carry it as
// their partner (ghs_sn, ghs_name).
namespace accounts {

inline constexpr const char* kBuiltInDepartment = "100001";

// id, de_sn, de_name of the departments whose name or code contains the key, in id order.
using documents::departmentList;
// de_name, de_sn in id order (the combos of the dialogs and document screens).
Statement departmentChoices();
// The department's name; "" when gone.
QString departmentName(const QString& code);

// Adds (code "") or renames a department.  A rename follows into the goods-ledger rows that
// still carry the old name as the department's partner name.  number = the code.
MoneySaveResult saveDepartment(const QString& code, const QString& name);
// The refusal of deleting: the built-in one, one that an expense row or a document header
// names; "" when it may be deleted.
QString departmentDeleteRefusal(const QString& code);
// Deletes it when the refusal still allows it inside the transaction; returns the refusal.
QString deleteDepartment(const QString& code);

}  // namespace accounts
