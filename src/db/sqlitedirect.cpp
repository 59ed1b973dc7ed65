#include "db/sqlitedirect.h"

#include <QSqlDriver>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <optional>

#include "db/database.h"

SqliteStatement::SqliteStatement(Connection& connection, const QString& sql) : sql_(sql) {
  if (!connection.isOpen() || !connection.isSqlite()) throw SqlError(QStringLiteral("数据库未连接"), sql);
  const QVariant handle = connection.db().driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 || !*static_cast<sqlite3* const*>(handle.data()))
    throw SqlError(QStringLiteral("数据库未连接"), sql);
  db_ = *static_cast<sqlite3* const*>(handle.data());
  const QByteArray text = sql.toUtf8();
  const int rc = sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr);
  if (rc != SQLITE_OK) fail(rc);
}

SqliteStatement::~SqliteStatement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

void SqliteStatement::fail(int code) {
  const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
  if (stmt_) sqlite3_reset(stmt_);
  throw SqlError(msg, sql_, QString::number(code & 0xff));  // the primary result code, as QtSql gives it
}

void SqliteStatement::bind(int index, double value) {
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

void SqliteStatement::bind(int index, const QString& value) {
  if (value.isNull()) {
    bindNull(index);
    return;
  }
  checkStorableText(value);
  const QByteArray text = value.toUtf8();
  const int rc = sqlite3_bind_text(stmt_, index + 1, text.constData(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (rc != SQLITE_OK) fail(rc);
}

bool SqliteStatement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  fail(rc);
  return false;
}

void SqliteStatement::reset() { sqlite3_reset(stmt_); }

double SqliteStatement::number(int column) const { return sqlite3_column_double(stmt_, column); }

qint64 SqliteStatement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

QString SqliteStatement::text(int column) const {
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, column)) : QString();
}

QByteArrayView SqliteStatement::bytes(int column) const {
  const unsigned char* t = sqlite3_column_text(stmt_, column);
  return t ? QByteArrayView(reinterpret_cast<const char*>(t), sqlite3_column_bytes(stmt_, column)) : QByteArrayView();
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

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

int SqliteStatement::changes() const { return sqlite3_changes(db_); }

namespace {

// Where the calling thread's next busy wait counts from, when not from its first try.
thread_local std::optional<std::chrono::steady_clock::time_point> waitingSince;

// The busy handler: `arg` carries the timeout in milliseconds; a wait starts at attempt 0.
int promptBusyWait(void* arg, int attempt) {
  thread_local std::chrono::steady_clock::time_point started;
  const auto now = std::chrono::steady_clock::now();
  if (attempt == 0) started = waitingSince.value_or(now);
  const auto timeout = std::chrono::milliseconds(reinterpret_cast<intptr_t>(arg));
  if (now - started >= timeout) return 0;
  sqlite3_sleep(1);
  return 1;
}

}  // namespace

BusyWaitSince::BusyWaitSince(std::chrono::steady_clock::time_point since) { waitingSince = since; }
BusyWaitSince::~BusyWaitSince() { waitingSince.reset(); }

void installPromptBusyWait(Connection& connection, int timeoutMs) {
  const QVariant handle = connection.db().driver()->handle();
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
  sqlite3* db = *static_cast<sqlite3* const*>(handle.data());
  if (db) sqlite3_busy_handler(db, &promptBusyWait, reinterpret_cast<void*>(static_cast<intptr_t>(timeoutMs)));
}
