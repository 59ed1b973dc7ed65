#pragma once
#include <QString>
#include <memory>

class Query;

// The recipe goods picker's side without widgets: which goods have an ingredient list, the
// ingredients of one, and whether a choice may be used.  The picker writes nothing; the
// screen that opened it adds the ingredients times the number of sets as its own lines.
namespace documents {

// Who opens the picker; it decides which price column the list shows.
enum class KitPickerCaller {
  Sales,             // the sales delivery screen: the purchase price needs the cost-price right
  PurchaseReceipt,   // the purchase receipt screen: likewise
  DepartmentIssue,   // the department issue screen: the sale price needs the sale-price right
};

struct KitChoice {
  QString productCode;  // g_sn of the recipe goods
  QString productName;
  double sets = 1;      // number of sets, two decimals
};

// Every enabled goods with at least one ingredient row, in code order.
// Columns: g_sn, g_name, gg_name, dw_name, color_name, g_sj, g_jj, g_pjjj, g_jm.
std::unique_ptr<Query> openKitGoods();
// The ingredients of one recipe goods in their own order.
// Columns: jxc_plxx's own, g_name, dw_name, gg_name, g_kc.
std::unique_ptr<Query> openKitMaterials(const QString& productCode);

// Why the choice cannot be used ("" when it can): no goods chosen, or no positive number of
// sets (a kit of zero sets would add empty lines or negative ones).
QString kitChoiceRefusal(const KitChoice& choice);

}  // namespace documents
