/*
 * Runs prepared statements directly on the SQLite handle beneath a Qt connection, and equips that
 * handle with its own busy wait and the table function bound_rows. A statement is prepared in the
 * constructor and then goes through bind, step and reset as often as needed; a prepare, bind or
 * step that fails ends in fail(), which throws. BoundRows reach SQL as a pointer: bind hands it
 * over, the planner callback picks a full walk or an id lookup, and the cursor callbacks read the
 * vectors in place. The rows must therefore outlive the run that reads them.
 */
#include "db/sqlitedirect.h"

#include <QSqlDriver>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>

#include "db/database.h"

void configureSqliteLibrary() {
  // As the initialiser of a static, sqlite3_config runs once per process, even when several
  // threads call this together.
  static const int configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  Q_UNUSED(configured);
}

sqlite3* sqliteHandleOf(Connection& connection) {
  const QVariant handle = connection.db().driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  // The variant stores the pointer itself, so data() is the address of a sqlite3*. The handle
  // still belongs to the driver and must not be closed through this pointer.
  return *static_cast<sqlite3* const*>(handle.data());
}

SqliteStatement::SqliteStatement(Connection& connection, const QString& sql) : sql_(sql) {
  if (!connection.isOpen() || !connection.isSqlite()) throw SqlError(QStringLiteral("数据库未连接"), sql);
  db_ = sqliteHandleOf(connection);
  if (!db_) throw SqlError(QStringLiteral("数据库未连接"), sql);
  const QByteArray text = sql.toUtf8();
  // No tail pointer is passed: only the first statement in the text is compiled, and what follows
  // it is ignored.
  const int rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr);
  // A failed prepare leaves stmt_ null, so throwing from here, where the destructor does not run,
  // leaks no statement.
  if (rc != SQLITE_OK) fail(rc);
}

SqliteStatement::~SqliteStatement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

void SqliteStatement::fail(int code) {
  // Copied before the reset, because later SQLite calls may replace the connection's message. The
  // code is cut to its low byte below: the extended code 517 (SQLITE_BUSY_SNAPSHOT) is reported as
  // 5 (SQLITE_BUSY).
  const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
  if (stmt_) sqlite3_reset(stmt_);
  throw SqlError(msg, sql_, QString::number(code & 0xff));  // the primary result code, as QtSql gives it
}

void SqliteStatement::bind(int index, double value) {
  // SQLite numbers parameters from 1, so position 0 here is its parameter 1.
  const int rc = sqlite3_bind_double(stmt_, index + 1, value);
  if (rc != SQLITE_OK) fail(rc);
}

void SqliteStatement::bind(int index, qint64 value) {
  const int rc = sqlite3_bind_int64(stmt_, index + 1, value);
  if (rc != SQLITE_OK) fail(rc);
}

void SqliteStatement::bindNull(int index) {
  const int rc = sqlite3_bind_null(stmt_, index + 1);
  if (rc != SQLITE_OK) fail(rc);
}

namespace {
// The type name that bound_rows(?) accepts a bound pointer under (SQLite hands a pointer only
// to a reader that names the same type).
constexpr const char* kBoundRowsType = "verinto-bound-rows";
}  // namespace

void BoundRows::add(qint64 id, const std::array<double, kWidth>& row) {
  // Equal neighbours keep the order: 3, 3, 7 counts as ascending, 3, 7, 5 does not. The id lookup
  // relies on this flag to choose a binary search.
  if (!ids.empty() && id < ids.back()) ascending = false;
  ids.push_back(id);
  values.insert(values.end(), row.begin(), row.end());
}

void SqliteStatement::bind(int index, const BoundRows& rows) {
  // The null destructor means SQLite neither copies nor frees the rows. The const_cast only
  // satisfies the API: the cursor reads them as const.
  const int rc = sqlite3_bind_pointer(stmt_, index + 1, const_cast<BoundRows*>(&rows), kBoundRowsType, nullptr);
  if (rc != SQLITE_OK) fail(rc);
}

void SqliteStatement::bind(int index, const QString& value) {
  if (value.isNull()) {
    bindNull(index);
    return;
  }
  // The bytes bound here before are let go first, while they are still whole: a statement
  // that cannot take a value now (still running) is refused as SQLite refuses it.
  const int unbound = sqlite3_bind_null(stmt_, index + 1);
  if (unbound != SQLITE_OK) fail(unbound);
  // Growing the vector moves the QByteArray objects but not the heap bytes they own, so texts
  // bound at other positions stay valid.
  if (texts_.size() <= static_cast<size_t>(index)) texts_.resize(static_cast<size_t>(index) + 1);
  QByteArray& text = texts_[static_cast<size_t>(index)];
  // Codes, numbers and dates are ASCII: their bytes are their characters.
  const QChar* chars = value.constData();
  const qsizetype n = value.size();
  qsizetype ascii = 0;
  while (ascii < n && chars[ascii].unicode() != 0 && chars[ascii].unicode() < 0x80) ++ascii;
  // "A-12" is counted to its end and takes the short way; "A￥" stops at 1 of 2 and is encoded. An
  // embedded zero character also stops the count. An empty text that is not null passes as 0 == 0
  // and is bound as text, not NULL.
  if (ascii == n) {
    text.resize(n);
    char* bytes = text.data();
    for (qsizetype i = 0; i < n; ++i) bytes[i] = static_cast<char>(chars[i].unicode());
  } else {
    checkStorableText(value);
    text = value.toUtf8();
  }
  const int rc = sqlite3_bind_text(stmt_, index + 1, text.constData(), static_cast<int>(text.size()), SQLITE_STATIC);
  if (rc != SQLITE_OK) fail(rc);
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(rc);
  return false;
}

