#pragma once
#include <QString>
#include <functional>

// Opens help pages, web addresses and files with the desktop's default handler.
namespace platform {

using LaunchHook = std::function<bool(const QString&)>;

// A local path or a URL; true when the desktop accepted it.
bool openExternal(const QString& pathOrUrl);
// An Excel import template under the data root's 模板文件 (a file name such as
// "商品信息模板.xlsx"), opened with the desktop's program for it; when it is missing or the
// desktop cannot open it, the operator is told which file and why.  True when it opened.
bool openImportTemplate(const QString& fileName);
// The message of a template that did not open.
QString templateNotOpenedText(const QString& path, bool exists);
// Tests record what would be opened; returns the previous hook.
LaunchHook setLaunchHook(LaunchHook hook);

}  // namespace platform
