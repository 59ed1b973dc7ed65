/*
 * Tests adding, changing, deleting, copying and searching operators, and the change of one's own
 * password, on an account-set database. Adding, modifying, pasting and deleteRefusal() answer with
 * the message to show, an empty text meaning that nothing stands in the way; the tests then read
 * jxc_admin directly to see what was stored. The signed-in operator is shared state that several
 * rules look at, so tests that depend on somebody other than the fixture's operator call
 * signInAs() first.
 */
#include <gtest/gtest.h>

#include "adminfixture.h"
#include "core/oplog.h"
#include "core/passwords.h"
#include "shell/operators.h"

namespace {

using operators::OperatorEntry;

class OperatorsTest : public AdminDbTest {
 protected:
  void SetUp() override {
    AdminDbTest::SetUp();
    // A skip in the base class only returns from that function, so without this check the role
    // would be added although the test is not going to run.
    if (IsSkipped()) return;
    addRole(QStringLiteral("100002"), QStringLiteral("业务员"));
  }
  // Builds what the dialog would hand over. A null pwd2 means the password was typed the same way
  // twice; an empty text that is not null counts as a second entry of its own.
  static OperatorEntry entry(const QString& name, const QString& pwd = {}, const QString& pwd2 = {},
                             const QString& role = QStringLiteral("100002")) {
    OperatorEntry e;
    e.name = name;
    e.password = pwd;
    e.passwordAgain = pwd2.isNull() ? pwd : pwd2;
    e.roleSn = role;
    return e;
  }
  // Reads the operator back through operatorById(). If none is found, a default row comes back,
  // and the field checks of the test fail instead of an empty optional being opened.
  static operators::OperatorRow named(const QString& name) {
    const auto id = scalar(QStringLiteral("select id from jxc_admin where a_name=?"), {name}).toLongLong();
    return operators::operatorById(id).value_or(operators::OperatorRow{});
  }
  // Read straight from the table, because the tests need the stored form, be it a hash or an empty
  // text.
  static QString storedPwd(const QString& name) { return scalar(QStringLiteral("select a_pwd from jxc_admin where a_name=?"), {name}); }
  // What the login does with a typed password: trimmed, never sanitised.
  static bool loginAccepts(const QString& name, const QString& typed) {
    // The stored text may be a hash, so it cannot be compared with the typed one directly.
    return passwords::verifyPassword(typed.trimmed(), storedPwd(name));
  }
};

// Cases that break two rules at once show which is tested first. "admin" with "a" and "b" is both
// taken and mistyped, and the answer is about the passwords; only with equal passwords does the
// name come up.
TEST_P(OperatorsTest, AddingValidatesInOrder) {
  struct Case {
    const char* name;
    const char* pwd;
    const char* pwd2;
    const char* message;
  };
  const Case cases[] = {
      {"  ", "a", "b", "用户名称必须填写！"},     // the name before the passwords
      {"张三", "a", "b", "两次密码输入不一致！"}, // the passwords before the uniqueness
      {"admin", "a", "b", "两次密码输入不一致！"},
      {"admin", "", "", "用户名称不能重复！"},
      {"ADMIN", "", "", "用户名称不能重复！"},    // names compare without regard to case
  };
  for (const Case& c : cases)
    EXPECT_EQ(operators::addOperator(entry(QString::fromUtf8(c.name), QString::fromUtf8(c.pwd), QString::fromUtf8(c.pwd2))),
              QString::fromUtf8(c.message))
        << c.name;
  // Only the built-in operator is left, so no refused entry was stored.
  EXPECT_EQ(count(QStringLiteral("jxc_admin")), 1);
}

// The first password has blanks around it and the second has none, yet they count as equal, so
// both are trimmed before the comparison. The name loses its blanks too, which is why it is found
// again as 张三.
TEST_P(OperatorsTest, AnAddedOperatorIsStoredWithAHashedPassword) {
  OperatorEntry e = entry(QStringLiteral(" 张三 "), QStringLiteral(" abc-(1) "), QStringLiteral("abc-(1)"));
  e.zreoje = 1.5;
  ASSERT_EQ(operators::addOperator(e), QString());
  const operators::OperatorRow r = named(QStringLiteral("张三"));
  // The next free code after the built-in operator's 100001. It only happens to equal the role
  // code checked below.
  EXPECT_EQ(r.sn, QStringLiteral("100002"));
  EXPECT_EQ(r.roleSn, QStringLiteral("100002"));
  EXPECT_EQ(r.roleName, QStringLiteral("业务员"));
  EXPECT_DOUBLE_EQ(r.zreoje, 1.5);
  EXPECT_FALSE(r.pos);
  EXPECT_FALSE(r.disabled);
  EXPECT_EQ(scalar(QStringLiteral("select a_jyt from jxc_admin where a_name='张三'")), QStringLiteral("0"));
  const QString stored = storedPwd(QStringLiteral("张三"));
  EXPECT_TRUE(passwords::isHashed(stored));
  // A text could look like a hash and still carry the typed password inside it; this rules that
  // out.
  EXPECT_FALSE(stored.contains(QStringLiteral("abc")));
  // A password with a minus sign and brackets works at the next login.
  EXPECT_TRUE(loginAccepts(QStringLiteral("张三"), QStringLiteral("abc-(1)")));
  EXPECT_FALSE(loginAccepts(QStringLiteral("张三"), QStringLiteral("abc")));
  // An empty password stays empty.
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("李四"))), QString());
  EXPECT_EQ(storedPwd(QStringLiteral("李四")), QString());
  // Asks SQL for '' itself, because a NULL would not match here but could pass for an empty text
  // in the check above.
  EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("a_name='李四' and a_pwd=''")), 1);
}

