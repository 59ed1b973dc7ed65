#pragma once
#include <QString>

#include "core/bookssql.h"
#include "documents/ui/documentscreen.h"
#include "support/testsupport.h"

// The administrator role's positions `first`..`last` of the production rights (scjg) granted,
// all but `removed` (0: none).
namespace processing_fixture {

inline void grantProductionPositions(int first, int last, int removed) {
  for (int p = first; p <= last; ++p)
    books::exec(QStringLiteral("update jxc_role set scjg=substr(scjg,1,cast(? as integer))||?||substr(scjg,cast(? as "
                               "integer)) where r_sn='100001'"),
                {p - 1, QString(p == removed ? QStringLiteral("0") : QStringLiteral("1")), p + 1});
}

// A screen's check tried without its right `position` (of first..last): neither "单据审核" nor
// "审核全部" runs, so nothing is asked (a box would fail the test); the right is given back.
inline void tryTheChecksWithoutTheRight(documents::ui::DocumentScreen& s, int first, int last, int position) {
  grantProductionPositions(first, last, position);
  {
    testing_support::ScriptedMessages none;
    s.trigger(documents::ui::DocAction::CheckPending);
    s.trigger(documents::ui::DocAction::CheckAll);
  }
  grantProductionPositions(first, last, 0);
}

}  // namespace processing_fixture
