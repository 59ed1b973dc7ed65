#pragma once
#include <QString>
#include <QVariantList>
#include <vector>

#include "db/database.h"

// Today's reminders, without the screen: goods whose stock lies below their minimum, and
// customers whose balance is not zero.
namespace shell::reminders {

using Statement = ::Statement;

// The key of the "所有仓库" item of the warehouse list.
inline constexpr const char* kAllWarehouses = "-1";

struct Warehouse {
  QString name;  // ck_name
  QString key;   // ck_sn, or "-1" for "所有仓库"
};

// The warehouses the stock page offers: every warehouse after "所有仓库" when operators are
// not bound to warehouses (cs_cgyh not "1") or the operator has the administrator role;
// otherwise only the warehouses whose operator list names the operator, without the
// "所有仓库" item.
std::vector<Warehouse> warehouses();

// Goods below their minimum stock, lowest stock first: under "-1" by the goods' total stock,
// under a warehouse by its stock there.  Goods without a minimum (0), the balancing goods
// "00000000" and disabled goods are never listed.  The search text (sanitised) is matched
// anywhere in the code, the name or the short code, letter case ignored.
// Columns: g_sn, g_name, dw_name, gg_name, color_name, g_zdkc, kc.
Statement lowStockStatement(const QString& warehouseKey, const QString& searchText);

// One row per active customer whose latest partner-ledger row (greatest id among the rows
// of the customer's latest date) carries a balance other than 0; only that customer when
// `customerSn` is given.  Under customer binding (cs_shtc on, not the administrator role)
// only the customers of the operator's warehouses and those of every warehouse.
// Columns: the ledger row's own, kh_name, kh_tele, kh_address, u_name.
Statement receivablesStatement(const QString& customerSn);

// The count shown in the footer: the number + " 条".
QString countText(int rows);
// What printing or exporting an empty list says, instead of doing nothing without a word.
QString nothingToPrintText();
QString nothingToExportText();

}  // namespace shell::reminders
