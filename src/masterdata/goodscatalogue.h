#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "db/database.h"
#include "platform/report/reportdata.h"

// The goods catalogue's statements and batch changes: the list (by a search text or by a
// class, with or without disabled goods, sorted by a listed column), the footer's stock
// total, the price tags, and the changes the catalogue and its batch tools make to the
// selected goods (disable, fixed cost, class, minimum stock, price level, short code).
// Every change is one transaction; the screens hold no SQL.
namespace masterdata::catalogue {

// What the list shows.
struct ListRequest {
  QString search = {};  // trimmed and upper-cased by the screen; "" for none
  QString classCode = {};  // with byClass: the class's gc_sn, "" for the root (every class)
  bool byClass = false; // the class statement instead of the search statement
  bool showDisabled = false;
  QString sortField = {};  // a listed column ("" for the code order)
  bool descending = false;
};
// The list's statement: the listed goods columns with `id` and `gc_sn`, the class name and
// `fzkc` (the stock in the second unit).  The search looks in code, name, short code, barcode, spec and colour; the
// class takes the class and every class below it.  An unknown sort field sorts by code.
Statement listStatement(const ListRequest& request);
// The columns the list can be sorted by (those it shows).
const QStringList& sortableFields();

// The columns the grid filter of a typed search looks in (cs_hcj off).
const QStringList& filterFields();

// The footer's stock total: sum(g_kc) over the enabled goods matching `search` on the
// search columns and, when `classCode` is not empty, of that class or below it.
double stockTotal(const QString& search, const QString& classCode);

// ---- changes of the selected goods (by row id)
// Flips the disabled flag of each goods; the built-in goods never changes.  The number changed.
int toggleDisabled(const QList<qint64>& ids);
// Sets or clears the fixed cost flag (g_gdcbj) and gives the message of the count.
QString setFixedCost(const QList<qint64>& ids, bool on);
inline const QString kFixedCostOnQuestion = QStringLiteral("您的操作将选中的商品预设进价作为销售成本价，确定修改吗？");
inline const QString kFixedCostOffQuestion = QStringLiteral("您的操作将取消选中的商品预设进价作为销售成本价，确定修改吗？");
inline const QString kBatchDisableQuestion =
    QStringLiteral("您的操作将禁用选中的所有商品，\r\n\r\n已禁用的商品将会解除禁用。\r\n\r\n确认吗？");
// Puts the goods into the class of that code (gc_sn and gc_cid); codes stay.  False when the
// class is not stored (or is the root).
bool changeClass(const QList<qint64>& ids, const QString& classCode);
// Sets the minimum stock, rounded to a whole number (the column holds whole numbers); "成功修改：n  个商品信息。".
QString setMinimumStock(const QList<qint64>& ids, double minimum);
inline const QString kMinimumStockQuestion = QStringLiteral("您确定要修改选中商品的最低库存吗！");

// The price level tool: the target items and the base items in the order of their combos.
const QStringList& priceTargetCaptions();
const QStringList& priceBaseCaptions();
// Sets the target price to the base price times the ratio, for every goods or (with a class
// code) for the goods of that class only, not of its sub-classes.  The number changed.
int setPriceLevel(int targetIndex, int baseIndex, double ratio, const std::optional<QString>& classCode);

// Stores the short code (trimmed, upper-cased, cleaned; empty allowed) of the goods.
void setShortCode(qint64 id, const QString& shortCode);
inline constexpr int kShortCodeLength = 20;

// ---- price tags (the `goodsprice` template's lines)
// The tags of the goods of these ids, in the order given.
platform::report::ReportDataset priceTagsOf(const QList<qint64>& ids);
// The tags of every goods but the built-in one: with a search text those whose name, code,
// short code or spec contains it; else, with a class code, of that class only; enabled goods
// only unless disabled goods are shown; by code.
platform::report::ReportDataset priceTagsOfAll(const QString& search, const QString& classCode, bool showDisabled);

}  // namespace masterdata::catalogue
