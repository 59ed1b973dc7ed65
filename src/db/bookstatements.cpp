#include "db/bookstatements.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <charconv>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "db/database.h"
#include "db/datamodule.h"
#include "db/sqlitedirect.h"
#include "platform/numbers.h"

namespace books {

namespace {

// The current scope: whether its statements run on SQLite's own interface, kept prepared by
// the connection.
struct ScopeState {
  bool sqlite = false;
};

thread_local ScopeState* activeCache = nullptr;

class Statement;
// The read of the connection that is giving its rows one by one (PostgreSQL), if any.
thread_local Statement* streaming = nullptr;

// The connection keeps every statement it was given; a scope that starts with more than
// this many kept lets them go first (the texts come from code, so this is a safety net).
constexpr int kMaxKeptStatements = 512;

int failAt = 0;
int statementCounter = 0;

void countStatement(const QString& sql) {
  ++statementCounter;
  if (failAt > 0 && statementCounter == failAt)
    throw SqlError(QStringLiteral("测试注入的数据库故障"), sql);
}

QSqlDatabase openDatabase(const QString& sql) {
  QSqlDatabase d = conn().db();
  if (!d.isOpen()) throw SqlError(QStringLiteral("数据库未连接"), sql);
  return d;
}

void bindDirect(SqliteStatement& st, int i, const QVariant& v) {
  if (!v.isValid() || v.isNull()) {
    st.bindNull(i);
    return;
  }
  const int type = v.metaType().id();
  if (type == QMetaType::Double || type == QMetaType::Float)
    st.bind(i, v.toDouble());
  else if (platform::isNumericType(v) || type == QMetaType::Long || type == QMetaType::ULong ||
           type == QMetaType::Bool)
    st.bind(i, static_cast<qint64>(v.toLongLong()));
  else
    st.bind(i, v.toString());
}

// A statement ready to run.  Inside a scope on SQLite it runs straight on SQLite's own
// interface and stays prepared for the rest of the scope; otherwise through the SQL module
// (prepared on the server for each use on PostgreSQL, so that nothing has to be released
// while a failed transaction is still open).
class Statement {
 public:
  Statement(const QString& sql, const QVariantList& params, bool forSelect) {
    countStatement(sql);
    // The server answers one statement at a time: a read still giving its rows one by one
    // (a scan whose callback runs this statement) takes the rest of them first.
    if (streaming) streaming->takeTheRest();
    // A read after waiting writes goes to the server with them, in one round trip.
    if (forSelect && !(activeCache && activeCache->sqlite) && conn().readAfterWrites(sql, params, read_)) {
      inRead_ = true;
      return;
    }
    conn().flushWrites();
    checkBoundValues(sql, params);
    if (activeCache && activeCache->sqlite) {
      d_ = &conn().preparedStatement(sql);
      conn().noteStatementsSent();
      for (int i = 0; i < params.size(); ++i) bindDirect(*d_, i, params.at(i));
      pending_ = d_->step();
      return;
    }
    // On PostgreSQL a bound statement stays prepared on the connection.
    if (!params.isEmpty()) kept_ = conn().takeKeptQuery(sql);
    if (kept_) {
      q_ = kept_;
      conn().noteStatementsSent();
    } else {
      own_ = std::make_unique<QSqlQuery>(openDatabase(sql));
      own_->setForwardOnly(true);
      q_ = own_.get();
      conn().noteStatementsSent(params.isEmpty() || conn().runsInProcess() ? 1 : 3);
      if (!params.isEmpty() && !q_->prepare(sql)) throw sqlFailure(q_->lastError(), sql);
    }
    bool ok;
    if (params.isEmpty()) {
      ok = q_->exec(sql);
    } else {
      for (int i = 0; i < params.size(); ++i) q_->bindValue(i, params.at(i));
      ok = q_->exec();
    }
    if (!ok) {
      const SqlError error = sqlFailure(q_->lastError(), sql);
      release();
      throw error;
    }
    if (forSelect && !conn().runsInProcess()) streaming = this;
  }
  ~Statement() {
    if (streaming == this) streaming = nullptr;
    if (d_) d_->reset();
    release();
  }

