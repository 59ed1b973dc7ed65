// The schema builder on a connected account set: creating tables, clearing business data
// and the dated upgrade, on both engines.
#include <gtest/gtest.h>

#include "failafter.h"

#include <QMap>
#include <QSet>
#include <stdexcept>

#include "db/datamodule.h"
#include "db/dbo.h"
#include "db/schema.h"
#include "platform/paths.h"
#include "schema_inspect.h"
#include "support/testsupport.h"

using namespace testing_support;

namespace {

// Goes by the tables the connection really has and not by the schema. A missing or extra table
// therefore changes the keys, and comparing two of these maps compares the tables as well as their
// rows.
QMap<QString, int> rowCounts() {
  QMap<QString, int> counts;
  for (const QString& t : dm().ADOConn.tables())
    counts.insert(t, dm().queryScalar("select count(*) from " + t).toInt());
  return counts;
}

// One row with every column left to its default, in every table.
void addRowEverywhere() {
  // The statement names no column, so it fits every table on both engines. A seeded table ends up
  // with its seed rows plus one.
  for (const QString& t : schema::tableNames()) dm().execSql("insert into " + t + " default values");
}


// A new set is a copy of the one the schema builder made once (see openFreshAccountSet):
// building it for each test took most of these tests' time, on a durable server most of all.
class DboTest : public AccountSetTest {
 protected:
  void SetUp() override {
    AccountSetTest::SetUp();
    // After a skip or a fatal failure in the base class there may be no connected set to count in.
    if (IsSkipped() || HasFatalFailure()) return;
    seedCounts_ = rowCounts();
  }
  // Another new set in place of the one the test has worked on.
  void startOnANewSet() {
    // The old connection is closed before the new set is opened. seedCounts_ is not taken again:
    // every new set is a copy of the same one and has the same counts.
    dm().ADOConn.close();
    target_ = openFreshAccountSet(GetParam(), platform::paths::dataDir());
  }
  QMap<QString, int> seedCounts_;  // the rows of a new set
};

}  // namespace

// ------------------------------------------------------------------------- creating tables
TEST_P(DboTest, CreatingAllTablesAgainLeavesExactlyTheSeedRows) {
  EXPECT_EQ(seedCounts_.size(), 209);
  // Gives the creation something to remove in every table, the seeded ones included. The counts
  // match afterwards only if the old rows went and the seed rows were written once, not added to
  // the ones already there.
  addRowEverywhere();
  DBO::createAllTables();
  EXPECT_EQ(rowCounts(), seedCounts_);
}

TEST_P(DboTest, CreatingAllTablesFillsInMissingTables) {
  for (const char* t : {"jxc_goods", "jxc_xtcs", "jxc_wxd"}) dm().execSql(QString("drop table ") + t);
  // 209 tables less the three dropped ones.
  EXPECT_EQ(dm().ADOConn.tables().size(), 206);
  DBO::createAllTables();
  EXPECT_EQ(dm().ADOConn.tables().size(), 209);
  EXPECT_EQ(rowCounts(), seedCounts_);
}

TEST_P(DboTest, FailureWhileCreatingAllTablesChangesNothing) {
  dm().execSql("insert into jxc_goodslist (g_sn, gl_sl) values ('A', 2)");
  dm().execSql("insert into jxc_wxd (gl_djh) values ('WX1')");
  {
    // The error comes while the tables are being made, after the work has begun, so the old tables
    // and rows below are there only if that work was undone.
    FailAfter fail(100);
    EXPECT_THROW(DBO::createAllTables(), SqlError);
  }
  // The transaction the builder opened for itself has ended with the error; a depth left at 1
  // would draw later statements into it.
  EXPECT_EQ(dm().ADOConn.transactionDepth(), 0);
  EXPECT_EQ(dm().queryScalar("select g_sn from jxc_goodslist"), "A");
  EXPECT_EQ(dm().queryScalar("select gl_djh from jxc_wxd"), "WX1");
  EXPECT_EQ(dm().ADOConn.tables().size(), 209);
}

TEST_P(DboTest, RecreatingOneTableLosesItsRowsAndRestartsItsNumbering) {
  // These rows take the ids 1 to 3. Had the numbering lived on after the re-creation, row B would
  // get 4 and not 1.
  for (int i = 0; i < 3; ++i) dm().execSql("insert into jxc_goodslist (g_sn) values ('A')");
  DBO::createTable("jxc_goodslist");
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_goodslist"), "0");
  dm().execSql("insert into jxc_goodslist (g_sn) values ('B')");
  EXPECT_EQ(dm().queryScalar("select id from jxc_goodslist where g_sn='B'"), "1");

  // Pairs each function for a single table with the table it makes. The expected count comes from
  // the new set, since such a table may have seed rows and need not end up empty.
  struct Named {
    void (*create)();
    const char* table;
  };
  for (const Named& n : {Named{DBO::createReportListTable, "jxc_bbgl"}, Named{DBO::createSettingsTable, "jxc_xtcs"},
                         Named{DBO::createEmailTable, "jxc_email"}}) {
    dm().execSql(QString("insert into ") + n.table + " default values");
    n.create();
    EXPECT_EQ(dm().queryScalar(QString("select count(*) from ") + n.table).toInt(), seedCounts_.value(n.table))
        << n.table;
  }
}

TEST_P(DboTest, UnknownTableIsAnError) {
  EXPECT_THROW(DBO::createTable("jxc_nothing"), SqlError);
  // The unknown name is refused without any table being lost.
  EXPECT_EQ(dm().ADOConn.tables().size(), 209);
}

TEST_P(DboTest, CreatingInsideACallersTransactionRollsBackWithIt) {
  dm().execSql("insert into jxc_log (log_note) values ('kept')");
  {
    Transaction outer(dm().ADOConn);
    DBO::createTable("jxc_log");
    // Inside the transaction the table is already the new, empty one. Creating and dropping tables
    // is part of a transaction on both engines, so the rollback brings back the old table together
    // with its row.
    EXPECT_EQ(dm().queryScalar("select count(*) from jxc_log"), "0");
    outer.rollback();
  }
  EXPECT_EQ(dm().queryScalar("select log_note from jxc_log"), "kept");
}