// Passwords are hashed exactly as typed: no character is cleaned away or replaced, so a
// password of symbols stays a password and near misses never open it.
TEST_P(OperatorsTest, PasswordsAreNeverSanitised) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("甲"), QStringLiteral("^^^^^^"))), QString());
  EXPECT_TRUE(passwords::isHashed(storedPwd(QStringLiteral("甲"))));
  EXPECT_TRUE(loginAccepts(QStringLiteral("甲"), QStringLiteral("^^^^^^")));
  // If symbols were cleaned away, "^^^^^^" would shrink to nothing and an empty entry would open
  // the account.
  EXPECT_FALSE(loginAccepts(QStringLiteral("甲"), QString()));

  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("乙"), QStringLiteral("Adm1n!pw"))), QString());
  EXPECT_TRUE(loginAccepts(QStringLiteral("乙"), QStringLiteral("Adm1n!pw")));
  // Each near miss adds one symbol to the real password or swaps the exclamation mark for its
  // full-width form. If such a character were dropped or converted before hashing, the entry would
  // match.
  for (const char* nearMiss : {"Adm1n!pw^", "^Adm1n!pw", "Adm1n！pw", "Adm1n`!pw", "Adm1n!pw`"})
    EXPECT_FALSE(loginAccepts(QStringLiteral("乙"), QString::fromUtf8(nearMiss))) << nearMiss;

  // The own-password change stores what was typed as well.
  signInAs(QStringLiteral("乙"), named(QStringLiteral("乙")).sn, QStringLiteral("100002"));
  QString message;
  ASSERT_TRUE(operators::changeOwnPassword(QStringLiteral("Adm1n!pw"), QStringLiteral("``"), QStringLiteral("``"), &message))
      << message.toStdString();
  EXPECT_TRUE(loginAccepts(QStringLiteral("乙"), QStringLiteral("``")));
  EXPECT_FALSE(loginAccepts(QStringLiteral("乙"), QString()));
}

// A modification whose operator was deleted meanwhile (another workstation) says so and
// stores nothing.
TEST_P(OperatorsTest, ModifyingAVanishedOperatorIsReportedNotStored) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"))), QString());
  // Taken before the row is deleted, as a dialog that is already open would hold it.
  const qint64 id = named(QStringLiteral("张三")).id;
  exec(QStringLiteral("delete from jxc_admin where id=?"), {id});
  EXPECT_EQ(operators::modifyOperator(id, entry(QStringLiteral("李四"))), QStringLiteral("该操作员已被其他用户删除，修改未能保存！"));
  EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("a_name='李四'")), 0);
}

