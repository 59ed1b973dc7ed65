#pragma once
#include <QString>

// The change-date dialog's number rule for documents of many kinds (transfers, stocktakes,
// production plans, outsourcing …): a new date gives a new number of the prefix, taken over
// the table that holds the kind's numbered lines.  One table in code maps every prefix the
// dialog knows to that table.
namespace documents {

// The table whose gl_djh numbers a prefix's documents ("jxc_dbsp" for "DB"); "" for a
// prefix the dialog does not renumber (such as "PL").
QString redateNumberTable(const QString& prefix);

// The number the dialog shows for `date`: the starting number while the date is the
// starting date or the prefix is not renumbered, else the next number of the prefix for
// the date.
QString redatedNumber(const QString& startNumber, const QString& startDate, const QString& date);

}  // namespace documents
