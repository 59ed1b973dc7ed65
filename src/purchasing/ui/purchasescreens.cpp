/*
 * Maps three screen class names to factories; a dialog is built only when its factory is called,
 * as a child of the parent passed in then.
 */
#include "purchasing/ui/purchasescreens.h"

#include "purchasing/ui/cgd.h"
#include "purchasing/ui/cgjh.h"
#include "purchasing/ui/cgth.h"

namespace purchasing {

QHash<QString, ScreenFactory> purchaseScreens() {
  return {
      {QStringLiteral("TF_Cgjh"), [](QWidget* parent) -> QDialog* { return new TF_Cgjh(parent); }},
      {QStringLiteral("TF_Cgd"), [](QWidget* parent) -> QDialog* { return new TF_Cgd(parent); }},
      {QStringLiteral("TF_Cgth"), [](QWidget* parent) -> QDialog* { return new TF_Cgth(parent); }},
  };
}

}  // namespace purchasing
