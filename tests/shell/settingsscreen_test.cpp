/*
 * Tests how settings travel between the table that describes them and the single row of jxc_xtcs,
 * without opening the settings window. Most tests load the row as control values, change a few,
 * save them, and then check the raw column, a second load or loginState(). Because the save also
 * refreshes the login state, a direct SQL update followed by a save exercises both the stored row
 * and the copy in memory. The first test looks at the table alone; the others use the database
 * fixture and run per engine.
 */
#include <gtest/gtest.h>

#include <set>

#include "adminfixture.h"
#include "db/settingsdefaults.h"
#include "shell/settingsscreen.h"
#include "shell/ui/screens.h"

namespace {

using settings_screen::Kind;
using settings_screen::Setting;

// The helpers load afresh on each call and keep nothing, so an exec() between two calls is seen by
// the second one.
class SettingsTest : public AdminDbTest {
 protected:
  // The control values a screen shows right after loading.
  static QHash<QString, QVariant> loadedControls() {
    const settings_screen::Loaded l = settings_screen::load();
    QHash<QString, QVariant> out;
    // The result is keyed by column, not by control name, which is also the key that save()
    // expects.
    for (const Setting& s : settings_screen::settingsTable())
      out.insert(s.column, settings_screen::controlValue(s, l.row.value(s.column)));
    return out;
  }
  static settings_screen::CompanyFields company() {
    return settings_screen::load().company;
  }
  // A column name cannot be a bound parameter, so it is joined into the statement: pass fixed
  // names only. There is no where clause, so the answer is only meaningful while jxc_xtcs holds
  // one row.
  static QString column(const QString& name) { return scalar(QStringLiteral("select ") + name + QStringLiteral(" from jxc_xtcs")); }
  // Returns the refusal text, empty when the save went through. The company and the employ date
  // are read from the database at this moment, so a test that changes only controls meets the
  // company requirement and hands the stored date back unchanged. If given, back receives the
  // values as they were stored.
  static QString save(const QHash<QString, QVariant>& controls, QHash<QString, QVariant>* back = nullptr) {
    return settings_screen::save(company(), controls, settings_screen::load().employDate, back);
  }
};

// Guards the table itself: a duplicate column or control name, a dangling switch or a wrong total
// fails here before any database test has to explain it.
TEST(SettingsTable, NamesEverySettingOnceAndMatchesTheDefaults) {
  std::set<QString> columns, controls;
  for (const Setting& s : settings_screen::settingsTable()) {
    // insert() returns second == false when the name is already in the set, so a duplicate is
    // reported with its own name.
    EXPECT_TRUE(columns.insert(s.column).second) << s.column.toStdString();
    EXPECT_TRUE(controls.insert(s.control).second) << s.control.toStdString();
    // An empty default is accepted for Text settings only; a number, combo or check box needs a
    // value to start from.
    EXPECT_FALSE(settingDefault(s.column).isEmpty() && s.kind != Kind::Text) << s.column.toStdString();
    if (s.kind == Kind::Combo) { EXPECT_GE(s.items.size(), 2) << s.column.toStdString(); }
    // onlyWhen has to be the column of another entry in the same table, or the dependent value
    // would have no switch to follow.
    if (!s.onlyWhen.isEmpty()) { EXPECT_NE(settings_screen::findSetting(s.onlyWhen), nullptr); }
  }
  // Adding a setting means raising this number and the defaults together: 63 here, 22 fixed, 15
  // untouched and 2 stamps make the 102 entries expected of settingsDefaults().
  EXPECT_EQ(columns.size(), 63u);
  // With the fixed ones, the 15 the save leaves alone and the two stamps (the upgrade's and the
  // change stamp): every setting column.
  EXPECT_EQ(columns.size() + settings_screen::fixedSettings().size() + 15 + 2, settingsDefaults().size());
  // A column is either set by a control or fixed by the save. In both lists it would have two
  // competing values.
  for (const settings_screen::FixedSetting& f : settings_screen::fixedSettings())
    EXPECT_EQ(columns.count(f.column), 0u) << f.column.toStdString();
  EXPECT_EQ(settings_screen::fixedSettings().size(), 22u);
  EXPECT_TRUE(settings_screen::findSetting(QStringLiteral("cs_cs032"))->hidden);
  // Combos are stored as their index, so the order of the items is part of the data: moving this
  // caption from position 2 would change what existing rows mean.
  EXPECT_EQ(settings_screen::findSetting(QStringLiteral("cs_cs031"))->items.at(2), QStringLiteral("10号(最佳)"));
}

TEST_P(SettingsTest, EveryControlRoundTripsToItsColumn) {
  QHash<QString, QVariant> controls = loadedControls();
  // A value other than the seed for every control, with the switches they depend on on.
  QHash<QString, QVariant> changed;
  // Each value must differ from the loaded one, or a save that wrote nothing would pass. A combo
  // goes to 0, or to 1 if it showed 0; an integer goes to 5, or to 6 if it showed 5.
  for (const Setting& s : settings_screen::settingsTable()) {
    const QVariant seed = controls.value(s.column);
    switch (s.kind) {
      case Kind::Check:
      case Kind::CheckNumber:
        changed.insert(s.column, !seed.toBool());
        break;
      case Kind::Combo:
        changed.insert(s.column, seed.toInt() == 0 ? 1 : 0);
        break;
      case Kind::Integer:
        changed.insert(s.column, seed.toInt() == 5 ? 6 : 5);
        break;
      case Kind::Decimal:
        // 0.8125 is 13/16 and exact in binary, so the comparison after the reload can be for
        // equality.
        changed.insert(s.column, 0.8125);
        break;
      case Kind::Text:
        changed.insert(s.column, QStringLiteral("$"));
        break;
    }
  }
  // The loop may have turned these switches off, and their dependent values would then be stored
  // as 0. Inserting after the loop replaces what it put there.
  for (const char* on : {"cs_jhzk", "cs_fzdw", "cs_zjews", "cs_hs", "cs_cs015", "cs_cs019"}) changed.insert(on, true);
  changed.insert(QStringLiteral("cs_cs032"), 0);  // moving average: cs_cs023 keeps its box
  ASSERT_EQ(save(changed), QString());
  const QHash<QString, QVariant> reloaded = loadedControls();
  for (const Setting& s : settings_screen::settingsTable())
    EXPECT_EQ(reloaded.value(s.column), changed.value(s.column)) << s.column.toStdString();
  // The stored forms: yes/no as 1/0, combos as their index, the two number-backed boxes 1/0.
  EXPECT_EQ(column(QStringLiteral("cs_cgyh")), changed.value(QStringLiteral("cs_cgyh")).toBool() ? QStringLiteral("1") : QStringLiteral("0"));
  EXPECT_EQ(column(QStringLiteral("cs_cgdj")), QString::number(changed.value(QStringLiteral("cs_cgdj")).toInt()));
  EXPECT_EQ(column(QStringLiteral("cs_hbfh")), QStringLiteral("$"));
  // The save inserts a new row, so a count of 1 shows that the old one did not stay beside it.
  EXPECT_EQ(count(QStringLiteral("jxc_xtcs")), 1);
  // The snapshot was reloaded.
  EXPECT_EQ(loginState().setting(QStringLiteral("cs_hbfh")), QStringLiteral("$"));
}

// The decimal places are held to 0 to 8: 9 becomes 8, -3 becomes 0 and 12 becomes 8.
TEST_P(SettingsTest, DecimalsAreClampedAndShownBack) {
  QHash<QString, QVariant> c = loadedControls();
  c.insert(QStringLiteral("cs_xsws"), 9);
  c.insert(QStringLiteral("cs_cbjs"), -3);
  // cs_jews is stored only with this switch on; with it off the column would be 0 and the clamp
  // would go untested.
  c.insert(QStringLiteral("cs_zjews"), true);
  c.insert(QStringLiteral("cs_jews"), 12);
  QHash<QString, QVariant> back;
  ASSERT_EQ(save(c, &back), QString());
  EXPECT_EQ(column(QStringLiteral("cs_xsws")), QStringLiteral("8"));
  EXPECT_EQ(column(QStringLiteral("cs_cbjs")), QStringLiteral("0"));
  EXPECT_EQ(column(QStringLiteral("cs_jews")), QStringLiteral("8"));
  // The caller gets the clamped values through back and can correct its boxes without another
  // load.
  EXPECT_EQ(back.value(QStringLiteral("cs_xsws")).toInt(), 8);
  EXPECT_EQ(back.value(QStringLiteral("cs_cbjs")).toInt(), 0);
  EXPECT_EQ(loginState().moneyDecimals, 8);
}

// Runs the seven cases with the switch off and on, fourteen saves in all. The box value is the
// same both times, so only the switch explains a difference.
TEST_P(SettingsTest, ValuesAreZeroedUnlessTheirSwitchIsOn) {
  struct Case {
    const char* sw;       // switch column
    const char* column;   // dependent column
    QVariant value;       // box value
    const char* offText;  // stored with the switch off
    const char* onText;   // stored with the switch on
  };
  // The -0.5 case shows a second rule: a negative cs_zdzk is stored as 0 even with its switch on.
  const Case cases[] = {
      {"cs_jhzk", "cs_zdzk", 0.8, "0", "0.8"},  {"cs_jhzk", "cs_zdzk", -0.5, "0", "0"},
      {"cs_hs", "cs_tax", 17.0, "0", "17"},      {"cs_cs015", "cs_cs005", 30, "0", "30"},
      {"cs_cs019", "cs_cs006", 12, "0", "12"},   {"cs_fzdw", "cs_cs003", true, "0", "1"},
      {"cs_zjews", "cs_jews", 3, "0", "3"},
  };
  for (const Case& k : cases) {
    for (const bool on : {false, true}) {
      QHash<QString, QVariant> c = loadedControls();
      c.insert(QString::fromLatin1(k.sw), on);
      c.insert(QString::fromLatin1(k.column), k.value);
      ASSERT_EQ(save(c), QString());
      // Both sides are compared as numbers, so trailing zeros in the text of a decimal column make
      // no difference.
      EXPECT_DOUBLE_EQ(column(QString::fromLatin1(k.column)).toDouble(), QString::fromLatin1(on ? k.onText : k.offText).toDouble())
          << k.column << (on ? " on" : " off");
    }
  }
}

TEST_P(SettingsTest, FifoStoresNoDifferencesAndWritesBackTheTransferPrice) {
  // Written directly to get a row that holds a summary-difference flag under FIFO. The save has to
  // clear cs_cs023 from 1 to 0 but return cs_dbdj as the 2 it found.
  exec(QStringLiteral("update jxc_xtcs set cs_dbdj=2, cs_cs023=1"));
  QHash<QString, QVariant> c = loadedControls();
  EXPECT_EQ(c.value(QStringLiteral("cs_cs032")).toInt(), 1);
  ASSERT_EQ(save(c), QString());
  EXPECT_EQ(column(QStringLiteral("cs_dbdj")), QStringLiteral("2"));
  EXPECT_EQ(column(QStringLiteral("cs_cs023")), QStringLiteral("0"));
  EXPECT_EQ(column(QStringLiteral("cs_cs032")), QStringLiteral("1"));
}

TEST_P(SettingsTest, FixedColumnsAreWrittenAndOthersKeepTheirValues) {
  // Every column here gets a value other than the one a fixed write would leave, so a column that
  // is overwritten can be told from one that is kept.
  exec(QStringLiteral("update jxc_xtcs set cs_kp=1, cs_ht=1, cs_posfkws=5, cs_mchid='m', cs_poshooktoday=1, "
                      "cs_cs033=7, cs_djzddysl=3, cs_employdate='2023-05-05'"));
  ASSERT_EQ(save(loadedControls()), QString());
  EXPECT_EQ(column(QStringLiteral("cs_kp")), QStringLiteral("0"));
  EXPECT_EQ(column(QStringLiteral("cs_ht")), QStringLiteral("0"));
  EXPECT_EQ(column(QStringLiteral("cs_poshooktoday")), QStringLiteral("0"));
  EXPECT_EQ(column(QStringLiteral("cs_posfkws")), QStringLiteral("2"));
  EXPECT_EQ(column(QStringLiteral("cs_mchid")), QString());
  // An empty text from column() could also come from a null. In SQL null = '' does not match, so
  // this count proves that an empty string was stored.
  EXPECT_EQ(count(QStringLiteral("jxc_xtcs"), QStringLiteral("cs_mchid=''")), 1);
  EXPECT_EQ(column(QStringLiteral("cs_cs033")), QStringLiteral("7"));
  EXPECT_EQ(column(QStringLiteral("cs_djzddysl")), QStringLiteral("3"));
  // The date survives because the helper loads it and passes it to the save, not because the save
  // skips the column.
  EXPECT_EQ(column(QStringLiteral("cs_employdate")), QStringLiteral("2023-05-05"));
  EXPECT_EQ(count(QStringLiteral("jxc_xtcs")), 1);
}

// Each save stamps the row anew, so that every other desk reads the settings again before its
// next posting; this desk holds the new stamp already and is not told.  A document screen
// opened after another desk's write says once that it read them again.
TEST_P(SettingsTest, EachSaveStampsTheRowAnew) {
  const QString before = column(QStringLiteral("cs_stamp"));
  ASSERT_EQ(save(loadedControls()), QString());
  const QString first = column(QStringLiteral("cs_stamp"));
  // The same values are saved again on purpose: the stamp must change with each save, even when no
  // setting does.
  ASSERT_EQ(save(loadedControls()), QString());
  EXPECT_NE(first, before);
  EXPECT_NE(column(QStringLiteral("cs_stamp")), first);
  EXPECT_EQ(loginState().settingsStamp, column(QStringLiteral("cs_stamp")));
  EXPECT_FALSE(followStoredSettings());
  const auto openScreen = [] {
    // The factory is called with a null parent, so no other widget would delete the dialog; the
    // unique_ptr owns it and ends it with the lambda.
    const std::unique_ptr<QDialog> screen(shell::screenFactories().value(QStringLiteral("TF_Cgjh"))(nullptr));
    EXPECT_NE(screen, nullptr);
  };
  {
    // This block ends the first message script before the second one is created below.
    testing_support::ScriptedMessages messages;
    openScreen();
    EXPECT_TRUE(messages.shown().empty());
  }
  exec(QStringLiteral("update jxc_xtcs set cs_stamp=?"), {newSettingsStamp()});  // another desk's save
  testing_support::ScriptedMessages messages;
  messages.expectInfo(settingsRereadNotice());
  // The first opening finds the foreign stamp, reads the settings again and gives the notice. The
  // second finds the stamps equal, so the total stays at one message.
  openScreen();
  openScreen();
  EXPECT_TRUE(messages.allConsumed());
  EXPECT_EQ(messages.shown().size(), 1U);
  EXPECT_EQ(loginState().settingsStamp, column(QStringLiteral("cs_stamp")));
}

TEST_P(SettingsTest, CompanyFieldsAreRequiredAndCut) {
  settings_screen::CompanyFields f;
  f.name = QStringLiteral("全名");
  // Calls the function directly because the helper would fill in the stored company. Only the name
  // is set here, and the refusal must leave the company row untouched.
  EXPECT_EQ(settings_screen::save(f, loadedControls(), {}), QStringLiteral("公司信息必须填写！"));
  EXPECT_NE(scalar(QStringLiteral("select c_name from jxc_company")), QStringLiteral("全名"));
  // Twenty characters, of which the first sixteen are kept. The other fields show trimming of the
  // phone, a note cut from 250 to 200 and an apostrophe turned into U+2018.
  f.shortName = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
  f.phone = QStringLiteral(" 010-1234 ");
  f.note = QString(250, QLatin1Char('x'));
  f.address = QStringLiteral("O'Brien路");
  ASSERT_EQ(settings_screen::save(f, loadedControls(), {}), QString());
  EXPECT_EQ(scalar(QStringLiteral("select c_jc from jxc_company")), QStringLiteral("一二三四五六七八九十一二三四五六"));
  EXPECT_EQ(scalar(QStringLiteral("select c_tele from jxc_company")), QStringLiteral("010-1234"));
  EXPECT_EQ(scalar(QStringLiteral("select c_note from jxc_company")).size(), 200);
  EXPECT_EQ(scalar(QStringLiteral("select c_address from jxc_company")), QStringLiteral("O\u2018Brien路"));
  EXPECT_EQ(count(QStringLiteral("jxc_company")), 1);
  EXPECT_EQ(loginState().companyShortName, QStringLiteral("一二三四五六七八九十一二三四五六"));
}

TEST_P(SettingsTest, RestoringTheDefaultsReseedsEverySettingButNotTheCompany) {
  exec(QStringLiteral("update jxc_company set c_name='我的公司'"));
  exec(QStringLiteral("update jxc_xtcs set cs_cgdj=0, cs_xsws=4, cs_hbfh='$', cs_cs032=0, cs_employdate='2023-05-05'"));
  exec(QStringLiteral("update jxc_email set e_smtp='smtp.example'"));
  const QString stampBefore = column(QStringLiteral("cs_stamp"));
  settings_screen::restoreDefaults();
  for (const SettingDefault& d : settingsDefaults()) {
    // These two do not return to their listed default: the date is checked below as 1900-01-01 and
    // the stamp must be a new one.
    if (d.column == QStringLiteral("cs_employdate") || d.column == QStringLiteral("cs_stamp")) continue;
    const QString stored = column(d.column);
    if (isNumericSettingType(d.type))
      EXPECT_DOUBLE_EQ(stored.toDouble(), d.defaultValue.toDouble()) << d.column.toStdString();
    else
      EXPECT_EQ(stored, d.defaultValue) << d.column.toStdString();
  }
  EXPECT_EQ(column(QStringLiteral("cs_employdate")), QStringLiteral("1900-01-01"));
  // Every other desk reads the settings again before its next posting.
  EXPECT_NE(column(QStringLiteral("cs_stamp")), stampBefore);
  EXPECT_EQ(loginState().settingsStamp, column(QStringLiteral("cs_stamp")));
  EXPECT_EQ(scalar(QStringLiteral("select c_name from jxc_company")), QStringLiteral("我的公司"));
  EXPECT_EQ(scalar(QStringLiteral("select e_smtp from jxc_email")), QString());
  // The mail settings are emptied, but their row has to remain.
  EXPECT_EQ(count(QStringLiteral("jxc_email")), 1);
  EXPECT_EQ(count(QStringLiteral("jxc_xtcs")), 1);
  EXPECT_EQ(loginState().setting(QStringLiteral("cs_cs032")), QStringLiteral("1"));
}

TEST_P(SettingsTest, RestoringKeepsTheCostMethodOfBooksWithBusiness) {
  exec(QStringLiteral("update jxc_xtcs set cs_cs032=0, cs_xsws=4"));
  // One ledger row is enough for the books to count as having business. The restore then keeps
  // cs_cs032 at 0 while cs_xsws still goes from 4 back to 2.
  exec(QStringLiteral("insert into jxc_goodslist (gl_djh,g_sn) values ('JH2401010001','10000001')"));
  EXPECT_TRUE(settings_screen::hasBusinessData());
  settings_screen::restoreDefaults();
  EXPECT_EQ(column(QStringLiteral("cs_cs032")), QStringLiteral("0"));
  EXPECT_EQ(column(QStringLiteral("cs_xsws")), QStringLiteral("2"));
  EXPECT_EQ(loginState().setting(QStringLiteral("cs_cs032")), QStringLiteral("0"));
}

TEST_P(SettingsTest, TheCostMethodSelectorNeedsANewSet) {
  EXPECT_FALSE(settings_screen::costMethodSelectable());  // "jxc.mdb" has no "00"
  loginState().accountSetDbFile = QStringLiteral("jxc_100002.mdb");
  EXPECT_TRUE(settings_screen::costMethodSelectable());
  addGoods(QStringLiteral("10000001"), QStringLiteral("商品"), QStringLiteral("690"));
  EXPECT_FALSE(settings_screen::costMethodSelectable());
  loginState().accountSetDbFile = QStringLiteral("00.mdb");  // "00" at the very start does not count
  // With the added goods gone again, the file name is the only reason left for the refusal.
  exec(QStringLiteral("delete from jxc_goods where g_sn<>'00000000'"));
  EXPECT_FALSE(settings_screen::costMethodSelectable());
}

// The save touches the company and the settings row, and both must come back if the second write
// fails. The old values are set or noted first so that a partial write would show.
TEST_P(SettingsTest, AFailedSaveLeavesBothRowsAsTheyWere) {
  const QString company = scalar(QStringLiteral("select c_name from jxc_company"));
  exec(QStringLiteral("update jxc_xtcs set cs_xsws=3"));
  // The new settings row cannot be written.
  if (isPostgres()) {
    // A PostgreSQL trigger needs a function to call, while the other engine takes the abort in the
    // trigger body. Either way the insert fails and the save must throw SqlError, not return a
    // refusal text.
    exec(QStringLiteral("create function refuse_row() returns trigger as $$ begin raise exception 'refused'; end $$ "
                        "language plpgsql"));
    exec(QStringLiteral("create trigger refuse before insert on jxc_xtcs for each row execute function refuse_row()"));
  } else {
    exec(QStringLiteral("create trigger refuse before insert on jxc_xtcs begin select raise(abort, 'refused'); end"));
  }
  settings_screen::CompanyFields f = settings_screen::load().company;
  f.name = QStringLiteral("新名称");
  QHash<QString, QVariant> c = loadedControls();
  c.insert(QStringLiteral("cs_xsws"), 6);
  EXPECT_THROW(settings_screen::save(f, c, {}), SqlError);
  EXPECT_EQ(count(QStringLiteral("jxc_xtcs")), 1);
  EXPECT_EQ(column(QStringLiteral("cs_xsws")), QStringLiteral("3"));
  EXPECT_EQ(scalar(QStringLiteral("select c_name from jxc_company")), company);
}

// TEST_P bodies run only once their suite is instantiated, so this line must stay.
VERINTO_ENGINES(SettingsTest);

}  // namespace
