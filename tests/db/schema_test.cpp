// The schema description and the tables built from it on both engines.
#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/schema.h"
#include "schema_inspect.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

// Translates a described column into the vocabulary of inspectColumns. The engines have no
// separate type for int against integer or for varchar against nvarchar, so each pair folds into
// one kind: nvarchar(200) is expected back as varchar(200). The remaining types are spelled the
// same in both places and pass through.
QString kindOf(const schema::ColumnDef& c) {
  switch (c.type) {
    case schema::ColType::Int:
    case schema::ColType::Integer:
      return QStringLiteral("int");
    case schema::ColType::Varchar:
    case schema::ColType::NVarchar:
      return QStringLiteral("varchar(%1)").arg(c.length);
    default:
      return schema::declaredType(c);
  }
}

}  // namespace

TEST(SchemaDescription, HasEveryTableOnceInCreationOrder) {
  const auto& tables = schema::schemaTables();
  ASSERT_EQ(tables.size(), 209u);
  EXPECT_EQ(schema::tableNames().size(), 209);
  // Positions 0, 41, 106 and the last one pin the creation order: a table added or moved across
  // one of them shifts the name found there, even when the total still fits.
  EXPECT_EQ(QString::fromLatin1(tables.front()->name), "jxc_skin");
  EXPECT_EQ(QString::fromLatin1(tables[41]->name), "jxc_bbgl");
  EXPECT_EQ(QString::fromLatin1(tables[106]->name), "jxc_xtcs");
  EXPECT_EQ(QString::fromLatin1(tables.back()->name), "jxc_qcjs");
  QSet<QString> seen;
  for (const schema::TableDef* t : tables) {
    const QString name = QString::fromLatin1(t->name);
    EXPECT_TRUE(name.startsWith("jxc_")) << name.toStdString();
    EXPECT_FALSE(seen.contains(name)) << name.toStdString();
    seen.insert(name);
    EXPECT_EQ(schema::findTable(name), t);
    const QStringList cols = t->columnNames();
    // The key is not part of t->columns; columnNames() puts it in front, which the tests below
    // rely on when they skip or add one.
    EXPECT_EQ(cols.front(), "id");
    // A set drops duplicates, so a column described twice would make it smaller than the list.
    EXPECT_EQ(QSet<QString>(cols.begin(), cols.end()).size(), cols.size()) << name.toStdString();
    for (const QString& c : cols) EXPECT_EQ(c, c.toLower()) << name.toStdString();
  }
  // Lookup ignores case and returns the same object for both spellings; an unknown name gives a
  // null pointer.
  EXPECT_EQ(schema::findTable("JXC_Goods"), schema::findTable("jxc_goods"));
  EXPECT_EQ(schema::findTable("jxc_nothing"), nullptr);
}

TEST(SchemaDescription, ColumnCountsPerDeclaredType) {
  QMap<QString, int> counts;
  for (const schema::TableDef* t : schema::schemaTables()) {
    for (const schema::ColumnDef& c : t->columns) {
      QString k = schema::declaredType(c);
      // Cuts the length off so that all widths count together: nvarchar(200) has its bracket at
      // index 8 and becomes "nvarchar". Types without a bracket stay whole, and numeric keeps its
      // precision so that a column with another one would get its own key.
      k = k.left(k.indexOf('(') < 0 || c.type == schema::ColType::Numeric ? k.size() : k.indexOf('('));
      ++counts[k];
    }
  }
  // 238 int columns: the per-table listings hold one fewer than the summary of 239; and the
  // list of opening rows counted in their month's summary (jxc_qcjs: one int).
  EXPECT_EQ(counts.value("int"), 239);
  // declaredType keeps int and integer apart, although kindOf treats them alike. The single
  // integer is jxc_djbz.dj_pl, named in the spot checks below.
  EXPECT_EQ(counts.value("integer"), 1);
  EXPECT_EQ(counts.value("bit"), 147);
  // what the standing pieces took from each FIFO batch (jxc_rklist: one numeric) and the
  // shortfall confirmed on a sale line (jxc_lsxssp: one numeric)
  EXPECT_EQ(counts.value("numeric(28,8)"), 717);
  // with the record of renumbered documents (jxc_djh_moves: three varchar, one nvarchar)
  // and the sign-in presence rows (jxc_online: three varchar, two nvarchar) and the settled
  // numbers' floors (jxc_djh_floor: one varchar) and the settlement dates (jxc_jsrq: two
  // varchar) and the settings row's change stamp (jxc_xtcs: one varchar)
  EXPECT_EQ(counts.value("varchar"), 895);
  EXPECT_EQ(counts.value("nvarchar"), 589);
  EXPECT_EQ(counts.value("text"), 38);
}

