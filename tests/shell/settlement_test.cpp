// The data settlement's run with the signed-in set: its questions, the presence test, the
// verified copy first, one transaction, and nothing written when any of them says no.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <functional>

#include "accounts/cashjournal.h"
#include "accounts/ledgerviews.h"
#include "core/bookssql.h"
#include "core/doccheck.h"
#include "core/numbering.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "maintfixture.h"
#include "platform/paths.h"
#include "shell/pgdump.h"
#include "shell/presence.h"
#include "shell/restore.h"
#include "shell/settlement.h"
#include "support/books.h"

using namespace admintest;
using namespace testing_support;
namespace stl = shell::settlement;

namespace {

const QString kEnd = QStringLiteral("2023-12-31");

class SettlementRun : public AdminEngineTest {
 protected:
  void SetUp() override {
    AdminEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // A checked sale in each year, with its ledger row.
    dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('000101','螺丝',7)");
    dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_zcb) values ('000101','100001',7,7,35)");
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_kc,gl_kczje,gl_pjjj) values "
                 "('cj','CJ1','2023-05-01','000101','100001',10,10,50,5)");
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_kc,gl_kczje,gl_pjjj) values "
                 "('xs','XS1','2023-06-01 10:00','000101','100001',2,8,40,5)");
    dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_kc,gl_kczje,gl_pjjj) values "
                 "('xs','XS2','2024-02-01 10:00','000101','100001',1,7,35,5)");
    dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_status,ls_yfje) values ('XS1','2023-06-01 10:00',1,18)");
    dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_status,ls_yfje) values ('XS2','2024-02-01 10:00',1,9)");
    dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl) values ('XS1','000101',2)");
    dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl) values ('XS2','000101',1)");
  }
  QString copyPath() const { return platform::paths::root() + "/测试帐套(数据结算)24_03_05_14_07_09.DAT"; }
  static int rows(const char* sql) { return count(QString::fromUtf8(sql)); }
  void otherSignIn(int ageSeconds) {
    dm().execSql("insert into jxc_online (a_name,on_machine,on_login,on_beat,on_key) values ('小王','前台',?,?,'other')",
                 {"2024-03-05 08:00:00", at_.addSecs(-ageSeconds).toString("yyyy-MM-dd HH:mm:ss")});
  }
};

}  // namespace

TEST_P(SettlementRun, SettlesAfterTheVerifiedCopyAndAsksBeforeSettlingAgain) {
  VERINTO_NEEDS_A_SET_COPY();
  ScriptedMessages boxes;
  boxes.expectQuestion(stl::settleQuestion(kEnd), true)
      .expectInfo("备份成功！备份文件保存在：")
      .expectInfo(stl::doneText());
  const stl::RunResult r = stl::runSettlement(kEnd, at_);
  ASSERT_EQ(r.outcome, stl::Outcome::Settled) << r.error.toStdString();
  EXPECT_TRUE(boxes.allConsumed());
  EXPECT_TRUE(boxes.shown()[0].defaultNo);
  // It says what carries forward, and keeps the question's own beginning and end.
  EXPECT_TRUE(boxes.shown()[0].text.startsWith("数据结算前将备份数据库。\r\n\r\n结算日期【2023-12-31】及之前的所有数据将被删除。"));
  EXPECT_TRUE(boxes.shown()[0].text.contains("库存、往来余额和现金银行余额将作为期初记录（数据结算结转）"));
  EXPECT_TRUE(boxes.shown()[0].text.endsWith("您确定要进行数据结算吗！"));
  EXPECT_EQ(r.copyFile, copyPath());
  EXPECT_TRUE(QFileInfo::exists(r.copyFile));
  EXPECT_EQ(boxes.shown()[1].text, "备份成功！备份文件保存在：" + QDir::toNativeSeparators(copyPath()));
  EXPECT_EQ(rows("select count(*) from jxc_lsxsd"), 1);
  EXPECT_EQ(rows("select count(*) from jxc_goodslist where gl_kdrq<='2023-12-31 23:59:59' and gl_flag='qc' and gl_sl=8"), 1);
  EXPECT_EQ(rows("select count(*) from jxc_nj where nj_xm='商品销售单' and nj_ds=1 and nj_sl=2 and nj_je=18 and "
                 "nj_jsrq='2024-03-05' and nj_year='2023-12-31'"),
            1);

  // Again for the same date: asked first; No ends it before anything else.
  ScriptedMessages again;
  again.expectQuestion(stl::resettleQuestion(kEnd), false);
  EXPECT_EQ(stl::runSettlement(kEnd, at_).outcome, stl::Outcome::Declined);
  EXPECT_TRUE(again.allConsumed());
}

