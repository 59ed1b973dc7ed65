#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "masterdata/masterlist.h"

// Staff (table jxc_user): the people documents name as handler or salesman.  They do not
// sign in.  Names and texts are stored trimmed and through sanitizeName; the duplicate test
// compares that stored form, so two names that differ only in a replaced symbol are one
// name.  Every save, rename and delete runs in one transaction.
namespace masterdata::staff {

// The built-in staff member "默认员工": never deleted, bound to every warehouse for good.
inline const QString kBuiltInStaff = QStringLiteral("100001");
// The binding to every warehouse.
inline const QString kAllWarehousesSn = QStringLiteral("-1");
inline const QString kAllWarehousesName = QStringLiteral("所有仓库");

// Commission modes (u_tcfs) and their captions (u_tctxt).
enum class CommissionMode { OnSales = 0, OnGrossProfit = 1 };
QString commissionCaption(CommissionMode mode);

struct StaffEntry {
  QString name;
  QString duty;
  double rate = 0;  // percent: 5 means 5 %
  CommissionMode mode = CommissionMode::OnSales;
  double minProfit = 0;  // a line's gross profit above which commission starts (profit mode)
  QString tele;
  QString address;
  QString note;
  bool purchasing = true;  // u_cg
  bool sales = true;       // u_xs
  bool stock = true;       // u_kc
  bool disabled = false;   // u_jy
  // The chosen warehouse binding; an empty code means none was offered (the combo is hidden
  // while binding is off): a new person is bound to every warehouse, a modified one keeps
  // the stored binding.
  QString warehouseSn;
  QString warehouseName;
};

struct StaffRow {
  qint64 id = 0;
  QString sn;
  StaffEntry entry;
};

std::optional<StaffRow> staffById(qint64 id);
std::optional<StaffRow> staffBySn(const QString& sn);

// The statement of the staff list (every member) or of the picker (only active ones),
// shrunk to the operator's warehouses while binding applies; ordered by id.  The members of
// `alsoCodes` are listed whatever their state and binding (the picker keeps showing the
// members added in it until it is opened again).
struct Statement {
  QString sql;
  QVariantList params;
};
Statement listStatement(bool activeOnly, const QStringList& alsoCodes = {});

// The warehouses the add and modify dialogs offer for the binding: with operators bound to
// warehouses (cs_cgyh "1") and a role other than the administrator, the operator's own
// warehouses and then "所有仓库"; otherwise "所有仓库" and then every warehouse by id.
struct WarehouseChoice {
  QString sn;
  QString name;
};
QList<WarehouseChoice> warehouseChoices();
// Whether the dialogs show the binding at all (cs_shtc on).
bool bindingShown();

// Adds a staff member under the next code; returns the refusal or the new code.
SaveResult addStaff(const StaffEntry& entry);
// Modifies the member of row `id`.  A changed name follows into the names that the goods
// ledger, the cash ledger and the assets keep, and into the customers' salesman lists
// (whole entries only: renaming "张三" leaves "张三丰" alone).  The built-in member keeps
// his binding.  Returns the refusal or the member's code.
SaveResult modifyStaff(qint64 id, const StaffEntry& entry);

// The refusal of deleting a member: the built-in one; one the goods, partner, asset,
// expense or cash ledgers or any document header names.  "" when he may be deleted.
QString deleteRefusal(const QString& sn);
// Deletes him when deleteRefusal still allows it inside the transaction; returns the refusal.
QString deleteStaff(const QString& sn);

// Disables or enables a member (hidden from every picker and handler combo while disabled).
void setDisabled(const QString& sn, bool disabled);

}  // namespace masterdata::staff