// An empty password entry means "leave it as it is", so the stored text is the same before and
// after. The operator's own name does not count as a duplicate, while another operator's does.
TEST_P(OperatorsTest, ModifyingKeepsAnEmptiedPasswordAndAcceptsItsOwnName) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"), QStringLiteral("p1"))), QString());
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("李四"))), QString());
  const operators::OperatorRow r = named(QStringLiteral("张三"));
  const QString before = storedPwd(QStringLiteral("张三"));
  OperatorEntry e = entry(QStringLiteral("张三"));
  e.zreoje = 2;
  EXPECT_EQ(operators::modifyOperator(r.id, e), QString());
  EXPECT_EQ(storedPwd(QStringLiteral("张三")), before);
  EXPECT_DOUBLE_EQ(named(QStringLiteral("张三")).zreoje, 2.0);
  EXPECT_EQ(operators::modifyOperator(r.id, entry(QStringLiteral("李四"))), QStringLiteral("用户名称不能重复！"));
  EXPECT_EQ(operators::modifyOperator(r.id, entry(QStringLiteral("张三"), QStringLiteral("x"), QStringLiteral("y"))),
            QStringLiteral("两次密码输入不一致！"));
  ASSERT_EQ(operators::modifyOperator(r.id, entry(QStringLiteral("张三"), QStringLiteral("p2"))), QString());
  EXPECT_TRUE(loginAccepts(QStringLiteral("张三"), QStringLiteral("p2")));
  // A negative rounding amount is refused by both dialogs and changes nothing.
  const double amountBefore = named(QStringLiteral("张三")).zreoje;
  e = entry(QStringLiteral("张三"));
  e.zreoje = -5;
  EXPECT_EQ(operators::modifyOperator(r.id, e), operators::zreojeRefusal());
  // A name not yet in use, so that the uniqueness rule cannot be what refuses the new operator.
  e.name = QStringLiteral("王五");
  EXPECT_EQ(operators::addOperator(e), operators::zreojeRefusal());
  EXPECT_EQ(operators::zreojeRefusal(), QStringLiteral("抹零金额不能小于0！"));
  EXPECT_DOUBLE_EQ(named(QStringLiteral("张三")).zreoje, amountBefore);
  EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("a_name='王五'")), 0);
}

// Two operators are needed to see the move. 张三 is added first and has the lower code, so he ends
// up behind 李四 only because he is disabled.
TEST_P(OperatorsTest, DisablingMovesTheOperatorToTheEndOfTheList) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"))), QString());
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("李四"))), QString());
  OperatorEntry e = entry(QStringLiteral("张三"));
  e.disabled = true;
  ASSERT_EQ(operators::modifyOperator(named(QStringLiteral("张三")).id, e), QString());
  // The one flag in the entry sets two columns, a_jy and a_jyt, and both are checked.
  EXPECT_EQ(scalar(QStringLiteral("select a_jy from jxc_admin where a_name='张三'")), QStringLiteral("1"));
  EXPECT_EQ(scalar(QStringLiteral("select a_jyt from jxc_admin where a_name='张三'")), QStringLiteral("1"));
  QStringList names;
  for (const operators::OperatorRow& r : operators::listOperators()) names << r.name;
  EXPECT_EQ(names, (QStringList{QStringLiteral("admin"), QStringLiteral("李四"), QStringLiteral("张三")}));
}

TEST_P(OperatorsTest, TheBuiltInOperatorKeepsHisRoleAndIsNeverDisabled) {
  const operators::OperatorRow admin = named(QStringLiteral("admin"));
  OperatorEntry e = entry(QStringLiteral("admin"));
  e.disabled = true;  // the dialog greys both out; the rule holds without it too
  e.roleSn = QStringLiteral("100002");
  // Somebody else with the administrator role signs in, so that neither the rule against disabling
  // oneself nor the one about granting roles can answer first.
  signInAs(QStringLiteral("其他管理员"), QStringLiteral("100009"), QStringLiteral("100001"));
  // The call reports success: role and disabled mark are passed over and not refused, so only the
  // row read back shows that they were kept.
  ASSERT_EQ(operators::modifyOperator(admin.id, e), QString());
  const operators::OperatorRow after = named(QStringLiteral("admin"));
  EXPECT_EQ(after.roleSn, QStringLiteral("100001"));
  EXPECT_FALSE(after.disabled);
}

