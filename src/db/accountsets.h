#pragma once
#include <QString>

class Connection;

// The account sets on this machine: the list file data/codeinfo.dll (table jxc_xtzt) and
// the set databases it names.  A new set is always a fresh database built by the schema
// builder, never a copy of another company's file.
namespace accountsets {

inline constexpr const char* kListFile = "codeinfo.dll";
inline constexpr const char* kDefaultSetFile = "jxc.mdb";

// One row of jxc_xtzt.
struct AccountSetEntry {
  QString sn;        // six-digit set code
  QString name;      // shown in the login's list
  bool isDefault = false;
  bool forbidden = false;
  QString note;
  QString dbName;    // file name under data/, or a "postgresql://" locator
  QString dbPassword;
};

// The built-in set: "100001" "默认帐套" on data/jxc.mdb, the default one.
AccountSetEntry builtInSet();

// On a fresh data root: creates the account-set list (with the built-in set) and the
// built-in set's database (all tables and their seed rows) when either file is missing.
// A file that exists is left as it is.
void ensureFirstStart();

// Creates the account-set list file with its table and the built-in set's row.  The file
// appears complete or not at all; an existing file is an error.
void createAccountSetList(const QString& path);

// Builds a new account set with every table and its seed rows, as one unit.  A file name
// (under data/, or an absolute path) is built in a temporary file and renamed into place,
// so that a failure leaves no file behind; an existing file is an error.  A PostgreSQL
// locator is built in one transaction, which first checks that the schema holds no table
// of a set (the refusal is occupiedText): two machines creating the same set take turns
// on the schema's writer lock, and the second is refused instead of replacing the first's
// tables.  A missing schema is made, and taken away again when the build fails.  The data
// module's account-set connection is pointed at the new set while it is built and
// afterwards back where it was.
void createAccountSetDatabase(const QString& fileOrLocator);

// Builds the set's database and adds its row to the list (clearing the default mark of the
// others when it is the default).  When the row cannot be added the new file is removed:
// either both exist afterwards or neither.
void addAccountSet(const AccountSetEntry& entry);

// Adds the row of a set whose database exists already (one another machine built on a
// PostgreSQL server), clearing the default mark of the others when it is the default.
// One transaction on the list.
void addListEntry(const AccountSetEntry& entry);

// Why the database a connection is open on cannot be taken into the list as an existing
// set; "" when it holds one of our sets at this program's level or an earlier one (an
// earlier one is brought up to date at its first sign-in, as every set is).  A set stamped
// by a newer release is refused: this program does not know its tables.
QString existingSetRefusal(Connection& set);

// The refusals of creating and joining a set on a PostgreSQL server.
QString occupiedText(const QString& locator);  // the schema already holds a set
QString notOurSetText();                        // no set of this program there
QString newerSetText(const QString& stamp);     // made by a newer release

}  // namespace accountsets
