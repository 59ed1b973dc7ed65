#pragma once
#include <QString>
#include <QStringList>

#include "shell/backup.h"

// Backups of account sets kept on a PostgreSQL server.  The server's own dump program
// writes them (custom format, the set's schema only); a dump counts as done only after
// the dump program read it back and found the set's tables in it.  Without the dump
// program nothing is written and the result says so.
namespace shell {

// The dump program, or "" when it is not installed.
QString pgDumpProgram();
QString pgRestoreProgram();

// The message when the dump program is missing.
QString pgDumpMissingText();

// Writes a verified dump of the PostgreSQL set the locator names into `folder` as
// `fileName` (replacing a file of that name).  Never throws; on failure nothing is left
// behind and `error` tells why.
BackupResult writePostgresDump(const QString& locator, const QString& folder, const QString& fileName);

// The tables a dump file holds (lower case, sorted); empty with `error` set when the file
// is not a readable dump.
QStringList pgDumpTables(const QString& dumpFile, QString* error = nullptr);

}  // namespace shell
