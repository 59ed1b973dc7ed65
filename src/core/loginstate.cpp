/*
 * Fills the program's single LoginState from the company, settings and backup tables and answers
 * questions about it. loadSystemSettings runs the steps in a fixed order: settings are copied raw,
 * then corrected and derived, then the rights are read, and the print templates are chosen from
 * both. followSettingsStamp compares a stored stamp with the one in memory and repeats the whole
 * load when they differ. Screens and rules then read the result through loginState(), isTrue and
 * the price checks.
 */
#include "core/loginstate.h"

#include <QMetaType>
#include <QUuid>

#include "core/corehelpers.h"
#include "core/rights.h"
#include "db/bookstatements.h"
#include "db/database.h"
#include "db/datamodule.h"
#include "db/identity.h"
#include "db/schema.h"
#include "platform/numbers.h"

using core_detail::numberText;

LoginState& loginState() {
  static LoginState state;
  return state;
}

// Assigns into the same object, so references obtained from loginState() stay valid and see the
// start values. The login part is cleared too.
void resetLoginState() { loginState() = LoginState(); }

QString LoginState::brandWord() const { return programIdentity().brandWord; }
QString LoginState::versionLabel() const { return programIdentity().versionLabel; }

const QStringList& loadedSettingColumns() {
  // The order matters: loadSettingsRow stops at the first column it cannot read, so a column
  // placed early that a database lacks keeps all later ones from loading.
  static const QStringList columns = {
      "cs_cgdj",   "cs_xsdj",      "cs_xgdj",     "cs_kc",     "cs_ysdh",    "cs_spbh",   "cs_hcj",
      "cs_ct",     "cs_xt",        "cs_shdj",     "cs_xjyh",   "cs_djrq",    "cs_dysx",   "cs_cs001",
      "cs_cs002",  "cs_hbfh",      "cs_cs007",    "cs_cs008",  "cs_cs009",   "cs_cs010",  "cs_cs011",
      "cs_cs013",  "cs_cs014",     "cs_cs005",    "cs_cs006",  "cs_bcqdy",   "cs_cs016",  "cs_djzddy",
      "cs_tmzdsc", "cs_barunique", "cs_zerocost", "cs_zjews",  "cs_jews",    "cs_xsws",   "cs_cbjs",
      "cs_kp",     "cs_hs",        "cs_spck",     "cs_sprk",   "cs_lsj",     "cs_scjh",   "cs_scrk",
      "cs_tax",    "cs_dbdj",      "cs_jhzk",     "cs_zdzk",   "cs_possk",   "cs_ht",     "cs_kddy",
      "cs_fzdw",   "cs_cs003",     "cs_cgje",     "cs_xsje",   "cs_djsh",    "cs_shtc",   "cs_cgyh",
      "cs_xsyh",   "cs_xsjgts",    "cs_activatets", "cs_activate", "cs_employ", "cs_cs031", "cs_cs023",
      "cs_rgf",    "cs_cs012",     "cs_cs024",    "cs_cs032",  "cs_cs026",   "cs_tx",     "cs_mryt",
  };
  return columns;
}

namespace {

// True for the yes/no columns of the settings row: they read as "True"/"False".
bool isYesNoSetting(const QString& column) {
  // The schema decides, not the stored value; a column the schema does not know is treated as
  // ordinary text or number.
  const schema::TableDef* table = schema::findTable(QStringLiteral("jxc_xtcs"));
  const schema::ColumnDef* def = table ? table->column(column) : nullptr;
  return def && def->type == schema::ColType::Bit;
}

// Accepts a bool, a word or a number: "T" and 1 give true, NULL, "" and "f" give false. What is
// left is true when toNumber gives anything but 0.
bool yesNoValue(const QVariant& v) {
  if (v.isNull()) return false;
  if (v.metaType().id() == QMetaType::Bool) return v.toBool();
  const QString t = v.toString().trimmed().toLower();
  if (t == QStringLiteral("true") || t == QStringLiteral("t")) return true;
  if (t.isEmpty() || t == QStringLiteral("false") || t == QStringLiteral("f")) return false;
  return core_detail::toNumber(v) != 0.0;
}

// The text form of a yes/no column: "True" or "False".
QString yesNoText(const QVariant& v) { return yesNoValue(v) ? QStringLiteral("True") : QStringLiteral("False"); }

// The text form of any other column: digits for a number, the text otherwise.
QString valueText(const QVariant& v) {
  if (v.isNull()) return {};
  if (platform::isNumericType(v)) return numberText(v.toDouble());
  return v.toString();
}

// A whole number read from a stored value; an empty value reads as 0.
bool wholeNumber(const QVariant& v, int* out) {
  // Answers false only for text that is no whole number, such as "2.5" or "abc", and then leaves
  // *out untouched.
  if (v.isNull()) {
    *out = 0;
    return true;
  }
  if (platform::isNumericType(v)) {
    *out = static_cast<int>(v.toLongLong());
    return true;
  }
  const QString t = v.toString().trimmed();
  if (t.isEmpty()) {
    *out = 0;
    return true;
  }
  bool ok = false;
  const int n = t.toInt(&ok);
  if (!ok) return false;
  *out = n;
  return true;
}

void loadCompany(LoginState& s) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select * from jxc_company"));
  q.open();
  const bool row = q.next();
  // Without a company row each field becomes "", so nothing of a previously loaded account set
  // remains.
  auto field = [&](const char* name) { return row ? q.str(QString::fromLatin1(name)) : QString(); };
  s.companyName = field("c_name");
  s.companyPhone = field("c_tele");
  s.companyContact = field("c_lxr");
  s.companyAddress = field("c_address");
  s.companyShortName = field("c_jc");
  s.companyNote = field("c_note");
  q.close();
}

