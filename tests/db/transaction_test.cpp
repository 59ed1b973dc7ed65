// The unit of work on both engines: the single writer lock a transaction takes at its
// start, the error codes that say a whole unit may be run again, the bounded retry, and the
// texts that are never spliced raw (LIKE keys, schema names).
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>
#include <chrono>
#include <optional>

#include "db/datamodule.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

class TransactionTest : public EngineDbTest {};
VERINTO_ENGINES(TransactionTest);

SqlError failureWithCode(const char* code) { return SqlError(QStringLiteral("x"), {}, QString::fromLatin1(code)); }

TEST(TransientErrors, OnlySerialisationDeadlockAndBusyAreWorthRunningAgain) {
  struct Case {
    const char* code;
    bool transient;
  };
  for (const Case& c : {Case{"40001", true}, Case{"40P01", true}, Case{"5", true}, Case{"6", true}, Case{"23505", false},
                        Case{"55P03", false}, Case{"", false}, Case{"1", false}})
    EXPECT_EQ(failureWithCode(c.code).isTransient(), c.transient) << c.code;
}

TEST_P(TransactionTest, ARetriedActionRunsAgainOnlyForTransientFailures) {
  Connection& conn = dm().ADOConn;
  int calls = 0;
  // Two serialisation failures, then success: three runs, the action's answer comes back.
  EXPECT_EQ(retryTransient(conn, [&] {
              if (++calls < 3) throw failureWithCode("40001");
              return 7;
            }),
            7);
  EXPECT_EQ(calls, 3);
  // A failure that repeating cannot cure reaches the caller at once.
  calls = 0;
  EXPECT_THROW(retryTransient(conn, [&] {
                 ++calls;
                 throw failureWithCode("23505");
               }),
               SqlError);
  EXPECT_EQ(calls, 1);
  // The number of runs is bounded; the last failure is raised.
  calls = 0;
  try {
    retryTransient(conn, [&] {
      ++calls;
      throw failureWithCode("40P01");
    });
    ADD_FAILURE() << "no failure raised";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.code(), QStringLiteral("40P01"));
  }
  EXPECT_EQ(calls, 4);
  // Inside a caller's transaction nothing is repeated: only the whole unit may be.
  calls = 0;
  {
    Transaction outer(conn);
    EXPECT_THROW(retryTransient(conn, [&] {
                   ++calls;
                   throw failureWithCode("40001");
                 }),
                 SqlError);
  }
  EXPECT_EQ(calls, 1);
}

// A text of several statements fails whole or not at all, whichever of its statements fails:
// PostgreSQL undoes the whole text and the failure is raised, SQLite refuses the text before
// any of it runs (it runs one statement at a time).
TEST_P(TransactionTest, ATextOfSeveralStatementsRaisesTheFailureOfAnyOfThem) {
  Connection& conn = dm().ADOConn;
  struct Case {
    const char* name;
    const char* sql;
    const char* postgresCode;
  };
  const Case cases[] = {
      {"the first fails", "select 1/0; create table jxc_a (id integer); create table jxc_b (id integer)", "22012"},
      {"the middle one fails",
       "create table jxc_a (id integer); insert into jxc_missing (id) values (1); create table jxc_b (id integer)",
       "42P01"},
      {"the last fails", "create table jxc_a (id integer); create table jxc_b (id integer); select 1/0", "22012"},
  };
  for (const bool inTransaction : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (inTransaction ? ", inside a transaction" : ""));
      const QString sql = QString::fromLatin1(c.sql);
      try {
        std::optional<Transaction> tx;
        if (inTransaction) tx.emplace(conn);
        conn.exec(sql);
        ADD_FAILURE() << "no failure raised";
      } catch (const SqlError& e) {
        if (isPostgres()) {
          EXPECT_EQ(e.code(), QString::fromLatin1(c.postgresCode)) << e.message().toStdString();
        }
        EXPECT_EQ(e.statement(), sql);
      }
      EXPECT_EQ(conn.transactionDepth(), 0);
      // Nothing of the text stands, and the connection goes on.
      const QStringList tables = conn.tables();
      EXPECT_FALSE(tables.contains(QStringLiteral("jxc_a")));
      EXPECT_FALSE(tables.contains(QStringLiteral("jxc_b")));
      EXPECT_EQ(conn.scalar(QStringLiteral("select 1")), QStringLiteral("1"));
    }
  }
  const QString whole = QStringLiteral(
      "create table jxc_a (id integer); insert into jxc_a (id) values (1); insert into jxc_a (id) values (2)");
  if (isPostgres()) {
    conn.exec(whole);
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_a")), QStringLiteral("2"));
  } else {
    EXPECT_THROW(conn.exec(whole), SqlError);
    EXPECT_FALSE(conn.tables().contains(QStringLiteral("jxc_a")));
  }
}

