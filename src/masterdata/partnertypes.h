#pragma once
#include <QString>

#include "masterdata/masterlist.h"

// The small lists that classify partners: supplier types (jxc_ghstype), areas (jxc_zone),
// both kept by one edit cycle, and the fixed customer levels (jxc_khtype), which can only be
// renamed.  Partners store a type or an area by its name, so renaming a type or an area
// leaves the partners' text as it is; a customer stores its level by key beside a copy of
// the name, which the rename keeps in step.
namespace masterdata::partnertypes {

enum class SmallList { SupplierTypes, Areas };

// Every row of the list, in the order of entry.
QString listSql(SmallList list);
// Every customer level (jxc_khtype), in the order of entry.
QString levelListSql();

// Adds a row under the next code (an area also gets its pinyin initials); a default row
// takes the flag from every other.  Returns the refusal or the new code.
SaveResult addItem(SmallList list, const QString& name, bool isDefault);
SaveResult modifyItem(SmallList list, const QString& sn, const QString& name, bool isDefault);
// The refusal of deleting a row: a supplier (or, for areas, a customer) carries its name.
QString deleteRefusal(SmallList list, const QString& sn);
// The question asked before the delete.
QString deleteQuestion(SmallList list);
QString deleteItem(SmallList list, const QString& sn);

// Renames the customer level `levelSn`; the customers of that level get the new name copy.
QString renameLevel(const QString& levelSn, const QString& name);

}  // namespace masterdata::partnertypes
