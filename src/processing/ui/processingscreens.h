#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the bill-of-materials screens the main window opens from its menu map, by class name.
namespace processing {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> processingScreens();

}  // namespace processing
