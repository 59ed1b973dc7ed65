#pragma once
#include "db/boundrows.h"
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class Connection;
class QSqlQuery;
class SqliteStatement;

// The statements of the books: the goods ledger, FIFO layers, stock checks and the
// postings all run their SQL through these few calls.  Inside a StatementScope on SQLite a
// statement is prepared once and kept by the connection for every later scope, which keeps
// a posting of many lines, and the next posting, cheap; a scope also marks one unit of
// posting work.
namespace books {

// Rows of a select, loaded completely before the caller writes anything.
class Rows {
 public:
  Rows() = default;
  explicit Rows(QStringList names) : names_(std::move(names)) {}

  const QStringList& names() const { return names_; }
  int size() const { return static_cast<int>(data_.size()); }
  bool empty() const { return data_.empty(); }
  int column(const QString& name) const;  // index by (lower-case) name; raises when missing
  const QVariant& value(int row, int col) const { return data_[row][col]; }
  QString str(int row, const QString& name) const;
  QString str(int row, int col) const;
  double num(int row, const QString& name) const;
  double num(int row, int col) const;
  qlonglong integer(int row, const QString& name) const;
  qlonglong integer(int row, int col) const;

  // Building and trimming the rows: a row holds one value per name.
  void reserve(int rows) { data_.reserve(static_cast<size_t>(rows)); }
  void append(QVariantList row) { data_.push_back(std::move(row)); }
  void keepFirst(int rows);  // the rows after the first `rows` go
  void dropFirstColumn();    // its name and its value in every row

 private:
  QStringList names_;
  std::vector<QVariantList> data_;
};

// The account set's connection (the data module's ADOConn).
Connection& conn();

// Runs a statement without a result; answers the number of rows it changed.
int exec(const QString& sql, const QVariantList& params = {});
// Runs a write whose outcome the caller does not read.  On PostgreSQL inside a transaction it
// goes to the server with the next statement or the commit (Connection::execDeferred), so a
// failure surfaces there; on SQLite it runs at once.
void write(const QString& sql, const QVariantList& params = {});
// As write(), but on PostgreSQL it goes after the rows read ahead are taken
// (Connection::execDeferredAfterReadAhead): the caller vouches that the read ahead reads
// nothing it changes.
void writeAfterReadAhead(const QString& sql, const QVariantList& params = {});
// Runs the write once for each row of values.  On SQLite it stays prepared and each row is
// bound straight into it: in-process that is cheaper than one statement over a list of
// values, which SQLite first copies into a table of its own (twice for UPDATE … FROM).
// Each run counts as a statement for the test hook.  With `unchanged` it collects the positions
// of the rows whose run changed no row (an update that found nothing to update).
void writeEach(const QString& sql, const std::vector<QVariantList>& rows, std::vector<size_t>* unchanged = nullptr);
// First field of the first row as text; "" when no row or NULL.
QString scalar(const QString& sql, const QVariantList& params = {});
// First field of the first row as a number; 0 when no row or NULL.
double scalarNum(const QString& sql, const QVariantList& params = {});
// True when the select returns a row.
bool exists(const QString& sql, const QVariantList& params = {});
// Every row of the select.
Rows select(const QString& sql, const QVariantList& params = {});
// One row of a select being read.  NULL reads as 0 or "".
class RowView {
 public:
  virtual ~RowView() = default;
  virtual QVariant value(int column) const = 0;
  virtual double number(int column) const = 0;
  virtual qlonglong integer(int column) const = 0;
  virtual QString text(int column) const = 0;
};

// Calls `row` for each row of the select (for loading many rows into the caller's own
// structures before it writes).
void scan(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& row);
// As scan(), for a read of many rows of numbers (a walk over a long history): on PostgreSQL
// the rows come whole in one round trip, after the writes that wait, and each value is read
// from the server's text when the caller asks for it (value() gives that text).  Elsewhere it
// is scan().
void scanWhole(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& row);
// On PostgreSQL, the rows of the read sent ahead with this text (Connection::readAhead), once,
// when they wait: `look` sees each of them, then, when `fits` says they answer what the caller
// is about to read, `row` sees each of them as scanWhole() shows them.  False when no rows
// wait or they do not fit (then none of them is taken twice: the caller reads as usual).
bool scanAhead(const QString& sql, const std::function<void(const RowView&)>& look, const std::function<bool()>& fits,
               const std::function<void(const RowView&)>& row);

// One unit of posting work: on SQLite its statements run straight on SQLite's own interface
// and stay prepared (by the connection, until it closes).  Nested scopes share the outermost
// one.
class StatementScope {
 public:
  StatementScope();
  ~StatementScope();
  StatementScope(const StatementScope&) = delete;
  StatementScope& operator=(const StatementScope&) = delete;

 private:
  bool owner_ = false;
};

// One statement run many times in a loop (a walk that rewrites its rows), prepared once.
class RepeatedStatement {
 public:
  explicit RepeatedStatement(const QString& sql);
  ~RepeatedStatement();
  RepeatedStatement(const RepeatedStatement&) = delete;
  RepeatedStatement& operator=(const RepeatedStatement&) = delete;
  void bind(int index, const QVariant& value);
  // Runs it with the values bound; answers the rows changed.
  int exec();

