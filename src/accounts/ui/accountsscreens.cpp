#include "accounts/ui/accountsscreens.h"

#include "accounts/ui/ledgerscreen.h"
#include "accounts/ui/moneyscreen.h"
#include "accounts/ui/xjyh.h"

namespace accounts {

QHash<QString, ScreenFactory> accountsScreens() {
  return {
      {QStringLiteral("TF_Yskdj"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yskdj(parent); }},
      {QStringLiteral("TF_Yfkdj"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yfkdj(parent); }},
      {QStringLiteral("TF_Ysksk"), [](QWidget* parent) -> QDialog* { return new ui::TF_Ysksk(parent); }},
      {QStringLiteral("TF_Yfkfk"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yfkfk(parent); }},
      {QStringLiteral("TF_Yskgl"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yskgl(parent); }},
      {QStringLiteral("TF_Yfkgl"), [](QWidget* parent) -> QDialog* { return new ui::TF_Yfkgl(parent); }},
      {QStringLiteral("TF_Xjyh"), [](QWidget* parent) -> QDialog* { return new ui::TF_Xjyh(parent); }},
  };
}

}  // namespace accounts
