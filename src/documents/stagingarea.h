#pragma once
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/documentkinds.h"
#include "db/database.h"
#include "documents/linemath.h"

// The goods picker without widgets: the operator's staging rows (jxc_tempspxf2), the picking
// rules, the goods list statements and the copy of the picks into a document.
namespace documents {

class DraftLines;

// The operator's staging rows.  Every row the staged grid shows is a row the closing
// question counts and the confirmation copies: none is hidden (a row with discount 0 too).
class StagingArea {
 public:
  // `table` the scratch table the rows live in: jxc_tempspxf2 when empty; the plan's picker
  // stages its products in jxc_tempspxf (no unit or base quantity of their own there: the
  // goods' unit and the quantity are shown).
  explicit StagingArea(QString operatorName, QString table = {})
      : operator_(std::move(operatorName)), table_(table.isEmpty() ? QStringLiteral("jxc_tempspxf2") : std::move(table)) {}

  struct Row {
    qlonglong id = 0;
    QString goodsCode, goodsName, spec, colour, unit;
    LineValues values;
  };
  // Newest first, as the staged grid shows them.
  QList<Row> rows() const;
  int rowCount() const;

  // Deletes every staging row of the operator (all the operator's scratch tables).
  void clear() const;
  void remove(qlonglong rowId) const;

  // True when the operator staged the goods, or the target document (whoever entered its
  // lines) already has it.
  bool isDuplicate(const docs::DocumentKind& kind, const QString& number, const QString& goodsCode) const;

  // Stages the goods with the default quantity at its proposed price (base unit, no tax,
  // no discount); its id.
  qlonglong stageDefault(const QString& goodsCode, double qty) const;
  // Stages every goods so, in one transaction; how many.
  int stageAll(const QStringList& goodsCodes, double qty) const;

  // An in-place edit of a staged row's price, quantity, tax price, tax rate or discount: the
  // typed text is replaced as the line grids replace it and the amounts are rounded to the
  // amount decimals.  False when the row is gone.
  bool editCell(qlonglong rowId, LineCell cell, const QString& typed) const;

  // Copies every staged row into the document being entered (one INSERT … SELECT, oldest
  // pick first, under the draft's own number) and empties the staging area, in one
  // transaction; the number of lines copied.
  int copyInto(DraftLines& draft) const;
  // The same into the saved pending document `number`, under its own operator
  // (pendingLinesOwner); its header totals follow.  Refused (nothing copied, the staging
  // kept) when the document was checked or deleted meanwhile.
  PendingCopy copyIntoPending(const docs::DocumentKind& kind, const QString& number) const;

  const QString& operatorName() const { return operator_; }

 private:
  void insertDefault(const QString& goodsCode, double qty) const;
  QString operator_;
  QString table_;
};

// Where staged rows come from: the picker's picks (every row, as staged) or a workbook's
// rows (those with status 0 or 1, untaxed and undiscounted, the fifth column as their note).
enum class StagedSource { Picks, Workbook };
// Inside the caller's transaction: inserts the operator's staged rows of the source into the
// kind's line table under `number`, filed under `owner` (one INSERT … SELECT, oldest first),
// and deletes all the operator's staging rows; how many lines were inserted.
int moveStagedRows(const docs::DocumentKind& kind, const QString& number, const QString& operatorName,
                   const QString& owner, StagedSource source);
// The same for a line table with columns of its own: `insertSelect` (an INSERT … SELECT from
// jxc_tempspxf2 binding the number, then the operator) copies the rows, through the draft or
// into the saved pending document `number` of the kind, whose header totals follow.  In one
// transaction; the number of lines copied.
int copyStagedSelect(DraftLines& draft, const QString& insertSelect);
// The pending copy is refused (nothing copied, the staging kept) when the document was
// checked or deleted meanwhile; `also` runs inside its transaction after the copy (a total of
// the kind's own).
PendingCopy copyStagedSelectPending(const docs::DocumentKind& kind, const QString& number, const QString& operatorName,
                                    const QString& insertSelect, const std::function<void()>& also = {});

// ---- Picking ----
inline constexpr int kMostPicked = 300;

// The refusal of a pick of `selected` goods with the default quantity `defaultQty`: a batch
// of more than 300, or a batch (two or more) or an auto pick with a quantity not above 0.
// One goods picked through the editor never uses the default quantity.
std::optional<QString> pickRefusal(int selected, double defaultQty, bool autoPick);

inline const QString kDuplicateQuestion = QStringLiteral("该商品已添加，需要重复添加吗？");

// One pick of several goods: the first duplicate asks (through `ask`), the answer holds for
// the rest of the pick.  Returns the number of rows staged.
int stageBatch(const StagingArea& area, const docs::DocumentKind& kind, const QString& number,
               const QStringList& goodsCodes, double defaultQty, const std::function<bool(const QString&)>& ask);

// ---- The goods lists ----
struct GoodsListQuery {
  bool warehouseOnly = false;   // chkCk
  bool supplierOnly = false;    // chkGhs
  bool bindWarehouses = false;  // cs_cgyh: every goods listed, the warehouse's stock joined
  QString warehouse = {};
  QString supplier = {};
  QString goodsClass = {};      // gc_sn of the class tab, "" on the plain list
  QString sortColumn = {};      // a listed column; anything else keeps the standard order
  bool descending = false;
  int choice = 0;               // the picker's list choice (a bill picker's goods types)
};
// The " order by …" of a goods list: the listed column the operator sorted by (the stock
// column kc_sl as `stockColumn`, the price column g_jj as `priceColumn`), then the code; any
// other column keeps `standardOrder`.
QString goodsListOrder(const QString& sortColumn, bool descending, const QString& stockColumn,
                       const QString& standardOrder, const QString& priceColumn = QStringLiteral("a.g_jj"));
// The statement of a goods list (columns g_sn, g_name, dw_name, gg_name, color_name, g_jj,
// kc_sl, g_jm, g_sptm) over the kind's checked documents for the supplier limit.
Statement goodsListStatement(const docs::DocumentKind& kind, const GoodsListQuery& query);

// Whether a loaded goods row matches the search text (contains, any of the given fields,
// case-insensitive); an empty text matches every row.
bool matchesSearch(const QStringList& fields, const QString& text);

// The goods classes under the root (gc_pid <> 0), in key order, for the picker's class tab.
struct GoodsClassNode {
  qlonglong key = 0, parent = 0;
  QString code, name;
};
QList<GoodsClassNode> goodsClassNodes();

}  // namespace documents
