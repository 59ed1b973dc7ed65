#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// The settings screen's rules: the company row (jxc_company) and the one settings row
// (jxc_xtcs).  The table of settings below is the single description of every setting
// the screen edits: its column, the control that edits it, caption, kind, stored values
// and the rules of the save.  The screen builds its controls from it.
namespace settings_screen {

enum class Kind {
  Check,        // check box: stored 1 (yes) or 0 (no)
  CheckNumber,  // check box over a number column: 1 ticked, 0 cleared; ticked only when 1
  Combo,        // drop-down list: the index of the chosen item, from 0
  Integer,      // whole number box
  Decimal,      // decimal box
  Text,         // text box
};

struct Setting {
  QString column;    // jxc_xtcs column
  QString control;   // objectName of the control
  QString caption;   // text in front of the control (the check box's own caption)
  Kind kind = Kind::Check;
  int pageColumn = 0;  // column of the page "系统参数" (0, 1, 2), top to bottom in table order
  QStringList items;   // combo items, index = stored value
  double minimum = 0;  // number boxes: what the box accepts
  double maximum = 0;
  int decimals = 0;
  int maxLength = 0;   // text boxes
  QString suffix;      // text after the control
  QString hint;        // hint shown with the control
  QString onlyWhen;    // stored as 0 unless the check box of this column is ticked
  bool clamp = false;  // the save clamps the value into clampLow..clampHigh
  double clampLow = 0;
  double clampHigh = 0;
  bool negativeToZero = false;  // a value below 0 is stored as 0
  bool hidden = false;          // the control is never shown (its value is written back)
  bool sameRow = false;         // stands on the row of the previous setting
};

// Every setting the screen edits, in the order of the page's three columns, top to bottom.
const std::vector<Setting>& settingsTable();
const Setting* findSetting(const QString& column);

// Settings without a control: every save writes these values.
struct FixedSetting {
  QString column;
  QVariant value;
};
const std::vector<FixedSetting>& fixedSettings();

// The company fields of the page "公司信息".
struct CompanyFields {
  QString name;       // c_name
  QString shortName;  // c_jc
  QString phone;      // c_tele
  QString contact;    // c_lxr
  QString address;    // c_address
  QString note;       // c_note
};

// What the screen loads: the company fields, the settings row as texts by column (yes/no
// columns "1" or "0") and the schema stamp.
struct Loaded {
  CompanyFields company;
  QHash<QString, QString> row;
  QString employDate;
  bool costMethodSelectable = false;
};
Loaded load();

// The control value a stored text gives: bool for check boxes, the index for combos,
// numbers for number boxes, the text for text boxes.
QVariant controlValue(const Setting& setting, const QString& stored);

// The values a save stores, by column, from the control values by column: the rules of
// the table applied (zeroed unless their switch is on, clamped, negatives to 0, the
// FIFO rule of cs_cs023) and the fixed settings added.  `shownBack` receives the clamped
// values that go back into their boxes.
QHash<QString, QVariant> storedValues(const QHash<QString, QVariant>& controls, QHash<QString, QVariant>* shownBack = nullptr);

// The company fields as stored: trimmed, sanitised and cut to their lengths.
CompanyFields storedCompany(const CompanyFields& entered);

// Saves both rows in one transaction: the company row, then the settings row replaced
// by one new row holding the stored values and the remembered stamp (columns the screen
// does not edit keep what they held).  Returns the refusal, or "" when saved; the
// settings snapshot is reloaded after a save.
QString save(const CompanyFields& company, const QHash<QString, QVariant>& controls, const QString& employDate,
             QHash<QString, QVariant>* shownBack = nullptr);

// True when the account set holds business data that a change of cost method would
// misread: goods ledger rows, FIFO layers or stock.
bool hasBusinessData();

// Restores the default settings in one transaction: the settings row and the mail
// settings row are made anew with their defaults and the stamp becomes "1900-01-01", so
// the schema upgrade runs again at the next sign-in.  A set that holds business data
// keeps its cost method.  The company row is not touched.  The snapshot is reloaded.
void restoreDefaults();

// Whether the hidden cost-method selector may be changed: a set whose file name holds
// "00" from its second character on, and whose goods are only the balancing goods.
bool costMethodSelectable();

}  // namespace settings_screen
