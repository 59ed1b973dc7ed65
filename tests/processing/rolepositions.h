#pragma once
#include <QString>

#include "core/bookssql.h"

// The administrator role's positions `first`..`last` of the production rights (scjg) granted,
// all but `removed` (0: none).
namespace processing_fixture {

inline void grantProductionPositions(int first, int last, int removed) {
  for (int p = first; p <= last; ++p)
    books::exec(QStringLiteral("update jxc_role set scjg=substr(scjg,1,cast(? as integer))||?||substr(scjg,cast(? as "
                               "integer)) where r_sn='100001'"),
                {p - 1, QString(p == removed ? QStringLiteral("0") : QStringLiteral("1")), p + 1});
}

}  // namespace processing_fixture
