#pragma once
#include <QString>

namespace books::cancel {
class Session;
}

// Cancelling the check (取消审核) of a stock-moving document: the rows the check wrote are
// deleted, stock rows, goods totals and the monthly summary lose what the check added, the
// goods ledgers are walked again, the running balances the deleted rows fed are recomputed,
// and the document returns to the unchecked state.
//
// Screens and tools cancel through docs::prepareCancel and docs::runCancel
// (core/docactions.h), which find the routine in the kind's description.  Each routine is
// written against its cancel session: the rights, the checker rule, the cancel hook, the
// confirmation (left out of the stocktake screens' batch cancel) and the shortage question
// are its dialog steps, asked before anything is written; the cancel then runs in one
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
void unpostPurchaseReceipt(books::cancel::Session& session);     // CJ
void unpostPurchaseReturn(books::cancel::Session& session);      // CT

// Sales.
void unpostSale(books::cancel::Session& session);                // XS
void unpostSalesReturn(books::cancel::Session& session);         // XT
void unpostSalesExchange(books::cancel::Session& session);       // XH

// Stock documents.
void unpostTransfer(books::cancel::Session& session);            // DB
void unpostStocktake(books::cancel::Session& session);           // PD
void unpostSplit(books::cancel::Session& session);               // CF
void unpostBundle(books::cancel::Session& session);              // KB
void unpostLoss(books::cancel::Session& session);                // BS
void unpostOverflow(books::cancel::Session& session);            // BY

// Production.
void unpostProductionReceipt(books::cancel::Session& session);   // SC
void unpostProductionReturn(books::cancel::Session& session);    // ST
void unpostDeptIssue(books::cancel::Session& session);           // LY
void unpostDeptReturn(books::cancel::Session& session);          // LT, and LF scrap documents

// Processing and outsourcing.
void unpostProcessingOrder(books::cancel::Session& session);     // JG
void unpostOutsourcingOrder(books::cancel::Session& session);    // WF
void unpostOutsourcingReceipt(books::cancel::Session& session);  // WS
// The rest of the cancel of an outsourcing receipt that served several order lines (kind 1):
// stock, the order lines it listed and the closing steps.  Writes inside the caller's
// transaction; asks nothing.
void unpostMultiOrderReceipt(const QString& number);
// Takes the quantities and amounts such a receipt listed off its order lines and deletes
// the list rows.  Writes inside the caller's transaction.
void revertOutsourcingReceiptList(const QString& number);

// Customer loans.
void unpostCustomerLoan(books::cancel::Session& session);        // JH
void unpostCustomerLoanReturn(books::cancel::Session& session);  // HH
