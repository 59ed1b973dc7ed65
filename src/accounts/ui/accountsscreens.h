#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the receivable and payable, cash and bank and expense screens the main window opens from its menu map, by class name.
namespace accounts {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> accountsScreens();

}  // namespace accounts
