/*
 * Checks, once per database engine, that a report can take its lines straight from a query. Rows
 * written through dm() are read back by a Query on its ADOConn and copied into the report's
 * dataset, which is checked cell by cell before the rendered page is searched for the printed
 * text.
 */
#include <gtest/gtest.h>

#include "db/database.h"
#include "db/datamodule.h"
#include "platform/report/fields.h"
#include "platform/report/report.h"
#include "report_fixture.h"
#include "support/testsupport.h"

using namespace platform::report;

namespace {

class ReportQueryTest : public testing_support::EngineDbTest {};
VERINTO_ENGINES(ReportQueryTest);

TEST_P(ReportQueryTest, LinesAreCopiedFromAQueryAndPrintOnEitherEngine) {
  dm().execSql("create table jxc_t (id integer, g_name varchar(32), je numeric(28,8))");
  dm().execSql("insert into jxc_t (id, g_name, je) values (?, ?, ?)", {1, QStringLiteral("螺丝"), 2.5});
  dm().execSql("insert into jxc_t (id, g_name, je) values (?, ?, ?)", {2, QVariant(), 1250.125});
  dm().execSql("insert into jxc_t (id, g_name, je) values (?, ?, ?)", {3, QStringLiteral("垫片"), QVariant()});
  Query q(&dm().ADOConn);
  q.setSql("select g_name, je from jxc_t order by id");
  writeTemplate(QStringLiteral("fixture.vrt"), QString::fromUtf8(kFixtureTemplate));
  Report r;
  ASSERT_TRUE(r.load(QStringLiteral("fixture")));
  r.setLinesFromQuery(q);  // opens the query itself
  const ReportDataset& lines = r.lines();
  EXPECT_EQ(lines.columns, (QStringList{"g_name", "je"}));
  ASSERT_EQ(lines.rowCount(), 3);
  EXPECT_EQ(lines.value(1, QStringLiteral("g_name")), QString()) << "NULL reads as empty";
  EXPECT_EQ(lines.value(2, QStringLiteral("JE")), QString()) << "column names ignore case";
  EXPECT_DOUBLE_EQ(numberValue(lines.value(1, QStringLiteral("je"))), 1250.125);
  const ReportDocument doc = r.render();
  // 1250.125 is a tie at two decimals and must print as 1,250.13, so the half rounds up. The total
  // is 2.5 + 1250.125 = 1252.625, printed as 1,252.63; the NULL amount adds nothing.
  for (const char* text : {"螺丝", "2.50", "1,250.13", "垫片", "合计 1,252.63"})
    EXPECT_TRUE(doc.pageShows(0, QString::fromUtf8(text))) << text;
}

}  // namespace
