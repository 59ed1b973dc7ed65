#include "documents/ui/batchreport.h"

#include "platform/messages.h"

namespace documents::ui {

void showBatchReport(const documents::BatchSummary& summary) {
  if (const QString report = documents::refusalReport(summary); !report.isEmpty()) platform::info(report);
}

}  // namespace documents::ui
