#pragma once
#include <QStringList>

class Connection;

// Indexes that keep the postings independent of the size of the books: the walks of the
// goods ledger, FIFO layers and running balances read only the rows of one goods, partner or
// account from a date on, and documents are found by number.  Creating them is idempotent;
// the schema builder and the dated upgrade run it after the tables exist.
const QStringList& bookIndexStatements();
void ensureBookIndexes(Connection& connection);
