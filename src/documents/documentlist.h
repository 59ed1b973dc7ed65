#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "db/database.h"
#include "documents/dateranges.h"
#include "documents/listfilters.h"

// The document list of a query over two kinds at once (receipts and purchase returns, sales
// and sales returns): one select per kind, each with its own header's columns, date and
// filters (so that each reads its header's date index), ordered as one list.
namespace documents {

// One kind's part of the list.
struct DocumentListSide {
  const char* select = "";     // "select …" up to the shared columns; %1 is the open amount; binds
                               // the kind's caption and its sort key, in that order
  const char* header = "";     // header table, alias a
  const char* status = "";     // its check-status column
  const char* date = "";
  const char* checkDate = "";
  const char* note = "";
  const char* extraText = "";  // one more column the typed text searches ("" none)
  const QString* open = nullptr;  // what the document still owes, in SQL over a
  const char* kindText = "";
  const char* order = "";
};

// What the two kinds share: the partner table and the columns after each side's own.
struct DocumentListShape {
  const char* sharedColumns = "";  // "a.ghs_sn,…,d.ck_name": b partner, c handler, d warehouse
  const char* partnerJoin = "";    // " left join jxc_ghsxx b on a.ghs_sn=b.ghs_sn"
  QStringList partnerText = {};    // the partner columns the typed text searches
  const char* numberColumn = "";   // the number's name in the list ("djh", "gl_djh")
};

struct DocumentListFilter {
  DateRange range;
  bool byCheckDate = false;
  bool newestFirst = true;
  QString text = {};
  bool openOnly = false;  // only documents that still owe (above 0)
  AdvancedFilter advanced = {};
};

// A side with the query's kind filter that leaves it out ("returns only" leaves the receipts out).
template <class KindFilter>
struct FilteredListSide {
  KindFilter only;
  DocumentListSide side;
};

// The sides a query's kind filter keeps.
template <class KindFilter, std::size_t N>
std::vector<const DocumentListSide*> sidesKept(const FilteredListSide<KindFilter> (&sides)[N], KindFilter kind) {
  std::vector<const DocumentListSide*> kept;
  for (const FilteredListSide<KindFilter>& s : sides)
    if (kind != s.only) kept.push_back(&s.side);
  return kept;
}

// What a header still owes, from its columns named `prefix` ("j_"): payable − paid − the
// discount where the kind keeps one − what was paid later.
QString owedAmount(const QString& prefix, bool withDiscount);

Statement documentList(const std::vector<const DocumentListSide*>& sides, const DocumentListShape& shape,
                       const DocumentListFilter& filter, bool ordered);

// A list's footer over every row of `list`: n, then the sum of each of `summed`.
Statement listTotalsOf(Statement list, const QStringList& summed);

// The goods summary over `inner`, the ledger rows c summed per goods (g_sn, sl, zje, je,
// taxje) but not yet grouped: the goods' fields with their class name, by goods id.
QString goodsSummaryOver(const QString& inner);

// Above 0 once rounded to the stored eight places.
extern const QString kOwesSomething;

}  // namespace documents
