/*
 * Tests which rights a login is granted and which suppliers and customers its lists show. A right
 * is a digit in the role's text for a module; with cs_cgyh at "1" the operator must also appear in
 * some warehouse's ck_asn, unless the role is the administrator's. The code under test reads the
 * shared login state and the database, so a test writes roleSn, operatorSn, settings and rows
 * before it calls. The partner functions leave their result in a named query, which the test then
 * reads and closes.
 */
#include "core/rights.h"
#include "coretest.h"

using namespace Qt::StringLiterals;

class RightsTest : public CoreDbTest {
 protected:
  void SetUp() override {
    CoreDbTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the inserts
    // would run with no books behind them.
    if (IsSkipped()) return;
    // Role 100002 holds rights 1, 3 and 17 of qtcz (17 characters, so 18 is missing).
    exec(u"insert into jxc_role (r_sn,r_name,qtcz,cggl) values ('100002','clerk','10100000000000001','011')"_s);
    exec(u"insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('100002','zhang','100002',0,0)"_s);
    // Operator li points at role 100009, for which no role row is inserted: a lookup through him
    // must end in a refusal.
    exec(u"insert into jxc_admin (a_sn,a_name,r_sn,a_jy,a_jyt) values ('100003','li','100009',0,0)"_s);
  }
};
VERINTO_ENGINES(RightsTest);

TEST_P(RightsTest, RoleTextWarehouseBindingAndAdministrator) {
  // The seeded warehouses list only operator 100001 ("100001,").
  struct Case {
    const char* role;
    const char* operatorSn;
    const char* binding;  // cs_cgyh
    const char* module;
    // Counts from 1. With cggl '011', position 1 reads '0' and position 2 reads '1'; position 0 is
    // refused although qtcz begins with '1'.
    int position;
    bool granted;
  } cases[] = {
      {"100002", "100002", "0", "qtcz", 1, true},
      {"100002", "100002", "0", "qtcz", 2, false},
      {"100002", "100002", "0", "qtcz", 3, true},
      {"100002", "100002", "0", "qtcz", 17, true},
      {"100002", "100002", "0", "qtcz", 18, false},  // text shorter than the position
      {"100002", "100002", "0", "cggl", 1, false},
      {"100002", "100002", "0", "cggl", 2, true},
      {"100002", "100002", "0", "qtcz", 0, false},
      {"100002", "100002", "1", "qtcz", 1, false},    // bound, listed in no warehouse
      {"100002", "100001", "1", "qtcz", 1, true},     // bound, listed (substring of ck_asn)
      {"100002", "100002", "True", "qtcz", 1, true},  // only "1" switches the binding on
      {"100001", "100009", "1", "qtcz", 60, true},    // administrator role skips the warehouse test
      {"100001", "100009", "0", "rcgl", 45, true},
      {"100009", "100001", "0", "qtcz", 1, false},    // role without a row
      {"100002", "100002", "0", "nosuch", 1, false},  // not a rights column
  };
  for (const auto& c : cases) {
    LoginState& s = loginState();
    s.roleSn = QString::fromLatin1(c.role);
    s.operatorSn = QString::fromLatin1(c.operatorSn);
    // Written as text because the cases tell "1" from "True".
    setSetting(u"cs_cgyh"_s, QString::fromLatin1(c.binding));
    EXPECT_EQ(hasPermission(QString::fromLatin1(c.module), c.position), c.granted)
        << c.role << " " << c.operatorSn << " " << c.binding << " " << c.module << " " << c.position;
  }
}

// The role text is filled with twenty '1's, so a flag that comes out false can owe it only to the
// warehouse binding.
TEST_P(RightsTest, BindingTakesEveryRightIncludingPriceFlags) {
  LoginState& s = loginState();
  s.roleSn = u"100002"_s;
  s.operatorSn = u"100002"_s;
  exec(u"update jxc_xtcs set cs_cgyh=1"_s);
  exec(u"update jxc_role set qtcz=? where r_sn='100002'"_s, {QString(20, u'1')});
  loadSystemSettings();
  EXPECT_FALSE(s.canSeeCostPrice);
  EXPECT_FALSE(s.canChangeDocDate);
  EXPECT_FALSE(s.canSeeSalePrice);
  exec(u"update jxc_ckxx set ck_asn='100001,100002,' where ck_sn='100002'"_s);
  // The flags are computed when the settings load; the new ck_asn has no effect on them before
  // this second call.
  loadSystemSettings();
  EXPECT_TRUE(s.canSeeCostPrice);
  EXPECT_TRUE(s.canSeeSalePrice);
}

