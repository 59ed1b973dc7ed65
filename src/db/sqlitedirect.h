#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <array>
#include <chrono>
#include <vector>

#include "db/boundrows.h"

class Connection;
struct sqlite3;
struct sqlite3_stmt;

// A statement run straight on the SQLite handle of a connection, without the per-value cost
// of the SQL module: for the few loops that read or rewrite many thousands of rows (the
// walk of the goods ledger).  It takes part in the connection's transaction like any other
// statement.  Only for SQLite connections; failures raise SqlError.
class SqliteStatement {
 public:
  SqliteStatement(Connection& connection, const QString& sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Values by position, from 0.
  void bind(int index, double value);
  void bind(int index, qint64 value);
  void bind(int index, const QString& value);  // a null text binds NULL
  void bind(int index, const BoundRows& rows);   // read by bound_rows(?) while the statement runs
  void bindNull(int index);
  // Runs to the next row: true while there is one.
  bool step();
  // Ready to run again (the bound values stay until bound anew).
  void reset();
  // Forgets the bound values (NULL until bound anew).
  void clearBindings();
  // Columns of the current row, from 0; NULL reads as 0 or "".
  double number(int column) const;
  qint64 integer(int column) const;
  QString text(int column) const;
  // The column's text as stored (UTF-8), valid until the next step or reset.
  QByteArrayView bytes(int column) const;
  bool isNull(int column) const;
  // The column's value as the SQL module gives it: integer, real, text or null.
  QVariant value(int column) const;
  int columnCount() const;
  QString columnName(int column) const;
  // Rows changed by the last run.
  int changes() const;
  // The rowid of the connection's last row inserted (the last of a multi-row insert).
  qint64 lastInsertRowid() const;

 private:
  void fail(int code);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  QString sql_;
  // The bound texts' bytes by position, kept here until bound anew: SQLite reads them in
  // place instead of copying each into memory of its own, and a slot's room serves the next
  // text bound there.
  std::vector<QByteArray> texts_;
};

// Sets the SQLite library up, once: it keeps no count of the memory it holds (a lock taken
// around each of its many small allocations, about 4 % of a posting's work, for figures
// nothing here reads).  SQLite takes settings only before its first connection: the program
// calls it as it starts; the connection opener and the private connection behind round()
// call it too, for the tests and benchmarks, which do not start there.  Once the library is
// in use a call changes nothing.
void configureSqliteLibrary();

// The connection's SQLite handle; null when it is not an open SQLite connection.
sqlite3* sqliteHandleOf(Connection& connection);

// Makes bound_rows(?) known to the connection's SQLite handle.
void installBoundRows(Connection& connection);

// Replaces SQLite's busy wait on the connection by one that tries again every millisecond
// until `timeoutMs` have passed.  SQLite's own wait backs off to 100 ms between tries, so
// with several writers a waiting one kept missing the moments the lock was free and could
// stall for seconds behind writers that came after it; this one takes the lock at its turn.
void installPromptBusyWait(Connection& connection, int timeoutMs);

// While it lives, the calling thread's busy waits count their timeout from `since` instead of
// from their first try: a writer that has already waited for its turn waits for the lock only
// for what is left of the timeout.
class BusyWaitSince {
 public:
  explicit BusyWaitSince(std::chrono::steady_clock::time_point since);
  ~BusyWaitSince();
  BusyWaitSince(const BusyWaitSince&) = delete;
  BusyWaitSince& operator=(const BusyWaitSince&) = delete;
};
