/*
 * Routes each prepared report through one replaceable function, which by default previews or
 * prints it.
 */
#include "documents/ui/printsink.h"

#include "platform/ui/report/reportpreview.h"

namespace documents::ui {

namespace {

PrintSink defaultSink() {
  return [](const platform::report::Report& report, PrintWay way, QWidget* parent) {
    switch (way) {
      case PrintWay::Preview:
        return platform::previewReport(report, parent);
      case PrintWay::Dialog:
        return platform::printReport(report, true, parent);
      case PrintWay::Direct:
        return platform::printReport(report, false, parent);
    }
    // Reached only by a value outside the enumerators.
    return false;
  };
}

}  // namespace

PrintSink& printSink() {
  // Built on first use and returned by reference, so assigning to `printSink()` replaces it for
  // later reports.
  static PrintSink sink = defaultSink();
  return sink;
}

void resetPrintSink() { printSink() = defaultSink(); }

bool sendReport(const platform::report::Report& report, PrintWay way, QWidget* parent) {
  // An unloaded report never reaches the sink, replaced or not.
  if (!report.isLoaded()) return false;
  return printSink()(report, way, parent);
}

}  // namespace documents::ui
