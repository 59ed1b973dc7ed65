/*
 * Maps class names to functions that create the statistics screens: three with classes of their
 * own, and one LedgerLineScreen per ledger report.
 */
#include "reports/ui/reportsscreens.h"

#include "reports/ui/djcx.h"
#include "reports/ui/jxchz.h"
#include "reports/ui/ledgerscreen.h"
#include "reports/ui/ywyxstj.h"

namespace reports {

QHash<QString, ScreenFactory> reportsScreens() {
  QHash<QString, ScreenFactory> screens = {
      {QStringLiteral("TF_Jxchz"), [](QWidget* parent) -> QDialog* { return new TF_Jxchz(parent); }},
      {QStringLiteral("TF_Djcx"), [](QWidget* parent) -> QDialog* { return new TF_Djcx(parent); }},
      {QStringLiteral("TF_Ywyxstj"), [](QWidget* parent) -> QDialog* { return new TF_Ywyxstj(parent); }},
  };
  // The ledger-line reports: one screen class, one description each.
  for (const LedgerReport& r : ledgerReports()) {
    // The factory runs long after this loop and the screen keeps the reference, so the list from
    // ledgerReports() must live on.
    const LedgerReport* report = &r;
    screens.insert(QString::fromLatin1(r.className),
                   [report](QWidget* parent) -> QDialog* { return new LedgerLineScreen(*report, parent); });
  }
  return screens;
}

}  // namespace reports
