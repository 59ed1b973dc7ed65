#pragma once
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

#include "core/documentkinds.h"
#include "documents/linemath.h"
#include "documents/pendingguard.h"

// The line editor's fields and their rules, without widgets, and the writes of its
// confirmation.  The dialog forwards every change of a field to the model and shows the
// fields back; a rule runs only when a value really changes.
//
//   R1 total      Z := TP × D × Q (rounded to the total decimals when own total decimals are on)
//   R2 tax price  TP := round(P × (1 + T/100), M), then R1 (the order variant keeps TP unrounded;
//                 the sale side keeps it unrounded except after a typed tax rate)
//   price, tax rate typed → R2; discount typed → R1, on the sale side R2 (a discount of 0
//   recomputes nothing there); all three idle while the confirmation recomputes; quantity → R1;
//   a typed tax price gives P back and re-derives TP (the sale side keeps TP as typed); a typed
//   total gives the discount (discount feature on) or the price (off) and keeps the typed total;
//   a new unit sets the unit's price without re-deriving TP from a rounded price.
namespace documents {

struct LineEditorSettings {
  int moneyDecimals = 2;          // M
  int totalDecimals = 2;          // A
  bool ownTotalDecimals = false;  // cs_zjews: totals and amounts rounded to A
  bool discountFeature = false;   // cs_jhzk: a typed total changes the discount
  bool roundTaxPrice = true;      // false in the order variant
  // The sale side: the tax price follows price and discount unrounded and is rounded to M only
  // when a tax rate is typed (roundTaxPrice does not apply).
  bool saleTaxPrice = false;
  bool separateStockIn = false;   // the kind's separate stock setting: received quantity starts at 0
  bool receivedIsQty = false;     // order lines: received quantity always the quantity
};
// The settings of the running account set for lines of `kind`; the typed total acts on the
// discount by the sale or the purchase side's price right.
LineEditorSettings currentLineEditorSettings(const docs::DocumentKind& kind, bool orderVariant, bool saleSide);

// The stock batch a line takes back (a FIFO layer: the document that made it and its key).
struct LotLink {
  QString number;      // gl_djh2
  qlonglong key = 0;   // idck
};

// What the confirmation writes (line columns, or their staging counterparts).
struct EditedLine {
  LineValues values;
  QString unit;
  QString barcode;
  QString note;  // trimmed and sanitised
  // Written where the kind's lines name a batch (and on staging rows) when set.
  std::optional<LotLink> lot = {};
  // Further columns a client writes (a sales line's costs, retail price, batch, factor), on
  // the kind's line table and on a staging row respectively.
  std::vector<std::pair<QString, QVariant>> lineExtras = {};
  std::vector<std::pair<QString, QVariant>> stagingExtras = {};
};

class LineEditorModel {
 public:
  explicit LineEditorModel(LineEditorSettings settings) : s_(settings) {}

  double price() const { return price_; }
  double qty() const { return qty_; }
  double taxRate() const { return taxRate_; }
  double taxPrice() const { return taxPrice_; }
  double discount() const { return discount_; }
  double total() const { return total_; }

  // Opening: takes the values as they stand and recomputes TP and Z from them (a stored tax
  // price or total is never taken over).
  void load(double price, double qty, double taxRate, double discount);

  void setPrice(double price);        // typed by the operator
  void setTaxRate(double rate);
  void setDiscount(double discount);
  void setQty(double qty);            // a minus sign is the widget's to refuse
  void typeTaxPrice(double taxPrice);
  void typeTotal(double total);
  void setUnitPrice(double price);    // the stored price of a newly chosen unit

  // The refusal of the confirmation ("数量不能为0或负数，重新输入！"), if any.
  std::optional<QString> refusal() const;
  // The values to write as the fields stand (price and tax price rounded to M); `unitFactor`
  // turns the quantity into base units.
  LineValues values(double unitFactor) const;
  // Completes a total without a price (priced from the total, undiscounted and untaxed), then
  // gives the values to write.
  LineValues confirm(double unitFactor);

 private:
  void ruleTotal();                          // R1
  void ruleTaxPrice(bool typedRate = false);  // R2
  double taxFactor() const { return 1 + taxRate_ / 100.0; }

