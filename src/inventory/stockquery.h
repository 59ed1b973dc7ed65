#pragma once
#include <QString>
#include <vector>

#include "db/database.h"
#include "inventory/stockrepair.h"

// The current-stock query ("当前库存查询"), its history and batch pages, the stock check
// against the ledger ("库存核对") and the stock alarm with the receivable reminders
// ("今日事件提醒"), as bound statements for the screens.
namespace inventory::stock {

// ---- current stock

struct StockSearch {
  QString warehouse;   // ck_sn; "" or "-1" for every warehouse
  QString classSn = {};  // gc_sn of the class chosen (its subclasses too); "" for all
  QString text = {};   // code, short code, name, maker, spec, barcode or colour contains it
  bool hideZero = false;     // 不显示库存为零的商品
  bool showDisabled = false; // 显示禁用商品
  // The search dialog's conditions.
  QString supplierSn = {};  // default supplier of the goods; "" for any
  QString comparison = {};  // "", "=", ">=", "<=", "<>", ">", "<"
  double quantity = 0;
};

// Goods columns (a.*), gc_name, kcsl (current), kczsl (book), xssl (sold), cbjj (average
// cost), fzkc (second-unit stock), kczje (stock value), xszje (sale value); by goods code.
// One warehouse: its kc_cbj; every warehouse: the book-weighted average (moving average) or
// the stored values over the book quantity (FIFO), the goods' g_pjjj when the book
// quantities sum to 0.  Stock value: cost × quantity (moving average), the stored value (FIFO).
Statement stockStatement(const StockSearch& search);

struct StockTotals {
  double qty = 0, book = 0, sold = 0, stockValue = 0, saleValue = 0;
};
// The footer's sums over the stock rows: warehouse, class, text, disabled and zero
// filters as the page shows them; the search dialog's conditions do not apply.  The stock
// value is the sum of the page's rows' values (kczje) as they show, so the footer adds up.
// Since every walk leaves a stock row's average at its value over its quantity, a row's
// quantity × average shows what the row holds.
StockTotals stockTotals(const StockSearch& search);

// The colour rule: the current quantity lies below the minimum stock.
inline bool belowMinimum(double qty, double minimum) { return qty < minimum; }
inline const char* const kBelowMinimumHint = "红色代表当前库存小于最低库存";

// ---- history: the stock at the end of a day from the ledger

struct HistorySearch {
  QString warehouse;  // ck_sn (one warehouse)
  QString date;       // "yyyy-MM-dd"
  QString classSn = {};
  QString text = {};
};
// g_sn, g_name, dw_name, g_pjjj, kc_sl, kc_zsl, ck_sn, ck_name, gg_name, color_name, gl_kc,
// gl_pjjj, gl_kczje, gc_name; goods without a ledger row up to the day are left out.
Statement historyStatement(const HistorySearch& search);

// ---- FIFO batches

struct BatchSearch {
  QString warehouse;  // "" or "-1": every warehouse
  QString classSn = {};
  QString text = {};
  bool showZero = false;  // 显示数量为0的商品
};
// The batch columns (a.*), g_name, g_jm, gc_name, dw_name, gg_name, color_name, g_sccs, g_bz,
// ck_name, zje (what the batch holds: its value less what its pieces took) and dnote (the kind
// of document that made it).
Statement batchStatement(const BatchSearch& search);

inline const char* const kDeleteExhaustedQuestion = "您的操作将删除数量等于零的信息，\r\n\r\n并且不可恢复。是否继续？";
// Deletes the exhausted batches of the warehouse ("" or "-1": of every warehouse) that no
// consumption row names (a later cancel gives its quantity back to exactly that batch);
// one transaction; answers how many went.
int deleteExhaustedBatches(const QString& warehouse);

// ---- stock check

// g_sn, g_name, g_jm, dw_name, g_pjjj, kc_sl, kc_zsl, ck_sn, ck_name, gg_name, color_name,
// gl_kc, gl_kczje: every goods and warehouse whose stock (the book stock when cs_sprk or
// cs_spck is on) differs from the running quantity of its last ledger row.
Statement stockCheckStatement(const QString& warehouse, const QString& text);
// Whether the book stock is the compared one (and shown).
bool bookStockShown();
// The check's rows as the stock sync takes them.
std::vector<StockCheckRow> stockCheckRows(const QString& warehouse, const QString& text);

// ---- alarm and receivables

// Goods below their minimum stock, lowest first: over every warehouse ("-1") the active
// goods by total stock; in one warehouse any goods by its stock row there (only the active
// ones with `activeOnly`, as the start-up reminders list them).  A minimum of 0 lists only
// negative stock.  The text is matched anywhere in the code, name or short code, letter case
// ignored.  Columns g_sn, g_name, dw_name, gg_name, color_name, g_zdkc, kc.
Statement alarmStatement(const QString& warehouse, const QString& text, bool activeOnly = false);

// Active customers whose latest ledger row (greatest id on the customer's latest date)
// carries a balance other than 0; only that customer when given.  With `bound` and customer
// binding in force (cs_shtc on, not the administrator role), only the customers of the
// operator's warehouses and those of every warehouse (the start-up reminders).  The ledger
// row's columns, kh_name, kh_tele, kh_address and the handler's u_name.
Statement receivableStatement(const QString& customerSn, bool bound = false);
// The reminder's list for the customer box: every customer when the box is empty or holds
// "全部客户", else the customer picked last; a name typed but never picked names nobody, so
// the list is empty.
Statement receivableReminderStatement(const QString& typedName, const QString& pickedSn, bool bound = false);
// The customer panel's list: the active customers with their type (kt_name as ktname), by id.
Statement activeCustomersStatement();
inline QString countText(int rows) { return QString::number(rows) + QStringLiteral(" 条"); }

}  // namespace inventory::stock
