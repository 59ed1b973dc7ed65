#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

// Pieces owed under FIFO and the batches that cover them.
//
// Under FIFO with negative stock allowed, pieces taken beyond the batches (pieces of no batch:
// rkid 0, no batch number, valued at the fallback price) are owed by that goods and warehouse.
// A batch made afterwards covers what is owed in its goods and warehouse, oldest owed first:
// each covered part is a piece of the owing document (code "bq", ckid the owed piece's id,
// gl_sysl 0) taken from the batch at the batch's own value by the bounded piece rule
// (pieceValue), like any other take; a batch smaller than what is owed covers what it holds and
// the rest stays owed.  What the covered pieces were booked at (their share of the owed piece's
// value) differs from what they took by a correction: a row "bc" of no quantity and no batch
// (gl_djh the owing document, gl_djh2 the covering one, ckid the owed piece, gl_zcb the
// difference, booked less taken), booked once under the covering document as a goods-ledger
// row of no quantity carrying that value (its batch's code, so that the ledgers and summaries
// show it as what the document brought in) and its income (the stock gains) or expense row.
// So the book, the open batches less what is still owed, and the money stay one figure, and no
// checked document's cost changes.
//
// The owing document's cancel gives the covered pieces back to their batch at what they took
// (restoreConsumedLots) and its corrections go; the covering document's cancel makes them owed
// again at what they were booked at (deleteBatchesOf), the corrections go, and the other open
// batches of those goods and warehouses cover them again.

// What is still owed, as SQL over a row of jxc_cklist under the alias `s`.  The row is a piece
// owed when owedPieceSql holds: a piece of no batch (rkid 0, no batch number: not a give-back,
// which names its piece), of positive quantity, not a cover or correction.  It still owes its
// quantity less what its covers ("bq", naming it by ckid) took (owedQuantitySql), and the value
// it was booked at less what they took and their corrections ("bc") make up (owedValueSql).
QString owedPieceSql(const QString& s);
QString owedQuantitySql(const QString& s);
QString owedValueSql(const QString& s);

// The number's open batches, just made, cover what is owed in their goods and warehouses.
void coverOwedPieces(const QString& number);
// The open batches of the goods in the warehouse cover what is owed there (after a cancel
// gave pieces back to them), their documents' corrections booked anew.
void coverOwedInStock(const QString& goods, const QString& warehouse);
// The corrections of the covering documents `numbers` booked anew from their "bc" rows: their
// goods-ledger rows of no quantity (each ledger walked again from it) and their income and
// expense rows.
void bookCoverCorrections(const QStringList& numbers);
// Before the corrections among the jxc_cklist rows chosen by `where` go with their owing
// document's cancel: one dated on or before the closing date was carried by the settlement in
// the covering document's settled books and cannot be taken back there; a CoreError naming the
// covering document.
void refuseSettledCorrections(const QString& where, const QVariantList& params);
// The covering documents named by the corrections among the jxc_cklist rows chosen by `where`.
QStringList coveringDocumentsOf(const QString& where, const QVariantList& params);
// Deletes the number's batches; what they covered of owed pieces is owed again (refused, a
// CoreError, when negative stock is not allowed) and covered by the open batches left.
void deleteBatchesOf(const QString& number);
// The SQL of what the batch row `batch` (a table name or alias of jxc_rklist) still holds of
// its own: its open quantity and what it covers of owed pieces.  A batch whose cancel would
// take more than this has been drawn on.
QString batchHeldSql(const QString& batch);
// Before the cancel of a document whose batches covered owed pieces: the pieces would be owed
// again, the stock below zero.  Empty when they covered nothing; else a question with negative
// stock allowed, a refusal without; the goods (given by code) named as messages name goods
// (goodsInMessage).  Every cancel asks it (cancel::Session::commit).
QString coveredOwedMessage(const QString& number);
QString coveredOwedQuestion(const QString& goods);
QString coveredOwedRefusal(const QString& goods);
// The note of a correction's goods-ledger row (no quantity, the value only), by which the
// reports tell it.
QString coverCorrectionNote();

// What a correction's goods-ledger row is, the one rule every reader follows: a row of
// jxc_goodslist (alias `x`) of no quantity under coverCorrectionNote().  It is stock value, not
// a document line: the stock summary, the goods ledger and the month figures count it; every
// list or sum of a document's lines (documentLineSql) leaves it out.
QString coverCorrectionRowSql(const QString& x);
QString documentLineSql(const QString& x);
// What the correction row `x` adds to the stock's value: its value, which codes that walk down
// (a return's rows carry their quantities negative) store negated.
QString coverCorrectionValueSql(const QString& x);
// The sign a correction of `value` is stored with under the movement code `flag`.
double coverCorrectionStoredSign(const QString& flag);
