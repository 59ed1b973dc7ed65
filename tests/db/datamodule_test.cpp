/*
 * Checks the shared data module, dm(): its SQL helpers, queries, error reports and transactions,
 * its choice of spreadsheet connection, its exception message and its opening of the default
 * account file. The tests that run per engine make their own table jxc_t and work through
 * dm().ADOConn, so that execSql, queryScalar and Transaction all act on one connection. The plain
 * tests need no engine; those of DataModuleCreate first prepare a temporary data folder and then
 * let the module connect to it. The last test covers the helpers that write text and numbers into
 * SQL.
 */
#include <QFile>
#include <QFileInfo>

#include "db/datamodule.h"
#include "platform/paths.h"
#include "support/testsupport.h"

using namespace testing_support;

class DataModuleTest : public EngineDbTest {};
// GoogleTest runs a TEST_P case only through an instantiation of its suite, here one for the
// engines.
VERINTO_ENGINES(DataModuleTest);

// No row, an empty text and NULL all come back as "", so a caller cannot tell them apart by this
// function. A numeric(28,8) loses its trailing zeros on the way: 2.5 reads "2.5" on both engines,
// not "2.50000000".
TEST_P(DataModuleTest, QueryScalarReadsFirstFieldOrEmpty) {
  dm().execSql("create table jxc_t (id integer, t_name varchar(32), t_num numeric(28,8))");
  dm().execSql("insert into jxc_t (id, t_name, t_num) values (1, 'a', 2.5)");
  dm().execSql("insert into jxc_t (id, t_name, t_num) values (2, '', null)");
  struct Case {
    const char* sql;
    const char* expected;
  } cases[] = {
      {"select t_name from jxc_t where id=1", "a"},
      {"select t_name from jxc_t where id=99", ""},  // no row
      {"select t_name from jxc_t where id=2", ""},   // empty value
      {"select t_num from jxc_t where id=2", ""},    // NULL
      {"select t_num from jxc_t where id=1", "2.5"},
      {"select count(*) from jxc_t", "2"},
  };
  for (const auto& c : cases) EXPECT_EQ(dm().queryScalar(c.sql).toStdString(), c.expected) << c.sql;
}

// A field read by name finds the columns of the statement run last, row after row.
TEST_P(DataModuleTest, FieldsByNameFollowTheStatementRunLast) {
  dm().execSql("create table jxc_t (id integer, t_name varchar(32))");
  dm().execSql("insert into jxc_t (id, t_name) values (1, 'a')");
  dm().execSql("insert into jxc_t (id, t_name) values (2, 'b')");
  Query q(&dm().ADOConn);
  q.setSql("select id, t_name from jxc_t order by id");
  q.open();
  QStringList names;
  while (q.next()) names << q.str("t_name") + q.str("id");
  EXPECT_EQ(names, QStringList({"a1", "b2"}));
  EXPECT_EQ(q.fieldCount(), 2);
  // The same Query object takes a second statement with fewer columns. Names kept from the first
  // one would still find t_name and id.
  q.setSql("select t_name as other from jxc_t where id=?", {2});
  q.open();
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.fieldCount(), 1);
  EXPECT_EQ(q.str("other"), "b");
  // Looking up a name the result lacks gives -1, while reading a value by such a name raises an
  // error.
  EXPECT_EQ(q.fieldIndex("t_name"), -1);
  EXPECT_THROW(q.str("id"), SqlError);
}

TEST_P(DataModuleTest, BoundParametersCarryUserTextVerbatim) {
  dm().execSql("create table jxc_t (id integer, t_name varchar(64))");
  // The quote would end a literal, the drop would then run and the dashes would hide the rest.
  // Both ways of passing text are checked with it: as a bound value and through sqlQuote, which
  // doubles the quote.
  const QString nasty = QStringLiteral("O'Brien'); drop table jxc_t; --");
  dm().execSql("insert into jxc_t (id, t_name) values (?, ?)", {1, nasty});
  EXPECT_EQ(dm().queryScalar("select t_name from jxc_t where t_name=?", {nasty}), nasty);
  EXPECT_EQ(dm().queryScalar("select t_name from jxc_t where t_name=" + sqlQuote(nasty)), nasty);
}

TEST_P(DataModuleTest, DropTableIfExistsOnMissingAndExistingTable) {
  EXPECT_NO_THROW(dm().dropTableIfExists("jxc_nosuch"));
  dm().execSql("create table jxc_t (id integer)");
  ASSERT_TRUE(dm().ADOConn.tables().contains("jxc_t"));
  dm().dropTableIfExists("jxc_t");
  EXPECT_FALSE(dm().ADOConn.tables().contains("jxc_t"));
}

