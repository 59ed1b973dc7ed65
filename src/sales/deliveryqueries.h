#pragma once
#include <QString>

#include "db/database.h"
#include "documents/dateranges.h"

// The delivery screen's lists as bound statements: the entry lines, the pending deliveries
// with their lines, and the query of checked deliveries over the goods ledger in three views.
// Typed keys are cleaned and bound as contains-matches; under the warehouse binding an
// operator sees only the warehouses whose operator list names him.
namespace sales {

// The combos of the entry tab: the warehouses the operator may use, the receiving accounts.
Statement deliveryWarehouses();
Statement receivingAccounts();

// The operator's lines of the delivery being entered, with the goods' columns.
Statement entryLines(const QString& number, const QString& operatorName);

struct PendingFilter {
  QString customer;  // "全部客户" / "当前客户" stand for any customer
  QString key{};       // number, warehouse or remark
  bool newestFirst = false;
};
Statement pendingDeliveries(const PendingFilter& filter);
// The unchecked documents of a customer document's header table (deliveries, sales orders)
// with wfje, kh_name, ck_name and u_name, by the filter.
Statement pendingCustomerDocuments(const QString& headerTable, const PendingFilter& filter);
// The end of a pending list over a header `a` with customers `b` and warehouses `c`: the
// warehouse binding, the customer (contains-match on name, code, short code), the key on
// number, warehouse and `noteColumn`, and the order by `dateColumn`.
void finishPendingList(const PendingFilter& filter, const QString& dateColumn, const QString& noteColumn,
                       Statement& st);
Statement pendingDeliveryLines(const QString& number);

enum class DeliveryView { Documents, Summary, Detail };
struct DeliveryQuery {
  DeliveryView view = DeliveryView::Documents;
  documents::DateRange range;
  QString customer{};  // contains-match on name, short code or code
};
Statement deliveryQuery(const DeliveryQuery& query);
// The goods-ledger rows of one delivery (the document view's lower list).
Statement deliveryLedgerRows(const QString& number);
// The delivered rows of one goods in the range (the summary's lower list).
Statement goodsDeliveryRows(const QString& goodsSn, const DeliveryQuery& query);

// The goods summary over the goods ledger of the customer documents flagged `flag` ("xs",
// "xt") in the range, their customer a contains-match on `customer`.
Statement customerGoodsSummary(const QString& flag, const documents::DateRange& range, const QString& customer);
// The goods-ledger rows of one document flagged `flag`.
Statement customerLedgerRows(const QString& flag, const QString& number);

// The refusals of the query's document actions on a view that is not the document list.
enum class DeliveryQueryAction { Cancel, CancelAll, WholeReturn, ContinuousPrint };
QString viewRefusal(DeliveryView view, DeliveryQueryAction action);

}  // namespace sales
