#pragma once
#include <functional>

#include "core/docactions.h"

// An action outside a document's check and cancel (a scrap, a return of materials) in the
// same two steps: the screen asks what `guard` prepared, then the run repeats the guard
// inside one transaction and writes only when nothing refuses and every question was
// accepted.  A CoreError thrown by the body rolls everything back and answers Refused with its
// message; a database failure rolls back and is thrown.
namespace docs {

ActionResult runGuarded(const std::function<Prepared()>& guard, const Answers& answers, ActionResult::Status done,
                        const std::function<void()>& body);

}  // namespace docs