TEST_P(DataModuleTest, FailingStatementRaisesWithDriverMessage) {
  try {
    dm().execSql("insert into jxc_nosuch (id) values (1)");
    FAIL() << "no error raised";
  } catch (const SqlError& e) {
    EXPECT_TRUE(e.message().contains("jxc_nosuch")) << e.message().toStdString();
    // The error carries the statement as it was sent, beside the driver's message that names the
    // table.
    EXPECT_EQ(e.statement(), "insert into jxc_nosuch (id) values (1)");
  }
}

TEST_P(DataModuleTest, FailureInsideTransactionLeavesNothingWritten) {
  dm().execSql("create table jxc_t (id integer, t_name varchar(32))");
  try {
    // The failing insert skips commit, and tx is destroyed while the exception leaves the try
    // block. The rollback is therefore done before the handler runs, and the two good statements
    // are undone with it.
    Transaction tx(dm().ADOConn);
    dm().execSql("insert into jxc_t (id, t_name) values (1, 'first')");
    dm().execSql("update jxc_t set t_name='second' where id=1");
    dm().execSql("insert into jxc_nosuch (id) values (1)");  // fails
    tx.commit();
    FAIL() << "no error raised";
  } catch (const SqlError&) {
  }
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_t"), "0");
  EXPECT_EQ(dm().ADOConn.transactionDepth(), 0);
}

TEST_P(DataModuleTest, InnerTransactionRollsBackToItsSavepointOnly) {
  dm().execSql("create table jxc_t (id integer)");
  {
    Transaction outer(dm().ADOConn);
    dm().execSql("insert into jxc_t (id) values (1)");
    {
      Transaction inner(dm().ADOConn);
      dm().execSql("insert into jxc_t (id) values (2)");
      EXPECT_EQ(dm().ADOConn.transactionDepth(), 2);
    }  // not committed: rolled back to the savepoint
    {
      Transaction inner(dm().ADOConn);
      dm().execSql("insert into jxc_t (id) values (3)");
      inner.commit();
    }
    outer.commit();
  }
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_t"), "2");
  // The count alone would not show which rows stayed: 1 + 3 = 4, whereas keeping the row of the
  // inner rollback would give another sum.
  EXPECT_EQ(dm().queryScalar("select sum(id) from jxc_t"), "4");
}

TEST_P(DataModuleTest, ProbeInsideTransactionDoesNotSpoilIt) {
  dm().execSql("create table jxc_t (id integer)");
  Transaction tx(dm().ADOConn);
  // PostgreSQL refuses every further statement of a transaction after an error until it is rolled
  // back. The probe must undo its own failure, or the insert below would fail.
  EXPECT_FALSE(dm().ADOConn.probe("select no_column from jxc_t"));
  EXPECT_TRUE(dm().ADOConn.probe("select id from jxc_t"));
  dm().execSql("insert into jxc_t (id) values (7)");
  tx.commit();
  EXPECT_EQ(dm().queryScalar("select id from jxc_t"), "7");
}

TEST_P(DataModuleTest, OpenSelectWalksRowsAndReadsNullsAsEmpty) {
  dm().execSql("create table jxc_t (id integer, t_name varchar(32), t_num numeric(28,8))");
  dm().execSql("insert into jxc_t (id, t_name, t_num) values (1, 'x', 1.25)");
  dm().execSql("insert into jxc_t (id, t_name, t_num) values (2, null, null)");
  // The query comes back by reference and belongs to the data module, so the test closes it and
  // does not destroy it.
  Query& q = dm().openSelect("select id, t_name, t_num from jxc_t order by id");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.str("t_name"), "x");
  EXPECT_DOUBLE_EQ(q.num("t_num"), 1.25);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.str("t_name"), "");
  // NULL reads as 0.0 through num and as "" through str.
  EXPECT_DOUBLE_EQ(q.num("t_num"), 0.0);
  EXPECT_FALSE(q.next());
  q.close();
}

// ---------------------------------------------------------------------------
TEST(DataModuleExcel, ConnectionChosenByLowerCasedExtension) {
  // Only the extension xls, in either case, selects the Jet provider; csv and a name without an
  // extension fall to the other kind. The lower-casing serves the choice alone: the path keeps its
  // case in the connection text.
  struct Case {
    const char* path;
    ExcelConnection::Kind kind;
    const char* provider;
  } cases[] = {
      {"/tmp/a.xls", ExcelConnection::Kind::Xls, "Microsoft.Jet.OLEDB.4.0"},
      {"/tmp/A.XLS", ExcelConnection::Kind::Xls, "Microsoft.Jet.OLEDB.4.0"},
      {"/tmp/a.xlsx", ExcelConnection::Kind::Xlsx, "Microsoft.ACE.OLEDB.12.0"},
      {"/tmp/a.csv", ExcelConnection::Kind::Xlsx, "Microsoft.ACE.OLEDB.12.0"},
      {"/tmp/noextension", ExcelConnection::Kind::Xlsx, "Microsoft.ACE.OLEDB.12.0"},
  };
  for (const auto& c : cases) {
    dm().prepareExcelConnection(c.path);
    EXPECT_EQ(dm().XLSConn.kind, c.kind) << c.path;
    EXPECT_TRUE(dm().XLSConn.connectionText.contains(c.provider)) << c.path;
    EXPECT_TRUE(dm().XLSConn.connectionText.contains(QString("Data Source=") + c.path)) << c.path;
    // Preparing fills in the kind and the text without connecting.
    EXPECT_FALSE(dm().XLSConn.connected);
  }
  dm().closeExcelConnection();
}

