#pragma once
#include <QString>

// Pieces owed under FIFO and the batches that cover them.

// Under FIFO with negative stock allowed, pieces taken beyond the batches (pieces of no batch:
// rkid 0, no batch number) are owed by that goods and warehouse.  The number's open batches,
// just made, cover what is owed in their goods and warehouse, oldest owed first: each covered
// part is a piece of the owing document (code "bq", ckid the owed piece's id, gl_sysl 0) taken
// from the batch at the value the shortfall was booked at, so the batch opens at its quantity
// less what it covers and the batches and the book stay one figure.  The owing document's
// cancel gives that back to the batch as it gives back any piece (restoreConsumedLots).
void coverOwedPieces(const QString& number);
// Deletes the number's batches; what they covered of owed pieces is owed again.
void deleteBatchesOf(const QString& number);
// The SQL of what the batch row `batch` (a table name or alias of jxc_rklist) still holds of
// its own: its open quantity and what it covers of owed pieces.  A batch whose cancel would
// take more than this has been drawn on.
QString batchHeldSql(const QString& batch);
