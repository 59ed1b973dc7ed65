#include "core/ui/asking.h"

#include <functional>

#include "platform/messages.h"

namespace docs {
namespace {

// Rounds of prepare, ask and run; a question that keeps coming back after being accepted
// (the books changing under the operator every time) ends as a refusal after a few.
constexpr int kRounds = 3;

ActionResult ask(const std::function<Prepared()>& prepare, const std::function<ActionResult(const Answers&)>& run,
                 bool batch) {
  ActionResult r;
  for (int round = 0; round < kRounds; ++round) {
    const Prepared p = prepare();
    for (const QString& question : p.questions) {
      if (!platform::ask(question)) {
        r.status = ActionResult::Status::Declined;
        return r;
      }
    }
    if (p.refused()) {
      platform::info(p.refusal);
      r.status = ActionResult::Status::Refused;
      r.message = p.refusal;
      return r;
    }
    r = run(Answers{p.questions, batch});
    const bool told = r.status == ActionResult::Status::Refused || r.status == ActionResult::Status::Renumbered;
    if (told && !r.message.isEmpty()) platform::info(r.message);
    if (r.status != ActionResult::Status::Unanswered) return r;
  }
  return r;
}

}  // namespace

ActionResult askThenRun(const std::function<Prepared()>& prepare, const std::function<ActionResult(const Answers&)>& run) {
  return ask(prepare, run, false);
}

ActionResult checkAsking(const DocumentKind& kind, const QString& number) {
  return ask([&] { return prepareCheck(kind, number); },
             [&](const Answers& a) {
               Answers prepared = a;
               prepared.prepared = true;
               return runCheck(kind, number, prepared);
             },
             false);
}

ActionResult cancelAsking(const DocumentKind& kind, const QString& number, bool batch) {
  return ask([&] { return prepareCancel(kind, number, batch); },
             [&](const Answers& a) { return runCancel(kind, number, a); }, batch);
}

}  // namespace docs
