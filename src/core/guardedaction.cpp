/*
 * Runs guard and body in one transaction that commits only after the body returns; a refusal or an
 * unanswered question leaves before the body starts.
 */
#include "core/guardedaction.h"

#include "core/bookslinks.h"
#include "core/bookssql.h"
#include "core/errors.h"
#include "db/database.h"

namespace docs {

ActionResult runGuarded(const std::function<Prepared()>& guard, const Answers& answers, ActionResult::Status done,
                        const std::function<void()>& body) {
  ActionResult r;
  books::StatementScope scope;
  try {
    retryTransient(books::conn(), [&] {
      Transaction tx(books::conn());
      // retryTransient can run this lambda more than once, so each attempt drops what the one
      // before left in the result.
      r = {};
      const Prepared p = guard();
      if (p.refused()) {
        r = ActionResult::refused(p.refusal);
        return;
      }
      for (const QString& q : p.questions)
        if (!answers.accepted.contains(q)) {
          // One question not accepted is enough; the whole list goes back, including those already
          // accepted.
          r.status = ActionResult::Status::Unanswered;
          r.questions = p.questions;
          return;
        }
      body();
      tx.commit();
      r.status = done;
    });
  } catch (const CoreError& e) {
    return ActionResult::refused(e.message());
  }
  return r;
}

}  // namespace docs
