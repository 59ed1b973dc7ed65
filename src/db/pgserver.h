#pragma once
#include <QString>

// Where an account set on a PostgreSQL server lives, and how the program gets in.
//
// A set is named in the account-set list by a locator without a password
// ("postgresql://user@host:port/database?schema=s").  The password is never written into
// the list: the PostgreSQL client reads it from its own password file (PGPASSFILE, else the
// user's ~/.pgpass, mode 0600), or the operator types it and it is kept in memory for the
// rest of the run.
namespace pgserver {

inline constexpr int kDefaultPort = 5432;

struct Location {
  QString host;
  int port = kDefaultPort;
  QString database;
  QString user;
  QString schema;  // "" for the database's default schema
};

// The location a locator names (its password, if any, is ignored).
Location parseLocator(const QString& locator);
// The locator of a location, never with a password.
QString locatorOf(const Location& location);
// The refusal of a location whose host, port, database, user or schema is not acceptable;
// "" when it may be used.  Names are plain identifiers so that every machine types,
// stores and compares them the same way.
QString locationRefusal(const Location& location);
// What the account-set list shows instead of a file name: "host:port/database" with the
// schema when there is one.
QString displayText(const QString& locator);

// The password typed for a location during this run ("" when none).
QString sessionPassword(const Location& location);
void setSessionPassword(const Location& location, const QString& password);
void forgetSessionPasswords();

// The PostgreSQL client's password file: PGPASSFILE, else ~/.pgpass.
QString passwordFilePath();
// Stores the password for exactly this host, port, database and user in the password file
// (replacing an older entry for them), which is left readable by its owner only: the
// client ignores a file others may read.  Throws SqlError when the file cannot be written.
void rememberPassword(const Location& location, const QString& password);

// Why a connection could not be made, read from the client's or the server's message.
enum class Failure { Unreachable, Authentication, DatabaseMissing, Other };
Failure classifyFailure(const QString& driverMessage);
// The operator's message for a failed connection: what failed, what to check, and the
// driver's own words on a line of their own.
QString failureText(Failure failure, const Location& location, const QString& driverMessage);

}  // namespace pgserver