TEST_P(SettlementRun, UnfinishedWorkIsListedAndNoSettlesNothing) {
  dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_status) values ('XS9','2023-07-01',0)");
  dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_status) values ('XS8','2023-07-02',0)");
  // A return after the date of a sale up to it: it could not be checked after the settlement.
  dm().execSql("insert into jxc_xsthd (gl_djh,th_xsrq,th_status) values ('XT24020110001','2024-02-01',0)");
  dm().execSql("insert into jxc_xsthsp (gl_djh,g_sn,th_sl,gl_djh2) values ('XT24020110001','000101',1,'XS1')");
  const QString before = booksSnapshot();
  ScriptedMessages boxes;
  boxes.expectQuestion(stl::settleQuestion(kEnd), true)
      .expectQuestion("商品销售单（未审核）：2笔，第一笔：XS8", false);
  EXPECT_EQ(stl::runSettlement(kEnd, at_).outcome, stl::Outcome::Declined);
  EXPECT_TRUE(boxes.allConsumed());
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_TRUE(boxes.shown()[1].text.contains("】之后的下列单据引用了结算时将删除的单据，结算后不能再审核（只能删除），请先审核："
                                             "\r\n\r\n销售退货单（未审核）：1笔，第一笔：XT24020110001"))
      << boxes.shown()[1].text.toStdString();
  EXPECT_FALSE(QFileInfo::exists(copyPath()));
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_EQ(rows("select count(*) from jxc_lsxsd"), 4);
}

// Refused before anything is asked and before any copy is made: it runs whatever the client
// programs of a PostgreSQL set.
TEST_P(SettlementRun, AnotherFreshSignInRefuses) {
  for (const int ageSeconds : {60, 179}) {
    SCOPED_TRACE(ageSeconds);
    dm().execSql("delete from jxc_online");
    otherSignIn(ageSeconds);
    const QString before = booksSnapshot();
    ScriptedMessages boxes;
    boxes.expectInfo(shell::setInUseText() + "\r\n\r\n小王(前台)");
    EXPECT_EQ(stl::runSettlement(kEnd, at_).outcome, stl::Outcome::InUse);
    EXPECT_TRUE(boxes.allConsumed());
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_FALSE(QFileInfo::exists(copyPath()));
    EXPECT_EQ(booksSnapshot(), before);
  }
  // Someone who signed in after the questions is found inside the transaction.
  dm().execSql("delete from jxc_online");
  otherSignIn(0);
  const QString before = booksSnapshot();
  EXPECT_THROW(stl::settleInOneTransaction("2024-12-31", "2025-01-01", at_), SqlError);
  EXPECT_EQ(booksSnapshot(), before);
}

TEST_P(SettlementRun, AStaleSignInDoesNotRefuse) {
  VERINTO_NEEDS_A_SET_COPY();
  otherSignIn(600);
  ScriptedMessages boxes;
  boxes.expectQuestion(stl::settleQuestion(kEnd), true).expectInfo("备份成功！").expectInfo(stl::doneText());
  EXPECT_EQ(stl::runSettlement(kEnd, at_).outcome, stl::Outcome::Settled);
  EXPECT_TRUE(boxes.allConsumed());
}

// A folder where the copy should be written: the copy fails, nothing is settled.  It needs no
// working copy: it runs whatever the client programs of a PostgreSQL set.
TEST_P(SettlementRun, AFailedCopyLeavesTheSetAsItWas) {
  const QString before = booksSnapshot();
  ASSERT_TRUE(QDir().mkpath(copyPath()));
  ScriptedMessages boxes;
  boxes.expectQuestion(stl::settleQuestion(kEnd), true).expectInfo("备份失败！数据未做结算。");
  const stl::RunResult r = stl::runSettlement(kEnd, at_);
  EXPECT_EQ(r.outcome, stl::Outcome::BackupFailed);
  EXPECT_FALSE(r.error.isEmpty());
  EXPECT_TRUE(boxes.allConsumed());
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_EQ(rows("select count(*) from jxc_lsxsd"), 2);
}

