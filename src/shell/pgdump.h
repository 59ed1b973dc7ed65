#pragma once
#include <QString>
#include <QStringList>

#include "shell/backup.h"

// Backups of account sets kept on a PostgreSQL server.  The server's own dump program
// writes them (custom format, the tables of the set's schema without the schema itself, so
// that a restore leaves the schema and every login's rights on it alone); a dump counts as
// done only after the dump program read it back and found the set's tables in it.  Without
// the dump program nothing is written and the result says so.
namespace shell {

// An installed client: its dump and restore programs (one folder's) and its version.
struct PgClient {
  QString dump;
  QString restore;
  QString version;  // "15.18"
  int major = 0;    // 15
};

// The folders where the client programs are looked for, in the order they are tried: each
// major version's own folder under `versionsRoot` (as Debian keeps them,
// /usr/lib/postgresql/<version>/bin), newest first, then the folders of `searchPath`.
QStringList pgClientFoldersUnder(const QString& versionsRoot, const QString& searchPath);
// Those of this machine (/usr/lib/postgresql and the PATH), unless setPgClientFolders() named
// others.
QStringList pgClientFolders();
// Looks for the client programs in `folders` from now on instead ({} goes back to the
// machine's own).
void setPgClientFolders(const QStringList& folders);

// The client that backs up a set on a server of this version (server_version_num, 170004):
// the first in `folders` whose major version is at least the server's (the dump program
// refuses a newer server).  Without one, `error` says why: no client at all
// (pgDumpMissingText), or the newest one's version, the server's, and which to install.
struct PgClientChoice {
  PgClient client;
  QString error;
  bool ok() const { return error.isEmpty(); }
};
PgClientChoice pgClientFor(int serverVersionNum, const QStringList& folders = pgClientFolders());
QString pgClientTooOldText(int serverVersionNum, const QString& clientVersion);

// The newest installed client's programs, or "" when none is installed.
QString pgRestoreProgram();

// The message when the dump program is missing.
QString pgDumpMissingText();

// Writes a verified dump of the PostgreSQL set the locator names into `folder` as
// `fileName` (replacing a file of that name).  Never throws; on failure nothing is left
// behind and `error` tells why.
BackupResult writePostgresDump(const QString& locator, const QString& folder, const QString& fileName);

// The tables a dump file holds (lower case, sorted), read by `restoreProgram` (the newest
// installed one when ""); empty with `error` set when the file is not a readable dump.
QStringList pgDumpTables(const QString& dumpFile, QString* error = nullptr, const QString& restoreProgram = {});

}  // namespace shell
