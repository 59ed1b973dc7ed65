#pragma once
#include <QString>

// What the engine of the books reads from the rest of the business core: the signed-in
// operator and the settings snapshot, the operation log, document numbers, the running
// balances and a few small routines.
namespace books {

QString operatorName();
// A setting of the snapshot by its column name ("cs_kp"); "" when unknown.
QString setting(const QString& column);
// The one test of a setting: not empty, not "0", not "False".
bool settingOn(const QString& column);
// Cost method: "1" is first-in first-out layers, anything else weighted moving average.
bool fifoCosting();
int moneyDecimals();
int qtyDecimals();
int totalDecimals();

// Until the login state of the core is in place: the operator and the settings snapshot.
namespace pending {
void signIn(const QString& name);
void loadSettings();
}  // namespace pending

}  // namespace books

// Routines of the business core the postings call (their own units hold them).
void writeLog(const QString& note);
QString nextDocNumberForDate(const QString& table, const QString& column, const QString& prefix,
                             const QString& date);
QString partnerBalanceBefore(const QString& partner, const QString& kind, const QString& id, const QString& date);
void recalcPartnerLedger(const QString& partner, const QString& kind, const QString& from);
QString invoiceBalanceBefore(const QString& partner, const QString& kind, const QString& id, const QString& date);
void recalcInvoiceLedger(const QString& partner, const QString& kind, const QString& from);
void recalcAccountBalance(const QString& account, const QString& from);
bool rowExists(const QString& table, const QString& column, const QString& condition);
void ensureDiscountGoodsStockRows(const QString& month);
void monthStockHook(const QString& warehouse, const QString& month);
void incrementPurchaseCount(const QString& staff);
void incrementSaleCount(const QString& staff);
QString defaultSupplierSn();
QString defaultWarehouseSn();
QString defaultWarehouseName();
bool isTrue(const QString& value);
