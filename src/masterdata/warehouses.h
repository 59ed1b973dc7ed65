#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "masterdata/masterlist.h"

// Warehouses (table jxc_ckxx) with the operators allowed to work in each: their login
// names in ck_aname and their codes in ck_asn, each followed by ",", in the same order.
// Names are stored trimmed and through sanitizeName, the form the books keep of them, so the
// warehouse and its copies always agree.  Every save, rename and delete runs in one
// transaction.
namespace masterdata::warehouses {

// The built-in warehouse: never deleted.
inline const QString kBuiltInWarehouse = QStringLiteral("100001");

struct WarehouseEntry {
  QString name;
  QString manager;  // ck_fzr, free text
  QString tele;
  QString address;
  QString note;
  bool isDefault = false;  // ck_default
  bool isPos = false;      // ck_pos
  // The checked operators' login names, in the order of the operator tree.
  QStringList operatorNames;
};

struct WarehouseRow {
  qint64 id = 0;
  QString sn;
  WarehouseEntry entry;
};

std::optional<WarehouseRow> warehouseBySn(const QString& sn);

// Every operator, as the dialogs' check tree lists them: by role code, then by entry.
struct OperatorItem {
  QString sn;
  QString name;
};
QList<OperatorItem> operatorsForTree();

// The login names of a stored operator list ("admin,张三," gives admin and 张三).
QStringList namesOfList(const QString& list);

// The statement of the list: every warehouse by id.
QString listSql();

// Adds a warehouse under the next code; returns the refusal or the new code.  A default
// (or point-of-sale default) warehouse takes the flag from every other.
SaveResult addWarehouse(const WarehouseEntry& entry);
// Modifies the warehouse `sn`.  A changed name follows into the goods ledger, the cash
// ledger and the bindings of staff, suppliers and customers.  An operator named in the
// entry who no longer exists is dropped.  Returns the refusal or the code.
SaveResult modifyWarehouse(const QString& sn, const WarehouseEntry& entry);

// The refusal of deleting a warehouse: goods-ledger rows, stock rows or any document
// naming it; the built-in one.  "" when it may be deleted.
QString deleteRefusal(const QString& sn);
QString deleteWarehouse(const QString& sn);

// True when the account set holds no warehouse (the opening-stock screens then send the
// operator to the warehouse list first).
bool noWarehouse();
// The message shown then.
QString noWarehouseText();

}  // namespace masterdata::warehouses