 private:
  QString sql_;
  std::unique_ptr<QSqlQuery> q_;
};

// A statement stepped straight on the engine's own interface, for the loops over many rows of
// a connection that runs in process (Connection::runsInProcess), kept prepared inside a
// scope.  Each run counts for the test hook.
class DirectStatement {
 public:
  explicit DirectStatement(const QString& sql);
  ~DirectStatement();
  DirectStatement(const DirectStatement&) = delete;
  DirectStatement& operator=(const DirectStatement&) = delete;
  // Counts one run of the statement for the test hook (and fails it when told to).
  void noteRun();

  // Values by position, from 0; bindAll binds them as every statement above binds its parameters.
  void bindAll(const QVariantList& values);
  void bind(int index, qint64 value);
  void bind(int index, const QString& value);
  void bind(int index, const BoundRows& rows);  // read by boundRowsTable while the statement runs
  // The table of the rows bound at a position (bind(int, const BoundRows&)), named `alias`, to
  // join in the statement's text: columns id, a, b, c, d and e.
  static QString boundRowsTable(const QString& alias);
  // Runs to the next row: true while there is one.
  bool step();
  // Ready to run again (the bound values stay until bound anew).
  void reset();
  // Columns of the current row, from 0; NULL reads as 0 or "".
  double number(int column) const;
  qint64 integer(int column) const;
  // The column's text as stored (UTF-8), valid until the next step or reset.
  QByteArrayView bytes(int column) const;
  // Rows changed by the last run.
  int changes() const;
  // The rowid of the connection's last row inserted (the last of a multi-row insert).
  qint64 lastInsertRowid() const;

 private:
  QString sql_;
  SqliteStatement* stmt_ = nullptr;
  std::unique_ptr<SqliteStatement> own_;
};

// A read sent before it is needed, to go to the server with the transaction's next read, where
// that saves a round trip; nothing where the connection runs in process (Connection::readAhead).
void readAhead(const QString& sql, const QVariantList& params);
// Whether the rows of the read ahead with this text wait to be taken (scanAhead).
bool rowsAheadWait(const QString& sql);

// Notes that a statement added (or removed) `rows` rows of a table whose rows the books find
// through its indexes: the running-balance ledgers.  PostgreSQL plans by what it last learnt of
// a table, and a ledger it last saw nearly empty (a new set, a server whose autovacuum has not
// come round to it) is read whole, then sorted, where its index would give the few rows a
// recompute needs.  Every 64 rows noted on a connection, the ledger is looked at: when it has
// doubled since PostgreSQL last measured it, its statistics are refreshed (ANALYZE, inside the
// caller's transaction; it holds no lock that a writer or a reader waits on).  Nothing on SQLite.
void noteLedgerRows(const QString& table, int rows = 1);

// A column of rows handed to one statement (rowsTable): its name and what its values are.
struct RowsColumn {
  enum class Type { Integer, Number, Text };
  QString name;
  Type type;
};
// The rows as the table `alias`: the columns `columns` and k, the rows' order (to sort by).
// Where the connection binds arrays, one array parameter a column read back with unnest()
// (one round trip, whatever the rows' number); elsewhere a VALUES list of up to 256 rows, its
// values bound one by one, or a JSON list past that length.  A null text reads back as NULL either way.
QString rowsTable(const std::vector<RowsColumn>& columns, const std::vector<QVariantList>& rows, const QString& alias,
                  QVariantList& params);
// The same for rows of an id and five numbers: the columns id, a, b, c, d, e and k.
QString rowsTable(const BoundRows& rows, const QString& alias, QVariantList& params);

// An update of many rows of `table`, each found by values of its own: `set` and `match` read a
// row's values as v.<name>, by the names of `columns`, and carry no values of their own;
// `match` is the condition that finds the row's own ("jxc_kcsp.g_sn=v.g", the table named in
// full).  `narrow`, with its values `narrowParams`, is added to the condition of the one
// statement over every row on a connection that does not run in process (it may not read v).
struct RowsUpdate {
  QString table;
  std::vector<RowsColumn> columns = {};
  QString set = {};
  QString match = {};
  QString narrow = {};
  QVariantList narrowParams = {};
};
// Updates the rows of the table that `rows` (a value a column each) name.  Where the connection
// runs in process each row is a run of one statement kept prepared with the row's values bound
// for its v.<name> (writeEach: cheaper there than one statement over a list of rows, which
// SQLite first copies into a table of its own, twice for UPDATE … FROM); elsewhere every row
// goes in one statement joined to the rows as rowsTable() hands them over (one round trip
// whatever their number).  With `unchanged`, in process, the positions of the rows whose run
// found no row.
void updateRows(const RowsUpdate& update, const std::vector<QVariantList>& rows,
                std::vector<size_t>* unchanged = nullptr);
// The same for rows of an id and five numbers, read as v.id and v.a to v.e (`columns` unread):
// a few rows go one statement each (write()); more go in one statement, in process over the
// rows as they are (bound_rows(?), no number written as text for SQLite to parse back),
// elsewhere over rowsTable().  Either way the statements stay within a bound that does not grow
// with the rows.
void updateRows(const RowsUpdate& update, const BoundRows& rows);
// The rows table `rows` (as rowsTable makes it, named v) again as v, with a
// column i beside: the id each row will have in `table` when inserted in the order of k, as
// the table hands its ids out.  Only inside the transaction that inserts them.
QString rowsWithNewIds(const QString& table, const QString& rows);

// Hooks for the tests of atomicity: the n-th statement run from now (counting every
// statement of this runner) raises an SqlError, as a failing database would.
namespace testhooks {
void failAtStatement(int n);  // 0 switches the hook off
int statementsRun();          // statements run since resetStatementCount()
void resetStatementCount();
}  // namespace testhooks

}  // namespace books
