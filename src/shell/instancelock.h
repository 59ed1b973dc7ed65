#pragma once
#include <QString>
#include <memory>

class QLockFile;

// Makes sure one copy of the program runs per signed-in user.  The guard is a lock file
// in a folder of the user's own (the runtime folder, else one under the home), held with an operating-system lock for as long as the
// program runs: when the program crashes the system drops the lock with the process, so
// the next start takes the file over instead of finding it stuck.
class InstanceLock {
 public:
  // The lock file of the current user: "tamrelo" in the user's runtime folder when that is
  // the user's own and closed to others, else "tamrelo-<computer>" in a folder under the home.
  static QString defaultPath();

  explicit InstanceLock(QString path = defaultPath());
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the lock, or when no lock can be made at all (an
  // unwritable folder must not keep the program from starting: unusableFolder() then names
  // it).  False only when another running copy holds it.
  bool tryLock();
  // The folder where no lock could be made at the last tryLock(), "" when none.
  const QString& unusableFolder() const { return unusableFolder_; }
  // What the program says then.
  static QString unusableFolderText(const QString& folder);
  bool isLocked() const;
  void unlock();
  const QString& path() const { return path_; }

 private:
  QString path_;
  QString unusableFolder_;
  std::unique_ptr<QLockFile> lock_;
};
