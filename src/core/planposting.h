#pragma once
#include <QString>

namespace books::cancel {
class Session;
}

// The production plan (PL) moves no stock, cost or money: its check and the cancel of its
// check change the plan's own tables only.

// Run by the plan's check (docs::runCheck with the kind "PL") inside the check's
// transaction once the header is marked checked: every product line keeps its own id as
// `id2` and starts with nothing processed (`jg_scsl` 0), every material line likewise
// (`pl_jgzsl` 0).  No ledger row, no stock, no log line.
void postProductionPlan(const QString& number);

// The cancel of a plan's check (docs::prepareCancel / docs::runCancel with the kind "PL"):
// the cancel right, the checked header, the kind's confirmation; then, in one transaction,
// the plan is set unchecked again (status 0, checker and check date empty).  The lines keep
// `id2`, `jg_scsl` and `pl_jgzsl` until the next check; no log line is written.
void unpostProductionPlan(books::cancel::Session& session);