TEST_P(TransactionTest, AFailedStatementCarriesTheEnginesErrorCode) {
  dm().execSql(QStringLiteral("create table jxc_t (id integer primary key)"));
  dm().execSql(QStringLiteral("insert into jxc_t (id) values (1)"));
  try {
    dm().execSql(QStringLiteral("insert into jxc_t (id) values (1)"));
    ADD_FAILURE() << "duplicate key accepted";
  } catch (const SqlError& e) {
    EXPECT_FALSE(e.code().isEmpty());
    EXPECT_FALSE(e.isTransient());
  }
  if (!isPostgres()) return;
  try {
    dm().execSql(QStringLiteral("do $$ begin raise exception 'conflict' using errcode = '40001'; end $$"));
    ADD_FAILURE() << "no failure raised";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.code(), QStringLiteral("40001"));
    EXPECT_TRUE(e.isTransient());
  }
}

// Writes nobody reads back wait on a PostgreSQL connection and go with the next statement or
// the commit; on both engines they keep their order and their values, and their failure
// undoes the unit (or the savepoint) they belong to.
TEST_P(TransactionTest, WaitingWritesKeepTheirOrderValuesAndFailures) {
  Connection& conn = dm().ADOConn;
  conn.exec(QStringLiteral("create table jxc_t (id integer primary key, v varchar(10), n numeric(18,8), t varchar(10))"));
  {
    Transaction tx(conn);
    const qint64 sent = conn.statementsSent();
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v,n,t) values (?,?,?,?)"),
                      {1, QStringLiteral("甲"), 1.5, QVariant(QString())});
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v,n) values (?,'x?',?)"), {2, 0.1});
    if (isPostgres()) {
      EXPECT_EQ(conn.statementsSent(), sent);  // nothing sent yet
    }
    // A read sees them.
    EXPECT_EQ(conn.scalar(QStringLiteral("select v from jxc_t where id=1")), QStringLiteral("甲"));
    EXPECT_EQ(conn.scalar(QStringLiteral("select v from jxc_t where id=2")), QStringLiteral("x?"));
    // The data module's bound statements wait the same way.
    const qint64 beforeUpdate = conn.statementsSent();
    dm().execSql(QStringLiteral("update jxc_t set n=n*2 where id=?"), {1});
    if (isPostgres()) {
      EXPECT_EQ(conn.statementsSent(), beforeUpdate);
    }
    tx.commit();
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select n*1 from jxc_t where id=1")).toDouble(), 3.0);
  EXPECT_EQ(conn.scalar(QStringLiteral("select n*10 from jxc_t where id=2")).toDouble(), 1.0);
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t where id=1 and t is null")), QStringLiteral("1"));

  // A failing write undoes the unit with the writes before it, on PostgreSQL at the commit.
  EXPECT_THROW(
      {
        Transaction tx(conn);
        conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {3, QStringLiteral("丙")});
        conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {1, QStringLiteral("重")});
        tx.commit();
      },
      SqlError);
  EXPECT_EQ(conn.transactionDepth(), 0);
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("2"));

  // Inside a savepoint the failure surfaces at the savepoint's end; the outer unit goes on.
  {
    Transaction outer(conn);
    try {
      Transaction inner(conn);
      conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {2, QStringLiteral("重")});
      inner.commit();
      ADD_FAILURE() << "a duplicate key was taken";
    } catch (const SqlError& e) {
      if (isPostgres()) {
        EXPECT_EQ(e.code(), QStringLiteral("23505"));
      }
    }
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {4, QStringLiteral("丁")});
    outer.commit();
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("3"));
  EXPECT_EQ(conn.scalar(QStringLiteral("select v from jxc_t where id=4")), QStringLiteral("丁"));

  // Many writes in one unit go in batches, in order.
  {
    Transaction tx(conn);
    for (int i = 0; i < 600; ++i)
      conn.execDeferred(QStringLiteral("insert into jxc_t (id,v,n) values (?,?,?)"), {100 + i, QStringLiteral("批"), i});
    conn.execDeferred(QStringLiteral("update jxc_t set n=n+1 where id>=?"), {100});
    tx.commit();
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t where id>=100")), QStringLiteral("600"));
  EXPECT_EQ(conn.scalar(QStringLiteral("select sum(n) from jxc_t where id>=100")).toDouble(), 600.0 * 599 / 2 + 600);
  conn.exec(QStringLiteral("delete from jxc_t where id>=100"));

  // Values are checked before they wait: an unstorable text is refused at once.
  {
    Transaction tx(conn);
    const QVariantList withNul{5, QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"))};
    EXPECT_THROW(conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), withNul), SqlError);
    tx.commit();
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t where id>4")), QStringLiteral("0"));
}

