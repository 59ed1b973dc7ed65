#pragma once
#include <QString>

// The posting of an outsourcing order (WF), run by its check (docs::runCheck with the kind
// "WF", core/docactions.h) inside the check's transaction once every saved row of the number
// is marked checked.  The order has no header table: its product rows carry the header
// fields, and each material line names its own warehouse.  The framework has repeated the
// material shortage test (a material its warehouse holds no stock row or, under FIFO, no
// batch of counts as 0) and the operator accepted it where negative stock is allowed.
//
// In this order:
//  - the checked product rows start their receiving afresh (received and written-off
//    quantities 0, not received), take their own id as id2 (the key the receipts name them
//    by) and carry the checker and today;
//  - under FIFO each material line consumes its warehouse's oldest batches (a need beyond them
//    valued at the material's reference purchase price) and takes what its pieces cost, and
//    each checked product row takes its share of what its materials consumed (wf_cb, wf_zcb),
//    which its receipts bring in.  A row never keeps a cost entered or imported before the
//    check: one whose product has no material line on the order takes 0;
//  - one "wp" ledger row per material line out of the line's own warehouse at its cost (under
//    FIFO what its pieces were worth, under moving average its entered cost), with the
//    processor as partner, the handler of its product row and the order's date and note, in
//    line order;
//  - the month step (the balancing goods' stock rows of the order's month);
//  - every row moves its stock row (made at the row's cost when missing), the goods' total,
//    the walk and average and the month's summary where the month has one, through the stock step;
//  - the log line "增加已审核外发加工单…，共N种配料".
//
// Rows not yet saved (status empty, another screen's draft) and their material lines take no
// part.  Writes inside the caller's transaction and shows nothing.  Nothing earlier is deleted (no
// consumption of the number's is dropped).  A processor or handler that is gone, or a material
// line whose product row, material or warehouse is gone, refuses the whole check (CoreError):
// such a line would otherwise consume batches without a ledger row.
void postOutsourcingOrder(const QString& number);
