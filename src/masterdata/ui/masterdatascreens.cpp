/*
 * Maps a screen's class name to a function that creates it, so a caller can open a master-data
 * screen by name. Looking up an unlisted name with value() gives an empty function, which must be
 * tested before it is called.
 */
#include "masterdata/ui/masterdatascreens.h"

#include "masterdata/ui/ckgl.h"
#include "masterdata/ui/partnerscreens.h"
#include "masterdata/ui/spxxgl.h"
#include "masterdata/ui/user.h"

namespace masterdata {

QHash<QString, ScreenFactory> masterDataScreens() {
  return {
      {QStringLiteral("TF_User"), [](QWidget* parent) -> QDialog* { return new TF_User(parent); }},
      {QStringLiteral("TF_Ckgl"), [](QWidget* parent) -> QDialog* { return new TF_Ckgl(parent); }},
      {QStringLiteral("TF_Ghsgl"), [](QWidget* parent) -> QDialog* { return new TF_Ghsgl(parent); }},
      {QStringLiteral("TF_Khgl"), [](QWidget* parent) -> QDialog* { return new TF_Khgl(parent); }},
      {QStringLiteral("TF_Spxxgl"), [](QWidget* parent) -> QDialog* { return new TF_Spxxgl(parent); }},
  };
}

}  // namespace masterdata
