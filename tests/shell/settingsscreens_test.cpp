/*
 * Drives the settings window as a user would: it builds TF_Xtcs, changes or clicks its boxes,
 * saves with F5 or btnOK, and compares the boxes with the row of jxc_xtcs. The window reads the
 * row when it is built and again on FormActivate, so a direct SQL update has to come before one of
 * these to be seen. Expected message boxes are queued before the click that raises them. The rules
 * of the stored values show up here only through their effect on the controls.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "adminfixture.h"
#include "screenhelpers.h"
#include "shell/settingsscreen.h"
#include "shell/ui/xtcs.h"

namespace {

using settings_screen::Kind;
using settings_screen::Setting;
using testing_support::ScriptedMessages;

// Adds a raw column reader and a generator of changed values to the admin database fixture; each
// test builds its own window.
class SettingsScreenTest : public AdminDbTest {
 protected:
  static QString column(const QString& name) { return scalar(QStringLiteral("select ") + name + QStringLiteral(" from jxc_xtcs")); }
  // A value different from what the control shows.
  static QVariant otherValue(const Setting& s, const QVariant& shown) {
    switch (s.kind) {
      case Kind::Check:
      case Kind::CheckNumber:
        return !shown.toBool();
      case Kind::Combo:
        // Picks the last item, or the first if the last is showing. With three items, 0 and 1 lead
        // to 2, and 2 leads to 0, so the index is always valid.
        return shown.toInt() == int(s.items.size()) - 1 ? 0 : int(s.items.size()) - 1;
      case Kind::Integer:
        // Both 6 and 7 lie within the 0 to 8 limit of the decimal-place settings, so the save does
        // not alter them.
        return shown.toInt() == 7 ? 6 : 7;
      case Kind::Decimal:
        return 0.1234;
      case Kind::Text:
        return QStringLiteral("US$");
    }
    return {};
  }
};

TEST_P(SettingsScreenTest, TheControlsAreMadeFromTheTableAndLoadTheRow) {
  TF_Xtcs screen;
  EXPECT_EQ(child<QTabWidget>(&screen, "cxPage")->currentWidget()->objectName(), QStringLiteral("cxTab1"));
  for (const Setting& s : settings_screen::settingsTable()) {
    QWidget* w = screen.findChild<QWidget*>(s.control);
    ASSERT_NE(w, nullptr) << s.control.toStdString();
    // The widget found by its object name and the one the window keeps for the column must be the
    // same object, or loading and saving could use different boxes.
    EXPECT_EQ(screen.control(s.column), w);
    if (auto* c = qobject_cast<QCheckBox*>(w)) { EXPECT_EQ(c->text(), s.caption); }
  }
  EXPECT_EQ(child<QComboBox>(&screen, "comFontSize")->currentText(), QStringLiteral("10号(最佳)"));
  EXPECT_EQ(child<QComboBox>(&screen, "comCgdj")->currentText(), QStringLiteral("预设进价"));
  EXPECT_TRUE(child<QCheckBox>(&screen, "chkXjyh")->isChecked());
  EXPECT_EQ(child<QLineEdit>(&screen, "tXshbfh")->text(), QStringLiteral("￥"));
  EXPECT_EQ(child<QLineEdit>(&screen, "tjc")->text(), scalar(QStringLiteral("select c_jc from jxc_company")));
  // Hidden: the cost method and the summary differences; under FIFO also the transfer price.
  EXPECT_TRUE(child<QComboBox>(&screen, "comCBlr")->isHidden());
  // The window is never shown, so isVisible() would be false for every child. isHidden() tells
  // apart those that were hidden explicitly.
  EXPECT_TRUE(child<QCheckBox>(&screen, "chkJxchzje")->isHidden());
  EXPECT_TRUE(child<QComboBox>(&screen, "comDbdj")->isHidden());
  EXPECT_TRUE(child<QWidget>(&screen, "comDbdj_label")->isHidden());
  EXPECT_FALSE(child<QCheckBox>(&screen, "chkXjyh")->isHidden());
  exec(QStringLiteral("update jxc_xtcs set cs_cs032=0"));
  // The update went past the login state, so that copy is refreshed before the window is activated
  // again.
  loadSystemSettings();
  screen.FormActivate();
  EXPECT_FALSE(child<QComboBox>(&screen, "comDbdj")->isHidden());
  EXPECT_FALSE(child<QWidget>(&screen, "comDbdj_label")->isHidden());
}

TEST_P(SettingsScreenTest, EveryControlRoundTripsThroughTheScreen) {
  QHash<QString, QVariant> wanted;
  {
    // This window is gone before the second one is built, so the values read later can only have
    // come from the database.
    TF_Xtcs screen;
    const QHash<QString, QVariant> shown = screen.controlValues();
    for (const Setting& s : settings_screen::settingsTable()) wanted.insert(s.column, otherValue(s, shown.value(s.column)));
    // With a switch off its dependent value would be stored as 0 and could not come back as set.
    for (const char* on : {"cs_jhzk", "cs_fzdw", "cs_zjews", "cs_hs", "cs_cs015", "cs_cs019"}) wanted.insert(on, true);
    wanted.insert(QStringLiteral("cs_cs032"), 0);
    // A QHash has no defined order, so the outcome must not depend on which of two linked boxes is
    // set first.
    for (auto it = wanted.constBegin(); it != wanted.constEnd(); ++it) screen.setControlValue(it.key(), it.value());
    QTest::keyClick(&screen, Qt::Key_F5);
    EXPECT_EQ(screen.result(), int(QDialog::Accepted));
  }
  TF_Xtcs again;
  const QHash<QString, QVariant> reloaded = again.controlValues();
  for (const Setting& s : settings_screen::settingsTable()) {
    // 0.1234 has no exact binary form and passes through a spin box and a column, so a small
    // tolerance is allowed.
    if (s.kind == Kind::Decimal)
      EXPECT_NEAR(reloaded.value(s.column).toDouble(), wanted.value(s.column).toDouble(), 1e-8) << s.column.toStdString();
    else
      EXPECT_EQ(reloaded.value(s.column), wanted.value(s.column)) << s.column.toStdString();
  }
  EXPECT_EQ(column(QStringLiteral("cs_hbfh")), QStringLiteral("US$"));
  EXPECT_EQ(count(QStringLiteral("jxc_xtcs")), 1);
}

TEST_P(SettingsScreenTest, ClampedDecimalsGoBackIntoTheirBoxes) {
  TF_Xtcs screen;
  child<QSpinBox>(&screen, "tXsws")->setValue(9);
  child<QSpinBox>(&screen, "tCbjs")->setValue(-2);
  // The window object outlives the save, so its boxes can still be read: 9 has become 8 and -2 has
  // become 0.
  click(&screen, "btnOK");
  EXPECT_EQ(child<QSpinBox>(&screen, "tXsws")->value(), 8);
  EXPECT_EQ(child<QSpinBox>(&screen, "tCbjs")->value(), 0);
  EXPECT_EQ(column(QStringLiteral("cs_xsws")), QStringLiteral("8"));
  EXPECT_EQ(loginState().moneyDecimals, 8);
}

TEST_P(SettingsScreenTest, TheCompanyIsRequired) {
  TF_Xtcs screen;
  ScriptedMessages boxes;
  child<QLineEdit>(&screen, "tjc")->clear();
  // A second, valid change shows that the refusal stops the whole save: the column stays at 2 and
  // not 5.
  child<QSpinBox>(&screen, "tXsws")->setValue(5);
  boxes.expectInfo(QStringLiteral("公司信息必须填写！"));
  click(&screen, "btnOK");
  EXPECT_NE(screen.result(), int(QDialog::Accepted));
  EXPECT_EQ(column(QStringLiteral("cs_xsws")), QStringLiteral("2"));
}

// A value that is stored only while its check box is ticked can be typed only then: the
// box and its labels follow the check box, on loading and on every click.
TEST_P(SettingsScreenTest, ValuesThatDependOnACheckBoxAreEditableOnlyWhenItIsTicked) {
  int dependent = 0;
  for (const Setting& s : settings_screen::settingsTable()) {
    if (s.onlyWhen.isEmpty()) continue;
    SCOPED_TRACE(s.column.toStdString());
    ++dependent;
    for (bool ticked : {false, true}) {
      // A new window is built for each state, which tests the loading; the click further down then
      // tests the live reaction from the same starting point.
      exec(QStringLiteral("update jxc_xtcs set ") + s.onlyWhen + QStringLiteral("=?"), {ticked ? 1 : 0});
      TF_Xtcs screen;
      auto* check = qobject_cast<QCheckBox*>(screen.control(s.onlyWhen));
      ASSERT_NE(check, nullptr);
      EXPECT_EQ(screen.control(s.column)->isEnabled(), ticked);
      // Not every box has both labels, so a missing one is skipped.
      for (const char* suffix : {"_label", "_suffix"})
        if (auto* l = screen.findChild<QWidget*>(s.control + QLatin1String(suffix))) { EXPECT_EQ(l->isEnabled(), ticked); }
      check->click();
      EXPECT_EQ(screen.control(s.column)->isEnabled(), !ticked);
    }
  }
  // Without this count the loop would also pass if no setting had a switch at all.
  EXPECT_EQ(dependent, 6);

  // The default tax rate typed while tax-inclusive prices are on is stored.
  exec(QStringLiteral("update jxc_xtcs set cs_hs=0, cs_tax=0"));
  TF_Xtcs screen;
  auto* tax = child<QDoubleSpinBox>(&screen, "tTax");
  EXPECT_FALSE(tax->isEnabled());
  child<QCheckBox>(&screen, "chkHs")->click();
  ASSERT_TRUE(tax->isEnabled());
  // Selecting the text makes the typed 13 replace what the box shows instead of being added to it.
  tax->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(tax, QStringLiteral("13"));
  click(&screen, "btnOK");
  EXPECT_EQ(screen.result(), int(QDialog::Accepted));
  EXPECT_DOUBLE_EQ(column(QStringLiteral("cs_tax")).toDouble(), 13.0);
}

TEST_P(SettingsScreenTest, TheBindingBoxesFollowEachOther) {
  TF_Xtcs screen;
  auto* cgyh = child<QCheckBox>(&screen, "chkCgyh");
  auto* shtc = child<QCheckBox>(&screen, "chkShtc");
  // One click on chkShtc ticks both boxes, and one on chkCgyh then clears both.
  shtc->click();
  EXPECT_TRUE(cgyh->isChecked());
  EXPECT_TRUE(shtc->isChecked());
  cgyh->click();
  EXPECT_FALSE(cgyh->isChecked());
  EXPECT_FALSE(shtc->isChecked());
  // A row where the two disagree is shown as stored.
  exec(QStringLiteral("update jxc_xtcs set cs_cgyh=0, cs_shtc=1"));
  screen.FormActivate();
  EXPECT_FALSE(cgyh->isChecked());
  EXPECT_TRUE(shtc->isChecked());
  exec(QStringLiteral("update jxc_xtcs set cs_cgyh=2"));  // only 1 ticks it
  screen.FormActivate();
  EXPECT_FALSE(cgyh->isChecked());
}

TEST_P(SettingsScreenTest, RestoringTheDefaultsThenCancelling) {
  exec(QStringLiteral("update jxc_xtcs set cs_cgdj=0, cs_tx=0, cs_employdate='2023-05-05'"));
  const QString company = scalar(QStringLiteral("select c_name from jxc_company"));
  TF_Xtcs screen;
  EXPECT_EQ(child<QComboBox>(&screen, "comCgdj")->currentIndex(), 0);
  ScriptedMessages boxes;
  // Answering no must leave the row alone, so cs_cgdj is still 0 before the second attempt.
  boxes.expectQuestion(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"), false);
  click(&screen, "btnDefault");
  EXPECT_EQ(column(QStringLiteral("cs_cgdj")), QStringLiteral("0"));
  boxes.expectQuestion(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"), true);
  boxes.expectInfo(QStringLiteral("默认系统设置已恢复！"));
  click(&screen, "btnDefault");
  // The window opened on cxTab1; a restore moves it to cxTab2 and reloads the boxes, so the combo
  // goes from 0 to 2.
  EXPECT_EQ(child<QTabWidget>(&screen, "cxPage")->currentWidget()->objectName(), QStringLiteral("cxTab2"));
  EXPECT_EQ(child<QComboBox>(&screen, "comCgdj")->currentIndex(), 2);
  EXPECT_TRUE(child<QCheckBox>(&screen, "chkTx")->isChecked());
  // The restore has already written to the database, so cancelling closes the window without
  // bringing the old values back.
  click(&screen, "btnCancel");
  EXPECT_EQ(column(QStringLiteral("cs_cgdj")), QStringLiteral("2"));
  EXPECT_EQ(column(QStringLiteral("cs_employdate")), QStringLiteral("1900-01-01"));
  EXPECT_EQ(scalar(QStringLiteral("select c_name from jxc_company")), company);
  EXPECT_EQ(loginState().setting(QStringLiteral("cs_cgdj")), QStringLiteral("2"));
}

// No control shows this date, so the window has to carry it from loading to saving by itself.
TEST_P(SettingsScreenTest, AStampIsWrittenBackUnchanged) {
  exec(QStringLiteral("update jxc_xtcs set cs_employdate='2023-04-30'"));
  TF_Xtcs screen;
  click(&screen, "btnOK");
  EXPECT_EQ(column(QStringLiteral("cs_employdate")), QStringLiteral("2023-04-30"));
}

VERINTO_ENGINES(SettingsScreenTest);

}  // namespace
