// Rows handed to a SQLite statement as they are (bound_rows(?)): read back in their order with
// their numbers exact, joined by an update, and gone once the statement has run.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "db/database.h"
#include "db/sqlitedirect.h"

namespace {

class BoundRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    conn_.openSqliteFile(dir_.path() + QStringLiteral("/books.sqlite"), /*createIfMissing=*/true);
    conn_.exec(QStringLiteral("create table t (id integer primary key, a real, e real)"));
    for (int i = 1; i <= 4; ++i) conn_.exec(QStringLiteral("insert into t (id,a,e) values (?,0,0)"), {i});
  }
  QString rows() { return conn_.scalar(QStringLiteral("select group_concat(id||':'||a||':'||e,' ') from t")); }

  QTemporaryDir dir_;
  Connection conn_{QStringLiteral("bound_rows")};
};

TEST_F(BoundRowsTest, RowsReadBackInTheirOrderWithTheirNumbersExact) {
  BoundRows bound;
  bound.add(3, {0.1, 2, 3, 4, 100072.00000001});
  bound.add(1, {-5.5, 0, 0, 0, 1e15});
  SqliteStatement read(conn_, QStringLiteral("select id,a,b,c,d,e from bound_rows(?)"));
  read.bind(0, bound);
  ASSERT_TRUE(read.step());
  EXPECT_EQ(read.integer(0), 3);
  EXPECT_EQ(read.number(1), 0.1);
  EXPECT_EQ(read.number(5), 100072.00000001);
  ASSERT_TRUE(read.step());
  EXPECT_EQ(read.integer(0), 1);
  EXPECT_EQ(read.number(1), -5.5);
  EXPECT_EQ(read.number(5), 1e15);
  EXPECT_FALSE(read.step());
}

TEST_F(BoundRowsTest, AnUpdateRewritesTheRowsJoinedByIdAndNoOther) {
  BoundRows bound;
  for (qint64 id : {4, 2, 9}) bound.add(id, {id * 1.5, 0, 0, 0, -double(id)});  // 9 matches no row
  SqliteStatement update(conn_, QStringLiteral("update t set a=v.a,e=v.e from bound_rows(?) v where t.id=v.id"));
  update.bind(0, bound);
  EXPECT_FALSE(update.step());
  EXPECT_EQ(update.changes(), 2);
  EXPECT_EQ(rows(), QStringLiteral("1:0.0:0.0 2:3.0:-2.0 3:0.0:0.0 4:6.0:-4.0"));
}

TEST_F(BoundRowsTest, WithoutItsRowsTheTableIsEmpty) {
  BoundRows bound;
  bound.add(1, {7, 7, 7, 7, 7});
  SqliteStatement update(conn_, QStringLiteral("update t set a=v.a from bound_rows(?) v where t.id=v.id"));
  // Rows bound, then forgotten before the run (as a statement kept prepared forgets them).
  update.bind(0, bound);
  update.clearBindings();
  EXPECT_FALSE(update.step());
  // A text where the rows belong, and no argument at all.
  update.reset();
  update.bind(0, QStringLiteral("[[1,7,7,7,7,7]]"));
  EXPECT_FALSE(update.step());
  EXPECT_EQ(conn_.scalar(QStringLiteral("select count(*) from bound_rows")), QStringLiteral("0"));
  EXPECT_EQ(rows(), QStringLiteral("1:0.0:0.0 2:0.0:0.0 3:0.0:0.0 4:0.0:0.0"));
}

}  // namespace
