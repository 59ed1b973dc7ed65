#pragma once
#include <QString>

// The small rules of the main window: its titles (and the company name they show), the exit
// question and when leaving the program makes a backup.
namespace shell {

// Before the login: brand + "Verinto管理系统 " + version.
QString firstShowTitle(const QString& brandWord, const QString& versionLabel);
// After the login: brand + "Verinto管理系统 [" + company short name + "] " + version.
QString mainTitle(const QString& brandWord, const QString& companyShortName, const QString& versionLabel);
// The company short name of the title, read afresh: c_jc of the first company row.
QString companyShortName();

QString exitQuestion();  // "是否要退出系统？"

// Leaving makes a backup when the backup on exit is on, and also when neither the exit nor
// the timed backup is on (the backup then stores the default settings first).  Only the
// text "1" counts as on.
bool exitNeedsBackup(const QString& autoBackupOn, const QString& backupOnExit);

// The interval of the timed backup in milliseconds; 0 when the hours give no usable
// interval (the timer then stays off rather than firing without pause).
int backupIntervalMs(int hours);

// The video tutorial page.
QString videoTutorialUrl();

// What the help buttons say instead of doing nothing: no help page was found beside the
// program or in the data root, or nothing on the desktop could open the page.
QString helpMissingText(const QString& fileName);
QString helpNotOpenedText(const QString& path);
QString videoNotOpenedText(const QString& url);

// The hint of the status bar's login-time pane: it shows the first sign-in of this run.
QString loginTimeHint();

}  // namespace shell