  bool next() {
    if (inRead_) return ++at_ < read_.rows.size();
    if (d_) {
      if (first_) {
        first_ = false;
        return pending_;
      }
      return pending_ && (pending_ = d_->step());
    }
    onRow_ = q_->next();
    if (!onRow_ && streaming == this) streaming = nullptr;
    return onRow_;
  }
  // The result's column names, lower case (the driver builds its record anew for every call:
  // read it once).
  QStringList columnNames() const {
    QStringList names;
    if (inRead_) {
      for (const QString& name : read_.names) names << name.toLower();
    } else if (d_) {
      for (int i = 0, n = d_->columnCount(); i < n; ++i) names << d_->columnName(i).toLower();
    } else {
      const QSqlRecord record = q_->record();
      for (int i = 0, n = record.count(); i < n; ++i) names << record.fieldName(i).toLower();
    }
    return names;
  }
  QVariant value(int i) const {
    if (inRead_) return read_.rows[at_].value(i);
    return d_ ? d_->value(i) : q_->value(i);
  }
  int changes() const { return inRead_ ? 0 : d_ ? d_->changes() : q_->numRowsAffected(); }

  // The row the read stands on and the rows after it, into memory; the read goes on from there.
  void takeTheRest() {
    streaming = nullptr;
    if (inRead_ || d_ || !q_) return;
    read_.names = columnNames();
    const int n = static_cast<int>(read_.names.size());
    const auto take = [this, n] {
      QVariantList row;
      row.reserve(n);
      for (int i = 0; i < n; ++i) row << q_->value(i);
      read_.rows.push_back(std::move(row));
    };
    if (onRow_) take();
    while (q_->next()) take();
    at_ = onRow_ ? 0 : size_t(-1);
    inRead_ = true;
    release();
  }

  // The current row, for the callers of scan().
  class View : public RowView {
   public:
    explicit View(const Statement& s) : s_(s) {}
    QVariant value(int i) const override { return s_.value(i); }
    double number(int i) const override {
      if (s_.d_) return s_.d_->number(i);
      const QVariant v = s_.value(i);
      return v.isNull() ? 0.0 : v.toDouble();
    }
    qlonglong integer(int i) const override {
      if (s_.d_) return s_.d_->integer(i);
      const QVariant v = s_.value(i);
      return v.isNull() ? 0 : v.toLongLong();
    }
    QString text(int i) const override {
      if (s_.d_) return s_.d_->text(i);
      const QVariant v = s_.value(i);
      return v.isNull() ? QString() : v.toString();
    }

   private:
    const Statement& s_;
  };

 private:
  void release() {
    if (kept_)
      conn().releaseKeptQuery(kept_);
    else if (q_)
      q_->finish();
    kept_ = nullptr;
    q_ = nullptr;
  }