// ------------------------------------------------------------------------- clearing
TEST(DboClearingLists, KeptAndClearedTablesCoverTheSchema) {
  // 27 kept and 182 cleared tables make up the 209 of the schema.
  EXPECT_EQ(DBO::keptTables().size(), 27);
  EXPECT_EQ(DBO::clearedTables().size(), 182);
  // Starts with the kept tables and takes in the cleared ones one at a time. A table already
  // present is in both lists or twice in the cleared one, and either fails. The final comparison
  // with the schema then catches a table in neither list, so a new table must be put into one of
  // them.
  QSet<QString> all(DBO::keptTables().begin(), DBO::keptTables().end());
  for (const QString& t : DBO::clearedTables()) {
    EXPECT_FALSE(all.contains(t)) << t.toStdString();
    all.insert(t);
  }
  EXPECT_EQ(all, QSet<QString>(schema::tableNames().begin(), schema::tableNames().end()));
  for (const QString& t : DBO::keptTables()) EXPECT_NE(schema::findTable(t), nullptr) << t.toStdString();
  // The cleared tables form an ordered list, and its two ends are fixed here; a table added at
  // either end changes this check.
  EXPECT_EQ(DBO::clearedTables().front(), "jxc_goodstmp");
  EXPECT_EQ(DBO::clearedTables().back(), "jxc_qcjs");
}

TEST_P(DboTest, ClearingEmptiesBusinessTablesAndKeepsTheRestPerMode) {
  // The two clearing functions differ here in what becomes of the stock table jxc_kcsp.
  struct Mode {
    const char* name;
    void (*run)();
    bool stockEmptied;
  };
  const Mode modes[] = {{"clearBusinessData", DBO::clearBusinessData, false},
                        {"clearBusinessDataAndStock", DBO::clearBusinessDataAndStock, true}};
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    // The second mode must not start from what the first one left.
    startOnANewSet();
    // Without a row in every table, an emptied table could not be told from a kept one.
    addRowEverywhere();
    const QMap<QString, int> before = rowCounts();
    mode.run();
    const QMap<QString, int> after = rowCounts();
    ASSERT_EQ(after.size(), 209);
    const QSet<QString> kept(DBO::keptTables().begin(), DBO::keptTables().end());
    for (const QString& t : schema::tableNames()) {
      // The stock table is looked at first because its fate depends on the mode. In the other mode
      // it falls through to the checks by list, like any other table.
      if (t == "jxc_kcsp" && mode.stockEmptied)
        EXPECT_EQ(after.value(t), 0);
      else if (kept.contains(t))
        EXPECT_EQ(after.value(t), before.value(t)) << t.toStdString() << " is kept";
      else
        EXPECT_EQ(after.value(t), seedCounts_.value(t)) << t.toStdString() << " goes back to its seed rows";
    }
    // The loop compares with the seed counts; these two say outright that the tables end up empty.
    EXPECT_EQ(after.value("jxc_backup"), 0);
    EXPECT_EQ(after.value("jxc_goodslist"), 0);
  }
}

TEST_P(DboTest, ClearingResetsStockTotalsSuppliersAndPartnerBalances) {
  // Clearing touches the fields of this row differently: the stock 5 becomes 0 and the supplier
  // becomes the built-in 100001, while g_pjjj keeps its 3.5.
  dm().execSql("insert into jxc_goods (g_sn, g_kc, ghs_sn, g_pjjj) values ('G1', 5, '200001', 3.5)");
  dm().execSql("insert into jxc_khxx (kh_sn, kh_lwje) values ('200001', 100)");
  dm().execSql("insert into jxc_ghsxx (ghs_sn, ghs_lwje) values ('200001', 50)");
  dm().execSql("insert into jxc_admin (a_sn, a_name) values ('200001', 'clerk')");
  dm().execSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl) values ('G1', '100001', 5)");
  dm().execSql("insert into jxc_ysyfk (k_ghskh, k_yfje) values ('200001', 100)");
  dm().execSql("insert into jxc_dept (de_sn, de_name) values ('200001', 'x')");
  dm().execSql("insert into jxc_bbgl (b_sn, b_name) values ('900001', 'mine')");
  DBO::clearBusinessDataAndStock();
  // Built-in records survive; seeded lists are back to their starting rows.
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_goods where g_sn='00000000'"), "1");
  // The row added above is gone and the five seed rows are back. The same goes for the 153 rows of
  // jxc_bbgl below.
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_dept"), "5");
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_bbgl"), "153");
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_admin where a_sn='100001'"), "1");
  EXPECT_EQ(dm().queryScalar("select g_kc from jxc_goods where g_sn='G1'").toDouble(), 0.0);
  EXPECT_EQ(dm().queryScalar("select ghs_sn from jxc_goods where g_sn='G1'"), "100001");
  EXPECT_DOUBLE_EQ(dm().queryScalar("select g_pjjj from jxc_goods where g_sn='G1'").toDouble(), 3.5);
  // The partner's row itself stays, since it is found by its code; only the balance goes to zero.
  EXPECT_EQ(dm().queryScalar("select kh_lwje from jxc_khxx where kh_sn='200001'").toDouble(), 0.0);
  EXPECT_EQ(dm().queryScalar("select ghs_lwje from jxc_ghsxx where ghs_sn='200001'").toDouble(), 0.0);
  // Users are kept whoever added them, unlike the departments, which return to their seed rows.
  EXPECT_EQ(dm().queryScalar("select a_name from jxc_admin where a_sn='200001'"), "clerk");
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_kcsp"), "0");
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_ysyfk"), "0");
}

