/*
 * Turns a batch's summary into at most two message boxes, the settings notice ahead of the
 * refusals.
 */
#include "documents/ui/batchreport.h"

#include "core/loginstate.h"
#include "platform/messages.h"

namespace documents::ui {

void showBatchReport(const documents::BatchSummary& summary) {
  if (summary.settingsReread) platform::info(settingsRereadNotice());
  if (const QString report = documents::refusalReport(summary); !report.isEmpty()) platform::info(report);
}

}  // namespace documents::ui
