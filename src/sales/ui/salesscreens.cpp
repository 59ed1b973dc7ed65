/*
 * Maps each screen's class name to a factory that creates the dialog under the given parent, which
 * then owns it; with a null parent the caller must delete it.
 */
#include "sales/ui/salesscreens.h"

#include "sales/ui/spdd.h"
#include "sales/ui/spxs.h"
#include "sales/ui/xsth.h"

namespace sales {

QHash<QString, ScreenFactory> salesScreens() {
  return {
      {QStringLiteral("TF_Spxs"), [](QWidget* parent) -> QDialog* { return new TF_Spxs(parent); }},
      {QStringLiteral("TF_Spdd"), [](QWidget* parent) -> QDialog* { return new TF_Spdd(parent); }},
      {QStringLiteral("TF_Xsth"), [](QWidget* parent) -> QDialog* { return new TF_Xsth(parent); }},
  };
}

}  // namespace sales