TEST_P(DboTest, FailureWhileClearingChangesNothing) {
  dm().execSql("insert into jxc_goods (g_sn, g_kc, ghs_sn) values ('G1', 5, '200001')");
  dm().execSql("insert into jxc_khxx (kh_sn, kh_lwje) values ('200001', 100)");
  dm().execSql("insert into jxc_goodslist (g_sn) values ('G1')");
  // The last table to be re-created cannot be: a view of that name stands in its way.
  dm().execSql("drop table jxc_wxd");
  // Dropping a table does not remove a view, and no table can be made under a name that is taken.
  // The clearing thus fails after it has done work that must be undone, such as the stock and the
  // balances checked below.
  dm().execSql("create view jxc_wxd as select 1 as id");
  EXPECT_THROW(DBO::clearBusinessDataAndStock(), SqlError);
  EXPECT_EQ(dm().ADOConn.transactionDepth(), 0);
  EXPECT_EQ(dm().queryScalar("select g_kc from jxc_goods where g_sn='G1'").toDouble(), 5.0);
  EXPECT_EQ(dm().queryScalar("select ghs_sn from jxc_goods where g_sn='G1'"), "200001");
  EXPECT_EQ(dm().queryScalar("select kh_lwje from jxc_khxx where kh_sn='200001'").toDouble(), 100.0);
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_goodslist"), "1");
}

TEST_P(DboTest, ClearingInsideACallersTransactionRollsBackWithIt) {
  dm().execSql("insert into jxc_goodslist (g_sn) values ('G1')");
  dm().execSql("insert into jxc_kcsp (g_sn) values ('G1')");
  {
    Transaction outer(dm().ADOConn);
    // The clearing's own transaction lies inside the caller's, so its commit is not final. The
    // outer one is never committed, and the end of the block rolls everything back.
    DBO::clearBusinessDataAndStock();
    EXPECT_EQ(dm().queryScalar("select count(*) from jxc_kcsp"), "0");
  }
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_goodslist"), "1");
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_kcsp"), "1");
}

// ------------------------------------------------------------------------- upgrade
namespace {

// These tables hold lasting rows, so the upgrade adds the column to them in place.
const char* const kMaterialTables[] = {"jxc_plxx", "jxc_scjgdpl", "jxc_wfjgdpl"};
// These hold scratch rows. The upgrade may make them anew instead of adding the column, and their
// rows are then lost.
const char* const kMaterialStaging[] = {"jxc_plxxtmp", "jxc_scjgdpltmp"};

// It is also asked about tables that are not there, such as a dropped jxc_online, and the tests
// count on false in that case.
bool hasColumn(const QString& table, const QString& column) {
  return dm().ADOConn.columns(table).contains(column);
}

void setStamp(const QString& stamp) {
  // With no settings row an update would change nothing and report no error, so the row is
  // inserted first.
  if (dm().queryScalar("select count(*) from jxc_xtcs") == "0")
    dm().execSql("insert into jxc_xtcs (cs_employdate) values (?)", {stamp});
  else
    dm().execSql("update jxc_xtcs set cs_employdate=?", {stamp});
}

QString stamp() { return dm().queryScalar("select cs_employdate from jxc_xtcs"); }

// Takes away what the upgrade adds, as in a set of an earlier release.
void makeOld(const QString& oldStamp) {
  // Every stamp gets the same stripped set, whatever release it stands for. That lets a test see
  // both that a step ran and that a step was skipped. Something a new upgrade step adds has to be
  // taken away here too, or it would be present from the start. Indexes are not taken away by name
  // here; the tests that need that drop them themselves.
  dm().execSql("alter table jxc_company drop column c_note");
  for (const char* t : kMaterialTables) dm().execSql(QString("alter table ") + t + " drop column pl_wh");
  for (const char* t : kMaterialStaging) dm().execSql(QString("alter table ") + t + " drop column pl_wh");
  dm().execSql("drop table jxc_djh_moves");
  dm().execSql("drop table jxc_online");
  dm().execSql("drop table jxc_qcjs");
  dm().execSql("drop table jxc_djh_floor");
  dm().execSql("alter table jxc_rklist drop column gl_ckzcb");
  dm().execSql("drop table jxc_jsrq");
  dm().execSql("alter table jxc_xtcs drop column cs_stamp");
  dm().execSql("alter table jxc_lsxssp drop column ls_qrqk");
  setStamp(oldStamp);
}

// Columns as (name, kind) sets: an added column stands last, wherever a new set has it.
QSet<QString> columnSet(const QString& table) {
  QSet<QString> s;
  // Name and kind are joined into one text, so a column of the right name but the wrong kind
  // counts as a difference.
  for (const auto& c : inspectColumns(dm().ADOConn, table)) s.insert(c.name + " " + c.kind);
  return s;
}

// What two states of a set are compared by. The columns are lists and keep their order, unlike in
// columnSet. The defaulted comparison covers every member, so a member added here is compared
// without further code. Indexes are not part of it.
struct Snapshot {
  QMap<QString, QList<QString>> columns;
  QMap<QString, int> counts;
  QString stamp;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
  Snapshot s;
  for (const QString& t : dm().ADOConn.tables()) {
    QList<QString> cols;
    for (const auto& c : inspectColumns(dm().ADOConn, t)) cols << c.name + " " + c.kind;
    s.columns.insert(t, cols);
  }
  s.counts = rowCounts();
  s.stamp = stamp();
  return s;
}

}  // namespace