TEST_P(SettlementRun, AFailureInsideLeavesTheSetAsItWasAndTheCopyStays) {
  VERINTO_NEEDS_A_SET_COPY();
  const QString before = booksSnapshot();
  const int summary = rows("select count(*) from jxc_nj");
  // A failing table: rolled back entirely, the copy stays.
  injectTableFailure("jxc_goodslist");
  {
    ScriptedMessages boxes;
    boxes.expectQuestion(stl::settleQuestion(kEnd), true)
        .expectInfo("备份成功！")
        .expectInfo("数据结算失败，帐套数据未做任何改动。");
    EXPECT_EQ(stl::runSettlement(kEnd, at_).outcome, stl::Outcome::Failed);
    EXPECT_TRUE(boxes.allConsumed());
  }
  removeTableFailure("jxc_goodslist");
  EXPECT_EQ(booksSnapshot(), before);
  EXPECT_EQ(rows("select count(*) from jxc_nj"), summary);
  EXPECT_EQ(rows("select count(*) from jxc_lsxsd"), 2);
  EXPECT_TRUE(QFileInfo::exists(copyPath()));
}

// The next periods' views count the carried-forward rows as their openings: the receivables
// summary of a month without movements lists the customer only with 所有客户 ticked, the
// month with movements opens with the carried balance; the cash summary lists accounts with
// movements in the period only, so the carried balance shows in the settled period's view.
TEST_P(SettlementRun, TheNextPeriodsViewsOpenWithTheCarriedRows) {
  VERINTO_NEEDS_A_SET_COPY();
  addCustomer("100009", "丙客户");
  dm().execSql("insert into jxc_ysyfk (k_type,k_ghskh,k_rq,k_qcje,k_yfje,k_sfje,k_ljje,gl_djh) values "
               "('kh','100009','2023-06-01 10:00',0,18,0,18,'XS1')");
  dm().execSql("insert into jxc_ysyfk (k_type,k_ghskh,k_rq,k_qcje,k_yfje,k_sfje,k_ljje,gl_djh) values "
               "('kh','100009','2024-02-01 10:00',0,9,0,27,'XS2')");
  dm().execSql("insert into jxc_xjyh (xj_kmmc,xj_rq,xj_je,xj_ljje,xj_chk,gl_djh,xj_dlx) values "
               "('现金','2023-06-01 10:00',18,18,'1','XS1','销售收款')");
  stl::settleInOneTransaction(kEnd, "2024-03-05", at_);

  const auto summary = [](const char* start, const char* end, bool all) {
    const Statement st = accounts::ledgerSummary(
        accounts::receivablesLedger(), {.start = start, .end = end, .allPartners = all});
    QStringList out;
    const books::Rows r = books::select(st.sql, st.params);
    for (int i = 0; i < r.size(); ++i)
      out << QStringList{r.str(i, "k_ghskh"), QString::number(r.num(i, "qcje")), QString::number(r.num(i, "yfje")),
                         QString::number(r.num(i, "wfje"))}
                 .join('|');
    return out;
  };
  EXPECT_EQ(summary("2024-01-01", "2024-01-31", false), QStringList{});
  EXPECT_EQ(summary("2024-01-01", "2024-01-31", true), QStringList{"100009|18|0|18"});
  EXPECT_EQ(summary("2024-02-01", "2024-02-29", false), QStringList{"100009|18|9|27"});

  const auto cash = [](const char* start, const char* end) {
    const Statement st = accounts::cashCheckedSummary({.start = start, .end = end, .account = ""});
    QStringList out;
    const books::Rows r = books::select(st.sql, st.params);
    for (int i = 0; i < r.size(); ++i) out << r.str(i, 0) + "|" + QString::number(r.num(i, 2));
    return out;
  };
  EXPECT_EQ(cash("2024-01-01", "2024-02-29"), QStringList{});
  EXPECT_EQ(cash("2023-12-01", "2023-12-31"), QStringList{"现金|18"});
}

