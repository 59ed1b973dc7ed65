#pragma once
#include <QString>

#include "core/documentkinds.h"
#include "documents/draftlines.h"

// The whole return ("整单退货") of a checked document: a receipt sent back to
// its supplier, a sale brought back by its customer.  Every line of the source
// is copied in full into the return being entered; the source is returned in
// full at most once: every route refuses a source marked returned (the source
// kind's head.returned), the return's save marks it (with the return's number
// in `linkColumn`) in its transaction, and deleting the pending return (or its
// last line) clears the mark.
namespace documents {

struct WholeReturnRules {
  const docs::DocumentKind *source = nullptr;  // the document returned (CJ, XS)
  const char *linkColumn = "";                 // the source's column naming the return ("j_dhdid")
  // INSERT … SELECT of the source's lines into the return's line table,
  // parameters: the return's number, the operator, the source's number; in the
  // source's entry order.
  const char *lineCopy = "";
};

// "" when the checked source exists and is not marked; the source kind's
// refusal of a second whole return when it is; "单据…不存在或未审核！" when it
// is missing.
QString wholeReturnRefusal(const WholeReturnRules &rules, const QString &source);
// Inside the return's save transaction: the refusal again (thrown as
// CoreError), else the source marked returned by `number`.
void markWholeReturn(const WholeReturnRules &rules, const QString &source, const QString &number);
// Inside the caller's transaction: clears the mark the return `number` left on
// its source.
void clearWholeReturnMark(const WholeReturnRules &rules, const QString &number);

// The header values of a source returned in full, as the return's entry tab
// shows them.
struct WholeReturnSource {
  bool found = false;  // a checked source of the number exists (else nothing is
                       // done or said)
  QString refusal;     // the source was already returned in full
  QString source;      // its number
  QString partnerSn, partnerName, warehouseSn, warehouseName, handlerSn, handlerName, note;
  double payable = 0, paid = 0;  // the source's, as stored
};
// Reads the checked source, and unless refused copies every one of its lines in
// full into the return being entered (one transaction through the draft).  The
// lines stay editable until the save.
WholeReturnSource receiveWholeReturn(DraftLines &draft, const WholeReturnRules &rules, const QString &source);

}  // namespace documents