TEST_P(RightsTest, OperatorVariantReadsTheNamedOperatorsRole) {
  struct Case {
    const char* name;
    const char* module;
    int position;
    bool granted;
  } cases[] = {
      {"admin", "qtcz", 18, true}, {"zhang", "qtcz", 17, true}, {"zhang", "qtcz", 18, false},
      {"zhang", "qtcz", 2, false}, {"li", "qtcz", 1, false},    {"nobody", "qtcz", 1, false},
  };
  // The operator variant makes no warehouse test.
  setSetting(u"cs_cgyh"_s, u"1"_s);
  // The login's role holds right 1 and lacks 18. So the refusals for li and nobody at 1, and the
  // grant for admin at 18, show that the login's own role is not used.
  loginState().roleSn = u"100002"_s;
  for (const auto& c : cases)
    EXPECT_EQ(operatorHasPermission(QString::fromLatin1(c.module), c.position, QString::fromLatin1(c.name)), c.granted)
        << c.name << " " << c.position;
}

TEST_P(RightsTest, PartnerListsShrinkToTheOperatorsWarehouses) {
  // Suppliers: 100001 seeded for all warehouses ("-1"); 100002 bound to warehouse 100001
  // (lists operator 100001); 100003 bound to 100002 (lists nobody); 100004 disabled.
  exec(u"insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_forbid,ck_sn) values ('100002','S2',0,'100001')"_s);
  exec(u"insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_forbid,ck_sn) values ('100003','S3',0,'100002')"_s);
  exec(u"insert into jxc_ghsxx (ghs_sn,ghs_name,ghs_forbid,ck_sn) values ('100004','S4',1,'-1')"_s);
  exec(u"update jxc_ckxx set ck_asn='' where ck_sn='100002'"_s);
  // Reads on from where the open call left the shared query and closes it, so each call needs a
  // fresh open before it.
  auto list = [](const char* queryName, const char* column) {
    QStringList codes;
    Query& q = dm().query(QString::fromLatin1(queryName));
    while (q.next()) codes << q.str(QString::fromLatin1(column));
    q.close();
    return codes;
  };
  LoginState& s = loginState();
  s.roleSn = u"100002"_s;
  s.operatorSn = u"100001"_s;
  setSetting(u"cs_shtc"_s, u"True"_s);
  openSupplierListForOperator(u"0"_s);
  // 100003 drops out because its warehouse lists nobody, 100004 because it is disabled. The
  // argument "0" sorts codes upwards, "1" downwards.
  EXPECT_EQ(list("Q_Ghsxx", "ghs_sn"), (QStringList{"100001", "100002"}));
  openSupplierListForOperator(u"1"_s);
  EXPECT_EQ(list("Q_Ghsxx", "ghs_sn"), (QStringList{"100002", "100001"}));
  s.roleSn = u"100001"_s;  // the administrator sees every active supplier
  openSupplierListForOperator(u"0"_s);
  EXPECT_EQ(list("Q_Ghsxx", "ghs_sn"), (QStringList{"100001", "100002", "100003"}));
  openSupplierList();
  EXPECT_EQ(list("Q_Ghsxx", "ghs_sn"), (QStringList{"100001", "100002", "100003"}));

  // Customers: one whose level is missing does not appear.
  exec(u"insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn,kt_sn) values ('100002','K2',0,'100002','1001')"_s);
  exec(u"insert into jxc_khxx (kh_sn,kh_name,kh_forbid,ck_sn,kt_sn) values ('100003','K3',0,'-1','1999')"_s);
  s.roleSn = u"100002"_s;
  openCustomerListForOperator(u"0"_s);
  EXPECT_EQ(list("Q_Khxx", "kh_sn"), (QStringList{"100001"}));
  // With cs_shtc off the warehouse no longer limits the list: 100002 comes back, while 100003
  // stays out for its missing level. The plain list below shows both.
  setSetting(u"cs_shtc"_s, u"False"_s);
  openCustomerListForOperator(u"1"_s);
  EXPECT_EQ(list("Q_Khxx", "kh_sn"), (QStringList{"100002", "100001"}));
  openCustomerList();
  EXPECT_EQ(list("Q_Khxx", "kh_sn"), (QStringList{"100001", "100002", "100003"}));
}
