/*
 * Finds the replacement number a document gets when its date is edited, by looking its prefix up
 * in a fixed prefix-to-table list and asking the numbering module for the next number.
 */
#include "documents/modidate.h"

#include "core/numbering.h"

namespace documents {

QString redateNumberTable(const QString& prefix) {
  static const char* const kTables[][2] = {
      {"CJ", "jxc_jhsp"},   {"CT", "jxc_thsp"},   {"XS", "jxc_lsxssp"}, {"XT", "jxc_xsthsp"},  {"CF", "jxc_cfsp"},
      {"KB", "jxc_kbsp"},   {"BS", "jxc_bssp"},   {"BY", "jxc_bysp"},   {"DB", "jxc_dbsp"},    {"PD", "jxc_kcpdsp"},
      {"JG", "jxc_scjgdlb"}, {"SC", "jxc_scrksp"}, {"ST", "jxc_scrksp"}, {"LY", "jxc_bmlysp"}, {"LT", "jxc_bmlysp"},
      {"WF", "jxc_wfjgd"},  {"WS", "jxc_wfshd"},  {"WT", "jxc_wftzd"},  {"JH", "jxc_khjhsp"},  {"JR", "jxc_jgrksp"},
  };
  for (const auto& t : kTables)
    if (prefix == QLatin1String(t[0])) return QString::fromLatin1(t[1]);
  return {};
}

QString redatedNumber(const QString& startNumber, const QString& startDate, const QString& date) {
  // The comparison is with the starting date, so going back to it restores the original number. It
  // compares text, so both dates need the same format.
  if (date == startDate) return startNumber;
  const QString prefix = docnumber::prefixOf(startNumber);
  const QString table = redateNumberTable(prefix);
  if (table.isEmpty()) return startNumber;
  return nextDocNumberForDate(table, QStringLiteral("gl_djh"), prefix, date);
}

}  // namespace documents
