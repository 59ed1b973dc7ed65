#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the purchase receipt, return and order screens the main window opens from
// its menu map, by class name.
namespace purchasing {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> purchaseScreens();

}  // namespace purchasing
