// The writes a PostgreSQL transaction lets wait: sent together with the statement after them
// through the client library's pipeline, so that a posting's many updates cost the round
// trips of its reads only.
#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QUuid>
#include <memory>

#include "db/database.h"

namespace {

// More waiting writes than this are sent at once: the server's answers to them must not fill
// the socket while the client is still sending.
constexpr size_t kMaxWaitingWrites = 256;
// Statements the connection prepares for its waiting writes, at most (their texts come from
// code; past this they are parsed for each run).
constexpr size_t kMaxPreparedWrites = 512;

PGconn* pgHandle(const QSqlDatabase& db) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  // The driver names the type by its C struct: "pg_conn*".
  if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0))
    return nullptr;
  return *static_cast<PGconn* const*>(handle.data());
}

// The statement's ? placeholders as $1, $2 …; a ? inside quotes stays.
QByteArray numbered(const QString& sql) {
  QString out;
  out.reserve(sql.size() + 16);
  int n = 0;
  QChar quote;
  for (const QChar c : sql) {
    if (!quote.isNull()) {
      if (c == quote) quote = QChar();
      out += c;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      quote = c;
      out += c;
    } else if (c == QLatin1Char('?')) {
      out += QLatin1Char('$') + QString::number(++n);
    } else {
      out += c;
    }
  }
  return out.toUtf8();
}

// A bound value as the SQL module gives it to the server: a null text, date or the like is
// NULL, a truth value true or false, a number in its shortest exact form.
bool isNullValue(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  switch (v.metaType().id()) {
    case QMetaType::QString:
      return v.toString().isNull();
    case QMetaType::QByteArray:
      return v.toByteArray().isNull();
    case QMetaType::QDate:
      return v.toDate().isNull();
    case QMetaType::QTime:
      return v.toTime().isNull();
    case QMetaType::QDateTime:
      return v.toDateTime().isNull();
    case QMetaType::QUuid:
      return v.toUuid().isNull();
    default:
      return false;
  }
}

QByteArray valueText(const QVariant& v) {
  switch (v.metaType().id()) {
    case QMetaType::Bool:
      return v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
      return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QDate:
      return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QDateTime:
      return v.toDateTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QByteArray:
      return v.toByteArray();
    default:
      return v.toString().toUtf8();
  }
}

SqlError serverFailure(PGconn* pg, const PGresult* r, const QString& sql) {
  const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
  const QString code = state ? QString::fromLatin1(state) : QString();
  QString message = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(pg));
  if (!code.isEmpty()) message += QStringLiteral("(") + code + QStringLiteral(")");
  return SqlError(message.trimmed(), sql, code);
}

// The server's type numbers of the columns a read converts (the server's fixed catalogue).
enum : Oid {
  kBool = 16,
  kBytea = 17,
  kInt8 = 20,
  kInt2 = 21,
  kInt4 = 23,
  kRegproc = 24,
  kOid = 26,
  kXid = 28,
  kCid = 29,
  kFloat4 = 700,
  kFloat8 = 701,
  kDate = 1082,
  kTime = 1083,
  kTimestamp = 1114,
  kTimestampTz = 1184,
  kTimeTz = 1266,
  kNumeric = 1700,
};

// A column's value as the SQL module's own driver gives it: a whole number as an int (or,
// for a bigint, a signed or unsigned 64-bit integer by its sign), a number as a double, a
// truth value as a bool, a date or time as such, anything else as text.  A null keeps its
// column's type.
QVariant valueOf(const PGresult* r, int row, int col) {
  const bool null = PQgetisnull(r, row, col);
  const QByteArray raw = QByteArray::fromRawData(PQgetvalue(r, row, col), PQgetlength(r, row, col));
  const auto typed = [null](QMetaType::Type type, const auto& make) {
    return null ? QVariant(QMetaType(type)) : QVariant(make());
  };
  const auto text = [&raw] { return QString::fromLatin1(raw); };
  switch (PQftype(r, col)) {
    case kBool:
      return typed(QMetaType::Bool, [&raw] { return raw.startsWith('t'); });
    case kInt2:
    case kInt4:
    case kRegproc:
    case kOid:
    case kXid:
    case kCid:
      return typed(QMetaType::Int, [&raw] { return raw.toInt(); });
    case kInt8:
      if (null) return QVariant(QMetaType(QMetaType::LongLong));
      return raw.startsWith('-') ? QVariant(raw.toLongLong()) : QVariant(raw.toULongLong());
    case kFloat4:
    case kFloat8:
    case kNumeric: {
      if (null) return QVariant(QMetaType(QMetaType::Double));
      bool ok = false;
      const double d = raw.toDouble(&ok);
      return ok ? QVariant(d) : QVariant();
    }
    case kDate:
      return typed(QMetaType::QDate, [&text] { return QDate::fromString(text(), Qt::ISODate); });
    case kTime:
    case kTimeTz:
      return typed(QMetaType::QTime, [&text] { return QTime::fromString(text(), Qt::ISODate); });
    case kTimestamp:
    case kTimestampTz:
      return typed(QMetaType::QDateTime, [&text] { return QDateTime::fromString(text(), Qt::ISODate); });
    case kBytea:
      return typed(QMetaType::QByteArray, [&raw] {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw.constData()), &length);
        const QByteArray b(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(length));
        PQfreemem(bytes);
        return b;
      });
    default:
      return typed(QMetaType::QString, [&raw] { return QString::fromUtf8(raw); });
  }
}

