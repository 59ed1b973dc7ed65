#include "processing/ui/processingscreens.h"

#include "processing/ui/cppl.h"

namespace processing {

QHash<QString, ScreenFactory> processingScreens() {
  return {
      {QStringLiteral("TF_Cppl"), [](QWidget* parent) -> QDialog* { return new ui::TF_Cppl(parent); }},
  };
}

}  // namespace processing
