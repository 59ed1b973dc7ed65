#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "platform/report/reportdata.h"

// The line dataset of a printed document.  A prefix names the document type: mostly the
// two letters its numbers begin with (CJ purchase receipt, XS sales delivery …), "khjh"
// for customer loans.  The columns (the line table's own, plus the joined and computed
// ones such as g_name, sj, cysl, gname, ggnme) are the contract with the templates.
//
// Purchase and sales lines follow the configured print order (cs_dysx: "0" entry order,
// "1" goods code, "2" goods name).  Purchase receipts (cs_cs006) and sales deliveries
// (cs_cs005) can be padded with blank rows to a multiple of a fixed number of rows per
// page; the padding is made in memory and touches no table.
//
// Lines are read with outer joins to the goods, their class and warehouse, so a line
// whose goods or class was deleted still prints (with the names empty) and the printed
// lines always add up to the document's totals.

struct PrintLinesStatement {
  QString sql;          // the statement; "" for an unknown prefix
  QVariantList params;  // the values of its '?' (the document number)
  QString lineTable;    // the table of the stored lines (padding counts them)
  int padTo = 0;        // rows per page to fill with blank rows; 0 for none
  QString printOrder;   // cs_dysx as read
};

// Every prefix, in document order.
const QStringList& printLinePrefixes();

// The statement of a document's print lines and one line in the operation log naming the
// printed document type ("打印采购进货单").  An unknown prefix gives an empty statement and
// writes nothing.
PrintLinesStatement printLinesSql(const QString& docNumber, const QString& prefix);

// Runs the statement (writing the log line) and returns the lines, padded where set.
// Values are the stored texts (numbers in plain decimal text, NULL as "").
platform::report::ReportDataset printLines(const QString& docNumber, const QString& prefix);

// The column names of the prefix's dataset, as the database gives them.
QStringList printLineColumns(const QString& prefix);

// The log text of a prefix ("" for an unknown one).
QString printLogText(const QString& prefix);
