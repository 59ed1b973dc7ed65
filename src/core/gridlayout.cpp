/*
 * Keeps a grid's columns in an ini file named after the grid. Loading and saving build the path
 * through gridLayoutFile and both end a pending layout edit by clearing gridLayoutConfirmed.
 */
#include "core/gridlayout.h"

#include <QDir>
#include <stdexcept>

#include "platform/messages.h"
#include "platform/paths.h"

QString gridLayoutConfirmed;

QString gridLayoutFile(const QString& gridName) {
  return platform::paths::layoutDir() + QLatin1Char('/') + gridName + QStringLiteral(".ini");
}

void loadGridLayout(const QString& gridName, platform::grid::LayoutView& view) {
  gridLayoutConfirmed.clear();
  const auto layout = platform::grid::GridLayout::load(gridLayoutFile(gridName));
  if (!layout) return;
  view.setColumnAutoWidth(false);
  // The file may have been saved with automatic width on; clearing it in a copy keeps applyLayout
  // from bringing it back.
  platform::grid::GridLayout stored = *layout;
  stored.columnAutoWidth = false;
  view.applyLayout(stored);
}

void saveGridLayout(const QString& gridName, platform::grid::LayoutView& view) {
  const QString file = gridLayoutFile(gridName);
  // The folder must exist before the save, and either failure ends in the same error.
  if (!platform::paths::ensureDir(platform::paths::layoutDir()) || !view.currentLayout().save(file))
    throw std::runtime_error(
        QString(QStringLiteral("列表布局不能保存到文件：") + QDir::toNativeSeparators(file)).toStdString());
  platform::info(QStringLiteral("布局调整成功！"));
  gridLayoutConfirmed.clear();
}
