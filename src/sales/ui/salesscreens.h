#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the sales delivery, return, order and query screens the main window opens from its menu map, by class name.
namespace sales {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> salesScreens();

}  // namespace sales
