#include "db/datamodule.h"
#include "db/seed_rows.h"
#include "db/settingsdefaults.h"

namespace seeds {

// The one settings row: every setting column gets its default, none stays NULL.
void seedSettings(TF_DataModule& dm) {
  Row row;
  row.reserve(settingsDefaults().size());
  for (const SettingDefault& d : settingsDefaults()) {
    if (isNumericSettingType(d.type))
      row.emplace_back(d.column, d.defaultValue.toInt());
    else
      row.emplace_back(d.column, d.defaultValue);
  }
  insertRow(dm, QStringLiteral("jxc_xtcs"), row);
}

}  // namespace seeds
