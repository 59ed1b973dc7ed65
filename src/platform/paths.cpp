#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace platform::paths {
namespace {
QString& overrideRoot() {
  static QString value;
  return value;
}
}  // namespace

QString root() {
  if (!overrideRoot().isEmpty()) return overrideRoot();
  const QString env = qEnvironmentVariable("VERINTO_HOME");
  if (!env.isEmpty()) return QDir::cleanPath(env);
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void setRoot(const QString& folder) { overrideRoot() = folder.isEmpty() ? QString() : QDir::cleanPath(folder); }

QString file(const QString& relative) { return root() + QLatin1Char('/') + relative; }
QString dataDir() { return file(QStringLiteral("data")); }
QString data(const QString& fileName) { return dataDir() + QLatin1Char('/') + fileName; }
QString reportDir() { return file(QStringLiteral("report")); }
QString layoutDir() { return file(QStringLiteral("Layout")); }
QString skinDir() { return file(QStringLiteral("skinfiles")); }
QString pictureDir() { return file(QStringLiteral("picture")); }
QString templateDir() { return file(QStringLiteral("模板文件")); }
QString backupDir() { return file(QStringLiteral("数据备份")); }

bool ensureDir(const QString& folder) { return QDir().mkpath(folder); }

}  // namespace platform::paths