// An operator can be both built-in and in use. With a sale to his name, admin gets the message
// about business, so that check comes before the one for the built-in operator.
TEST_P(OperatorsTest, DeletingTestsBusinessBeforeTheBuiltInOperator) {
  const operators::OperatorRow admin = named(QStringLiteral("admin"));
  signInAs(QStringLiteral("其他管理员"), QStringLiteral("100009"), QStringLiteral("100001"));
  EXPECT_EQ(operators::deleteRefusal(admin), QStringLiteral("内置系统管理员不能删除！"));
  // Documents are tied to an operator by his name in a_name. One row is enough, in the sales table
  // here or in jxc_jhd further down.
  exec(QStringLiteral("insert into jxc_lsxsd (gl_djh,a_name) values ('XS2401010001','admin')"));
  EXPECT_EQ(operators::deleteRefusal(admin), QStringLiteral("该操作员已发生过业务，不能删除！"));

  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"))), QString());
  const operators::OperatorRow zs = named(QStringLiteral("张三"));
  EXPECT_EQ(operators::deleteRefusal(zs), QString());
  exec(QStringLiteral("insert into jxc_jhd (gl_djh,a_name) values ('JH2401010001','张三')"));
  EXPECT_EQ(operators::deleteRefusal(zs), QStringLiteral("该操作员已发生过业务，不能删除！"));
  exec(QStringLiteral("delete from jxc_jhd"));
  operators::deleteOperator(zs);
  EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("a_name='张三'")), 0);
}

TEST_P(OperatorsTest, TheSignedInOperatorCannotDeleteOrDisableHimself) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"))), QString());
  const operators::OperatorRow zs = named(QStringLiteral("张三"));
  signInAs(QStringLiteral("张三"), zs.sn, QStringLiteral("100001"));
  EXPECT_EQ(operators::deleteRefusal(zs), QStringLiteral("不能删除当前登录的操作员！"));
  // Called in spite of the refusal. deleteOperator() keeps the row by itself, so the rule does not
  // depend on the caller asking deleteRefusal() first.
  operators::deleteOperator(zs);
  EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("a_name='张三'")), 1);
  OperatorEntry e = entry(QStringLiteral("张三"));
  e.disabled = true;
  EXPECT_EQ(operators::modifyOperator(zs.id, e), QStringLiteral("不能停用当前登录的操作员！"));
  EXPECT_FALSE(named(QStringLiteral("张三")).disabled);
}

