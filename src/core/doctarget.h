#pragma once
#include <QString>

#include "core/documentkinds.h"

// A document handed from one screen to another, typed instead of a global text: the query's
// whole return of a receipt names the return kind's screen and the receipt it takes over.
namespace docs {

struct DocTarget {
  enum class Page { Entry, Pending };
  const DocumentKind* kind = nullptr;  // the kind whose screen opens
  QString number;                      // the document it shows or takes over
  QString warehouse = {};              // ck_sn of that document
  QString partner = {};                // its supplier or customer code
  Page page = Page::Entry;             // a new entry from the document, or the pending page
  // The whole-document discount of the document being entered (1: none); a pending
  // document's is its saved one.
  double discount = 1;

  bool valid() const { return kind != nullptr && !number.isEmpty(); }
};

}  // namespace docs
