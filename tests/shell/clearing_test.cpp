// Clearing the account set in use: a verified copy first, then one transaction; the two
// modes empty exactly their tables; nothing is cleared when the copy or the clearing fails.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "maintfixture.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "db/dbo.h"
#include "platform/paths.h"
#include "shell/clearing.h"
#include "shell/pgdump.h"

using namespace admintest;
using namespace testing_support;
namespace clr = shell::clearing;

namespace {

class Clearing : public AdminEngineTest {
 protected:
  void SetUp() override {
    AdminEngineTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Business of the set: a goods item with stock, a sale, its ledger rows, balances, an
    // operator of its own and a warehouse.
    dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc,g_zdkc,g_jy,ghs_sn) values ('000101','螺丝',40,0,0,'900001')");
    dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl) values ('000101','100001',40,40)");
    dm().execSql("insert into jxc_goodslist (gl_djh,g_sn,gl_sl) values ('XS2403050001','000101',-2)");
    dm().execSql("insert into jxc_lsxsd (gl_djh,kh_sn) values ('XS2403050001','900001')");
    dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_lwje,kh_forbid) values ('900001','甲客户',120,0)");
    dm().execSql("insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_lwje,ghs_forbid) values ('900002','乙供货商',80,0)");
    dm().execSql("insert into jxc_ysyfk (gl_djh,k_type,k_ghskh,k_ljje) values ('XS2403050001','kh','900001',120)");
    dm().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jy,a_jyt) values ('100002','小王','100001','',0,0)");
    dm().execSql("insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (0,12,15,'x',1)");
    signIn(dbFile(), "测试帐套", "100001", "100002", "小王");
  }
  static QString count(const QString& table, const QString& where = {}) {
    return dm().queryScalar("select count(*) from " + table + (where.isEmpty() ? QString() : " where " + where));
  }
  // The business as set up above is still there.
  void expectUntouched() {
    EXPECT_EQ(count("jxc_lsxsd"), "1");
    EXPECT_EQ(count("jxc_goodslist"), "1");
    EXPECT_EQ(count("jxc_kcsp"), "1");
    EXPECT_EQ(count("jxc_ysyfk"), "1");
    EXPECT_EQ(count("jxc_admin"), "2");
    EXPECT_EQ(dm().queryScalar("select g_kc from jxc_goods where g_sn='000101'").toDouble(), 40.0);
    EXPECT_EQ(dm().queryScalar("select kh_lwje from jxc_khxx where kh_sn='900001'").toDouble(), 120.0);
    EXPECT_EQ(dm().queryScalar("select ghs_lwje from jxc_ghsxx where ghs_sn='900002'").toDouble(), 80.0);
    EXPECT_EQ(loginState().operatorName, "小王");
  }
  static QString copyName() { return "测试帐套24_03_05_14_07_09.DAT"; }
};

}  // namespace

TEST_P(Clearing, KeepingMastersEmptiesTheBusinessAndZeroesStockAndBalances) {
  VERINTO_NEEDS_A_SET_COPY();
  ScriptedMessages boxes;
  boxes.expectQuestion(clr::backupQuestion(), true)
      .expectInfo("备份成功！备份文件保存在")
      .expectQuestion(clr::clearQuestion(), true)
      .expectInfo(clr::doneText());
  const clr::RunResult r = clr::runClearing(clr::Mode::KeepMasters, at_);
  ASSERT_EQ(r.outcome, clr::Outcome::Cleared) << r.error.toStdString();
  // Only the clearing question is destructive: "否" is its default button.
  ASSERT_EQ(boxes.shown().size(), 4u);
  EXPECT_FALSE(boxes.shown()[0].defaultNo);
  EXPECT_TRUE(boxes.shown()[2].defaultNo);
  // The copy the operator asked for lies in the program's folder.
  EXPECT_EQ(r.copyFile, platform::paths::root() + "/" + copyName());
  EXPECT_TRUE(QFileInfo::exists(r.copyFile));
  for (const char* t : {"jxc_lsxsd", "jxc_goodslist", "jxc_kcsp", "jxc_ysyfk", "jxc_backup"})
    EXPECT_EQ(count(t), "0") << t;
  EXPECT_EQ(count("jxc_dept"), "5");
  // Masters stay; their stock and balances follow the emptied ledgers.
  EXPECT_EQ(dm().queryScalar("select g_name from jxc_goods where g_sn='000101'"), "螺丝");
  EXPECT_EQ(dm().queryScalar("select g_kc from jxc_goods where g_sn='000101'").toDouble(), 0.0);
  EXPECT_EQ(dm().queryScalar("select ghs_sn from jxc_goods where g_sn='000101'"), "100001");
  EXPECT_EQ(dm().queryScalar("select kh_lwje from jxc_khxx where kh_sn='900001'").toDouble(), 0.0);
  EXPECT_EQ(dm().queryScalar("select ghs_lwje from jxc_ghsxx where ghs_sn='900002'").toDouble(), 0.0);
  EXPECT_EQ(count("jxc_admin"), "2");
  // The operator stays signed in; the settings are read again (no backup row now).
  EXPECT_EQ(loginState().operatorName, "小王");
  EXPECT_EQ(loginState().backupOnExit, "");
}

