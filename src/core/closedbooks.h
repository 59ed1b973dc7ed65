#pragma once
#include <QDate>
#include <QString>

#include "core/documentkinds.h"

// The books' closing date: the latest data settlement's date D.  A settlement deletes every
// document dated up to D and carries the ledgers forward in one row dated D; a document dated
// on or before D would sort before that row, and the walk through it would rewrite the
// settled closing.  So no document of any kind dated on or before D is saved, imported,
// checked, cancelled or moved there by a change of its date or header.
//
// The date is kept in jxc_jsrq, written by the settlement in its own transaction; the
// settlement's summary rows (jxc_nj) may be deleted from its screen and are cleared of empty
// items, so they are not where the date is read.  Numbering's settled floor reads it too.
namespace books::closing {

// What is refused; each names its own verb in the message.
enum class Action { Save, Check, Cancel, Change };

// The latest settlement date ("yyyy-MM-dd"); "" when the books were never settled.
QString closingDate();
// True when a settlement is recorded for `day` ("yyyy-MM-dd") or a later day.
bool settledUpTo(const QString& day);

// "该日期已结算（结算日期：D），不能保存！" (审核, 取消审核, 修改) when `date` (its first ten
// characters) is on or before the closing date; "" otherwise, and for an empty date.
QString closedRefusal(const QString& date, Action action);
// closedRefusal against a closing date the caller read already (with other values, in one
// statement).
QString closedRefusalAt(const QString& date, const QString& closed, Action action);
// closedRefusal, raised as a CoreError (inside a transaction: everything rolls back).
void refuseClosed(const QString& date, Action action);
// closedRefusal for a stored document of the kind: its header's date (the first row of the
// number); "" when the number has no header.
QString closedDocumentRefusal(const docs::DocumentKind& kind, const QString& number, Action action);

// The date an entry screen proposes for a new document: `today`, or the day after the closing
// date while today is on or before it ("yyyy-MM-dd").
QString proposedEntryDate(const QString& today);
// proposedEntryDate of the clock's today, as a date.
QDate entryDay();

// Inside the settlement's transaction: records `date` as a settlement date, run on `runDay`.
void recordClosingDate(const QString& date, const QString& runDay);

}  // namespace books::closing