// A read's rows into `out`: `fresh` for its first result, whose rows replace what `out` held;
// a read that comes row by row adds each further result's.
void readRows(const PGresult* r, Connection::ReadRows& out, bool fresh) {
  const int columns = PQnfields(r), rows = PQntuples(r);
  if (fresh) {
    out.names.clear();
    out.rows.clear();
    for (int c = 0; c < columns; ++c) out.names << QString::fromUtf8(PQfname(r, c));
  }
  out.rows.reserve(out.rows.size() + static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    QVariantList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) row << valueOf(r, i, c);
    out.rows.push_back(std::move(row));
  }
}

}  // namespace

bool Connection::serverConnectionLost() {
  PGconn* pg = isSqlite() ? nullptr : pgHandle(db());
  return !pg || PQstatus(pg) == CONNECTION_BAD;
}

int Connection::pgServerVersion() {
  PGconn* pg = isSqlite() ? nullptr : pgHandle(db());
  return pg ? PQserverVersion(pg) : 0;
}

// The failure as the operator reads it: "the set is busy", naming who holds it, when it was the
// wait for the set's writer lock that ran out (in database.cpp).
SqlError writerLockFailure(Connection& c, const SqlError& failure);

bool runPostgresText(Connection& c, const QString& sql) {
  const QSqlDatabase d = c.db();
  if (!d.isOpen()) throw SqlError(QStringLiteral("数据库未连接"), sql);
  PGconn* pg = pgHandle(d);
  if (!pg) return false;
  c.flushWrites();
  // What a finished query of the SQL module may have left unread.
  while (PGresult* r = PQgetResult(pg)) PQclear(r);
  c.noteStatementsSent();
  const QByteArray text = sql.toUtf8();
  if (PQsendQuery(pg, text.constData()) != 1) throw serverFailure(pg, nullptr, sql);
  // One answer for each statement up to the first that fails (the server skips the rest).
  std::optional<SqlError> failure;
  while (PGresult* r = PQgetResult(pg)) {
    const ExecStatusType status = PQresultStatus(r);
    if ((status == PGRES_FATAL_ERROR || status == PGRES_BAD_RESPONSE) && !failure) failure = serverFailure(pg, r, sql);
    PQclear(r);
  }
  if (!failure && PQstatus(pg) == CONNECTION_BAD) failure = serverFailure(pg, nullptr, sql);
  if (failure) throw *failure;
  return true;
}

Connection::DeferredWrite Connection::deferredOf(const QString& sql, const QVariantList& params) {
  DeferredWrite w{.sql = sql, .text = numbered(sql), .values = {}, .nulls = {}};
  w.values.reserve(static_cast<size_t>(params.size()));
  w.nulls.reserve(static_cast<size_t>(params.size()));
  for (const QVariant& v : params) {
    const bool null = isNullValue(v);
    w.nulls.push_back(null);
    w.values.push_back(null ? QByteArray() : valueText(v));
  }
  return w;
}

void Connection::execDeferred(const QString& sql, const QVariantList& params) {
  if (isSqlite() || depth_ == 0 || !pgHandle(db())) {
    exec(sql, params);
    return;
  }
  checkBoundValues(sql, params);
  aheadRows_.reset();
  releaseAfterAhead();
  deferred_.push_back(deferredOf(sql, params));
  if (deferred_.size() >= kMaxWaitingWrites) sendWrites({});
}

