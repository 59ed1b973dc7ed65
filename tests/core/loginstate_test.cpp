/*
 * Checks how loadSystemSettings turns database rows into the shared LoginState: raw settings,
 * decimals, rights, print template names and backup values. The database tests change rows with
 * exec, load again, and then read loginState(). The role must be set before the load, because
 * rights and template names are worked out during it. The first test needs no database and only
 * covers the two helpers that read settings as on or off.
 */
#include "core/loginstate.h"
#include "coretest.h"
#include "db/identity.h"

using namespace Qt::StringLiterals;

class LoginStateTest : public CoreDbTest {};
VERINTO_ENGINES(LoginStateTest);

// isTrue takes empty text, "0" and "False" as off and other text, even "x", as on.
// isPriceFeatureOn differs on empty text: that does not switch the feature off, while "0" and
// "False" do. After that the kind picks the right needed: "cj" the cost right, "xs" the sale
// right, "all" both, and "other" none.
TEST(SettingTests, IsTrueAndIsPriceFeatureOn) {
  struct Case {
    QString text;
    bool on;
  } cases[] = {{"", false}, {"0", false}, {"False", false}, {"2", true}, {"1", true}, {"True", true}, {"x", true}};
  for (const auto& c : cases) EXPECT_EQ(isTrue(c.text), c.on) << c.text.toStdString();

  // This test has no fixture, so it resets the shared state itself, here and again at the end, to
  // keep its rights from leaking into other tests.
  resetLoginState();
  struct PriceCase {
    QString text;
    QString kind;
    bool cost, sale;
    bool on;
  } priceCases[] = {
      {"", "all", true, true, true},     {"", "all", true, false, false}, {"", "all", false, true, false},
      {"1", "cj", true, false, true},    {"1", "cj", false, true, false}, {"1", "xs", false, true, true},
      {"1", "xs", true, false, false},   {"0", "other", true, true, false}, {"False", "cj", true, true, false},
      {"", "other", false, false, true}, {"True", "other", false, false, true},
  };
  // Both rights are written for each row, so no row depends on the one before.
  for (const auto& c : priceCases) {
    loginState().canSeeCostPrice = c.cost;
    loginState().canSeeSalePrice = c.sale;
    EXPECT_EQ(isPriceFeatureOn(c.text, c.kind), c.on) << c.text.toStdString() << " " << c.kind.toStdString();
  }
  resetLoginState();
}

TEST_P(LoginStateTest, SeededSetLoadsDefaultsCompanyAndTemplates) {
  programIdentity().brandWord = u"Quillmar"_s;
  // An update without a where clause: it relies on the seeded set already holding the company row.
  exec(u"update jxc_company set c_name=?,c_jc=?,c_tele=?,c_lxr=?,c_address=?,c_note=?"_s,
       {u"甲公司"_s, u"甲"_s, u"0571-1"_s, u"王五"_s, u"杭州"_s, u"备注"_s});
  loadSystemSettings();
  const LoginState& s = loginState();
  EXPECT_EQ(s.companyName, u"甲公司"_s);
  EXPECT_EQ(s.companyShortName, u"甲"_s);
  EXPECT_EQ(s.companyPhone, u"0571-1"_s);
  EXPECT_EQ(s.companyContact, u"王五"_s);
  EXPECT_EQ(s.companyAddress, u"杭州"_s);
  EXPECT_EQ(s.companyNote, u"备注"_s);
  EXPECT_EQ(s.setting("cs_xgdj"), u"True"_s);   // yes/no column, on
  EXPECT_EQ(s.setting("cs_kc"), u"False"_s);    // yes/no column, off
  EXPECT_EQ(s.setting("cs_cgdj"), u"2"_s);      // number
  EXPECT_EQ(s.setting("cs_hbfh"), u"￥"_s);
  EXPECT_EQ(s.setting("cs_cs032"), u"1"_s);
  EXPECT_EQ(s.setting("cs_zdzk"), u"0"_s);
  EXPECT_EQ(s.setting("cs_tax"), u"0"_s);
  EXPECT_EQ(s.moneyDecimals, 2);
  EXPECT_EQ(s.qtyDecimals, 2);
  // The total decimals are kept as text, unlike the two integer counts above.
  EXPECT_EQ(s.totalDecimals, u"2"_s);
  EXPECT_EQ(s.currencySymbol, u"￥"_s);
  EXPECT_EQ(s.fontSize, 10);
  EXPECT_TRUE(s.canSeeCostPrice);
  EXPECT_TRUE(s.canChangeDocDate);
  EXPECT_TRUE(s.canSeeSalePrice);
  // These plain names belong to a role with both price rights while the settings that pick other
  // templates are off. PrintTemplatesFollowSettingsAndRights covers the variants.
  EXPECT_EQ(s.printTemplateNames.sales, u"spxs.fr3"_s);
  EXPECT_EQ(s.printTemplateNames.salesReturn, u"xsth.fr3"_s);
  EXPECT_EQ(s.printTemplateNames.transfer, u"kcdbd.fr3"_s);
  EXPECT_EQ(s.printTemplateNames.purchaseReceipt, u"cgjh.fr3"_s);
  EXPECT_EQ(s.printTemplateNames.purchaseReturn, u"cgth.fr3"_s);
  // A new set has no backup row.
  EXPECT_EQ(s.autoBackupOn, u""_s);
  // Empty text means there was no row to read. A row holding 0 gives "False" instead, as
  // BackupValuesAreNormalised shows.
  EXPECT_EQ(s.backupOnExit, u""_s);
  EXPECT_EQ(s.backupHours, 0);
  EXPECT_EQ(s.brandWord(), u"Quillmar"_s);
}

