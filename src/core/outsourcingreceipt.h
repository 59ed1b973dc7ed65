#pragma once
#include <QString>

// The posting of an outsourcing receipt (WS), run by its check (docs::runCheck with the kind
// "WS", core/docactions.h) inside the check's transaction once the saved rows of the number
// are marked checked.  A receipt has no header table: its saved rows in jxc_wfshd carry the
// header fields, read from the row with the highest id; rows still being picked under the
// number (status empty) take no part.
//
// In this order:
//  - one cash row "外发加工收货" of minus the amount paid (also when it is 0) on the paying
//    account, and that account's running balance from the receipt's date on;
//  - one partner-ledger row "外发收货单" of the processor (the outsourcing order's supplier):
//    the payable and the paid amount, the balance before it plus payable minus paid, and the
//    processor's running balance from the date on;
//  - one "ws" ledger row per line into the receipt's warehouse at the order row's material
//    cost wf_cb (plus the processing price ws_dj when cs_cs024 is on), carrying the order
//    number in gl_fdmc, the order row's key in id2 and the order's operator;
//  - every row through the stock step: stock row (made at the row's cost when missing),
//    walk, the goods' total and its average over all warehouses (the row's cost when the
//    stock sums to 0);
//  - the order rows: received quantity wf_shsl and paid amount wf_sfje rise, wf_flag "1";
//  - the log line "增加已审核外发收货单…，共N种配料";
//  - under FIFO one "ws" batch per ledger row, dated with the receipt's day, keyed by id2;
//  - the month step (the balancing goods' stock rows, the month hook of the warehouse).
//
// Writes inside the caller's transaction and shows nothing.  Refuses the whole check
// (CoreError) when the handler, the warehouse or the paying account is gone, or a line's
// goods, outsourcing order row or processor is gone, or a line's order is not checked (its
// materials were never issued).
void postOutsourcingReceipt(const QString& number);
