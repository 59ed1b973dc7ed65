// The grid over the data module's queries, on both database engines.
#include <QTest>

#include "db/datamodule.h"
#include "platform/ui/grid/datagrid.h"
#include "printers.h"
#include "support/testsupport.h"

using namespace platform::grid;
using namespace testing_support;

// Odd ids belong to 张三 and even ones to 李四, and each amount is id * 0.01; the expected counts,
// sums and positions follow from this.
class GridQueryTest : public EngineDbTest {
 protected:
  void SetUp() override {
    EngineDbTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one must stop by itself
    // before using the database.
    if (IsSkipped()) return;
    dm().execSql("create table jxc_t (id integer, gl_djh varchar(20), kh_name varchar(32), gl_je numeric(28,8))");
    Transaction tx(dm().ADOConn);
    for (int i = 1; i <= 1000; ++i)
      dm().execSql("insert into jxc_t (id, gl_djh, kh_name, gl_je) values (?, ?, ?, ?)",
                   {i, QString("XS%1").arg(i, 5, 10, QChar('0')), i % 2 ? "张三" : "李四", i * 0.01});
    tx.commit();
  }
  static QList<GridColumn> columns() {
    GridColumn djh("gl_djh", "单据号", 100);
    djh.summary = SummaryKind::Count;
    djh.summaryFormat = "记录数：0";
    GridColumn je("gl_je", "金额", 80, ColumnKind::Money);
    je.summary = SummaryKind::Sum;
    return {djh, GridColumn("kh_name", "客户名称"), je};
  }
};
VERINTO_ENGINES(GridQueryTest);

TEST_P(GridQueryTest, ReadsAnOpenedSlotWhole) {
  DataGrid grid;
  grid.setColumns(columns());
  Query& q = dm().openSelect("select * from jxc_t where kh_name=? order by id", {"张三"});
  grid.setQuery(q);
  q.close();  // the slot is free again: the grid holds its rows
  EXPECT_FALSE(grid.isLoading());
  EXPECT_EQ(grid.rowCount(), 500);
  EXPECT_EQ(grid.footerText("gl_djh"), "记录数：500");
  // The first 500 odd numbers add up to 500 * 500 = 250000, times 0.01.
  EXPECT_EQ(grid.footerText("gl_je"), "2,500.00");  // 0.01 + 0.03 + ... + 9.99
  EXPECT_EQ(grid.displayText(0, "gl_je"), "￥0.01");
  EXPECT_EQ(grid.str(499, "gl_djh"), "XS00999");
  // Row r holds id 2r + 1, so id 101 is at row 50.
  EXPECT_EQ(grid.locate("gl_djh", "XS00101"), 50);
}

TEST_P(GridQueryTest, KeepsAnOwnQueryAndReadsInTheBackground) {
  DataGrid grid;
  grid.setColumns(columns());
  auto q = std::make_unique<Query>(&dm().ADOConn, "select * from jxc_t order by id");
  q->open();
  // Ownership moves to the grid, and q is null from here on.
  grid.adoptQuery(std::move(q));
  // SQLite reads the rest in the background; PostgreSQL reads everything at once.
  EXPECT_EQ(grid.rowCount(), isPostgres() ? 1000 : 256);
  // The connection stays usable while the grid reads.
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_t"), "1000");
  // qWait runs the event loop; the limit of 400 rounds, about two seconds, makes a stuck load fail
  // instead of hang.
  for (int i = 0; i < 400 && grid.isLoading(); ++i) QTest::qWait(5);
  EXPECT_FALSE(grid.isLoading());
  EXPECT_EQ(grid.rowCount(), 1000);
  // 500500 * 0.01: the footer also covers rows that arrived after the first batch.
  EXPECT_EQ(grid.footerText("gl_je"), "5,005.00");
}