namespace {

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// The cells of a read's results: one result with every row, or (when the client library is
// still in the row-by-row mode the SQL module's last read set) one result per row.
class ResultCells : public Connection::TextCells {
 public:
  explicit ResultCells(const std::vector<Result>& parts) {
    for (const Result& part : parts)
      for (int row = 0, n = PQntuples(part.get()); row < n; ++row) rows_.push_back({part.get(), row});
  }
  int rows() const override { return static_cast<int>(rows_.size()); }
  bool isNull(int row, int column) const override {
    const auto& [r, at] = rows_[static_cast<size_t>(row)];
    return PQgetisnull(r, at, column) != 0;
  }
  std::string_view cell(int row, int column) const override {
    const auto& [r, at] = rows_[static_cast<size_t>(row)];
    return {PQgetvalue(r, at, column), static_cast<size_t>(PQgetlength(r, at, column))};
  }

 private:
  std::vector<std::pair<const PGresult*, int>> rows_;
};

}  // namespace

// The rows of a read ahead, kept with its text.
struct Connection::AheadRows {
  DeferredWrite read;
  std::vector<Result> parts;
};

void Connection::readAhead(const QString& sql, const QVariantList& params) {
  if (isSqlite() || depth_ == 0 || !pgHandle(db())) return;
  checkBoundValues(sql, params);
  ahead_ = deferredOf(sql, params);
}

bool Connection::readAheadWaits(const QString& sql) const { return aheadRows_ && aheadRows_->read.sql == sql; }

bool Connection::takeReadAhead(const QString& sql, const std::function<void(const TextCells&)>& take) {
  if (!readAheadWaits(sql)) return false;
  const std::shared_ptr<AheadRows> rows = std::move(aheadRows_);
  releaseAfterAhead();
  take(ResultCells(rows->parts));
  return true;
}

void Connection::execDeferredAfterReadAhead(const QString& sql, const QVariantList& params) {
  if (!ahead_ && !aheadRows_) {
    execDeferred(sql, params);
    return;
  }
  checkBoundValues(sql, params);
  afterAhead_.push_back(deferredOf(sql, params));
}

void Connection::readText(const QString& sql, const QVariantList& params,
                          const std::function<void(const TextCells&)>& take) {
  if (isSqlite() || !pgHandle(db())) throw SqlError(QStringLiteral("数据库未连接"), sql);
  checkBoundValues(sql, params);
  const DeferredWrite read = deferredOf(sql, params);
  sendWrites({}, &read, nullptr, &take);
}

bool Connection::readAfterWrites(const QString& sql, const QVariantList& params, ReadRows& out) {
  if (deferred_.empty() && start_.empty() && afterAhead_.empty() && !aheadRows_) return false;
  checkBoundValues(sql, params);
  const DeferredWrite read = deferredOf(sql, params);
  if (aheadRows_ && aheadRows_->read.text == read.text && aheadRows_->read.values == read.values &&
      aheadRows_->read.nulls == read.nulls) {
    // Nothing was written since it was read: its rows are this read's.
    const std::shared_ptr<AheadRows> rows = std::move(aheadRows_);
    releaseAfterAhead();
    bool fresh = true;
    for (const Result& part : rows->parts) {
      readRows(part.get(), out, fresh);
      fresh = false;
    }
    if (fresh) out = ReadRows{};
    return true;
  }
  if (deferred_.empty() && start_.empty() && afterAhead_.empty()) {
    aheadRows_.reset();
    return false;
  }
  sendWrites({}, &read, &out);
  return true;
}

