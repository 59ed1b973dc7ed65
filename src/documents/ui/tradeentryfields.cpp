/*
 * Takes a snapshot of a trading document screen's shared entry fields as one plain TradeEntry
 * value.
 */
#include "documents/ui/tradeentryfields.h"

#include <QComboBox>
#include <QLineEdit>

#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "documents/ui/documentscreen.h"
#include "platform/clock.h"

namespace documents::ui {

documents::TradeEntry shownTradeEntry(const DocumentScreen& s, const QString& partnerSn) {
  // The partner's text is read live from its edit while partnerSn is the caller's, so the two can
  // disagree once the text changes after a confirmation.
  return {.partnerText = s.tghs->text(),
          .partnerSn = partnerSn,
          .warehouseSn = comboKey(s.comCk, s.comCk->currentIndex()),
          .warehouseText = s.comCk->currentText(),
          .handlerSn = comboKey(s.comUser, s.comUser->currentIndex()),
          .handlerText = s.comUser->currentText(),
          .date = s.acceptedDate().toString(platform::kDateFormat),
          .due = s.tyfje->figure(),
          .settled = s.tsfje->figure(),
          .account = s.comYhzh->currentText(),
          .note = s.tnote->text()};
}

}  // namespace documents::ui
