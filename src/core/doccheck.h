#pragma once
#include <QString>

#include "core/docactions.h"

// Checking (审核) a purchase receipt, purchase return, sale or sales return.  Each check is
// one transaction: it resolves numbers that several operators' unchecked documents share,
// sets the header checked with checker and date, deletes the other unchecked headers of the
// number, posts the document and writes its log line.  On any error or refusal everything
// is rolled back and the document stays as it was.
//
// Screens check through docs::prepareCheck and docs::runCheck (core/docactions.h), which
// ask the shortage question first; the check repeats the shortage test inside its
// transaction without a dialog.  The routines below are the same check for one kind, with
// the shortage accepted or not.

docs::ActionResult checkPurchaseReceipt(const QString& number);
docs::ActionResult checkPurchaseReturn(const QString& number, bool shortageAccepted = false);
docs::ActionResult checkSale(const QString& number, bool shortageAccepted = false);
docs::ActionResult checkSalesReturn(const QString& number);

// The shortage message of a document about to be checked ("" when its warehouse holds
// enough): the stock check under moving average, the layer check under FIFO.  kind: "CT"
// or "XS" (the other two kinds bring goods in and answer "").
QString documentShortage(const QString& kind, const QString& number);

// Before a purchase receipt (CJ), purchase return (CT), sale (XS) or sales return (XT) is
// checked: every unchecked header that must give the number up gets a new number for its
// own date, and its operator's lines move with it.  The checking operator's own header
// keeps the number unless a checked header holds it; new numbers are free in both the
// header and the line table.
void resolveDuplicateDocNumbers(const QString& number, const QString& prefix);