TEST(SchemaDescription, SpotChecksOfTables) {
  struct Case {
    const char* table;
    // Counts the key too: jxc_txm has 2, which are id and tm_code.
    int columnsWithId;
    const char* column;
    const char* type;
  };
  const Case cases[] = {
      {"jxc_goods", 66, "g_pjjj", "numeric(28,8)"},   {"jxc_goods", 66, "ghs_sn", "varchar(8)"},
      {"jxc_xtcs", 103, "cs_employdate", "varchar(20)"}, {"jxc_xtcs", 103, "cs_hbfh", "nvarchar(4)"},
      {"jxc_djbz", 4, "dj_pl", "integer"},            {"jxc_company", 8, "c_note", "nvarchar(200)"},
      {"jxc_plxx", 8, "pl_wh", "nvarchar(255)"},      {"jxc_goodslist", 48, "g_xlh", "text"},
      {"jxc_wxd", 54, "u_sn", "varchar(32)"},         {"jxc_admin", 13, "a_jy", "bit"},
      {"jxc_role", 12, "qtcz", "varchar(64)"},        {"jxc_txm", 2, "tm_code", "varchar(64)"},
  };
  for (const Case& c : cases) {
    const schema::TableDef* t = schema::findTable(c.table);
    ASSERT_NE(t, nullptr) << c.table;
    EXPECT_EQ(t->columnNames().size(), c.columnsWithId) << c.table;
    const schema::ColumnDef* col = t->column(c.column);
    ASSERT_NE(col, nullptr) << c.table << "." << c.column;
    EXPECT_EQ(schema::declaredType(*col), c.type) << c.table << "." << c.column;
  }
  // One table is compared as a whole list, because the counts above would not notice two columns
  // changing places.
  EXPECT_EQ(schema::findTable("jxc_plxx")->columnNames(),
            QStringList({"id", "g_sn", "pl_gsn", "ck_sn", "pl_sl", "pl_wh", "pl_note", "pl_flag"}));
}

TEST(SchemaStatements, GeneratedPerEngine) {
  const schema::TableDef* t = schema::findTable("jxc_bbgl");
  // AUTOINCREMENT is what keeps SQLite from handing out a deleted highest id again;
  // IdsAreNeverReused depends on it.
  EXPECT_EQ(schema::createStatement(*t, Engine::SQLite),
            "create table jxc_bbgl (id INTEGER PRIMARY KEY AUTOINCREMENT, b_sn VARCHAR(8), b_lx INTEGER, "
            "b_lxmc VARCHAR(8), b_name VARCHAR(32), b_file VARCHAR(32))");
  EXPECT_EQ(schema::createStatement(*t, Engine::PostgreSQL),
            "create table jxc_bbgl (id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, b_sn varchar(8), "
            "b_lx integer, b_lxmc varchar(8), b_name varchar(32), b_file varchar(32))");
  const schema::TableDef* log = schema::findTable("jxc_skin");
  // The operator name a_name gets a NOCASE collation on SQLite, while skin_name beside it does
  // not.
  EXPECT_EQ(schema::createStatement(*log, Engine::SQLite),
            "create table jxc_skin (id INTEGER PRIMARY KEY AUTOINCREMENT, skin_name VARCHAR(64), "
            "a_name VARCHAR(32) COLLATE NOCASE)");
  const schema::TableDef* fkmx = schema::findTable("jxc_fkmx");
  // A yes/no column becomes smallint DEFAULT 0 on PostgreSQL, the very pair inspectColumns reads
  // back as "bit".
  EXPECT_EQ(schema::createStatement(*fkmx, Engine::PostgreSQL),
            "create table jxc_fkmx (id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY, fk_sn varchar(16), "
            "gl_djh varchar(16), fk_je numeric(28,8), fk_lx smallint DEFAULT 0)");
  // The description says nvarchar(200) for this column; the statement for SQLite writes it as
  // VARCHAR(200).
  EXPECT_EQ(schema::addColumnStatement(*schema::findTable("jxc_company"),
                                       *schema::findTable("jxc_company")->column("c_note"), Engine::SQLite),
            "alter table jxc_company add column c_note VARCHAR(200)");
}

