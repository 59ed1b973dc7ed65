#include "shell/instancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder that is the user's own and that nobody else may enter or write in: a lock file
// there cannot be planted or removed by another account.
bool isPrivateFolder(const QString& folder) {
  struct stat st {};
  if (folder.isEmpty() || ::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// The lock's folder under the user's home when there is no runtime folder (a shell from su or
// sudo, some remote sessions): never the shared temporary folder, where any account may
// take the name first.
QString homeLockFolder() { return QDir::homePath() + QStringLiteral("/.verinto"); }

}  // namespace

QString InstanceLock::defaultPath() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (isPrivateFolder(runtime)) return QDir(runtime).filePath(QStringLiteral("tamrelo.lock"));
  // A home shared by several computers runs one copy on each: the computer's name is in the
  // lock's name.
  QString host = QSysInfo::machineHostName();
  host.replace(QLatin1Char('/'), QLatin1Char('_'));
  return homeLockFolder() + QStringLiteral("/tamrelo-") + (host.isEmpty() ? QStringLiteral("localhost") : host) +
         QStringLiteral(".lock");
}

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { unlock(); }

bool InstanceLock::tryLock() {
  if (isLocked()) return true;
  unusableFolder_.clear();
  const QString folder = QFileInfo(path_).absolutePath();
  // The folder of the home lock is made for the user alone; one that exists keeps its mode.
  if (!QFileInfo(folder).isDir()) {
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && !QFileInfo(folder).isDir()) {
      unusableFolder_ = folder;
      return true;
    }
  }
  lock_ = std::make_unique<QLockFile>(path_);
  // Only a dead holder makes the file stale, never its age: a copy may run for weeks.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  const QLockFile::LockError error = lock_->error();
  lock_.reset();
  if (error == QLockFile::LockFailedError) return false;
  unusableFolder_ = folder;
  return true;
}

bool InstanceLock::isLocked() const { return lock_ && lock_->isLocked(); }

void InstanceLock::unlock() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

QString InstanceLock::unusableFolderText(const QString& folder) {
  return QStringLiteral("无法在文件夹 ") + QDir::toNativeSeparators(folder) +
         QStringLiteral(" 中建立运行标记，不能防止同时运行本系统的多个副本！");
}
