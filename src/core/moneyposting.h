#pragma once
#include <QString>

#include "core/doccheck.h"

// Posting of customer receipts (收款单, prefix SK) and supplier payments (付款单, prefix FK),
// single rows of jxc_ysyfk_dj: the partner-ledger row of the money, a write-off (抹零) with
// its receivable or payable row and its balancing goods-ledger row, the partner's running
// balance, the money row, the check mark and the log line.  They write inside the caller's
// transaction; CoreError when the document's handler or partner is missing.

void postCustomerReceipt(const QString& number);
void postSupplierPayment(const QString& number);

// The check of a receipt or payment as one transaction: a document already checked is
// never posted twice.
docs::ActionResult checkCustomerReceipt(const QString& number);
docs::ActionResult checkSupplierPayment(const QString& number);