  std::unique_ptr<QSqlQuery> own_;
  QSqlQuery* q_ = nullptr;
  QSqlQuery* kept_ = nullptr;
  SqliteStatement* d_ = nullptr;
  // A read sent with the waiting writes, or one that gave way to another statement: its rows,
  // whole, and the current one.
  Connection::ReadRows read_;
  bool inRead_ = false;
  size_t at_ = size_t(-1);
  bool onRow_ = false;  // the driver's read stands on a row
  bool pending_ = false;
  bool first_ = true;
};

}  // namespace

// ---------------------------------------------------------------------------
int Rows::column(const QString& name) const {
  const int i = names_.indexOf(name.toLower());
  if (i < 0) throw SqlError(QStringLiteral("字段不存在：") + name);
  return i;
}
QString Rows::str(int row, int col) const {
  const QVariant& v = data_[row][col];
  return v.isNull() ? QString() : v.toString();
}
QString Rows::str(int row, const QString& name) const { return str(row, column(name)); }
double Rows::num(int row, int col) const {
  const QVariant& v = data_[row][col];
  return v.isNull() ? 0.0 : v.toDouble();
}
double Rows::num(int row, const QString& name) const { return num(row, column(name)); }
qlonglong Rows::integer(int row, int col) const {
  const QVariant& v = data_[row][col];
  if (v.isNull()) return 0;
  bool ok = false;
  const qlonglong n = v.toLongLong(&ok);
  return ok ? n : static_cast<qlonglong>(std::llround(v.toDouble()));
}
qlonglong Rows::integer(int row, const QString& name) const { return integer(row, column(name)); }
void Rows::keepFirst(int rows) {
  if (size() > rows) data_.resize(static_cast<size_t>(rows));
}
void Rows::dropFirstColumn() {
  if (names_.isEmpty()) return;
  names_.removeFirst();
  for (QVariantList& row : data_) row.removeFirst();
}

Connection& conn() { return dm().ADOConn; }

int exec(const QString& sql, const QVariantList& params) {
  Statement s(sql, params, false);
  return s.changes();
}

// write() and writeAfterReadAhead().
static void writeWaiting(const QString& sql, const QVariantList& params, bool afterReadAhead) {
  if (conn().runsInProcess() || conn().transactionDepth() == 0) {
    exec(sql, params);
    return;
  }
  countStatement(sql);
  if (afterReadAhead)
    conn().execDeferredAfterReadAhead(sql, params);
  else
    conn().execDeferred(sql, params);
}

void write(const QString& sql, const QVariantList& params) { writeWaiting(sql, params, false); }

void writeAfterReadAhead(const QString& sql, const QVariantList& params) { writeWaiting(sql, params, true); }

void writeEach(const QString& sql, const std::vector<QVariantList>& rows, std::vector<size_t>* unchanged) {
  if (rows.empty()) return;
  if (!conn().runsInProcess()) {
    for (size_t r = 0; r < rows.size(); ++r) {
      if (!unchanged)
        write(sql, rows[r]);
      else if (exec(sql, rows[r]) == 0)
        unchanged->push_back(r);
    }
    return;
  }
  conn().flushWrites();
  DirectStatement st(sql);
  for (size_t r = 0; r < rows.size(); ++r) {
    const QVariantList& row = rows[r];
    checkBoundValues(sql, row);
    st.noteRun();
    st.bindAll(row);
    st.step();
    if (unchanged && st.changes() == 0) unchanged->push_back(r);
    st.reset();
  }
}

QString scalar(const QString& sql, const QVariantList& params) {
  Statement s(sql, params, true);
  if (!s.next()) return {};
  const QVariant v = s.value(0);
  return v.isNull() ? QString() : v.toString();
}

double scalarNum(const QString& sql, const QVariantList& params) {
  Statement s(sql, params, true);
  if (!s.next()) return 0.0;
  const QVariant v = s.value(0);
  return v.isNull() ? 0.0 : v.toDouble();
}

bool exists(const QString& sql, const QVariantList& params) {
  Statement s(sql, params, true);
  return s.next();
}

Rows select(const QString& sql, const QVariantList& params) {
  Statement s(sql, params, true);
  Rows rows(s.columnNames());
  const int n = static_cast<int>(rows.names().size());
  while (s.next()) {
    QVariantList row;
    row.reserve(n);
    for (int i = 0; i < n; ++i) row << s.value(i);
    rows.append(std::move(row));
  }
  return rows;
}

void scan(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& row) {
  Statement s(sql, params, true);
  const Statement::View view(s);
  while (s.next()) row(view);
}

namespace {

// A row of a read taken whole as the server's text.
class TextRow : public RowView {
 public:
  explicit TextRow(const Connection::TextCells& cells) : cells_(cells) {}
  void at(int row) { row_ = row; }
  QVariant value(int i) const override { return cells_.isNull(row_, i) ? QVariant() : QVariant(text(i)); }
  double number(int i) const override {
    const std::string_view c = cells_.cell(row_, i);
    double d = 0;
    if (cells_.isNull(row_, i) || std::from_chars(c.data(), c.data() + c.size(), d).ec != std::errc()) return 0.0;
    return d;
  }
  qlonglong integer(int i) const override {
    const std::string_view c = cells_.cell(row_, i);
    qlonglong n = 0;
    const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), n);
    if (ec == std::errc() && end == c.data() + c.size()) return n;
    return static_cast<qlonglong>(std::llround(number(i)));
  }
  QString text(int i) const override {
    const std::string_view c = cells_.cell(row_, i);
    return QString::fromUtf8(c.data(), static_cast<qsizetype>(c.size()));
  }