// ---------------------------------------------------------------------------------------
class SchemaBuilt : public EngineDbTest {};

TEST_P(SchemaBuilt, NewSetHasEveryTableWithItsColumnsAndTypes) {
  DBO::createAllTables();
  QStringList expected = schema::tableNames();
  expected.sort();
  // The expected names were sorted first because tables() does not list them in creation order.
  EXPECT_EQ(dm().ADOConn.tables(), expected);
  for (const schema::TableDef* t : schema::schemaTables()) {
    const QString name = QString::fromLatin1(t->name);
    EXPECT_EQ(dm().ADOConn.columns(name), t->columnNames()) << name.toStdString();
    const auto actual = inspectColumns(dm().ADOConn, name);
    // The database reports id as well, so its list is one longer and described column i is found
    // at i + 1. The assertion stops the test before a shorter list could be indexed past its end.
    ASSERT_EQ(actual.size(), t->columns.size() + 1) << name.toStdString();
    EXPECT_EQ(actual.front().kind, "id") << name.toStdString();
    for (size_t i = 0; i < t->columns.size(); ++i) {
      const schema::ColumnDef& c = t->columns[i];
      EXPECT_EQ(actual[i + 1].kind, kindOf(c)) << name.toStdString() << "." << c.name;
      EXPECT_TRUE(actual[i + 1].nullable) << name.toStdString() << "." << c.name;
      // Zero is the default of yes/no columns alone; a default of 0 on a number or an int fails
      // here too.
      EXPECT_EQ(actual[i + 1].defaultsToZero, c.type == schema::ColType::Bit) << name.toStdString() << "." << c.name;
    }
  }
}

TEST_P(SchemaBuilt, EveryColumnButIdTakesNullAndYesNoColumnsStartAtZero) {
  DBO::createAllTables();
  for (const schema::TableDef* t : schema::schemaTables()) {
    const QString name = QString::fromLatin1(t->name);
    QStringList cols = t->columnNames().mid(1);
    QStringList nulls;
    for (int i = 0; i < cols.size(); ++i) nulls << "NULL";
    // An explicit NULL overrides a default, so this insert succeeds only if no column, yes/no ones
    // included, is declared NOT NULL. The key is left out for the engine to number.
    dm().execSql("insert into " + name + " (" + cols.join(',') + ") values (" + nulls.join(',') + ")");
    dm().execSql("insert into " + name + " default values");
    // The row built from defaults was inserted second, so the highest id selects it and not the
    // row of NULLs.
    const QString lastId = dm().queryScalar("select max(id) from " + name);
    Query q(&dm().ADOConn);
    q.setSql("select * from " + name + " where id=" + lastId);
    q.open();
    ASSERT_TRUE(q.next()) << name.toStdString();
    for (const schema::ColumnDef& c : t->columns) {
      if (c.type == schema::ColType::Bit) {
        EXPECT_FALSE(q.isNull(c.name)) << name.toStdString() << "." << c.name;
        EXPECT_EQ(q.integer(c.name), 0) << name.toStdString() << "." << c.name;
      } else {
        EXPECT_TRUE(q.isNull(c.name)) << name.toStdString() << "." << c.name;
      }
    }
  }
}