// sqlite3_reset repeats the error of the last step, which step() has already thrown, so its result
// is not examined.
void SqliteStatement::reset() { sqlite3_reset(stmt_); }

void SqliteStatement::clearBindings() { sqlite3_clear_bindings(stmt_); }

double SqliteStatement::number(int column) const { return sqlite3_column_double(stmt_, column); }

qint64 SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

QString SqliteStatement::text(int column) const {
  // The text is fetched before its length, since this call may convert the value and the byte
  // count must be that of the converted form.
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, column)) : QString();
}

QByteArrayView SqliteStatement::bytes(int column) const {
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  return t ? QByteArrayView(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

// Goes by the type of the value in this row, not the column's declared type. Call it before text()
// or bytes() on the same column, because SQLite leaves the type undefined after a conversion.
QVariant SqliteStatement::value(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
    case SQLITE_NULL: return QVariant();
    case SQLITE_BLOB:
      return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                                 sqlite3_column_bytes(stmt_, column)));
    default: return QVariant(text(column));
  }
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqliteStatement::columnName(int column) const { return QString::fromUtf8(sqlite3_column_name(stmt_, column)); }

// The count belongs to the connection, so read it before another statement there changes rows.
int SqliteStatement::changes() const { return sqlite3_changes(db_); }

qint64 SqliteStatement::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

namespace {

// Where the calling thread's next busy wait counts from, when not from its first try.
thread_local std::optional<std::chrono::steady_clock::time_point> waitingSince;

// The busy handler: `arg` carries the timeout in milliseconds; a wait starts at attempt 0.
int promptBusyWait(void* arg, int attempt) {
  thread_local std::chrono::steady_clock::time_point started;
  const auto now = std::chrono::steady_clock::now();
  // SQLite passes only the attempt number, so the start is remembered per thread between calls.
  // With a timeout of 5000 ms and a waitingSince 3000 ms back, about 2000 ms of waiting remain.
  if (attempt == 0) started = waitingSince.value_or(now);
  const auto timeout = std::chrono::milliseconds(reinterpret_cast<intptr_t>(arg));
  // Returning 0 ends the wait and the SQLite call gives SQLITE_BUSY. A start already older than
  // the timeout is refused at once, without a sleep.
  if (now - started >= timeout) return 0;
  sqlite3_sleep(1);
  return 1;
}

}  // namespace

// The start is thread-local, so the object must live on the thread that runs the waiting
// statements.
BusyWaitSince::BusyWaitSince(std::chrono::steady_clock::time_point since) { waitingSince = since; }
BusyWaitSince::~BusyWaitSince() { waitingSince.reset(); }

void installPromptBusyWait(Connection& connection, int timeoutMs) {
  if (sqlite3* db = sqliteHandleOf(connection))
    sqlite3_busy_handler(db, &promptBusyWait, reinterpret_cast<void*>(static_cast<intptr_t>(timeoutMs)));
}

// bound_rows(?): a table-valued function over the BoundRows bound to its argument, read in the
// order of the rows; a join on its id reads the first row of that id alone.  Without its
// argument (or with anything else bound) it has no rows.
namespace {

constexpr int kRowsArgument = 1 + BoundRows::kWidth;  // the hidden column after id, a … e

struct BoundRowsCursor {
  // Must stay the first member: the callbacks cast between this base and the whole cursor.
  sqlite3_vtab_cursor base;
  const BoundRows* rows;
  size_t at;
  size_t end;  // the row after the last one to read
};

int boundRowsConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** table, char**) {
  // The hidden column takes the function's argument. Its number must equal kRowsArgument, so the
  // real columns have to match BoundRows::kWidth.
  const int rc = sqlite3_declare_vtab(db, "create table x(id integer,a real,b real,c real,d real,e real,rows hidden)");
  if (rc != SQLITE_OK) return rc;
  *table = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
  if (!*table) return SQLITE_NOMEM;
  std::memset(*table, 0, sizeof(sqlite3_vtab));
  return SQLITE_OK;
}

int boundRowsDisconnect(sqlite3_vtab* table) {
  sqlite3_free(table);
  return SQLITE_OK;
}