// Settled a second time a year later, with a year's work between, under either cost method:
// each run closes its year, the books are sound after both (under FIFO the batches still
// open are carried across both runs at their own costs), the partners' and the cash
// account's balances are carried as one row each, and the second run's copy holds the
// first's result (the first year closed, the second year's documents whole).
class SecondSettlement : public AdminEngineTest {
 protected:
  void SetUp() override {
    AdminEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (isPostgres())
      if (const QString why = noFittingPgClient(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    if (rows("select count(*) from jxc_ckxx where ck_sn='100001'") == 0) addWarehouse("100001", "主仓库");
    if (rows("select count(*) from jxc_ghsxx where ghs_sn='100001'") == 0) addSupplier("100001", "甲供货商");
    if (rows("select count(*) from jxc_khxx where kh_sn='100001'") == 0) addCustomer("100001", "甲客户");
    addGoods("20000001", "螺丝", 5);
  }
  static int rows(const char* sql) { return count(QString::fromUtf8(sql)); }
  // A checked receipt (20 paid) and a checked sale at 9 (10 received) of the goods on the
  // days given.
  static void tradeOn(const char* receiptDay, double received, double price, const char* saleDay, double sold) {
    DocHeader h;
    h.date = QString::fromLatin1(receiptDay);
    h.paid = 20;
    ASSERT_EQ(checkPurchaseReceipt(storePurchaseReceipt(h, {{"20000001", received, price}})).status,
              docs::ActionResult::Status::Posted);
    DocHeader s;
    s.date = QString::fromLatin1(saleDay);
    s.paid = 10;
    ASSERT_EQ(checkSale(storeSale(s, {{"20000001", sold, 9}})).status, docs::ActionResult::Status::Posted);
  }
  static stl::RunResult settleAnswered(const QString& date, const QDateTime& at) {
    ScriptedMessages boxes;
    boxes.expectQuestion(stl::settleQuestion(date), true).expectInfo("备份成功！").expectInfo(stl::doneText());
    const stl::RunResult r = stl::runSettlement(date, at);
    EXPECT_TRUE(boxes.allConsumed());
    return r;
  }
  // The carried rows: each partner's and the cash account's one row, dated at the end of
  // the settled day, with the balance.
  static void expectCarried(const QString& day, double payable, double receivable, double cash) {
    const QString carried = day + QStringLiteral(" 23:59:00");
    for (const auto& [type, balance] : {std::pair{"ghs", payable}, std::pair{"kh", receivable}}) {
      SCOPED_TRACE(type);
      const books::Rows r = books::select(
          "select k_yfje,k_ljje,k_sfje,gl_djh,k_rq from jxc_ysyfk where k_type=? and k_ghskh='100001' order by id",
          {QString::fromLatin1(type)});
      ASSERT_EQ(r.size(), 1);
      EXPECT_NEAR(r.num(0, 0), balance, 1e-8);
      EXPECT_NEAR(r.num(0, 1), balance, 1e-8);
      EXPECT_NEAR(r.num(0, 2), 0, 1e-8);
      EXPECT_EQ(r.str(0, 3), QString());
      EXPECT_EQ(r.str(0, 4), carried);
    }
    // (The account's own opening row is dated the day the set was made: not settled.)
    const books::Rows c = books::select(
        "select xj_je,xj_ljje,gl_djh,xj_rq from jxc_xjyh where xj_kmmc='现金' and xj_rq<=? order by id",
        {QVariant(day + QStringLiteral(" 23:59:59"))});
    ASSERT_EQ(c.size(), 1);
    EXPECT_NEAR(c.num(0, 0), cash, 1e-8);
    EXPECT_NEAR(c.num(0, 1), cash, 1e-8);
    EXPECT_EQ(c.str(0, 2), QString());
    EXPECT_EQ(c.str(0, 3), carried);
  }
  // A table's rows in a copy, each as column → value: read from the SQLite file, or from the
  // data of the PostgreSQL dump as its restore program writes it out.
  std::vector<QMap<QString, QString>> rowsInCopy(const QString& file, const QString& table) {
    std::vector<QMap<QString, QString>> out;
    if (!isPostgres()) {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "settlement_copy");
      db.setDatabaseName(file);
      db.setConnectOptions("QSQLITE_OPEN_READONLY");
      if (db.open()) {
        QSqlQuery q(db);
        q.exec("select * from " + table);
        while (q.next()) {
          QMap<QString, QString> row;
          for (int c = 0; c < q.record().count(); ++c) row.insert(q.record().fieldName(c), q.value(c).toString());
          out.push_back(row);
        }
      }
      db = QSqlDatabase();
      QSqlDatabase::removeDatabase("settlement_copy");
      return out;
    }
    QProcess p;
    p.start(shell::pgRestoreProgram(), {"--data-only", "-t", table, "-f", "-", file});
    p.waitForFinished(60000);
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    QStringList columns;
    bool data = false;
    for (const QString& line : lines) {
      if (!data && line.startsWith("COPY ") && line.contains(" FROM stdin;")) {
        const int open = line.indexOf('('), close = line.indexOf(')');
        for (const QString& c : line.mid(open + 1, close - open - 1).split(',')) columns << c.trimmed().remove('"');
        data = true;
      } else if (data) {
        if (line == "\\.") break;
        const QStringList cells = line.split('\t');
        QMap<QString, QString> row;
        for (int c = 0; c < columns.size() && c < cells.size(); ++c)
          row.insert(columns[c], cells[c] == "\\N" ? QString() : cells[c]);
        out.push_back(row);
      }
    }
    return out;
  }
  void settleTwice(int costMethod) {
    setSetting("cs_cs032", costMethod);
    tradeOn("2023-03-01", 10, 5, "2023-06-01", 3);
    ASSERT_FALSE(HasFatalFailure());
    const stl::RunResult first = settleAnswered(kEnd, at_);
    ASSERT_EQ(first.outcome, stl::Outcome::Settled) << first.error.toStdString();
    EXPECT_EQ(booksViolations(), QStringList{});
    // 50 bought, 20 paid; 27 sold, 10 received.
    expectCarried(kEnd, 30, 17, -10);
    if (costMethod == 1) {
      EXPECT_EQ(rows("select count(*) from jxc_rklist where g_sn='20000001' and gl_sysl=7 and gl_dj=5"), 1);
    }

    tradeOn("2024-04-01", 5, 6, "2024-07-01", 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(booksViolations(), QStringList{});
    const QString secondEnd = QStringLiteral("2024-12-31");
    const stl::RunResult second = settleAnswered(secondEnd, at_.addYears(1));
    ASSERT_EQ(second.outcome, stl::Outcome::Settled) << second.error.toStdString();
    EXPECT_NE(second.copyFile, first.copyFile);
    EXPECT_TRUE(QFileInfo::exists(first.copyFile));
    EXPECT_EQ(booksViolations(), QStringList{});
    // 30 more bought, 20 paid; 18 more sold, 10 received.
    expectCarried(secondEnd, 40, 25, -20);
    // Each run recorded its year; nothing of either year is left but the carried rows.
    EXPECT_EQ(rows("select count(*) from jxc_nj where nj_xm='商品销售单' and nj_year='2023-12-31' and nj_sl=3"), 1);
    EXPECT_EQ(rows("select count(*) from jxc_nj where nj_xm='商品销售单' and nj_year='2024-12-31' and nj_sl=2"), 1);
    EXPECT_EQ(rows("select count(*) from jxc_lsxsd"), 0);
    EXPECT_EQ(rows("select count(*) from jxc_jhd"), 0);
    EXPECT_EQ(rows("select count(*) from jxc_goodslist"), 1);
    EXPECT_EQ(rows("select count(*) from jxc_goodslist where gl_flag='qc' and gl_sl=10 and gl_kdrq='2024-12-31 23:59:00'"), 1);
    EXPECT_EQ(rows("select count(*) from jxc_kcsp where g_sn='20000001' and kc_sl=10"), 1);
    const double value = num("select kc_zcb from jxc_kcsp where g_sn='20000001'");
    EXPECT_NEAR(num("select gl_zje from jxc_goodslist where gl_flag='qc'"), value, 1e-8);
    if (costMethod == 1) {
      // The sale of the second year drew on the first year's batch: 5 left of it at 5, and the
      // second year's 5 at 6, both carried.
      EXPECT_NEAR(value, 55, 1e-8);
      EXPECT_EQ(rows("select count(*) from jxc_rklist where g_sn='20000001' and gl_sysl>0"), 2);
      EXPECT_EQ(rows("select count(*) from jxc_rklist where g_sn='20000001' and gl_sysl=5 and gl_dj=5 and "
                     "gl_kdrq='2023-03-01'"),
                1);
      EXPECT_EQ(rows("select count(*) from jxc_rklist where g_sn='20000001' and gl_sysl=5 and gl_dj=6 and "
                     "gl_kdrq='2024-04-01'"),
                1);
    }
    // Numbers of both settled years stay taken.
    EXPECT_EQ(nextDocNumberForDate("jxc_lsxsd", "gl_djh", "XS", "2023-06-01"), QStringLiteral("XS23060110002"));
    EXPECT_EQ(nextDocNumberForDate("jxc_lsxsd", "gl_djh", "XS", "2024-07-01"), QStringLiteral("XS24070110002"));

    // The second copy is the set as the first run left it, with the second year's work.
    ASSERT_GT(QFileInfo(second.copyFile).size(), 0);
    const auto inCopy = [&](const char* table, const std::function<bool(const QMap<QString, QString>&)>& test) {
      int n = 0;
      for (const QMap<QString, QString>& row : rowsInCopy(second.copyFile, QString::fromLatin1(table)))
        if (test(row)) ++n;
      return n;
    };
    const auto is = [](const QString& v, double n) { return std::fabs(v.toDouble() - n) < 1e-8; };
    EXPECT_EQ(inCopy("jxc_nj", [](const auto& r) { return r["nj_year"] == "2023-12-31" && r["nj_xm"] == "商品销售单"; }), 1);
    EXPECT_EQ(inCopy("jxc_nj", [](const auto& r) { return r["nj_year"] == "2024-12-31"; }), 0);
    EXPECT_EQ(inCopy("jxc_lsxsd", [](const auto& r) { return r["ls_xsrq"] <= "2023-12-31 23:59:59"; }), 0);
    EXPECT_EQ(inCopy("jxc_lsxsd", [](const auto& r) { return r["ls_xsrq"] > "2023-12-31 23:59:59"; }), 1);
    EXPECT_EQ(inCopy("jxc_goodslist",
                     [&](const auto& r) {
                       return r["gl_flag"] == "qc" && is(r["gl_sl"], 7) && is(r["gl_zje"], 35) &&
                              r["gl_kdrq"] == "2023-12-31 23:59:00";
                     }),
              1);
    EXPECT_EQ(inCopy("jxc_ysyfk", [&](const auto& r) { return r["k_type"] == "ghs" && r["gl_djh"].isEmpty() && is(r["k_ljje"], 30); }),
              1);
    EXPECT_EQ(inCopy("jxc_xjyh", [&](const auto& r) { return r["gl_djh"].isEmpty() && is(r["xj_ljje"], -10); }), 1);
    if (costMethod == 1) {
      // The first year's batch, carried by the first run, with what the second year left of it.
      EXPECT_EQ(inCopy("jxc_rklist",
                       [&](const auto& r) { return is(r["gl_sysl"], 5) && is(r["gl_dj"], 5) && r["gl_kdrq"] == "2023-03-01"; }),
                1);
      EXPECT_EQ(inCopy("jxc_rklist",
                       [&](const auto& r) { return is(r["gl_sysl"], 5) && is(r["gl_dj"], 6) && r["gl_kdrq"] == "2024-04-01"; }),
                1);
    }
  }
};

TEST_P(SecondSettlement, AYearLaterAfterAYearsWork) { settleTwice(0); }
TEST_P(SecondSettlement, AYearLaterAfterAYearsWorkUnderFifo) { settleTwice(1); }

INSTANTIATE_TEST_SUITE_P(Engines, SecondSettlement, ::testing::ValuesIn(testEngines()), EngineName());

INSTANTIATE_TEST_SUITE_P(Engines, SettlementRun, ::testing::ValuesIn(testEngines()), EngineName());