// The font size is 8 plus cs_cs031, so 0, 2 and 4 give 8, 10 and 12. Money decimals outside 0 to 8
// become 2, but an empty column counts as 0. With cs_zjews off the totals copy the money decimals:
// cs_xsws 3 and cs_jews 6 give "3". With it on, cs_jews 4 gives "4", while 12 or an empty value
// gives "2".
TEST_P(LoginStateTest, DecimalsFontSizeAndTotals) {
  struct Case {
    QVariant cs031, xsws, cbjs;
    int zjews;
    QVariant jews;
    int fontSize, money, qty;
    const char* totals;
  } cases[] = {
      {2, 2, 2, 0, 0, 10, 2, 2, "2"},
      {0, 2, 2, 0, 0, 8, 2, 2, "2"},
      {4, 2, 2, 0, 0, 12, 2, 2, "2"},
      {2, 9, 2, 0, 0, 10, 2, 2, "2"},        // money decimals beyond 8
      {2, -1, 2, 0, 0, 10, 2, 2, "2"},       // below 0
      {2, QVariant(), 2, 0, 0, 10, 0, 2, "0"},  // empty reads as 0
      {2, 2, 11, 0, 0, 10, 2, 2, "2"},       // quantity decimals beyond 8
      {2, 3, 4, 0, 6, 10, 3, 4, "3"},        // totals follow money decimals when cs_zjews is off
      {2, 2, 2, 1, 12, 10, 2, 2, "2"},       // cs_zjews on, cs_jews out of range
      {2, 2, 2, 1, 4, 10, 2, 2, "4"},        // cs_zjews on
      {2, 2, 2, 1, QVariant(), 10, 2, 2, "2"},  // cs_zjews on, cs_jews empty
  };
  for (const auto& c : cases) {
    // Writes all five columns each time, so nothing carries over from the previous case.
    exec(u"update jxc_xtcs set cs_cs031=?,cs_xsws=?,cs_cbjs=?,cs_zjews=?,cs_jews=?"_s,
         {c.cs031, c.xsws, c.cbjs, c.zjews, c.jews});
    loadSystemSettings();
    const LoginState& s = loginState();
    const std::string label = QString(c.cs031.toString() + "/" + c.xsws.toString() + "/" + c.cbjs.toString() + "/" +
                                      QString::number(c.zjews) + "/" + c.jews.toString())
                                  .toStdString();
    EXPECT_EQ(s.fontSize, c.fontSize) << label;
    EXPECT_EQ(s.moneyDecimals, c.money) << label;
    EXPECT_EQ(s.qtyDecimals, c.qty) << label;
    EXPECT_EQ(s.totalDecimals.toStdString(), c.totals) << label;
    // The settled value also replaces the raw setting: where the row stores 6 and the totals
    // follow money decimals of 3, cs_jews reads "3".
    EXPECT_EQ(s.setting("cs_jews").toStdString(), c.totals) << label;
  }
}