TEST_P(SchemaBuilt, NumbersKeepFractionsAndOperatorNamesCompareAsTheOriginalDid) {
  DBO::createAllTables();
  dm().execSql("insert into jxc_kcsp (g_sn, kc_sl, kc_zcb) values ('A', 3, 10)");
  // Both values are whole numbers on purpose: stored as integers, 10/3 would give 3 instead of
  // 3.3333.
  EXPECT_NEAR(dm().queryScalar("select kc_zcb/kc_sl from jxc_kcsp where g_sn='A'").toDouble(), 10.0 / 3, 1e-8);
  // Uses all eight decimals that numeric(28,8) can hold, so a column with a smaller scale would
  // round and fail.
  dm().execSql("insert into jxc_kcsp (g_sn, kc_sl) values ('B', 0.12345678)");
  EXPECT_NEAR(dm().queryScalar("select kc_sl from jxc_kcsp where g_sn='B'").toDouble(), 0.12345678, 1e-12);
  // Only SQLite gets the NOCASE collation in the column definition, so 'Admin' matching 'ADMIN' is
  // not expected of a plain comparison on PostgreSQL.
  if (!isPostgres()) {
    dm().execSql("insert into jxc_log (a_name, log_note) values ('Admin', 'x')");
    EXPECT_EQ(dm().queryScalar("select count(*) from jxc_log where a_name='ADMIN'"), "1");
  }
}

TEST_P(SchemaBuilt, IdsAreNeverReused) {
  DBO::createAllTables();
  dm().execSql("insert into jxc_log (log_note) values ('a')");
  dm().execSql("insert into jxc_log (log_note) values ('b')");
  const int second = dm().queryScalar("select max(id) from jxc_log").toInt();
  // Deletes the highest id, the one case where an engine that numbers from max(id) + 1 would reuse
  // it: with ids 1 and 2, removing 2 must still make the next row 3.
  dm().execSql("delete from jxc_log where id=?", {second});
  dm().execSql("insert into jxc_log (log_note) values ('c')");
  EXPECT_GT(dm().queryScalar("select max(id) from jxc_log").toInt(), second);
}

VERINTO_ENGINES(SchemaBuilt);

// The same description gives the same tables on both engines.
TEST(SchemaEngines, ColumnNamesAndTypesAgree) {
  VERINTO_REQUIRE_ENGINE(std::string("postgresql"));
  TempDataRoot root;
  // Index 0 holds the SQLite tables and index 1 the PostgreSQL ones, following the order of the
  // loop.
  QMap<QString, QList<InspectedColumn>> perEngine[2];
  int i = 0;
  for (const std::string engine : {"sqlite", "postgresql"}) {
    openFreshDatabase(dm().ADOConn, engine, root.path());
    DBO::createAllTables();
    for (const QString& t : dm().ADOConn.tables()) {
      QList<InspectedColumn> cols;
      for (const auto& c : inspectColumns(dm().ADOConn, t)) cols << c;
      // The connection's own column listing and the inspector must agree on the number of columns
      // before the result is kept.
      EXPECT_EQ(dm().ADOConn.columns(t).size(), cols.size());
      perEngine[i].insert(t, cols);
    }
    // Both engines go through the same ADOConn, so the first database is closed before the next
    // one is opened on it.
    dm().closeAccountDb();
    ++i;
  }
  // QMap returns its keys sorted, so creation order plays no part. Equal keys also matter below,
  // where operator[] would insert an empty list for a table missing on one side.
  ASSERT_EQ(perEngine[0].keys(), perEngine[1].keys());
  EXPECT_EQ(perEngine[0].size(), 209);
  for (const QString& t : perEngine[0].keys()) {
    const auto& a = perEngine[0][t];
    const auto& b = perEngine[1][t];
    ASSERT_EQ(a.size(), b.size()) << t.toStdString();
    for (int c = 0; c < a.size(); ++c) {
      EXPECT_EQ(a[c].name, b[c].name) << t.toStdString();
      EXPECT_EQ(a[c].kind, b[c].kind) << t.toStdString() << "." << a[c].name.toStdString();
      EXPECT_EQ(a[c].nullable, b[c].nullable) << t.toStdString() << "." << a[c].name.toStdString();
      EXPECT_EQ(a[c].defaultsToZero, b[c].defaultsToZero) << t.toStdString() << "." << a[c].name.toStdString();
    }
  }
}
