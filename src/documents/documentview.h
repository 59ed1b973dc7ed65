#pragma once
#include <QString>

// The print preview of a stored document opened from a report or ledger list: which form
// shows the document of a number, by its first two letters.  Statements and names only; the
// screen asks the template chooser when `chooserKind` is set and prints.
namespace documents {

// What the screens differ in.  The defaults are the in/out detail ledger's.
struct DocumentViewOptions {
  bool processingForms = false;      // JG and WF documents have a form (cpjgd, wfjgd)
  bool posTicket = false;            // a sale or return held in jxc_posxsd prints on the ticket
  bool returnFromSettings = false;   // CT takes the purchase-return template of the settings
  bool costPicksForm = true;         // the cost right chooses between a form and its "…2"
  bool offerChooser = true;          // the template chooser before a sale or receipt, by setting
};

struct DocumentView {
  QString templateName;  // "cgjh"; "posxsd" for the ticket
  QString chooserKind;   // "spxs" / "cgjh" when the template chooser is offered first
  QString printKind;     // header variables
  QString linePrefix;    // line dataset
  bool isEmpty() const { return templateName.isEmpty(); }
};

// The form of the document `number`; empty for numbers without a preview (DH, WS, numbers of
// unknown prefix, documents without a number).  Where a kind has a form without purchase
// prices ("…2"), operators who may not see cost prices get that one (unless the screen
// always takes the first).  The chooser is offered
// before a sale (cs_cs010) and a purchase receipt (cs_cs011), never before a ticket.
DocumentView documentView(const QString& number, bool canSeeCostPrice, const DocumentViewOptions& options = {});

}  // namespace documents
