#pragma once
#include <QString>

// The postings of department issues (LY) and returns (LT; the scrap documents LF kept with
// them), each on the core's stock step.

// The posting of a department material issue (LY), run by its check (docs::runCheck with the
// kind "LY", core/docactions.h) inside the check's transaction once the header is marked
// checked and the number's other unchecked headers are gone.  The check tests the issue's
// warehouse first (base quantities ly_zsl against the stock rows under moving average, the
// open batches under FIFO; a goods without either counts as holding nothing): short with
// negative stock off it is refused, with it on it posts only when the question was accepted.
//
// In this order:
//  - under FIFO, lines that name no batch name themselves (idck = -id), the number's earlier
//    consumption rows go, and each line takes its base quantity from the batch it names,
//    then from the warehouse's oldest open batches; every piece is valued at the line's cost
//    per base unit (ly_dj / g_zhxs);
//  - every line gets id2 = its id and its returned and written-off quantities are reset;
//  - one "ly" goods-ledger row per line in line order: the base quantity (positive, as an
//    issue), the cost per base unit, the line's total cost, the department as partner;
//  - each row moves the warehouse's stock row (made at the row's cost when missing) and the
//    goods' total through the stock step, which walks the warehouse's ledger of the goods;
//  - the log line, the month step, and the header's total cost booked as a checked expense
//    of the department, "领用单" + number + "成本支出" (also when the total is 0).
//
// Writes inside the caller's transaction and shows nothing.  A header whose handler or
// warehouse is gone, a line whose goods is gone or whose unit factor is 0 refuses the whole
// check (CoreError).
void postDeptIssue(const QString& number);

// The posting of a department return (LT), run by its check (docs::runCheck with the kind
// "LT") inside the check's transaction once the header is marked checked.  A scrap document
// (LF) is only marked checked: nothing else is written.
//
// First the limits, inside the transaction: every line must return a line of a checked issue,
// and all the return's lines of one issue line together may not lift its returned quantity
// ly_hhsl above its issued quantity (kept in the issue line's unit: the return's base
// quantity ly_zsl / the issue line's factor); otherwise the whole check is refused.  Then:
//  - under FIFO the number's own batch and give-back rows go, a line naming no consumption
//    takes its issue line's key, and each line gives its base quantity back to the issue's
//    pieces (then the warehouse's other issue pieces) and makes a batch of its own keyed by
//    the line's id, valued per base unit (ly_dj / g_zhxs);
//  - one "lt" goods-ledger row per line, quantity and value negative (an issue taken back),
//    the cost per base unit;
//  - the issue lines' returned quantities rise;
//  - each row moves the warehouse's stock row (made when missing) and the goods' total
//    through the stock step and its walk;
//  - the log line "增加已审核部门退回单…", the month step, and the lines' total cost booked as
//    the department's checked income "退回单" + number + "成本收入".
// A header whose handler or warehouse is gone, a line whose goods is gone or whose factor is
// 0 refuses the check (CoreError), as do the limits.
void postDeptReturn(const QString& number);
