#pragma once
#include <QString>

// Row tests.  `table` and the columns are names chosen by the program; values are bound.
// True when the first row (whose keyColumn equals keyValue; any row when keyColumn is "")
// holds a value in `column` (an empty or NULL value counts as absent).
bool rowExists(const QString& table, const QString& column, const QString& keyColumn = {},
               const QString& keyValue = {});
// The id of the first row (lowest id) whose column equals the value, "" when none.
QString firstIdWhere(const QString& table, const QString& column, const QString& value);
// True when a row's column equals the value.
bool existsWhere(const QString& table, const QString& column, const QString& value);

// i_fieldid of jxc_import for an Excel column caption and a table, "" when not mapped.
QString importFieldId(const QString& caption, const QString& table);

// Position (from 1) of the n-th occurrence of `needle` in `haystack` (case-sensitive,
// overlapping occurrences count); with fewer occurrences the last one; 0 when none.
int nthPos(const QString& needle, const QString& haystack, int n);

// Deletes the signed-in operator's rows from the scratch tables jxc_tempspxf,
// jxc_scjgdpltmp and jxc_tempspxf2.
void clearOperatorTempRows();

// Gives the discount goods "00000000" a zero stock row in every warehouse that lacks one.
void ensureDiscountGoodsStockRows(const QString& month = {});

// Called after stock changes; nothing to do.
void monthStockHook(const QString& warehouseSn, const QString& month);

// Usage counters of a handler (a missing counter counts as 0).  The screens propose the
// handlers used most; a cancel counts its document back down, so a cancelled document
// leaves no trace in what they propose.
void incrementPurchaseCount(const QString& staffSn);
void incrementSaleCount(const QString& staffSn);
