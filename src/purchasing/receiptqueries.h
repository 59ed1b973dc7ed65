#pragma once
#include <QString>

#include "db/database.h"
#include "documents/dateranges.h"

// The lists of the purchase receipt screen as statements the screen opens: the pending
// (unchecked) receipts and the query of checked receipts in its three views.  Typed texts are
// trimmed, cleaned (sanitizeInput, the form in which names are stored) and bound as
// contains-matches with the LIKE wildcards taken literally.  With operators bound to
// warehouses (cs_cgyh "1") an operator other than the administrator sees only documents of
// the warehouses whose operator list names him.
namespace purchasing {

// The supplier texts that stand for "every supplier".
bool isAllSuppliers(const QString& supplierText);

struct PendingSearch {
  QString supplier = {};  // "全部供货商" / "当前供货商" / "" = every supplier
  QString key = {};     // matches the number, the warehouse name or code, or the remark
  bool newestFirst = false;  // "倒序"
};
// Unchecked receipts with wfje (owed), ghs_name, ck_name and u_name.
Statement pendingReceipts(const PendingSearch& search);
// The same list of a purchase kind whose header has the receipt's columns (orders: jxc_cgd).
Statement pendingDocuments(const QString& headerTable, const PendingSearch& search);
// The operator's own lines of the receipt being entered (two operators never see each
// other's unsaved lines), with the goods' names and dj = price after discount, in entry order;
// `lineTable` for another purchase kind with the receipt's line columns (orders: jxc_cgsp).
Statement entryLines(const QString& number, const QString& operatorName,
                     const QString& lineTable = QStringLiteral("jxc_jhsp"));
// The cash and bank accounts a payment may go to (yh_name, yh_sn), in list order.
Statement paymentAccounts();
// Every operator's lines of a pending receipt with the goods' names, dj = price after
// discount, in entry order.
Statement pendingLines(const QString& number);

enum class QueryView { Documents, Summary, Detail };  // 单据表, 汇总表, 明细表

struct ReceiptQuery {
  QueryView view = QueryView::Documents;
  documents::DateRange range;
  QString supplier{};  // contains-match on the supplier's code, name or initials
};
// The view's rows: checked receipts of the range (newest first) for the document view; per
// goods sums of the receipts' ledger rows for the summary; the ledger rows for the detail.
Statement receiptQuery(const ReceiptQuery& query);
// The ledger rows of one receipt (the document view's lower list).
Statement receiptLedgerRows(const QString& number);
// The receipt ledger rows of one goods in the range (the summary view's lower list).
Statement goodsReceiptRows(const QString& goodsSn, const ReceiptQuery& query);

// The refusal of a hand-off or a cancel outside the document view ("" in it).
enum class QueryAction { WholeReturn, WholeIssue, Cancel, CancelAll };
QString viewRefusal(QueryView view, QueryAction action);

}  // namespace purchasing