 private:
  const Connection::TextCells& cells_;
  int row_ = 0;
};

}  // namespace

void scanWhole(const QString& sql, const QVariantList& params, const std::function<void(const RowView&)>& row) {
  if (conn().runsInProcess()) {
    scan(sql, params, row);
    return;
  }
  countStatement(sql);
  if (streaming) streaming->takeTheRest();
  conn().readText(sql, params, [&row](const Connection::TextCells& cells) {
    TextRow view(cells);
    for (int i = 0, n = cells.rows(); i < n; ++i) {
      view.at(i);
      row(view);
    }
  });
}

bool scanAhead(const QString& sql, const std::function<void(const RowView&)>& look, const std::function<bool()>& fits,
               const std::function<void(const RowView&)>& row) {
  if (!rowsAheadWait(sql)) return false;
  bool taken = false;
  conn().takeReadAhead(sql, [&](const Connection::TextCells& cells) {
    TextRow view(cells);
    const int n = cells.rows();
    for (int i = 0; i < n; ++i) {
      view.at(i);
      look(view);
    }
    if (!fits()) return;
    // Counted as the read it stands for.
    countStatement(sql);
    taken = true;
    for (int i = 0; i < n; ++i) {
      view.at(i);
      row(view);
    }
  });
  return taken;
}

RepeatedStatement::RepeatedStatement(const QString& sql) : sql_(sql) {
  conn().flushWrites();
  q_ = std::make_unique<QSqlQuery>(openDatabase(sql));
  q_->setForwardOnly(true);
  if (!q_->prepare(sql)) throw sqlFailure(q_->lastError(), sql);
  if (!conn().runsInProcess()) conn().noteStatementsSent(2);  // PREPARE and DEALLOCATE
}

RepeatedStatement::~RepeatedStatement() = default;

void RepeatedStatement::bind(int index, const QVariant& value) {
  checkStorableValues({value});
  q_->bindValue(index, value);
}

int RepeatedStatement::exec() {
  countStatement(sql_);
  conn().flushWrites();
  conn().noteStatementsSent();
  if (!q_->exec()) {
    const SqlError error = sqlFailure(q_->lastError(), sql_);
    q_->finish();
    throw error;
  }
  const int n = q_->numRowsAffected();
  q_->finish();
  return n;
}

QString DirectStatement::boundRowsTable(const QString& alias) { return QStringLiteral("bound_rows(?) ") + alias; }

DirectStatement::DirectStatement(const QString& sql) : sql_(sql) {
  if (activeCache && activeCache->sqlite) {
    stmt_ = &conn().preparedStatement(sql);
  } else {
    own_ = std::make_unique<SqliteStatement>(conn(), sql);
    stmt_ = own_.get();
  }
}

DirectStatement::~DirectStatement() {
  if (!stmt_) return;
  stmt_->reset();
  stmt_->clearBindings();  // a statement kept prepared holds nothing of its last run
}

void DirectStatement::noteRun() {
  countStatement(sql_);
  conn().noteStatementsSent();
}

void DirectStatement::bindAll(const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i) bindDirect(*stmt_, i, values.at(i));
}
void DirectStatement::bind(int index, qint64 value) { stmt_->bind(index, value); }
void DirectStatement::bind(int index, const QString& value) { stmt_->bind(index, value); }
void DirectStatement::bind(int index, const BoundRows& rows) { stmt_->bind(index, rows); }
bool DirectStatement::step() { return stmt_->step(); }
void DirectStatement::reset() { stmt_->reset(); }
double DirectStatement::number(int column) const { return stmt_->number(column); }
qint64 DirectStatement::integer(int column) const { return stmt_->integer(column); }
QByteArrayView DirectStatement::bytes(int column) const { return stmt_->bytes(column); }
int DirectStatement::changes() const { return stmt_->changes(); }
qint64 DirectStatement::lastInsertRowid() const { return stmt_->lastInsertRowid(); }

void readAhead(const QString& sql, const QVariantList& params) {
  if (!conn().runsInProcess()) conn().readAhead(sql, params);
}

