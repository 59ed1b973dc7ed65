#pragma once

// Pays out, at sign-in, every instalment of the members' scheduled top-up bonuses that has
// fallen due (monthly from the 10th of the month, daily every day), under one new XF
// number, and runs down the schedules that only expire with time.  One transaction: an
// error leaves nothing half done and is dropped (the sign-in goes on).  Each schedule is
// claimed by its last paid date, so two operators signing in at the same moment never pay
// the same instalment twice.
void creditScheduledMemberBonus();
