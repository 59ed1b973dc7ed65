#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "db/database.h"

// Bills of materials (jxc_plxx): one level, one row per (product, material) with the quantity
// per product unit, the warehouse, a note, a position number and the line kind pl_flag.
//
// The lists are statements the screens run; every write is one transaction.  Every writer
// keeps a material at most once per bill, and a product is never its own material: the
// candidates leave it out, the add routines and paste refuse it (every processing order of
// such a bill would issue and receive the same goods).
namespace processing {

// The warehouse a new line takes unless the operator chooses another ("配料仓库").
inline const QString kDefaultBillWarehouse = QStringLiteral("100002");

// ---- Lists ----
// Which main goods the product list shows (rAll, rCp, rBcp).
enum class ProductKind { FinishedAndSemi, Finished, SemiFinished };
// Active goods of the kind (not the balancing goods) whose code, initials or name contain
// the key (trimmed, sanitised, literal), in code order.
Statement productList(ProductKind kind, const QString& key);
// The bill as the list shows it, in id order: each line with its goods' details (g_name,
// g_lx, dw_name, gg_name, color_name, hj_name, g_sccs), its warehouse's name ck_name and
// kc_sl, the stock of the material in the line's warehouse (NULL without a stock row).  A
// line whose goods or warehouse row is gone is not listed; a disabled material is.
Statement billList(const QString& product);
// The bill as the editor shows it: the list's lines without those of disabled goods.
Statement editorBill(const QString& product);
// The editor's candidates: active raw and semi-finished goods not yet in the bill, never the
// product itself, in code order; `key` (when given) filters name, initials, code and
// specification.
Statement candidates(const QString& product, const QString& key = {});
// The candidates of one goods class (the class itself, not its subclasses), highest code first.
Statement candidatesOfClass(const QString& product, const QString& classCode);
// The editor's product chooser: active finished and semi-finished goods whose name, initials
// or code contain the key.
Statement productChooser(const QString& key);
// Every line of every bill for "导出全部", in id order (g_sn, gname, pl_gsn, g_name, g_lx,
// dw_name, gg_name, pl_sl, kc_sl, ck_name, hj_name, g_sccs, pl_note, pl_wh).
Statement allBills();

// One goods as the product box and the line dialog show it: g_sn, g_name, dw_name, gg_name,
// g_sccs, color_name, g_bz, g_kc (total stock), g_lx.
Statement goodsRecord(const QString& code);

// A stored line as the modify dialogs fill from it; the warehouse's name is "" when its row
// is gone.
struct StoredLine {
  qlonglong id = 0;
  QString product, material, warehouse, warehouseName, note, position, flag;
  double quantity = 0;
};
std::optional<StoredLine> storedLine(qlonglong lineId);

// The line dialog's warehouses (ck_name, ck_sn) in list order: all, or under the operator's
// binding to warehouses only his.
Statement lineWarehouses();
// The warehouse a new line's dialog proposes: "100002" when the operator may choose it, else
// the first he may choose ("" when none).
QString proposedLineWarehouse();

// ---- Writes ----
// "2" when the main goods' type is "原材料", else "1".
QString lineFlag(const QString& product);

// A line as the line dialog enters it.
struct BillLine {
  QString product;    // g_sn
  QString material;   // pl_gsn
  QString warehouse = kDefaultBillWarehouse;
  double quantity = 1;
  QString note = {};
  QString position = {};  // pl_wh
};

// The refusal of a line before it is written, "" when it may be: quantity ≤ 0
// ("配料数量必须大于0，重新输入！"), the product as its own material, a material already
// in the bill ("配料信息已存在").
QString lineRefusal(const BillLine& line);
// Appends the line (note and position trimmed and sanitised, flag by the main goods' type);
// answers its id, or 0 when lineRefusal refuses it.
qlonglong addLine(const BillLine& line);
// The editor's direct add: quantity 1, warehouse "100002", no note or position.
qlonglong addDirect(const QString& product, const QString& material);

// A change of quantity, warehouse, note and position of one line.
struct LineChange {
  double quantity = 0;
  QString warehouse = {};
  QString note = {};
  QString position = {};
};
// The editor's modify; "" or the refusal (quantity ≤ 0).  An empty warehouse (the stored one
// is not among those the operator may choose) keeps the stored warehouse.
QString modifyLine(qlonglong lineId, const LineChange& change);
// The list's modify: the same change after appending the log line "配料编号：…，新仓库：…".
QString modifyLineLogged(qlonglong lineId, const LineChange& change);
// The log line of the list's modify for the stored line and the change.
QString modifyLogText(qlonglong lineId, const LineChange& change);

// The change the order pickers' line dialog makes to the bill line itself: quantity and
// warehouse only (an empty warehouse keeps the stored one).  "" or the refusal.
QString modifyPickedLine(qlonglong lineId, double quantity, const QString& warehouse);

void deleteLine(qlonglong lineId);
// "全部清除": every line of the product's bill.
void deleteAll(const QString& product);

// Inserts the source's lines that the target lacks, in material-code order, with their
// warehouse, quantity, note and flag and no position number; never the target itself.
// Answers the number of lines added.
int pasteBill(const QString& source, const QString& target);

// The list's copy and paste: one paste per copy.
class BillClipboard {
 public:
  // Remembers the product; answers the message to show ("" without a product).
  QString copy(const QString& product);
  bool hasCopy() const { return copied_; }
  struct PasteResult {
    QString refusal;  // "同一个成品或半成品不能粘贴"
    int added = 0;
  };
  // Pastes onto the target and forgets the copy, whatever happened.
  PasteResult paste(const QString& target);
  void clear();

