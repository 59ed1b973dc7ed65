#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "core/doctarget.h"

// Who is signed in, to which account set, with which role, and how the account set is
// configured.  One instance for the whole program (loginState()); every screen and rule
// reads it instead of asking the database each time.
struct PrintTemplateNames {
  QString sales;            // "spxs.fr3" / "spxs2.fr3" / "spxs4.fr3"
  QString salesReturn;      // "xsth.fr3" / "xsth2.fr3" / "xsth4.fr3"
  QString transfer;         // "kcdbd.fr3" / "kcdbd2.fr3"
  QString purchaseReceipt;  // "cgjh.fr3" / "cgjh2.fr3"
  QString purchaseReturn;   // "cgth.fr3" / "cgth2.fr3"
};

struct LoginState {
  // Login part, set by the login.
  QString operatorName;      // a_name of the signed-in operator
  QString operatorSn;        // a_sn of the operator
  QString roleSn;            // r_sn of the operator's role; "100001" is the administrator
  QString accountSetDbFile;  // zt_dbname of the chosen account set
  QString accountSetName;    // zt_name of the chosen account set
  QString localIp;           // the workstation's address

  // Company part (first row of jxc_company).
  QString companyName;       // c_name
  QString companyPhone;      // c_tele
  QString companyContact;    // c_lxr
  QString companyAddress;    // c_address
  QString companyShortName;  // c_jc
  QString companyNote;       // c_note

  // Settings part: one text per loaded jxc_xtcs column, under the column's name.
  // Numbers read as digits, yes/no columns as "True"/"False", empty columns as "".
  QHash<QString, QString> systemSettings;
  // The settings row's change stamp (cs_stamp) as read with the settings.
  QString settingsStamp;

  // Derived part.
  int moneyDecimals = 2;         // decimals of prices and money amounts
  int qtyDecimals = 2;           // decimals of quantities
  QString totalDecimals = QStringLiteral("2");  // decimals of document totals and balances
  QString currencySymbol;        // cs_hbfh
  int fontSize = 10;             // cs_cs031 + 8
  bool canSeeCostPrice = false;  // right qtcz 16
  bool canChangeDocDate = false; // right qtcz 17
  bool canSeeSalePrice = false;  // right qtcz 18
  PrintTemplateNames printTemplateNames;
  QString autoBackupOn;          // "1" when on, "False" when off, "" without a backup row
  QString backupOnExit;          // likewise
  int backupHours = 0;           // back_sj

  // Hand-over texts between screens.
  QString dialogMode;            // "add", "modi", "hb"
  QString currentCustomerSn;     // customer of the document being edited
  // Documents a closing screen hands to the screens the main window opens next, in order
  // (a receipt's whole return, then its whole issue; a sale's whole return).
  std::vector<docs::DocTarget> handOvers;
  QString gridLayoutConfirmed;   // "1" after the grid-layout hint was confirmed

  // Program identity (set at start by setStartupInfo).
  QString brandWord() const;
  QString versionLabel() const;

  // The text of a setting ("" when it was not loaded).
  QString setting(const QString& column) const { return systemSettings.value(column); }
};

LoginState& loginState();
// Puts the whole state back to its start values (tests, and a fresh sign-in).
void resetLoginState();

// The settings columns loadSystemSettings reads, in reading order.
const QStringList& loadedSettingColumns();

// Fills the company, settings and derived parts from the current account set.
void loadSystemSettings();

// A fresh change stamp for the settings row: every write of the row stores one, so that a
// desk holding the settings it read at sign-in sees they are no longer the stored ones.
QString newSettingsStamp();

// The settings as stored, at the start of a posting (and of the steps that ask before one):
// reads the row's stamp (one read of a one-row table) and, when another operator changed the
// settings since this desk read them, reads them again.  Answers whether they were read again:
// the rule carries that in its result (settingsReread) and the screen tells the operator once
// (settingsRereadNotice).
bool followStoredSettings();
// followStoredSettings with the stamp as the caller read it (with other values, in one
// statement).
bool followSettingsStamp(const QString& stored);

// What a screen tells when the settings were read again because another operator changed them.
QString settingsRereadNotice();

// The one test of a setting: on when the text is not empty, not "0" and not "False".
bool isTrue(const QString& settingText);

// Whether a screen shows a price-related field: the setting is neither "0" nor "False"
// (an empty text counts as on) and, for kind "cj" the operator may see cost prices, for
// "xs" sale prices, for "all" both; other kinds need no right.
bool isPriceFeatureOn(const QString& settingText, const QString& kind);

// Whether a screen shows its tax columns and fields ("启用商品含税功能", cs_hs): the setting is
// on as isTrue reads it (an empty or missing text is off, as the setting's default) and the
// operator may see the prices of `kind`, as isPriceFeatureOn asks.
bool taxColumnsShown(const QString& kind);
