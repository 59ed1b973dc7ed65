#pragma once
#include <QString>

// Cancelling the check (取消审核) of a stock-moving document: the rows the check wrote are
// deleted, stock rows, goods totals and the monthly summary lose what the check added, the
// goods ledgers are walked again, the running balances the deleted rows fed are recomputed,
// and the document returns to the unchecked state.
//
// Every routine takes the document number, shows its own messages and sets
// loginState().unpostResult to "ok" when the cancel was committed; callers clear it before
// the call.  The rights, the checker rule, the cancel hook, the confirmation (skipped when
// loginState().operationContext is "kcpd", the stocktake screens' batch cancel) and the
// shortage question are asked before anything is written; the cancel then runs in one
// transaction, repeating its guards and shortage tests without a dialog.  On a refusal or
// an error nothing changes: no log line is written and no unchecked namesake is deleted.
//
// Refused in every case, whatever the negative-stock setting says:
// - under FIFO costing, a document whose layers later documents have drawn on (or whose
//   layers are gone): deleting them would leave consumption rows pointing at nothing;
// - a sale or department issue whose goods a standing return gave back.
// Receipt and payment documents made against a cancelled purchase or sales document are
// removed with it, completely (their partner-ledger, write-off and cash rows), and every
// balance they fed is recomputed.

// Purchasing.
void unpostPurchaseReceipt(const QString& number);     // CJ
void unpostPurchaseReturn(const QString& number);      // CT

// Sales.
void unpostSale(const QString& number);                // XS
void unpostSalesReturn(const QString& number);         // XT
void unpostSalesExchange(const QString& number);       // XH

// Stock documents.
void unpostTransfer(const QString& number);            // DB
void unpostStocktake(const QString& number);           // PD
void unpostSplit(const QString& number);               // CF
void unpostBundle(const QString& number);              // KB
void unpostLoss(const QString& number);                // BS
void unpostOverflow(const QString& number);            // BY

// Production.
void unpostProductionReceipt(const QString& number);   // SC
void unpostProductionReturn(const QString& number);    // ST
void unpostDeptIssue(const QString& number);           // LY
void unpostDeptReturn(const QString& number);          // LT, and LF scrap documents

// Processing and outsourcing.
void unpostProcessingOrder(const QString& number);     // JG
void unpostOutsourcingOrder(const QString& number);    // WF
void unpostOutsourcingReceipt(const QString& number);  // WS
// The rest of the cancel of an outsourcing receipt that served several order lines (kind 1):
// stock, the order lines it listed and the closing steps.  Writes inside the caller's
// transaction; asks nothing.
void unpostMultiOrderReceipt(const QString& number);
// Takes the quantities and amounts such a receipt listed off its order lines and deletes
// the list rows.  Writes inside the caller's transaction.
void revertOutsourcingReceiptList(const QString& number);

// Customer loans.
void unpostCustomerLoan(const QString& number);        // JH
void unpostCustomerLoanReturn(const QString& number);  // HH
