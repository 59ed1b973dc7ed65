#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

// Small helpers shared by the business-core units.
namespace core_detail {

// True when the text is one or more ASCII digits.
bool isDigits(const QString& text);

// Shortest decimal text of a number, '.' as separator, no exponent, at most 8 decimals
// ("12.5", not "12.50"; -0 as "0").
QString numberText(double value);

// A stored value as number: NULL, empty or unreadable text count as 0.
double toNumber(const QVariant& value);
double toNumber(const QString& text);


// Replaces every entry `oldName` of a comma-separated list ("admin,张三,") by `newName`,
// letter case ignored; other entries, even those containing the old name, stay as they are.
QString renameListEntry(const QString& list, const QString& oldName, const QString& newName);

// Rewrites the entry `oldName` to `newName` (renameListEntry) in every row of `table`
// whose comma-separated list `column` holds it; the rows are read first, then written by id.
// Table and column come from code.
void renameListEntries(const QString& table, const QString& column, const QString& oldName, const QString& newName);

}  // namespace core_detail