TEST_P(DboTest, UpgradeAddsWhatTheStampCallsFor) {
  // One stamp and what the upgrade must add to a set carrying it. A true flag means the step is
  // still due; a false one means the stamp already claims it, so the thing stays missing even
  // though makeOld took it away.
  struct Case {
    const char* stamp;
    bool addsNote;
    bool addsPosition;
    bool addsMoves;
    bool addsPresence;
    const char* stampAfter;
    // The flags from here on default to true, so a row that ends early still expects these steps.
    // The first row with one trailing false expects no floors but does expect the batches' column
    // and everything after it.
    bool addsFloors = true;
    bool addsBatchTook = true;
    bool addsSettlementDates = true;
    bool addsSettingsStamp = true;
    bool addsConfirmedShortfall = true;
  };
  // The rows stand on both sides of the steps. A stamp equal to a step's own day counts as having
  // that step: the note column is added for the stamp a day earlier and no longer on the day
  // itself. An empty stamp is older than every step. The last row is newer than the schema level
  // and keeps its stamp, so the upgrade does not turn a stamp back.
  const Case cases[] = {
      {"", true, true, true, true, "2023-06-02"},           {"1900-01-01", true, true, true, true, "2023-06-02"},
      {"2023-04-29", true, true, true, true, "2023-06-02"}, {"2023-04-30", false, true, true, true, "2023-06-02"},
      {"2023-05-04", false, true, true, true, "2023-06-02"}, {"2023-05-05", false, false, true, true, "2023-06-02"},
      {"2023-05-07", false, false, false, true, "2023-06-02"}, {"2023-05-08", false, false, false, true, "2023-06-02"},
      {"2023-05-09", false, false, false, true, "2023-06-02"}, {"2023-05-10", false, false, false, true, "2023-06-02"},
      {"2023-05-11", false, false, false, true, "2023-06-02"}, {"2023-05-12", false, false, false, true, "2023-06-02"},
      {"2023-05-13", false, false, false, true, "2023-06-02"},
      {"2023-05-14", false, false, false, false, "2023-06-02"},
      {"2023-05-15", false, false, false, false, "2023-06-02"},
      {"2023-05-16", false, false, false, false, "2023-06-02"},
      {"2023-05-17", false, false, false, false, "2023-06-02"},
      {"2023-05-18", false, false, false, false, "2023-06-02"},
      {"2023-05-19", false, false, false, false, "2023-06-02"},
      {"2023-05-20", false, false, false, false, "2023-06-02"},
      {"2023-05-21", false, false, false, false, "2023-06-02"},
      {"2023-05-22", false, false, false, false, "2023-06-02"},
      {"2023-05-23", false, false, false, false, "2023-06-02"},
      {"2023-05-24", false, false, false, false, "2023-06-02", false},
      {"2023-05-25", false, false, false, false, "2023-06-02", false, false},
      {"2023-05-26", false, false, false, false, "2023-06-02", false, false, false},
      {"2023-05-27", false, false, false, false, "2023-06-02", false, false, false},
      {"2023-05-28", false, false, false, false, "2023-06-02", false, false, false, false},
      {"2023-05-29", false, false, false, false, "2023-06-02", false, false, false, false, false},
      {"2023-05-30", false, false, false, false, "2023-06-02", false, false, false, false, false},
      {"2023-05-31", false, false, false, false, "2023-06-02", false, false, false, false, false},
      {"2023-06-01", false, false, false, false, "2023-06-02", false, false, false, false, false},
      {"2023-06-02", false, false, false, false, "2023-06-02", false, false, false, false, false},
      {"2024-01-01", false, false, false, false, "2024-01-01", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stamp ") + c.stamp);
    startOnANewSet();
    // Must follow the new set: the upgrade of the case before has put back part of what is taken
    // away here.
    makeOld(c.stamp);
    // One row in a table that is altered in place and one in a staging table. The first must
    // survive in every case, the second only where the staging table is not made anew.
    dm().execSql("insert into jxc_plxx (g_sn, pl_gsn) values ('P', 'M')");
    dm().execSql("insert into jxc_plxxtmp (g_sn, a_name) values ('P', 'admin')");
    DBO::upgradeSchema();
    EXPECT_EQ(dm().ADOConn.transactionDepth(), 0);
    EXPECT_EQ(hasColumn("jxc_company", "c_note"), c.addsNote);
    for (const char* t : kMaterialTables) EXPECT_EQ(hasColumn(t, "pl_wh"), c.addsPosition) << t;
    for (const char* t : kMaterialStaging) EXPECT_EQ(hasColumn(t, "pl_wh"), c.addsPosition) << t;
    EXPECT_EQ(hasColumn("jxc_djh_moves", "gl_newdjh"), c.addsMoves);
    EXPECT_EQ(hasColumn("jxc_online", "on_key"), c.addsPresence);
    EXPECT_EQ(hasColumn("jxc_djh_floor", "gl_djh"), c.addsFloors);
    EXPECT_EQ(hasColumn("jxc_rklist", "gl_ckzcb"), c.addsBatchTook);
    EXPECT_EQ(hasColumn("jxc_jsrq", "js_rq"), c.addsSettlementDates);
    EXPECT_EQ(hasColumn("jxc_xtcs", "cs_stamp"), c.addsSettingsStamp);
    EXPECT_EQ(hasColumn("jxc_lsxssp", "ls_qrqk"), c.addsConfirmedShortfall);
    EXPECT_EQ(stamp(), c.stampAfter);
    EXPECT_EQ(dm().queryScalar("select count(*) from jxc_plxx"), "1");  // master rows stay
    // a staging table made anew has lost its scratch rows
    EXPECT_EQ(dm().queryScalar("select count(*) from jxc_plxxtmp"), c.addsPosition ? "0" : "1");
  }
}

TEST_P(DboTest, UpgradedSetHasTheColumnsOfANewSet) {
  QMap<QString, QSet<QString>> fresh;
  for (const QString& t : schema::tableNames()) fresh.insert(t, columnSet(t));
  // Kept as an ordered list, because a staging table made anew has the column order of a new set.
  // Tables altered in place are compared as sets above it, since their added columns stand last.
  const auto stagingOrder = inspectColumns(dm().ADOConn, "jxc_plxxtmp");
  makeOld("");
  DBO::upgradeSchema();
  for (const QString& t : schema::tableNames()) EXPECT_EQ(columnSet(t), fresh.value(t)) << t.toStdString();
  EXPECT_EQ(inspectColumns(dm().ADOConn, "jxc_plxxtmp"), stagingOrder);
  // The last column is the added one, so its name and its width can be read from there.
  const auto position = inspectColumns(dm().ADOConn, "jxc_plxx").back();
  EXPECT_EQ(position.name, "pl_wh");
  EXPECT_EQ(position.kind, "varchar(255)");
}

// The goods master's opening mark leaves the remark the ledgers show: a set of the level
// before lists its marked opening rows in jxc_qcjs and keeps every other remark.
TEST_P(DboTest, UpgradeMovesTheOpeningMarkOutOfTheRemark) {
  // The stamp is of the level before the move, so the step is still due.
  makeOld("2023-05-21");
  // Only the first row is an opening mark: flag qc, no document number and exactly this remark.
  // The others each miss one condition: another remark, a document number, another flag, no
  // remark.
  const char* rows[][3] = {{"qc", "", "计入月结"}, {"qc", "", "盘点前"}, {"qc", "QC1", "计入月结"}, {"cj", "", "计入月结"},
                           {"qc", "", ""}};
  for (const auto& r : rows)
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_bz,g_sn) values (?,?,?,'G1')", {r[0], r[1], r[2]});
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_qcjs"), "1");
  // The ids start at 1 in this empty table, so rows[n - 1] has the id n, which the loop below
  // relies on.
  EXPECT_EQ(dm().queryScalar("select gl_id from jxc_qcjs"), "1");
  // The mark has moved to jxc_qcjs, so the remark it stood in is empty now.
  EXPECT_EQ(dm().queryScalar("select gl_bz from jxc_goodslist where id=1"), "");
  for (int id = 2; id <= 4; ++id)
    EXPECT_EQ(dm().queryScalar("select gl_bz from jxc_goodslist where id=?", {id}), QString::fromUtf8(rows[id - 1][2]));
  // Tried again (a failed stamp), nothing is listed twice.
  setStamp("2023-05-21");
  DBO::upgradeSchema();
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_qcjs"), "1");
}

