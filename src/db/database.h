#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <vector>

// The connection layer.  An account set is one SQLite file (WAL, busy timeout) or a
// PostgreSQL database named by a "postgresql://" locator; both take the same SQL text.
// Every failed statement raises SqlError with the driver's message: nothing fails silently.

class SqlError : public std::runtime_error {
 public:
  explicit SqlError(const QString& message, const QString& statement = {}, const QString& code = {});
  const QString& message() const { return message_; }
  const QString& statement() const { return statement_; }
  // The driver's error code: the SQLSTATE on PostgreSQL ("40001", "40P01"), SQLite's result
  // code as text; "" for errors raised by this program.
  const QString& code() const { return code_; }
  // True for a failure that running the whole unit of work again may cure: a serialisation
  // failure or a deadlock on PostgreSQL, a busy or locked database on SQLite.
  bool isTransient() const;
  // True when the unit's commit may have been made though it was not confirmed (the connection
  // to the server broke while it committed or while it waited for the flush; the code is
  // "08007", the SQL standard's "transaction resolution unknown"): never run again.
  bool commitMayStand() const { return code_ == QLatin1String("08007"); }

 private:
  QString message_;
  QString statement_;
  QString code_;
};

// The one message of a commit whose outcome is unknown (SqlError::commitMayStand): the document
// may have been posted, and the operator looks it up before entering it again.
QString commitOutcomeUnknownMessage();

class QSqlError;
// The SqlError of a failed QtSql call: the driver's message and its error code.
SqlError sqlFailure(const QSqlError& error, const QString& statement);

enum class Engine { SQLite, PostgreSQL };

class SqliteStatement;
class WriterTurns;

// True when the text names a PostgreSQL database ("postgresql://user:pw@host:port/db?schema=s").
bool isPostgresLocator(const QString& nameOrLocator);

class Connection {
 public:
  explicit Connection(QString connectionName);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens a SQLite file.  A missing file is an error unless createIfMissing is set.
  void openSqliteFile(const QString& path, bool createIfMissing = false);
  // Whether opening a PostgreSQL locator whose schema is missing makes the schema (building
  // a set, tests) or is an error (signing in, joining, backing up: a mistyped or removed
  // schema must not turn into a fresh empty one).
  enum class SchemaMode { CreateIfMissing, MustExist };
  // Opens a PostgreSQL database from its locator.  A locator without a password takes the
  // one typed during this run, else the client's password file.
  void openPostgres(const QString& locator, SchemaMode mode = SchemaMode::CreateIfMissing);
  // A path opens SQLite (which must exist), a locator opens PostgreSQL.
  void open(const QString& pathOrLocator, bool createIfMissing = false);
  void close();
  // SQLite: brings the planner's statistics up to date where the tables used on this
  // connection lack them or have grown well past them (PRAGMA optimize, each table's look
  // bounded by analysis_limit), outside a transaction; a set that is locked by another desk
  // keeps what it has.  Closing does it too.  Nothing on PostgreSQL, whose server keeps its
  // own.
  void refreshPlannerStatistics();

  bool isOpen() const;
  Engine engine() const { return engine_; }
  bool isSqlite() const { return engine_ == Engine::SQLite; }

  // What the engine does well, for the rules that shape their statements by it (they never
  // ask which engine it is).
  // Statements run inside this process (SQLite): a statement kept prepared and stepped once a
  // row costs less than one statement over a list of rows, and nothing is gained by holding
  // writes back or sending reads ahead (each statement is no round trip).
  bool runsInProcess() const { return engine_ == Engine::SQLite; }
  // An array binds as one value and unnest() reads it back as rows (PostgreSQL): many rows go
  // to one statement as one parameter a column, where a VALUES list binds every value.
  bool bindsArrays() const { return engine_ == Engine::PostgreSQL; }
  // Numbers are stored as exact decimals (PostgreSQL's numeric), so a stored balance plus a
  // change is exactly what a running sum gives; SQLite keeps binary floating point.
  bool storesExactDecimals() const { return engine_ == Engine::PostgreSQL; }
  // A join may read a subquery once per row of its left side (LATERAL): PostgreSQL.
  bool joinsLateral() const { return engine_ == Engine::PostgreSQL; }
  // Groups are hashed in memory rather than sorted (PostgreSQL): a wide CASE under the sums
  // costs less than sorting the rows by more keys.  SQLite sorts, where more, smaller groups
  // first are cheaper.
  bool groupsByHashing() const { return engine_ == Engine::PostgreSQL; }
  // "column like ? escape '\'" that ignores the case of letters, for a pattern of lower-case
  // text (likeContaining of it).  SQLite's LIKE already ignores the case of ASCII letters, the
  // only ones its lower() folds, so lower() there would only cost time; PostgreSQL's LIKE
  // compares the case, so the column is lower-cased first.
  QString likeIgnoringCase(const QString& column) const;
  // The file path or locator this connection was opened on.
  const QString& target() const { return target_; }
  const QString& name() const { return name_; }
  QSqlDatabase db() const;

