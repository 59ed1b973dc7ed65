/*
 * Checks nthPos, a substring search, against a table of cases, and a set of database helpers
 * against real rows. The database tests share one parameterized fixture: each writes rows with
 * exec, calls a helper, then compares its return value or reads the tables back with cell, count
 * or number. Steps within a test build on the rows left by earlier ones, so their order matters.
 */
#include "core/smallroutines.h"
#include "coretest.h"

using namespace Qt::StringLiterals;

TEST(NthPos, Cases) {
  const struct {
    QString needle, haystack;
    // Positions count from 1, and 0 means no match. With fewer than n matches the last one is
    // expected: for n = 4, a single "order" gives 17 and two give 46. Matches may overlap, so the
    // second "aa" in "aaa" starts at 2.
    int n, expected;
  } cases[] = {
      {u"order"_s, u"select * from t order by a"_s, 4, 17},
      {u"order"_s, u"select * from (select a from t order by a) x order by b"_s, 4, 46},
      {u"order"_s, u"select * from t"_s, 4, 0},
      {u"aa"_s, u"aaa"_s, 2, 2},
      {u"aa"_s, u"aaa"_s, 1, 1},
      {u"Order"_s, u"select order"_s, 1, 0},  // case-sensitive
      {u""_s, u"abc"_s, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(nthPos(c.needle, c.haystack, c.n), c.expected) << c.haystack.toStdString();
}

class SmallRoutinesTest : public CoreDbTest {};
VERINTO_ENGINES(SmallRoutinesTest);

TEST_P(SmallRoutinesTest, RowTests) {
  exec(u"insert into jxc_dw (dw_sn,dw_name) values ('100101','箱')"_s);
  exec(u"insert into jxc_dw (dw_sn,dw_name) values ('100102','箱')"_s);
  exec(u"insert into jxc_dw (dw_sn,dw_name) values ('100103',null)"_s);
  // Two rows carry this name, so min(id) settles which one firstIdWhere must return.
  const QString firstId = cell(u"select min(id) from jxc_dw where dw_name=?"_s, {u"箱"_s});
  EXPECT_EQ(firstIdWhere(u"jxc_dw"_s, u"dw_name"_s, u"箱"_s), firstId);
  EXPECT_EQ(firstIdWhere(u"jxc_dw"_s, u"dw_name"_s, u"无此单位"_s), u""_s);
  EXPECT_TRUE(existsWhere(u"jxc_dw"_s, u"dw_name"_s, u"箱"_s));
  EXPECT_FALSE(existsWhere(u"jxc_dw"_s, u"dw_name"_s, u"O'Neil"_s));
  EXPECT_TRUE(rowExists(u"jxc_dw"_s, u"dw_name"_s, u"dw_sn"_s, u"100101"_s));
  EXPECT_FALSE(rowExists(u"jxc_dw"_s, u"dw_name"_s, u"dw_sn"_s, u"100103"_s));  // NULL counts as absent
  EXPECT_FALSE(rowExists(u"jxc_dw"_s, u"dw_name"_s, u"dw_sn"_s, u"999999"_s));
  EXPECT_FALSE(rowExists(u"jxc_dw"_s, u"dw_name"_s, u"dw_sn"_s, u"x' or '1'='1"_s));  // bound, never spliced
  EXPECT_TRUE(rowExists(u"jxc_dw"_s, u"dw_name"_s));
}

TEST_P(SmallRoutinesTest, ImportFieldId) {
  exec(u"insert into jxc_import (i_fieldid,i_fieldname,i_tablename) values ('g_test','测试列','jxc_test')"_s);
  EXPECT_EQ(importFieldId(u"测试列"_s, u"jxc_test"_s), u"g_test"_s);
  // Caption and table must both match; a miss on either gives an empty string.
  EXPECT_EQ(importFieldId(u"测试列"_s, u"jxc_other"_s), u""_s);
  EXPECT_EQ(importFieldId(u"未映射"_s, u"jxc_test"_s), u""_s);
}

TEST_P(SmallRoutinesTest, ClearOperatorTempRowsLeavesOthers) {
  for (const char* t : {"jxc_tempspxf", "jxc_scjgdpltmp", "jxc_tempspxf2"})
    for (const char* who : {"admin", "zhang"})
      exec(u"insert into "_s + QString::fromLatin1(t) + u" (g_sn,a_name) values ('1',?)"_s, {QString::fromLatin1(who)});
  // The call names no operator, yet only the rows of admin may go; those of zhang must survive in
  // all three tables.
  clearOperatorTempRows();
  for (const char* t : {"jxc_tempspxf", "jxc_scjgdpltmp", "jxc_tempspxf2"}) {
    EXPECT_EQ(cell(u"select count(*) from "_s + QString::fromLatin1(t) + u" where a_name='admin'"_s), u"0"_s) << t;
    EXPECT_EQ(cell(u"select count(*) from "_s + QString::fromLatin1(t) + u" where a_name='zhang'"_s), u"1"_s) << t;
  }
}

TEST_P(SmallRoutinesTest, DiscountGoodsStockRows) {
  exec(u"delete from jxc_kcsp"_s);
  // Counted before the new warehouse is added, so later totals can be stated as warehouses + 1.
  const int warehouses = count(u"jxc_ckxx"_s);
  ensureDiscountGoodsStockRows();
  EXPECT_EQ(cell(u"select count(*) from jxc_kcsp where g_sn='00000000'"_s).toInt(), warehouses);
  exec(u"insert into jxc_ckxx (ck_sn,ck_name) values ('100009','新仓库')"_s);
  ensureDiscountGoodsStockRows(u"2023-05"_s);
  // The repeated call must find the row made by the first and add no second one.
  ensureDiscountGoodsStockRows(u"2023-05"_s);
  EXPECT_EQ(cell(u"select count(*) from jxc_kcsp where g_sn='00000000' and ck_sn='100009'"_s), u"1"_s);
  EXPECT_EQ(cell(u"select count(*) from jxc_kcsp where g_sn='00000000'"_s).toInt(), warehouses + 1);
  // Filtering by warehouse alone is enough, as the table was emptied and 100009 has a single row.
  EXPECT_NEAR(number(u"select kc_sl+kc_cbj+kc_xssl+kc_zsl from jxc_kcsp where ck_sn='100009'"_s), 0, 1e-12);
  monthStockHook(u"100009"_s, u"2023-05"_s);  // does nothing
  EXPECT_EQ(count(u"jxc_kcsp"_s), warehouses + 1);
}

TEST_P(SmallRoutinesTest, UsageCountersTreatMissingAsZero) {
  exec(u"insert into jxc_user (u_sn,u_name,u_cgpl,u_xspl) values ('100002','张三',null,null)"_s);
  incrementPurchaseCount(u"100002"_s);
  incrementPurchaseCount(u"100002"_s);
  incrementSaleCount(u"100002"_s);
  // Goes to another user, so 100002 must stay at one sale while its two purchase calls raise null
  // to 2.
  incrementSaleCount(u"100001"_s);
  EXPECT_EQ(cell(u"select u_cgpl from jxc_user where u_sn='100002'"_s), u"2"_s);
  EXPECT_EQ(cell(u"select u_xspl from jxc_user where u_sn='100002'"_s), u"1"_s);
  EXPECT_EQ(cell(u"select u_xspl from jxc_user where u_sn='100001'"_s), u"1"_s);
}
