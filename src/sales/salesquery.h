#pragma once
#include <QString>

#include "core/doctarget.h"
#include "db/database.h"
#include "documents/batchactions.h"
#include "documents/dateranges.h"
#include "documents/listfilters.h"

// The sales document query ("销售退货查询"): checked sales (XS) and checked sales returns (XT)
// in one list, a per-goods summary and a line list over their goods-ledger rows, and the daily
// sales chart.  The lists are statements the screen opens; typed texts are cleaned and bound
// as contains-matches, operators bound to warehouses see only their warehouses' documents in
// every view.  Amounts are shown as stored: a return's amounts are negative.
namespace sales {

enum class SalesQueryView { Documents, Summary, Lines, Chart };  // 单据表, 汇总表, 明细表, 日销售统计图

// "数据过滤": every document, sales only, returns only, or the documents still open.
enum class SalesKindFilter { All, Sales, Returns, Owing };

struct SalesDocQuery {
  SalesQueryView view = SalesQueryView::Documents;
  documents::DateRange range;
  bool byCheckDate = false;  // "审核日期" instead of "开单日期" (never for the chart)
  bool newestFirst = true;   // "倒序"
  QString text{};              // customer, number, remark or production number
  SalesKindFilter kind = SalesKindFilter::All;
  documents::AdvancedFilter advanced{};  // not for the chart
};

// The view's rows.
// Documents: gl_djh, ls_fdmc, kh_sn, ck_sn, u_sn, a_name, rq, yfje, sfje, wfje (open amount),
//   yhje, gtype ("商品销售"/"顾客退货"), dnote, gl_djh2, ls_lr, ls_th, kh_name, kh_jm, kh_tele,
//   u_name, ck_name, dsort, ht_sn, checker, chkrq, ckrq, hkje, ls_yf, ls_bzf, ls_yffs.
//   Owing: the open amount above 0 (a return only when its open amount is positive).
// Summary: per goods the sums sl, zje, je, taxje of the "xs" and "xt" rows (with their ledger
//   signs) and the goods' fields with gc_name, by goods id.
// Lines: the ledger rows with lr (profit), lrl (profit in percent of the amount before tax),
//   gc_name, the customer's kh_name, kh_address, kh_lxr, kh_tele and goods_note.
// Chart: one row per sale day ls_xsrq with xssl, xsje, xslr, gsn over the sale date, whatever
//   the date column, kind and advanced filters.
// With Owing the goods views show the ledger rows of the open documents the list shows.
Statement salesDocRows(const SalesDocQuery& query);
// The document view's footer over every listed document: n, and the sums yfje, sfje, wfje,
// hkje, yhje, ls_lr.
Statement salesDocTotals(const SalesDocQuery& query);
// The ledger rows of one document (the document view's lower list), with sj (the price after
// the discount).
Statement salesDocLedgerRows(const QString& number);
// The ledger rows of one goods within the query's bounds (the summary's lower list).
Statement salesDocGoodsRows(const QString& goodsSn, const SalesDocQuery& query);

// The goods the chart may be narrowed to: g_sn, g_name, gc_name, dw_name, gg_name,
// color_name, g_bz, g_jm, by goods id (the balancing goods left out).
Statement chartGoodsList();
// The chart of one goods: its checked deliveries of the range, one row per sale day
// (ls_xsrq) with xssl (base pieces), xsje, xslr (against the goods' purchase price g_jj a
// piece), gsn.
Statement goodsChartRows(const QString& goodsSn, const documents::DateRange& range);

// Whether a listed document still takes a receipt: a sale while received, discount and
// received later stay below the amount due; a return (amounts negative) while the refunds
// stay above it.  "该单据不需要收款！" otherwise, "" when it does.  (An exchange, XH, takes no
// receipt here: the screen does nothing for it.)
QString receiptNeededRefusal(const QString& number, double due, double received, double discount,
                             double receivedLater);

// "整单退货" of a listed document: refused for a number other than a sale's, and for a sale
// returned in full already; "" with `target` the return screen's entry taking the sale over
// (kind XT, the sale's number, warehouse and customer).  A sale that is no checked sale
// gives the delivery's own refusal.
QString salesWholeReturnPick(const QString& number, docs::DocTarget* target);

// "全部取消" over listed sales and returns: each number goes to its own kind's cancel
// (unpostSale, unpostSalesReturn, unpostSalesExchange), without the confirmation per document;
// the cancels' other questions go to `ask`.
documents::BatchSummary cancelSalesAndReturns(const QStringList& numbers, const documents::AskQuestion& ask = {});

}  // namespace sales
