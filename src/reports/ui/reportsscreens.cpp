#include "reports/ui/reportsscreens.h"

#include "reports/ui/djcx.h"
#include "reports/ui/jxchz.h"
#include "reports/ui/ywyxstj.h"

namespace reports {

QHash<QString, ScreenFactory> reportsScreens() {
  return {
      {QStringLiteral("TF_Jxchz"), [](QWidget* parent) -> QDialog* { return new TF_Jxchz(parent); }},
      {QStringLiteral("TF_Djcx"), [](QWidget* parent) -> QDialog* { return new TF_Djcx(parent); }},
      {QStringLiteral("TF_Ywyxstj"), [](QWidget* parent) -> QDialog* { return new TF_Ywyxstj(parent); }},
  };
}

}  // namespace reports