void Connection::sendWrites(const QString& tail, const DeferredWrite* read, ReadRows* out,
                            const std::function<void(const TextCells&)>* take) {
  // The writes that waited for rows read ahead join the others, in their order.
  releaseAfterAhead();
  std::vector<DeferredWrite> writes;
  writes.swap(deferred_);
  // The transaction's start when it waits: sent first, whatever happens next.
  std::vector<QString> start;
  start.swap(start_);
  // A read ahead goes with a read only; what it read before is stale from now on.
  aheadRows_.reset();
  std::optional<DeferredWrite> ahead;
  ahead.swap(ahead_);
  if (!read) ahead.reset();
  const QString& first = !start.empty()    ? start.front()
                         : !writes.empty() ? writes.front().sql
                         : read            ? read->sql
                                           : tail;
  PGconn* pg = pgHandle(db());
  if (!pg) throw SqlError(QStringLiteral("数据库未连接"), first);
  // What a finished query of the SQL module may have left unread.
  while (PGresult* r = PQgetResult(pg)) PQclear(r);
  if (PQenterPipelineMode(pg) != 1) throw serverFailure(pg, nullptr, first);
  const QByteArray tailText = tail.toUtf8();
  // Each text is prepared on the server at its first use, in the same pipeline, and run by
  // name from then on: parsing and planning it again for every posting would cost more than
  // the round trips saved.
  struct Sent {
    const QString* sql;
    std::string prepared;  // the name of a statement prepared by this pipeline
    bool read = false;     // its rows are the read's
    bool ahead = false;    // its rows are the read ahead's
  };
  std::vector<Sent> sent;
  sent.reserve(writes.size() * 2 + 3);
  std::vector<const char*> values;
  bool ok = true;
  const auto send = [&](const DeferredWrite& w, bool isRead, bool isAhead = false) {
    values.clear();
    for (size_t i = 0; i < w.values.size(); ++i) values.push_back(w.nulls[i] ? nullptr : w.values[i].constData());
    const int n = static_cast<int>(values.size());
    const std::string text = w.text.toStdString();
    auto known = pipelinePrepared_.find(text);
    std::string name;
    if (known != pipelinePrepared_.end()) {
      name = known->second;
    } else if (pipelinePrepared_.size() < kMaxPreparedWrites) {
      name = "verinto_w" + std::to_string(++pipelineSerial_);
      ok = ok && PQsendPrepare(pg, name.c_str(), w.text.constData(), n, nullptr) == 1;
      sent.push_back(Sent{&w.sql, name});
      // Known from now on; forgotten below if the server did not take it.
      pipelinePrepared_.emplace(text, name);
    }
    if (name.empty())
      ok = ok && PQsendQueryParams(pg, w.text.constData(), n, nullptr, values.data(), nullptr, nullptr, 0) == 1;
    else
      ok = ok && PQsendQueryPrepared(pg, name.c_str(), n, values.data(), nullptr, nullptr, 0) == 1;
    sent.push_back(Sent{&w.sql, {}, isRead, isAhead});
  };
  std::vector<QByteArray> startTexts;
  startTexts.reserve(start.size());
  for (const QString& statement : start) {
    startTexts.push_back(statement.toUtf8());
    ok = ok && PQsendQueryParams(pg, startTexts.back().constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent.push_back(Sent{&statement, {}});
  }
  for (const DeferredWrite& w : writes) send(w, false);
  if (read) send(*read, true);
  if (ahead) send(*ahead, false, true);
  if (!tail.isEmpty()) {
    ok = ok && PQsendQueryParams(pg, tailText.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent.push_back(Sent{&tail, {}});
  }
  ok = ok && PQpipelineSync(pg) == 1;
  noteStatementsSent();
  std::optional<SqlError> failure;
  if (!ok) failure = serverFailure(pg, nullptr, first);
  // The read's results, for `take` once the pipeline is left.
  std::vector<Result> readResults;
  auto aheadRows = ahead ? std::make_shared<AheadRows>() : nullptr;
  // One result and its end for each message sent, then the sync's; what follows a failure
  // answers "aborted".
  for (size_t i = 0; ok && i < sent.size(); ++i) {
    bool taken = false, rowsBegun = false;
    while (PGresult* r = PQgetResult(pg)) {
      const ExecStatusType status = PQresultStatus(r);
      taken = taken || status == PGRES_COMMAND_OK;
      if (status == PGRES_FATAL_ERROR && !failure) failure = serverFailure(pg, r, *sent[i].sql);
      // A read sent first may come row by row (the mode the SQL module's last read left on).
      const bool rowsCame = status == PGRES_TUPLES_OK || status == PGRES_SINGLE_TUPLE;
      if (rowsCame && sent[i].ahead && !failure) {
        aheadRows->parts.emplace_back(r, PQclear);
        continue;
      }
      if (rowsCame && sent[i].read && take && !failure) {
        readResults.emplace_back(r, PQclear);
        continue;
      }
      if (rowsCame && sent[i].read && out && !failure) {
        readRows(r, *out, !rowsBegun);
        rowsBegun = true;
      }
      PQclear(r);
    }
    if (!sent[i].prepared.empty() && !taken)
      for (auto p = pipelinePrepared_.begin(); p != pipelinePrepared_.end(); ++p)
        if (p->second == sent[i].prepared) {
          pipelinePrepared_.erase(p);
          break;
        }
  }
  if (ok) {
    while (PGresult* r = PQgetResult(pg)) {
      const bool synced = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
      PQclear(r);
      if (synced) break;
    }
  }
  PQexitPipelineMode(pg);
  if (failure) throw writerLockFailure(*this, *failure);
  if (aheadRows) {
    aheadRows->read = std::move(*ahead);
    aheadRows_ = std::move(aheadRows);
  }
  if (take) (*take)(ResultCells(readResults));
}
