#pragma once
#include <QString>
#include <vector>

// The 101 setting columns of the settings row jxc_xtcs, in creation order, with their
// declared type and the default that a new account set (and "restore defaults") gets.
// Yes/no columns hold "1" (on) or "0" (off); number columns their digits; the text
// columns their text.  The settings row is seeded from this table, and the settings
// screen and the settings load use it for the same defaults.
struct SettingDefault {
  QString column;
  QString type;          // declared type: "int", "bit", "numeric(28,8)", "varchar(64)", "nvarchar(4)" …
  QString defaultValue;  // as text
};

const std::vector<SettingDefault>& settingsDefaults();

// The default of one setting column; an empty text for a column that is not a setting.
QString settingDefault(const QString& column);

// True for the types whose defaults are written as numbers (int, bit, numeric).
bool isNumericSettingType(const QString& type);