int boundRowsBestIndex(sqlite3_vtab*, sqlite3_index_info* info) {
  int rows = -1, id = -1;
  for (int i = 0; i < info->nConstraint; ++i) {
    const auto& c = info->aConstraint[i];
    // A constraint is unusable when its other side is not yet known in the join order being tried.
    if (c.op != SQLITE_INDEX_CONSTRAINT_EQ || !c.usable) continue;
    if (c.iColumn == kRowsArgument && rows < 0) rows = i;
    if (c.iColumn == 0 && id < 0) id = i;
  }
  if (rows < 0) {
    info->idxNum = 0;
    // The huge cost steers the planner to an order in which the argument is available; plan 0
    // yields no rows.
    info->estimatedCost = 1e12;
    return SQLITE_OK;
  }
  info->aConstraintUsage[rows].argvIndex = 1;
  // The hidden column reads back as NULL, so testing this constraint again would reject every row.
  info->aConstraintUsage[rows].omit = 1;
  info->idxNum = 1;
  info->estimatedCost = 1000;
  info->estimatedRows = 1000;
  if (id >= 0) {
    // The row of the id, found where its rows were bound.  Not omitted: a second row of the
    // same id is not read, and SQLite still tests the one that is.
    info->aConstraintUsage[id].argvIndex = 2;
    info->idxNum = 2;
    info->estimatedCost = 10;
    info->estimatedRows = 1;
  }
  return SQLITE_OK;
}

int boundRowsOpen(sqlite3_vtab*, sqlite3_vtab_cursor** cursor) {
  auto* c = static_cast<BoundRowsCursor*>(sqlite3_malloc(sizeof(BoundRowsCursor)));
  if (!c) return SQLITE_NOMEM;
  std::memset(c, 0, sizeof(BoundRowsCursor));
  *cursor = &c->base;
  return SQLITE_OK;
}

int boundRowsClose(sqlite3_vtab_cursor* cursor) {
  sqlite3_free(cursor);
  return SQLITE_OK;
}

int boundRowsFilter(sqlite3_vtab_cursor* cursor, int idxNum, const char*, int argc, sqlite3_value** argv) {
  auto* c = reinterpret_cast<BoundRowsCursor*>(cursor);
  c->rows = idxNum >= 1 && argc >= 1 ? static_cast<const BoundRows*>(sqlite3_value_pointer(argv[0], kBoundRowsType))
                                     : nullptr;
  c->at = 0;
  c->end = c->rows ? c->rows->ids.size() : 0;
  if (c->rows && idxNum == 2 && argc >= 2) {
    const std::vector<qint64>& ids = c->rows->ids;
    const qint64 id = sqlite3_value_int64(argv[1]);
    // Both searches find the first match. For ids 3, 7, 7, 9 the id 7 gives at = 1 and end = 2;
    // the id 8 gives at = end = 4, which is the end at once.
    const auto found = c->rows->ascending ? std::lower_bound(ids.begin(), ids.end(), id)
                                          : std::find(ids.begin(), ids.end(), id);
    c->at = found != ids.end() && *found == id ? static_cast<size_t>(found - ids.begin()) : ids.size();
    c->end = std::min(c->at + 1, ids.size());
  }
  return SQLITE_OK;
}

int boundRowsNext(sqlite3_vtab_cursor* cursor) {
  ++reinterpret_cast<BoundRowsCursor*>(cursor)->at;
  return SQLITE_OK;
}

int boundRowsEof(sqlite3_vtab_cursor* cursor) {
  const auto* c = reinterpret_cast<BoundRowsCursor*>(cursor);
  // SQLite asks this after the filter and after each step forward, which is why boundRowsColumn
  // can index without a check of its own.
  return !c->rows || c->at >= c->end;
}

int boundRowsColumn(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column) {
  const auto* c = reinterpret_cast<BoundRowsCursor*>(cursor);
  if (column == 0)
    sqlite3_result_int64(context, c->rows->ids[c->at]);
  else if (column <= BoundRows::kWidth)
    sqlite3_result_double(context, c->rows->values[c->at * BoundRows::kWidth + static_cast<size_t>(column - 1)]);
  else
    sqlite3_result_null(context);
  return SQLITE_OK;
}

// The position serves as rowid because ids may repeat.
int boundRowsRowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid) {
  *rowid = static_cast<sqlite3_int64>(reinterpret_cast<BoundRowsCursor*>(cursor)->at);
  return SQLITE_OK;
}

sqlite3_module boundRowsModule() {
  sqlite3_module m;
  // Methods left null are ones the table does not offer; without xUpdate it is read-only.
  std::memset(&m, 0, sizeof m);
  m.xConnect = boundRowsConnect;  // no xCreate: the table exists only as bound_rows(?)
  m.xBestIndex = boundRowsBestIndex;
  m.xDisconnect = boundRowsDisconnect;
  m.xOpen = boundRowsOpen;
  m.xClose = boundRowsClose;
  m.xFilter = boundRowsFilter;
  m.xNext = boundRowsNext;
  m.xEof = boundRowsEof;
  m.xColumn = boundRowsColumn;
  m.xRowid = boundRowsRowid;
  return m;
}

}  // namespace

void installBoundRows(Connection& connection) {
  // SQLite keeps the pointer to the module, so it has to outlive the connections it is registered
  // on.
  static const sqlite3_module module = boundRowsModule();
  if (sqlite3* db = sqliteHandleOf(connection)) sqlite3_create_module_v2(db, "bound_rows", &module, nullptr, nullptr);
}
