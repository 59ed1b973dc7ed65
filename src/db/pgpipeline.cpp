// The writes a PostgreSQL transaction lets wait: sent together with the statement after them
// through the client library's pipeline, so that a posting's many updates cost the round
// trips of its reads only.
#include <libpq-fe.h>

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QUuid>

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

}  // namespace

int Connection::pgServerVersion() {
  PGconn* pg = isSqlite() ? nullptr : pgHandle(db());
  return pg ? PQserverVersion(pg) : 0;
}

void Connection::execDeferred(const QString& sql, const QVariantList& params) {
  if (isSqlite() || depth_ == 0 || !pgHandle(db())) {
    exec(sql, params);
    return;
  }
  checkBoundValues(sql, params);
  DeferredWrite w{.sql = sql, .text = numbered(sql), .values = {}, .nulls = {}};
  w.values.reserve(static_cast<size_t>(params.size()));
  w.nulls.reserve(static_cast<size_t>(params.size()));
  for (const QVariant& v : params) {
    const bool null = isNullValue(v);
    w.nulls.push_back(null);
    w.values.push_back(null ? QByteArray() : valueText(v));
  }
  deferred_.push_back(std::move(w));
  if (deferred_.size() >= kMaxWaitingWrites) sendWrites({});
}

void Connection::sendWrites(const QString& tail) {
  std::vector<DeferredWrite> writes;
  writes.swap(deferred_);
  PGconn* pg = pgHandle(db());
  if (!pg) throw SqlError(QStringLiteral("数据库未连接"), writes.empty() ? tail : writes.front().sql);
  // What a finished query of the SQL module may have left unread.
  while (PGresult* r = PQgetResult(pg)) PQclear(r);
  if (PQenterPipelineMode(pg) != 1) throw serverFailure(pg, nullptr, writes.empty() ? tail : writes.front().sql);
  const QByteArray tailText = tail.toUtf8();
  // Each text is prepared on the server at its first use, in the same pipeline, and run by
  // name from then on: parsing and planning it again for every posting would cost more than
  // the round trips saved.
  struct Sent {
    const QString* sql;
    std::string prepared;  // the name of a statement prepared by this pipeline
  };
  std::vector<Sent> sent;
  sent.reserve(writes.size() * 2 + 1);
  std::vector<const char*> values;
  bool ok = true;
  for (const DeferredWrite& w : writes) {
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
    sent.push_back(Sent{&w.sql, {}});
  }
  if (!tail.isEmpty()) {
    ok = ok && PQsendQueryParams(pg, tailText.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0) == 1;
    sent.push_back(Sent{&tail, {}});
  }
  ok = ok && PQpipelineSync(pg) == 1;
  noteStatementsSent();
  std::optional<SqlError> failure;
  if (!ok) failure = serverFailure(pg, nullptr, writes.empty() ? tail : writes.front().sql);
  // One result and its end for each message sent, then the sync's; what follows a failure
  // answers "aborted".
  for (size_t i = 0; ok && i < sent.size(); ++i) {
    bool taken = false;
    while (PGresult* r = PQgetResult(pg)) {
      const ExecStatusType status = PQresultStatus(r);
      taken = taken || status == PGRES_COMMAND_OK;
      if (status == PGRES_FATAL_ERROR && !failure) failure = serverFailure(pg, r, *sent[i].sql);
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
  if (failure) throw *failure;
}