  // Runs a statement without a result set; raises SqlError on failure.
  void exec(const QString& sql, const QVariantList& params = {});
  // First field of the first row as text; "" when there is no row or the value is empty.
  // Inside a PostgreSQL transaction it goes with what waits (see readAfterWrites).
  QString scalar(const QString& sql, const QVariantList& params = {});
  // Runs a statement whose failure is expected and harmless (a probe for a column);
  // inside a transaction it is fenced by a savepoint so that PostgreSQL goes on.
  bool probe(const QString& sql);
  // Names of the tables of the database (lower case, sorted).
  QStringList tables();
  // Names of a table's columns in creation order (empty when the table is missing).
  QStringList columns(const QString& table);

  int transactionDepth() const { return depth_; }
  // PostgreSQL: whether a unit that wrote commits without waiting for the server's flush and
  // then waits for it outside the writer lock (see begin()): a server that flushes commits,
  // where this login may log the message it waits on and the shop kept the early commit.
  bool commitsEarly() const { return flushAfterCommit_; }

  // A write whose outcome nobody reads (no rows, no count of rows changed).  On PostgreSQL
  // inside a transaction it waits on the connection and goes to the server with the next
  // statement that is not such a write, or with the commit, in one round trip (the client
  // library's pipeline); elsewhere it runs at once.  Its values are checked as every bound
  // statement's are before it waits, and a failure of the server's surfaces as an SqlError
  // at that next statement or commit, inside the same transaction.
  void execDeferred(const QString& sql, const QVariantList& params = {});
  // Sends the waiting writes, if any, and the start of the transaction when it still waits
  // (see begin()); every statement of the connection calls it first.
  void flushWrites() {
    ahead_.reset();
    aheadRows_.reset();
    releaseAfterAhead();
    if (!deferred_.empty() || !start_.empty()) sendWrites({});
  }
  // A read's rows, whole: column names as the server gives them, and the values as the SQL
  // module gives them (a number as a double, a whole number as an integer, a truth value as
  // a bool, text as text).
  struct ReadRows {
    QStringList names;
    std::vector<QVariantList> rows;
  };
  // A read of the posting's own statements while writes (or the transaction's start) wait: it
  // goes to the server after them, in the same round trip, and its rows come back whole into
  // `out`; when it is the read ahead that waits (the same text and values), its rows come
  // without a round trip.  False when nothing waits (the caller runs the read as usual).  A failure of a write or of the read is
  // raised as an SqlError, the first one.
  bool readAfterWrites(const QString& sql, const QVariantList& params, ReadRows& out);
  // A read's cells as the server writes them (numbers in its decimal text), valid while the
  // caller's function runs.
  class TextCells {
   public:
    virtual ~TextCells() = default;
    virtual int rows() const = 0;
    virtual bool isNull(int row, int column) const = 0;
    virtual std::string_view cell(int row, int column) const = 0;
  };
  // A PostgreSQL read of many rows in one round trip, after the waiting writes if any, whose
  // cells `take` reads as text: a walk over a long history reads a thousand rows and more, and
  // making a value of the SQL module of each cell cost more than the server's reading them.
  // A failure of a write or of the read is raised as an SqlError, the first one, before
  // `take` runs.
  void readText(const QString& sql, const QVariantList& params, const std::function<void(const TextCells&)>& take);
  // A PostgreSQL read of a transaction sent before it is needed: it goes to the server right
  // after the transaction's next read (readAfterWrites or readText), in the same round trip,
  // and its rows wait for takeReadAhead() with the same text.  They wait only while nothing
  // else is written or sent, so they are what the read would answer when it is taken; a read
  // ahead that the next round trip does not carry is dropped.  Elsewhere it does nothing.
  void readAhead(const QString& sql, const QVariantList& params);
  // Whether the rows of a read ahead with this text wait.
  bool readAheadWaits(const QString& sql) const;
  // A write of the transaction that waits until the rows read ahead are taken, and goes to the
  // server after them: the caller vouches that the read ahead reads nothing it changes.  Any
  // other statement first (a write, or a read that is not the read ahead) sends it before
  // itself, in the order it was written, as execDeferred() would have.
  void execDeferredAfterReadAhead(const QString& sql, const QVariantList& params);
  // The rows of the read ahead with this text, as readText gives them, once: false when none
  // wait (none was sent, or a statement has been sent or written since).
  bool takeReadAhead(const QString& sql, const std::function<void(const TextCells&)>& take);

