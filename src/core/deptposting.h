#pragma once
#include <QString>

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