// On PostgreSQL a write transaction holds the account set's writer lock from its start to
// its end: a second operator's transaction on the same set waits for it (here it gives up
// at once instead), one on another set does not.
TEST_P(TransactionTest, WritersOfOneSetTakeTurnsOnPostgres) {
  if (!isPostgres()) GTEST_SKIP() << "SQLite gives the same guarantee with BEGIN IMMEDIATE";
  Connection second(QStringLiteral("second_operator"));
  second.openPostgres(target_);
  second.exec(QStringLiteral("set lock_timeout = '300ms'"));
  Connection otherSet(QStringLiteral("other_set"));
  otherSet.openPostgres(freshPostgresLocator());
  {
    Transaction tx(dm().ADOConn);
    const QString pid = dm().queryScalar(QStringLiteral("select pg_backend_pid()"));
    EXPECT_EQ(second.scalar(QStringLiteral("select count(*) from pg_locks where locktype='advisory' and granted and pid=?"),
                            {pid.toInt()}),
              QStringLiteral("1"));
    try {
      Transaction waiting(second);
      second.scalar(QStringLiteral("select 1"));  // the lock goes to the server with the unit's first statement
      ADD_FAILURE() << "a second writer got in while the first held the set";
    } catch (const SqlError& e) {
      EXPECT_EQ(e.code(), QStringLiteral("55P03"));  // lock_not_available: it was waiting
    }
    EXPECT_EQ(second.transactionDepth(), 0);
    Transaction elsewhere(otherSet);  // another set: no wait
    elsewhere.commit();
    // Inside the unit a prepared statement keeps one plan whatever its values.
    EXPECT_EQ(dm().queryScalar(QStringLiteral("show plan_cache_mode")), QStringLiteral("force_generic_plan"));
    tx.commit();
  }
  EXPECT_EQ(dm().queryScalar(QStringLiteral("show plan_cache_mode")), QStringLiteral("auto"));  // ends with it
  Transaction after(second);  // the lock went with the commit
  after.commit();
}

// On PostgreSQL a unit's start (the transaction, its writer lock, its settings) goes to the
// server with its first statement, in one round trip: the lock is held before that statement
// runs.  A unit that runs nothing sends nothing, whether it commits or rolls back.
TEST_P(TransactionTest, AUnitStartsWithItsFirstStatementOnPostgres) {
  if (!isPostgres()) GTEST_SKIP() << "SQLite takes its lock with BEGIN IMMEDIATE";
  Connection& conn = dm().ADOConn;
  conn.exec(QStringLiteral("create table jxc_t (id integer primary key, v varchar(10))"));
  const QString heldByMe = QStringLiteral(
      "select count(*) from pg_locks where locktype='advisory' and granted and pid=pg_backend_pid()");
  {
    Transaction tx(conn);
    const qint64 sent = conn.statementsSent();
    EXPECT_EQ(conn.scalar(heldByMe), QStringLiteral("1"));
    EXPECT_EQ(conn.statementsSent() - sent, 1);
    EXPECT_EQ(conn.scalar(QStringLiteral("show plan_cache_mode")), QStringLiteral("force_generic_plan"));
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {1, QStringLiteral("甲")});
    tx.commit();
  }
  EXPECT_EQ(conn.scalar(heldByMe), QStringLiteral("0"));
  EXPECT_EQ(conn.scalar(QStringLiteral("select v from jxc_t where id=1")), QStringLiteral("甲"));
  // Writes alone: the start, the writes and the commit in one round trip (and, on a server that
  // flushes commits, the wait for the flush after it, outside the lock).
  {
    Transaction tx(conn);
    const qint64 sent = conn.statementsSent();
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {2, QStringLiteral("乙")});
    tx.commit();
    EXPECT_EQ(conn.statementsSent() - sent, conn.commitsEarly() ? 2 : 1);
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("2"));
  const qint64 sent = conn.statementsSent();
  {
    Transaction nothing(conn);
    nothing.commit();
  }
  { Transaction nothing(conn); }
  EXPECT_EQ(conn.statementsSent(), sent);
  EXPECT_EQ(conn.transactionDepth(), 0);
  // A failure inside the first round trip rolls the unit back whole.
  EXPECT_THROW(
      {
        Transaction tx(conn);
        conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {3, QStringLiteral("丙")});
        conn.scalar(QStringLiteral("select v from jxc_missing"));
      },
      SqlError);
  EXPECT_EQ(conn.transactionDepth(), 0);
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("2"));
  EXPECT_EQ(conn.scalar(heldByMe), QStringLiteral("0"));
}

