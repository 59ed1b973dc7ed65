#pragma once
#include <QString>
#include <vector>

// Today's reminders, without the screen: the warehouses the stock page offers and the
// screen's texts.  The lists themselves are the stock rules' (inventory/stockquery.h:
// alarmStatement with active goods only, receivableStatement with the customer binding).
namespace shell::reminders {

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

// What printing or exporting an empty list says, instead of doing nothing without a word.
QString nothingToPrintText();
QString nothingToExportText();

}  // namespace shell::reminders
