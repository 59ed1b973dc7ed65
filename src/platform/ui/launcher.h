#pragma once
#include <QString>
#include <functional>

// Opens help pages, web addresses and files with the desktop's default handler.
namespace platform {

using LaunchHook = std::function<bool(const QString&)>;

// A local path or a URL; true when the desktop accepted it.
bool openExternal(const QString& pathOrUrl);
// Tests record what would be opened; returns the previous hook.
LaunchHook setLaunchHook(LaunchHook hook);

}  // namespace platform