// A batch of an earlier set comes to keep what its standing pieces took: the pieces naming
// it by its number and link, an opening batch's (no number) included; a batch no piece took
// from, or whose pieces took nothing, keeps none.
TEST_P(DboTest, UpgradeKeepsOnEachBatchWhatItsPiecesTook) {
  makeOld("2023-05-24");
  // Number and link of the batches with the ids 1 to 4. The first and the last share the link 7,
  // so the link alone would not tell their pieces apart.
  const char* batches[][2] = {{"CJ1", "7"}, {"", "8"}, {"CJ2", "9"}, {"CJ3", "7"}};
  for (const auto& b : batches)
    dm().execSql("insert into jxc_rklist (gl_flag,gl_djh,g_sn,gl_sl,gl_zje,gl_sysl,id2) values ('cj',?,'G1',10,100,5,?)",
                 {QString::fromLatin1(b[0]), QString::fromLatin1(b[1])});
  // rkid 0: a give-back or a shortfall, which names no batch.
  const char* pieces[][3] = {{"CJ1", "7", "12.5"}, {"CJ1", "7", "7.25"}, {"", "8", "3"}, {"CJ3", "7", "0"},
                             {"CJ2", "0", "4"}};
  for (const auto& p : pieces)
    dm().execSql("insert into jxc_cklist (gl_flag,gl_djh,g_sn,gl_djh2,rkid,gl_zcb,gl_sl) values ('xs','XS1','G1',?,?,?,1)",
                 {QString::fromLatin1(p[0]), QString::fromLatin1(p[1]), QString::fromLatin1(p[2])});
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  // An empty text reads as 0 in the comparison below, and so does NULL.
  const char* expected[] = {"19.75", "3", "", ""};
  for (int id = 1; id <= 4; ++id)
    EXPECT_EQ(dm().queryScalar("select gl_ckzcb from jxc_rklist where id=?", {id}).toDouble(),
              QString::fromLatin1(expected[id - 1]).toDouble())
        << id;
  // The loop above cannot tell NULL from 0, so this counts the batches 3 and 4 as really holding
  // no value.
  EXPECT_TRUE(dm().queryScalar("select count(*) from jxc_rklist where gl_ckzcb is null and id>=3") == "2");
}

TEST_P(DboTest, UpgradeTakesTheSettlementDatesFromTheSummary) {
  makeOld("2023-05-25");
  // Two runs recorded by the summary; the latest is the closing date.
  for (const char* year : {"2022-12-31", "2023-12-31", "2023-12-31"})
    dm().execSql("insert into jxc_nj (nj_jsrq,nj_year,nj_xm,nj_ds,nj_sl,nj_je) values ('2024-01-05',?,'x',1,1,1)",
                 {QString::fromLatin1(year)});
  DBO::upgradeSchema();
  // Three summary rows carry two different values in nj_year, and a repeated one is listed once.
  // The nj_jsrq they all share is not what is taken over.
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_jsrq"), "2");
  EXPECT_EQ(dm().queryScalar("select max(js_rq) from jxc_jsrq"), "2023-12-31");
  // Deleting the summary rows afterwards leaves the dates.
  dm().execSql("delete from jxc_nj");
  // The dates have a table of their own after the upgrade and no longer depend on the summary.
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_jsrq"), "2");
}

TEST_P(DboTest, UpgradeTwiceChangesNothingTheSecondTime) {
  // An empty stamp makes the first run do the work of the steps, so the second one starts from a
  // set that has just been upgraded.
  makeOld("");
  DBO::upgradeSchema();
  const Snapshot once = snapshot();
  DBO::upgradeSchema();
  EXPECT_EQ(snapshot(), once);
}

// The indexes of the receipt query come to a set of the level before them.
TEST_P(DboTest, UpgradeAddsTheReceiptQueryIndexes) {
  // Each engine lists its indexes in its own catalogue. On PostgreSQL the search is held to the
  // current schema, so an index of the same name elsewhere in the database is not counted. The
  // answer is "1" or "0".
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  for (const char* name : {"ix_jhd_status_date", "ix_goodslist_flag_date"}) {
    // A new set already has these indexes, so they are dropped by hand. The check after it makes
    // sure that the "1" found later comes from the upgrade.
    dm().execSql(QStringLiteral("drop index ") + QLatin1String(name));
    ASSERT_EQ(dm().queryScalar(probe, {QString::fromLatin1(name)}), "0");
  }
  setStamp("2023-05-07");
  DBO::upgradeSchema();
  // The upgrade does not stop at the level that adds these indexes but goes through to the current
  // one.
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  for (const char* name : {"ix_jhd_status_date", "ix_goodslist_flag_date"})
    EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(name)}), "1") << name;
}

