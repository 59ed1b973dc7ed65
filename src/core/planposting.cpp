/*
 * Resets a production plan's line progress when it is checked and clears the checked mark on
 * cancel, once right, checked header and confirmation have all held.
 */
#include "core/planposting.h"

#include "core/bookssql.h"
#include "core/cancelframe.h"

void postProductionPlan(const QString& number) {
  books::write(QStringLiteral("update jxc_planlb set id2=id,jg_scsl=0 where gl_djh=?"), {number});
  books::write(QStringLiteral("update jxc_planpl set pl_jgzsl=0 where gl_djh=?"), {number});
}

void unpostProductionPlan(books::cancel::Session& s) {
  if (!s.rightGranted()) return;
  if (!s.readCheckedHeader().found || !s.confirmed()) return;
  s.commit([&] {
    s.requireChecked();
    s.markUnchecked();
  });
}
