#pragma once
#include <QString>

// Checking (审核) a purchase receipt, purchase return, sale or sales return.  Each check is
// one transaction: it resolves numbers that several operators' unchecked documents share,
// sets the header checked with checker and date, deletes the other unchecked headers of the
// number, posts the document and writes its log line.  On any error or refusal everything
// is rolled back and the document stays as it was.
//
// A screen asks the shortage question before it checks:
//   QString msg = documentShortage("XS", number);
//   if (!msg.isEmpty()) { with cs_kc on ask it (No stops), otherwise show it and stop }
//   DocCheckResult r = checkSale(number, /*shortageAccepted=*/!msg.isEmpty());
// The check repeats the shortage test inside its transaction without a dialog.

struct DocCheckResult {
  enum class Status {
    Posted,          // checked and posted now
    AlreadyChecked,  // the number's header was checked before; only its unchecked namesakes were deleted
    NoLines,         // nothing under the number: nothing done
    Refused,         // not posted, nothing written; message says why
  };
  Status status = Status::NoLines;
  QString message;
  // When the checking operator's own unchecked document had to give the number up to a
  // document checked earlier, the number it was moved to.
  QString movedTo;

  bool posted() const { return status == Status::Posted; }
};

DocCheckResult checkPurchaseReceipt(const QString& number);
DocCheckResult checkPurchaseReturn(const QString& number, bool shortageAccepted = false);
DocCheckResult checkSale(const QString& number, bool shortageAccepted = false);
DocCheckResult checkSalesReturn(const QString& number);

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