// Copies the settings row column by column.  A column that cannot be read (an older
// database lacks it, or it holds no whole number where one is needed) stops the copy:
// the columns after it keep their previous values.
void loadSettingsRow(LoginState& s) {
  try {
    Query q(&dm().ADOConn);
    q.setSql(QStringLiteral("select * from jxc_xtcs"));
    q.open();
    const bool row = q.next();
    for (const QString& column : loadedSettingColumns()) {
      QVariant v;
      if (row) {
        const int index = q.fieldIndex(column);
        // Leaves the loop only; the stamp below is still read.
        if (index < 0) break;
        v = q.value(index);
      }
      // These three also feed typed members, so they must be whole numbers. An empty value counts
      // as 0, which gives 0 decimals or font size 8; a stored 2 in cs_cs031 gives size 10.
      if (column == QStringLiteral("cs_xsws") || column == QStringLiteral("cs_cbjs") ||
          column == QStringLiteral("cs_cs031")) {
        int n = 0;
        if (!wholeNumber(v, &n)) break;
        if (column == QStringLiteral("cs_xsws"))
          s.moneyDecimals = n;
        else if (column == QStringLiteral("cs_cbjs"))
          s.qtyDecimals = n;
        else
          s.fontSize = n + 8;
        s.systemSettings.insert(column, QString::number(n));
        continue;
      }
      // Without a settings row a yes/no column is stored as "", not "False". isTrue reads both as
      // off, but isPriceFeatureOn takes "" as on.
      s.systemSettings.insert(column, isYesNoSetting(column) ? (row ? yesNoText(v) : QString())
                                                                          : valueText(v));
    }
    const int stamp = q.fieldIndex(QStringLiteral("cs_stamp"));
    // Kept from the same row as the settings, so the stamp describes the values just copied. An
    // SqlError before this point leaves the previous stamp in place.
    s.settingsStamp = row && stamp >= 0 ? q.value(stamp).toString() : QString();
    q.close();
  } catch (const SqlError&) {
    // the settings step never raises: what was read stays, the rest keeps its value
  }
}

// Repairs the raw texts in place, so setting() returns the corrected values as well. It must run
// after loadSettingsRow, which would otherwise overwrite them.
void deriveFromSettings(LoginState& s) {
  auto& st = s.systemSettings;
  if (st.value("cs_zdzk").isEmpty()) st.insert("cs_zdzk", QStringLiteral("0"));
  {
    const QString jews = st.value("cs_jews").trimmed();
    bool ok = false;
    const double n = jews.toDouble(&ok);
    // An empty, unreadable or out-of-range number of total decimals falls back to 2.
    if (jews.isEmpty() || !ok || n < 0 || n > 8) st.insert("cs_jews", QStringLiteral("2"));
  }
  // The range check has to come before the next use: moneyDecimals may become the total decimals
  // below.
  if (s.moneyDecimals < 0 || s.moneyDecimals > 8) s.moneyDecimals = 2;
  if (s.qtyDecimals < 0 || s.qtyDecimals > 8) s.qtyDecimals = 2;
  // With cs_zjews off, totals follow the money decimals whatever cs_jews says: cs_xsws 3 and
  // cs_jews "4" give "3". With it on, "4" stays and "9" has already become "2".
  if (!isTrue(st.value("cs_zjews"))) st.insert("cs_jews", QString::number(s.moneyDecimals));
  s.totalDecimals = st.value("cs_jews");
  if (st.value("cs_djrq").isEmpty()) st.insert("cs_djrq", QStringLiteral("0"));
  s.currencySymbol = st.value("cs_hbfh");
}

