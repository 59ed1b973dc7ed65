#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the stock transfer, loss and overflow, ledger and stock screens the main window opens from its menu map, by class name.
namespace inventory {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> inventoryScreens();

}  // namespace inventory
