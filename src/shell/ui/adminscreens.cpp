/*
 * Maps the names of the administration screens to functions that create them, so a screen can be
 * opened by its name without the caller including its header.
 */
#include "shell/ui/adminscreens.h"

#include "shell/ui/admin.h"
#include "shell/ui/bqjl.h"
#include "shell/ui/mryt.h"
#include "shell/ui/pwdmodi.h"
#include "shell/ui/role.h"
#include "shell/ui/xtcs.h"

namespace shell {

// No dialog is made here: a factory creates a new one at each call, owned by the parent it is
// given.
QHash<QString, ScreenFactory> administrationScreens() {
  return {
      {QStringLiteral("TF_Admin"), [](QWidget* parent) -> QDialog* { return new TF_Admin(parent); }},
      {QStringLiteral("TF_PwdModi"), [](QWidget* parent) -> QDialog* { return new TF_PwdModi(parent); }},
      {QStringLiteral("TF_Role"), [](QWidget* parent) -> QDialog* { return new TF_Role(parent); }},
      {QStringLiteral("TF_Xtcs"), [](QWidget* parent) -> QDialog* { return new TF_Xtcs(parent); }},
      {QStringLiteral("TF_Bqjl"), [](QWidget* parent) -> QDialog* { return new TF_Bqjl(parent); }},
      {QStringLiteral("TF_Mryt"), [](QWidget* parent) -> QDialog* { return new TF_Mryt(parent); }},
  };
}

}  // namespace shell