// Warehouses keep their operators as lists in which each entry ends with a comma, names in
// ck_aname and codes in ck_asn. 张三 is also the beginning of 张三丰 and the end of 老张三, so a plain
// text replacement would spoil T2 and T3.
TEST_P(OperatorsTest, RenamingFollowsIntoWarehouseListsByWholeEntriesAndIntoTheSession) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"))), QString());
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三丰"))), QString());
  exec(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values ('T1','一号库','admin,张三,','100001,100002,')"));
  exec(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values ('T2','二号库','张三丰,admin,','100003,100001,')"));
  exec(QStringLiteral("insert into jxc_ckxx (ck_sn,ck_name,ck_aname,ck_asn) values ('T3','三号库','老张三,张三,','')"));
  const operators::OperatorRow zs = named(QStringLiteral("张三"));
  // He renames himself, which is the case in which the session has to follow.
  signInAs(QStringLiteral("张三"), zs.sn, QStringLiteral("100001"));
  ASSERT_EQ(operators::modifyOperator(zs.id, entry(QStringLiteral("李四"))), QString());
  EXPECT_EQ(scalar(QStringLiteral("select ck_aname from jxc_ckxx where ck_sn='T1'")), QStringLiteral("admin,李四,"));
  EXPECT_EQ(scalar(QStringLiteral("select ck_aname from jxc_ckxx where ck_sn='T2'")), QStringLiteral("张三丰,admin,"));
  EXPECT_EQ(scalar(QStringLiteral("select ck_aname from jxc_ckxx where ck_sn='T3'")), QStringLiteral("老张三,李四,"));
  // A rename leaves the operator's code alone, so the list of codes must not change.
  EXPECT_EQ(scalar(QStringLiteral("select ck_asn from jxc_ckxx where ck_sn='T1'")), QStringLiteral("100001,100002,"));
  // Without this the session would go on under a name that jxc_admin no longer holds.
  EXPECT_EQ(loginState().operatorName, QStringLiteral("李四"));
}

// The same rule on plain strings, with the edge cases: an only entry is renamed, an empty list
// stays empty, and a name that occurs twice is changed in both places.
TEST_P(OperatorsTest, RenamingInAListChangesOnlyTheExactEntry) {
  struct Case {
    const char* list;
    const char* expected;
  };
  const Case cases[] = {
      {"admin,张三,", "admin,李四,"}, {"张三,", "李四,"}, {"张三丰,", "张三丰,"},
      {"老张三,张三丰,", "老张三,张三丰,"}, {"", ""}, {"张三,张三,", "李四,李四,"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(operators::renameInOperatorList(QString::fromUtf8(c.list), QStringLiteral("张三"), QStringLiteral("李四")),
              QString::fromUtf8(c.expected))
        << c.list;
}

// The buffer belongs to the caller and is not used up, so one copy can be pasted repeatedly. Each
// paste takes the next code and appends it to the buffer's name: 复制 张三 with 100003 becomes 复制
// 张三100003, which keeps the names apart.
TEST_P(OperatorsTest, CopiesArePastedUnderNewCodesUntilTheScreenCloses) {
  OperatorEntry e = entry(QStringLiteral("张三"), QStringLiteral("pw"));
  e.zreoje = 5;
  ASSERT_EQ(operators::addOperator(e), QString());
  const operators::CopyBuffer buffer = operators::copyOperator(named(QStringLiteral("张三")));
  EXPECT_TRUE(buffer.set);
  EXPECT_EQ(buffer.name, QStringLiteral("复制 张三"));
  QString first, second;
  ASSERT_EQ(operators::pasteOperator(buffer, &first), QString());
  ASSERT_EQ(operators::pasteOperator(buffer, &second), QString());
  EXPECT_EQ(first, QStringLiteral("100003"));
  EXPECT_EQ(second, QStringLiteral("100004"));
  for (const QString& name : {QStringLiteral("复制 张三100003"), QStringLiteral("复制 张三100004")}) {
    const operators::OperatorRow r = named(name);
    EXPECT_EQ(r.roleSn, QStringLiteral("100002")) << name.toStdString();
    EXPECT_DOUBLE_EQ(r.zreoje, 5.0);
    EXPECT_FALSE(r.disabled);
    // The copy opens with the original password. Hashing the stored hash once more on pasting
    // would break this.
    EXPECT_TRUE(loginAccepts(name, QStringLiteral("pw")));
  }
}

// What counts is the role of the signed-in operator. With role 100002 he can hand out 100001
// neither by adding, nor by modifying, nor by pasting a copy of an administrator, and he cannot
// set an administrator's password.
TEST_P(OperatorsTest, OnlyTheAdministratorRoleGrantsItOrChangesAnAdministratorsPassword) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"))), QString());
  const operators::OperatorRow zs = named(QStringLiteral("张三"));
  const operators::OperatorRow admin = named(QStringLiteral("admin"));
  signInAs(QStringLiteral("张三"), zs.sn, QStringLiteral("100002"));

  EXPECT_EQ(operators::addOperator(entry(QStringLiteral("王五"), {}, {}, QStringLiteral("100001"))),
            QStringLiteral("只有系统管理员才能授予系统管理员角色！"));
  EXPECT_EQ(operators::modifyOperator(zs.id, entry(QStringLiteral("张三"), {}, {}, QStringLiteral("100001"))),
            QStringLiteral("只有系统管理员才能授予系统管理员角色！"));
  EXPECT_EQ(operators::modifyOperator(admin.id, entry(QStringLiteral("admin"), QStringLiteral("new"), {}, QStringLiteral("100001"))),
            QStringLiteral("只有系统管理员才能修改系统管理员的密码！"));
  EXPECT_EQ(operators::pasteOperator(operators::copyOperator(admin)), QStringLiteral("只有系统管理员才能授予系统管理员角色！"));
  // One holder of the role and an untouched empty password: the refusals came before anything was
  // written.
  EXPECT_EQ(count(QStringLiteral("jxc_admin"), QStringLiteral("r_sn='100001'")), 1);
  EXPECT_EQ(storedPwd(QStringLiteral("admin")), QString());
  // Other changes to an ordinary operator stay open to him.
  EXPECT_EQ(operators::addOperator(entry(QStringLiteral("王五"))), QString());

  signInAs(QStringLiteral("admin"), QStringLiteral("100001"), QStringLiteral("100001"));
  // The same change that was refused above now goes through, so only the role of the signed-in
  // operator made the difference.
  EXPECT_EQ(operators::modifyOperator(zs.id, entry(QStringLiteral("张三"), {}, {}, QStringLiteral("100001"))), QString());
  EXPECT_EQ(operators::modifyOperator(admin.id, entry(QStringLiteral("admin"), QStringLiteral("new"), {}, QStringLiteral("100001"))),
            QString());
  EXPECT_TRUE(loginAccepts(QStringLiteral("admin"), QStringLiteral("new")));
}

// The word is trimmed to "10" and looked for in code and name. admin and Tom are hits through
// their codes 100001 and 100002, as neither name contains it.
TEST_P(OperatorsTest, SearchMatchesCodeOrNameWithoutRegardToCase) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("Tom"))), QString());
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("甲10乙"))), QString());
  QStringList hits;
  for (const operators::OperatorRow& r : operators::listOperators())
    if (operators::matchesSearch(r, QStringLiteral(" 10 "))) hits << r.name;
  EXPECT_EQ(hits, (QStringList{QStringLiteral("admin"), QStringLiteral("Tom"), QStringLiteral("甲10乙")}));
  const operators::OperatorRow tom = named(QStringLiteral("Tom"));
  EXPECT_TRUE(operators::matchesSearch(tom, QStringLiteral("tOM")));
  // An empty search word matches, so clearing the box hides nobody.
  EXPECT_TRUE(operators::matchesSearch(tom, QString()));
  EXPECT_FALSE(operators::matchesSearch(tom, QStringLiteral("甲")));
}