// The running-balance ledgers keep room on their pages on PostgreSQL, so that a back-dated
// posting's rewrite of later rows stays on each row's page; the other tables fill them.
TEST_P(DboTest, RunningBalanceLedgersKeepRoomOnTheirPages) {
  // Four ledgers with their fill and one ordinary table, jxc_jhd, which must have no such setting.
  const struct {
    const char* table;
    const char* fill;
  } cases[] = {{"jxc_goodslist", "50"}, {"jxc_xjyh", "50"}, {"jxc_ysyfk", "50"}, {"jxc_fpdjb", "50"}, {"jxc_jhd", ""}};
  for (const auto& c : cases) {
    const QString statement = schema::createStatement(*schema::findTable(QLatin1String(c.table)), dm().ADOConn.engine());
    // SQLite has no such page setting, so there the check is that the statement to create the
    // table does not mention it.
    if (!isPostgres()) {
      EXPECT_FALSE(statement.contains(QLatin1String("fillfactor"))) << c.table;
      continue;
    }
    // The options read "fillfactor=50". The word and its equals sign take 11 characters, so the
    // text from position 12 on is "50". A table without options gives NULL, which coalesce turns
    // into the empty text expected for jxc_jhd.
    EXPECT_EQ(dm().queryScalar(QStringLiteral("select coalesce(substr(array_to_string(c.reloptions,','),12),'') from "
                                              "pg_class c join pg_namespace n on n.oid=c.relnamespace where "
                                              "n.nspname=current_schema() and c.relname=?"),
                               {QLatin1String(c.table)}),
              QLatin1String(c.fill))
        << c.table;
  }
}

// A PostgreSQL set made before the ledgers kept room on their pages gets that room on its upgrade.
TEST_P(DboTest, UpgradeGivesOlderLedgersRoomOnTheirPages) {
  if (!isPostgres()) {
    // There is nothing to set on SQLite, so the upgrade has no statements to run for it.
    EXPECT_TRUE(schema::ledgerPageRoomStatements(dm().ADOConn.engine()).isEmpty());
    return;
  }
  const QString fill = QStringLiteral(
      "select coalesce(array_to_string(c.reloptions,','),'') from pg_class c join pg_namespace n on "
      "n.oid=c.relnamespace where n.nspname=current_schema() and c.relname=?");
  // A new set has the setting from its creation; resetting it gives the ledgers the state of an
  // older set.
  for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb"})
    dm().execSql(QStringLiteral("alter table %1 reset (fillfactor)").arg(QLatin1String(table)));
  setStamp("2023-05-15");
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  for (const char* table : {"jxc_goodslist", "jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb"})
    EXPECT_EQ(dm().queryScalar(fill, {QLatin1String(table)}), "fillfactor=50") << table;
  // The upgrade sets the room on the ledgers and leaves the other table as it was.
  EXPECT_EQ(dm().queryScalar(fill, {QStringLiteral("jxc_jhd")}), "");
}

// The detail ledger's index comes to a set of the level before it.
TEST_P(DboTest, UpgradeAddsTheLedgerIndex) {
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  dm().execSql(QStringLiteral("drop index ix_goodslist_ledger"));
  // A stamp at which this index is still due. The tables themselves are already those of a new
  // set, so makeOld is not needed.
  setStamp("2023-05-10");
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  EXPECT_EQ(dm().queryScalar(probe, {QStringLiteral("ix_goodslist_ledger")}), "1");
}

// Partner codes become unique where the set allows it; a set holding a repeated code still
// reaches the level, with its plain index.
TEST_P(DboTest, UpgradeMakesPartnerCodesUniqueWhereTheyAre) {
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  // The two unique indexes go first: the customers' one would refuse the repeated code inserted
  // next.
  for (const char* name : {"ux_ghsxx_sn", "ux_khxx_sn", "ix_xjyh_partner"})
    dm().execSql(QStringLiteral("drop index ") + QLatin1String(name));
  // A new set already has a customer with this code, so the code now occurs twice. The suppliers'
  // codes stay without a repeat.
  dm().execSql("insert into jxc_khxx (kh_sn, kh_name) values ('100001', '重号客户')");
  setStamp("2023-05-08");
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  EXPECT_EQ(dm().queryScalar(probe, {QStringLiteral("ux_ghsxx_sn")}), "1");
  // A unique index cannot be built over a repeated code. The upgrade leaves it out and goes on, so
  // the stamp still reaches the level and the index checked next is made.
  EXPECT_EQ(dm().queryScalar(probe, {QStringLiteral("ux_khxx_sn")}), "0");
  EXPECT_EQ(dm().queryScalar(probe, {QStringLiteral("ix_xjyh_partner")}), "1");
  // Shows that the suppliers' index really is unique: a new set holds the supplier 100001, and a
  // second one is refused.
  EXPECT_THROW(dm().execSql("insert into jxc_ghsxx (ghs_sn, ghs_name) values ('100001', '重号')"), SqlError);
}

// The cash, partner and invoice ledgers get their indexes by date and row, in place of the
// ones by date alone.
TEST_P(DboTest, UpgradeIndexesRunningLedgersByDateAndRow) {
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  const char* running[] = {"ix_xjyh_running", "ix_ysyfk_running", "ix_fpdjb_running"};
  const char* older[] = {"ix_xjyh_account", "ix_ysyfk_partner", "ix_fpdjb_partner"};
  for (const char* name : running) dm().execSql(QStringLiteral("drop index ") + QLatin1String(name));
  // A new set has no such indexes, so they are made here as an earlier set has them. After the
  // upgrade they must be gone, with the running ones in their place.
  dm().execSql("create index ix_xjyh_account on jxc_xjyh (xj_kmmc,xj_rq)");
  dm().execSql("create index ix_ysyfk_partner on jxc_ysyfk (k_ghskh,k_type,k_rq)");
  dm().execSql("create index ix_fpdjb_partner on jxc_fpdjb (fp_ghskh,fp_type,fp_rq)");
  setStamp("2023-05-17");
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  for (const char* name : running) EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(name)}), "1") << name;
  for (const char* name : older) EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(name)}), "0") << name;
}

// The stock transfers' headers and lines get their lookup indexes.
TEST_P(DboTest, UpgradeIndexesTransfersByNumber) {
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  for (const char* name : {"ix_kcdbd_djh", "ix_kcdbd_status_date", "ix_dbsp_djh"})
    dm().execSql(QStringLiteral("drop index ") + QLatin1String(name));
  setStamp("2023-05-10");
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  for (const char* name : {"ix_kcdbd_djh", "ix_kcdbd_status_date", "ix_dbsp_djh"})
    EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(name)}), "1") << name;
}