TEST_P(Clearing, DeletingEverythingLeavesANewSetAndTheAdministrator) {
  VERINTO_NEEDS_A_SET_COPY();
  ScriptedMessages boxes;
  boxes.expectQuestion(clr::backupQuestion(), true)
      .expectInfo("备份成功！")
      .expectQuestion(clr::clearQuestion(), true)
      .expectInfo(clr::doneText());
  ASSERT_EQ(clr::runClearing(clr::Mode::DeleteEverything, at_).outcome, clr::Outcome::Cleared);
  for (const char* t : {"jxc_lsxsd", "jxc_goodslist", "jxc_kcsp", "jxc_ysyfk"}) EXPECT_EQ(count(t), "0") << t;
  EXPECT_EQ(count("jxc_goods", "g_sn='000101'"), "0");
  EXPECT_EQ(count("jxc_khxx", "kh_sn='900001'"), "0");
  EXPECT_EQ(dm().queryScalar("select a_name from jxc_admin"), "admin");
  EXPECT_EQ(count("jxc_admin"), "1");
  // The signed-in operator is gone with the operators: the session is the administrator's.
  EXPECT_EQ(loginState().operatorName, "admin");
  EXPECT_EQ(loginState().operatorSn, "100001");
  EXPECT_EQ(loginState().roleSn, "100001");
}

TEST_P(Clearing, WithoutTheAskedCopyASafetyCopyGoesToTheBackupFolder) {
  VERINTO_NEEDS_A_SET_COPY();
  ScriptedMessages boxes;
  boxes.expectQuestion(clr::backupQuestion(), false)
      .expectQuestion(clr::clearQuestion(), true)
      .expectInfo(clr::doneText());
  const clr::RunResult r = clr::runClearing(clr::Mode::KeepMasters, at_);
  ASSERT_EQ(r.outcome, clr::Outcome::Cleared);
  EXPECT_EQ(r.copyFile, platform::paths::backupDir() + "/" + copyName());
  EXPECT_TRUE(QFileInfo::exists(r.copyFile));
  EXPECT_FALSE(QFileInfo::exists(platform::paths::root() + "/" + copyName()));
}

TEST_P(Clearing, DecliningClearsNothing) {
  VERINTO_NEEDS_A_SET_COPY();
  ScriptedMessages boxes;
  boxes.expectQuestion(clr::backupQuestion(), true)
      .expectInfo("备份成功！")
      .expectQuestion(clr::clearQuestion(), false);
  const clr::RunResult r = clr::runClearing(clr::Mode::DeleteEverything, at_);
  EXPECT_EQ(r.outcome, clr::Outcome::Declined);
  EXPECT_TRUE(QFileInfo::exists(r.copyFile));
  expectUntouched();
}

TEST_P(Clearing, AFailedCopyClearsNothing) {
  // A file where the backup folder should be: the safety copy cannot be written.
  QFile blocker(platform::paths::backupDir());
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  ScriptedMessages boxes;
  boxes.expectQuestion(clr::backupQuestion(), false)
      .expectQuestion(clr::clearQuestion(), true)
      .expectInfo("备份失败！数据未做清理。");
  const clr::RunResult r = clr::runClearing(clr::Mode::KeepMasters, at_);
  EXPECT_EQ(r.outcome, clr::Outcome::BackupFailed);
  expectUntouched();
}

TEST_P(Clearing, AFailureWhileClearingRollsEverythingBack) {
  VERINTO_NEEDS_A_SET_COPY();
  struct Case {
    clr::Mode mode;
    std::function<void()> breakIt;
  };
  const std::vector<Case> cases = {
      // The supplier balances cannot be zeroed: goods and customers were already changed.
      {clr::Mode::KeepMasters, [] { dm().execSql("alter table jxc_ghsxx rename to jxc_ghsxx_away"); }},
      // Half of the tables re-created, then the disk fills.
      {clr::Mode::DeleteEverything,
       [] {
         DBO::setProgressObserver([](int done, int, const QString&) {
           if (done == 120) throw SqlError("disk full");
         });
       }},
  };
  for (const Case& c : cases) {
    c.breakIt();
    ScriptedMessages boxes;
    boxes.expectQuestion(clr::backupQuestion(), false)
        .expectQuestion(clr::clearQuestion(), true)
        .expectInfo("数据清理失败，帐套数据未做任何改动");
    const clr::RunResult r = clr::runClearing(c.mode, at_);
    EXPECT_EQ(r.outcome, clr::Outcome::Failed);
    DBO::setProgressObserver({});
    if (c.mode == clr::Mode::KeepMasters) dm().execSql("alter table jxc_ghsxx_away rename to jxc_ghsxx");
    expectUntouched();
  }
}

VERINTO_ENGINES(Clearing);
