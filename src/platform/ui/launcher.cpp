#include "platform/ui/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {
namespace {
LaunchHook& hook() {
  static LaunchHook value;
  return value;
}
}  // namespace

bool openExternal(const QString& pathOrUrl) {
  if (hook()) return hook()(pathOrUrl);
  const bool isUrl = pathOrUrl.contains(QStringLiteral("://"));
  const QUrl url = isUrl ? QUrl(pathOrUrl) : QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath());
  return QDesktopServices::openUrl(url);
}

LaunchHook setLaunchHook(LaunchHook next) {
  LaunchHook previous = std::move(hook());
  hook() = std::move(next);
  return previous;
}

}  // namespace platform
