// The combo fillers and the numeric edit, on real widgets (offscreen).
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "core/numbering.h"
#include "core/ui/combos.h"
#include "core/ui/numberedit.h"
#include "../coretest.h"
#include "platform/paths.h"

using namespace Qt::StringLiterals;

namespace {
// Lists the visible texts in display order, so one comparison checks the items, their count and
// their order together.
QStringList texts(const QComboBox& c) {
  QStringList out;
  for (int i = 0; i < c.count(); ++i) out << c.itemText(i);
  return out;
}
// Reads each key through comboKey, so an item without a key shows up as an empty string rather
// than vanishing from the list.
QStringList keys(const QComboBox& c) {
  QStringList out;
  for (int i = 0; i < c.count(); ++i) out << comboKey(&c, i);
  return out;
}
}  // namespace

// Refills the warehouse table before each case. The three rows go in by ascending code, so
// ordering by id and by ck_sn agree. Only 100001 has ck_default set, which lets the conditions
// below split the rows one against two.
class CombosTest : public CoreDbTest {
 protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so without this check the
    // statements below would still run.
    if (IsSkipped()) return;
    // The cases compare whole lists, so any row left here from the seeded books would break them.
    exec(u"delete from jxc_ckxx"_s);
    exec(u"insert into jxc_ckxx (ck_sn,ck_name,ck_asn,ck_default) values ('100001','主仓库','100001,',1)"_s);
    exec(u"insert into jxc_ckxx (ck_sn,ck_name,ck_asn,ck_default) values ('100002','配料仓库','100002,',0)"_s);
    exec(u"insert into jxc_ckxx (ck_sn,ck_name,ck_asn,ck_default) values ('100003','成品仓库','',0)"_s);
  }
};
VERINTO_ENGINES(CombosTest);

