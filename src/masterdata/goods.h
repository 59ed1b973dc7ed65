#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/doctarget.h"
#include "masterdata/masterlist.h"

// Goods records (jxc_goods) as the add and modify dialogs enter them: the checks and
// questions before a save, the save itself in one transaction (the goods row, the staged
// auxiliary units and extra barcodes, the opening stock with its "qc" ledger row, batch and
// stock row), and the modify cascades (the ledger's copies of name, unit, spec and colour,
// units and barcodes carried to a new code, the class commission).  Texts are bound, never
// spliced.
namespace masterdata::goods {

// Who opened the add dialog ("screenKind"): it decides whether an opening quantity can be
// entered, whether a stock check is made and what follows a save.
enum class Opener {
  Catalogue,        // "spxxgl": the dialog stays open for the next goods
  Purchase,         // "cgjh": a purchase document being entered; no opening quantity
  PurchasePending,  // "cgjhsh": the picker of a pending purchase document
  Sales,            // "spxs": a sale being entered; stock check under FIFO batches
  SalesPending,     // "spxssh": the picker of a pending sale; stock check always
};
QString screenKindText(Opener opener);
// The opener of a document screen or picker: purchase kinds (receipt, order) and sales
// kinds, the entry page or the pending one.
Opener openerOf(const docs::DocTarget& target);
bool openingQuantityShown(Opener opener);

inline const QString kBuiltInGoods = QStringLiteral("00000000");
inline const QStringList& goodsTypes() {
  static const QStringList types = {QStringLiteral("原材料"), QStringLiteral("半成品"), QStringLiteral("成品"),
                                    QStringLiteral("其他")};
  return types;
}
// The commission kinds by g_tclb.
inline const QStringList& commissionKinds() {
  static const QStringList kinds = {QStringLiteral("不提成"), QStringLiteral("按件数提成"), QStringLiteral("按比例提成"),
                                    QStringLiteral("按毛利提成")};
  return kinds;
}
// The placeholder items of the combos: never a value.
inline const QString kNewUnitItem = QStringLiteral("增加新单位...");
inline const QString kNewSpecItem = QStringLiteral("增加新规格型号...");
inline const QString kNewColourItem = QStringLiteral("增加新颜色...");

// The prices of a goods or of one of its units: preset purchase and sale, levels 1 to 5,
// retail.
struct Prices {
  double purchase = 0;  // g_jj
  double sale = 0;      // g_sj
  std::array<double, 5> levels{};  // g_sj1 … g_sj5
  double retail = 0;    // g_lsj
  // Every price times the factor (a unit of `factor` base units).
  Prices times(double factor) const;
};

// What the dialogs hold, as typed.
struct GoodsEntry {
  QString classCode;  // gc_sn of the chosen class
  qint64 classId = 0; // gc_cid
  QString className;  // the class field as shown
  QString code;
  QString name;
  bool nameWarning = false;  // "重名提醒"
  QString type = QStringLiteral("原材料");
  QString barcode;
  QString spec;
  QString colour;
  QString unit;
  QString shelf;
  int minStock = 0;
  Prices prices;
  bool fixedCost = false;  // g_gdcbj
  bool gift = false;       // g_iszp
  int commissionKind = 0;  // g_tclb
  double commission = 0;   // g_tc (0 for "不提成")
  double labour = 0;       // g_rgf
  QString maker;
  QString remark;
  // Add only: the opening stock and its warehouse.
  double openingQty = 0;
  QString warehouseSn;
  QString warehouseName;
  // Modify only: "当前类别采用相同提成".
  bool sameCommissionForClass = false;
};

// One check of a save, in the order the dialog goes through them: a refusal stops, a
// question stops on No.  `focus` names the field the dialog puts the focus on after No.
struct Check {
  enum class Kind { Refusal, Question };
  Kind kind = Kind::Refusal;
  QString text;
  QString focus;  // objectName of a field, or ""
};
// The checks of the add dialog's save, up to and including the first refusal.
QList<Check> addChecks(const GoodsEntry& entry, Opener opener);
// The checks of the modify dialog's save for the goods of row `id`.
QList<Check> modifyChecks(const GoodsEntry& entry, qint64 id);

// Adds the goods in one transaction: the row, the operator's staged units and barcodes
// (those that repeat a barcode or the base unit are dropped), the opening stock when the
// quantity is above 0 and the opener lets one be entered.  The refusals are tested again
// inside (a code saved meanwhile by another operator is refused).  The new code.
SaveResult addGoods(const GoodsEntry& entry, Opener opener);

// The opening stock of a goods just inserted, in one warehouse: the stock row, the "qc"
// ledger row (dated five years back, "期初建账"), the batch copied from it, the stock row
// rebuilt from it, the monthly summary and the balancing goods' stock rows.  Runs inside the
// caller's transaction.
struct OpeningStock {
  QString code, name;
  QString shortCode = {}, unit = {}, spec = {}, colour = {}, remark = {};
  QString warehouseSn, warehouseName;
  double price = 0;  // g_jj
  double qty = 0;
  // The ledger row's staff name; "" takes the default staff member's.
  QString handlerName = {};
  // A caller writing many goods in one transaction ensures the balancing goods' stock rows
  // once itself.
  bool ensureBalancingRows = true;
  // The goods master adds the opening quantity and value to this month's stock summary
  // (jxc_kcjs); the opening-stock screens, which also modify and delete, leave it alone.
  bool addToMonthSummary = true;
};
void writeOpeningStock(const OpeningStock& stock);

// An opening ledger row that the goods master counted in the stock summary of its month (the
// month of gl_chkrq) is listed by id in jxc_qcjs, out of sight of every screen.
// Takes the opening stock of the goods in the warehouse ("" every warehouse) back out of the
// stock summary it was counted in, and clears the mark: the opening-stock screens, which leave
// the summary alone, call it before they change or delete that opening, and so does the delete
// of the goods.  Runs inside the caller's transaction.
void takeOpeningOutOfMonthSummary(const QString& code, const QString& warehouseSn);

// The stored goods as the modify dialog shows it.
struct GoodsRecord {
  qint64 id = 0;
  GoodsEntry entry;
};
std::optional<GoodsRecord> goodsByCode(const QString& code);
// A receipt line or a stock row names the goods: its code can no longer change.
bool codeLocked(const QString& code);
// A paste: the copied goods' class with a new automatic code of it, its name, spec, unit,
// colour, type, shelf place, minimum stock, preset prices, maker and remark.
std::optional<GoodsEntry> pasteEntry(qint64 sourceId);

// Modifies the goods of row `id` in one transaction: the row; a changed code carried into
// its units and barcodes (refused while the code is locked); the second unit; the ledger's
// copies of the name, unit and colour where they held the previous value, of the spec on
// every row; the commission on every goods of the same class when asked; the log line.
// After the commit a picture stored under the old code is renamed with the new one.
SaveResult modifyGoods(qint64 id, const GoodsEntry& entry);

// The automatic code of a class when automatic codes are on (cs_spbh neither "0" nor
// "False"; empty counts as on), else nullopt.
std::optional<QString> automaticCode(qint64 classId);
// The next code of the class whatever the setting.
QString nextCodeOfClass(qint64 classId);

// ---- Deleting goods ----
inline const QString kDeleteQuestion = QStringLiteral("您确定要删除该商品信息吗！");
inline const QString kBatchDeleteQuestion = QStringLiteral("您确定要删除选中商品信息吗！");

// The refusal of deleting the goods: the built-in goods; goods named by a line of any
// document, entered or saved, of any kind, or by a ledger row other than opening stock
// (with the document's number).  "" when it may go.
QString deleteRefusal(const QString& code);
// Deletes the goods in one transaction when deleteRefusal still allows it, with its units,
// barcodes, opening ledger rows, stock rows, batches and bill-of-material rows (as product
// or as material); its picture goes after the commit.  The refusal, or "".
QString deleteGoods(const QString& code);

struct BatchDeleteResult {
  QStringList lines;  // one per goods kept, with the reason
  int deleted = 0;
  // "成功删除：n  个商品信息。"
  QString countText() const;
};
// Deletes the goods of `codes` as deleteGoods does, in one transaction; the goods that
// cannot go are reported line by line and kept; a code no longer stored is skipped.
BatchDeleteResult deleteGoodsBatch(const QStringList& codes);

}  // namespace masterdata::goods
