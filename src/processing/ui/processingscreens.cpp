/*
 * Maps the class names of the processing dialogs to functions that build them, so that a screen
 * can be opened by its name alone.
 */
#include "processing/ui/processingscreens.h"

#include "processing/ui/cppl.h"
#include "processing/ui/cpjg.h"
#include "processing/ui/cpjgcx.h"
#include "processing/ui/wfjg.h"
#include "processing/ui/wfsh.h"
#include "processing/ui/wfcx.h"

namespace processing {

// Building the table creates no dialog; each call of an entry makes a new one, owned by the parent
// passed in. Keys are matched exactly, including case.
QHash<QString, ScreenFactory> processingScreens() {
  return {
      {QStringLiteral("TF_Cppl"), [](QWidget* parent) -> QDialog* { return new ui::TF_Cppl(parent); }},
      {QStringLiteral("TF_Cpjg"), [](QWidget* parent) -> QDialog* { return new ui::TF_Cpjg(parent); }},
      {QStringLiteral("TF_Cpjgcx"), [](QWidget* parent) -> QDialog* { return new ui::TF_Cpjgcx(parent); }},
      {QStringLiteral("TF_Wfjg"), [](QWidget* parent) -> QDialog* { return new ui::TF_Wfjg(parent); }},
      {QStringLiteral("TF_Wfsh"), [](QWidget* parent) -> QDialog* { return new ui::TF_Wfsh(parent); }},
      {QStringLiteral("TF_Wfcx"), [](QWidget* parent) -> QDialog* { return new ui::TF_Wfcx(parent); }},
  };
}

}  // namespace processing
