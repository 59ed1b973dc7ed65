#pragma once
#include <QString>

#include "core/doctarget.h"
#include "db/database.h"
#include "documents/batchactions.h"
#include "documents/dateranges.h"
#include "documents/listfilters.h"
#include "purchasing/receiptqueries.h"

// The receipt and return query ("进退货查询"): checked receipts (CJ) and checked returns (CT)
// in one list, with a per-goods summary and a detail view over their goods-ledger rows.  The
// lists are statements the screen opens; typed texts are cleaned and bound as contains-matches
// (listfilters.h), operators bound to warehouses see only their warehouses' documents.
// Amounts are shown as stored: a return's amounts are negative.
namespace purchasing {

// "数据过滤": every document, receipts only, returns only, or the documents still owing.
enum class KindFilter { All, Receipts, Returns, Owing };

// The filters of the advanced search; empty means no filter.
using documents::AdvancedFilter;

struct ReceiptReturnQuery {
  QueryView view = QueryView::Documents;
  documents::DateRange range;
  bool byCheckDate = false;  // "审核日期" instead of "开单日期"
  bool newestFirst = true;   // "倒序"
  QString text{};              // supplier, number or remark
  KindFilter kind = KindFilter::All;
  AdvancedFilter advanced{};
};

// The view's rows.  Documents: djh, rq, yfje, sfje, wfje (owed), hkje (paid later), yhje, gtype
// ("采购进货"/"采购退货"), dnote, gl_djh2, j_th, dsort, ht_sn, checker, chkrq, j_yf, j_bzf, j_yffs,
// ghs_sn, ck_sn, u_sn, a_name, ghs_name, ghs_jm, u_name, ck_name.  Owing: wfje above 0.
// Summary: per goods sums sl, je, taxje, zje of the "cj" and "ct" rows with the goods' fields.
// Detail: the ledger rows with the class name.  With Owing the goods views show the ledger
// rows of the owing documents the document view lists.
Statement receiptReturnRows(const ReceiptReturnQuery& query);
// The document view's footer over every listed document at once (the list itself shows its
// first rows while the rest is read): n, and the sums yfje, sfje, wfje, hkje, yhje.
Statement receiptReturnTotals(const ReceiptReturnQuery& query);
// The ledger rows of one goods within the query's bounds (the summary's lower list).
Statement receiptReturnGoodsRows(const QString& goodsSn, const ReceiptReturnQuery& query);

// Whether a listed document still takes a payment: a receipt while paid at entry, discount
// and paid later stay below the amount due; a return (amounts negative) while the refunds
// received stay above it.  The refusal "该单据不需要付款！" otherwise ("" when it does).
QString paymentNeededRefusal(const QString& number, double due, double paid, double discount, double paidLater);

// "整单退货" of a listed document: refused for a return's number, for a receipt returned in
// full already, and for a number that is no checked receipt; otherwise "" with `target` the
// return screen's entry taking the receipt over.
QString wholeReturnPick(const QString& number, docs::DocTarget* target);

// "全部取消" over listed receipts and returns: each number goes to its own kind's cancel, in
// list order, without the confirmation per document (the cancels' other questions go to `ask`);
// one summary of the whole walk.
documents::BatchSummary cancelReceiptsAndReturns(const QStringList& numbers, const documents::AskQuestion& ask = {});

}  // namespace purchasing