bool rowsAheadWait(const QString& sql) { return !conn().runsInProcess() && conn().readAheadWaits(sql); }

StatementScope::StatementScope() {
  if (activeCache) return;
  owner_ = true;
  activeCache = new ScopeState;
  activeCache->sqlite = conn().isOpen() && conn().runsInProcess();
  // No kept statement is running between scopes.
  if (conn().preparedStatementCount() > kMaxKeptStatements) conn().dropPreparedStatements();
}

StatementScope::~StatementScope() {
  if (!owner_) return;
  delete activeCache;
  activeCache = nullptr;
}

void noteLedgerRows(const QString& table, int rows) {
  Connection& c = conn();
  if (c.runsInProcess() || rows <= 0) return;
  constexpr int kLookEvery = 64;
  // By the connection's target (a connection opened anew on another set starts again) and by
  // thread, as connections are.
  thread_local QHash<QString, int> noted;
  int& n = noted[c.target() + QLatin1Char('\n') + table];
  const int before = n / kLookEvery;
  n += rows;
  if (n / kLookEvery == before) return;
  // The pages PostgreSQL last counted against the table's size now.
  const QString grown = c.scalar(
      QStringLiteral("select count(*) from pg_class where oid=cast(? as regclass) and pg_relation_size(oid)>="
                     "2*cast(current_setting('block_size') as bigint)*greatest(relpages,1)"),
      {table});
  if (grown == QLatin1String("1")) c.exec(QStringLiteral("analyze ") + table);
}

namespace {

// Rows of values bound into one statement on SQLite and read back as the table v: the
// column k (the row's position, from 0) and the columns `names`.  The values are bound one by
// one in a VALUES list whose length is rounded up to a power of two (the table leaves the
// filling rows out), so a few statement texts serve every count and stay prepared: cheaper
// than a JSON list, whose every value is parsed again where the statement reads it.  Answers
// "" when the rows are more than one list takes (kMaxValueRows): bind them otherwise.  The
// select has no brackets and no name.
constexpr int kMaxValueRows = 256;
QString valuesSelect(const std::vector<QVariantList>& rows, const QStringList& names, QVariantList& params);
// An array literal of texts (each quoted), for a list bound as one parameter where the
// connection binds arrays.  With `keepNulls` a null text is a null element rather than an
// empty text.
QString textArray(const QStringList& items, bool keepNulls = false);

// Appends the number as sqlNum() writes it (at most 8 decimals, no trailing zero, 0 for -0 and
// for what is not finite): a back-dated walk sends thousands of them.  The standard library
// rounds a value lying exactly halfway at the ninth decimal to even where sqlNum() rounds it
// away from zero; only a value that is an odd number of 512ths lies there, and sqlNum() writes
// those.
void appendNumber(QByteArray& out, double value) {
  if (!std::isfinite(value)) value = 0;
  // Below 10^7 a value within 0.4 of a whole number of 10^-8 (a value kept to 8 decimals, as
  // every running column is) rounds to that number whatever its last binary digits: its digits
  // are written as whole numbers, several times faster.
  if (std::fabs(value) < 1e7) {
    const double scaled = value * 1e8, whole = std::round(scaled);
    if (std::fabs(scaled - whole) < 0.4) {
      const long long units = std::llabs(static_cast<long long>(whole));
      if (units == 0) {
        out += '0';
        return;
      }
      char digits[32];
      char* at = digits;
      if (whole < 0) *at++ = '-';
      at = std::to_chars(at, digits + sizeof digits, units / 100000000).ptr;
      long long fraction = units % 100000000;
      if (fraction != 0) {
        int width = 8;
        for (; fraction % 10 == 0; --width) fraction /= 10;
        char tail[8];
        const char* end = std::to_chars(tail, tail + sizeof tail, fraction).ptr;
        *at++ = '.';
        for (int pad = width - static_cast<int>(end - tail); pad > 0; --pad) *at++ = '0';
        for (const char* c = tail; c < end; ++c) *at++ = *c;
      }
      out.append(digits, at - digits);
      return;
    }
  }
  const double halves = std::ldexp(value, 9);
  char buffer[64];
  const auto [end, ec] = halves == std::trunc(halves) && std::fmod(halves, 2.0) != 0
                             ? std::to_chars_result{buffer, std::errc::value_too_large}
                             : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
  if (ec != std::errc()) {
    out += sqlNum(value).toLatin1();
    return;
  }
  const char* last = end;
  while (last[-1] == '0') --last;
  if (last[-1] == '.') --last;
  if (last - buffer == 2 && buffer[0] == '-' && buffer[1] == '0') {
    out += '0';
    return;
  }
  out.append(buffer, last - buffer);
}

// An array literal of `n` numbers or whole numbers, `at(i)` the i-th.
template <class At>
QString numberArray(size_t n, bool whole, const At& at) {
  QByteArray out;
  out.reserve(static_cast<qsizetype>(n) * (whole ? 8 : 16) + 2);
  out += '{';
  for (size_t i = 0; i < n; ++i) {
    if (i > 0) out += ',';
    if (whole)
      out += QByteArray::number(static_cast<qlonglong>(at(i)));
    else
      appendNumber(out, static_cast<double>(at(i)));
  }
  out += '}';
  return QString::fromLatin1(out);
}

QString arrayCast(RowsColumn::Type type) {
  return type == RowsColumn::Type::Text      ? QStringLiteral("cast(? as text[])")
         : type == RowsColumn::Type::Integer ? QStringLiteral("cast(? as bigint[])")
                                             : QStringLiteral("cast(? as numeric[])");
}

QString unnestTable(const QStringList& casts, const QStringList& names, const QString& alias) {
  return QStringLiteral("unnest(") + casts.join(QLatin1Char(',')) + QStringLiteral(") with ordinality as ") + alias +
         QLatin1Char('(') + names.join(QLatin1Char(',')) + QStringLiteral(",k)");
}

}  // namespace