TEST(DataModuleHandler, ShowsLowerCasedMessageOrEndsOnUnusableDefaultDatabase) {
  // A message that names jxc.mdb in any case ends the program with a fixed text. Another set's
  // file, such as jxc_2.mdb, does not match, and its message is shown in lower case.
  struct Case {
    const char* message;
    TF_DataModule::HandlerOutcome outcome;
    const char* shown;
  } cases[] = {
      {"No Such TABLE: JXC_GOODS", TF_DataModule::HandlerOutcome::Shown, "no such table: jxc_goods"},
      {"Cannot open /x/DATA/JXC.MDB", TF_DataModule::HandlerOutcome::Exit, "数据库格式不可识别！\r\n\r\n系统将退出！"},
      {"file is not a database: jxc.mdb", TF_DataModule::HandlerOutcome::Exit, "数据库格式不可识别！"},
      {"jxc_2.mdb is locked", TF_DataModule::HandlerOutcome::Shown, "jxc_2.mdb is locked"},
  };
  for (const auto& c : cases) {
    ScriptedMessages msgs;
    // The expected box is set up first because it is answered during the call below.
    msgs.expect(platform::BoxKind::Plain, QString::fromUtf8(c.shown));
    EXPECT_EQ(dm().ApplicationEvents1Exception(QString::fromUtf8(c.message)), c.outcome) << c.message;
    ASSERT_EQ(msgs.shown().size(), 1u);
    EXPECT_EQ(msgs.shown()[0].title, "系统提示");
  }
}

TEST(DataModuleCreate, MakesReadOnlyDefaultFileWritableAndConnects) {
  TempDataRoot root;
  const QString path = platform::paths::data("jxc.mdb");
  {
    // Closed before the permissions change, so the module later opens the file on a connection of
    // its own.
    Connection c("make");
    c.openSqliteFile(path, true);
    c.exec("create table jxc_t (id integer)");
  }
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
  dm().DataModuleCreate();
  EXPECT_TRUE(QFileInfo(path).isWritable());
  EXPECT_TRUE(dm().ADOConn.isOpen());
  // The permission bit alone would not prove it: a write has to go through on the open connection.
  EXPECT_NO_THROW(dm().execSql("insert into jxc_t (id) values (1)"));
  // dm() outlives this test, so its connection is closed before root removes the folder.
  dm().ADOConn.close();
}

TEST(DataModuleCreate, MissingOrForeignDefaultFileIsAnErrorNamingIt) {
  TempDataRoot root;
  try {
    dm().DataModuleCreate();
    FAIL() << "missing file accepted";
  } catch (const SqlError& e) {
    // The exception handler looks for this very name in a message to decide whether the program
    // must end.
    EXPECT_TRUE(e.message().toLower().contains("jxc.mdb"));
  }
  EXPECT_FALSE(QFileInfo::exists(platform::paths::data("jxc.mdb"))) << "a missing set must not be created";

  QFile f(platform::paths::data("jxc.mdb"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // These bytes lack SQLite's file header. SQLite notices that on its first read and not on
  // opening, so connecting has to read from the file to refuse it.
  f.write(QByteArray(4096, 'x'));
  f.close();
  try {
    dm().DataModuleCreate();
    FAIL() << "foreign file accepted";
  } catch (const SqlError& e) {
    EXPECT_TRUE(e.message().toLower().contains("jxc.mdb"));
  }
}

TEST(SqlText, QuotesAndNumbers) {
  EXPECT_EQ(sqlQuote("O'Brien"), "'O''Brien'");
  struct Case {
    double v;
    // Numbers are written without an exponent and with at most eight decimals, so 1e-9 becomes
    // "0". Trailing zeros go after the decimal point only: 10 stays "10". Minus zero loses its
    // sign.
    const char* text;
  } cases[] = {{0, "0"}, {-0.0, "0"}, {1.5, "1.5"}, {-2.675, "-2.675"}, {1e-9, "0"}, {123456789.12345678, "123456789.12345678"}, {10, "10"}};
  for (const auto& c : cases) EXPECT_EQ(sqlNum(c.v).toStdString(), c.text);
}
