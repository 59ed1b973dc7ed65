#pragma once
#include <QString>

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
// locator is built in one transaction.  The data module's account-set connection is
// pointed at the new set while it is built and afterwards back where it was.
void createAccountSetDatabase(const QString& fileOrLocator);

// Builds the set's database and adds its row to the list (clearing the default mark of the
// others when it is the default).  When the row cannot be added the new file is removed:
// either both exist afterwards or neither.
void addAccountSet(const AccountSetEntry& entry);

}  // namespace accountsets