QString rowsTable(const std::vector<RowsColumn>& columns, const std::vector<QVariantList>& rows, const QString& alias,
                  QVariantList& params) {
  QStringList names;
  for (const RowsColumn& c : columns) names << c.name;
  if (conn().bindsArrays()) {
    QStringList casts;
    for (size_t c = 0; c < columns.size(); ++c) {
      const RowsColumn::Type type = columns[c].type;
      const auto at = [&](size_t i) -> const QVariant& { return rows[i][static_cast<qsizetype>(c)]; };
      if (type == RowsColumn::Type::Text) {
        QStringList items;
        for (size_t i = 0; i < rows.size(); ++i) items << at(i).toString();
        // A null text stays NULL, as it binds in a VALUES list.
        params << textArray(items, true);
      } else if (type == RowsColumn::Type::Integer) {
        params << numberArray(rows.size(), true, [&](size_t i) { return at(i).toLongLong(); });
      } else {
        params << numberArray(rows.size(), false, [&](size_t i) { return at(i).toDouble(); });
      }
      casts << arrayCast(type);
    }
    return unnestTable(casts, names, alias);
  }
  const QString select = valuesSelect(rows, names, params);
  if (!select.isEmpty()) return QLatin1Char('(') + select + QStringLiteral(") ") + alias;
  QJsonArray list;
  for (const QVariantList& row : rows) {
    QJsonArray values;
    for (const QVariant& v : row)
      values.append(v.typeId() == QMetaType::QString && v.toString().isNull() ? QJsonValue() : QJsonValue::fromVariant(v));
    list.append(values);
  }
  params << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
  QString read = QStringLiteral("key as k");
  for (qsizetype c = 0; c < names.size(); ++c)
    read += QStringLiteral(",value->>") + QString::number(c) + QStringLiteral(" as ") + names[c];
  return QStringLiteral("(select ") + read + QStringLiteral(" from json_each(?)) ") + alias;
}

