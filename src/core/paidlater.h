#pragma once
#include <QString>

// The paid-later amount of a purchase or sales document (a receipt's j_hkje, a purchase or
// sales return's th_hkje, a delivery's ls_hkje: the kind's `paidLater` column) follows the
// payments and receipts saved against it (their gl_djh2), checked or not:
//   - saving one adds its amount, whole, whatever its sign (a negative payment against a
//     receipt takes the amount below 0);
//   - changing the amount of an unchecked one adds the difference;
//   - deleting an unchecked one takes its amount back.
// A change or a delete never takes the amount below 0; on a purchase or sales return, stored
// negated, refunds are negative: there a change or a delete never carries the amount across
// 0 (it stops there) and from 0 it goes either way.
// Checking one or cancelling its check leaves the amount alone; only the partner ledger
// follows the check.  Runs inside the caller's transaction; a number of a kind without the
// column is left alone.  Returns whether a document was changed.
enum class PaidLaterChange {
  Saved,     // a money document saved against the document
  Adjusted,  // one changed or deleted
};
bool addPaidLater(const QString& documentNumber, double delta, PaidLaterChange change = PaidLaterChange::Adjusted);