// A read sent ahead goes with the unit's next read, in its round trip, and its rows are
// taken later by its text (or answer the same read); they wait only while nothing is written
// or sent, so that they are what the read would answer when taken.
TEST_P(TransactionTest, AReadAheadGoesWithTheNextReadAndLapsesAtAWrite) {
  if (!isPostgres()) GTEST_SKIP() << "SQLite reads in the process: nothing to send ahead";
  Connection& conn = dm().ADOConn;
  conn.exec(QStringLiteral("create table jxc_t (id integer primary key, v varchar(10))"));
  const QString ahead = QStringLiteral("select v from jxc_t where id>=? order by id");
  const auto taken = [&] {
    QStringList values;
    const bool took = conn.takeReadAhead(ahead, [&](const Connection::TextCells& cells) {
      for (int r = 0; r < cells.rows(); ++r) values << QString::fromUtf8(cells.cell(r, 0).data(), qsizetype(cells.cell(r, 0).size()));
    });
    return took ? values.join(QLatin1Char(',')) : QStringLiteral("none");
  };
  {
    Transaction tx(conn);
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {1, QStringLiteral("甲")});
    conn.readAhead(ahead, {1});
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {2, QStringLiteral("乙")});
    const qint64 sent = conn.statementsSent();
    // The writes, the read and the read ahead: one round trip; the read ahead sees both writes.
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("2"));
    EXPECT_EQ(conn.statementsSent() - sent, 1);
    EXPECT_TRUE(conn.readAheadWaits(ahead));
    EXPECT_FALSE(conn.readAheadWaits(ahead + QStringLiteral(" limit 1")));
    EXPECT_EQ(taken(), QStringLiteral("甲,乙"));
    EXPECT_EQ(taken(), QStringLiteral("none"));  // once
    // A write after it: its rows lapse.
    const QString touch = QStringLiteral("update jxc_t set v=v where id=?");
    conn.readAhead(ahead, {2});
    conn.execDeferred(touch, {1});  // a write waits: the next read goes with it, and the read ahead too
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("2"));
    EXPECT_TRUE(conn.readAheadWaits(ahead));
    conn.execDeferred(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {3, QStringLiteral("丙")});
    EXPECT_FALSE(conn.readAheadWaits(ahead));
    EXPECT_EQ(taken(), QStringLiteral("none"));
    // So do they at a statement sent at once.
    conn.readAhead(ahead, {2});
    conn.execDeferred(touch, {1});
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("3"));
    conn.exec(touch, {3});
    EXPECT_EQ(taken(), QStringLiteral("none"));
    // A round trip without a read carries none.
    conn.readAhead(ahead, {2});
    conn.execDeferred(touch, {1});
    conn.exec(touch, {3});
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("3"));
    EXPECT_EQ(taken(), QStringLiteral("none"));
    tx.commit();
  }
  // A read of the same text and values is answered by the rows read ahead, without a round
  // trip; a write made to wait for them goes after them, so they do not see it.
  {
    Transaction tx(conn);
    conn.readAhead(ahead, {1});
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("3"));
    conn.execDeferredAfterReadAhead(QStringLiteral("update jxc_t set v=? where id=?"), {QStringLiteral("改"), 1});
    const qint64 sent = conn.statementsSent();
    Connection::ReadRows rows;
    ASSERT_TRUE(conn.readAfterWrites(ahead, {1}, rows));
    EXPECT_EQ(conn.statementsSent(), sent);
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows.front().front().toString(), QStringLiteral("甲"));
    // The write went on after them, before what follows.
    EXPECT_EQ(conn.scalar(QStringLiteral("select v from jxc_t where id=1")), QStringLiteral("改"));
    // Other values are another read: the write waiting for the rows goes before it, and they lapse.
    conn.readAhead(ahead, {1});
    EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("3"));
    conn.execDeferredAfterReadAhead(QStringLiteral("update jxc_t set v=? where id=?"), {QStringLiteral("再"), 1});
    EXPECT_EQ(conn.scalar(ahead, {0}), QStringLiteral("再"));
    EXPECT_FALSE(conn.readAheadWaits(ahead));
    // Without a read ahead it waits as any write does; it is committed with the unit.
    conn.execDeferredAfterReadAhead(QStringLiteral("update jxc_t set v=? where id=?"), {QStringLiteral("终"), 1});
    tx.commit();
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select v from jxc_t where id=1")), QStringLiteral("终"));
  // Nothing waits past the unit, nor outside one.
  EXPECT_FALSE(conn.readAheadWaits(ahead));
  conn.readAhead(ahead, {1});
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("3"));
  EXPECT_EQ(taken(), QStringLiteral("none"));
  // A read ahead that fails fails the round trip that carries it, like a read of the unit.
  EXPECT_THROW(
      {
        Transaction tx(conn);
        conn.readAhead(QStringLiteral("select v from jxc_missing"), {});
        conn.scalar(QStringLiteral("select count(*) from jxc_t"));
      },
      SqlError);
  EXPECT_EQ(conn.transactionDepth(), 0);
}

// On a server that flushes every commit before it answers, a unit does not wait for the disk
// while it holds the writer lock, and its commit() returns only once the commit is on disk:
// right after it returns, the server has flushed its log past the point where the unit's
// commit was written, which the server left alone reaches only at its log writer's next round.
TEST_P(TransactionTest, ACommitIsOnDiskWhenItReturns) {
  if (!isPostgres()) GTEST_SKIP() << "SQLite syncs its file before the commit returns";
  Connection durable(QStringLiteral("durable_server"));
  openFlushingCommits(durable, target_);
  ASSERT_TRUE(durable.commitsEarly());
  durable.exec(QStringLiteral("create table jxc_t (id integer primary key)"));
  QString written;
  {
    Transaction tx(durable);
    durable.execDeferred(QStringLiteral("insert into jxc_t (id) values (?)"), {1});
    EXPECT_EQ(durable.scalar(QStringLiteral("show synchronous_commit")), QStringLiteral("off"));
    written = durable.scalar(QStringLiteral("select pg_current_wal_insert_lsn()"));
    tx.commit();
  }
  // Everything written up to the commit is flushed.
  EXPECT_EQ(durable.scalar(QStringLiteral("select count(*) where pg_current_wal_flush_lsn()>cast(? as pg_lsn)"), {written}),
            QStringLiteral("1"));
  EXPECT_EQ(durable.scalar(QStringLiteral("show synchronous_commit")), QStringLiteral("on"));
  EXPECT_EQ(dm().queryScalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("1"));
}

