/*
 * Exercises saving, modifying and deleting roles against a real database. A test hands saveRole a
 * hash from column to rights string, then reads the role back through listRoles to see what was
 * stored. saveRole takes true and id 0 for a new role, or false and the id of an existing one; it
 * and the two refusal functions answer with an empty string when there is no objection and with
 * the message for the user otherwise. The tests rely on the administrator role 100001 and an
 * operator holding it being there from the start.
 */
#include <gtest/gtest.h>

#include "adminfixture.h"
#include "shell/rightscatalogue.h"
#include "shell/roles.h"

namespace {

class RolesTest : public AdminDbTest {
 protected:
  // Has entries for the catalogue's groups only, so rcgl and scjh are absent from what is passed
  // to saveRole.
  static QHash<QString, QString> fullRights() {
    QHash<QString, QString> out;
    for (const rights::RightsGroup& g : rights::groups()) out.insert(g.column, rights::fullRightsText(g.column));
    return out;
  }
  // Reads the list afresh on each call, so it shows the stored state. An unknown name gives a
  // default row, whose empty fields then fail the caller's comparisons.
  static roles::RoleRow roleNamed(const QString& name) {
    for (const roles::RoleRow& r : roles::listRoles())
      if (r.name == name) return r;
    return {};
  }
};

TEST_P(RolesTest, ANewRoleWithEveryRightStoresFullStringsPerGroup) {
  // The blanks around the name must be trimmed, or the lookup by the bare name below finds
  // nothing.
  ASSERT_EQ(roles::saveRole(true, 0, QStringLiteral("  采购员 "), fullRights()), QString());
  const roles::RoleRow r = roleNamed(QStringLiteral("采购员"));
  EXPECT_EQ(r.sn, QStringLiteral("100002"));
  const std::vector<std::pair<QString, int>> lengths = {{"cggl", 20}, {"xsgl", 20}, {"kcgl", 13}, {"wlzk", 15},
                                                        {"tjgl", 8},  {"scjg", 16}, {"qtcz", 19}};
  for (const auto& [column, n] : lengths) EXPECT_EQ(r.rights.value(column), QString(n, QLatin1Char('1'))) << column.toStdString();
  EXPECT_EQ(r.rights.value(QStringLiteral("rcgl")), QString());
  EXPECT_EQ(r.rights.value(QStringLiteral("scjh")), QString());
  // The comparisons above cannot tell NULL from '', since a null QString equals an empty one. In
  // SQL, rcgl='' does not match NULL, so this count does.
  EXPECT_EQ(count(QStringLiteral("jxc_role"), QStringLiteral("rcgl=''")), 1);  // written empty, not left unknown
}

TEST_P(RolesTest, UncheckingOneItemChangesOnlyItsCharacter) {
  QHash<QString, QString> r = fullRights();
  QString cggl = r.value(QStringLiteral("cggl"));
  // Index 18 is position 19, so the stored string reads eighteen ones, "0", "1".
  cggl[18] = QLatin1Char('0');  // 采购订单审核
  r.insert(QStringLiteral("cggl"), cggl);
  ASSERT_EQ(roles::saveRole(true, 0, QStringLiteral("甲"), r), QString());
  const roles::RoleRow row = roleNamed(QStringLiteral("甲"));
  EXPECT_EQ(row.rights.value(QStringLiteral("cggl")), QStringLiteral("11111111111111111101"));
  EXPECT_EQ(row.rights.value(QStringLiteral("xsgl")), QString(20, QLatin1Char('1')));
}

TEST_P(RolesTest, NamesAreRequiredAndUnique) {
  // A name of blanks alone counts as missing.
  EXPECT_EQ(roles::saveRole(true, 0, QStringLiteral("   "), fullRights()), QStringLiteral("角色名称必须填写！"));
  ASSERT_EQ(roles::saveRole(true, 0, QStringLiteral("仓管"), fullRights()), QString());
  ASSERT_EQ(roles::saveRole(true, 0, QStringLiteral("销售"), fullRights()), QString());
  EXPECT_EQ(roles::saveRole(true, 0, QStringLiteral("仓管"), fullRights()), QStringLiteral("角色名称已经存在，请重新输入！"));
  EXPECT_EQ(roles::saveRole(true, 0, QStringLiteral("系统管理员"), fullRights()),
            QStringLiteral("角色名称已经存在，请重新输入！"));
  const roles::RoleRow store = roleNamed(QStringLiteral("仓管"));
  // Its own unchanged name passes; another role's name is refused.
  EXPECT_EQ(roles::saveRole(false, store.id, QStringLiteral("仓管"), fullRights()), QString());
  EXPECT_EQ(roles::saveRole(false, store.id, QStringLiteral("销售"), fullRights()),
            QStringLiteral("角色名称已经存在，请重新输入！"));
  // The administrator role and the two accepted ones; none of the refused saves added a row.
  EXPECT_EQ(count(QStringLiteral("jxc_role")), 3);
}

TEST_P(RolesTest, ModifyingKeepsCodeAndScjhEmptiesRcglAndFillsShortStrings) {
  addRole(QStringLiteral("100005"), QStringLiteral("旧角色"), QStringLiteral("11"));
  // Gives the role strings shorter than their groups, plus values in the two columns outside the
  // catalogue, to see what a save does to each.
  exec(QStringLiteral("update jxc_role set rcgl='1111', scjh='101', cggl='1' where r_sn='100005'"));
  const roles::RoleRow before = roleNamed(QStringLiteral("旧角色"));
  // Only cggl and qtcz are passed on. The other columns show what saveRole does with a missing
  // entry.
  QHash<QString, QString> r;
  r.insert(QStringLiteral("cggl"), before.rights.value(QStringLiteral("cggl")));
  r.insert(QStringLiteral("qtcz"), before.rights.value(QStringLiteral("qtcz")));
  ASSERT_EQ(roles::saveRole(false, before.id, QStringLiteral("新角色"), r), QString());
  const roles::RoleRow after = roleNamed(QStringLiteral("新角色"));
  EXPECT_EQ(after.sn, QStringLiteral("100005"));
  // scjh is missing from the hash too, yet keeps its stored value, while rcgl is emptied and tjgl
  // becomes zeros.
  EXPECT_EQ(after.rights.value(QStringLiteral("scjh")), QStringLiteral("101"));
  EXPECT_EQ(after.rights.value(QStringLiteral("rcgl")), QString());
  // The stored "1" is padded with 19 zeros to the group's 20, so the added positions grant
  // nothing.
  EXPECT_EQ(after.rights.value(QStringLiteral("cggl")), QStringLiteral("1") + QString(19, QLatin1Char('0')));
  EXPECT_EQ(after.rights.value(QStringLiteral("qtcz")), QStringLiteral("11") + QString(17, QLatin1Char('0')));
  EXPECT_EQ(after.rights.value(QStringLiteral("tjgl")), QString(8, QLatin1Char('0')));
}

TEST_P(RolesTest, TheAdministratorRoleIsProtected) {
  const roles::RoleRow admin = roleNamed(QStringLiteral("系统管理员"));
  ASSERT_EQ(admin.sn, QStringLiteral("100001"));
  EXPECT_EQ(roles::modifyRefusal(admin), QStringLiteral("系统管理员不能修改！"));
  // Even a direct save leaves its sixty rights alone.
  EXPECT_EQ(roles::saveRole(false, admin.id, QStringLiteral("改名"), {}), QStringLiteral("系统管理员不能修改！"));
  // kcgl has 13 items, so a save that went through would not have left 60 characters.
  EXPECT_EQ(roleNamed(QStringLiteral("系统管理员")).rights.value(QStringLiteral("kcgl")), QString(60, QLatin1Char('1')));
  // The built-in operator has it: the in-use message comes first.
  EXPECT_EQ(roles::deleteRefusal(admin), QStringLiteral("该角色已在使用，不能删除！"));
  // Moves every operator to another role code, so the in-use check no longer applies and the
  // second refusal can appear.
  exec(QStringLiteral("update jxc_admin set r_sn='999999'"));
  EXPECT_EQ(roles::deleteRefusal(admin), QStringLiteral("系统管理员不能删除！"));
  // Called without heeding the refusal: deleteRole must itself keep the administrator role, even
  // with no operator using it.
  roles::deleteRole(admin.id);
  EXPECT_EQ(count(QStringLiteral("jxc_role"), QStringLiteral("r_sn='100001'")), 1);
}

TEST_P(RolesTest, AnUnusedRoleIsDeleted) {
  addRole(QStringLiteral("100002"), QStringLiteral("临时"));
  const roles::RoleRow r = roleNamed(QStringLiteral("临时"));
  EXPECT_EQ(roles::deleteRefusal(r), QString());
  exec(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('100002','张三','100002',0,0)"));
  // The same row object passed a moment ago, so the answer comes from the operators now in the
  // database, not from the row.
  EXPECT_EQ(roles::deleteRefusal(r), QStringLiteral("该角色已在使用，不能删除！"));
  // The delete repeats the in-use check itself: the row stays while 张三 holds the role and goes
  // once that operator is removed.
  roles::deleteRole(r.id);
  EXPECT_EQ(count(QStringLiteral("jxc_role"), QStringLiteral("r_sn='100002'")), 1);
  exec(QStringLiteral("delete from jxc_admin where a_sn='100002'"));
  roles::deleteRole(r.id);
  EXPECT_EQ(count(QStringLiteral("jxc_role"), QStringLiteral("r_sn='100002'")), 0);
}

// TEST_P bodies run only for the parameter values their suite is instantiated with.
VERINTO_ENGINES(RolesTest);

}  // namespace
