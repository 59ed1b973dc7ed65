#pragma once
#include <QString>

class Query;

// Master codes: six-digit text, "100001" for the first record of a table, then one above
// the largest stored code.  Stored codes that are not six digits are not counted; past
// "999999" the routine refuses (CoreError) instead of repeating a code.
QString nextMasterCode(const QString& table, const QString& column);
// The same on the account-set list (the next zt_sn of jxc_xtzt).
QString nextMasterCodeZt(const QString& table, const QString& column);

// Document numbers: prefix + yymmdd + a five-digit serial from 10001, one above the
// largest number of that prefix and day already stored: in the table asked and in every table
// that carries posted rows' numbers (goods ledger, FIFO batches and pieces, money rows), so
// that a number kept by a row a settlement left is never handed out again.  Stored numbers of another shape are skipped; past serial 99999 the routine refuses
// (CoreError).
QString nextDocNumber(const QString& table, const QString& column, const QString& prefix);
// For the date given by the first ten characters of `date` ("yyyy-MM-dd").
QString nextDocNumberForDate(const QString& table, const QString& column, const QString& prefix,
                             const QString& date);

// True when another operator already uses the number, or a posted row (ledger, batch, piece,
// money row) carries it (a number held only by the signed-in operator's own unsaved lines is
// free).
bool isDocNumberTaken(const QString& table, const QString& column, const QString& number);

// The code for the goods class whose gc_key is `key`: top-level classes "1000", "1001"…,
// children the parent's code followed by "100"…"999".
QString nextGoodsClassCode(const QString& key);
// Completes a newly stored class row (positioned on `row`, which carries id, gc_key and
// gc_name): gc_sn, gc_jm (pinyin initials) and gc_cid (the key as text).
void completeGoodsClassRow(const Query& row);
void completeGoodsClassRowById(qint64 id);
// Renames a class row (positioned on `row`, which carries id) and refreshes gc_jm.
void setGoodsClassName(const Query& row, const QString& name);
void setGoodsClassNameById(qint64 id, const QString& name);

// The next goods code under a class numbering prefix (the class's gc_cid).
QString nextGoodsCode(const QString& prefix);

// Adds the region to jxc_zone when it is missing (an empty name changes nothing).
void ensureZone(const QString& name);