  LineEditorSettings s_;
  double price_ = 0;
  double qty_ = 1;
  double taxRate_ = 0;
  double taxPrice_ = 0;
  double discount_ = 1;
  double total_ = 0;
  bool locked_ = false;  // the recompute lock
};

// Where a confirmed line goes.
enum class LineDestination {
  NewEntryLine,  // a new line of the document being entered (through DraftLines)
  EntryLine,     // an existing line of the document being entered
  PendingLine,   // a line of a saved pending document: its header totals follow
  StageAdd,      // a new staging row of the goods picker
  StageModify,   // an existing staging row
};

class DraftLines;

// Inserts a new line of the document being entered, in one transaction through the draft
// (a number another operator took is given up with all the operator's lines).
void storeNewLine(DraftLines& draft, const QString& goodsCode, const EditedLine& line);
// Rewrites the line `lineId` of the kind's line table (all but number, goods and operator: a
// pending document's line stays the document's, whoever changes it, and its header totals are
// rewritten).  Not written when the line is gone; a pending document's line is refused once
// the document was checked or deleted meanwhile (pendingLineRefusal).
PendingChange rewriteLine(const docs::DocumentKind& kind, qlonglong lineId, const EditedLine& line, LinePage page,
                          const QString& shownNumber = {});
// Appends a staging row of the operator (jxc_tempspxf2); its id.
qlonglong stageLine(const QString& goodsCode, const QString& operatorName, const EditedLine& line);
// Rewrites the staging row `rowId`; false when it is gone.
bool restageLine(qlonglong rowId, const EditedLine& line);

// The goods' proposed purchase price by the purchase-price setting (cs_cgdj): "1" the last
// purchase price, "2" the preset price, else the average; for a unit other than the base unit
// from that unit's row (0 when it has none).
double proposedUnitPrice(const QString& goodsCode, const QString& unitName, bool baseUnit);

// The goods as the editor's labels show it.
struct EditorGoods {
  QString code, name, spec, maker, unit, colour, remark;
  double lastPrice = 0;  // g_scjj
  double retail = 0;     // g_lsj
};
std::optional<EditorGoods> editorGoods(const QString& goodsCode);

// A stored line or staging row as the editor opens it.
struct StoredLine {
  QString goodsCode;
  double price = 0, qty = 1, taxRate = 0, discount = 1;
  QString unit, note;
  LotLink lot;  // staging rows and kinds whose lines name a batch
};
// The line `id` of the kind's line table, or the staging row `id` when `staging`.
std::optional<StoredLine> storedLine(const docs::DocumentKind& kind, bool staging, qlonglong id);
// One number column the kind's line description does not name (a sales line's retail price):
// `lineColumn` of the line `id`, or `stagingColumn` of the staging row `id`; 0 when missing.
double storedLineNumber(const docs::DocumentKind& kind, bool staging, qlonglong id, const QString& lineColumn,
                        const QString& stagingColumn);

// The goods' last ten lines on checked documents of the kind (newest first): date, number,
// price, quantity, total; restricted to the supplier unless `allSuppliers` (cs_employ "0").
// Newest means the greatest document number, then line, for receipts; the newest line for
// orders.
struct HistoryRow {
  QString date, number;
  double price = 0, qty = 0, total = 0;
};
enum class HistoryOrder { NumberThenLine, NewestLine };
// `most` lines at most; with `anyStatus` saved documents count too, checked or not.
QList<HistoryRow> lineHistory(const docs::DocumentKind& kind, const QString& goodsCode, const QString& supplier,
                              bool allSuppliers, HistoryOrder order = HistoryOrder::NumberThenLine, int most = 10,
                              bool anyStatus = false);

// The supplier's first ten quotations of the goods (by id): date, quoted price, the goods'
// preset purchase and sale prices, who quoted, note.
struct QuotationRow {
  QString date;
  double quoted = 0, presetPurchase = 0, presetSale = 0;
  QString quotedBy, note;
};
QList<QuotationRow> quotations(const QString& goodsCode, const QString& supplier);

}  // namespace documents
