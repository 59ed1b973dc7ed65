#include "core/ui/asking.h"

#include <functional>

#include "core/loginstate.h"
#include "platform/messages.h"

namespace docs {
namespace {

// Rounds of prepare, ask and run; a question that keeps coming back after being accepted
// (the books changing under the operator every time) ends as a refusal after a few.
constexpr int kRounds = 3;

// `checked`: the number of a check, whose answer that another operator checked or deleted the
// document meanwhile is told ("" for other actions, which tell their own).
ActionResult ask(const std::function<Prepared()>& prepare, const std::function<ActionResult(const Answers&)>& run,
                 bool batch, const QString& checked = {}) {
  ActionResult r;
  // The settings read again (by a prepare or a run) are told once for the action.
  bool toldReread = false;
  const auto tellReread = [&toldReread](bool reread) {
    if (!reread || toldReread) return;
    platform::info(settingsRereadNotice());
    toldReread = true;
  };
  for (int round = 0; round < kRounds; ++round) {
    const Prepared p = prepare();
    tellReread(p.settingsReread);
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
    tellReread(r.settingsReread);
    const bool told = r.status == ActionResult::Status::Refused || r.status == ActionResult::Status::Renumbered;
    if (told && !r.message.isEmpty()) platform::info(r.message);
    if (!checked.isEmpty() && r.status == ActionResult::Status::AlreadyChecked) platform::info(checkedMeanwhileMessage());
    if (!checked.isEmpty() && r.status == ActionResult::Status::NoLines) platform::info(deletedMeanwhileMessage(checked));
    if (r.status != ActionResult::Status::Unanswered) return r;
  }
  return r;
}

}  // namespace

ActionResult askThenRun(const std::function<Prepared()>& prepare, const std::function<ActionResult(const Answers&)>& run) {
  return ask(prepare, run, false);
}

ActionResult askThenCheck(const QString& number, const std::function<Prepared()>& prepare,
                          const std::function<ActionResult(const Answers&)>& run) {
  return ask(prepare, run, false, number);
}

ActionResult checkAsking(const DocumentKind& kind, const QString& number) {
  return ask([&] { return prepareCheck(kind, number); },
             [&](const Answers& a) {
               Answers prepared = a;
               prepared.prepared = true;
               return runCheck(kind, number, prepared);
             },
             false, number);
}

ActionResult cancelAsking(const DocumentKind& kind, const QString& number, bool batch) {
  return ask([&] { return prepareCancel(kind, number, batch); },
             [&](const Answers& a) { return runCancel(kind, number, a); }, batch);
}

}  // namespace docs
