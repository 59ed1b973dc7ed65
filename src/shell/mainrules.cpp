/*
 * Gives the main window its titles and messages and decides about its backups. Apart from
 * companyShortName, which queries the database, the functions depend on their arguments alone.
 */
#include "shell/mainrules.h"

#include <limits>

#include "db/datamodule.h"

namespace shell {

QString firstShowTitle(const QString& brandWord, const QString& versionLabel) {
  return brandWord + QStringLiteral("Verinto管理系统 ") + versionLabel;
}

QString mainTitle(const QString& brandWord, const QString& companyShortName, const QString& versionLabel) {
  return brandWord + QStringLiteral("Verinto管理系统 [") + companyShortName + QStringLiteral("] ") + versionLabel;
}

QString companyShortName() { return dm().queryScalar(QStringLiteral("select c_jc from jxc_company order by id")); }

QString exitQuestion() { return QStringLiteral("是否要退出系统？"); }

// With the exit backup off, the timed backup decides: "1" gives false, while "0" or an empty text
// gives true.
bool exitNeedsBackup(const QString& autoBackupOn, const QString& backupOnExit) {
  const QString on = QStringLiteral("1");
  if (backupOnExit == on) return true;
  return autoBackupOn != on;
}

int backupIntervalMs(int hours) {
  constexpr qint64 hour = 3600000;
  if (hours <= 0) return 0;
  // Multiplied in 64 bits, since 597 hours already make 2149200000 ms, more than an int holds.
  const qint64 ms = hour * hours;
  // Cuts longer intervals to the most whole hours that fit, 596 hours or 2145600000 ms.
  if (ms > std::numeric_limits<int>::max()) return static_cast<int>((std::numeric_limits<int>::max() / hour) * hour);
  return static_cast<int>(ms);
}

QString videoTutorialUrl() { return QStringLiteral("https://verinto.quillmar.cn/video"); }

QString helpMissingText(const QString& fileName) {
  return QStringLiteral("找不到帮助文件 ") + fileName + QStringLiteral("：它应当在程序所在的文件夹中，请重新安装程序。");
}
QString loginTimeHint() {
  return QStringLiteral("程序启动后第一次登录的时间；重新登录更换操作员或帐套时不改变。");
}
QString helpNotOpenedText(const QString& path) {
  return QStringLiteral("无法打开帮助文件 ") + path + QStringLiteral("：系统中没有可以打开网页的浏览器。");
}
QString videoNotOpenedText(const QString& url) {
  return QStringLiteral("无法打开视频教程 ") + url + QStringLiteral("：系统中没有可以打开网页的浏览器。");
}

}  // namespace shell
