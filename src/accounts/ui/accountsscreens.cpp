/*
 * Maps screen class names to functions that create the screens. Each factory call makes a new
 * dialog, which Qt deletes with its parent; with a null parent the caller has to delete it.
 */
#include "accounts/ui/accountsscreens.h"

#include "accounts/ui/dept.h"
#include "accounts/ui/fyjsr.h"
#include "accounts/ui/ledgerscreen.h"
#include "accounts/ui/moneyscreen.h"
#include "accounts/ui/xjyh.h"

namespace accounts {

// The keys must match the requested names exactly, including case. QHash::value gives an empty
// function for an unknown name, and calling that throws, so test it first.
QHash<QString, ScreenFactory> accountsScreens() {
  return {
      {QStringLiteral("TF_Yskdj"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yskdj(parent); }},
      {QStringLiteral("TF_Yfkdj"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yfkdj(parent); }},
      {QStringLiteral("TF_Ysksk"), [](QWidget* parent) -> QDialog* { return new ui::TF_Ysksk(parent); }},
      {QStringLiteral("TF_Yfkfk"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yfkfk(parent); }},
      {QStringLiteral("TF_Yskgl"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yskgl(parent); }},
      {QStringLiteral("TF_Yfkgl"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yfkgl(parent); }},
      {QStringLiteral("TF_Xjyh"), [](QWidget* parent) -> QDialog* { return new ui::TF_Xjyh(parent); }},
      {QStringLiteral("TF_Fyjsr"), [](QWidget* parent) -> QDialog* { return new ui::TF_Fyjsr(parent); }},
      {QStringLiteral("TF_Dept"), [](QWidget* parent) -> QDialog* { return new ui::TF_Dept(parent); }},
  };
}

}  // namespace accounts
