#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the production screens the main window opens from its menu map, by class
// name.
namespace production {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> productionScreens();

}  // namespace production
