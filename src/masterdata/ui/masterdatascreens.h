#pragma once
#include <QDialog>
#include <QHash>
#include <QString>
#include <functional>

// The factories of the master-data screens the main window opens from its menu map, by
// class name: the staff list TF_User, the warehouse list TF_Ckgl, the supplier list TF_Ghsgl,
// the customer list TF_Khgl and the goods catalogue TF_Spxxgl.
namespace masterdata {

using ScreenFactory = std::function<QDialog*(QWidget* parent)>;
QHash<QString, ScreenFactory> masterDataScreens();

}  // namespace masterdata