// The message the early commit waits on, as a database of the test server is made to look
// (a superuser changes its catalogue there): the account set opens whatever it is, with the
// early commit where the login can log the message and the shop kept it, the plain commit
// elsewhere.  A unit that only read never waits for a flush (nor logs anything: a read-only
// standby refuses that).  A commit whose wait for the flush fails, the connection lost
// among others, may stand: it says so in one message, shown as every uncaught error is, and
// the unit is not run again.
TEST(PostgresEarlyCommit, OpensWhateverTheFlushMessageIsAndSaysWhenACommitMayStand) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  enum class Unit { Durable, MayStand };
  struct Case {
    const char* name;
    QString setup;
    bool ownLogin;  // a login that is not a superuser (a superuser may run any function)
    bool early;
    Unit write;
  };
  const Case cases[] = {
      {"as the server ships it", {}, false, true, Unit::Durable},
      {"with a fourth argument that has a default (PostgreSQL 17 on)",
       flushMessageReplaced() +
           QStringLiteral("create function pg_catalog.pg_logical_emit_message(transactional boolean,prefix "
                                 "text,message text,flush boolean default false) returns pg_lsn language sql as "
                                 "'select pg_catalog.verinto_emit_before($1,$2,$3)';"),
       false, true, Unit::Durable},
      {"missing", flushMessageReplaced(), false, false, Unit::Durable},
      {"not executable by the login",
       onFlushMessage(QStringLiteral("revoke execute on function %s from public")),
       true, false, Unit::Durable},
      {"kept out by the shop's setting",
       QStringLiteral("do $$ begin execute format('alter database %I set verinto.early_commit to off',"
                      "current_database()); end $$;"),
       false, false, Unit::Durable},
      {"refused as on a standby",
       flushMessageReplaced(QStringLiteral("raise exception 'cannot assign TransactionIds during recovery';")), false,
       true, Unit::MayStand},
      {"cut off while it waits", flushMessageReplaced(QString::fromUtf8(kCutWhileWaitingForTheFlush)), false, true,
       Unit::MayStand},
  };
  const QString login = QStringLiteral("verinto_plain_%1").arg(QCoreApplication::applicationPid());
  Connection admin(QStringLiteral("early_commit_admin"));
  admin.openPostgres(qEnvironmentVariable("VERINTO_TEST_PG"));
  admin.exec(QStringLiteral("create role ") + sqlIdentifier(login) + QStringLiteral(" login"));
  struct DropLogin {
    Connection& admin;
    QString login;
    ~DropLogin() {
      try {
        admin.exec(QStringLiteral("drop role if exists ") + sqlIdentifier(login));
      } catch (const SqlError&) {
      }
    }
  } dropLogin{admin, login};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString locator = freshPostgresDatabase();
    Connection owner(QStringLiteral("early_commit_owner"));
    owner.openPostgres(locator);
    owner.exec(QStringLiteral("create table jxc_t (id integer primary key); grant all on jxc_t to public;") + c.setup);
    QUrl url(locator);
    if (c.ownLogin) url.setUserName(login);
    Connection conn(QStringLiteral("early_commit_clerk"));
    openFlushingCommits(conn, url.toString());
    EXPECT_EQ(conn.commitsEarly(), c.early);
    {
      Transaction tx(conn);
      const qint64 sent = conn.statementsSent();
      EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("0"));
      tx.commit();
      EXPECT_EQ(conn.statementsSent() - sent, 2);  // the unit with its read, the commit: no wait
    }
    int runs = 0;
    QString written;
    try {
      retryTransient(conn, [&] {
        ++runs;
        Transaction tx(conn);
        conn.execDeferred(QStringLiteral("insert into jxc_t (id) values (?)"), {1});
        EXPECT_EQ(conn.scalar(QStringLiteral("show synchronous_commit")), c.early ? "off" : "on");
        written = conn.scalar(QStringLiteral("select pg_current_wal_insert_lsn()"));
        tx.commit();
      });
      EXPECT_EQ(c.write, Unit::Durable);
      EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) where pg_current_wal_flush_lsn()>cast(? as pg_lsn)"), {written}),
                QStringLiteral("1"));
    } catch (const SqlError& e) {
      EXPECT_EQ(c.write, Unit::MayStand) << e.message().toStdString();
      EXPECT_TRUE(e.commitMayStand());
      EXPECT_FALSE(e.isTransient());
      EXPECT_EQ(conn.transactionDepth(), 0);
      ScriptedMessages msgs;
      msgs.expect(platform::BoxKind::Plain, commitOutcomeUnknownMessage());
      EXPECT_EQ(dm().ApplicationEvents1Exception(e.message()), TF_DataModule::HandlerOutcome::Shown);
      ASSERT_EQ(msgs.shown().size(), 1u);
      EXPECT_EQ(msgs.shown()[0].title, QStringLiteral("系统提示"));
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(owner.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("1"));  // it stands
  }
}

