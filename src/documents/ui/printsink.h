#pragma once
#include <functional>

#include "platform/report/report.h"

class QWidget;

// Where the document screens send a prepared report: the preview, the printer behind the
// print dialog, or the printer straight away (the automatic print after a save and the
// continuous print).  One replaceable entry, so that a test records what would have been
// printed instead of driving a printer.
namespace documents::ui {

enum class PrintWay {
  Preview,  // the modal preview
  Dialog,   // the print dialog, then the printer
  Direct,   // the printer without any dialog
};

using PrintSink = std::function<bool(const platform::report::Report& report, PrintWay way, QWidget* parent)>;

// The sink of the running program.
PrintSink& printSink();
// Back to the preview and the printers.
void resetPrintSink();
// Sends a report through the sink; false when nothing was shown or printed.
bool sendReport(const platform::report::Report& report, PrintWay way, QWidget* parent = nullptr);

}  // namespace documents::ui
