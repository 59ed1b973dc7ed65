#pragma once
#include <QString>

// The paid-later amount of a purchase or sales document (a receipt's j_hkje, a purchase or
// sales return's th_hkje, a delivery's ls_hkje: the kind's `paidLater` column) follows the
// payments and receipts saved against it (their gl_djh2), checked or not, so that it always
// equals their sum, each with the write-off (k_mlje) given with it: what the partner no longer
// owes on the document, read by every formula of what a document still owes:
//   - saving one adds its amount and write-off, whatever their sign;
//   - changing the amount or write-off of an unchecked one adds the difference;
//   - deleting an unchecked one takes its amount and write-off back.
// Each moves the amount by exactly that much, negative or not (on a purchase or sales return,
// stored negated, refunds are negative).  Checking one or cancelling its check leaves the
// amount alone; only the partner ledger follows the check.  Runs inside the caller's
// transaction; a number of a kind without the column is left alone.  Returns whether a
// document was changed.
bool addPaidLater(const QString& documentNumber, double delta);
