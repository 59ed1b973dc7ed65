/*
 * Stores a column arrangement as an ini file, with one group for the grid and one numbered group
 * for each column, and reads it back. The column count written by save() tells load() how many
 * groups to visit. Counts, widths and sort codes are clamped on reading, so a damaged or
 * hand-edited file cannot bring in extreme ones.
 */
#include "platform/grid/layout.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace platform::grid {

namespace {
const QString kGridGroup = QStringLiteral("Grid");
QString columnGroup(int i) { return QStringLiteral("Column") + QString::number(i); }
}  // namespace

bool GridLayout::save(const QString& path) const {
  // Write a fresh file: a layout from an older column set must not leave stale columns.
  if (QFileInfo::exists(path) && !QFile::remove(path)) return false;
  QSettings ini(path, QSettings::IniFormat);
  ini.beginGroup(kGridGroup);
  ini.setValue(QStringLiteral("Version"), 1);
  ini.setValue(QStringLiteral("ColumnCount"), int(columns.size()));
  ini.setValue(QStringLiteral("ColumnAutoWidth"), columnAutoWidth);
  ini.endGroup();
  for (int i = 0; i < columns.size(); ++i) {
    const ColumnLayout& c = columns.at(i);
    ini.beginGroup(columnGroup(i));
    ini.setValue(QStringLiteral("Field"), c.field);
    ini.setValue(QStringLiteral("Position"), c.position);
    ini.setValue(QStringLiteral("Width"), c.width);
    ini.setValue(QStringLiteral("Visible"), c.visible);
    ini.setValue(QStringLiteral("SortOrder"), c.sortOrder);
    ini.endGroup();
  }
  // Forces the write now; left to the destructor it would happen after the status had been read,
  // and a failure would go unreported.
  ini.sync();
  return ini.status() == QSettings::NoError && QFileInfo::exists(path);
}

std::optional<GridLayout> GridLayout::load(const QString& path) {
  if (!QFileInfo::exists(path)) return std::nullopt;
  QSettings ini(path, QSettings::IniFormat);
  if (ini.status() != QSettings::NoError) return std::nullopt;
  GridLayout layout;
  ini.beginGroup(kGridGroup);
  // The limit bounds the loop below; text that is not a number reads as 0 and so gives no layout.
  const int count = std::clamp(ini.value(QStringLiteral("ColumnCount"), 0).toInt(), 0, 10000);
  layout.columnAutoWidth = ini.value(QStringLiteral("ColumnAutoWidth"), false).toBool();
  ini.endGroup();
  for (int i = 0; i < count; ++i) {
    ini.beginGroup(columnGroup(i));
    ColumnLayout c;
    c.field = ini.value(QStringLiteral("Field")).toString();
    // Without a stored position the column keeps its place in the file.
    c.position = ini.value(QStringLiteral("Position"), i).toInt();
    c.width = std::clamp(ini.value(QStringLiteral("Width"), 0).toInt(), 0, 10000);
    c.visible = ini.value(QStringLiteral("Visible"), true).toBool();
    c.sortOrder = std::clamp(ini.value(QStringLiteral("SortOrder"), 0).toInt(), 0, 2);
    ini.endGroup();
    // A missing group reads as an empty field name and is skipped, so a count that is too high
    // adds no blank columns.
    if (!c.field.isEmpty()) layout.columns << c;
  }
  if (layout.columns.isEmpty()) return std::nullopt;
  return layout;
}

// Field names match in any case. The pointer leads into `columns` and holds only until that list
// changes; nullptr means the field is not in the layout.
const ColumnLayout* GridLayout::column(const QString& field) const {
  for (const ColumnLayout& c : columns)
    if (c.field.compare(field, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

}  // namespace platform::grid