TEST_P(LoginStateTest, PrintTemplatesFollowSettingsAndRights) {
  // Rights in qtcz are read by position. The zero here is the 16th digit and takes away the cost
  // price; in the next role it is the 18th and takes away the sale price.
  exec(u"insert into jxc_role (r_sn,r_name,qtcz) values ('100002','no cost',?)"_s, {QString(QString(15, u'1') + u"011"_s)});
  exec(u"insert into jxc_role (r_sn,r_name,qtcz) values ('100003','no sale',?)"_s, {QString(QString(17, u'1') + u"0"_s)});
  // cs_lsj 1 moves both sales templates to their "2" form, or to "4" when the role lacks the sale
  // right. Only cs_dbdj 1 changes the transfer template; 2 leaves it plain. Lacking the cost right
  // changes the two purchase templates.
  struct Case {
    const char* role;
    int lsj, dbdj;
    const char* sales;
    const char* salesReturn;
    const char* transfer;
    const char* receipt;
    const char* purchaseReturn;
  } cases[] = {
      {"100001", 0, 0, "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
      {"100001", 1, 1, "spxs2.fr3", "xsth2.fr3", "kcdbd2.fr3", "cgjh.fr3", "cgth.fr3"},
      {"100001", 0, 2, "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
      {"100002", 0, 0, "spxs.fr3", "xsth.fr3", "kcdbd.fr3", "cgjh2.fr3", "cgth2.fr3"},
      {"100003", 1, 0, "spxs4.fr3", "xsth4.fr3", "kcdbd.fr3", "cgjh.fr3", "cgth.fr3"},
  };
  for (const auto& c : cases) {
    // Must come before the load, which derives the rights from this role.
    loginState().roleSn = QString::fromLatin1(c.role);
    exec(u"update jxc_xtcs set cs_lsj=?,cs_dbdj=?"_s, {c.lsj, c.dbdj});
    loadSystemSettings();
    const PrintTemplateNames& t = loginState().printTemplateNames;
    EXPECT_EQ(t.sales.toStdString(), c.sales) << c.role << " " << c.lsj;
    EXPECT_EQ(t.salesReturn.toStdString(), c.salesReturn) << c.role;
    EXPECT_EQ(t.transfer.toStdString(), c.transfer) << c.role << " " << c.dbdj;
    EXPECT_EQ(t.purchaseReceipt.toStdString(), c.receipt) << c.role;
    EXPECT_EQ(t.purchaseReturn.toStdString(), c.purchaseReturn) << c.role;
  }
  // The loop ended on role 100003, so the role is set and loaded again before the flags are read.
  loginState().roleSn = u"100002"_s;
  loadSystemSettings();
  EXPECT_FALSE(loginState().canSeeCostPrice);
  EXPECT_TRUE(loginState().canChangeDocDate);
  EXPECT_TRUE(loginState().canSeeSalePrice);
}

// On stays "1" here, unlike the yes/no settings, which read "True"; off becomes "False". An empty
// back_sj gives 0 hours.
TEST_P(LoginStateTest, BackupValuesAreNormalised) {
  exec(u"insert into jxc_backup (back_auto,back_sj,back_days,back_path,back_exit) values (1,6,15,'x',0)"_s);
  loadSystemSettings();
  EXPECT_EQ(loginState().autoBackupOn, u"1"_s);
  EXPECT_EQ(loginState().backupOnExit, u"False"_s);
  EXPECT_EQ(loginState().backupHours, 6);
  exec(u"update jxc_backup set back_auto=0,back_exit=1,back_sj=null"_s);
  loadSystemSettings();
  EXPECT_EQ(loginState().autoBackupOn, u"False"_s);
  EXPECT_EQ(loginState().backupOnExit, u"1"_s);
  EXPECT_EQ(loginState().backupHours, 0);
}

// Columns are read in a fixed order and reading stops quietly at the first one missing. cs_cs026
// comes before cs_tx and is refreshed; cs_mryt comes after it and keeps its old value although its
// column still exists.
TEST_P(LoginStateTest, SettingsRowLackingLateColumnKeepsEarlierOnesLoaded) {
  exec(u"update jxc_xtcs set cs_cs026=1"_s);
  exec(u"alter table jxc_xtcs drop column cs_tx"_s);
  LoginState& s = loginState();
  // Marker values: if they survive, the load neither cleared the map nor reached these columns.
  s.systemSettings.insert(u"cs_tx"_s, u"before"_s);
  s.systemSettings.insert(u"cs_mryt"_s, u"before too"_s);
  EXPECT_NO_THROW(loadSystemSettings());
  EXPECT_EQ(s.setting("cs_cs026"), u"True"_s);
  EXPECT_EQ(s.setting("cs_tx"), u"before"_s);
  EXPECT_EQ(s.setting("cs_mryt"), u"before too"_s);
  EXPECT_EQ(s.fontSize, 10);
}

// A missing company table is an error for the caller, whereas a missing settings column is
// tolerated.
TEST_P(LoginStateTest, MissingCompanyTableRaises) {
  exec(u"drop table jxc_company"_s);
  EXPECT_THROW(loadSystemSettings(), SqlError);
}
