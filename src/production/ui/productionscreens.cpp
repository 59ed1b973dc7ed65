/*
 * Maps class names to functions that each create one production dialog, so that a screen can be
 * opened by its name alone.
 */
#include "production/ui/productionscreens.h"

#include "production/ui/bmly.h"
#include "production/ui/plancx.h"
#include "production/ui/scrk.h"
#include "production/ui/bmth.h"
#include "production/ui/plan.h"

namespace production {

// A call of a factory makes a new dialog, owned by the parent it is given, or by the caller when
// that is null.
QHash<QString, ScreenFactory> productionScreens() {
  return {
      {QStringLiteral("TF_Bmly"), [](QWidget* parent) -> QDialog* { return new TF_Bmly(parent); }},
      {QStringLiteral("TF_Scrk"), [](QWidget* parent) -> QDialog* { return new TF_Scrk(parent); }},
      {QStringLiteral("TF_Bmth"), [](QWidget* parent) -> QDialog* { return new TF_Bmth(parent); }},
      {QStringLiteral("TF_Sctk"), [](QWidget* parent) -> QDialog* { return new TF_Sctk(parent); }},
      {QStringLiteral("TF_PlanCx"), [](QWidget* parent) -> QDialog* { return new TF_PlanCx(parent); }},
      {QStringLiteral("TF_Plan"), [](QWidget* parent) -> QDialog* { return new ui::TF_Plan(parent); }},
  };
}

}  // namespace production