  // Statements sent to the engine on this connection since it opened (on PostgreSQL each one
  // a round trip to the server: a PREPARE, an EXECUTE, a DEALLOCATE or a plain statement);
  // the benchmarks read it to show how many a unit of work costs.
  qint64 statementsSent() const { return sent_; }
  void noteStatementsSent(int n = 1) { sent_ += n; }

  // A statement of this SQLite connection, prepared at its first use and kept until the
  // connection closes: a posting runs the same few dozen statements for every document, and
  // preparing them anew each time costs as much as running them.  The caller resets it after
  // use; nothing else may hold it across a call that could drop the statements.
  SqliteStatement& preparedStatement(const QString& sql);
  // Finalizes the kept statements (closing does it too).  Only while none of them is running.
  void dropPreparedStatements();
  int preparedStatementCount() const;

  // A bound statement of this PostgreSQL connection, prepared on the server at its first use
  // and kept until the connection closes: each run is then one round trip (EXECUTE) instead of
  // three (PREPARE, EXECUTE, DEALLOCATE).  Null on SQLite, and while the same text is still
  // running for another caller (who reads its rows and runs it again meanwhile); the caller
  // then prepares its own.  Give it back with releaseKeptQuery() once its rows are read.
  QSqlQuery* takeKeptQuery(const QString& sql);
  void releaseKeptQuery(QSqlQuery* query);

 private:
  friend class Transaction;
  void begin();
  void commitLevel();
  void rollbackLevel();
  struct DeferredWrite;
  // The transaction's start when it waits, the waiting writes, then `read` (its rows into
  // `out`, or its cells to `take`) and `tail` (a statement without values, "" for none) in one
  // pipeline; raises the first failure.
  void sendWrites(const QString& tail, const DeferredWrite* read = nullptr, ReadRows* out = nullptr,
                  const std::function<void(const TextCells&)>* take = nullptr);
  // PostgreSQL: whether the connection to the server is broken (or there is none).
  bool serverConnectionLost();
  // The PostgreSQL server's version number (150004 for 15.4), as the client library learnt it
  // when connecting; 0 without a server connection.
  int pgServerVersion();

  struct DeferredWrite {
    QString sql;      // as written, for the error
    QByteArray text;  // with $1, $2 … for the server
    std::vector<QByteArray> values;
    std::vector<bool> nulls;
  };
  // The statement with $1, $2 … and its values as text for the server.
  static DeferredWrite deferredOf(const QString& sql, const QVariantList& params);
  std::vector<DeferredWrite> deferred_;
  // The read ahead (readAhead()) until a round trip carries it, and its rows once it did.
  std::optional<DeferredWrite> ahead_;
  struct AheadRows;
  std::shared_ptr<AheadRows> aheadRows_;
  // The writes that wait for the rows read ahead to be taken (execDeferredAfterReadAhead).
  std::vector<DeferredWrite> afterAhead_;
  // They join the waiting writes.
  void releaseAfterAhead() {
    for (DeferredWrite& w : afterAhead_) deferred_.push_back(std::move(w));
    afterAhead_.clear();
  }
  // PostgreSQL: the outermost transaction's start (BEGIN, the writer lock, its settings) while
  // it waits for the transaction's first statement, to go to the server with it.
  std::vector<QString> start_;
  // The waiting writes' statements prepared on the server, by text: their names.
  std::unordered_map<std::string, std::string> pipelinePrepared_;
  int pipelineSerial_ = 0;
  QString name_;
  QString target_;
  Engine engine_ = Engine::SQLite;
  int depth_ = 0;
  // PostgreSQL: the server flushes a commit before it answers, so the outermost transaction
  // commits without waiting for the flush and awaitDurableCommit() waits after the lock is
  // given back (see begin()).
  bool flushAfterCommit_ = false;
  void awaitDurableCommit();
  qint64 sent_ = 0;
  // SQLite: the writers' turns of the file, and whether this connection's transaction holds one.
  std::shared_ptr<WriterTurns> turns_;
  bool turnHeld_ = false;
  void giveTurn();
  struct PreparedStatements;
  std::unique_ptr<PreparedStatements> prepared_;
};

// One unit of work.  The outermost transaction takes the account set's single writer lock
// at its start: BEGIN IMMEDIATE on SQLite; on PostgreSQL a transaction-scoped advisory lock
// keyed by the schema, taken before the first read (it goes to the server with the unit's
// first statement, so a wait for the lock, or its failure, comes at that statement).  So two operators never both read and
// then write, on one machine or on several, and everything read inside (running balances,
// counters, free numbers) is what the last writer committed.  Inner ones are savepoints.
// The outermost commit() returns once the commit is durable as the server keeps commits
// (on PostgreSQL the flush of a unit that wrote is awaited after the lock is given back).  When
// the connection breaks during the commit or that wait, commit() raises the SqlError of
// commitOutcomeUnknownMessage(), whose commitMayStand() is true and which is never retried.
// Destroyed without commit() it rolls back.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void commit();
  void rollback();

 private:
  Connection& conn_;
  bool open_ = true;
};