// A set of an earlier level gets the indexes of the levels after it: the barcode indexes,
// the sales orders' lookups, the department and production documents' by number, the
// lookups of a check and a cancel by the number a row names.
TEST_P(DboTest, UpgradeIndexesBarcodesAndSalesOrders) {
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  struct Case {
    const char* stamp;
    std::vector<const char*> names;
  };
  // Each row names indexes of one level, with a stamp at which they are still due. An index a new
  // level adds belongs in a row with the stamp before it.
  const Case cases[] = {{"2023-05-11", {"ix_goods_sptm", "ix_goodsdw_sptm", "ix_goodstm_sptm"}},
                        {"2023-05-12", {"ix_xsd_djh", "ix_xssp_djh", "ix_lsxssp_id3", "ix_cklist_issued"}},
                        {"2023-05-14", {"ix_bmlyd_djh", "ix_bmlysp_djh", "ix_scrkd_djh", "ix_scrksp_djh", "ix_scjgd_djh",
                                        "ix_scjgdlb_djh", "ix_scjgdpl_djh"}},
                        {"2023-05-15", {"ix_wfjgd_status_date", "ix_wfjgdpl_djh", "ix_wfshd_order", "ix_wfshd_status_date"}},
                        {"2023-05-18", {"ix_bsd_djh", "ix_bssp_djh", "ix_byd_djh", "ix_bysp_djh", "ix_kcpd_djh",
                                        "ix_kcpdsp_djh", "ix_cfd_djh", "ix_cfsp_djh", "ix_kbd_djh", "ix_kbsp_djh",
                                        "ix_khjh_djh", "ix_khjhsp_djh", "ix_xshhd_djh", "ix_xshhsp_djh", "ix_plan_djh",
                                        "ix_planlb_djh", "ix_planpl_djh", "ix_wfjgd_djh", "ix_wfshd_djh", "ix_wftzd_djh",
                                        "ix_wftzdpl_djh"}},
                        {"2023-05-20", {"ix_posxssp_djh", "ix_lsxssptemp_djh", "ix_posthsp_djh"}},
                        {"2023-05-26", {"ix_cklist_djh2", "ix_ysyfk_djh2", "ix_ysyfk_dj_djh2", "ix_fpdjb_djh",
                                        "ix_goodslist_purchase"}},
                        {"2023-05-29", {"ix_rklist_named"}},
                        {"2023-05-30", {"ix_xsthsp_sale"}}};
  // The cases run one after another on the same set. That works because each upgrade puts back
  // what its case dropped, and setStamp turns the stamp back for the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    for (const char* name : c.names) dm().execSql(QStringLiteral("drop index ") + QLatin1String(name));
    setStamp(c.stamp);
    DBO::upgradeSchema();
    EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
    for (const char* name : c.names) EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(name)}), "1") << name;
  }
}

// An earlier level's index gives way to the one that replaces it: the consumption rows' index
// by goods, over every piece and then over the pieces of sales and department issues, to the
// one over the department issues' pieces alone; the open layers' index without their remaining
// quantity to the one with it, beside the index of the layers below zero; the index of every
// layer by goods to the one of the layers that hold nothing or less.
TEST_P(DboTest, UpgradeReplacesAnEarlierLevelsIndex) {
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  // What the upgrade must make, the index it must remove, and the statement that first puts that
  // older index in place.
  struct Case {
    const char* stamp;
    std::vector<const char*> made;
    const char* earlier;  // the earlier level's index, by name and statement
    const char* earlierSql;
  };
  // ix_cklist_issued stands here twice because it follows two older indexes: ix_cklist_goods over
  // every row, and ix_cklist_returnable, whose condition lets in the rows flagged xs or ly. A set
  // may come from either level, so both must be found and removed.
  const Case cases[] = {
      {"2023-05-19", {"ix_cklist_issued"}, "ix_cklist_goods",
       "create index ix_cklist_goods on jxc_cklist (g_sn,ck_sn,gl_kdrq,id)"},
      {"2023-05-22", {"ix_rklist_left", "ix_rklist_below"}, "ix_rklist_open",
       "create index ix_rklist_open on jxc_rklist (g_sn,ck_sn,gl_kdrq,id) where gl_sysl>0"},
      {"2023-05-26", {"ix_goodslist_partner_flag"}, "ix_goodslist_partner",
       "create index ix_goodslist_partner on jxc_goodslist (ghs_sn)"},
      {"2023-05-31", {"ix_cklist_issued"}, "ix_cklist_returnable",
       "create index ix_cklist_returnable on jxc_cklist (g_sn,ck_sn,gl_kdrq,id) where gl_flag='xs' or gl_flag='ly'"},
      {"2023-06-01", {"ix_rklist_spent"}, "ix_rklist_goods", "create index ix_rklist_goods on jxc_rklist (g_sn,ck_sn,gl_kdrq)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    // The set is already at the current level, so the new indexes are dropped and the older one
    // made in their place before the stamp is turned back.
    for (const char* name : c.made) dm().execSql(QStringLiteral("drop index ") + QLatin1String(name));
    dm().execSql(QString::fromLatin1(c.earlierSql));
    setStamp(c.stamp);
    DBO::upgradeSchema();
    EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
    for (const char* name : c.made) EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(name)}), "1") << name;
    // The older index has to go as well; left in place it would still be kept up to date at every
    // write.
    EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(c.earlier)}), "0");
  }
}

// Goods codes become unique at the next level where no two goods share one; the class
// lookups get their index either way.
TEST_P(DboTest, UpgradeMakesGoodsCodesUniqueWhereTheyAre) {
  const QString probe = isPostgres()
                            ? QStringLiteral("select count(*) from pg_indexes where schemaname=current_schema() and indexname=?")
                            : QStringLiteral("select count(*) from sqlite_master where type='index' and name=?");
  // The round without twins must come first. Its upgrade makes ux_goods_sn again, which the second
  // round can then drop, and the twins inserted in the second round would prevent that.
  for (bool twins : {false, true}) {
    SCOPED_TRACE(twins);
    dm().execSql("drop index ux_goods_sn");
    dm().execSql("drop index ix_goodsclass_key");
    dm().execSql("drop index ix_jhsp_id3");
    if (twins) {
      // Possible only after the unique index has been dropped above, which would refuse the second
      // G1.
      dm().execSql("insert into jxc_goods (g_sn, g_name) values ('G1', '甲')");
      dm().execSql("insert into jxc_goods (g_sn, g_name) values ('G1', '乙')");
    }
    setStamp("2023-05-09");
    DBO::upgradeSchema();
    EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
    // With twins the index is left out and the upgrade still reaches the level, as with the
    // partner codes.
    EXPECT_EQ(dm().queryScalar(probe, {QStringLiteral("ux_goods_sn")}), twins ? "0" : "1");
    for (const char* index : {"ix_goodsclass_key", "ix_jhsp_id3"})
      EXPECT_EQ(dm().queryScalar(probe, {QString::fromLatin1(index)}), "1") << index;
  }
}