TEST_P(CombosTest, KeyedFillersLeadingAndTrailingItems) {
  QComboBox combo;
  // The fill has to remove this item: the expected list holds four texts, not five.
  combo.addItem(u"stale"_s);
  fillKeyedCombo(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"所有仓库"_s, u"id"_s, u"ck_sn"_s);
  EXPECT_EQ(texts(combo), (QStringList{u"所有仓库"_s, u"主仓库"_s, u"配料仓库"_s, u"成品仓库"_s}));
  EXPECT_EQ(keys(combo), (QStringList{"-1", "100001", "100002", "100003"}));

  // An empty label means no "-1" item at all, and the order clause turns the rows round.
  fillKeyedCombo(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u""_s, u"id desc"_s, u"ck_sn"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100003", "100002", "100001"}));

  // With this condition the list holds only the matching rows, without the label passed in. The
  // next call, with a blank condition, gets its label in front under the key "-1".
  fillWarehouseCombo(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"全部"_s, u"where ck_sn<>'100003'"_s, u"id"_s, u"ck_sn"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100001", "100002"}));
  fillWarehouseCombo(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"所有仓库"_s, u""_s, u"id"_s, u"ck_sn"_s);
  EXPECT_EQ(keys(combo), (QStringList{"-1", "100001", "100002", "100003"}));

  fillKeyedComboWhere(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"无"_s, u""_s, u"id"_s, u"ck_sn"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100001", "100002", "100003"}));  // no condition: no trailing item
  // Only 100001 passes the condition, and here the extra item comes after the rows, not before
  // them.
  fillKeyedComboWhere(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"无"_s, u"where ck_default<>0"_s, u"id"_s, u"ck_sn"_s);
  EXPECT_EQ(texts(combo), (QStringList{u"主仓库"_s, u"无"_s}));
  EXPECT_EQ(keys(combo), (QStringList{"100001", "-1"}));

  // This filler puts its labelled item first even though a condition is given.
  fillKeyedComboFiltered(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"全部"_s, u"where ck_default=0"_s, u"id"_s, u"ck_sn"_s);
  EXPECT_EQ(keys(combo), (QStringList{"-1", "100002", "100003"}));

  fillKeyedVclCombo(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"ck_sn desc"_s, u"ck_sn"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100003", "100002", "100001"}));
  EXPECT_EQ(vclComboKey(&combo, 2), u"100001"_s);
  // Positions without a keyed item.
  EXPECT_EQ(comboKey(&combo, 3), u""_s);
  EXPECT_EQ(comboKey(&combo, -1), u""_s);
  // Position 3 was past the end until now. With this item it exists but carries no key, and the
  // answer stays an empty string.
  combo.addItem(u"plain"_s);
  EXPECT_EQ(comboKey(&combo, 3), u""_s);
}

TEST_P(CombosTest, PlainFillersBlankAndExtraOrder) {
  QComboBox combo;
  fillComboItems(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"其他"_s, u"1"_s, u"id"_s);
  EXPECT_EQ(texts(combo), (QStringList{u""_s, u"其他"_s, u"主仓库"_s, u"配料仓库"_s, u"成品仓库"_s}));
  // Position 2 is the first warehouse row, after the blank and the extra item; the plain filler
  // leaves it without a key.
  EXPECT_EQ(comboKey(&combo, 2), u""_s);
  // Same arguments as above, but this filler puts the extra text before the blank one.
  fillCxComboItems(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u"其他"_s, u"1"_s, u"id"_s);
  EXPECT_EQ(texts(combo), (QStringList{u"其他"_s, u""_s, u"主仓库"_s, u"配料仓库"_s, u"成品仓库"_s}));
  // With "0" and no extra text, neither leading item is added, so just the three rows remain.
  fillComboItems(&combo, u"jxc_ckxx"_s, u"ck_name"_s, u""_s, u"0"_s, u"id"_s);
  EXPECT_EQ(combo.count(), 3);
}

TEST_P(CombosTest, EmployeeComboAndStaffBinding) {
  exec(u"delete from jxc_user"_s);
  // The four rows differ so that each filter drops someone: 100002 has u_cg 0, 100003 has u_xs 0,
  // and 100004 has u_jy 1, which keeps it out of every list below.
  exec(u"insert into jxc_user (u_sn,u_name,u_jy,u_xs,u_cg,ck_sn) values ('100001','默认员工',0,1,1,'-1')"_s);
  exec(u"insert into jxc_user (u_sn,u_name,u_jy,u_xs,u_cg,ck_sn) values ('100002','张三',0,1,0,'100001')"_s);
  exec(u"insert into jxc_user (u_sn,u_name,u_jy,u_xs,u_cg,ck_sn) values ('100003','李四',0,0,1,'100002')"_s);
  exec(u"insert into jxc_user (u_sn,u_name,u_jy,u_xs,u_cg,ck_sn) values ('100004','停用',1,1,1,'-1')"_s);
  QComboBox combo;
  fillEmployeeCombo(&combo, {}, u"所有经办人"_s);
  EXPECT_EQ(keys(combo), (QStringList{"-1", "100001", "100002", "100003"}));
  fillEmployeeCombo(&combo, u"u_xs"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100001", "100002"}));
  EXPECT_EQ(combo.itemText(1), u"张三"_s);

  // Binding on, an operator of warehouse 100001: no leading item, only his staff and "-1".
  LoginState& s = loginState();
  s.roleSn = u"100002"_s;
  s.operatorSn = u"100001"_s;
  setSetting(u"cs_shtc"_s, u"True"_s);
  fillEmployeeCombo(&combo, {}, u"所有经办人"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100001", "100002"}));
  // Flag and binding apply together: 100002 fails u_cg, 100003 belongs to warehouse 100002, and
  // only 100001 with "-1" is left.
  fillEmployeeCombo(&combo, u"u_cg"_s, u"所有经办人"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100001"}));
  s.roleSn = u"100001"_s;  // the administrator is not bound
  fillEmployeeCombo(&combo, u"u_cg"_s, u"所有经办人"_s);
  EXPECT_EQ(keys(combo), (QStringList{"-1", "100001", "100003"}));
}

TEST_P(CombosTest, CustomerSalesmenFirst) {
  exec(u"delete from jxc_user"_s);
  for (const char* sn : {"100001", "100002", "100003", "100004"})
    exec(u"insert into jxc_user (u_sn,u_name,u_jy,u_xs,ck_sn) values (?,?,0,1,'-1')"_s,
         {QString::fromLatin1(sn), QString(u"员工"_s + QString::fromLatin1(sn))});
  exec(u"insert into jxc_user (u_sn,u_name,u_jy,u_xs,ck_sn) values ('100005','非业务员',0,0,'-1')"_s);
  // The codes are stored with 100004 ahead of 100002, yet 100002 is expected first: the field
  // decides who belongs to the leading group, not the order within it.
  exec(u"update jxc_khxx set kh_usn='100004,100002,' where kh_sn='100001'"_s);
  // The filler takes no customer argument; it finds the customer through the login state, so this
  // must be set before the call.
  loginState().currentCustomerSn = u"100001"_s;
  QComboBox combo;
  fillCustomerSalesmanCombo(&combo, u"u_name"_s, u"u_sn"_s, u"无"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100002", "100004", "100001", "100003", "-1"}));
  EXPECT_EQ(combo.currentIndex(), 0);
  EXPECT_EQ(combo.currentText(), u"员工100002"_s);
  // With no salesmen assigned, the list falls back to code order. The employee with u_xs 0 stays
  // out in both cases.
  exec(u"update jxc_khxx set kh_usn='' where kh_sn='100001'"_s);
  fillCustomerSalesmanCombo(&combo, u"u_name"_s, u"u_sn"_s);
  EXPECT_EQ(keys(combo), (QStringList{"100001", "100002", "100003", "100004"}));
  EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_P(CombosTest, SettlementAndUnits) {
  QComboBox combo;
  const struct {
    const char* kind;
    QStringList texts;
  } cases[] = {{"cg", {u"按实付款结算"_s, u"余款记入应付帐"_s}},
               {"xs", {u"按实付款结算"_s, u"余款记入应收帐"_s}},
               {"other", {u"按实付款结算"_s}}};
  for (const auto& c : cases) {
    fillSettlementCombo(&combo, QString::fromLatin1(c.kind));
    EXPECT_EQ(texts(combo), c.texts) << c.kind;
    EXPECT_EQ(comboKey(&combo, 0), u"1"_s);
    // The "other" kind has a single item, so there is no second key to check.
    if (combo.count() > 1) { EXPECT_EQ(comboKey(&combo, 1), u"2"_s); }
  }
  exec(u"insert into jxc_goods (g_sn,g_name,dw_name) values ('10000001','可乐','瓶')"_s);
  exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('10000001','箱',12)"_s);
  exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('10000001','箱',24)"_s);
  exec(u"insert into jxc_goodsdw (g_sn,dw_name,g_zhxs) values ('10000001','瓶',1)"_s);
  setSetting(u"cs_fzdw"_s, u"False"_s);
  fillUnitCombo(&combo, u"10000001"_s);
  EXPECT_EQ(texts(combo), (QStringList{u"瓶"_s}));
  setSetting(u"cs_fzdw"_s, u"True"_s);
  // The two 箱 rows, with factors 12 and 24, give one item. 瓶 appears twice: once as the goods' own
  // unit and once from its row in jxc_goodsdw.
  fillUnitCombo(&combo, u"10000001"_s);
  EXPECT_EQ(texts(combo), (QStringList{u"瓶"_s, u"瓶"_s, u"箱"_s}));
}

TEST(AccountSetList, ComboListsEnabledSetsDefaultFirstAndNextCode) {
  testing_support::TempDataRoot root;
  // The account set list is an SQLite file despite its extension, opened under the temporary data
  // root. It is closed at the end while that root is still in scope.
  dm().ADOConnZT.openSqliteFile(platform::paths::data(u"codeinfo.dll"_s), true);
  dm().ADOConnZT.exec(u"create table jxc_xtzt (id integer primary key autoincrement, zt_name varchar(64), "
                      "zt_sn varchar(8), zt_dbname varchar(200), zt_default integer, zt_forbid integer)"_s);
  dm().ADOConnZT.exec(u"insert into jxc_xtzt (zt_name,zt_sn,zt_dbname,zt_default,zt_forbid) values "
                      "('一号','100001','jxc.mdb',0,0),('二号','100002','jxc_100002.mdb',1,0),"
                      "('三号','100003','jxc_100003.mdb',0,1),('四号','100004','jxc_100004.mdb',0,0)"_s);
  QComboBox combo;
  fillAccountSetCombo(&combo, u"jxc_xtzt"_s, u"zt_name"_s, u"zt_sn"_s, u"zt_dbname"_s);
  // 二号 leads because of zt_default, 三号 is left out by zt_forbid, and the keys are the database
  // names rather than the codes.
  EXPECT_EQ(texts(combo), (QStringList{u"二号"_s, u"一号"_s, u"四号"_s}));
  EXPECT_EQ(keys(combo), (QStringList{"jxc_100002.mdb", "jxc.mdb", "jxc_100004.mdb"}));
  // The highest code in the table is 100004, so the next is 100005.
  EXPECT_EQ(nextMasterCodeZt(u"jxc_xtzt"_s, u"zt_sn"_s), u"100005"_s);
  dm().closeAccountSetList();
}

TEST(NumberEditWidget, FormatsFollowTheSettings) {
  resetLoginState();
  LoginState& s = loginState();
  // The format functions build their patterns from these values, so they must be set before a
  // widget is formatted.
  s.moneyDecimals = 2;
  s.qtyDecimals = 0;
  s.currencySymbol = u"￥"_s;
  NumberEdit money;
  setMoneyEditFormat(&money);
  EXPECT_EQ(money.decimals(), 2);
  EXPECT_EQ(money.maxLength(), 15);
  EXPECT_EQ(money.displayFormat(), u"￥,0.00;-￥,0.00"_s);
  money.setValue(1234.5);
  EXPECT_EQ(money.text(), u"￥1,234.50"_s);
  // The negative half of the pattern puts the minus before the symbol, and its "0.00" keeps the
  // zero before the point.
  money.setValue(-0.5);
  EXPECT_EQ(money.text(), u"-￥0.50"_s);
  // Typing: the number is read back without symbol and grouping.
  money.selectAll();
  // The selection makes the typed digits replace the old text, and interpretText then turns them
  // into the value.
  QTest::keyClicks(&money, u"88.25"_s);
  money.interpretText();
  EXPECT_DOUBLE_EQ(money.value(), 88.25);
  // Seventeen digits exceed the maximum length of 15.
  QString tooLong = u"12345678901234567"_s;
  int pos = 0;
  EXPECT_EQ(money.validate(tooLong, pos), QValidator::Invalid);
  QString threeDecimals = u"1.234"_s;
  EXPECT_EQ(money.validate(threeDecimals, pos), QValidator::Invalid);

  NumberEdit qty;
  setQtyEditFormat(&qty);
  EXPECT_EQ(qty.decimals(), 0);
  qty.setValue(0);
  EXPECT_EQ(qty.text(), u""_s);  // "#;-#" shows zero as an empty field
  qty.setValue(7);
  EXPECT_EQ(qty.text(), u"7"_s);

  // Uses a fresh widget, so the pattern without a decimal part comes from this setting alone.
  s.moneyDecimals = 0;
  NumberEdit whole;
  setMoneyEditFormat(&whole);
  EXPECT_EQ(whole.displayFormat(), u"￥,0;-￥,0"_s);
  QString withDecimals = u"1.5"_s;
  EXPECT_EQ(whole.validate(withDecimals, pos), QValidator::Invalid);
  // The login state is shared, so the symbol and decimals set here must not reach later tests.
  resetLoginState();
}