// Each refusal is provoked alone, once with unequal new entries and once with a wrong old
// password, so the order of the two checks is not laid down here.
TEST_P(OperatorsTest, ChangingTheOwnPassword) {
  ASSERT_EQ(operators::addOperator(entry(QStringLiteral("张三"), QStringLiteral("old-1"))), QString());
  signInAs(QStringLiteral("张三"), named(QStringLiteral("张三")).sn, QStringLiteral("100002"));
  QString message;
  EXPECT_FALSE(operators::changeOwnPassword(QStringLiteral("old-1"), QStringLiteral("a"), QStringLiteral("b"), &message));
  EXPECT_EQ(message, QStringLiteral("两次密码输入不一致，不能修改密码！"));
  EXPECT_FALSE(operators::changeOwnPassword(QStringLiteral("wrong"), QStringLiteral("a"), QStringLiteral("a"), &message));
  EXPECT_EQ(message, QStringLiteral("当前密码错误，不能修改密码！"));
  // Blanks around the old and the new entries are dropped, so "[new]-2 " equals "[new]-2", while
  // the brackets and the minus sign stay part of the password.
  EXPECT_TRUE(operators::changeOwnPassword(QStringLiteral(" old-1 "), QStringLiteral("[new]-2"), QStringLiteral("[new]-2 "), &message));
  EXPECT_EQ(message, QStringLiteral("密码修改成功！"));
  EXPECT_TRUE(loginAccepts(QStringLiteral("张三"), QStringLiteral("[new]-2")));
  EXPECT_TRUE(passwords::isHashed(storedPwd(QStringLiteral("张三"))));
  // Both new entries empty: the password becomes empty.
  EXPECT_TRUE(operators::changeOwnPassword(QStringLiteral("[new]-2"), {}, {}, &message));
  // Differs from modifyOperator(), where an empty entry keeps the old password.
  EXPECT_EQ(storedPwd(QStringLiteral("张三")), QString());
}

// Supplies the parameters for the TEST_P cases above, which would not run without an
// instantiation.
VERINTO_ENGINES(OperatorsTest);

}  // namespace
