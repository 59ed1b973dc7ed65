/*
 * Builds the program's paths from a data root and copies shipped files into it. root() is worked
 * out afresh on each call, so a new override takes effect at once for later paths. Lookups of
 * shipped files try the data root before the program's folder, and installation fills only the
 * gaps in the data root.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::paths {
namespace {
QString& overrideRoot() {
  static QString value;
  return value;
}
}  // namespace

QString root() {
  // The override wins over the environment variable, which wins over the executable's folder.
  if (!overrideRoot().isEmpty()) return overrideRoot();
  const QString env = qEnvironmentVariable("VERINTO_HOME");
  if (!env.isEmpty()) return QDir::cleanPath(env);
  // applicationDirPath needs an application object; before one exists the working directory stands
  // in.
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void setRoot(const QString& folder) { overrideRoot() = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }

QString file(const QString& relative) { return root() + QLatin1Char('/') + relative; }
QString dataDir() { return file(QStringLiteral("data")); }
QString data(const QString& fileName) { return dataDir() + QLatin1Char('/') + fileName; }
QString reportDir() { return file(QStringLiteral("report")); }
QString layoutDir() { return file(QStringLiteral("Layout")); }
QString pictureDir() { return file(QStringLiteral("picture")); }
QString templateDir() { return file(QStringLiteral("模板文件")); }
QString backupDir() { return file(QStringLiteral("数据备份")); }

bool ensureDir(const QString& folder) { return QDir().mkpath(folder); }

QString programDir() {
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString shippedFile(const QString& relative) {
  // If both folders hold the file, the data root's copy wins, so an edited copy is the one used.
  for (const QString& folder : {root(), programDir()}) {
    const QString candidate = folder + QLatin1Char('/') + relative;
    if (QFileInfo(candidate).isFile()) return candidate;
  }
  return {};
}

QString importTemplate(const QString& fileName) {
  const QString shipped = shippedFile(QStringLiteral("模板文件/") + fileName);
  return shipped.isEmpty() ? templateDir() + QLatin1Char('/') + fileName : shipped;
}

int installShippedFolder(const QString& relative) {
  const QDir from(programDir() + QLatin1Char('/') + relative);
  const QString to = file(relative);
  // When the data root is the program's own folder there is nothing to copy. Canonical paths also
  // see through symbolic links; a target folder that does not exist yet gives an empty path and so
  // never matches.
  if (!from.exists() || QFileInfo(from.absolutePath()).canonicalFilePath() == QFileInfo(to).canonicalFilePath()) return 0;
  int copied = 0;
  for (const QString& name : from.entryList(QDir::Files)) {
    const QString target = to + QLatin1Char('/') + name;
    if (QFileInfo::exists(target)) continue;
    // The target folder is created only once a file is missing from it; a copy that fails is left
    // out of the count.
    if (ensureDir(to) && QFile::copy(from.filePath(name), target)) ++copied;
  }
  return copied;
}

int installShippedFiles() {
  return installShippedFolder(QStringLiteral("report")) + installShippedFolder(QStringLiteral("模板文件"));
}

}  // namespace platform::paths