QString rowsTable(const BoundRows& rows, const QString& alias, QVariantList& params) {
  const QStringList names{QStringLiteral("id"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                          QStringLiteral("d"), QStringLiteral("e")};
  const size_t n = rows.ids.size();
  if (conn().bindsArrays()) {
    QStringList casts{arrayCast(RowsColumn::Type::Integer)};
    params << numberArray(n, true, [&](size_t i) { return rows.ids[i]; });
    for (size_t c = 0; c < BoundRows::kWidth; ++c) {
      params << numberArray(n, false, [&](size_t i) { return rows.values[i * BoundRows::kWidth + c]; });
      casts << arrayCast(RowsColumn::Type::Number);
    }
    return unnestTable(casts, names, alias);
  }
  std::vector<RowsColumn> columns{{names[0], RowsColumn::Type::Integer}};
  for (size_t c = 1; c < static_cast<size_t>(names.size()); ++c) columns.push_back({names[qsizetype(c)], RowsColumn::Type::Number});
  std::vector<QVariantList> list;
  list.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    QVariantList row{QVariant(static_cast<qlonglong>(rows.ids[i]))};
    for (size_t c = 0; c < BoundRows::kWidth; ++c) row << rows.values[i * BoundRows::kWidth + c];
    list.push_back(std::move(row));
  }
  return rowsTable(columns, list, alias, params);
}

namespace {

// The text with each v.<name> of `names` a '?'; `order` gets, for each '?', the position of the
// name it stands for.
QString boundByRow(const QString& text, const QStringList& names, std::vector<int>& order) {
  QString out;
  out.reserve(text.size());
  const auto identifier = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
  qsizetype i = 0;
  while (i < text.size()) {
    if (text.at(i) == QLatin1Char('v') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('.') &&
        (i == 0 || !identifier(text.at(i - 1)))) {
      qsizetype end = i + 2;
      while (end < text.size() && identifier(text.at(end))) ++end;
      const int at = static_cast<int>(names.indexOf(text.mid(i + 2, end - i - 2)));
      if (at >= 0) {
        out += QLatin1Char('?');
        order.push_back(at);
        i = end;
        continue;
      }
    }
    out += text.at(i++);
  }
  return out;
}

// The update of one row, its values bound by position: its text and, for each '?', the column.
QString updateByRow(const RowsUpdate& u, const QStringList& names, std::vector<int>& order) {
  // The set first, then the condition: the values are bound in the order of the text.
  const QString set = boundByRow(u.set, names, order);
  const QString match = boundByRow(u.match, names, order);
  return QStringLiteral("update ") + u.table + QStringLiteral(" set ") + set + QStringLiteral(" where ") + match;
}

// The update of every row at once, joined to the rows' table `rows` (named v).
QString updateJoined(const RowsUpdate& u, const QString& rows, QVariantList& params) {
  params += u.narrowParams;
  return QStringLiteral("update ") + u.table + QStringLiteral(" set ") + u.set + QStringLiteral(" from ") + rows +
         QStringLiteral(" where ") + u.match + (u.narrow.isEmpty() ? QString() : QStringLiteral(" and ") + u.narrow);
}

// A walk of this many rows or fewer (a document of today, appended after its date's last row)
// rewrites them one statement each.
constexpr size_t kRowByRow = 4;

}  // namespace

void updateRows(const RowsUpdate& update, const std::vector<QVariantList>& rows, std::vector<size_t>* unchanged) {
  if (rows.empty()) return;
  QStringList names;
  for (const RowsColumn& c : update.columns) names << c.name;
  if (conn().runsInProcess()) {
    std::vector<int> order;
    const QString sql = updateByRow(update, names, order);
    std::vector<QVariantList> bound;
    bound.reserve(rows.size());
    for (const QVariantList& row : rows) {
      QVariantList values;
      values.reserve(static_cast<qsizetype>(order.size()));
      for (int at : order) values << row.at(at);
      bound.push_back(std::move(values));
    }
    writeEach(sql, bound, unchanged);
    return;
  }
  QVariantList params;
  const QString table = rowsTable(update.columns, rows, QStringLiteral("v"), params);
  const QString sql = updateJoined(update, table, params);
  write(sql, params);
}

