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

// Installs the production dialogs into the document screens' registry: TF_ModiDateLy as the
// header change of the LY, LT, SC, ST and JG documents (the entry before it keeps the other
// kinds).
void installProductionDialogs();

}  // namespace production
