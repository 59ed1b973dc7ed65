/*
 * Joins folder names and file names by plain string work, and removes a database together with its
 * journals by appending suffixes.
 */
#include "shell/datafiles.h"

#include <QFile>

namespace shell {

QString withSlash(const QString& folder) {
  if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QLatin1Char('/');
}

void removeWithCompanions(const QString& path) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
}

}  // namespace shell
