/*
 * Keeps the setting columns in one ordered table and answers questions about them by name and by
 * type. settingsDefaults() owns the vector, and settingDefault() derives a hash from it on first
 * use, so a default edited in the table reaches both the walk and the lookup.
 * isNumericSettingType() judges the type text alone and reads neither container. Both are built
 * once and handed out or read as constants afterwards.
 */
#include "db/settingsdefaults.h"

#include <QHash>

const std::vector<SettingDefault>& settingsDefaults() {
  // Each default is text whatever its declared type, so a reader has to convert it: cs_tax is the
  // text "0" under numeric(28,8). A row's place in this list is the order in which a walk meets
  // it.
  static const std::vector<SettingDefault> defaults = {
      {"cs_cgdj", "int", "2"},
      {"cs_xsdj", "int", "0"},
      {"cs_xgdj", "bit", "1"},
      {"cs_kc", "bit", "0"},
      {"cs_ysdh", "bit", "0"},
      {"cs_spbh", "bit", "1"},
      {"cs_ct", "bit", "0"},
      {"cs_xt", "bit", "0"},
      {"cs_cgyh", "int", "0"},
      {"cs_xsyh", "int", "0"},
      {"cs_shdj", "bit", "0"},
      {"cs_shtc", "bit", "0"},
      {"cs_xjyh", "bit", "1"},
      {"cs_cbjs", "int", "2"},
      {"cs_xsws", "int", "2"},
      {"cs_zjews", "bit", "0"},
      {"cs_jews", "int", "0"},
      {"cs_ts", "varchar(64)", ""},
      {"cs_hbfh", "nvarchar(4)", "￥"},
      {"cs_posdj", "bit", "0"},
      {"cs_tjcyjf", "bit", "0"},
      {"cs_posfkws", "int", "2"},
      {"cs_posblur", "bit", "0"},
      {"cs_poshooktoday", "bit", "1"},
      {"cs_barcode", "bit", "0"},
      {"cs_barunique", "bit", "0"},
      {"cs_zerocost", "bit", "0"},
      {"cs_possk", "bit", "0"},
      {"cs_xsjgts", "int", "1"},
      {"cs_djsh", "int", "0"},
      {"cs_employ", "bit", "1"},
      {"cs_employts", "int", "0"},
      {"cs_employdate", "varchar(20)", ""},
      {"cs_wxzf", "bit", "0"},
      {"cs_mchid", "varchar(64)", ""},
      {"cs_key", "varchar(64)", ""},
      {"cs_kp", "bit", "0"},
      {"cs_hs", "bit", "0"},
      {"cs_tax", "numeric(28,8)", "0"},
      {"cs_sms", "bit", "0"},
      {"cs_hcj", "bit", "0"},
      {"cs_sprk", "bit", "0"},
      {"cs_spck", "bit", "0"},
      {"cs_lsj", "bit", "0"},
      {"cs_scjh", "bit", "0"},
      {"cs_scrk", "bit", "0"},
      {"cs_spcz", "bit", "0"},
      {"cs_dbdj", "int", "0"},
      {"cs_jhzk", "bit", "0"},
      {"cs_zdzk", "numeric(28,8)", "0"},
      {"cs_ht", "bit", "0"},
      {"cs_kddy", "bit", "0"},
      {"cs_fzdw", "bit", "0"},
      {"cs_cgje", "int", "0"},
      {"cs_xsje", "int", "0"},
      {"cs_activate", "bit", "1"},
      {"cs_activatets", "int", "1"},
      {"cs_djrq", "int", "0"},
      {"cs_dysx", "int", "0"},
      {"cs_cs001", "bit", "0"},
      {"cs_cs002", "bit", "0"},
      {"cs_cs003", "bit", "0"},
      {"cs_cs004", "int", "0"},
      {"cs_cs005", "int", "0"},
      {"cs_cs006", "int", "0"},
      {"cs_cs007", "bit", "0"},
      {"cs_cs008", "bit", "0"},
      {"cs_cs009", "bit", "0"},
      {"cs_cs010", "bit", "0"},
      {"cs_cs011", "bit", "0"},
      {"cs_cs012", "bit", "1"},
      {"cs_cs013", "bit", "0"},
      {"cs_cs014", "bit", "0"},
      {"cs_cs015", "bit", "0"},
      {"cs_cs016", "bit", "0"},
      {"cs_cs017", "bit", "0"},
      {"cs_cs018", "bit", "0"},
      {"cs_cs019", "bit", "0"},
      {"cs_cs020", "bit", "0"},
      {"cs_cs021", "bit", "0"},
      {"cs_cs022", "bit", "0"},
      {"cs_cs023", "bit", "0"},
      {"cs_cs024", "bit", "0"},
      {"cs_cs025", "bit", "0"},
      {"cs_cs026", "bit", "0"},
      {"cs_cs027", "bit", "0"},
      {"cs_cs028", "bit", "0"},
      {"cs_cs029", "bit", "0"},
      {"cs_cs030", "bit", "0"},
      {"cs_cs031", "int", "2"},  // font size step: screens use this + 8
      {"cs_cs032", "int", "1"},  // cost method: 1 FIFO layers, otherwise moving average
      {"cs_cs033", "int", "0"},
      {"cs_bcqdy", "bit", "0"},
      {"cs_djzddy", "bit", "0"},
      {"cs_djzddysl", "int", "0"},
      {"cs_tmzdsc", "bit", "0"},
      {"cs_tmscff", "int", "0"},
      {"cs_rgf", "bit", "0"},
      {"cs_posrq", "bit", "0"},
      {"cs_tx", "bit", "1"},
      {"cs_mryt", "bit", "0"},
      {"cs_stamp", "varchar(40)", ""},
  };
  return defaults;
}

QString settingDefault(const QString& column) {
  // The lambda runs once, at the first lookup. It gets the vector through its function, which
  // builds it on demand, so neither static depends on the other having been used before.
  static const QHash<QString, QString> byColumn = [] {
    QHash<QString, QString> map;
    // If a column stood in the table twice, the later default would win here, while a walk of the
    // vector would still meet both rows.
    for (const SettingDefault& d : settingsDefaults()) map.insert(d.column, d.defaultValue);
    return map;
  }();
  // The match is exact, case included: "cs_cbjs" gives "2", while "CS_CBJS" gives a null QString.
  return byColumn.value(column);
}

bool isNumericSettingType(const QString& type) {
  // Only numeric is matched by its beginning, so precision and scale may vary: "numeric(28,8)"
  // passes, "nvarchar(4)" does not. The other two must be the whole text, so "integer" gives
  // false.
  return type == QStringLiteral("int") || type == QStringLiteral("bit") || type.startsWith(QStringLiteral("numeric"));
}
