/*
 * Builds row filters from typed text and words the refusals for free text; both filters clean the
 * text first, so input that cleans away to nothing adds no condition.
 */
#include "masterdata/masterlist.h"

#include "core/oplog.h"

namespace masterdata {

using platform::grid::GridFilter;

GridFilter keyFilter(const QString& key, const QStringList& fields) {
  GridFilter filter(GridFilter::Join::Or);
  filter.setCaseInsensitive(true);
  const QString k = sanitizeInput(key.trimmed());
  if (k.isEmpty()) return filter;
  for (const QString& f : fields) filter.add(f, GridFilter::Op::ContainsText, k);
  return filter;
}

GridFilter searchFilter(const QList<SearchTerm>& terms, GridFilter::Join join) {
  GridFilter filter(join);
  filter.setCaseInsensitive(true);
  for (const SearchTerm& t : terms) {
    const QString v = sanitizeInput(t.value.trimmed());
    if (v.isEmpty()) continue;
    // Always an Or group, so a term's fields stay alternatives whatever `join` does between terms.
    GridFilter group(GridFilter::Join::Or);
    for (const QString& f : t.fields) group.add(f, GridFilter::Op::ContainsText, v);
    filter.add(group);
  }
  return filter;
}

QString textRefusal(const QString& caption, const QString& text, int maxLength) {
  if (hasControlCharacters(text)) return caption + QStringLiteral("不能包含控制字符或无效字符！");
  // Counts code points: a character outside the BMP is 1 here but 2 in size().
  if (text.toUcs4().size() > maxLength)
    return caption + QStringLiteral("不能超过") + QString::number(maxLength) + QStringLiteral("个字符！");
  return {};
}

}  // namespace masterdata
