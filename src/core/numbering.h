#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Query;

// Master codes: six-digit text, "100001" for the first record of a table, then one above
// the largest stored code.  Stored codes that are not six digits are not counted; past
// "999999" the routine refuses (CoreError) instead of repeating a code.
QString nextMasterCode(const QString& table, const QString& column);
// The same on the account-set list (the next zt_sn of jxc_xtzt).
QString nextMasterCodeZt(const QString& table, const QString& column);

// The shape of a document number, in one place: a two-letter prefix, the day as yyMMdd and a
// five-digit serial from 10001 to 99999 ("CJ23050610001"); the prefix and the day together are
// the number's day prefix ("CJ230506").
namespace docnumber {
constexpr int kPrefixLength = 2;
constexpr int kDayPrefixLength = kPrefixLength + 6;
constexpr int kLength = kDayPrefixLength + 5;
constexpr int kFirstSerial = 10001;
constexpr int kLastSerial = 99999;
// prefix + yyMMdd.
QString dayPrefix(const QString& prefix, const QDate& day);
// The prefix a number begins with ("CJ"), in capitals: every kind's prefix is written in
// capitals, and a number typed in small letters still names its kind.
QString prefixOf(const QString& number);
// Whether `number` is of the kind whose prefix is `prefix` ("LY"): the test of a number's kind
// by its prefix, in small letters as in capitals (as prefixOf reads it).
bool hasPrefix(const QString& number, const QString& prefix);
bool hasPrefix(const QString& number, const char* prefix);
// The day prefix of `number` when it has the whole shape (a prefix, a valid day and five
// digits); "" otherwise.
QString dayPrefixOf(const QString& number);
// The last number a day could be given: `dayPrefix` followed by the last serial.  Every
// number of the day lies between the day prefix and it, in any collation.
QString lastOfDay(const QString& dayPrefix);
// The serial of `number` when it is `dayPrefix` followed by five digits; -1 otherwise.
int serialOf(const QString& number, const QString& dayPrefix);
// The day a number was given for (the six digits after its prefix); an invalid date when it
// carries none.
QDate dayOf(const QString& number);
// The number that follows `serial` on the day (the first one when `serial` is below 10000);
// refuses (CoreError) once the day's serials have run out.
QString after(const QString& dayPrefix, int serial);

// The same shape in SQL, on a column of numbers: the condition that the column's number has
// the whole length, and the expression of its day prefix.
QString hasNumberLengthSql(const QString& column);
QString dayPrefixSql(const QString& column);
// prefixOf in SQL: the column's prefix, in capitals.
QString prefixSql(const QString& column);
// hasPrefix in SQL: the condition that the column's number has `prefix`, the prefix bound
// (appended to `params`).
QString hasPrefixSql(const QString& column, const QString& prefix, QVariantList& params);
}  // namespace docnumber

// Document numbers: prefix + yymmdd + a five-digit serial from 10001, one above the
// largest number of that prefix and day already stored: in the table asked and in every table
// that carries posted rows' numbers (goods ledger, FIFO batches and pieces, money rows), so
// that a number kept by a row a settlement left is never handed out again, and above the
// largest number of the day a settlement removed (jxc_djh_floor), so that neither is a
// settled document's number.  Stored numbers of another shape are skipped; past serial 99999
// the routine refuses (CoreError).
QString nextDocNumber(const QString& table, const QString& column, const QString& prefix);
// For the date given by the first ten characters of `date` ("yyyy-MM-dd").
QString nextDocNumberForDate(const QString& table, const QString& column, const QString& prefix,
                             const QString& date);
// The same, one above the largest number that any of `tables` (column gl_djh) holds: a number
// none of them holds.  The renumbering of a document (a namesake moved off a number at a
// check, lines moved to a new date) takes it; it refuses (CoreError) once the day's serials
// have run out, before anything is written.
QString nextDocNumberForDate(const QStringList& tables, const QString& prefix, const QString& date);

// True when another operator already uses the number, a posted row (ledger, batch, piece,
// money row) carries it, or a settlement removed it or a later number of its day (a number
// held only by the signed-in operator's own unsaved lines is free).
bool isDocNumberTaken(const QString& table, const QString& column, const QString& number);

// The code for the goods class whose gc_key is `key`: top-level classes "1000", "1001"…,
// children the parent's code followed by "100"…"999".
QString nextGoodsClassCode(const QString& key);
// Completes a newly stored class row (positioned on `row`, which carries id, gc_key and
// gc_name): gc_sn, gc_jm (pinyin initials) and gc_cid (the key as text).
void completeGoodsClassRow(const Query& row);
void completeGoodsClassRowById(qint64 id);
// Renames the class row `id` and refreshes gc_jm.
void setGoodsClassNameById(qint64 id, const QString& name);

// The next goods code under a class numbering prefix (the class's gc_cid).
QString nextGoodsCode(const QString& prefix);

// Adds the region to jxc_zone when it is missing (an empty name changes nothing).
void ensureZone(const QString& name);
