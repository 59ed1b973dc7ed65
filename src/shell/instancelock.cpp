#include "shell/instancelock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <unistd.h>

QString InstanceLock::defaultPath() {
  // The runtime folder belongs to the user's logon; without one, the shared temporary
  // folder is used with the user's id in the name, so that users do not meet.
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && QFileInfo(runtime).isWritable())
    return QDir(runtime).filePath(QStringLiteral("tamrelo.lock"));
  return QDir(QDir::tempPath()).filePath(QStringLiteral("tamrelo-%1.lock").arg(static_cast<qulonglong>(::getuid())));
}

InstanceLock::InstanceLock(QString path) : path_(std::move(path)) {}

InstanceLock::~InstanceLock() { unlock(); }

bool InstanceLock::tryLock() {
  if (isLocked()) return true;
  lock_ = std::make_unique<QLockFile>(path_);
  // Only a dead holder makes the file stale, never its age: a copy may run for weeks.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return true;
  const QLockFile::LockError error = lock_->error();
  lock_.reset();
  return error != QLockFile::LockFailedError;
}

bool InstanceLock::isLocked() const { return lock_ && lock_->isLocked(); }

void InstanceLock::unlock() {
  if (lock_) lock_->unlock();
  lock_.reset();
}
