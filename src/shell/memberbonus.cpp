#include "shell/memberbonus.h"

namespace shell {

// ADAPTER: the business core does not offer creditScheduledMemberBonus yet; replace the
// body by a guarded call of it when it does.
void creditScheduledMemberBonusStep() {}

}  // namespace shell
