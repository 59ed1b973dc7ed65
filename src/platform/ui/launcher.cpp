/*
 * Hands files and addresses to the desktop, or to one process-wide hook when it is set. Templates
 * take the same path through openExternal, so the hook catches them too.
 */
#include "platform/ui/launcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "platform/messages.h"
#include "platform/paths.h"

namespace platform {
namespace {
LaunchHook& hook() {
  static LaunchHook value;
  return value;
}
}  // namespace

bool openExternal(const QString& pathOrUrl) {
  if (hook()) return hook()(pathOrUrl);
  // Only text with "://" counts as a URL; anything else is a file path, and a relative one is
  // resolved against the working directory.
  const bool isUrl = pathOrUrl.contains(QStringLiteral("://"));
  const QUrl url = isUrl ? QUrl(pathOrUrl) : QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
  return QDesktopServices::openUrl(url);
}

QString templateNotOpenedText(const QString& path, bool exists) {
  const QString shown = QDir::toNativeSeparators(path);
  if (!exists) return QStringLiteral("Excel模板文件不存在：\r\n") + shown;
  return QStringLiteral("Excel模板文件无法打开：\r\n") + shown +
         QStringLiteral("\r\n\r\n请用能编辑.xlsx文件的程序（如WPS表格、LibreOffice）直接打开它。");
}

bool openImportTemplate(const QString& fileName) {
  const QString path = paths::templateDir() + QLatin1Char('/') + fileName;
  // A data root made before this template shipped gets it now.
  if (!QFileInfo::exists(path)) paths::installShippedFolder(QStringLiteral("模板文件"));
  // Checked again because the install may just have supplied the file; the result also picks the
  // message.
  const bool exists = QFileInfo::exists(path);
  if (exists && openExternal(path)) return true;
  info(templateNotOpenedText(path, exists));
  return false;
}

LaunchHook setLaunchHook(LaunchHook next) {
  LaunchHook previous = std::move(hook());
  hook() = std::move(next);
  return previous;
}

}  // namespace platform
