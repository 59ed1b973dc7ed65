#pragma once
#include <QString>

// A document handed from one screen or dialog to another, instead of hand-over texts.
namespace docs {

struct DocTarget {
  QString kind;       // number prefix of the kind ("CJ")
  QString number;     // the document number (provisional while it is being entered)
  QString warehouse;  // ck_sn
  QString partner;    // supplier or customer code
  bool pending = false;  // a saved, unchecked document rather than the one being entered
};

}  // namespace docs
