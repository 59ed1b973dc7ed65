#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the statistics screens the main window opens from its menu map, by class name.
namespace reports {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> reportsScreens();

}  // namespace reports
