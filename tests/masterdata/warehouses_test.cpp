/*
 * Checks the warehouse functions and the dialogs built on them: the exclusive default flag, the
 * operators in charge, deletion, renaming, and the list with its search. Most tests call a
 * function and read the tables back with SQL. The dialog tests drive the widgets directly, or
 * through a script that answers a modal dialog when it opens. The starting data holds two
 * warehouses, 100001 (主仓库, the default) and 100002 (配料仓库), and many expected values rest on them.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTreeWidget>

#include "masterfixture.h"
#include "masterdata/ui/ckgl.h"
#include "masterdata/warehouses.h"
#include "platform/ui/grid/datagrid.h"

namespace {

namespace wh = masterdata::warehouses;
using mdtest::MasterDataTest;

class WarehousesTest : public MasterDataTest {
 protected:
  // A warehouse needs an existing operator to be saved, so admin is filled in here; a test about
  // operators replaces the list.
  static wh::WarehouseEntry entry(const QString& name, bool isDefault = false) {
    wh::WarehouseEntry e;
    e.name = name;
    e.isDefault = isDefault;
    e.operatorNames = {QStringLiteral("admin")};
    return e;
  }
  // Joins the names of all flagged warehouses in order of id. Two flags left set by mistake would
  // show as "A,B", and none as an empty text, so one comparison covers both.
  static QString defaults() {
    QStringList names;
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select ck_name from jxc_ckxx where ck_default=1 order by id"));
    q.open();
    while (q.next()) names << q.str(0);
    return names.join(QLatin1Char(','));
  }
};

// Setting the flag on one warehouse has to clear it on the others, for an added warehouse as well
// as for a modified one.
TEST_P(WarehousesTest, TheDefaultFlagIsExclusive) {
  EXPECT_EQ(defaults(), QStringLiteral("主仓库"));
  ASSERT_TRUE(wh::addWarehouse(entry(QStringLiteral("东仓"), true)).saved());
  EXPECT_EQ(defaults(), QStringLiteral("东仓"));
  ASSERT_TRUE(wh::addWarehouse(entry(QStringLiteral("西仓"))).saved());
  EXPECT_EQ(defaults(), QStringLiteral("东仓"));  // a save without the flag leaves the others alone
  ASSERT_TRUE(wh::modifyWarehouse(QStringLiteral("100001"), entry(QStringLiteral("主仓库"), true)).saved());
  EXPECT_EQ(defaults(), QStringLiteral("主仓库"));
}

TEST_P(WarehousesTest, SavingNeedsANameAndAnOperatorThatExists) {
  EXPECT_EQ(wh::addWarehouse(entry(QStringLiteral("  "))).refusal, QStringLiteral("仓库名称必须填写！"));
  wh::WarehouseEntry none = entry(QStringLiteral("东仓"));
  none.operatorNames.clear();
  EXPECT_EQ(wh::addWarehouse(none).refusal, QStringLiteral("必须选择操作员！"));
  // A name without an account counts the same as no operator at all, so the refusal is the same
  // text.
  none.operatorNames = {QStringLiteral("已删除的人")};
  EXPECT_EQ(wh::addWarehouse(none).refusal, QStringLiteral("必须选择操作员！"));
  // Still the two starting warehouses: none of the three refused saves wrote a row.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ckxx")), 2);

  dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos,a_jy,a_jyt) "
                              "values ('100002','小王','100002','',0,0,0)"));
  wh::WarehouseEntry both = entry(QStringLiteral("东仓"));
  // The unknown name stands between two known ones to show that it is skipped without disturbing
  // the order of the rest.
  both.operatorNames = {QStringLiteral("小王"), QStringLiteral("已删除的人"), QStringLiteral("admin")};
  const masterdata::SaveResult r = wh::addWarehouse(both);
  ASSERT_TRUE(r.saved());
  EXPECT_EQ(value(QStringLiteral("select ck_aname from jxc_ckxx where ck_sn=?"), {r.code}), QStringLiteral("小王,admin,"));
  // Names and codes are two parallel lists, so the position matters: 小王 is first in one and 100002
  // first in the other. Both close with a comma after the last entry.
  EXPECT_EQ(value(QStringLiteral("select ck_asn from jxc_ckxx where ck_sn=?"), {r.code}), QStringLiteral("100002,100001,"));
}

TEST_P(WarehousesTest, TheModifyDialogChecksTheListedOperators) {
  dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos,a_jy,a_jyt) "
                              "values ('100002','小王','100002','',0,0,0),('100003','小李','100002','',0,0,0)"));
  // The stored lists name one operator who exists and one who does not, written by SQL because a
  // save would drop the second.
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_aname='小李,走了的人,',ck_asn='100003,100009,' where ck_sn='100002'"));
  // The dialog is not executed; the constructor fills it from the row, and the test then works on
  // the widgets and calls the save itself.
  TF_Ckgl_Modi dialog(QStringLiteral("100002"));
  // All operators hang under a single heading item, so the loop below goes over its children and
  // not over the top level.
  QTreeWidgetItem* root = dialog.operatorTree()->topLevelItem(0);
  ASSERT_TRUE(root);
  EXPECT_EQ(root->text(0), QStringLiteral("选择负责人"));
  QStringList checked;
  QStringList all;
  for (int i = 0; i < root->childCount(); ++i) {
    all << root->child(i)->text(0);
    if (root->child(i)->checkState(0) == Qt::Checked) checked << root->child(i)->text(0);
  }
  EXPECT_EQ(all, (QStringList{"admin", "小王", "小李"}));  // by role code
  EXPECT_EQ(checked, QStringList{"小李"});
  dialog.saveValue();  // the operator who no longer exists is dropped
  // saveValue closes the dialog as accepted when the save went through; a refusal would leave
  // another result here.
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(value(QStringLiteral("select ck_aname from jxc_ckxx where ck_sn='100002'")), QStringLiteral("小李,"));
  EXPECT_EQ(value(QStringLiteral("select ck_asn from jxc_ckxx where ck_sn='100002'")), QStringLiteral("100003,"));
}

// Each pass uses a warehouse of its own, checks that it may be deleted, inserts one row naming it
// and expects the refusal from then on.
TEST_P(WarehousesTest, DeletingIsRefusedWhileAnythingNamesTheWarehouse) {
  struct Case {
    const char* what;
    const char* sql;  // ? is the warehouse's code
  };
  // The stock row has a quantity of 0 and still blocks the deletion: the row counts, not the
  // amount. The transfer names the new warehouse on the receiving side, with 100001 as the sender.
  const Case cases[] = {
      {"goods ledger", "insert into jxc_goodslist (gl_djh,ck_sn) values ('X1',?)"},
      {"stock row", "insert into jxc_kcsp (g_sn,ck_sn,kc_sl) values ('G1',?,0)"},
      {"pending receipt", "insert into jxc_jhd (gl_djh,j_status,ck_sn) values ('CJ23050610001',0,?)"},
      {"transfer into it", "insert into jxc_kcdbd (gl_djh,db_status,ck_out,ck_in) values ('DB23050610001',0,'100001',?)"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const masterdata::SaveResult r = wh::addWarehouse(entry(QStringLiteral("仓") + QString::number(++n)));
    ASSERT_TRUE(r.saved());
    EXPECT_EQ(wh::deleteRefusal(r.code), QString());
    dm().execSql(QString::fromUtf8(c.sql), {r.code});
    EXPECT_EQ(wh::deleteWarehouse(r.code), QStringLiteral("该仓库中有商品，或已发生过业务，不能删除！"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ckxx where ck_sn=?"), {r.code}), 1);
  }
  // Takes away rows that could name 100001, among them the transfer above, so that the refusal
  // below does not come from their use of it.
  dm().execSql(QStringLiteral("delete from jxc_goodslist where ck_sn='100001'"));
  dm().execSql(QStringLiteral("delete from jxc_kcsp where ck_sn='100001'"));
  dm().execSql(QStringLiteral("delete from jxc_kcdbd"));
  EXPECT_EQ(wh::deleteRefusal(wh::kBuiltInWarehouse), QStringLiteral("该仓库为系统内置仓库，不能删除！"));
  const masterdata::SaveResult free = wh::addWarehouse(entry(QStringLiteral("空仓")));
  EXPECT_EQ(wh::deleteWarehouse(free.code), QString());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_ckxx where ck_sn=?"), {free.code}), 0);
}

// The name is stored next to the code in other tables. The outer spaces go, the inner one stays,
// and the apostrophe becomes ‘, so " 张's 仓 " is kept as "张‘s 仓" in all of them.
TEST_P(WarehousesTest, ARenameWritesTheSanitisedNameEverywhere) {
  dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_djh,ck_sn,ck_name) values ('X1','100002','配料仓库')"));
  // This row has no warehouse code, so the rename can find it by the old name alone.
  dm().execSql(QStringLiteral("insert into jxc_xjyh (ck_name) values ('配料仓库')"));
  testing_support::addStaff(QStringLiteral("100002"), QStringLiteral("甲"));
  dm().execSql(QStringLiteral("update jxc_user set ck_sn='100002',ck_name='配料仓库' where u_sn='100002'"));
  ASSERT_TRUE(wh::modifyWarehouse(QStringLiteral("100002"), entry(QStringLiteral(" 张's 仓 "))).saved());
  const QString stored = QStringLiteral("张‘s 仓");
  EXPECT_EQ(value(QStringLiteral("select ck_name from jxc_ckxx where ck_sn='100002'")), stored);
  EXPECT_EQ(value(QStringLiteral("select ck_name from jxc_goodslist")), stored);
  // One row with the new name and none with the old shows that the row was changed in place.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_xjyh where ck_name=?"), {stored}), 1);
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_xjyh where ck_name='配料仓库'")), 0);
  EXPECT_EQ(value(QStringLiteral("select ck_name from jxc_user where u_sn='100002'")), stored);
}

TEST_P(WarehousesTest, TheOpeningStockScreensAreSentToTheListWhenNoWarehouseExists) {
  // Records the class name of each modal dialog and keeps it from waiting for a user, which would
  // hang the test.
  mdtest::ModalScript modal;
  EXPECT_FALSE(masterdata::openWarehouseListWhenNone(nullptr));
  EXPECT_TRUE(modal.shown.isEmpty());
  dm().execSql(QStringLiteral("delete from jxc_ckxx"));
  testing_support::ScriptedMessages boxes;
  // The expected message has to be announced before the call that shows it.
  boxes.expectInfo(QStringLiteral("没有仓库信息，需要先添加仓库信息！"));
  EXPECT_TRUE(masterdata::openWarehouseListWhenNone(nullptr));
  EXPECT_EQ(modal.shown, QStringList{"TF_Ckgl"});
}

// The search dialog's fields are joined with AND and what it finds is listed newest first;
// the next key search lists the warehouses in their order of entry again.
TEST_P(WarehousesTest, TheListsSearchDialogJoinsItsFieldsWithAndAndListsNewestFirst) {
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_fzr='老王' where ck_sn='100002'"));
  TF_Ckgl list;
  struct Case {
    QStringList values;  // name, person in charge, phone, address
    QStringList codes;
  };
  // The third case finds 主仓库 by its initials, but 老王 is in charge of the other warehouse, so
  // nothing matches both. Four empty fields set no condition and list everything.
  const Case cases[] = {
      {{"仓库", "", "", ""}, {"100002", "100001"}},
      {{"仓库", "老王", "", ""}, {"100002"}},
      {{"zck", "老王", "", ""}, {}},  // the initials, but not both
      {{"", "", "", ""}, {"100002", "100001"}},
  };
  auto shownCodes = [&list] {
    QStringList codes;
    for (int r = 0; r < list.grid()->rowCount(); ++r) codes << list.grid()->str(r, QStringLiteral("ck_sn"));
    return codes;
  };
  for (const Case& c : cases) {
    mdtest::ModalScript modal;
    // The handler is registered under the dialog's class name, which is what makes the static_cast
    // valid. It fills the fields and answers as if OK had been pressed.
    modal.on(QStringLiteral("TF_Ckgl_Search"), [&](QDialog* d) {
      static_cast<TF_Ckgl_Search*>(d)->setValues(c.values);
      return int(QDialog::Accepted);
    });
    // A key left in the box would narrow the list to 配料仓库. The search must clear it, or the first
    // case could not return both codes.
    list.keyBox()->setText(QStringLiteral("配料"));
    list.searchRows();
    EXPECT_TRUE(list.keyBox()->text().isEmpty());
    EXPECT_EQ(shownCodes(), c.codes) << c.values.join('|').toStdString();
  }
  // A warehouse added meanwhile comes first while the search's order holds.
  const masterdata::SaveResult added = wh::addWarehouse(entry(QStringLiteral("新仓库")));
  ASSERT_TRUE(added.saved());
  list.reload();
  EXPECT_EQ(shownCodes(), (QStringList{added.code, "100002", "100001"}));
  // The key box is empty by now, so this drops the search and goes back to the whole list.
  list.applyKeyFilter();
  EXPECT_EQ(shownCodes(), (QStringList{"100001", "100002", added.code}));
}

VERINTO_ENGINES(WarehousesTest);

}  // namespace
