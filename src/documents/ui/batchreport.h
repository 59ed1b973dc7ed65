#pragma once

#include "documents/batchactions.h"

namespace documents::ui {

// Shows what a batch check or cancel did not do (documents::refusalReport) in one
// "系统提示" box; nothing when every document went through or was declined.  Before it, once,
// that the settings were read again when the walk did so (another operator changed them).
void showBatchReport(const documents::BatchSummary& summary);

}  // namespace documents::ui
