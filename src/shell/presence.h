#pragma once
#include <QDateTime>
#include <QString>

// Who is signed in to the account set in use, on any machine.
//
// Each sign-in of a program writes one row (operator, machine, sign-in time, heartbeat
// time) into the set; the main window refreshes its heartbeat on a timer, and sign-out, a
// re-login into another set and leaving the program remove it.  A program that ends without
// signing out (a crash, a power cut) leaves its row behind: a row whose heartbeat is older
// than three heartbeats counts as gone.  Times are the program's clock ("yyyy-MM-dd
// HH:mm:ss"), so machines sharing a set should keep their clocks within a minute.
namespace shell::presence {

// Seconds between two heartbeats of a signed-in program.
inline constexpr int kHeartbeatSeconds = 60;
// A row without a heartbeat for this long is stale.
inline constexpr int kStaleSeconds = 3 * kHeartbeatSeconds;

// Writes this program's row for the operator into the set in use, in one transaction, and
// remembers it as this program's own.  A row of this program left in the set is replaced.
void signIn(const QString& operatorName, const QDateTime& at);
// Refreshes this program's row (written again when a clearing or a restore took it away).
// Nothing happens when this program is not signed in.
void heartbeat(const QDateTime& at);
// Removes this program's row from the set in use; nothing when none was written.
void signOut();
// True once this program has written its row and not removed it.
bool signedIn();

// The operators of other sign-ins whose heartbeat is younger than kStaleSeconds at `at`
// (empty: nobody else works in the set).  Runs inside a caller's transaction as well.
QStringList othersPresent(const QDateTime& at);

// Whether another sign-in of the operator (not this program's) has a heartbeat younger than
// kStaleSeconds at `at`: a desk of his still working, which may hold lines he has not saved.
bool operatorPresentElsewhere(const QString& operatorName, const QDateTime& at);

// The name of this machine as the rows show it.
QString machineName();

}  // namespace shell::presence
