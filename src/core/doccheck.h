#pragma once
#include <QString>

#include "core/docactions.h"

// Checking (审核) a purchase receipt, purchase return, sale, sales return or stock transfer.  Each check is
// one transaction: it resolves numbers that several operators' documents share, sets the
// header checked with checker and date, deletes the other unchecked headers of the number,
// posts the document and writes its log line.  On any error or refusal everything is rolled
// back and the document stays as it was.
//
// A check posts only the lines of the operator whose header keeps the number; another
// operator's header and lines move to a fresh number (resolveDuplicateDocNumbers).  When the
// operator who checks is the one whose document had to move (now, or in an earlier check by
// someone else), nothing is posted: the answer is Renumbered, "单据…已被重新编号为…，请按新单号
// 审核！", with the new number in movedTo, and his screen checks it there.
//
// Screens check through docs::prepareCheck and docs::runCheck (core/docactions.h), which
// ask the shortage question first; the check repeats the shortage test inside its
// transaction without a dialog.  The routines below are the same check for one kind, with
// the shortage accepted or not.

docs::ActionResult checkPurchaseReceipt(const QString& number);
docs::ActionResult checkPurchaseReturn(const QString& number, bool shortageAccepted = false);
docs::ActionResult checkSale(const QString& number, bool shortageAccepted = false);
docs::ActionResult checkSalesReturn(const QString& number);
// The transfer's shortage test is on its sending warehouse (ck_out); its posting is
// postTransfer (core/transferposting.h).
docs::ActionResult checkTransfer(const QString& number, bool shortageAccepted = false);

// The shortage message of a document about to be checked ("" when its warehouse holds
// enough): the stock check under moving average, the layer check under FIFO.  kind: a
// prefix whose check tests stock ("CT", "XS", "DB"); other kinds answer "".
QString documentShortage(const QString& kind, const QString& number);

// Before a purchase receipt (CJ), purchase return (CT), sale (XS) or sales return (XT) is
// checked: the header that keeps the number is a checked one, else the checking operator's,
// else the first operator's by name; every other operator's unchecked header moves to a new
// number of its own date with his lines and only his, and another operator's lines without
// a header (a document still being entered) move to a new number of the number's date.
// Each move is recorded (jxc_djh_moves) so that his later check of the old number, and his
// header saved later under it, find the new one.  New numbers are free in both the header
// and the line table.
void resolveDuplicateDocNumbers(const QString& number, const QString& prefix);
// The same resolution for any kind with a header and a line table of their own (orders
// too); answers where the signed-in operator's own document went, "" when it keeps the
// number.
QString resolveNamesakes(const docs::DocumentKind& kind, const QString& number);
// The answer of a check whose operator's document had to give up `number`: Renumbered, with
// "单据…已被重新编号为…，请按新单号审核！" and `target` in movedTo.
docs::ActionResult renumberedResult(const QString& number, const QString& target);