 private:
  QString product_;
  bool copied_ = false;
};

// ---- Expansion into material lines ----
enum class CostRule {
  StockAverage,  // kc_cbj of the material in the line's warehouse
  GoodsAverage,  // the goods' g_pjjj
  FifoTrial,     // the batches it would consume, oldest first, no batch changed
};

// Where the expanded lines go.
enum class MaterialTable {
  Staging,     // the operator's jxc_scjgdpltmp rows
  Processing,  // jxc_scjgdpl
  Outsourcing, // jxc_wfjgdpl
  Plan,        // jxc_planpl (no position, no line kind)
};
struct ExpansionTarget {
  MaterialTable table = MaterialTable::Staging;
  QString number;  // gl_djh
  // Whether the product's earlier lines in the target go first.  An edit of one line of a
  // product that may stand on several cuts out that line's own stretch beforehand
  // (documents::removeLineMaterials) and only adds its new copy.
  bool replace = true;
};

struct MaterialLine {
  QString material, warehouse, note, position, flag;
  double perUnit = 0;    // pl_sl
  double unitCost = 0;   // pl_dj
  double unitCostPerProduct = 0;  // pl_cb = pl_sl × pl_dj
  double quantity = 0;   // pl_zsl = pl_sl × product quantity
  double cost = 0;       // pl_zcb
};
struct Expansion {
  std::vector<MaterialLine> lines;
  // Under the stock-average rule: materials without a stock row in their warehouse (written
  // at cost 0, never dropped).
  QStringList missing;
};

// Expands the product's bill for `quantity` units: deletes the product's earlier lines in the
// target (in the staging only the operator's) unless told not to, and writes one line per bill
// line in id order.
// One transaction (a savepoint inside the caller's).
Expansion expandBill(const QString& product, double quantity, CostRule rule, const ExpansionTarget& target);

// The pickers' preview of a product's bill for a quantity, in id order.
enum class PriceColumn { PurchasePrice /* g_jj */, AverageCost /* g_pjjj */ };
struct PreviewRow {
  QString material, name, warehouse, warehouseName;
  double perUnit = 0;
  double demand = 0;      // pl_sl × quantity
  double demandCost = 0;  // demand × the named price of the goods
  double stock = 0;       // kc_sl of the material in the line's warehouse (0 without a stock row)
};
std::vector<PreviewRow> previewBill(const QString& product, double quantity, PriceColumn price);

// A product's unit cost from its bill: Σ g_pjjj × pl_sl.
double billUnitCost(const QString& product);

}  // namespace processing
