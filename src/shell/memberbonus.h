#pragma once

// The member-bonus step of the sign-in.  The crediting of scheduled member bonuses belongs
// to the business core; until the core offers it this step credits nothing.
namespace shell {

// Runs the crediting of the scheduled member bonuses; never raises (a failure is dropped
// and the sign-in goes on).
void creditScheduledMemberBonusStep();

}  // namespace shell