// A routine's unit of work that joins the caller's transaction when there is one (no
// savepoint of its own: a failure goes up to the caller, whose rollback undoes it) and is a
// Transaction of its own otherwise.  For the small steps every posting runs inside its
// transaction, where a savepoint would cost two round trips to a server and undo nothing the
// caller's rollback does not.
class JoinedTransaction {
 public:
  explicit JoinedTransaction(Connection& connection) {
    if (connection.transactionDepth() == 0) own_.emplace(connection);
  }
  void commit() {
    if (own_) own_->commit();
  }

 private:
  std::optional<Transaction> own_;
};

// Runs `action` (a whole unit of work that opens the outermost transaction itself) and runs
// it again, at most `attempts` times in all, when it fails with a transient error (see
// SqlError::isTransient) and no transaction of the caller is open around it; the last
// failure is raised.  The action must be safe to repeat: everything it wrote was rolled back.
template <typename Action>
auto retryTransient(Connection& connection, Action&& action, int attempts = 4) -> decltype(action()) {
  for (int attempt = 1;; ++attempt) {
    try {
      return action();
    } catch (const SqlError& e) {
      if (!e.isTransient() || attempt >= attempts || connection.transactionDepth() > 0) throw;
    }
  }
}

// A reusable statement slot: set a statement, open it, walk its rows, close it.
class Query {
 public:
  explicit Query(Connection* connection, QString defaultSql = {});
  ~Query();

  Connection* connection() const { return conn_; }

  // Closes the query and sets the statement (used as is); does not open it.
  void setSql(const QString& sql, const QVariantList& params = {});
  const QString& sql() const { return sql_.isEmpty() ? defaultSql_ : sql_; }
  void bind(const QVariantList& params) { params_ = params; }

  // Opens the statement as a result set positioned before the first row.
  void open();
  // Executes the statement without a result set.
  void exec();
  bool next();
  bool isOpen() const { return q_ != nullptr && open_; }
  void close();

  int fieldCount() const;
  QString fieldName(int index) const;
  int fieldIndex(const QString& field) const;
  QVariant value(int index) const;
  QVariant value(const QString& field) const;
  // Text of a field; NULL reads as "".
  QString str(const QString& field) const;
  QString str(int index) const;
  // Number of a field; NULL or empty reads as 0.
  double num(const QString& field) const;
  double num(int index) const;
  int integer(const QString& field) const;
  bool isNull(const QString& field) const;
  int rowsAffected() const;

 private:
  void prepareAndRun(bool forSelect);
  // The result's columns, read from the driver once per run: the driver builds the whole
  // record anew for every call, and a field read by name asked for it on every row.
  const QSqlRecord& record() const;

  Connection* conn_;
  QString defaultSql_;
  QString sql_;
  QVariantList params_;
  std::unique_ptr<QSqlQuery> q_;
  mutable std::optional<QSqlRecord> record_;
  bool open_ = false;
};

// A statement composed by a rule for a screen to run: SQL text from code and descriptions,
// every value bound.
struct Statement {
  QString sql;
  QVariantList params = {};
};

// The one check of every text bound to a statement, on both engines: a text holding NUL
// (U+0000) or half of a surrogate pair is refused (SqlError, one message) before the database
// sees it (PostgreSQL cannot take NUL at all, and SQLite would keep either as given).
void checkStorableText(const QString& text);
void checkStorableValues(const QVariantList& params);
// The refusal's message.
QString unstorableTextMessage();
// Every check of the values bound to a statement: the texts as above, and a text bound to a
// varchar(n) column of the schema by an INSERT's value list or an UPDATE's assignments is
// refused when it is longer than n characters (columnTooLongMessage), on both engines alike
// (PostgreSQL would refuse it in its own words, SQLite would keep it).
void checkBoundValues(const QString& sql, const QVariantList& params);
QString columnTooLongMessage(const QString& column, int length);

// Sets the database libraries up, once, before the program's first connection: an engine
// library that takes its settings only before it is first used gets them here (see
// configureSqliteLibrary).
void configureDatabaseLibraries();

// SQL text helpers for the places where SQL is composed as text.
// A text literal with its quotes doubled ('O''Brien').
QString sqlQuote(const QString& text);
// The LIKE pattern that finds `text` anywhere, its own % _ and \ taken literally, so that
// "A_1" finds "A_1" only; NUL and unpaired surrogate halves are left out (they are never
// stored).  Use it with the escape clause: "col like ? escape '\'".
QString likeContaining(const QString& text);
// An identifier in double quotes with its double quotes doubled ("my""schema").
QString sqlIdentifier(const QString& name);
// A number written with '.' whatever the locale, without exponent, at most 8 decimals.
QString sqlNum(double value);