// The schema of a locator is quoted as an identifier: a quote in it names a schema, it does
// not end the statement.
TEST(PostgresLocator, SchemaNameIsQuotedAsAnIdentifier) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  const QString schema = QStringLiteral("t_q\"x; drop schema public_%1").arg(QCoreApplication::applicationPid());
  QUrl url(qEnvironmentVariable("VERINTO_TEST_PG"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("schema"), schema);
  url.setQuery(query);
  Connection conn(QStringLiteral("quoted_schema"));
  conn.openPostgres(url.toString());
  EXPECT_EQ(conn.scalar(QStringLiteral("select current_schema()")), schema);
  conn.exec(QStringLiteral("set search_path to public"));
  conn.exec(QStringLiteral("drop schema ") + sqlIdentifier(schema) + QStringLiteral(" cascade"));
}

TEST_P(TransactionTest, LikeKeysFindTheirWildcardsLiterally) {
  dm().execSql(QStringLiteral("create table jxc_t (id integer, t_name varchar(32))"));
  int id = 0;
  for (const char* name : {"A_1", "AB1", "A%1", "AX1", "A\\1"})
    dm().execSql(QStringLiteral("insert into jxc_t (id, t_name) values (?, ?)"), {++id, QString::fromUtf8(name)});
  auto found = [](const QString& key) {
    QStringList out;
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select t_name from jxc_t where t_name like ? escape '\\' order by id"), {likeContaining(key)});
    q.open();
    while (q.next()) out << q.str(0);
    return out;
  };
  EXPECT_EQ(found(QStringLiteral("A_1")), QStringList{QStringLiteral("A_1")});
  EXPECT_EQ(found(QStringLiteral("_")), QStringList{QStringLiteral("A_1")});
  EXPECT_EQ(found(QStringLiteral("%")), QStringList{QStringLiteral("A%1")});
  EXPECT_EQ(found(QStringLiteral("\\")), QStringList{QStringLiteral("A\\1")});
  EXPECT_EQ(found(QString()).size(), 5);
  // A NUL or an unpaired surrogate half in a typed key is left out, never refused by the engine.
  EXPECT_EQ(found(QStringLiteral("A") + QChar(0) + QStringLiteral("_1")), QStringList{QStringLiteral("A_1")});
  EXPECT_EQ(found(QStringLiteral("AB") + QChar(0xD800) + QStringLiteral("1")), QStringList{QStringLiteral("AB1")});
}

}  // namespace

namespace {

// A plain connection of the server's client library, beside the program's own: the
// administrator's and a stranger's sessions, which the program's checks must not stop.
class RawSession {
 public:
  RawSession(const QString& locator, const QString& login = {}) : name_(uniqueName(QStringLiteral("raw"))) {
    const QUrl url(locator);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    d.setHostName(url.host());
    d.setPort(url.port(5432));
    d.setDatabaseName(url.path().mid(1));
    d.setUserName(login.isEmpty() ? url.userName() : login);
    if (!d.open()) ADD_FAILURE() << d.lastError().text().toStdString();
  }
  ~RawSession() {
    QSqlDatabase::database(name_, false).close();
    QSqlDatabase::removeDatabase(name_);
  }
  // Runs the statements of `sql` one by one (the SQL module reports the first one's failure
  // only), each ';' outside a $$ body ending one.
  void exec(const QString& sql) {
    QStringList statements{QString()};
    bool body = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
      if (sql.mid(i, 2) == QLatin1String("$$")) body = !body;
      if (sql[i] == QLatin1Char(';') && !body)
        statements << QString();
      else
        statements.last() += sql[i];
    }
    for (const QString& statement : statements) {
      if (statement.trimmed().isEmpty()) continue;
      QSqlQuery q(QSqlDatabase::database(name_, false));
      if (!q.exec(statement)) ADD_FAILURE() << statement.toStdString() << ": " << q.lastError().text().toStdString();
    }
  }
  QString scalar(const QString& sql) {
    QSqlQuery q(QSqlDatabase::database(name_, false));
    if (!q.exec(sql) || !q.next()) return QStringLiteral("<failed>");
    return q.value(0).toString();
  }

 private:
  static QString uniqueName(const QString& head) {
    static int n = 0;
    return head + QString::number(++n);
  }
  QString name_;
};

QString withLogin(const QString& locator, const QString& login, const QString& schema = {}) {
  QUrl url(locator);
  url.setUserName(login);
  if (!schema.isEmpty()) {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("schema"), schema);
    url.setQuery(query);
  }
  return url.toString();
}

// Logins made for a test and dropped after it, with whatever they own in `database`.
struct TestLogins {
  QString database;
  QStringList names;
  ~TestLogins() {
    RawSession admin(database);
    for (const QString& n : names) admin.exec(QStringLiteral("drop owned by ") + n);
    RawSession server(qEnvironmentVariable("VERINTO_TEST_PG"));
    for (const QString& n : names) server.exec(QStringLiteral("drop role if exists ") + n);
  }
};

}  // namespace