// Reads the settings and both price rights, so it must run after these are set.
void choosePrintTemplates(LoginState& s) {
  PrintTemplateNames& t = s.printTemplateNames;
  if (isTrue(s.setting("cs_lsj"))) {
    t.sales = QStringLiteral("spxs2.fr3");
    t.salesReturn = QStringLiteral("xsth2.fr3");
  } else {
    t.sales = QStringLiteral("spxs.fr3");
    t.salesReturn = QStringLiteral("xsth.fr3");
  }
  t.transfer = s.setting("cs_dbdj") == QStringLiteral("1") ? QStringLiteral("kcdbd2.fr3") : QStringLiteral("kcdbd.fr3");
  if (s.canSeeCostPrice) {
    t.purchaseReceipt = QStringLiteral("cgjh.fr3");
    t.purchaseReturn = QStringLiteral("cgth.fr3");
  } else {
    t.purchaseReceipt = QStringLiteral("cgjh2.fr3");
    t.purchaseReturn = QStringLiteral("cgth2.fr3");
  }
  // Comes last to override the choice by cs_lsj: an operator without the sale price right gets
  // spxs4.fr3 and xsth4.fr3 either way.
  if (!s.canSeeSalePrice) {
    t.sales = QStringLiteral("spxs4.fr3");
    t.salesReturn = QStringLiteral("xsth4.fr3");
  }
}

void loadBackupSettings(LoginState& s) {
  Query q(&dm().ADOConn);
  q.setSql(QStringLiteral("select * from jxc_backup"));
  q.open();
  if (q.next()) {
    int hours = 0;
    // Text that is no whole number counts as 0 hours instead of stopping the load.
    s.backupHours = wholeNumber(q.value(QStringLiteral("back_sj")), &hours) ? hours : 0;
    s.autoBackupOn = yesNoText(q.value(QStringLiteral("back_auto")));
    s.backupOnExit = yesNoText(q.value(QStringLiteral("back_exit")));
  } else {
    // Cleared so that values of an account set loaded earlier do not remain when this one has no
    // backup row.
    s.backupHours = 0;
    s.autoBackupOn.clear();
    s.backupOnExit.clear();
  }
  q.close();
  // yesNoText gives "True" or "False"; only "True" is turned into "1", so the off state stays
  // "False".
  if (isTrue(s.autoBackupOn)) s.autoBackupOn = QStringLiteral("1");
  if (isTrue(s.backupOnExit)) s.backupOnExit = QStringLiteral("1");
}

}  // namespace

void loadSystemSettings() {
  LoginState& s = loginState();
  loadCompany(s);
  loadSettingsRow(s);
  deriveFromSettings(s);
  // The rights are read again with each load, so a reread after a settings change also picks up
  // the current answers of hasPermission before the templates are chosen.
  s.canSeeCostPrice = hasPermission(QStringLiteral("qtcz"), 16);
  s.canChangeDocDate = hasPermission(QStringLiteral("qtcz"), 17);
  s.canSeeSalePrice = hasPermission(QStringLiteral("qtcz"), 18);
  choosePrintTemplates(s);
  loadBackupSettings(s);
}

// A random UUID needs no counter or clock shared between desks; only equality of stamps is ever
// tested here.
QString newSettingsStamp() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

bool followStoredSettings() {
  if (!dm().ADOConn.isOpen()) return false;  // no set signed in to: nothing stored to follow
  // Fetches the stamp alone; the full settings are read only when it differs.
  return followSettingsStamp(books::scalar(QStringLiteral("select cs_stamp from jxc_xtcs order by id limit 1")));
}

bool followSettingsStamp(const QString& stored) {
  // The new stamp is taken from the row during the load, not from `stored`, so a change made
  // between the two reads is covered as well.
  if (stored == loginState().settingsStamp) return false;
  loadSystemSettings();
  return true;
}

QString settingsRereadNotice() { return QStringLiteral("系统参数已被其他操作员修改，已重新读取"); }

bool isTrue(const QString& settingText) {
  // The comparison is case-sensitive: "False" is off, but "false" would be on. Stored yes/no
  // values pass through yesNoText first, which gives the spelling expected here.
  return !settingText.isEmpty() && settingText != QStringLiteral("0") && settingText != QStringLiteral("False");
}

bool taxColumnsShown(const QString& kind) {
  const QString setting = loginState().setting(QStringLiteral("cs_hs"));
  // isTrue is needed on top because isPriceFeatureOn lets an empty text through as on.
  return isTrue(setting) && isPriceFeatureOn(setting, kind);
}

bool isPriceFeatureOn(const QString& settingText, const QString& kind) {
  // The setting is tested before the rights, so a feature switched off stays hidden even from an
  // operator who may see both prices.
  if (settingText == QStringLiteral("0") || settingText == QStringLiteral("False")) return false;
  const LoginState& s = loginState();
  if (kind == QStringLiteral("cj")) return s.canSeeCostPrice;
  if (kind == QStringLiteral("xs")) return s.canSeeSalePrice;
  if (kind == QStringLiteral("all")) return s.canSeeCostPrice && s.canSeeSalePrice;
  return true;
}
