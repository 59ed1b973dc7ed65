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
//  - each line's material value (ws_zcb, and per piece ws_cb): what the order row's materials
//    have left (what the row sent less what its other receipts, its returns of unreceived
//    materials and the receipt's earlier lines took), shared by quantity: a line that leaves
//    part of the row open takes left × its quantity ÷ the quantity still open, in the set's
//    total decimals; the line that completes the row (received and returned together reach its
//    quantity) takes all that is left.  So no receipt of a row is worth less than 0 or more than
//    what is left, and what comes back is what went out, to the cent, in any order of receipts
//    and cancels;
//  - one "ws" ledger row per line into the receipt's warehouse at that value (plus the
//    processing amount ws_sl × ws_dj in the total decimals when cs_cs024 is on), its unit cost
//    that value per piece, carrying the order number in gl_fdmc, the order row's key in id2
//    and the order's operator;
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

// What an outsourcing order row (number, product, the row's id2) sent out: the value its
// product's material lines issued (not the returns), shared over the order's checked rows of
// that product by their quantities in the set's total decimals.
double outsourcedRowValue(const QString& order, const QString& product, qlonglong link);
// What of it came back: the material values of the row's checked receipts other than
// `exceptReceipt` (ws_zcb; a receipt without one at its quantity's share of the row's value)
// and the values of the row's returns of unreceived materials.
double outsourcedRowValueBack(const QString& order, const QString& product, qlonglong link,
                              const QString& exceptReceipt);
