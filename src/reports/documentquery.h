#pragma once
#include <QString>

#include "db/database.h"
#include "documents/dateranges.h"

// The document query ("单据查询"): the checked stock documents of every kind in a period as
// one list, and the lines of one of them.  Read-only statements; the screen runs them.
namespace reports {

// The list: one row per checked document (every points-for-gift document, which has no
// status) dated in the range, with djh, rq, yfje, sfje, zflx (the kind's label), dnote,
// a_name, ghskh (partner), u_name (handler), ck_name, djh2 (the number it was made from) and
// dsort (kind order); ordered by dsort, then number.  A document whose partner, handler or
// warehouse is missing from its master is not listed.  A non-empty key (trimmed and
// cleaned as names are stored) is matched as contained in the number or the kind's search
// columns.  Operators bound to warehouses see the purchase, sales, transfer (out
// warehouse), loss, overflow, split, bundle and points-for-gift documents of their
// warehouses only; the production, processing and department documents of all.  An
// outsourcing order is one row, whatever its product rows hold.
Statement documentQuery(const documents::DateRange& range, const QString& key);

// The lines of a listed document by its number's first two letters, in line order: sl (the
// quantity), g_sn, g_name, dw_name (the line's unit where the line keeps one, else the
// goods'), gg_name, color_name.  An empty statement for an unknown prefix.
Statement documentLines(const QString& number);

}  // namespace reports
