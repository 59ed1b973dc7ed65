/*
 * Maps the class names of five screens to functions that build them, each returning a new object
 * parented to the widget it is given.
 */
#include "shell/ui/maintenancescreens.h"

#include "shell/ui/backupform.h"
#include "shell/ui/nzjs.h"
#include "shell/ui/sjtx.h"
#include "shell/ui/xtwh.h"
#include "shell/ui/ztgl.h"

namespace shell {

QHash<QString, ScreenFactory> maintenanceScreens() {
  // Each lambda names QDialog* as its return type, so different screen classes fit one factory
  // type.
  return {
      {QStringLiteral("TF_Backup"), [](QWidget* parent) -> QDialog* { return new TF_Backup(parent); }},
      {QStringLiteral("TF_Ztgl"), [](QWidget* parent) -> QDialog* { return new TF_Ztgl(parent); }},
      {QStringLiteral("TF_Xtwh"), [](QWidget* parent) -> QDialog* { return new TF_Xtwh(parent); }},
      {QStringLiteral("TF_Sjtx"), [](QWidget* parent) -> QDialog* { return new TF_Sjtx(parent); }},
      {QStringLiteral("TF_Nzjs"), [](QWidget* parent) -> QDialog* { return new TF_Nzjs(parent); }},
  };
}

}  // namespace shell
