// SQLite's planner statistics stay current without anyone running ANALYZE: a connection
// takes them for the tables it used as it closes, and when asked after a settlement or an
// import; inside a transaction it leaves them for later.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "db/database.h"

namespace {

class PlannerStatistics : public testing::Test {
 protected:
  // A table of 2,000 rows over 20 codes, read once by its index.
  void fillAndRead(Connection& c, const QString& table) {
    c.exec(QStringLiteral("create table %1 (id integer primary key, code varchar(20), amount numeric)").arg(table));
    c.exec(QStringLiteral("create index ix_%1_code on %1 (code)").arg(table));
    c.exec(QStringLiteral("insert into %1 (code,amount) with recursive n(i) as (select 0 union all select i+1 from n "
                          "where i<1999) select 'C'||(i%20),i from n")
               .arg(table));
    c.scalar(QStringLiteral("select count(*) from %1 where code=?").arg(table), {QStringLiteral("C7")});
  }
  // The statistics rows kept of the table.
  QString statisticsOf(Connection& c, const QString& table) {
    if (c.scalar(QStringLiteral("select count(*) from sqlite_master where name='sqlite_stat1'")) == QLatin1String("0"))
      return QStringLiteral("0");
    return c.scalar(QStringLiteral("select count(*) from sqlite_stat1 where tbl=?"), {table});
  }

  QTemporaryDir dir_;
  QString path_ = dir_.path() + QStringLiteral("/books.sqlite");
};

TEST_F(PlannerStatistics, ClosingTakesThemForTheTablesUsed) {
  {
    Connection c(QStringLiteral("statistics-close"));
    c.openSqliteFile(path_, /*createIfMissing=*/true);
    fillAndRead(c, QStringLiteral("jxc_used"));
    EXPECT_EQ(statisticsOf(c, QStringLiteral("jxc_used")), "0");
  }
  Connection again(QStringLiteral("statistics-again"));
  again.openSqliteFile(path_);
  EXPECT_NE(statisticsOf(again, QStringLiteral("jxc_used")), "0");
}

TEST_F(PlannerStatistics, ARefreshTakesThemOutsideATransactionOnly) {
  Connection c(QStringLiteral("statistics-refresh"));
  c.openSqliteFile(path_, /*createIfMissing=*/true);
  fillAndRead(c, QStringLiteral("jxc_used"));
  {
    Transaction tx(c);
    c.refreshPlannerStatistics();
    EXPECT_EQ(statisticsOf(c, QStringLiteral("jxc_used")), "0");
    tx.commit();
  }
  c.refreshPlannerStatistics();
  EXPECT_NE(statisticsOf(c, QStringLiteral("jxc_used")), "0");
}

}  // namespace
