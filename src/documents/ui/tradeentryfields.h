#pragma once
#include <QString>

#include "documents/tradeentry.h"

namespace documents::ui {

class DocumentScreen;

// The entry tab's shared fields of a trading document screen, purchase or sales side: the
// partner edit and `partnerSn` (the partner last confirmed), warehouse, handler, the accepted
// date, the amounts due and settled, the account and the note.  The rest is the kind's.
documents::TradeEntry shownTradeEntry(const DocumentScreen& screen, const QString& partnerSn);

}  // namespace documents::ui
