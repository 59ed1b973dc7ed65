// The postings' SQL module on both engines: a read sent behind waiting writes (on
// PostgreSQL, in the same round trip) gives what the same read gives on its own, and a
// statement run inside a running read leaves that read whole.
#include "core/bookssql.h"

#include <iterator>

#include "core/rounding.h"

#include "db/datamodule.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

class BooksSqlTest : public EngineDbTest {};
VERINTO_ENGINES(BooksSqlTest);

// A table of two rows: whole and broken numbers, text, and a null of each.
void makeNumbers(Connection& conn) {
  conn.exec(QStringLiteral("create table jxc_t (id integer primary key, v varchar(10), n numeric(18,8), big bigint)"));
  conn.exec(QStringLiteral("insert into jxc_t (id,v,n,big) values (1,'甲',1.5,5000000000)"));
  conn.exec(QStringLiteral("insert into jxc_t (id,v,n,big) values (2,null,null,-3)"));
}

TEST_P(BooksSqlTest, AReadBehindWaitingWritesGivesTheRowsOfAReadOnItsOwn) {
  Connection& conn = dm().ADOConn;
  makeNumbers(conn);
  // Whole and broken numbers, text, nulls of each, a count and a truth value.
  const QString sql = QStringLiteral(
      "select id,v,n,big,n*2 as d,(select count(*) from jxc_t) as c,exists(select 1 from jxc_t where id=?) as e "
      "from jxc_t where id<=? order by id");
  const books::Rows alone = books::select(sql, {1, 2});
  ASSERT_EQ(alone.size(), 2);
  {
    Transaction tx(conn);
    books::write(QStringLiteral("update jxc_t set v=v where id=?"), {1});
    const qint64 sent = conn.statementsSent();
    const books::Rows behind = books::select(sql, {1, 2});
    if (isPostgres()) {
      EXPECT_EQ(conn.statementsSent() - sent, 1);  // the write and the read in one round trip
    }
    EXPECT_EQ(behind.names(), alone.names());
    ASSERT_EQ(behind.size(), alone.size());
    for (int r = 0; r < alone.size(); ++r)
      for (int c = 0; c < alone.names().size(); ++c) {
        SCOPED_TRACE(alone.names()[c].toStdString() + " of row " + std::to_string(r));
        EXPECT_EQ(behind.value(r, c).metaType(), alone.value(r, c).metaType());
        EXPECT_EQ(behind.value(r, c).isNull(), alone.value(r, c).isNull());
        EXPECT_EQ(behind.value(r, c), alone.value(r, c));
        EXPECT_EQ(behind.str(r, c), alone.str(r, c));
      }
    EXPECT_EQ(behind.str(0, QStringLiteral("big")), QStringLiteral("5000000000"));
    EXPECT_EQ(behind.num(0, QStringLiteral("d")), 3.0);

    // The other reads see the waiting writes too.
    books::write(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {3, QStringLiteral("丙")});
    EXPECT_EQ(books::scalar(QStringLiteral("select v from jxc_t where id=?"), {3}), QStringLiteral("丙"));
    books::write(QStringLiteral("delete from jxc_t where id=?"), {3});
    EXPECT_FALSE(books::exists(QStringLiteral("select 1 from jxc_t where id=?"), {3}));
    books::write(QStringLiteral("update jxc_t set n=? where id=?"), {2.25, 2});
    double scanned = 0;
    books::scan(QStringLiteral("select n from jxc_t where id=?"), {2},
                [&scanned](const books::RowView& row) { scanned = row.number(0); });
    EXPECT_EQ(scanned, 2.25);
    tx.commit();
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select n*4 from jxc_t where id=2")).toDouble(), 9.0);

  // A write that fails fails the read behind it, and the unit leaves nothing.
  EXPECT_THROW(
      {
        Transaction tx(conn);
        books::write(QStringLiteral("update jxc_t set v=? where id=?"), {QStringLiteral("乙"), 2});
        books::write(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {1, QStringLiteral("重")});
        books::select(QStringLiteral("select id from jxc_t where id=?"), {1});
        tx.commit();
      },
      SqlError);
  EXPECT_EQ(conn.transactionDepth(), 0);
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t where v='乙' or v='重'")), QStringLiteral("0"));

  // So does a read the server refuses, with its own message.
  {
    Transaction tx(conn);
    books::write(QStringLiteral("update jxc_t set v=v where id=?"), {1});
    EXPECT_THROW(books::select(QStringLiteral("select no_such_column from jxc_t where id=?"), {1}), SqlError);
  }
  EXPECT_EQ(conn.transactionDepth(), 0);
}

// A statement run for each row of a running read (a scan's callback) leaves the read whole,
// with or without writes waiting.
TEST_P(BooksSqlTest, AStatementRunForEachRowOfAReadLeavesTheReadWhole) {
  Connection& conn = dm().ADOConn;
  conn.exec(QStringLiteral("create table jxc_t (id integer primary key, v varchar(10), n numeric(18,8))"));
  for (int id = 10; id < 40; ++id) conn.exec(QStringLiteral("insert into jxc_t (id,v) values (?,'批')"), {id});
  Transaction tx(conn);
  int outer = 0, inner = 0;
  books::scan(QStringLiteral("select id from jxc_t where id>=? order by id"), {10}, [&](const books::RowView& row) {
    ++outer;
    books::write(QStringLiteral("update jxc_t set n=? where id=?"), {row.integer(0), row.integer(0)});
    inner += static_cast<int>(books::scalarNum(QStringLiteral("select n from jxc_t where id=?"), {row.integer(0)}));
    EXPECT_EQ(row.integer(0), 9 + outer);  // the row read stays the current one
  });
  EXPECT_EQ(outer, 30);
  EXPECT_EQ(inner, (10 + 39) * 30 / 2);
  // The same with nothing waiting.
  int again = 0;
  books::scan(QStringLiteral("select id from jxc_t where id>=? order by id"), {10}, [&](const books::RowView& row) {
    ++again;
    EXPECT_EQ(books::scalarNum(QStringLiteral("select n from jxc_t where id=?"), {row.integer(0)}), 9.0 + again);
  });
  EXPECT_EQ(again, 30);
  tx.commit();
}

// A read taken whole (a walk's rows) gives each value as the same read row by row gives it,
// with or without writes waiting before it; on PostgreSQL it is one round trip with them, and
// a write that fails fails it before any row is handed over.
// The rounding rule in SQL gives what roundTo() gives, half away from zero for both signs, on
// stored values and on an expression with a bound value in it (evaluated once).
TEST_P(BooksSqlTest, TheRoundingRuleInSqlMirrorsRoundTo) {
  Connection& conn = dm().ADOConn;
  conn.exec(QStringLiteral("create table jxc_t (id integer primary key, n numeric(28,8))"));
  const double values[] = {10.005, -10.005, 2.675, -2.675, -0.005, -0.004, 0, 2.5, -2.5, 1.23456789, -0.00000001};
  for (int i = 0; i < int(std::size(values)); ++i)
    conn.exec(QStringLiteral("insert into jxc_t (id,n) values (?,?)"), {i, values[i]});
  for (const int decimals : {0, 2, 8}) {
    for (int i = 0; i < int(std::size(values)); ++i) {
      SCOPED_TRACE(std::to_string(values[i]) + " to " + std::to_string(decimals));
      const double stored =
          conn.scalar(QStringLiteral("select ") + books::sqlRound(QStringLiteral("n"), decimals) +
                          QStringLiteral(" from jxc_t where id=?"),
                      {i})
              .toDouble();
      EXPECT_NEAR(stored, roundTo(values[i], decimals), 1e-12);
      const double bound = conn.scalar(QStringLiteral("select ") +
                                           books::sqlRound(QStringLiteral("n*0+?"), decimals) +
                                           QStringLiteral(" from jxc_t where id=?"),
                                       {values[i], i})
                               .toDouble();
      EXPECT_NEAR(bound, roundTo(values[i], decimals), 1e-12);
    }
  }
  EXPECT_EQ(conn.scalar(QStringLiteral("select ") + books::sqlRound(QStringLiteral("n"), 2) +
                        QStringLiteral(" from jxc_t where id=1")).toDouble(),
            -10.01);
}

TEST_P(BooksSqlTest, AWholeReadGivesTheValuesOfAScan) {
  Connection& conn = dm().ADOConn;
  makeNumbers(conn);
  conn.exec(QStringLiteral("insert into jxc_t (id,v,n,big) values (3,'cj',-12345678.98765432,0)"));
  conn.exec(QStringLiteral("insert into jxc_t (id,v,n,big) values (4,'',0.00000001,null)"));
  const QString sql = QStringLiteral(
      "select id,v,n,big,n*2 as d,cast(n as varchar(30)) as t,(select count(*) from jxc_t) as c from jxc_t where "
      "id<=? order by id");
  struct Read {
    std::vector<qlonglong> integers;
    std::vector<double> numbers;
    QStringList texts;
    bool operator==(const Read&) const = default;
  };
  const auto reader = [](Read& out) {
    return [&out](const books::RowView& row) {
      for (int c = 0; c < 7; ++c) {
        if (c != 1 && c != 5) out.integers.push_back(c == 2 || c == 4 ? 0 : row.integer(c));
        out.numbers.push_back(c == 1 ? 0.0 : row.number(c));
        out.texts << (c == 1 ? row.text(c) : QString());
      }
    };
  };
  Read scanned, whole;
  books::scan(sql, {4}, reader(scanned));
  books::scanWhole(sql, {4}, reader(whole));
  ASSERT_EQ(scanned.numbers.size(), 28u);
  EXPECT_EQ(whole, scanned);
  EXPECT_EQ(whole.numbers[2 * 7 + 2], -12345678.98765432);
  EXPECT_EQ(whole.numbers[3 * 7 + 5], 0.00000001);  // a number written as text
  EXPECT_EQ(whole.integers[0 * 5 + 2], 5000000000);
  EXPECT_EQ(whole.texts[2 * 7 + 1], QStringLiteral("cj"));
  EXPECT_EQ(whole.texts[1 * 7 + 1], QString());  // null text reads as ""
  {
    Transaction tx(conn);
    books::write(QStringLiteral("update jxc_t set n=? where id=?"), {2.25, 2});
    const qint64 sent = conn.statementsSent();
    Read behind;
    books::scanWhole(sql, {4}, reader(behind));
    if (isPostgres()) {
      EXPECT_EQ(conn.statementsSent() - sent, 1);  // the write and the read in one round trip
    }
    EXPECT_EQ(behind.numbers[1 * 7 + 2], 2.25);  // the read sees the write before it
    behind.numbers[1 * 7 + 2] = 0;
    behind.numbers[1 * 7 + 4] = 0;
    behind.numbers[1 * 7 + 5] = 0;
    Read before = scanned;
    before.numbers[1 * 7 + 2] = before.numbers[1 * 7 + 4] = before.numbers[1 * 7 + 5] = 0;
    EXPECT_EQ(behind, before);
  }
  EXPECT_EQ(conn.transactionDepth(), 0);
  // A write that fails fails the read behind it, before any row is handed over.
  int rows = 0;
  EXPECT_THROW(
      {
        Transaction tx(conn);
        books::write(QStringLiteral("insert into jxc_t (id,v) values (?,?)"), {1, QStringLiteral("重")});
        books::scanWhole(sql, {4}, [&rows](const books::RowView&) { ++rows; });
        tx.commit();
      },
      SqlError);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(conn.transactionDepth(), 0);
  EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from jxc_t")), QStringLiteral("4"));
}

}  // namespace
