/*
 * Maps screen names to functions that build the screens, so a caller can open one by its name
 * without including its header.
 */
#include "inventory/ui/inventoryscreens.h"

#include "inventory/ui/bsby.h"
#include "inventory/ui/kcdb.h"
#include "inventory/ui/kcpd.h"
#include "inventory/ui/kcpdxc.h"
#include "inventory/ui/jxcmx.h"
#include "inventory/ui/kcbj.h"
#include "inventory/ui/kccx.h"
#include "inventory/ui/qcjz.h"

namespace inventory {

// A screen is created only when its factory is called, and each call makes a new one, which a
// non-null parent owns. Looking up an unknown name with value() gives an empty function, and
// calling that throws, so test it first.
QHash<QString, ScreenFactory> inventoryScreens() {
  return {
      {QStringLiteral("TF_Kcdb"), [](QWidget* parent) -> QDialog* { return new TF_Kcdb(parent); }},
      {QStringLiteral("TF_Bsby"), [](QWidget* parent) -> QDialog* { return new TF_Bsby(parent); }},
      {QStringLiteral("TF_Kcpd"), [](QWidget* parent) -> QDialog* { return new TF_Kcpd(parent); }},
      {QStringLiteral("TF_KcpdXc"), [](QWidget* parent) -> QDialog* { return new TF_KcpdXc(parent); }},
      {QStringLiteral("TF_Jxcmx"), [](QWidget* parent) -> QDialog* { return new TF_Jxcmx(parent); }},
      {QStringLiteral("TF_Kccx"), [](QWidget* parent) -> QDialog* { return new TF_Kccx(parent); }},
      {QStringLiteral("TF_Kcbj"), [](QWidget* parent) -> QDialog* { return new TF_Kcbj(parent); }},
      {QStringLiteral("TF_Qcjz"), [](QWidget* parent) -> QDialog* { return new TF_Qcjz(parent); }},
      {QStringLiteral("TF_QcjzXc"), [](QWidget* parent) -> QDialog* { return new TF_QcjzXc(parent); }},
  };
}

}  // namespace inventory
