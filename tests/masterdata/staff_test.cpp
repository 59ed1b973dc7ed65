/*
 * Checks adding, modifying, deleting and listing staff members against a real database. The tests
 * go in through the staff functions and then read the tables back with SQL, so both the returned
 * refusal text and the stored row are compared. Rows that the staff functions do not write, such
 * as ledger entries or a warehouse binding, are put in with direct SQL first. Expected counts and
 * codes rest on the fixture's starting data, where the built-in member 100001 is the one row in
 * jxc_user. The listing test also depends on settings and on the login state, which have to be set
 * before the statement is built.
 */
#include <gtest/gtest.h>

#include "masterfixture.h"
#include "masterdata/staff.h"

namespace {

namespace staff = masterdata::staff;
using mdtest::MasterDataTest;

// Adds nothing to the fixture; the class gives these tests a suite name of their own, which the
// engine line at the end refers to.
class StaffTest : public MasterDataTest {};

// A name is compared in its stored form, so two inputs that differ as typed can still collide.
// "A,B" is stored with a full-width comma, and afterwards both spellings are refused.
TEST_P(StaffTest, AddingRefusesEmptyDuplicateAndSanitisedTwins) {
  ASSERT_TRUE(staff::addStaff(person(QStringLiteral("张三"))).saved());
  ASSERT_TRUE(staff::addStaff(person(QStringLiteral("A,B"))).saved());  // stored as "A，B"
  ASSERT_TRUE(staff::addStaff(person(QStringLiteral("O'Neil"))).saved());
  struct Case {
    const char* name;
    const char* refusal;
  };
  // The blank name counts as missing because the spaces are trimmed first, and " 张三 " collides
  // with 张三 for the same reason. The last name has 10 + 7 = 17 characters, one over the limit of
  // 16.
  const Case cases[] = {
      {"   ", "员工姓名必须填写！"},
      {"张三", "员工姓名不能重复！"},
      {" 张三 ", "员工姓名不能重复！"},
      {"A，B", "员工姓名不能重复！"},  // the stored form of "A,B"
      {"A,B", "员工姓名不能重复！"},
      {"O'Neil", "员工姓名不能重复！"},  // an apostrophe is a bound parameter, not broken SQL
      {"O‘Neil", "员工姓名不能重复！"},  // its stored form
      {"a\tb", "员工姓名不能包含控制字符或无效字符！"},
      {"一二三四五六七八九十一二三四五六七", "员工姓名不能超过16个字符！"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(staff::addStaff(person(QString::fromUtf8(c.name))).refusal, QString::fromUtf8(c.refusal)) << c.name;
  // The built-in member plus the three added above; a refused add must leave no row behind.
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_user")), 4);
}

TEST_P(StaffTest, AnAddedMemberGetsTheNextCodeAndTheStoredForms) {
  // The outer spaces have to be gone when the row is read back below.
  staff::StaffEntry e = person(QStringLiteral(" 王五 "));
  e.duty = QStringLiteral("采购$主管");
  e.rate = 5;
  e.mode = staff::CommissionMode::OnSales;
  // The 30 must come back as 0, since the minimum profit has no meaning in this mode.
  e.minProfit = 30;  // ignored on sales-amount commission
  e.sales = false;
  const masterdata::SaveResult r = staff::addStaff(e);
  ASSERT_TRUE(r.saved()) << r.refusal.toStdString();
  // The built-in member holds 100001, so the first member added to the fresh data gets the
  // following number.
  EXPECT_EQ(r.code, QStringLiteral("100002"));
  const std::optional<staff::StaffRow> row = staff::staffBySn(r.code);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->entry.name, QStringLiteral("王五"));
  // The half-width $ is replaced by its full-width form, so the duty passes through the same kind
  // of replacement as the name.
  EXPECT_EQ(row->entry.duty, QStringLiteral("采购￥主管"));
  EXPECT_DOUBLE_EQ(row->entry.rate, 5);
  EXPECT_DOUBLE_EQ(row->entry.minProfit, 0);
  EXPECT_FALSE(row->entry.sales);
  EXPECT_TRUE(row->entry.purchasing);
  // The search initials are derived from the trimmed name: Wang Wu gives WW.
  EXPECT_EQ(value(QStringLiteral("select u_jm from jxc_user where u_sn=?"), {r.code}), QStringLiteral("WW"));
  // The commission mode is kept as its Chinese text too, so a changed wording would no longer
  // match rows already stored.
  EXPECT_EQ(value(QStringLiteral("select u_tctxt from jxc_user where u_sn=?"), {r.code}), QStringLiteral("按销售额提成"));
}

// The duplicate check has to leave out the row being modified, or a save that keeps the name would
// be refused. Modifying goes by the numeric id, unlike deleting, which goes by the staff code.
TEST_P(StaffTest, ModifyingRefusesAnotherMembersNameButKeepsItsOwn) {
  ASSERT_TRUE(staff::addStaff(person(QStringLiteral("张三"))).saved());
  const qint64 id = value(QStringLiteral("select id from jxc_user where u_name=?"), {QStringLiteral("张三")}).toLongLong();
  EXPECT_EQ(staff::modifyStaff(id, person(QStringLiteral("默认员工"))).refusal, QStringLiteral("员工姓名不能重复！"));
  EXPECT_EQ(staff::modifyStaff(id, person(QStringLiteral(""))).refusal, QStringLiteral("员工姓名必须填写！"));
  EXPECT_TRUE(staff::modifyStaff(id, person(QStringLiteral("张三"))).saved());
  // No row has this id, which is how a member deleted by another user in the meantime looks to the
  // save. It must be reported and not pass as a save that changed zero rows.
  EXPECT_EQ(staff::modifyStaff(999999, person(QStringLiteral("赵六"))).refusal,
            QStringLiteral("该员工已被其他用户删除，修改未能保存！"));
}

// Runs one table after another through the same steps: a fresh member may be deleted, one row
// naming him is inserted, and from then on the deletion is refused.
TEST_P(StaffTest, DeletingIsRefusedWhileAnythingNamesTheMember) {
  struct Case {
    const char* what;
    const char* sql;  // names the member: ? is his code or name
    // Some tables are given the member's name and others his code, so this picks the value bound
    // to the placeholder.
    bool byName;
  };
  const Case cases[] = {
      {"goods ledger", "insert into jxc_goodslist (gl_djh,u_name) values ('X1',?)", true},
      {"partner ledger", "insert into jxc_ysyfk (gl_djh,u_sn) values ('X1',?)", false},
      {"assets", "insert into jxc_zcmx (u_name) values (?)", true},
      {"expenses", "insert into jxc_yyfy (u_sn) values (?)", false},
      {"cash", "insert into jxc_xjyh (u_name) values (?)", true},
      {"pending receipt", "insert into jxc_jhd (gl_djh,j_status,u_sn) values ('CJ23050610001',0,?)", false},
      {"sales order", "insert into jxc_xsd (gl_djh,u_sn) values ('XD23050610001',?)", false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new member for each case (员工1, 员工2 and so on) keeps the row of an earlier case from
    // causing the refusal of a later one.
    const QString name = QStringLiteral("员工") + QString::number(++n);
    const masterdata::SaveResult r = staff::addStaff(person(name));
    ASSERT_TRUE(r.saved());
    // An empty text means the deletion is allowed. The query itself deletes nothing: the row is
    // still counted as 1 at the end of the pass.
    EXPECT_EQ(staff::deleteRefusal(r.code), QString());
    dm().execSql(QString::fromUtf8(c.sql), {c.byName ? name : r.code});
    EXPECT_EQ(staff::deleteRefusal(r.code), QStringLiteral("该员工已发生过业务，不能删除！"));
    // Deleting repeats the check itself and does not rely on the caller having asked deleteRefusal
    // first.
    EXPECT_EQ(staff::deleteStaff(r.code), QStringLiteral("该员工已发生过业务，不能删除！"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_user where u_sn=?"), {r.code}), 1);
  }
  EXPECT_EQ(staff::deleteRefusal(staff::kBuiltInStaff), QStringLiteral("系统内置员工，不能删除！"));
  const masterdata::SaveResult free = staff::addStaff(person(QStringLiteral("闲人")));
  // Here the empty text means the row was deleted, which the count of 0 below confirms.
  EXPECT_EQ(staff::deleteStaff(free.code), QString());
  EXPECT_EQ(rows(QStringLiteral("select count(*) from jxc_user where u_sn=?"), {free.code}), 0);
}

// The name is copied into other tables, so a rename has to follow the copies. 张三 is the beginning
// of 张三丰, which shows whether whole names are matched or just a part of the text.
TEST_P(StaffTest, ARenameRewritesTheCopiesAndOnlyWholeSalesmanEntries) {
  ASSERT_TRUE(staff::addStaff(person(QStringLiteral("张三"))).saved());
  ASSERT_TRUE(staff::addStaff(person(QStringLiteral("张三丰"))).saved());
  dm().execSql(QStringLiteral("insert into jxc_goodslist (gl_djh,u_name) values ('X1','张三'),('X2','张三丰')"));
  dm().execSql(QStringLiteral("insert into jxc_xjyh (u_name) values ('张三')"));
  dm().execSql(QStringLiteral("insert into jxc_zcmx (u_name) values ('张三')"));
  // kh_uname holds several salesmen in one text, each name closed by a comma, the last one
  // included.
  dm().execSql(QStringLiteral("insert into jxc_khxx (kh_sn,kh_name,kh_uname) values ('200001','甲','张三,张三丰,'),"
                              "('200002','乙','张三丰,')"));
  const qint64 id = value(QStringLiteral("select id from jxc_user where u_name='张三'")).toLongLong();
  ASSERT_TRUE(staff::modifyStaff(id, person(QStringLiteral("李&四"))).saved());
  // The copies must carry the stored form with the full-width ＆, the same as the member's own row,
  // not the text as typed.
  EXPECT_EQ(value(QStringLiteral("select u_name from jxc_goodslist where gl_djh='X1'")), QStringLiteral("李＆四"));
  EXPECT_EQ(value(QStringLiteral("select u_name from jxc_goodslist where gl_djh='X2'")), QStringLiteral("张三丰"));
  for (const char* table : {"jxc_xjyh", "jxc_zcmx"}) {
    const QString from = QString::fromLatin1(table);
    // The table name is joined into the SQL because a placeholder can stand for a value but not
    // for an identifier.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ") + from + QStringLiteral(" where u_name='李＆四'")), 1) << table;
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ") + from + QStringLiteral(" where u_name='张三'")), 0) << table;
  }
  // A plain text replacement would have turned "张三,张三丰," into "李＆四,李＆四丰,"; matching whole entries
  // changes the first one alone.
  EXPECT_EQ(value(QStringLiteral("select kh_uname from jxc_khxx where kh_sn='200001'")), QStringLiteral("李＆四,张三丰,"));
  EXPECT_EQ(value(QStringLiteral("select kh_uname from jxc_khxx where kh_sn='200002'")), QStringLiteral("张三丰,"));
}

TEST_P(StaffTest, ABindingThatWasNotOfferedIsNeverInvented) {
  // Binding off: the combo is hidden and the routines get no choice.
  testing_support::setSetting(QStringLiteral("cs_shtc"), 0);
  EXPECT_FALSE(staff::bindingShown());
  const masterdata::SaveResult r = staff::addStaff(person(QStringLiteral("张三")));
  ASSERT_TRUE(r.saved());
  // With no choice given, the row gets the pair for "all warehouses": code -1 and its display
  // name.
  EXPECT_EQ(value(QStringLiteral("select ck_sn from jxc_user where u_sn=?"), {r.code}), QStringLiteral("-1"));
  EXPECT_EQ(value(QStringLiteral("select ck_name from jxc_user where u_sn=?"), {r.code}), QStringLiteral("所有仓库"));
  // A stored binding stays when the modify dialog offers none.
  dm().execSql(QStringLiteral("update jxc_user set ck_sn='100002',ck_name='配料仓库' where u_sn=?"), {r.code});
  const qint64 id = value(QStringLiteral("select id from jxc_user where u_sn=?"), {r.code}).toLongLong();
  ASSERT_TRUE(staff::modifyStaff(id, person(QStringLiteral("张三"))).saved());
  EXPECT_EQ(value(QStringLiteral("select ck_sn from jxc_user where u_sn=?"), {r.code}), QStringLiteral("100002"));
  // The built-in member keeps his binding whatever is chosen.
  staff::StaffEntry builtIn = person(QStringLiteral("默认员工"));
  builtIn.warehouseSn = QStringLiteral("100002");
  builtIn.warehouseName = QStringLiteral("配料仓库");
  const qint64 builtInId = value(QStringLiteral("select id from jxc_user where u_sn='100001'")).toLongLong();
  // The save itself succeeds; just the binding in the entry is passed over, so the caller gets no
  // refusal for it.
  ASSERT_TRUE(staff::modifyStaff(builtInId, builtIn).saved());
  EXPECT_EQ(value(QStringLiteral("select ck_sn from jxc_user where u_sn='100001'")), QStringLiteral("-1"));
}

// 100002 is used here as the code of an operator, a role, a warehouse and a staff member at once.
// These are separate tables, so the equal numbers do not link the rows.
TEST_P(StaffTest, BindingShrinksTheListAndTheOfferedWarehouses) {
  dm().execSql(QStringLiteral("insert into jxc_admin (a_sn,a_name,r_sn,a_pwd,a_pos,a_jy,a_jyt) "
                              "values ('100002','小王','100002','',0,0,0)"));
  // Puts operator 100002 in charge of warehouse 100002, which decides what he may see below.
  dm().execSql(QStringLiteral("update jxc_ckxx set ck_aname='小王,',ck_asn='100002,' where ck_sn='100002'"));
  testing_support::addStaff(QStringLiteral("100002"), QStringLiteral("甲"));
  testing_support::addStaff(QStringLiteral("100003"), QStringLiteral("乙"));
  dm().execSql(QStringLiteral("update jxc_user set ck_sn='100001' where u_sn='100002'"));
  dm().execSql(QStringLiteral("update jxc_user set ck_sn='100002' where u_sn='100003'"));
  testing_support::setSetting(QStringLiteral("cs_shtc"), 1);
  testing_support::setSetting(QStringLiteral("cs_cgyh"), QStringLiteral("1"));
  loginState().operatorSn = QStringLiteral("100002");
  loginState().roleSn = QStringLiteral("100002");
  // Builds the statement anew on each call, so a change of login state or of a row takes effect at
  // the next call. The SQL and its parameters belong together and must both be handed to the
  // query.
  auto names = [](bool activeOnly, const QStringList& alsoCodes = {}) {
    const staff::Statement st = staff::listStatement(activeOnly, alsoCodes);
    Query q(&dm().ADOConn);
    q.setSql(st.sql, st.params);
    q.open();
    QStringList out;
    while (q.next()) out << q.str(QStringLiteral("u_name"));
    return out;
  };
  dm().execSql(QStringLiteral("update jxc_user set ck_sn='-1' where u_sn='100001'"));
  // The built-in member shows because -1 binds him to no single warehouse, and 乙 because he is
  // bound to the operator's own. 甲 is bound to 100001 and drops out.
  EXPECT_EQ(names(false), (QStringList{"默认员工", "乙"}));
  // A member added in the picker is listed there whatever his binding.
  EXPECT_EQ(names(true, {QStringLiteral("100002")}), (QStringList{"默认员工", "甲", "乙"}));
  QStringList offered;
  for (const staff::WarehouseChoice& c : staff::warehouseChoices()) offered << c.name;
  EXPECT_EQ(offered, (QStringList{"配料仓库", "所有仓库"}));
  // The administrator sees everybody and every warehouse, "所有仓库" first.
  loginState().roleSn = QStringLiteral("100001");
  EXPECT_EQ(names(false), (QStringList{"默认员工", "甲", "乙"}));
  dm().execSql(QStringLiteral("update jxc_user set u_jy=1 where u_sn='100002'"));
  // With activeOnly set, a member whose u_jy is 1 is left out, even for the administrator.
  EXPECT_EQ(names(true), (QStringList{"默认员工", "乙"}));
  offered.clear();
  for (const staff::WarehouseChoice& c : staff::warehouseChoices()) offered << c.name;
  EXPECT_EQ(offered, (QStringList{"所有仓库", "主仓库", "配料仓库"}));
}

// A TEST_P body runs once for each parameter of an instantiation and not at all without one, so a
// new parameterised suite needs such a line too.
VERINTO_ENGINES(StaffTest);

}  // namespace
