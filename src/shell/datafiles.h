#pragma once
#include <QString>

// Small helpers for the files of account sets and their backups.
namespace shell {

// The folder with a trailing separator ("数据备份" → "数据备份/"); a folder that ends in '/'
// or '\' is left as it is.
QString withSlash(const QString& folder);

// Removes a SQLite file and the journal files beside it (-wal, -shm, -journal).
void removeWithCompanions(const QString& path);

}  // namespace shell