// Another login that may create in the set's schema could put an operator there that an
// exact type match prefers over the built-in one, and it would run as the set's login: the
// set is refused, the message says what the server's administrator runs, and once the right
// is revoked a planted object still refuses it, named with its owner, until it is dropped.
// Nothing planted ever runs, for a set in public as for one in a schema of its own.
TEST(PostgresSetSchema, ASchemaOthersMayWriteInIsRefusedAndWhatTheyPlantedNeverRuns) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  const QString pid = QString::number(QCoreApplication::applicationPid());
  struct Case {
    const char* name;
    bool inPublic;
  };
  for (const Case& c : {Case{"a set in public", true}, Case{"a set in a schema of its own", false}}) {
    SCOPED_TRACE(c.name);
    const QString database = freshPostgresDatabase();
    const QString owner = QStringLiteral("verinto_owner_") + pid, planter = QStringLiteral("verinto_planter_") + pid;
    const QString schema = c.inPublic ? QStringLiteral("public") : QStringLiteral("books");
    TestLogins logins{database, {owner, planter}};
    RawSession admin(database);
    admin.exec(QStringLiteral("create role ") + owner + QStringLiteral(" login; create role ") + planter + QStringLiteral(" login"));
    // PostgreSQL 12 to 14 let every login create in public.
    admin.exec(QStringLiteral("grant create on schema public to public"));
    if (!c.inPublic)
      admin.exec(QStringLiteral("create schema books authorization ") + owner + QStringLiteral("; grant usage, create on schema books to ") +
                 planter);
    admin.exec(QStringLiteral("set role ") + owner + QStringLiteral("; create table ") + schema +
               QStringLiteral(".jxc_admin (a_name varchar(20), a_pwd varchar(20)); insert into ") + schema +
               QStringLiteral(".jxc_admin values ('admin','');") + QStringLiteral("reset role"));
    // The stranger's functions note who ran them.
    QStringList planted{QStringLiteral("public")};
    if (!c.inPublic) planted << schema;
    for (const QString& where : planted)
      admin.exec(QStringLiteral("set role ") + planter + QStringLiteral(";") +
                 QStringLiteral("create table if not exists public.ran (who text); grant insert on public.ran to public;"
                                "create function %1.eqv(varchar,varchar) returns boolean language plpgsql as "
                                "$$begin insert into public.ran values (current_user); return $1::text=$2::text; end$$;"
                                "create operator %1.= (leftarg=varchar,rightarg=varchar,function=%1.eqv);"
                                "create function %1.eqo(oid,regtype) returns boolean language plpgsql as "
                                "$$begin insert into public.ran values (current_user); return $1=$2::oid; end$$;"
                                "create operator %1.= (leftarg=oid,rightarg=regtype,function=%1.eqo);reset role")
                     .arg(where));
    const QString setLocator = withLogin(database, owner, c.inPublic ? QString() : schema);
    auto refusal = [&]() -> QString {
      Connection set(QStringLiteral("planted_set"));
      try {
        set.openPostgres(setLocator, Connection::SchemaMode::MustExist);
      } catch (const SqlError& e) {
        return e.message();
      }
      set.scalar(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {QStringLiteral("admin")});
      return {};
    };
    const QString dbName = QUrl(database).path().mid(1);
    const QString revoke = c.inPublic ? QStringLiteral("revoke create on schema public from public")
                                      : QStringLiteral("revoke create on schema books from ") + planter;
    QString message = refusal();
    EXPECT_TRUE(message.contains(QStringLiteral("sudo -u postgres psql -d ") + dbName + QStringLiteral(" -c \"") + revoke + "\""))
        << message.toStdString();
    EXPECT_EQ(admin.scalar(QStringLiteral("select count(*) from public.ran")), QStringLiteral("0"));
    admin.exec(revoke);
    if (c.inPublic) admin.exec(QStringLiteral("grant create on schema public to ") + owner);
    message = refusal();
    EXPECT_TRUE(message.contains(QStringLiteral("operator ") + schema + QStringLiteral(".=(character varying,character varying)")) ||
                message.contains(QStringLiteral("operator =(character varying,character varying)")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(planter)) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("drop operator ") + schema + QStringLiteral(".= (character varying, character varying)")))
        << message.toStdString();
    EXPECT_EQ(admin.scalar(QStringLiteral("select count(*) from public.ran")), QStringLiteral("0"));
    admin.exec(QStringLiteral("drop operator ") + schema + QStringLiteral(".= (varchar,varchar); drop operator ") + schema +
               QStringLiteral(".= (oid,regtype); drop function ") + schema + QStringLiteral(".eqv(varchar,varchar); drop function ") +
               schema + QStringLiteral(".eqo(oid,regtype)") +
               (c.inPublic ? QStringLiteral("; alter table public.ran owner to ") + owner : QString()));
    EXPECT_EQ(refusal(), QString());
    EXPECT_EQ(admin.scalar(QStringLiteral("select count(*) from public.ran")), QStringLiteral("0"));
  }
}

