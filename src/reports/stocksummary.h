#pragma once
#include <QList>
#include <QString>
#include <vector>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/stagingarea.h"

// The purchase-sales-stock summary ("进销存汇总"): per goods its stock at the start of a
// period, what came in and went out within it, and its stock at the end, each as a quantity
// and an amount, read from the goods ledger in one read-only statement.  Nothing is written:
// a search leaves the books and the scratch tables as they were.
namespace reports {

// The balancing goods: its purchase discounts count as inbound and its sales discounts as
// outbound amounts, its other rows (a purchase return's write-off, …) by their codes, with
// no quantity and no opening or closing figures.
inline const QString kBalancingGoods = QStringLiteral("00000000");

struct SummarySearch {
  documents::DateRange range;  // D1 … D2 (to its last second)
  QString keyword;             // as typed; trimmed and cleaned here
  bool exact = false;          // 精确查询: equal instead of contains
  QString classCode;           // gc_sn; "" all classes; a class takes its sub-classes
  QString warehouse;           // ck_sn; "" or "-1" every warehouse the operator may see
  bool periodOnly = false;     // 统计本期: only goods and warehouses with ledger rows in the period
  bool atCost = false;         // 按成本价统计: sales and sales returns at their cost, 差额 columns
};

// How a movement code counts.  Each ledger row in the period matches at most one rule of
// the mode; a row no rule takes (bh, a zero-quantity transfer) moves only the closing
// balance, so the cost mode's 差额 shows it.
struct SummaryRule {
  enum class Side { In, Out };
  enum class Quantity { None, Absolute, Signed };
  enum class Goods { Any, BalancingOnly, NotBalancing };
  enum class Mode { Both, DefaultOnly, CostOnly };
  const char* flags;    // "cj,lt,sc"
  int sign;             // 0 any gl_sl, 1 gl_sl > 0, -1 gl_sl < 0
  Goods goods;
  Side side;
  Quantity quantity;    // of gl_sl
  const char* amount;   // "gl_je", "gl_zcb" or "cost": gl_zcb where the row names it, else gl_je;
                        // "walk": what the row adds to the stock's value (cost, taken off for
                        // codes whose rows walk down)
  bool absoluteAmount;  // abs(amount) or the signed amount
  Mode mode;
  // Takes the value corrections of the goods' books (rows of no quantity under the note
  // coverCorrectionNote(): what pieces owed under FIFO were covered at above or below what they were
  // booked at) of any code, before the code rules: with their document's in-value, whatever
  // their sign, so that the summary closes.
  bool correction = false;
};
const std::vector<SummaryRule>& summaryRules();

// The result, one row per goods in code order: g_sn; gl_kc, gl_kczje opening; rksl, rkzje
// inbound; cksl, ckzje outbound; glkc, glkczje closing; in the cost mode cesl and ceje
// (opening + in − out − closing); then gc_name, g_name, dw_name, gg_name, color_name, g_sccs.
Statement purchaseSalesStockSummaryStatement(const SummarySearch& search);

struct SummaryRow {
  QString goods;
  double openingQty = 0, openingValue = 0;
  double inQty = 0, inValue = 0;
  double outQty = 0, outValue = 0;
  double closingQty = 0, closingValue = 0;
  double diffQty = 0, diffValue = 0;  // cost mode only
  QString className, name, unit, spec, color, maker;
};
std::vector<SummaryRow> purchaseSalesStockSummary(const SummarySearch& search);

// The warehouse choice: "所有仓库" (key "-1") first, then the warehouses the operator may see
// (all, or under the operator binding those whose operator list holds him), by id.
struct ChoiceItem {
  QString text;
  QString key;
};
QList<ChoiceItem> summaryWarehouses();

// Every goods class in key order, the root "所有类别" (code "", no filter) first.
QList<documents::GoodsClassNode> summaryClassNodes();

}  // namespace reports
