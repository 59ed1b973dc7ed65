#include "reports/ui/reportsscreens.h"

#include "reports/ui/djcx.h"
#include "reports/ui/jxchz.h"

namespace reports {

QHash<QString, ScreenFactory> reportsScreens() {
  return {
      {QStringLiteral("TF_Jxchz"), [](QWidget* parent) -> QDialog* { return new TF_Jxchz(parent); }},
      {QStringLiteral("TF_Djcx"), [](QWidget* parent) -> QDialog* { return new TF_Djcx(parent); }},
  };
}

}  // namespace reports
