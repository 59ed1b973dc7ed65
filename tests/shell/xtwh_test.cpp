// System maintenance: each button behind its right or the administrator role, and the data
// clearing screen with its two modes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "maintfixture.h"
#include "core/loginstate.h"
#include "db/datamodule.h"
#include "platform/paths.h"
#include "platform/ui/grid/datagrid.h"
#include "shell/clearing.h"
#include "shell/settlement.h"
#include "shell/ui/nzjs.h"
#include "shell/ui/mainform.h"
#include "shell/ui/sjql.h"
#include "shell/ui/xtwh.h"
#include "shellfixture.h"

using namespace admintest;
using testing_support::ScriptedMessages;
namespace clr = shell::clearing;

namespace {

// Fixture for the system maintenance form. modal_ stands in for the user in each dialog the form
// opens: it records the class name and can run a handler whose return value becomes the dialog's
// result. The form is built with main_ as its argument, so TearDown deletes form_ first and main_
// afterwards; the other order would leave form_ pointing at an object its parent had already
// destroyed.
class Xtwh : public AdminSetTest {
 protected:
  void SetUp() override {
    AdminSetTest::SetUp();
    main_ = std::make_unique<TF_MainForm>();
    form_ = new TF_Xtwh(main_.get());
  }
  void TearDown() override {
    delete form_;
    main_.reset();
    AdminSetTest::TearDown();
  }
  // Finds the button by object name, so a renamed button fails here with its name printed.
  // ASSERT_NE leaves this helper, not the calling test, which goes on with the failure recorded.
  void click(const QString& name) {
    auto* b = form_->findChild<QToolButton*>(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  std::unique_ptr<TF_MainForm> main_;
  TF_Xtwh* form_ = nullptr;
  shelltest::ModalScript modal_;
};

}  // namespace

TEST_F(Xtwh, EachButtonOpensItsScreenOrSaysWhyNot) {
  // One row per button; the row order matters because the first part of the test compares the
  // whole list of opened screens with it.
  struct Case {
    const char* button;
    const char* screen;
    const char* refusal;  // for a role without the right
  };
  const std::vector<Case> cases = {
      {"btn_Menu6_Btn9", "TF_Bbsj", "您没有权限进行报表设计！"},
      {"btn_Menu6_BtnB", "TF_Tmdy", "您没有权限进行条码打印！"},
      {"btn_Menu6_BtnG", "TF_ViewLog", "您没有权限进行查看日志！"},
      {"btn_Menu6_BtnD", "TF_Sjql", "只有系统管理员才能使用此功能！"},
      {"btn_Menu6_BtnF", "TF_Nzjs", "只有系统管理员才能使用此功能！"},
  };
  // The administrator role opens every screen.
  for (const Case& c : cases) click(c.button);
  QStringList expected;
  for (const Case& c : cases) expected << c.screen;
  EXPECT_EQ(modal_.shownClasses(), expected);
  // Every one is the real screen.
  for (const auto& shown : modal_.shown()) EXPECT_FALSE(shown.placeholder) << shown.className.toStdString();
  // A role holding the three rights opens those, never the administrator's two.
  shelltest::addRole("100002", {{"qtcz", {10, 14, 19}}});
  // This role has rights in the same group, but none of 10, 14 and 19, so it must be refused
  // everywhere: holding some qtcz right is not enough.
  shelltest::addRole("100003", {{"qtcz", {9, 13}}});
  // Only the role changes, on the form already built, so the check has to be made at the click and
  // not when the form is created.
  loginState().roleSn = "100002";
  modal_.clear();
  for (const Case& c : cases) {
    // The two administrator screens are told apart by the last letter of the button name, D or F;
    // the comparison is case-sensitive.
    const bool adminOnly = QString(c.button).endsWith('D') || QString(c.button).endsWith('F');
    ScriptedMessages boxes;
    // Buttons this role may use get no scripted box, because they should open their screen without
    // a message.
    if (adminOnly) boxes.expectInfo(QString::fromUtf8(c.refusal));
    click(c.button);
  }
  EXPECT_EQ(modal_.shownClasses(), QStringList({"TF_Bbsj", "TF_Tmdy", "TF_ViewLog"}));
  loginState().roleSn = "100003";
  modal_.clear();
  for (const Case& c : cases) {
    ScriptedMessages boxes;
    boxes.expectInfo(QString::fromUtf8(c.refusal));
    click(c.button);
    // The refusal has no second line.
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(c.refusal));
  }
  EXPECT_TRUE(modal_.shownClasses().isEmpty());
}

TEST_F(Xtwh, DeletingEverythingSignsTheOperatorInAgain) {
  // A second operator is needed so that the one signed in is among those deleted; the count of
  // jxc_admin must fall from two to one.
  dm().execSql("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_jy,a_jyt) values ('100002','小王','100001','',0,0)");
  dm().execSql("insert into jxc_khxx (kh_sn,kh_name,kh_forbid) values ('900001','甲',0)");
  signIn("jxc.mdb", "默认帐套", "100001", "100002", "小王");
  // Both handlers have to be registered before the click, since the click runs through the
  // clearing screen and the sign-in in one go.
  modal_.on("TF_Sjql", [](QDialog* d) {
    auto* sjql = static_cast<TF_Sjql*>(d);
    sjql->show();
    EXPECT_TRUE(sjql->rSele21()->isChecked());
    // The screen starts on the mode that keeps master data; rSele22 switches to the one that
    // deletes everything.
    sjql->rSele22()->setChecked(true);
    ScriptedMessages boxes;
    // The boxes are listed in the order they must come: backup question, backup result, clearing
    // question, completion.
    boxes.expectQuestion(clr::backupQuestion(), true)
        .expectInfo("备份成功！备份文件保存在")
        .expectQuestion(clr::clearQuestion(), true)
        .expectInfo("删除完成！");
    QTest::keyClick(sjql, Qt::Key_F5);
    EXPECT_EQ(sjql->lastOutcome(), clr::Outcome::Cleared);
    return sjql->result();
  });
  modal_.on("TF_Login", shelltest::signInWith("admin", ""));
  click("btn_Menu6_BtnD");
  // The sign-in must follow the clearing screen, because the operator 小王 no longer exists in the
  // cleared set.
  EXPECT_EQ(modal_.shownClasses(), QStringList({"TF_Sjql", "TF_Login"}));
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_khxx where kh_sn='900001'"), "0");
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_admin"), "1");
  EXPECT_EQ(loginState().operatorName, "admin");
}

TEST_F(Xtwh, KeepingMastersNeedsNoNewSignIn) {
  dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('000101','螺丝',5)");
  dm().execSql("insert into jxc_lsxsd (gl_djh) values ('XS2403050001')");
  modal_.on("TF_Sjql", [](QDialog* d) {
    auto* sjql = static_cast<TF_Sjql*>(d);
    ScriptedMessages boxes;
    // Answering No to the backup does not stop the run; only the second question decides whether
    // data is cleared. Without a backup there is no backup message either.
    boxes.expectQuestion(clr::backupQuestion(), false)
        .expectQuestion(clr::clearQuestion(), true)
        .expectInfo("删除完成！");
    // The default mode is left as it is, and the button is used here where the previous test
    // pressed F5.
    QTest::mouseClick(sjql->btnOK2(), Qt::LeftButton);
    EXPECT_FALSE(sjql->reloginRequired());
    return sjql->result();
  });
  click("btn_Menu6_BtnD");
  EXPECT_EQ(modal_.shownClasses(), QStringList({"TF_Sjql"}));
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_lsxsd"), "0");
  // The goods row itself is a master record and is kept, but its stock of 5 goes back to 0 along
  // with the documents.
  EXPECT_EQ(dm().queryScalar("select g_kc from jxc_goods where g_sn='000101'").toDouble(), 0.0);
  EXPECT_EQ(loginState().operatorName, "admin");
}

TEST_F(Xtwh, DecliningClosesTheClearingScreenWithoutClearing) {
  dm().execSql("insert into jxc_lsxsd (gl_djh) values ('XS2403050001')");
  TF_Sjql sjql;
  ScriptedMessages boxes;
  // Both questions come even when the first is answered No, so two answers are scripted. The slot
  // is called directly and no modal loop is involved.
  boxes.expectQuestion(clr::backupQuestion(), false).expectQuestion(clr::clearQuestion(), false);
  sjql.btnOK2Click();
  EXPECT_EQ(sjql.result(), QDialog::Rejected);
  EXPECT_EQ(sjql.lastOutcome(), clr::Outcome::Declined);
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_lsxsd"), "1");
}

TEST_F(Xtwh, SettlingFromSystemMaintenanceShowsTheSummaryOfTheRun) {
  // Last year's checked sale with its ledger row, and this year's.
  dm().execSql("insert into jxc_goods (g_sn,g_name,g_kc) values ('000101','螺丝',7)");
  // The figures agree with the ledger row below: 7 pieces worth 35, an average of 5 each, after
  // the sale of 3.
  dm().execSql("insert into jxc_kcsp (g_sn,ck_sn,kc_sl,kc_zsl,kc_zcb) values ('000101','100001',7,7,35)");
  dm().execSql("insert into jxc_goodslist (gl_flag,gl_djh,gl_kdrq,g_sn,ck_sn,gl_sl,gl_kc,gl_kczje,gl_pjjj) values "
               "('xs','XS1','2023-06-01 10:00','000101','100001',3,7,35,5)");
  dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_status,ls_yfje) values ('XS1','2023-06-01 10:00',1,27)");
  dm().execSql("insert into jxc_lsxssp (gl_djh,g_sn,ls_sl) values ('XS1','000101',3)");
  // Dated after the settlement date of 2023-12-31, so this document has to survive the run.
  dm().execSql("insert into jxc_lsxsd (gl_djh,ls_xsrq,ls_status,ls_yfje) values ('XS2','2024-01-02',1,9)");
  modal_.on("TF_Nzjs", [](QDialog* d) -> int {
    auto* nzjs = static_cast<TF_Nzjs*>(d);
    nzjs->show();
    auto* date = nzjs->findChild<QDateEdit*>("tdate");
    auto* hint = nzjs->findChild<QLabel*>("Label2");
    auto* backup = nzjs->findChild<QCheckBox*>("CheckBox1");
    auto* ok = nzjs->findChild<QPushButton*>("btn_Ok");
    EXPECT_EQ(date->date(), QDate(2023, 12, 31));  // the end of last year
    EXPECT_EQ(hint->text(), "将删除： 2023-12-31 及该日期之前的全部数据！");
    // The tick is set and greyed out: the operator cannot settle without a backup.
    EXPECT_TRUE(backup->isChecked());
    EXPECT_FALSE(backup->isEnabled());
    EXPECT_EQ(nzjs->grid()->rowCount(), 0);
    {
      ScriptedMessages boxes;
      // The settling question names the date, and the backup is reported before the completion, so
      // the copy is made ahead of the deletion's final message.
      boxes.expectQuestion(shell::settlement::settleQuestion("2023-12-31"), true)
          .expectInfo("备份成功！备份文件保存在：")
          .expectInfo("结算完成！");
      QTest::mouseClick(ok, Qt::LeftButton);
      EXPECT_TRUE(boxes.allConsumed());
    }
    EXPECT_TRUE(ok->isEnabled());
    // The summary of the run: one row per item that had documents.
    EXPECT_EQ(nzjs->grid()->rowCount(), 1);
    EXPECT_EQ(nzjs->grid()->str(0, "nj_xm"), "商品销售单");
    EXPECT_EQ(nzjs->grid()->str(0, "nj_jsrq"), "2024-03-05");
    EXPECT_EQ(nzjs->grid()->str(0, "nj_year"), "2023-12-31");
    EXPECT_EQ(nzjs->grid()->footerText("nj_jsrq"), "记录数：1");
    // The totals come from XS1 alone, 3 pieces and 27; XS2 with its 9 lies after the date and must
    // not be counted.
    EXPECT_DOUBLE_EQ(nzjs->grid()->summaryValue("nj_sl"), 3);
    EXPECT_DOUBLE_EQ(nzjs->grid()->summaryValue("nj_je"), 27);
    // Settling the same date again asks first; No leaves everything.
    {
      ScriptedMessages boxes;
      // After No, no further box is scripted: neither the settling question nor a second backup
      // may follow.
      boxes.expectQuestion("2023-12-31日期已经结算过了，还要重新结算吗？", false);
      QTest::keyClick(nzjs, Qt::Key_F5);
      EXPECT_TRUE(boxes.allConsumed());
    }
    // The label follows the date.
    date->setDate(QDate(2022, 12, 31));
    EXPECT_EQ(hint->text(), "将删除： 2022-12-31 及该日期之前的全部数据！");
    // A summary row can be deleted, after the question.
    nzjs->grid()->setCurrentRow(0);
    {
      ScriptedMessages boxes;
      boxes.expectQuestion("您确定要删除当前选中的数据吗？", true);
      QTest::mouseClick(nzjs->findChild<QPushButton*>("btn_Dele"), Qt::LeftButton);
      EXPECT_TRUE(boxes.allConsumed());
    }
    EXPECT_EQ(nzjs->grid()->rowCount(), 0);
    // The handler has to close the dialog itself, as a user would, before its result is read.
    QTest::keyClick(nzjs, Qt::Key_Escape);
    return nzjs->result();
  });
  click("btn_Menu6_BtnF");
  EXPECT_EQ(modal_.shownClasses(), QStringList({"TF_Nzjs"}));
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_lsxsd"), "1");
  // The sale's ledger row is gone, replaced by an opening row at the last minute of the settlement
  // date, which later rows build on.
  EXPECT_EQ(dm().queryScalar("select gl_flag||'|'||gl_kdrq from jxc_goodslist"), "qc|2023-12-31 23:59:00");
  // The opening row carries the 7 pieces left in stock, not the 3 that were sold.
  EXPECT_EQ(dm().queryScalar("select gl_sl from jxc_goodslist").toDouble(), 7.0);
  // The file name joins the set's name, the reason in brackets and the test clock's time,
  // 2024-03-05 14:07:09.
  EXPECT_TRUE(QFileInfo::exists(platform::paths::root() + "/默认帐套(数据结算)24_03_05_14_07_09.DAT"));
  // Deleting the summary row in the dialog removed it from the table too, not just from the grid.
  EXPECT_EQ(dm().queryScalar("select count(*) from jxc_nj"), "0");
}
