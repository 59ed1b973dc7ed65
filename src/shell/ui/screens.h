#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

#include "shell/menumap.h"

// Creates the screens of the menu map by class name.  The shell's own screens are listed in
// screens.cpp; every other subsystem gives its list, which the program installs at start
// (app/main.cpp).  A screen that exists is marked Built in the map; every other one is
// created as a placeholder dialog.
namespace shell {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;

// Adds a subsystem's screens (a later entry of a class replaces an earlier one).
void installScreens(const QHash<QString, ScreenFactory>& screens);

// The factories of the screens that exist, by class name.
const QHash<QString, ScreenFactory>& screenFactories();


// The screen of a map row: the registered class, or a placeholder named after it.
QDialog* createScreen(const ScreenRef& screen, QWidget* parent);

}  // namespace shell