TEST_P(DboTest, UpgradeOfANewSetOnlyAdvancesTheStamp) {
  // An empty stamp makes every step due, although the set already has what the steps would add.
  setStamp("");
  // This scratch row would be lost if the staging table were made anew, and the row counts would
  // then differ.
  dm().execSql("insert into jxc_plxxtmp (g_sn, a_name) values ('P', 'admin')");
  // Taken after the stamp is set, because setStamp may insert the settings row and so change a
  // count.
  Snapshot before = snapshot();
  DBO::upgradeSchema();
  Snapshot after = snapshot();
  EXPECT_EQ(after.stamp, QString::fromLatin1(DBO::kSchemaLevel));
  // The stamp is the one difference allowed. It is evened out here so that the whole snapshots can
  // be compared.
  before.stamp = after.stamp;
  EXPECT_EQ(after, before);
}

TEST_P(DboTest, UpgradeAddsTheColumnToEveryTableThatLacksIt) {
  // Only the first of the material tables lacks the column: the others still get checked.
  dm().execSql("alter table jxc_plxx drop column pl_wh");
  // jxc_scjgdpl, which stands between these two in the list, keeps its column, as does the staging
  // table jxc_plxxtmp. The upgrade thus has to judge each table by itself: adding the column where
  // it exists would fail, and stopping at the first table that has it would leave this one
  // without.
  dm().execSql("alter table jxc_wfjgdpl drop column pl_wh");
  dm().execSql("alter table jxc_scjgdpltmp drop column pl_wh");
  setStamp("2023-04-30");
  DBO::upgradeSchema();
  for (const char* t : kMaterialTables) EXPECT_TRUE(hasColumn(t, "pl_wh")) << t;
  for (const char* t : kMaterialStaging) EXPECT_TRUE(hasColumn(t, "pl_wh")) << t;
}

TEST_P(DboTest, UpgradeRemakesBothStagingTablesWhenTheBillOfMaterialsLackedThePosition) {
  // Which missing column causes which staging table to be made anew. If jxc_plxx lacks it, both
  // are remade, even though they have the column. If jxc_scjgdpl lacks it, neither is. If only
  // jxc_scjgdpltmp lacks it, that one alone is.
  struct Case {
    const char* dropped;            // the one table made without pl_wh
    bool remakesMaterialStaging;    // jxc_plxxtmp
    bool remakesProcessingStaging;  // jxc_scjgdpltmp
  };
  const Case cases[] = {
      // staging tables that already have the column are made anew all the same
      {"jxc_plxx", true, true},
      {"jxc_scjgdpl", false, false},
      {"jxc_scjgdpltmp", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped);
    startOnANewSet();
    dm().execSql(QString("alter table ") + c.dropped + " drop column pl_wh");
    // One scratch row in each staging table shows what happened to it: a count of 0 means it was
    // made anew, a count of 1 that it was left alone.
    dm().execSql("insert into jxc_plxxtmp (g_sn, a_name) values ('P', 'admin')");
    dm().execSql("insert into jxc_scjgdpltmp (g_sn, a_name) values ('P', 'admin')");
    setStamp("2023-04-30");
    DBO::upgradeSchema();
    EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
    for (const char* t : kMaterialTables) EXPECT_TRUE(hasColumn(t, "pl_wh")) << t;
    for (const char* t : kMaterialStaging) EXPECT_TRUE(hasColumn(t, "pl_wh")) << t;
    EXPECT_EQ(dm().queryScalar("select count(*) from jxc_plxxtmp"), c.remakesMaterialStaging ? "0" : "1");
    EXPECT_EQ(dm().queryScalar("select count(*) from jxc_scjgdpltmp"), c.remakesProcessingStaging ? "0" : "1");
  }
}

TEST_P(DboTest, FailedUpgradeChangesNothingAndIsTriedAgain) {
  makeOld("2023-01-01");
  dm().execSql("drop table jxc_wfjgdpl");
  // The view has an id and no pl_wh, so the upgrade tries to add the column, which neither engine
  // allows on a view. The table is the last of the material ones, so the failure comes after other
  // changes, and those must be undone.
  dm().execSql("create view jxc_wfjgdpl as select id from jxc_scjgdwshpl");
  EXPECT_THROW(DBO::upgradeSchema(), SqlError);
  EXPECT_EQ(dm().ADOConn.transactionDepth(), 0);
  // The old stamp is what makes the next run try the steps again. Had it moved on, the missing
  // columns would be taken as present.
  EXPECT_EQ(stamp(), "2023-01-01");
  EXPECT_FALSE(hasColumn("jxc_company", "c_note"));
  EXPECT_FALSE(hasColumn("jxc_plxx", "pl_wh"));

  // Next sign-in, with the fault mended.
  dm().execSql("drop view jxc_wfjgdpl");
  DBO::createTable("jxc_wfjgdpl");
  // createTable makes the table in its current form, with the column. Taking it away again leaves
  // the retried upgrade the same work as in an old set.
  dm().execSql("alter table jxc_wfjgdpl drop column pl_wh");
  DBO::upgradeSchema();
  EXPECT_EQ(stamp(), QString::fromLatin1(DBO::kSchemaLevel));
  EXPECT_TRUE(hasColumn("jxc_company", "c_note"));
  for (const char* t : kMaterialTables) EXPECT_TRUE(hasColumn(t, "pl_wh")) << t;
}

VERINTO_ENGINES(DboTest);
