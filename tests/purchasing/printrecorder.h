#pragma once
// The shipped print templates installed as an installed copy has them, and prints recorded
// instead of printed: template, way and document number of each.
#include <vector>

#include "documents/ui/documentscreen.h"
#include "documents/ui/printsink.h"
#include "platform/paths.h"
#include "platform/report/report.h"
#include "platform/ui/grid/datagrid.h"
#include "support/testsupport.h"

struct Printed {
  QString templateFile;
  documents::ui::PrintWay way;
  QString number;
};

class PrintRecorder {
 public:
  // Once the account set's data root is in place.
  void install() {
    testing_support::installShippedReports();
    documents::ui::printSink() = [this](const platform::report::Report& r, documents::ui::PrintWay way, QWidget*) {
      printed.push_back({r.templateFile(), way, r.variable(QStringLiteral("djh"))});
      return true;
    };
  }
  ~PrintRecorder() { documents::ui::resetPrintSink(); }
  std::vector<Printed> printed;
};

// On a screen's query tab: each of the three views searched (one row each) and its list printed.
template <class Screen>
void printEachQueryView(Screen& s) {
  using documents::ui::DocAction;
  using documents::ui::QueryView;
  for (QueryView v : {QueryView::Documents, QueryView::Summary, QueryView::Detail}) {
    s.setQueryView(v);
    s.trigger(DocAction::SearchQuery);
    ASSERT_EQ(s.queryGrid(v)->rowCount(), 1) << int(v);
    s.trigger(DocAction::PrintQueryList);
  }
}
