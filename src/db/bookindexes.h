#pragma once
#include <QString>
#include <QStringList>

class Connection;

// Indexes that keep the postings independent of the size of the books: the walks of the
// goods ledger, FIFO layers and running balances read only the rows of one goods, partner or
// account from a date on, and documents are found by number.  Creating them is idempotent;
// the schema builder makes a table's indexes right after the table.

// The create statements of one table's indexes (every table's when `table` is empty).
QStringList bookIndexStatements(const QString& table = {});
void ensureBookIndexes(Connection& connection, const QString& table = {});