void updateRows(const RowsUpdate& update, const BoundRows& rows) {
  const size_t n = rows.ids.size();
  if (n == 0) return;
  const QStringList names{QStringLiteral("id"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                          QStringLiteral("d"), QStringLiteral("e")};
  if (n <= kRowByRow) {
    std::vector<int> order;
    const QString sql = updateByRow(update, names, order);
    for (size_t i = 0; i < n; ++i) {
      QVariantList values;
      for (int at : order)
        values << (at == 0 ? QVariant(static_cast<qlonglong>(rows.ids[i]))
                           : QVariant(rows.values[i * BoundRows::kWidth + size_t(at - 1)]));
      write(sql, values);
    }
    return;
  }
  if (conn().runsInProcess()) {
    DirectStatement statement(QStringLiteral("update ") + update.table + QStringLiteral(" set ") + update.set +
                              QStringLiteral(" from ") + DirectStatement::boundRowsTable(QStringLiteral("v")) + QStringLiteral(" where ") + update.match);
    statement.noteRun();
    statement.bind(0, rows);
    statement.step();
    return;
  }
  QVariantList params;
  const QString table = rowsTable(rows, QStringLiteral("v"), params);
  const QString sql = updateJoined(update, table, params);
  write(sql, params);
}

QString rowsWithNewIds(const QString& table, const QString& rows) {
  if (conn().bindsArrays())
    // Drawn from the table's own sequence, one a row in the order of k.
    return QStringLiteral("(select nextval(pg_get_serial_sequence('") + table + QStringLiteral("','id')) as i,v.* from ") +
           rows + QStringLiteral(" order by v.k) v");
  // One after the highest id the table ever gave (k counts from 0); the writer holds the
  // database, so no other connection takes them in between.
  return QStringLiteral("(select b.n+v.k+1 as i,v.* from ") + rows +
         QStringLiteral(" cross join (select max(coalesce((select seq from sqlite_sequence where name='") + table +
         QStringLiteral("'),0),coalesce((select max(id) from ") + table + QStringLiteral("),0)) as n) b) v");
}

namespace {

QString textArray(const QStringList& items, bool keepNulls) {
  QString out = QStringLiteral("{");
  for (const QString& item : items) {
    if (out.size() > 1) out += QLatin1Char(',');
    if (keepNulls && item.isNull()) {
      out += QStringLiteral("NULL");
      continue;
    }
    QString quoted = item;
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    out += QLatin1Char('"') + quoted + QLatin1Char('"');
  }
  return out + QLatin1Char('}');
}

QString valuesSelect(const std::vector<QVariantList>& rows, const QStringList& names, QVariantList& params) {
  const int n = static_cast<int>(rows.size());
  if (n > kMaxValueRows) return {};
  int listRows = 4;
  while (listRows < n) listRows *= 2;
  const int width = static_cast<int>(names.size()) + 1;
  // The texts come from code: a few lists of a few lengths.
  thread_local QHash<QString, QString> texts;
  const QString key = names.join(QLatin1Char(',')) + QLatin1Char(':') + QString::number(listRows);
  QString& sql = texts[key];
  if (sql.isEmpty()) {
    QString row = QStringLiteral("(?");
    for (int c = 1; c < width; ++c) row += QStringLiteral(",?");
    row += QLatin1Char(')');
    sql = QStringLiteral("select column1 as k");
    for (int c = 1; c < width; ++c)
      sql += QStringLiteral(",column") + QString::number(c + 1) + QStringLiteral(" as ") + names[c - 1];
    sql += QStringLiteral(" from (values ");
    for (int i = 0; i < listRows; ++i) {
      if (i > 0) sql += QLatin1Char(',');
      sql += row;
    }
    sql += QStringLiteral(") where column1 is not null");
  }
  params.reserve(params.size() + listRows * width);
  for (int i = 0; i < n; ++i) {
    params << QVariant(static_cast<qlonglong>(i));
    const QVariantList& r = rows[static_cast<size_t>(i)];
    for (int c = 1; c < width; ++c) params << r.value(c - 1);
  }
  for (int i = n * width; i < listRows * width; ++i) params << QVariant();
  return sql;
}

}  // namespace

namespace testhooks {
void failAtStatement(int n) {
  failAt = n;
  statementCounter = 0;
}
int statementsRun() { return statementCounter; }
void resetStatementCount() { statementCounter = 0; }
}  // namespace testhooks

}  // namespace books