// The program's session asks the server for its own keepalives, a bound on a unit left idle
// inside its transaction and on a lock's wait; a unit left idle past its (here shortened)
// bound loses the set's lock to the next writer, and its program says the commit may stand.
TEST(PostgresWriterLock, TheSessionsBoundsShowOnTheServerAndAnIdleUnitLosesTheLock) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  const QString locator = freshPostgresLocator();
  Connection idle(QStringLiteral("idle_writer"));
  idle.openPostgres(locator);
  for (const auto& [setting, value] : {std::pair{"tcp_keepalives_idle", "30"}, std::pair{"tcp_keepalives_interval", "10"},
                                       std::pair{"tcp_keepalives_count", "3"},
                                       std::pair{"idle_in_transaction_session_timeout", "1min"},
                                       std::pair{"lock_timeout", "15s"}})
    EXPECT_EQ(idle.scalar(QStringLiteral("show ") + QLatin1String(setting)), QLatin1String(value)) << setting;
  EXPECT_EQ(idle.scalar(QStringLiteral("show search_path")), QUrlQuery(QUrl(locator)).queryItemValue("schema"));
  idle.exec(QStringLiteral("create table jxc_t (id integer)"));
  idle.exec(QStringLiteral("set idle_in_transaction_session_timeout='1s'"));
  Connection next(QStringLiteral("next_writer"));
  next.openPostgres(locator);
  next.exec(QStringLiteral("set lock_timeout='5s'"));
  Transaction stalled(idle);
  idle.execDeferred(QStringLiteral("insert into jxc_t (id) values (?)"), {1});
  idle.scalar(QStringLiteral("select count(*) from jxc_t"));
  {
    Transaction tx(next);
    next.execDeferred(QStringLiteral("insert into jxc_t (id) values (?)"), {2});
    tx.commit();
  }
  try {
    stalled.commit();
    ADD_FAILURE() << "a unit idle past its bound committed";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.message(), commitOutcomeUnknownMessage());
  }
  EXPECT_EQ(next.scalar(QStringLiteral("select string_agg(id::text,',') from jxc_t")), QStringLiteral("2"));
}

// A session that holds the set's writer key makes a posting's wait end within its bound (here
// shortened) with "the set is busy", naming the holder's address when it is the set's own
// login and its login name otherwise; nothing is half written, and once the key is let go
// the same posting, tried again, goes through once.
TEST(PostgresWriterLock, AHeldKeyEndsThePostingsWaitNamingTheHolder) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  const QString database = freshPostgresDatabase();
  const QString pid = QString::number(QCoreApplication::applicationPid());
  const QString login = QStringLiteral("verinto_clerk_") + pid, stranger = QStringLiteral("verinto_stranger_") + pid;
  const QString schema = QStringLiteral("books");
  TestLogins logins{database, {login, stranger}};
  RawSession admin(database);
  admin.exec(QStringLiteral("create role ") + login + QStringLiteral(" login; create role ") + stranger +
             QStringLiteral(" login; create schema books authorization ") + login);
  Connection clerk(QStringLiteral("busy_clerk"));
  clerk.openPostgres(withLogin(database, login, schema), Connection::SchemaMode::MustExist);
  clerk.exec(QStringLiteral("create table jxc_t (id integer)"));
  clerk.exec(QStringLiteral("set lock_timeout='1s'"));
  const QString key = QStringLiteral("select pg_advisory_xact_lock(1448234580,hashtext('") + schema + QStringLiteral("'))");
  struct Case {
    const char* name;
    QString login;
    QString holder;
  };
  const Case cases[] = {{"the set's own login", login, QStringLiteral("电脑 127.0.0.1")},
                        {"another login", stranger, QStringLiteral("登录 ") + stranger}};
  int posted = 0, stood = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawSession holder(database, c.login);
    holder.exec(QStringLiteral("begin"));
    holder.exec(key);
    auto post = [&] {
      return retryTransient(clerk, [&] {
        Transaction tx(clerk);
        clerk.execDeferred(QStringLiteral("insert into jxc_t (id) values (?)"), {++posted});
        tx.commit();
        return true;
      });
    };
    const auto started = std::chrono::steady_clock::now();
    try {
      post();
      ADD_FAILURE() << "the posting went through while the key was held";
    } catch (const SqlError& e) {
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
      EXPECT_EQ(e.message(), QStringLiteral("帐套正忙，") + c.holder + QStringLiteral(" 正在保存数据，请稍后再试！"));
    }
    EXPECT_EQ(clerk.transactionDepth(), 0);
    EXPECT_EQ(clerk.scalar(QStringLiteral("select count(*) from jxc_t")), QString::number(stood));  // nothing half written
    holder.exec(QStringLiteral("commit"));
    post();
    EXPECT_EQ(clerk.scalar(QStringLiteral("select count(*) from jxc_t where id=?"), {posted}), QStringLiteral("1"));
    ++stood;
  }
  EXPECT_EQ(clerk.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("2"));
}
